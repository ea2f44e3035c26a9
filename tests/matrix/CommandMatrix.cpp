#include "CommandMatrix.h"

#include "QtStepsProgress.h"

#include "application/repApplication.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/utlIExplorerHandler.h"
#include "diagram/mgrHighlightMgr.h"
#include "model/LSCChartSeam.h"
#include "model/repCondition.h"
#include "model/repLSC.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"
#include "tracing/mgrChartTraceMgr.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace korrin::test {

namespace {

// The first bound on a command that waits in a loop of its own with nothing
// to do (the event dispatcher blocked): then its windows are answered as a
// user would (Escape, the close box); the second ends whatever runs; the
// third gives up the whole run. A command that keeps working is given the
// long bound before anything is done.
constexpr int kWaitBound = 3000;
constexpr int kWorkBound = 120000;
// A command that never returns to the event loop is named by a watchdog of
// its own once the bounds above and a margin have passed.
constexpr std::chrono::milliseconds kHangBound{kWorkBound + 3 * kWaitBound + 30000};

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

// A finding as one line: the state, the command, the invariant, what was
// seen.
QString findingLine(const QString& state, const QString& command, Invariant invariant, const QString& detail)
{
    return QStringLiteral("[%1] %2 (%3): %4").arg(state, command, InvariantName(invariant), detail);
}

// Prints the finding and appends it to the file KORRIN_MATRIX_FINDINGS
// names, at once: a run that ends later keeps it.
void writeFinding(const std::string& tabbed, const std::string& line)
{
    std::printf("[matrix] finding %s\n", line.c_str());
    std::fflush(stdout);
    if (const char* file = std::getenv("KORRIN_MATRIX_FINDINGS"); file && *file)
        if (FILE* out = std::fopen(file, "a")) {
            std::fprintf(out, "%s\n", tabbed.c_str());
            std::fclose(out);
        }
}

// The button that confirms the dialog: its OK (by name, the button box's
// or by caption), else the button Enter presses (a dialog that applies
// what it shows as it closes), unless that one cancels.
QAbstractButton* confirmButton(QDialog& dialog)
{
    for (const char* name : {"cmdOK", "OKButton", "cmdOk"})
        if (auto* b = dialog.findChild<QAbstractButton*>(QLatin1String(name)); b && b->isVisibleTo(&dialog))
            return b;
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* b = box->button(QDialogButtonBox::Ok); b && b->isVisibleTo(&dialog))
            return b;
    const auto caption = [](const QAbstractButton& b) { return QString(b.text()).remove(QLatin1Char('&')).trimmed(); };
    for (auto* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&dialog) && caption(*b) == QLatin1String("OK"))
            return b;
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (b->isVisibleTo(&dialog) && b->isDefault() && caption(*b) != QLatin1String("Cancel"))
            return b;
    return nullptr;
}

// The controls of the dialog a user can change, in the order the Tab key
// visits them.
QList<QWidget*> changeableControls(QDialog& dialog, QAbstractButton* confirm)
{
    QList<QWidget*> out;
    QWidget* w = &dialog;
    for (int i = 0; i < 1000; ++i) {
        w = w->nextInFocusChain();
        if (!w || w == &dialog)
            break;
        if (!w->isVisibleTo(&dialog) || !w->isEnabled() || w->window() != &dialog || w == confirm)
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const QString caption = button ? QString(button->text()).remove(QLatin1Char('&')).trimmed() : QString();
        if (qobject_cast<QCheckBox*>(w) || (qobject_cast<QRadioButton*>(w) && !button->isChecked())
            || (qobject_cast<QAbstractSpinBox*>(w) && !static_cast<QAbstractSpinBox*>(w)->isReadOnly())
            || (qobject_cast<QLineEdit*>(w) && !static_cast<QLineEdit*>(w)->isReadOnly())
            || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->count() > 1
                && !static_cast<QComboBox*>(w)->isEditable())
            || (qobject_cast<QAbstractItemView*>(w) && static_cast<QAbstractItemView*>(w)->model()
                && static_cast<QAbstractItemView*>(w)->model()->rowCount() > 0)
            || (qobject_cast<QPushButton*>(w) && caption != QLatin1String("Cancel") && caption != QLatin1String("Help")))
            out << w;
    }
    return out;
}

