#include "CommandMatrix.h"

#include "QtStepsProgress.h"

#include "application/mgrClockMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlExtensionHandler.h"
#include "core/clsChartWindowRegistry.h"
#include "core/IChartWindow.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/utlIExplorerHandler.h"
#include "diagram/mgrHighlightMgr.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "model/LSCChartSeam.h"
#include "model/SpecificationCheck.h"
#include "model/repAssumption.h"
#include "application/repConfiguration.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "model/repCondition.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsRun.h"
#include "runs/mgrRunManager.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"
#include "tracing/mgrChartTraceMgr.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>

namespace korrin::test {

QString InvariantName(Invariant invariant)
{
    switch (invariant) {
    case Invariant::Wait: return QStringLiteral("wait");
    case Invariant::Check: return QStringLiteral("check");
    case Invariant::Holder: return QStringLiteral("holder");
    case Invariant::Silent: return QStringLiteral("silent");
    }
    return QString();
}

namespace {

// The first bound on a command that waits in a loop of its own with nothing
// to do (the event dispatcher blocked): then its windows are answered as a
// user would (Escape, the close box); the second ends whatever runs; the
// third gives up the whole run. A command that keeps working is given the
// long bound before anything is done.
constexpr int kWaitBound = 3000;
constexpr int kWorkBound = 120000;

QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The extension a file dialog's filter asks for ("... (*.ews)|*.ews").
QString filterExtension(const QString& filter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9]+)\\s*$")).match(filter);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (!QFile::copy(it.filePath(), QDir(to).filePath(it.fileName())))
            return false;
    }
    return true;
}

QString sample(const QString& title) { return QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/%1").arg(title); }

// A window a user sees: top level, shown, not a menu or a tip.
bool userWindow(const QWidget* w)
{
    if (!w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && !qobject_cast<const QMenu*>(w);
}

QString windowName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A window that stays open beside the main window: not a message, a
// progress dialog or a modal dialog.
bool toolWindow(const QWidget* w)
{
    return userWindow(w) && !qobject_cast<const frmMsgBox*>(w) && !qobject_cast<const frmStepsProgress*>(w)
        && !w->isModal();
}

} // namespace

// ---------------------------------------------------------------------------
// What the program shows

QStringList ProgramView::Differences(const ProgramView& after) const
{
    QStringList out;
    if (after.programEnded != programEnded)
        return {QStringLiteral("the program ended")};
    if (mode != after.mode)
        out << QStringLiteral("mode %1 -> %2").arg(mode).arg(after.mode);
    if (activity != after.activity)
        out << QStringLiteral("activity %1 -> %2").arg(activity).arg(after.activity);
    if (ending != after.ending)
        out << QStringLiteral("what runs was asked to end");
    if (manual != after.manual)
        out << QStringLiteral("step mode");
    if (specification != after.specification || application != after.application)
        out << QStringLiteral("the work was replaced");
    else if (work != after.work)
        out << QStringLiteral("the work changed");
    if (windows != after.windows)
        out << QStringLiteral("windows %1 -> %2").arg(windows.join(QLatin1Char(',')), after.windows.join(QLatin1Char(',')));
    if (active != after.active)
        out << QStringLiteral("active window %1 -> %2").arg(active, after.active);
    const std::pair<bool, const char*> others[] = {
        {marks != after.marks, "check marks"},
        {time != after.time, "time"},
        {runEvents != after.runEvents || recording != after.recording, "the run"},
        {copies != after.copies, "live copies"},
        {status != after.status, "status text"},
        {playInChart != after.playInChart, "play-in's chart"},
        {explorerNodes != after.explorerNodes, "explorer nodes"},
        {files != after.files, "files written"},
        {panel != after.panel, "the panel's values"},
    };
    for (const auto& [differs, what] : others)
        if (differs)
            out << QLatin1String(what);
    return out;
}

bool ProgramView::Substantive(const ProgramView& after) const
{
    ProgramView same = after;
    same.windows = windows;
    same.active = active;
    same.status = status;
    return !Differences(same).isEmpty();
}

// ---------------------------------------------------------------------------
// The prompt service: questions take their default answer (the base);
// file dialogs get a fresh file to save and a sample's file to open.

class CommandMatrix::Prompts : public ScriptedPrompts {
public:
    explicit Prompts(CommandMatrix& matrix) : m_matrix(matrix) {}

    QString OpenFileName(const QString& title, const QString& filter, const QString& initialPath) override
    {
        if (PendingAnswers() > 0)
            return ScriptedPrompts::OpenFileName(title, filter, initialPath);
        Record(PromptRecord::Kind::OpenFile, initialPath, title, filter);
        return toOpen(title, filter);
    }
    QString SaveFileName(const QString& title, const QString& filter, const QString& initialPath) override
    {
        if (PendingAnswers() > 0)
            return ScriptedPrompts::SaveFileName(title, filter, initialPath);
        Record(PromptRecord::Kind::SaveFile, initialPath, title, filter);
        const QString extension = filterExtension(filter);
        return QDir(m_matrix.newFolder(QStringLiteral("saved"))).filePath(QStringLiteral("saved.") + extension);
    }
    QStringList OpenFileNames(const QString& title, const QString& filter, const QString& initialPath) override
    {
        if (PendingAnswers() > 0)
            return ScriptedPrompts::OpenFileNames(title, filter, initialPath);
        Record(PromptRecord::Kind::OpenFiles, initialPath, title, filter);
        const QString one = toOpen(title, filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }

private:
    QString toOpen(const QString& title, const QString& filter)
    {
        const QString extension = filterExtension(filter);
        if (extension == QLatin1String("ews")) {
            // Another application's workspace.
            const QString folder = m_matrix.newFolder(QStringLiteral("StateToy"));
            return copyFolder(sample(QStringLiteral("StateToy")), folder)
                ? QDir(folder).filePath(QStringLiteral("StateToy.ews"))
                : QString();
        }
        if (extension == QLatin1String("ext")) {
            // The work's own extension, as a file of its own.
            const QStringList extensions = QDir(m_matrix.WorkFolder()).entryList({QStringLiteral("*.ext")});
            if (extensions.isEmpty())
                return QString();
            const QString file = QDir(m_matrix.newFolder(QStringLiteral("ext"))).filePath(extensions.first());
            return QFile::copy(QDir(m_matrix.WorkFolder()).filePath(extensions.first()), file) ? file : QString();
        }
        if (extension == QLatin1String("so"))
            return QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("StateToy.so"));
        if (title.contains(QLatin1String("Function Library")))
            return QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("NumberKit.xml"));
        if (title.contains(QLatin1String("Run")))
            return m_matrix.RunFile();
        if (extension == QLatin1String("xml")) {
            // The work's own specification, as a file of its own.
            const QString folder = m_matrix.newFolder(QStringLiteral("spec"));
            const QString file = QDir(folder).filePath(QStringLiteral("OvenShop.xml"));
            return QFile::copy(sample(QStringLiteral("OvenShop/OvenShop.xml")), file) ? file : QString();
        }
        return QString(); // cancelled
    }

    CommandMatrix& m_matrix;
};

