#include "frmRunManager.h"

#include "WorkTie.h"
#include "PromptService.h"
#include "TopMost.h"
#include "XmlUtil.h"
#include "FileNames.h"
#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "core/ui/KorrinIcons.h"
#include "core/ui/NewWindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

const char* const kRunFilter = "XML Files (*.xml)|*.xml";

std::function<QString()>& workFolder()
{
    static std::function<QString()> folder;
    return folder;
}

// `name` in the folder of the open work, when the work has one; a dialog
// given a bare name would start in whatever folder a file dialog last showed.
QString inWorkFolder(const QString& name)
{
    const QString folder = workFolder() ? workFolder()() : QString();
    if (folder.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return QDir(folder).filePath(name);
}

QString runWindowTitle()
{
    return QCoreApplication::applicationName();
}

void runWindowWarning(const QString& text)
{
    Prompts::Warning(text, runWindowTitle());
}

QToolButton* runButton(QWidget* parent, const char* name, const QIcon& icon, const char* tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(QLatin1String(tip));
    b->setAccessibleName(QLatin1String(tip));
    return b;
}

QFrame* runLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

frmRunManager::frmRunManager(mgrRunManager& manager, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_manager(manager)
{
    setObjectName(QStringLiteral("frmRunManager"));
    setWindowTitle(QStringLiteral("Run Manager"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The run is checked when the application changes (a run recorded on
    // another application is closed) and a replay ends with the work: the
    // window stays open over a new work, and its events are listed again
    // as the application now names their objects.
    // Hidden, it lists the run afresh as it shows.
    FollowWork(*this, [this] {
        if (isVisible())
            relist();
    });

    // Menus.
    QMenu* run = menuBar()->addMenu(QStringLiteral("&Run"));
    run->setObjectName(QStringLiteral("mnuRun"));
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (frmRunManager::*slot)()) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(run, "mnuRunOpen", "&Open...", &frmRunManager::OpenRun);
    add(run, "mnuRunClean", "&Clean", &frmRunManager::Clean);
    run->addSeparator();
    add(run, "mnuRunSave", "&Save", &frmRunManager::SaveRun);
    add(run, "mnuRunSaveAs", "Save &As...", &frmRunManager::SaveRunAs);
    run->addSeparator();
    m_recordAction = run->addAction(QStringLiteral("Start &Recording"));
    m_recordAction->setObjectName(QStringLiteral("mnuRunRecord"));
    connect(m_recordAction, &QAction::triggered, this, [this] {
        if (m_manager.IsRecording())
            StopRecording();
        else
            Record();
    });
    run->addSeparator();
    add(run, "mnuRunSaveLSC", "Save as &LSC...", &frmRunManager::SaveAsLSC);
    run->addSeparator();
    add(run, "mnuRunExit", "E&xit", &frmRunManager::Exit);
    QMenu* manipulations = menuBar()->addMenu(QStringLiteral("&Manipulations"));
    manipulations->setObjectName(QStringLiteral("mnuManipulations"));
    add(manipulations, "mnuDeleteSystemReactions", "&Delete System Reactions", &frmRunManager::DeleteSystemReactions);

    // The controls.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* top = new QGridLayout();
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), central);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    m_name = new QLineEdit(central);
    m_name->setObjectName(QStringLiteral("txtName"));
    nameLabel->setBuddy(m_name);
    auto* idLabel = new QLabel(QStringLiteral("ID:"), central);
    idLabel->setObjectName(QStringLiteral("Label3"));
    m_id = new QLineEdit(central);
    m_id->setObjectName(QStringLiteral("txtID"));
    m_id->setEnabled(false);
    m_id->setMaximumWidth(80);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(idLabel, 0, 2);
    top->addWidget(m_id, 0, 3);
    column->addLayout(top);

    auto* buttons = new QHBoxLayout();
    m_record = runButton(central, "cmdRecord", icons::Tool(QStringLiteral("Record"), style()), "Record run");
    m_stop = runButton(central, "cmdStop", icons::Tool(QStringLiteral("Stop"), style()), "Stop recording");
    m_back = runButton(central, "cmdBack", style()->standardIcon(QStyle::SP_MediaSkipBackward), "Back to Start");
    m_play = runButton(central, "cmdPlay", icons::Tool(QStringLiteral("Play"), style()), "Play next #steps");
    m_steps = new QLineEdit(QStringLiteral("1"), central);
    m_steps->setObjectName(QStringLiteral("txtSteps"));
    m_steps->setMaximumWidth(50);
    m_steps->setAccessibleName(QStringLiteral("steps"));
    auto* stepsLabel = new QLabel(QStringLiteral("steps"), central);
    stepsLabel->setObjectName(QStringLiteral("Label2"));
    buttons->addWidget(m_record);
    buttons->addWidget(m_stop);
    buttons->addSpacing(16);
    buttons->addWidget(m_back);
    buttons->addWidget(m_play);
    buttons->addWidget(m_steps);
    buttons->addWidget(stepsLabel);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* options = new QHBoxLayout();
    m_applyUniv = new QCheckBox(QStringLiteral("Apply Universal LSCs"), central);
    m_applyUniv->setObjectName(QStringLiteral("chkApplyUniv"));
    m_viewRun = new QPushButton(QStringLiteral("View Run >>"), central);
    m_viewRun->setObjectName(QStringLiteral("cmdViewRun"));
    m_viewRun->setDefault(true);
    options->addWidget(m_applyUniv);
    options->addStretch(1);
    options->addWidget(m_viewRun);
    column->addLayout(options);
    column->addWidget(runLine(central, "Line1"));

    // The list with the arrows that move the selected event.
    m_listPane = new QWidget(central);
    auto* listRow = new QGridLayout(m_listPane);
    listRow->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(m_listPane);
    m_list->setObjectName(QStringLiteral("lstRun"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(220, 260);
    auto* up = new QToolButton(m_listPane);
    up->setObjectName(QStringLiteral("udOrderUp"));
    up->setArrowType(Qt::UpArrow);
    up->setToolTip(QStringLiteral("Move the event up"));
    auto* down = new QToolButton(m_listPane);
    down->setObjectName(QStringLiteral("udOrderDown"));
    down->setArrowType(Qt::DownArrow);
    down->setToolTip(QStringLiteral("Move the event down"));
    listRow->addWidget(m_list, 0, 0, 3, 1);
    listRow->addWidget(up, 0, 1);
    listRow->addWidget(down, 1, 1);
    listRow->setRowStretch(2, 1);
    column->addWidget(m_listPane, 1);
    column->addWidget(runLine(central, "Line2"));
    setCentralWidget(central);

    connect(m_record, &QToolButton::clicked, this, &frmRunManager::Record);
    connect(m_stop, &QToolButton::clicked, this, &frmRunManager::StopRecording);
    connect(m_back, &QToolButton::clicked, this, &frmRunManager::BackToStart);
    connect(m_play, &QToolButton::clicked, this, &frmRunManager::Play);
    connect(up, &QToolButton::clicked, this, &frmRunManager::MoveUp);
    connect(down, &QToolButton::clicked, this, &frmRunManager::MoveDown);
    connect(m_viewRun, &QPushButton::clicked, this, &frmRunManager::ToggleRunList);
    // The name is the run's as it is typed: the questions about unsaved
    // work see a renamed run at once, and name it as it is now.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (m_run)
            m_run->SetName(name);
    });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_run)
            m_run->SetName(m_name->text());
    });

    showRecording(m_manager.IsRecording());
    showListShown();
}