// Changes the first control of the dialog a user can change, as the user
// does: a check box or an option clicked, a number stepped up, a text typed
// on, the next choice of a list; or, for a dialog of lists, each list's
// first row chosen, then the first of the buttons after them that changes
// what the dialog shows (an arrow that moves the row). What was changed,
// in words; empty when nothing could be.
QString changeFirstControl(QDialog& dialog, QAbstractButton* confirm)
{
    QStringList done;
    for (QWidget* w : changeableControls(dialog, confirm)) {
        if (!w->isVisibleTo(&dialog) || !w->isEnabled())
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (!view->currentIndex().isValid()) {
                view->setCurrentIndex(view->model()->index(0, 0));
                done << QStringLiteral("%1's first row chosen").arg(name);
            }
            continue;
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A button only moves the rows chosen in the dialog's lists.
            if (done.isEmpty())
                continue;
            const QByteArray shown = ControlsDigest(dialog);
            button->click();
            if (!dialog.isVisible())
                return QString();
            if (ControlsDigest(dialog) == shown)
                continue;
            done << name + QStringLiteral(" clicked");
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->click();
            done << QStringLiteral("%1 %2").arg(name, box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("cleared"));
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            option->click();
            done << name + QStringLiteral(" chosen");
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_Up);
            done << QStringLiteral("%1 stepped up to %2").arg(name, spin->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            bool number = false;
            const int value = edit->text().toInt(&number);
            const QString text = number ? QString::number(value + 1) : edit->text() + QStringLiteral(" 2");
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            done << QStringLiteral("%1 typed \"%2\"").arg(name, edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setFocus();
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
            done << QStringLiteral("%1 set to \"%2\"").arg(name, combo->currentText());
        }
        return done.join(QStringLiteral(", "));
    }
    return QString();
}

// Whether the target is a choice that is made already (a checked item or
// option: the window in front, the temperature set).
bool chosen(const CommandTarget& target)
{
    if (target.action)
        return target.action->isCheckable() && target.action->isChecked();
    return target.button && target.button->isCheckable() && target.button->isChecked();
}

} // namespace

// ---------------------------------------------------------------------------
// The prompt service: questions take their default answer (the base);
// file dialogs get a fresh file to save and a sample's file to open, or a
// file no reader takes.

class CommandMatrix::Prompts : public ScriptedPrompts {
public:
    explicit Prompts(CommandMatrix& matrix) : m_matrix(matrix) {}

    // File dialogs to open are given a file of the right name that no
    // reader takes; the last one given.
    bool refuse = false;
    QString refused;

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
        if (refuse) {
            // A file of the name asked for that is no file of that kind: an
            // XML document of no kind the program reads where XML is asked
            // for (so that the reader, not the parser, refuses it), else
            // text.
            const QString name = QStringLiteral("refused.") + (extension.isEmpty() ? QStringLiteral("txt") : extension);
            refused = QDir(m_matrix.newFolder(QStringLiteral("refused"))).filePath(name);
            const bool xml = extension == QLatin1String("xml") || extension == QLatin1String("ext")
                || extension == QLatin1String("ews");
            QFile file(refused);
            if (!file.open(QIODevice::WriteOnly)
                || file.write(xml ? "<?xml version=\"1.0\"?>\n<Refused>This is no file of the work.</Refused>\n"
                                  : "This is no file of the work.\n")
                    < 0)
                return QString();
            return refused;
        }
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
            return QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(m_matrix.panelToOpen);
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
    // window already open does that and nothing more); not menus or tips.
    int raised = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::WindowActivate || type == QEvent::Show || type == QEvent::ZOrderChange)
            && watched->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                ++raised;
        }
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