// Play-out's messages: each is confirmed as it shows, but the one a state
// waits at, which first runs the state's commands.
class CommandMatrix::MessageWatch : public QObject {
public:
    MessageWatch() { qApp->installEventFilter(this); }
    ~MessageWatch() override { qApp->removeEventFilter(this); }

    std::function<void(QWidget&)> atNext;
    int shown = 0;
    // Windows shown, activated or brought forward (a command that raises a
    // window already open does that and nothing more).
    int raised = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::WindowActivate || type == QEvent::Show || type == QEvent::ZOrderChange)
            && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ++raised;
        if (type != QEvent::Show)
            return false;
        auto* box = qobject_cast<frmMsgBox*>(watched);
        if (!box)
            return false;
        ++shown;
        QPointer<frmMsgBox> message(box);
        std::function<void(QWidget&)> at = std::exchange(atNext, nullptr);
        QMetaObject::invokeMethod(
            box,
            [message, at] {
                if (message && at)
                    at(*message);
                if (message && message->isVisible())
                    message->OkButton()->click();
            },
            Qt::QueuedConnection);
        return false;
    }
};

// ---------------------------------------------------------------------------
// Set-up

void CommandMatrix::SetUp()
{
    ProgramTest::SetUp();
    if (HasFatalFailure())
        return;
    auto prompts = std::make_unique<Prompts>(*this);
    m_prompts = prompts.get();
    m_previousPrompts = korrin::Prompts::Install(std::move(prompts));
    m_messages = std::make_unique<MessageWatch>();
    // No web browser: an address the program would open is not (Help's own
    // viewer shows the user guide instead).
    utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return false; });
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] { watchdogFired(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_watchdog, [this] {
            if (m_inCommand)
                m_blocked = true;
        });
}

void CommandMatrix::TearDown()
{
    m_watchdog.stop();
    utlIExplorerHandler::SetUrlOpener(nullptr);
    m_messages.reset();
    if (m_previousPrompts)
        korrin::Prompts::Install(std::move(m_previousPrompts));
    m_prompts = nullptr;
    ProgramTest::TearDown();
}

ScriptedPrompts& CommandMatrix::Answers()
{
    return *m_prompts;
}

QString CommandMatrix::newFolder(const QString& stem)
{
    const QString folder = path(QStringLiteral("%1-%2").arg(stem).arg(++m_folders));
    QDir().mkpath(folder);
    return folder;
}

void CommandMatrix::RestartWithWork()
{
    m_baseline = false;
    QElapsedTimer clock;
    clock.start();
    struct Count {
        CommandMatrix& m;
        QElapsedTimer& c;
        ~Count()
        {
            ++m.m_stats.restarts;
            m.m_stats.restartMs += c.elapsed();
        }
    } count{*this, clock};
    // The program as a user leaves it, whatever it was doing: nothing is
    // saved.
    if (window()) {
        m_prompts->Clear();
        m_prompts->Enqueue(MsgResult::No);
        window()->close();
        delete window();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramWiring::Disconnect();
    Singletons::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every start begins with no settings: what a command stored (the
    // recent files, a window's place, a choice shown) stays with it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, newFolder(QStringLiteral("settings")));
    start();
    ASSERT_NE(window(), nullptr);
    m_copyCharts.clear();
    m_workFolder = newFolder(QStringLiteral("work"));
    ASSERT_TRUE(copyFolder(fixture.isEmpty() ? sample(QStringLiteral("OvenShop")) : fixture, m_workFolder));
    m_prompts->Clear();
    QDir folder(m_workFolder);
    const QStringList workspaces = folder.entryList({QStringLiteral("*.ews")});
    ASSERT_EQ(workspaces.size(), 1);
    m_prompts->EnqueueText(folder.filePath(workspaces.first()));
    ASSERT_TRUE(GiveMenu("mnuFileOpenWorkspace"));
    ASSERT_TRUE(m_prompts->Records().size() == 1) << m_prompts->Last().text.toStdString();
    m_prompts->Clear();
    WorkOpened();
    m_prompts->Clear();
    m_baseWindows.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w))
            m_baseWindows.insert(windowName(w));
}

// ---------------------------------------------------------------------------
// Finding and giving commands