void frmRunManager::SetWorkFolder(std::function<QString()> folder)
{
    workFolder() = std::move(folder);
}

IRunManagerWindow* frmRunManager::Open(mgrRunManager& manager, QWidget* parent)
{
    auto* window = new frmRunManager(manager, parent);
    window->SetRun(&manager.Run());
    PlaceNewWindow(*window, QStringLiteral("RunManager"));
    SetTopMost(window, true);
    window->show();
    return window;
}

frmRunManager::~frmRunManager()
{
    // After Unload the manager has forgotten the window already (and may be
    // gone); a window destroyed with its parent tells it here.
    if (!m_unloading)
        m_manager.WindowFinished(this);
}

void frmRunManager::SetRun(clsRun* run)
{
    m_run = run;
    m_name->setText(run ? run->Name() : QString());
    m_id->setText(run ? QString::number(run->ID()) : QString());
    fillList();
}

void frmRunManager::fillList()
{
    m_list->clear();
    m_list->addItem(QStringLiteral("Start ..."));
    if (m_run) {
        for (int i = 1; i <= m_run->RunEvents(); ++i) {
            const auto e = m_run->RunEvent(i);
            auto* item = new QListWidgetItem(e->ListLine(), m_list);
            item->setData(Qt::UserRole, e->ID());
        }
    }
    m_list->setCurrentRow(0);
}