// A command that never returns to the event loop stops every timer of the
// test: this watchdog runs beside it, names the state and the command with
// the finding, and ends the run, whose findings were written as they came.
class CommandMatrix::HangWatch {
public:
    HangWatch() : m_thread([this] { run(); }) {}
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Arm(const QString& state, const QString& command)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = state.toStdString();
            m_command = command.toStdString();
            m_armed = true;
            ++m_generation;
        }
        m_wake.notify_all();
    }
    void Disarm()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_armed = false;
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_wake.wait(lock);
                continue;
            }
            const unsigned long generation = m_generation;
            if (m_wake.wait_for(lock, kHangBound, [&] { return m_stop || !m_armed || m_generation != generation; }))
                continue;
            const std::string detail = "did not return to the event loop within "
                + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kHangBound).count())
                + " s; the run ends here";
            writeFinding(m_state + '\t' + m_command + "\twait\t" + detail,
                         "[" + m_state + "] " + m_command + " (wait): " + detail);
            std::fprintf(stderr, "The command matrix ends: [%s] %s %s\n", m_state.c_str(), m_command.c_str(),
                         detail.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_armed = false;
    unsigned long m_generation = 0;
    std::string m_state;
    std::string m_command;
    std::thread m_thread;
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
    m_hangWatch = std::make_unique<HangWatch>();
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
    m_hangWatch.reset();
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

bool CommandMatrix::deep() const
{
    return qEnvironmentVariable("KORRIN_MATRIX_DEPTH") == QLatin1String("full");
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
        if (UserWindow(w))
            m_baseWindows.insert(WindowName(w));
}

// ---------------------------------------------------------------------------
// Finding and giving commands

std::vector<MatrixCommand> CommandMatrix::FindCommands(bool elementMenus) const
{
    FindOptions options;
    options.baseWindows = m_baseWindows;
    options.elementMenus = elementMenus;
    options.everyElementKind = deep();
    return korrin::test::FindCommands(*window(), explorer(), options);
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

QWidget* CommandMatrix::ShownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (UserWindow(w) && WindowName(w) == objectName)
            return w;
    return nullptr;
}

bool CommandMatrix::Give(const MatrixCommand& command)
{
    if (!window())
        return false;
    const std::optional<CommandTarget> t = ResolveCommand(*window(), explorer(), command);
    if (!t || !t->enabled)
        return false;
    TriggerCommand(*t);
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
// The checks after a command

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
    for (WorkObject& o : WorkObjects())
        m_workObjects.push_back({o.object, std::move(o.what), std::move(o.item), std::move(o.chart), o.event});
    m_applicationBefore = repApplication::ContentChanges();
    // What each live copy plays, as the copy first showed.
    const auto spec = Singletons::Get<repRepository>().Specification();
    for (const auto& chart : liveCopyCharts())
        if (!knownCopy(*chart))
            m_copyCharts[chart.get()] = {chart, spec->GetLSCByID(chart->OrigID()),
                                         QStringLiteral("\"%1\" (%2)").arg(chart->Name(), chart->OrigID())};
}

void CommandMatrix::CheckViewsAfter(const QString& state, const QString& what)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& view : ViewsNotAsRefreshDraws())
        addFinding(state, what, Invariant::View, view);
}

void CommandMatrix::addFinding(const QString& state, const QString& command, Invariant invariant,
                               const QString& detail)
{
    findings.push_back({state, command, invariant, detail});
    writeFinding(QStringLiteral("%1\t%2\t%3\t%4").arg(state, command, InvariantName(invariant), detail).toStdString(),
                 findingLine(state, command, invariant, detail).toStdString());
}