std::vector<MatrixCommand> CommandMatrix::FindCommands() const
{
    std::vector<MatrixCommand> out;
    QSet<QString> seen;
    const auto add = [&](MatrixCommand c) {
        // Qt's own buttons (a toolbar's overflow) are no commands.
        if (c.name.isEmpty() || c.name.startsWith(QLatin1String("qt_")) || seen.contains(c.Id()))
            return;
        seen.insert(c.Id());
        out.push_back(std::move(c));
    };
    // The menus, as a user opens them.
    std::function<void(QMenu*, MatrixCommand::Kind, const QString&)> walk;
    walk = [&](QMenu* menu, MatrixCommand::Kind kind, const QString& holder) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (a->menu()) {
                walk(a->menu(), kind, kind == MatrixCommand::Kind::Menu ? a->menu()->objectName() : holder);
                continue;
            }
            add({kind, holder, a->objectName().isEmpty() ? plain(a->text()) : a->objectName(), 0});
        }
    };
    for (QAction* top : window()->menuBar()->actions())
        if (top->menu())
            walk(top->menu(), MatrixCommand::Kind::Menu, top->menu()->objectName());
    // The toolbar's buttons, and the buttons of the controls on it (the
    // clock's tick).
    for (QToolBar* bar : window()->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->isVisible() && !a->objectName().isEmpty())
                add({MatrixCommand::Kind::Toolbar, QStringLiteral("toolbar"), a->objectName(), 0});
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
            auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && tool->defaultAction())
                continue;
            if (b->isVisibleTo(bar))
                add({MatrixCommand::Kind::Toolbar, QStringLiteral("toolbar"), b->objectName(), 0});
        }
    }
    // The explorer's pop-up menu of each kind of node.
    mgrBrowserMgr& tree = explorer();
    QSet<int> codes;
    for (QTreeWidgetItemIterator it(tree.TreeView()); *it; ++it) {
        const int code = mgrBrowserMgr::MenuKeyOf(mgrBrowserMgr::KeyOf(*it));
        QMenu* menu = code > 0 && !codes.contains(code) ? tree.PopupMenu(static_cast<qint16>(code)) : nullptr;
        if (!menu)
            continue;
        codes.insert(code);
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                add({MatrixCommand::Kind::Popup, menu->objectName(), a->objectName(), code});
    }
    // The buttons and menu items of the tool windows open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window() || !toolWindow(w) || m_baseWindows.contains(windowName(w)))
            continue;
        const QString holder = windowName(w);
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w) && !b->objectName().isEmpty())
                add({MatrixCommand::Kind::WindowButton, holder, b->objectName(), 0});
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            std::function<void(QMenu*)> items = [&](QMenu* menu) {
                emit menu->aboutToShow();
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator() || !a->isVisible())
                        continue;
                    if (a->menu())
                        items(a->menu());
                    else
                        add({MatrixCommand::Kind::WindowButton, holder, a->objectName(), 0});
                }
            };
            for (QAction* top : main->menuBar()->actions())
                if (top->menu())
                    items(top->menu());
        }
    }
    return out;
}

using Target = CommandMatrix::Target;

static std::optional<Target> resolve(frmMain& main, mgrBrowserMgr& tree, const MatrixCommand& c)
{
    Target t;
    switch (c.kind) {
    case MatrixCommand::Kind::Menu: {
        auto* menu = main.findChild<QMenu*>(c.holder);
        if (!menu)
            return std::nullopt;
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->objectName() == c.name || (a->objectName().isEmpty() && plain(a->text()) == c.name))
                t.action = a;
        if (!t.action || !t.action->isVisible())
            return std::nullopt;
        t.enabled = t.action->isEnabled();
        for (QWidget* up = menu; up; up = qobject_cast<QMenu*>(up->parentWidget()))
            if (auto* m = qobject_cast<QMenu*>(up); m && m->menuAction() && !m->menuAction()->isEnabled())
                t.enabled = false;
        return t;
    }
    case MatrixCommand::Kind::Toolbar: {
        if (QAction* a = main.ToolbarAction(c.name)) {
            t.action = a;
            t.enabled = a->isEnabled() && a->isVisible();
            return t;
        }
        for (QToolBar* bar : main.findChildren<QToolBar*>())
            if (auto* b = bar->findChild<QAbstractButton*>(c.name)) {
                t.button = b;
                t.enabled = b->isEnabled() && b->isVisibleTo(bar);
                return t;
            }
        return std::nullopt;
    }
    case MatrixCommand::Kind::Popup: {
        // The first node of the kind, clicked as the user does before the
        // menu opens.
        for (QTreeWidgetItemIterator it(tree.TreeView()); *it; ++it)
            if (mgrBrowserMgr::MenuKeyOf(mgrBrowserMgr::KeyOf(*it)) == c.code) {
                QMenu* menu = tree.PopupMenu(static_cast<qint16>(c.code));
                if (!menu)
                    return std::nullopt;
                tree.TreeNodeClick(*it);
                emit menu->aboutToShow();
                t.action = menu->findChild<QAction*>(c.name);
                if (!t.action)
                    return std::nullopt;
                t.enabled = t.action->isEnabled() && t.action->isVisible();
                return t;
            }
        return std::nullopt;
    }
    case MatrixCommand::Kind::WindowButton: {
        QWidget* w = CommandMatrix::ShownWindow(c.holder);
        if (!w)
            return std::nullopt;
        if (auto* b = w->findChild<QAbstractButton*>(c.name)) {
            t.button = b;
            t.enabled = b->isEnabled() && b->isVisibleTo(w);
            return t;
        }
        if (auto* a = w->findChild<QAction*>(c.name)) {
            t.action = a;
            t.enabled = a->isEnabled() && a->isVisible();
            return t;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QString CommandMatrix::workIdentity()
{
    repRepository& repository = Singletons::Get<repRepository>();
    const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(quintptr(repository.Specification().get()))
        .arg(quintptr(repository.Application().get()))
        .arg(workspace.ApplicationPath(), workspace.SpecificationPath(), workspace.WorkspaceFile());
}

QStringList CommandMatrix::toolWindowsOpen()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (toolWindow(w) && w != MainModule::MainWindow())
            names << windowName(w);
    if (frmMain* main = MainModule::MainWindow())
        for (QMdiSubWindow* sub : main->ChartArea()->subWindowList())
            if (sub->isVisible() && !dynamic_cast<IChartWindow*>(sub))
                names << windowName(sub);
    names.sort();
    return names;
}

QWidget* CommandMatrix::ShownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w) && windowName(w) == objectName)
            return w;
    return nullptr;
}