void frmRunManager::relist()
{
    // The same events: their lines as the work now names their objects, in
    // place, so that the list stays where it is scrolled.
    if (m_run && m_list->count() == m_run->RunEvents() + 1) {
        for (int i = 1; i <= m_run->RunEvents(); ++i) {
            const auto e = m_run->RunEvent(i);
            QListWidgetItem* item = m_list->item(i);
            item->setText(e->ListLine());
            item->setData(Qt::UserRole, e->ID());
        }
        return;
    }
    // The event chosen stays chosen (a replay stands at it).
    const int chosen = m_list->currentRow();
    fillList();
    if (chosen >= 0 && chosen < m_list->count())
        m_list->setCurrentRow(chosen);
}

void frmRunManager::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        relist();
}

void frmRunManager::AddRecordedEvent(const clsRunEvent& evnt)
{
    auto* item = new QListWidgetItem(evnt.ListLine(), m_list);
    item->setData(Qt::UserRole, evnt.ID());
    m_list->setCurrentItem(item);
}

void frmRunManager::RecordingChanged(bool recording)
{
    showRecording(recording);
}

void frmRunManager::showRecording(bool recording)
{
    m_recordAction->setText(recording ? QStringLiteral("Stop &Recording") : QStringLiteral("Start &Recording"));
    m_record->setEnabled(!recording);
    m_stop->setEnabled(recording);
}

void frmRunManager::BringToFront()
{
    show();
    raise();
    activateWindow();
}

void frmRunManager::Unload()
{
    m_unloading = true;
    m_manager.WindowFinished(this);
    hide();
    deleteLater();
}

void frmRunManager::ReplayEnded()
{
    m_list->setCurrentRow(0);
}

void frmRunManager::RunClosed()
{
    // A Save must not write the closed run's emptiness over its file.
    m_runFilePath.clear();
    SetRun(m_run);
}