namespace {

// Who of those that hold a chart holds this one (or the chart of that ID,
// for a variable of it), as " (by ...)".
QString holdersOf(const void* object, const QString& chartID)
{
    QStringList by;
    const auto is = [object, &chartID](const repLSC* chart) {
        return chart && (chart == object || (!chartID.isEmpty() && chart->IDText() == chartID));
    };
    const auto spec = Singletons::Get<repRepository>().Specification();
    if (is(spec->LastOpenedLSC().get()))
        by << QStringLiteral("the specification's last opened chart");
    if (is(Singletons::Get<mgrHighlightMgr>().LSC().get()))
        by << QStringLiteral("the highlight");
    if (is(Singletons::Get<mgrChartTraceMgr>().CurrentLSC().get()))
        by << QStringLiteral("Chart Trace");
    if (is(LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()).get()))
        by << QStringLiteral("play-in's current chart");
    if (is(Singletons::Get<mgrRunManager>().PlayedLSC().get()))
        by << QStringLiteral("the Run Manager's played chart");
    if (is(Singletons::Get<mgrExecutionMgr>().PlayedLSC().get()))
        by << QStringLiteral("play-out's played chart");
    if (is(Singletons::Get<mgrExternalEventMgr>().ExternalLSC().get()))
        by << QStringLiteral("the External Manager's chart");
    if (is(Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC().get()))
        by << QStringLiteral("the clipboard");
    const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    for (int i = 1; i <= registry.OrigLSCs(); ++i)
        if (is(registry.OrigLSC(i).get()))
            by << QStringLiteral("play-out's order of the charts");
    for (int i = 1; i <= registry.Copies(); ++i)
        if (const auto copy = registry.Copy(i); copy && is(copy->LSC().get()))
            by << QStringLiteral("a live copy");
    if (frmMain* main = MainModule::MainWindow())
        for (IChartWindow* w : main->OpenDiagrams().Windows())
            if (w && is(LSCChartSeam::ChartOf(w->LSC()).get()))
                by << QStringLiteral("a chart window");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (UserWindow(w) && w != MainModule::MainWindow())
            by << QStringLiteral("open: ") + WindowName(w);
    return by.isEmpty() ? QString() : QStringLiteral(" (") + by.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool isRunTimeChart(const repLSC& chart)
{
    return repRepository::ElemType(chart.IDText()) == elem_type::kChart
        && repRepository::RevRepIndex(elem_type::kChart, chart.IDText()) >= repSpecification::kFirstRunTimeChart;
}

} // namespace

std::vector<std::pair<Invariant, QString>> CommandMatrix::problems()
{
    std::vector<std::pair<Invariant, QString>> found;
    const auto add = [&found](Invariant invariant, const QString& detail) { found.emplace_back(invariant, detail); };
    for (const QString& fault : m_written.Faults())
        add(Invariant::Check, fault);
    for (const QString& fault : ModeFaults())
        add(Invariant::Mode, fault);

    // What holds charts: live copies, chart windows, play-in, its open
    // constructs, Chart Trace.
    const auto spec = Singletons::Get<repRepository>().Specification();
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
            add(Invariant::Holder, QStringLiteral("a live copy of %1 plays a chart that is not in the work")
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
            add(Invariant::Holder,
                QStringLiteral("the chart window \"%1\" shows a chart that is not in the work").arg(chart->Name()));
    }
    if (const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
        chart && !inWork.count(chart.get()))
        add(Invariant::Holder, QStringLiteral("play-in's chart \"%1\" is not in the work").arg(chart->Name()));
    const mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
    for (int level = 1; level <= constructs.SubLSCLevel(); ++level)
        if (const auto open = constructs.SubLSCAt(level); open && !inWork.count(open->RootLSC()))
            add(Invariant::Holder, QStringLiteral("play-in records into a construct of a chart that is not in the work"));
    if (const clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor())
        if (const auto condition = editor->Condition(); condition && !inWork.count(condition->RootLSC()))
            add(Invariant::Holder,
                QStringLiteral("the condition editor edits a condition of a chart that is not in the work"));
    if (ShownWindow(QStringLiteral("dlgChartTrace")))
        if (const auto traced = Singletons::Get<mgrChartTraceMgr>().CurrentLSC(); traced && !inWork.count(traced.get()))
            add(Invariant::Holder,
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
            addFinding(state, command.Id(), problem.first, problem.second);
    // Nothing holds what the work let go of.
    std::set<const void*> now;
    for (const WorkObject& o : WorkObjects())
        now.insert(o.object.get());
    // But what holds the work by design: the explorer's clipboard holds the
    // chart copied, with its variables, also once it was deleted. And the
    // items of an application that was replaced stay with the chart copied
    // before (its paste checks what it names), through each other (an
    // object's properties, their types): they are left out then. The
    // specification that stayed is bound to the new application's items.
    const clsClipBoard& clipboard = Singletons::Get<mgrEnvironmentMgr>().ClipBoard();
    const auto clipped = clipboard.LSC();
    const unsigned long long content = repApplication::ContentChanges();
    const bool staleItemsKept =
        content != m_applicationBefore && clipped && clipboard.ApplicationAtCopy() != content;
    // A replay holds the event it plays until the event's step ends, up
    // the stack of a state that waits within it.
    const bool replaying = Singletons::Get<mgrEnvironmentMgr>().Replaying();
    QStringList held;
    QStringList by;
    for (const HeldObject& o : m_workObjects) {
        const auto alive = o.object.lock();
        if (!alive || now.count(alive.get()) || alive == clipped
            || (clipped && !o.chart.isEmpty() && o.chart == clipped->IDText()) || (o.item && staleItemsKept)
            || (o.event && replaying))
            continue;
        held << o.what;
        if (const QString holders = holdersOf(alive.get(), o.chart); !by.contains(holders))
            by << holders;
    }
    if (!held.isEmpty())
        addFinding(state, command.Id(), Invariant::Holder,
                   QStringLiteral("what left the work is still held: %1%2")
                       .arg(held.join(QStringLiteral(", ")), by.join(QString())));
    // Every view open shows the work as the command left it.
    for (const QString& view : ViewsNotAsRefreshDraws())
        addFinding(state, command.Id(), Invariant::View, view);
}

// ---------------------------------------------------------------------------
// Giving a command

void CommandMatrix::armWatchdog(const QString& state, const MatrixCommand& command)
{
    m_watchdogStage = 0;
    m_waited.clear();
    m_blocked = false;
    m_givenState = state;
    m_givenCommand = command.Id();
    m_windowsBefore.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (UserWindow(w))
            m_windowsBefore.insert(w);
    m_commandClock.start();
    m_watchdog.start(kWaitBound);
    m_hangWatch->Arm(state, command.Id());
}

void CommandMatrix::disarmWatchdog()
{
    m_watchdog.stop();
    m_hangWatch->Disarm();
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
        if (UserWindow(w) && !m_windowsBefore.contains(w)) {
            opened << WindowName(w) + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
            fresh << w;
        }
    ++m_watchdogStage;
    std::printf("[matrix] watchdog, stage %d: [%s] %s\n", m_watchdogStage, qPrintable(m_givenState),
                qPrintable(m_givenCommand));
    std::fflush(stdout);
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
        addFinding(m_givenState, m_givenCommand, Invariant::Wait,
                   m_waited + QStringLiteral("; ending what runs did not end it either: the run ends here"));
        std::fflush(stdout);
        std::abort();
    }
}