bool CommandMatrix::Give(const MatrixCommand& command)
{
    if (!window())
        return false;
    const std::optional<Target> t = resolve(*window(), explorer(), command);
    if (!t || !t->enabled)
        return false;
    if (t->action)
        t->action->trigger();
    else if (t->button)
        t->button->click();
    return true;
}

namespace {

// Triggers the action as a click does; false when it is not there or
// disabled.
bool triggerEnabled(QAction* action)
{
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

} // namespace

bool CommandMatrix::GiveMenu(const char* name)
{
    return triggerEnabled(window() ? window()->MenuAction(QLatin1String(name)) : nullptr);
}

bool CommandMatrix::GiveButton(const char* key)
{
    return triggerEnabled(window() ? window()->ToolbarAction(QLatin1String(key)) : nullptr);
}

bool CommandMatrix::GivePopup(const QString& key, const char* item)
{
    QTreeWidgetItem* node = explorer().Node(key);
    if (!node)
        return false;
    explorer().TreeNodeClick(node);
    QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
    return triggerEnabled(menu ? menu->findChild<QAction*>(QLatin1String(item)) : nullptr);
}

void CommandMatrix::AtNextMessage(std::function<void(QWidget& message)> atMessage)
{
    m_messages->atNext = std::move(atMessage);
}

void CommandMatrix::WhenItHolds(std::function<bool()> holds, std::function<void()> whenHeld)
{
    auto* poll = new QTimer(window());
    poll->setInterval(1);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, holds, whenHeld, started] {
        if (holds()) {
            poll->stop();
            poll->deleteLater();
            whenHeld();
        } else if (started->elapsed() > kWorkBound) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// ---------------------------------------------------------------------------
// The matrix

ProgramView CommandMatrix::view() const
{
    ProgramView v;
    frmMain* main = window();
    if (!main) {
        v.programEnded = true;
        return v;
    }
    const mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    v.mode = env.PlayMode();
    v.activity = static_cast<int>(env.CurrentActivity());
    v.ending = env.Ending();
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    v.manual = engine.Manual();
    v.copies = engine.RunningCopies().Copies();
    repRepository& repository = Singletons::Get<repRepository>();
    v.specification = repository.Specification().get();
    v.application = repository.Application().get();
    {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Work"));
        doc.appendChild(root);
        root.appendChild(repository.Specification()->SaveXML(doc));
        root.appendChild(utlExtensionHandler(*repository.Application()).SaveXML(doc));
        root.appendChild(Singletons::Get<mgrWorkspaceMgr>().Workspace().SaveXML(doc));
        v.work = QCryptographicHash::hash(doc.toByteArray(), QCryptographicHash::Sha256);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w))
            v.windows << windowName(w) + QLatin1Char(':') + w->windowTitle();
    for (QMdiSubWindow* sub : main->ChartArea()->subWindowList())
        if (sub->isVisible())
            v.windows << QStringLiteral("area:") + sub->windowTitle();
    v.windows.sort();
    for (QAction* a : main->findChildren<QAction*>())
        if (a->isCheckable() && !a->objectName().isEmpty())
            v.marks += a->objectName() + (a->isChecked() ? QStringLiteral("+ ") : QStringLiteral("- "));
    if (QMdiSubWindow* active = main->ChartArea()->activeSubWindow())
        v.active = active->windowTitle();
    v.time = Singletons::Get<mgrClockMgr>().Time();
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    v.runEvents = runs.Run().RunEvents();
    v.recording = runs.IsRecording();
    v.status = main->StatusText();
    if (const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()))
        v.playInChart = chart->ID() + QLatin1Char(':') + chart->Name();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(main->TreeView()); *it; ++it)
        ++nodes;
    v.explorerNodes = nodes;
    {
        QCryptographicHash values(QCryptographicHash::Sha256);
        const repApplication& app = *repository.Application();
        utlAppMgrUtils reader;
        for (int i = 1; i <= app.GUIObjects(); ++i)
            if (const auto object = app.GUIObject(i))
                for (int p = 1; p <= object->AppProperties(); ++p)
                    if (const auto property = object->AppProperty(p))
                        values.addData(reader.GetObjValue(*object, *property).toUtf8() + '\n');
        v.panel = values.result();
    }
    const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
    for (const QString& file :
         {workspace.WorkspaceFile(), workspace.SpecificationPath(), workspace.ExtensionPath(), RunFile()}) {
        const QFileInfo info(file);
        if (!file.isEmpty() && info.exists())
            v.files += QStringLiteral("%1:%2:%3 ")
                           .arg(file)
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(info.size());
    }
    return v;
}