void frmRunManager::closeEvent(QCloseEvent* event)
{
    // The window has no close box; a close from the window manager is the
    // menu's Exit, refused the same way while the engine is busy.
    if (!m_unloading) {
        event->ignore();
        Exit();
        return;
    }
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Replay

bool frmRunManager::replayRefused()
{
    if (Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy())
        return true;
    if (const QString refusal = mgrRunManager::ReplayRefusal(); !refusal.isEmpty()) {
        runWindowWarning(refusal);
        return true;
    }
    return false;
}

void frmRunManager::Play()
{
    if (replayRefused())
        return;
    if (m_manager.IsRecording()) {
        runWindowWarning(QStringLiteral("A run cannot be played while being recorded!"));
        return;
    }
    if (!m_run)
        return;
    if (const QString problem = m_manager.RebindRun(QStringLiteral("played")); !problem.isEmpty()) {
        runWindowWarning(problem);
        return;
    }
    int k = std::max(0, m_list->currentRow());
    if (k >= m_run->RunEvents()) {
        // A run without events has nothing that could be over.
        QString text = QStringLiteral("Run is over. Click 'Back To Start' to repeat the run!");
        if (m_run->RunEvents() == 0)
            text = QStringLiteral("The run holds no events to play. Record a run or open a run file first.");
        runWindowWarning(text);
        return;
    }
    bool ok = false;
    const int n = m_steps->text().trimmed().toInt(&ok, 10);
    if (!ok || n < 0) {
        runWindowWarning(QStringLiteral("The number of steps must be a whole number of 0 or more.\n\"%1\" is not.")
                             .arg(m_steps->text()));
        return;
    }
    QPointer<frmRunManager> alive(this);
    // The events skipped are told once, after the steps.
    const mgrRunManager::SkipReport skipped;
    const mgrRunManager::ReplayScope replaying;
    for (int step = 0; step < n; ++step) {
        // The run may have changed while a step waited for the user; Stop
        // or Exit ends the replay.
        if (!alive || k >= m_run->RunEvents() || mgrRunManager::ReplayScope::Ending())
            break;
        ++k;
        m_list->setCurrentRow(k);
        m_manager.InjectEvent(k, Singletons::Get<mgrExecutionMgr>().Manual(), m_applyUniv->isChecked());
    }
}

void frmRunManager::BackToStart()
{
    if (replayRefused())
        return;
    m_manager.EndExecution();
    m_manager.InitExecution();
    m_list->setCurrentRow(0);
}

void frmRunManager::Record()
{
    showRecording(m_manager.StartRecording());
}

void frmRunManager::StopRecording()
{
    m_manager.StopRecording();
    showRecording(false);
}

// ---------------------------------------------------------------------------
// Order and pruning

void frmRunManager::swapWithNext(int line)
{
    const auto first = m_run->RunEvent(line);
    const auto second = m_run->RunEvent(line + 1);
    m_run->SetRunEvent(line, second);
    m_run->SetRunEvent(line + 1, first);
    QListWidgetItem* item = m_list->takeItem(line);
    m_list->insertItem(line + 1, item);
}

void frmRunManager::MoveDown()
{
    const int line = m_list->currentRow();
    if (!m_run || line < 1 || line >= m_run->RunEvents())
        return;
    swapWithNext(line);
    m_manager.MarkRunChanged();
    m_list->setCurrentRow(line + 1);
}

void frmRunManager::MoveUp()
{
    const int line = m_list->currentRow();
    if (!m_run || line < 2 || line > m_run->RunEvents())
        return;
    swapWithNext(line - 1);
    m_manager.MarkRunChanged();
    m_list->setCurrentRow(line - 1);
}

void frmRunManager::Clean()
{
    if (!m_run)
        return;
    m_run->Clean();
    fillList();
}

void frmRunManager::DeleteSystemReactions()
{
    if (!m_run)
        return;
    m_run->DeleteSystemReactions();
    m_manager.MarkRunChanged();
    fillList();
}

// ---------------------------------------------------------------------------
// The run file

void frmRunManager::OpenRun()
{
    // Nothing replaces the run while a replay plays it (or anything else
    // runs): refused before anything is asked.
    if (WorkHolders::Refused(WorkHolders::kRun))
        return;
    // Another run replaces this one: a recorded run not saved is offered
    // first, as the work's files are. No leaves it unsaved: the run read
    // replaces it (and counts as saved) only once the override is
    // confirmed; a run kept (the file dialog cancelled, the override
    // declined, the file refused) is still unsaved, and Exit asks about it.
    if (m_manager.RunUnsaved()) {
        const MsgResult answer =
            Prompts::Get().MessageBox(QStringLiteral("Save changes to %1?").arg(m_manager.RunTitle()),
                                      MsgButtons::YesNoCancel, MsgIcon::Question, runWindowTitle());
        if (answer == MsgResult::Cancel || (answer == MsgResult::Yes && !SaveCurrentRun()))
            return;
    }
    const QString path =
        Prompts::Get().OpenFileName(QStringLiteral("Open Run ..."), QLatin1String(kRunFilter),
                                    m_lastFileName.isEmpty() ? inWorkFolder(QString()) : m_lastFileName);
    if (path.isEmpty())
        return;
    m_lastFileName = path;
    const xml::LoadResult loaded = clsRun::OpenFile(path);
    QString error = loaded.error;
    bool replaced = false;
    if (loaded.ok())
        replaced = m_manager.LoadRunFromXML(loaded.document, &error);
    if (!error.isEmpty()) {
        Prompts::Get().MessageBox(QStringLiteral("Error Loading Run from ") + path + QLatin1Char('\n') + error,
                                  MsgButtons::Ok, MsgIcon::Critical, runWindowTitle());
        return;
    }
    // The file becomes the current one only once it replaced the run: after
    // "No" a Save must not overwrite the declined file with the old run.
    if (replaced)
        m_runFilePath = path;
    SetRun(m_run);
}

bool frmRunManager::save()
{
    if (!m_run)
        return false;
    m_run->SetName(m_name->text());
    // Never a file that would not open again.
    if (const QString problem = m_run->Unwritable(); !problem.isEmpty()) {
        runWindowWarning(QStringLiteral("The run could not be saved to %1.\n%2, which a run file cannot hold.")
                             .arg(m_runFilePath, problem));
        return false;
    }
    if (const QString error = xml::SaveText(m_runFilePath, m_run->FileText(), xml::WorkFileKind::Run); !error.isEmpty()) {
        runWindowWarning(QStringLiteral("The run could not be saved to %1.\n%2").arg(m_runFilePath, error));
        return false;
    }
    m_manager.MarkRunSaved();
    return true;
}

bool frmRunManager::SaveCurrentRun()
{
    SaveRun();
    return !m_manager.RunUnsaved();
}

void frmRunManager::SaveRun()
{
    // A run without a file is saved under a name the user gives.
    if (m_runFilePath.isEmpty()) {
        if (m_run)
            m_run->SetName(m_name->text());
        SaveRunAs();
    }
    else
        save();
}

void frmRunManager::SaveRunAs()
{
    const QString proposed =
        !m_lastFileName.isEmpty() ? m_lastFileName : inWorkFolder(SafeFileName(m_run ? m_run->Name() : QString(),
                                                                               QStringLiteral("Run")));
    QString path = Prompts::Get().SaveFileName(QStringLiteral("Save As"), QLatin1String(kRunFilter), proposed);
    if (path.isEmpty())
        return;
    // Runs are XML files: a name typed without a suffix gets ".xml", so the
    // open dialog's filter shows it again.
    if (QFileInfo(path).suffix().isEmpty()) {
        while (path.endsWith(QLatin1Char('.')))
            path.chop(1);
        path += QStringLiteral(".xml");
    }
    m_lastFileName = path;
    const QString previous = m_runFilePath;
    m_runFilePath = path;
    if (!save())
        m_runFilePath = previous;
}

void frmRunManager::SaveAsLSC()
{
    m_manager.SaveRunAsLSC();
}

void frmRunManager::Exit()
{
    if (Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy())
        return;
    m_manager.EndExecution();
    Unload();
}

void frmRunManager::ToggleRunList()
{
    m_listShown = !m_listShown;
    showListShown();
}

void frmRunManager::showListShown()
{
    m_listPane->setVisible(m_listShown);
    m_viewRun->setText(m_listShown ? QStringLiteral("Hide Run >>") : QStringLiteral("View Run >>"));
    adjustSize();
}

} // namespace korrin