std::optional<CommandTarget> CommandMatrix::prepare(const MatrixCommand& command)
{
    if (!window())
        return std::nullopt;
    std::optional<CommandTarget> target = ResolveCommand(*window(), explorer(), command);
    if (target || command.after.empty())
        return target;
    for (const MatrixCommand& first : command.after) {
        const std::optional<CommandTarget> step = prepare(first);
        if (!step || !step->enabled)
            return std::nullopt;
        give(*step, first, QStringLiteral("(to show %1)").arg(command.Id()));
        if (!window())
            return std::nullopt;
    }
    return ResolveCommand(*window(), explorer(), command);
}

CommandMatrix::Outcome CommandMatrix::give(const CommandTarget& target, const MatrixCommand& command,
                                           const QString& state)
{
    // What was posted before runs first, as the event loop runs it before
    // the click.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!target.action && !target.button)
        return {};
    const ProgramView before = TakeView(RunFile());
    m_prompts->Clear();
    m_prompts->refuse = command.answer == MatrixCommand::Answer::RefusedFile;
    m_prompts->refused.clear();
    dialogs.clear();
    m_messages->shown = 0;
    m_messages->raised = 0;
    // Dialogs: cancelled, or the first one changed and confirmed.
    Outcome outcome;
    bool first = true;
    const std::function<void(QDialog&)> previous = std::exchange(onDialog, [&](QDialog& dialog) {
        // The program's own dialogs: a standard one of Qt's (the printer's)
        // is only cancelled.
        QAbstractButton* confirm = QString::fromLatin1(dialog.metaObject()->className()).startsWith(QLatin1Char('Q'))
            ? nullptr
            : confirmButton(dialog);
        outcome.showedChangeableDialog =
            outcome.showedChangeableDialog || (confirm && !changeableControls(dialog, confirm).isEmpty());
        if (command.answer != MatrixCommand::Answer::ChangeAndOk || !std::exchange(first, false) || !confirm)
            return;
        const QPointer<QAbstractButton> button(confirm);
        const QString change = changeFirstControl(dialog, confirm);
        if (change.isEmpty() || !dialog.isVisible() || !button || !button->isEnabled())
            return;
        outcome.changed = QStringLiteral("%1 in \"%2\", then %3")
                              .arg(change, dialog.windowTitle(), QString(button->text()).remove(QLatin1Char('&')));
        button->click();
    });
    const bool chosenBefore = chosen(target);
    armWatchdog(state, command);
    m_inCommand = true;
    TriggerCommand(target);
    m_inCommand = false;
    disarmWatchdog();
    onDialog = previous;
    m_prompts->refuse = false;
    // What the command posted runs before the next command, as the event
    // loop runs it between two clicks.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const ProgramView after = TakeView(RunFile());
    outcome.ended = after.programEnded;
    outcome.told = !m_prompts->Records().empty() || m_messages->shown > 0;
    outcome.said = outcome.told || !dialogs.isEmpty();
    outcome.acted = m_messages->raised > 0 || !before.Differences(after).isEmpty();
    outcome.substantive = before.Substantive(after);
    outcome.chosenAlready = chosenBefore;
    for (const PromptRecord& r : m_prompts->Records())
        outcome.askedFile = outcome.askedFile || r.kind == PromptRecord::Kind::OpenFile
            || r.kind == PromptRecord::Kind::OpenFiles;
    outcome.refusedFile = m_prompts->refused;
    if (!outcome.refusedFile.isEmpty())
        outcome.holdersEnded = before.HoldersDiffer(after);
    return outcome;
}