namespace {

// The objects of the work that something may hold: the specification, the
// application, the charts, jump starts and default assumptions.
std::vector<std::pair<std::shared_ptr<void>, QString>> workObjects()
{
    std::vector<std::pair<std::shared_ptr<void>, QString>> out;
    repRepository& repository = Singletons::Get<repRepository>();
    const auto spec = repository.Specification();
    out.emplace_back(spec, QStringLiteral("the specification"));
    out.emplace_back(repository.Application(), QStringLiteral("the application"));
    for (const auto& chart : spec->AllLSCs())
        out.emplace_back(chart, QStringLiteral("the chart \"%1\" (%2)").arg(chart->Name(), chart->ID()));
    for (int i = 1; i <= spec->InitConfs(); ++i)
        if (const auto c = spec->InitConf(i))
            out.emplace_back(c, QStringLiteral("the jump start %1").arg(i));
    for (int i = 1; i <= spec->Assumptions(); ++i)
        if (const auto a = spec->Assumption(i))
            out.emplace_back(a, QStringLiteral("the default assumption %1").arg(i));
    return out;
}

} // namespace

std::vector<std::shared_ptr<repLSC>> CommandMatrix::liveCopyCharts()
{
    std::vector<std::shared_ptr<repLSC>> charts;
    const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    for (int i = 1; i <= copies.Copies(); ++i)
        if (const auto copy = copies.Copy(i); copy && copy->LSC())
            charts.push_back(copy->LSC());
    return charts;
}

const CommandMatrix::CopyChart* CommandMatrix::knownCopy(const repLSC& chart) const
{
    const auto known = m_copyCharts.find(&chart);
    return known != m_copyCharts.end() && known->second.copy.lock().get() == &chart ? &known->second : nullptr;
}

void CommandMatrix::recordWork()
{
    m_workObjects.clear();
    for (const auto& [object, what] : workObjects())
        m_workObjects.emplace_back(object, what);
    // What each live copy plays, as the copy first showed.
    const auto spec = Singletons::Get<repRepository>().Specification();
    for (const auto& chart : liveCopyCharts())
        if (!knownCopy(*chart))
            m_copyCharts[chart.get()] = {chart, spec->GetLSCByID(chart->OrigID()),
                                         QStringLiteral("\"%1\" (%2)").arg(chart->Name(), chart->OrigID())};
}

void CommandMatrix::addFinding(const QString& state, const MatrixCommand& command, Invariant invariant,
                               const QString& detail)
{
    findings.push_back({state, command.Id(), invariant, detail});
}

namespace {

// Who of those that hold a chart holds this one, as " (by ...)".
QString holdersOf(const void* object)
{
    QStringList by;
    const auto spec = Singletons::Get<repRepository>().Specification();
    if (spec->LastOpenedLSC().get() == object)
        by << QStringLiteral("the specification's last opened chart");
    if (Singletons::Get<mgrHighlightMgr>().LSC().get() == object)
        by << QStringLiteral("the highlight");
    if (Singletons::Get<mgrChartTraceMgr>().CurrentLSC().get() == object)
        by << QStringLiteral("Chart Trace");
    if (LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()).get() == object)
        by << QStringLiteral("play-in's current chart");
    if (Singletons::Get<mgrRunManager>().PlayedLSC().get() == object)
        by << QStringLiteral("the Run Manager's played chart");
    if (Singletons::Get<mgrExecutionMgr>().PlayedLSC().get() == object)
        by << QStringLiteral("play-out's played chart");
    const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    for (int i = 1; i <= registry.OrigLSCs(); ++i)
        if (registry.OrigLSC(i).get() == object)
            by << QStringLiteral("play-out's order of the charts");
    if (frmMain* main = MainModule::MainWindow())
        for (IChartWindow* w : main->OpenDiagrams().Windows())
            if (w && LSCChartSeam::ChartOf(w->LSC()).get() == object)
                by << QStringLiteral("a chart window");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w) && w != MainModule::MainWindow())
            by << QStringLiteral("open: ") + windowName(w);
    return by.isEmpty() ? QString() : QStringLiteral(" (") + by.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

namespace {

bool isRunTimeChart(const repLSC& chart)
{
    return repRepository::ElemType(chart.IDText()) == elem_type::kChart
        && repRepository::RevRepIndex(elem_type::kChart, chart.IDText()) >= repSpecification::kFirstRunTimeChart;
}

// Whether play-out's copies (of play-out, a replay or a trace) have their
// variables in the symbol table.
bool holdsRunTimeVariables(const repSpecification& spec)
{
    const repSymbolTable& table = spec.SymbolTable();
    for (int i = 1; i <= table.Variables(); ++i)
        if (const auto variable = table.Variable(i);
            variable && repRepository::ElemType(variable->LSCIDText()) == elem_type::kChart
            && repRepository::RevRepIndex(elem_type::kChart, variable->LSCIDText())
                   >= repSpecification::kFirstRunTimeChart)
            return true;
    return false;
}

} // namespace

std::vector<std::pair<Invariant, QString>> CommandMatrix::problems()
{
    std::vector<std::pair<Invariant, QString>> found;
    const auto addFinding = [&found](const QString&, const MatrixCommand&, Invariant invariant, const QString& detail) {
        found.emplace_back(invariant, detail);
    };
    const QString state;
    const MatrixCommand command;
    repRepository& repository = Singletons::Get<repRepository>();
    const auto spec = repository.Specification();
    // The loader's own check, of the specification as Save writes it (in
    // play-out the symbol table in memory also holds the live copies'
    // variables, which are not written), and in design and play-in of the
    // specification in memory too.
    {
        QDomDocument doc;
        doc.appendChild(spec->SaveXML(doc));
        if (const QString refusal = repSpecification::LoadRefusal(doc, repository); !refusal.isEmpty())
            addFinding(state, command, Invariant::Check, QStringLiteral("as written: ") + refusal);
        else if (!holdsRunTimeVariables(*spec))
            if (const QString inMemory = SpecificationCheck::Refusal(*spec); !inMemory.isEmpty())
                addFinding(state, command, Invariant::Check, inMemory);
    }

    // What holds charts: live copies, chart windows, play-in, its open
    // constructs, Chart Trace.
    std::set<const void*> inWork;
    for (const auto& chart : spec->AllLSCs())
        inWork.insert(chart.get());
    std::set<const void*> copyCharts;
    for (const auto& chart : liveCopyCharts()) {
        copyCharts.insert(chart.get());
        const CopyChart* known = knownCopy(*chart);
        const std::shared_ptr<void> original =
            known ? known->original.lock() : std::shared_ptr<void>(spec->GetLSCByID(chart->OrigID()));
        if (!original || !inWork.count(original.get()))
            addFinding(state, command, Invariant::Holder,
                       QStringLiteral("a live copy of %1 plays a chart that is not in the work")
                           .arg(known ? known->name : chart->Name()));
    }
    // A copy's window may stay while play-out runs after the copy ended
    // (the reaction holds its windows until it ends).
    const bool playing = Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayOut
        || Singletons::Get<mgrEnvironmentMgr>().Running() || !copyCharts.empty();
    for (IChartWindow* w : window()->OpenDiagrams().Windows()) {
        const auto chart = w ? LSCChartSeam::ChartOf(w->LSC()) : nullptr;
        if (chart && !inWork.count(chart.get()) && !copyCharts.count(chart.get())
            && !(playing && isRunTimeChart(*chart)))
            addFinding(state, command, Invariant::Holder,
                       QStringLiteral("the chart window \"%1\" shows a chart that is not in the work").arg(chart->Name()));
    }
    if (const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
        chart && !inWork.count(chart.get()))
        addFinding(state, command, Invariant::Holder,
                   QStringLiteral("play-in's chart \"%1\" is not in the work").arg(chart->Name()));
    const mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
    for (int level = 1; level <= constructs.SubLSCLevel(); ++level)
        if (const auto open = constructs.SubLSCAt(level); open && !inWork.count(open->RootLSC()))
            addFinding(state, command, Invariant::Holder,
                       QStringLiteral("play-in records into a construct of a chart that is not in the work"));
    if (const clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor())
        if (const auto condition = editor->Condition(); condition && !inWork.count(condition->RootLSC()))
            addFinding(state, command, Invariant::Holder,
                       QStringLiteral("the condition editor edits a condition of a chart that is not in the work"));
    if (ShownWindow(QStringLiteral("dlgChartTrace")))
        if (const auto traced = Singletons::Get<mgrChartTraceMgr>().CurrentLSC(); traced && !inWork.count(traced.get()))
            addFinding(state, command, Invariant::Holder,
                       QStringLiteral("Chart Trace traces \"%1\", which is not in the work").arg(traced->Name()));

    return found;
}

void CommandMatrix::checkAfter(const QString& state, const MatrixCommand& command,
                               const std::vector<std::pair<Invariant, QString>>& before)
{
    // What the command brought: a problem that was there before it was
    // already blamed on the command that brought it.
    for (const auto& problem : problems())
        if (std::find(before.begin(), before.end(), problem) == before.end())
            addFinding(state, command, problem.first, problem.second);
    // Nothing holds what the work let go of.
    std::set<const void*> now;
    for (const auto& [object, what] : workObjects())
        now.insert(object.get());
    // The explorer's clipboard holds the chart copied, by design also once
    // it was deleted.
    const auto clipped = Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC();
    QStringList held;
    QStringList by;
    for (const auto& [weak, what] : m_workObjects)
        if (const auto alive = weak.lock(); alive && !now.count(alive.get()) && alive != clipped) {
            held << what;
            if (const QString holders = holdersOf(alive.get()); !by.contains(holders))
                by << holders;
        }
    if (!held.isEmpty())
        addFinding(state, command, Invariant::Holder,
                   QStringLiteral("what left the work is still held: %1%2").arg(held.join(QStringLiteral(", ")), by.join(QString())));
}

void CommandMatrix::armWatchdog()
{
    m_watchdogStage = 0;
    m_waited.clear();
    m_blocked = false;
    m_windowsBefore.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w))
            m_windowsBefore.insert(w);
    m_commandClock.start();
    m_watchdog.start(kWaitBound);
}

void CommandMatrix::disarmWatchdog()
{
    m_watchdog.stop();
}

void CommandMatrix::watchdogFired()
{
    if (!m_inCommand)
        return;
    // Busy with its work, not waiting: give it the long bound.
    if (m_watchdogStage == 0 && !m_blocked && m_commandClock.elapsed() < kWorkBound) {
        m_watchdog.start(kWaitBound);
        return;
    }
    QStringList opened;
    QList<QWidget*> fresh;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (userWindow(w) && !m_windowsBefore.contains(w)) {
            opened << windowName(w) + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
            fresh << w;
        }
    ++m_watchdogStage;
    if (m_watchdogStage == 1) {
        m_waited = QStringLiteral("waited without an end (windows opened: %1)")
                       .arg(opened.isEmpty() ? QStringLiteral("none") : opened.join(QStringLiteral(", ")));
        // Escape, then every window it opened closed, as a user would.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        if (target) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
        }
        for (QWidget* w : fresh) {
            if (auto* message = qobject_cast<frmMsgBox*>(w))
                message->OkButton()->click();
            else if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
        }
        m_watchdog.start(kWaitBound);
    } else if (m_watchdogStage == 2) {
        m_waited += QStringLiteral("; Escape and closing its windows did not end it");
        Singletons::Get<mgrEnvironmentMgr>().RequestEnd();
        m_watchdog.start(kWaitBound);
    } else {
        std::fprintf(stderr, "The command matrix cannot end a command's wait: %s\n", qPrintable(m_waited));
        std::fflush(stderr);
        std::abort();
    }
}