bool CommandMatrix::runOne(const State& state, const MatrixCommand& command, std::vector<MatrixCommand>& next)
{
    const std::optional<CommandTarget> target = prepare(command);
    if (!target || !target->enabled)
        return false; // not there, or refused by being disabled
    QElapsedTimer clock;
    clock.start();
    recordWork();
    if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE")) {
        std::printf("[matrix] %s: %s\n", qPrintable(state.name), qPrintable(command.Id()));
        std::fflush(stdout);
    }
    const QString selected = explorer().SelectedKey();
    const std::size_t findingsBefore = findings.size();
    const auto before = problems();
    m_stats.beforeMs += clock.restart();
    const Outcome outcome = give(*target, command, state.name);
    m_stats.giveMs += clock.restart();
    if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE") && !outcome.changed.isEmpty()) {
        std::printf("[matrix]   changed: %s\n", qPrintable(outcome.changed));
        std::fflush(stdout);
    }
    if (!m_waited.isEmpty())
        addFinding(state.name, command.Id(), Invariant::Wait, m_waited);
    if (outcome.ended)
        return false;
    checkAfter(state.name, command, before);
    m_stats.checkMs += clock.elapsed();
    ++m_stats.commands;
    if (!outcome.holdersEnded.isEmpty())
        addFinding(state.name, command.Id(), Invariant::Door,
                   QStringLiteral("given %1, which it refused, it ended what held the work: %2")
                       .arg(QFileInfo(outcome.refusedFile).fileName(), outcome.holdersEnded.join(QStringLiteral("; "))));
    // A change confirmed in a dialog is applied, or refused with a word.
    if (!outcome.changed.isEmpty() && !outcome.substantive && !outcome.told)
        addFinding(state.name, command.Id(), Invariant::Silent,
                   QStringLiteral("confirmed a change (%1), and nothing changed").arg(outcome.changed));
    // Choosing again what is chosen already has nothing to do.
    if (!outcome.said && !outcome.acted && !outcome.chosenAlready)
        m_silent.push_back({state.name, command, selected, ToolWindowsOpen()});
    // The same command given next with a file it refuses, or with a change
    // in its dialog confirmed by OK (once in each test but at full depth).
    if (command.answer == MatrixCommand::Answer::Plain) {
        if (outcome.askedFile) {
            MatrixCommand refused = command;
            refused.answer = MatrixCommand::Answer::RefusedFile;
            next.push_back(std::move(refused));
        }
        if (outcome.showedChangeableDialog && (deep() || !m_changedDialogs.contains(command.Id()))) {
            m_changedDialogs.insert(command.Id());
            MatrixCommand changed = command;
            changed.answer = MatrixCommand::Answer::ChangeAndOk;
            next.push_back(std::move(changed));
        }
    }
    return findings.size() > findingsBefore;
}