CommandMatrix::Outcome CommandMatrix::give(const Target& target)
{
    // What was posted before runs first, as the event loop runs it before
    // the click.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!target.action && !target.button)
        return {};
    const ProgramView before = view();
    m_prompts->Clear();
    dialogs.clear();
    m_messages->shown = 0;
    m_messages->raised = 0;
    armWatchdog();
    m_inCommand = true;
    if (target.action)
        target.action->trigger();
    else if (target.button)
        target.button->click();
    m_inCommand = false;
    disarmWatchdog();
    // What the command posted runs before the next command, as the event
    // loop runs it between two clicks.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const ProgramView after = view();
    Outcome outcome;
    outcome.ended = after.programEnded;
    outcome.said = !m_prompts->Records().empty() || !dialogs.isEmpty() || m_messages->shown > 0;
    outcome.acted = m_messages->raised > 0 || !before.Differences(after).isEmpty();
    outcome.substantive = before.Substantive(after);
    return outcome;
}

bool CommandMatrix::runOne(const State& state, const MatrixCommand& command)
{
    const std::optional<Target> target = resolve(*window(), explorer(), command);
    if (!target || !target->enabled)
        return false; // not there, or refused by being disabled
    recordWork();
    if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE")) {
        std::printf("[matrix] %s: %s\n", qPrintable(state.name), qPrintable(command.Id()));
        std::fflush(stdout);
    }
    const QString selected = explorer().SelectedKey();
    const std::size_t findingsBefore = findings.size();
    const auto before = problems();
    const Outcome outcome = give(*target);
    if (!m_waited.isEmpty())
        addFinding(state.name, command, Invariant::Wait, m_waited);
    if (outcome.ended)
        return false;
    QElapsedTimer clock;
    clock.start();
    checkAfter(state.name, command, before);
    m_stats.checkMs += clock.elapsed();
    ++m_stats.commands;
    if (!outcome.said && !outcome.acted)
        m_silent.push_back({state.name, command, selected, toolWindowsOpen()});
    return findings.size() > findingsBefore;
}

void CommandMatrix::RunState(const State& state)
{
    const bool deep = qEnvironmentVariable("KORRIN_MATRIX_DEPTH") == QLatin1String("full");
    std::vector<MatrixCommand> commands;
    bool found = false;
    std::size_t next = 0;
    std::size_t entries = 0;
    const std::size_t silentBefore = m_silent.size();
    while (true) {
        RestartWithWork();
        if (HasFatalFailure())
            return;
        bool entered = false;
        state.enter([&] {
            if (!state.holds())
                return;
            entered = true;
            if (!found) {
                commands = FindCommands();
                found = true;
            }
            const QString work = workIdentity();
            const QStringList windows = toolWindowsOpen();
            bool fresh = true;
            // The state holds as it was put up: its mode and activity, the
            // same work, the same tool windows open.
            while (next < commands.size() && window() && state.holds() && workIdentity() == work
                   && toolWindowsOpen() == windows) {
                // Not there any more (a command before took its node): in a
                // fresh state then.
                if (!fresh && !resolve(*window(), explorer(), commands[next]))
                    break;
                // What follows a finding runs in a fresh state, so that each
                // finding is the command's own; a deep run gives every
                // command in a fresh one.
                if (runOne(state, commands[next++]) || deep)
                    break;
                fresh = false;
            }
            if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE") && next < commands.size() && next > 0)
                std::printf("[matrix] %s ended by %s\n", qPrintable(state.name), qPrintable(commands[next - 1].Id()));
        });
        if (!entered) {
            ADD_FAILURE() << state.name.toStdString() << " could not be put up";
            return;
        }
        if (next >= commands.size() || ++entries > commands.size() + 1)
            break;
    }
    if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE"))
        std::printf("[matrix] %s: %d commands checked in %lld ms; %d starts in %lld ms\n", qPrintable(state.name),
                    m_stats.commands, static_cast<long long>(m_stats.checkMs), m_stats.restarts,
                    static_cast<long long>(m_stats.restartMs));
    // A command that did nothing without a word, where it acts in design
    // (with the same node of the explorer chosen), was refused silently.
    const std::vector<Silent> silent(m_silent.begin() + static_cast<std::ptrdiff_t>(silentBefore), m_silent.end());
    m_silent.resize(silentBefore);
    for (const Silent& s : silent)
        if (s.state != QLatin1String("Design") && actsInDesign(s.command, s.selected, s.windows)
            && silentInFreshState(state, s.command, s.selected))
            addFinding(s.state, s.command, Invariant::Silent, QStringLiteral("did nothing and said nothing"));
}

bool CommandMatrix::silentInFreshState(const State& state, const MatrixCommand& command, const QString& selected)
{
    // Again as the first command of the state: what the commands before it
    // did may have left it nothing to do.
    bool silent = false;
    RestartWithWork();
    if (HasFatalFailure())
        return false;
    state.enter([&] {
        if (!state.holds())
            return;
        if (!selected.isEmpty()) {
            QTreeWidgetItem* node = explorer().Node(selected);
            if (!node)
                return;
            explorer().TreeNodeClick(node);
        }
        if (const std::optional<Target> target = resolve(*window(), explorer(), command); target && target->enabled) {
            const Outcome outcome = give(*target);
            silent = !outcome.said && !outcome.acted && !outcome.ended;
        }
    });
    return silent;
}