namespace {

// Whether a list of wildcards split by "|" matches the whole text.
bool matches(const char* pattern, const QString& text)
{
    for (const QString& one : QString::fromUtf8(pattern).split(QLatin1Char('|')))
        if (QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
                                   one.trimmed(), QRegularExpression::UnanchoredWildcardConversion)))
                .match(text)
                .hasMatch())
            return true;
    return false;
}

} // namespace

void CommandMatrix::RunState(const State& state)
{
    std::vector<MatrixCommand> commands;
    QSet<QString> known;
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
                if (state.only)
                    std::erase_if(commands, [&state](const MatrixCommand& c) { return !matches(state.only, c.Id()); });
                for (const MatrixCommand& c : commands)
                    known.insert(c.Id());
                found = true;
                // The state as the program's commands put it up keeps the
                // invariants too.
                for (const auto& [invariant, detail] : problems())
                    addFinding(state.name, QStringLiteral("(the state as put up)"), invariant, detail);
            }
            const QString work = workIdentity();
            const QStringList windows = ToolWindowsOpen();
            bool fresh = true;
            const auto holds = [&] {
                return window() && state.holds() && workIdentity() == work && ToolWindowsOpen() == windows;
            };
            // The state holds as it was put up: its mode and activity, the
            // same work, the same tool windows open.
            while (next < commands.size() && holds()) {
                // Not there any more (a command before took its node): in a
                // fresh state then.
                if (!fresh && commands[next].after.empty() && !ResolveCommand(*window(), explorer(), commands[next]))
                    break;
                const MatrixCommand command = commands[next++];
                std::vector<MatrixCommand> following;
                const bool broughtFinding = runOne(state, command, following);
                // What it showed runs next: the same command with another
                // answer, and the controls that show now while the state
                // holds.
                QElapsedTimer finding;
                finding.start();
                if (holds())
                    for (MatrixCommand& c : FindCommands(false))
                        if (!known.contains(c.Id())) {
                            c.after = command.after;
                            c.after.push_back(command);
                            following.push_back(std::move(c));
                        }
                m_stats.findMs += finding.elapsed();
                std::size_t at = next;
                for (MatrixCommand& c : following)
                    if (!known.contains(c.Id()) && (!state.only || matches(state.only, c.Id()))) {
                        known.insert(c.Id());
                        commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(at++), std::move(c));
                    }
                // What follows a finding runs in a fresh state, so that each
                // finding is the command's own; a deep run gives every
                // command in a fresh one.
                if (broughtFinding || deep())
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

    // A command that did nothing without a word, given again first in a
    // fresh instance of the state, is a finding: unless it has nothing to
    // do there by design, or the window it opens is open already.
    const std::vector<Silent> silent(m_silent.begin() + static_cast<std::ptrdiff_t>(silentBefore), m_silent.end());
    m_silent.resize(silentBefore);
    QElapsedTimer clock;
    clock.start();
    for (const Silent& s : silent)
        if (!hasNoEffect(s.state, s.command) && silentInFreshState(state, s.command, s.selected)
            && !opensOpenWindow(s.command, s.selected, s.windows))
            addFinding(s.state, s.command.Id(), Invariant::Silent, QStringLiteral("did nothing and said nothing"));
    m_stats.silentMs += clock.elapsed();
    if (qEnvironmentVariableIsSet("KORRIN_MATRIX_TRACE"))
        std::printf("[matrix] %s: %d commands; in ms: %lld noting before, %lld giving, %lld checking after, %lld "
                    "finding again, %lld looking again at the silent; %d starts in %lld ms\n",
                    qPrintable(state.name), m_stats.commands, static_cast<long long>(m_stats.beforeMs),
                    static_cast<long long>(m_stats.giveMs), static_cast<long long>(m_stats.checkMs),
                    static_cast<long long>(m_stats.findMs), static_cast<long long>(m_stats.silentMs),
                    m_stats.restarts, static_cast<long long>(m_stats.restartMs));
}