bool CommandMatrix::actsInDesign(const MatrixCommand& command, const QString& selected, const QStringList& open)
{
    const QString key = command.Id() + QLatin1Char('|') + selected;
    auto known = m_actsInDesign.find(key);
    if (known == m_actsInDesign.end())
        known = m_actsInDesign.emplace(key, designEffect(command, selected)).first;
    // A command that opens a window in design has nothing to do where the
    // window is open already (it shows it, as it is).
    const DesignEffect& effect = known->second;
    if (!effect.opened.isEmpty()) {
        bool allOpen = true;
        for (const QString& window : effect.opened)
            allOpen = allOpen && open.contains(window);
        return !allOpen;
    }
    return effect.acts;
}

CommandMatrix::DesignEffect CommandMatrix::designEffect(const MatrixCommand& command, const QString& selected)
{
    DesignEffect effect;
    bool& acts = effect.acts;
    // The design that the last command asked about left, while it stands as
    // it was put up (the same work, no play mode, no copies, the same
    // windows); else a fresh one.
    const bool standing = m_baseline && window() && command.kind != MatrixCommand::Kind::WindowButton
        && Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::Design
        && Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies() == 0 && workIdentity() == m_baselineWork
        && toolWindowsOpen() == m_baselineWindows;
    if (!standing) {
        RestartWithWork();
        OpenFirstChart();
        m_baseline = true;
        m_baselineWork = workIdentity();
        m_baselineWindows = toolWindowsOpen();
    }
    if (command.kind == MatrixCommand::Kind::WindowButton) {
        m_baseline = false;
        const std::optional<MatrixCommand> opener = windowOpener(command.holder);
        if (!opener || !Give(*opener))
            return effect; // no design to compare with
    }
    if (!selected.isEmpty()) {
        QTreeWidgetItem* node = explorer().Node(selected);
        if (!node)
            return effect;
        explorer().TreeNodeClick(node);
    }
    if (const std::optional<Target> target = resolve(*window(), explorer(), command); target && target->enabled) {
        const QStringList before = toolWindowsOpen();
        const Outcome outcome = give(*target);
        // Arranging or bringing forward the windows may have nothing to do
        // elsewhere; what is refused does more.
        acts = outcome.said || outcome.substantive;
        if (window())
            for (const QString& w : toolWindowsOpen())
                if (!before.contains(w))
                    effect.opened << w;
    }
    return effect;
}

std::optional<MatrixCommand> CommandMatrix::windowOpener(const QString& name)
{
    for (const auto& [command, window] : FindToolWindows())
        if (window == name)
            return command;
    return std::nullopt;
}

std::vector<std::pair<MatrixCommand, QString>> CommandMatrix::FindToolWindows()
{
    if (m_toolWindowsFound)
        return m_toolWindows;
    m_toolWindowsFound = true;
    RestartWithWork();
    OpenFirstChart();
    const std::vector<MatrixCommand> commands = FindCommands();
    QSet<QString> names;
    for (const MatrixCommand& command : commands) {
        if (command.kind != MatrixCommand::Kind::Menu && command.kind != MatrixCommand::Kind::Popup)
            continue;
        const std::optional<Target> target = resolve(*window(), explorer(), command);
        if (!target || !target->enabled)
            continue;
        const QStringList before = toolWindowsOpen();
        const QString work = workIdentity();
        give(*target);
        const bool sameWork = window() && workIdentity() == work;
        bool opened = false;
        // A window a command opens over the same work, in design (a panel
        // that came with another application is none).
        if (sameWork && Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
            for (const QString& name : toolWindowsOpen())
                if (!before.contains(name) && !names.contains(name)) {
                    names.insert(name);
                    m_toolWindows.emplace_back(command, name);
                    opened = true;
                }
        if (opened || !sameWork || Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle
            || toolWindowsOpen() != before) {
            RestartWithWork();
            OpenFirstChart();
        }
    }
    return m_toolWindows;
}

void CommandMatrix::OpenFirstChart()
{
    const auto charts = Singletons::Get<repRepository>().Specification()->AllLSCs();
    if (!charts.empty())
        GivePopup(charts.front()->ID(), "pmnuLSCDiagram");
}

void CommandMatrix::CheckFindings(const std::vector<ExpectedFinding>& expected, const QStringList& statesRun)
{
    // A pattern is a list of wildcards split by "|"; it matches a text that
    // one of them matches whole.
    const auto matches = [](const char* pattern, const QString& text) {
        for (const QString& one : QString::fromUtf8(pattern).split(QLatin1Char('|')))
            if (QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
                                       one.trimmed(), QRegularExpression::UnanchoredWildcardConversion)))
                    .match(text)
                    .hasMatch())
                return true;
        return false;
    };
    std::vector<bool> used(expected.size(), false);
    for (const MatrixFinding& f : findings) {
        bool known = false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i].invariant == f.invariant && matches(expected[i].state, f.state)
                && matches(expected[i].command, f.command)) {
                used[i] = true;
                known = true;
            }
        if (!known)
            ADD_FAILURE() << "[" << f.state.toStdString() << "] " << f.command.toStdString() << " ("
                          << InvariantName(f.invariant).toStdString() << "): " << f.detail.toStdString();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        bool applies = false;
        for (const QString& state : statesRun)
            applies = applies || matches(expected[i].state, state);
        if (applies && !used[i])
            ADD_FAILURE() << "The expected finding [" << expected[i].state << "] " << expected[i].command << " ("
                          << InvariantName(expected[i].invariant).toStdString()
                          << ") no longer happens: take it out of the table.";
    }
}

void CommandMatrix::WriteFindings() const
{
    const QString file = qEnvironmentVariable("KORRIN_MATRIX_FINDINGS");
    if (file.isEmpty())
        return;
    QFile out(file);
    if (!out.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream text(&out);
    for (const MatrixFinding& f : findings)
        text << f.state << '\t' << f.command << '\t' << InvariantName(f.invariant) << '\t' << f.detail << '\n';
}

} // namespace korrin::test