bool CommandMatrix::hasNoEffect(const QString& state, const MatrixCommand& command) const
{
    for (const NoEffect& n : noEffect)
        if (matches(n.state, state) && matches(n.command, command.Id()))
            return true;
    return false;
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
        if (const std::optional<CommandTarget> target = prepare(command); target && target->enabled) {
            const Outcome outcome = give(*target, command, state.name);
            silent = !outcome.said && !outcome.acted && !outcome.ended && !outcome.chosenAlready;
        }
    });
    return silent;
}

bool CommandMatrix::opensOpenWindow(const MatrixCommand& command, const QString& selected, const QStringList& open)
{
    const QString key = command.Id() + QLatin1Char('|') + selected;
    auto known = m_designEffects.find(key);
    if (known == m_designEffects.end())
        known = m_designEffects.emplace(key, designEffect(command, selected)).first;
    // A command that opens a window in design has nothing to do where the
    // window is open already (it shows it, as it is).
    const DesignEffect& effect = known->second;
    if (effect.opened.isEmpty())
        return false;
    for (const QString& window : effect.opened)
        if (!open.contains(window))
            return false;
    return true;
}

CommandMatrix::DesignEffect CommandMatrix::designEffect(const MatrixCommand& command, const QString& selected)
{
    DesignEffect effect;
    // The design that the last command asked about left, while it stands as
    // it was put up (the same work, no play mode, no copies, the same
    // windows); else a fresh one.
    const bool standing = m_baseline && window() && command.kind != MatrixCommand::Kind::WindowButton
        && Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::Design
        && Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies() == 0 && workIdentity() == m_baselineWork
        && ToolWindowsOpen() == m_baselineWindows;
    if (!standing) {
        RestartWithWork();
        OpenFirstChart();
        m_baseline = true;
        m_baselineWork = workIdentity();
        m_baselineWindows = ToolWindowsOpen();
    }
    if (command.kind == MatrixCommand::Kind::WindowButton) {
        m_baseline = false;
        const std::optional<MatrixCommand> opener = windowOpener(command.holder);
        if (!opener || !Give(*opener))
            return effect; // no design to compare with
    }
    // The same node chosen (a pop-up menu's command chooses the first node
    // of its kind itself).
    if (!selected.isEmpty() && command.kind != MatrixCommand::Kind::Popup) {
        QTreeWidgetItem* node = explorer().Node(selected);
        if (!node)
            return effect;
        explorer().TreeNodeClick(node);
    }
    if (const std::optional<CommandTarget> target = prepare(command); target && target->enabled) {
        const QStringList before = ToolWindowsOpen();
        give(*target, command, QStringLiteral("Design (to compare)"));
        if (window())
            for (const QString& w : ToolWindowsOpen())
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
    const std::vector<MatrixCommand> commands = FindCommands(false);
    QSet<QString> names;
    for (const MatrixCommand& command : commands) {
        if (command.kind != MatrixCommand::Kind::Menu && command.kind != MatrixCommand::Kind::Popup)
            continue;
        const std::optional<CommandTarget> target = ResolveCommand(*window(), explorer(), command);
        if (!target || !target->enabled)
            continue;
        const QStringList before = ToolWindowsOpen();
        const QString work = workIdentity();
        give(*target, command, QStringLiteral("Design (to find the tool windows)"));
        const bool sameWork = window() && workIdentity() == work;
        bool opened = false;
        // A window a command opens over the same work, in design (a panel
        // that came with another application is none).
        if (sameWork && Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
            for (const QString& name : ToolWindowsOpen())
                if (!before.contains(name) && !names.contains(name)) {
                    names.insert(name);
                    m_toolWindows.emplace_back(command, name);
                    opened = true;
                }
        if (opened || !sameWork || Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle
            || ToolWindowsOpen() != before) {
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
            ADD_FAILURE() << findingLine(f.state, f.command, f.invariant, f.detail).toStdString();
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

} // namespace korrin::test
