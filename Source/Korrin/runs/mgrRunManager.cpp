#include "mgrRunManager.h"

#include "FileNames.h"
#include "InternalError.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "clsRun.h"
#include "clsRunEvent.h"
#include "mgrExternalEventMgr.h"
#include "model/ChartHooks.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playout/mgrExecutionMgr.h"
#include "core/ItemDigest.h"
#include "core/ItemHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "playout/utlLSCExecHandler.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace korrin {

namespace {

mgrRunManager::WindowFactory& runWindowFactory()
{
    static mgrRunManager::WindowFactory factory;
    return factory;
}

mgrRunManager::Monitor& runMonitor()
{
    static mgrRunManager::Monitor monitor;
    return monitor;
}

repSymbolTable& runSymbolTable()
{
    return Singletons::Get<repRepository>().Specification()->SymbolTable();
}

void runWarning(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

// The replay's skipped events while a SkipReport is held: each as its
// line of the one warning.
struct Skipped {
    int holders = 0;
    QStringList lines;
};

Skipped& skippedEvents()
{
    static Skipped skipped;
    return skipped;
}

// An event the replay could not play: told now, or kept for the report.
void skipWarning(const QString& text)
{
    Skipped& skipped = skippedEvents();
    if (skipped.holders > 0)
        skipped.lines << text;
    else
        runWarning(text);
}

} // namespace

mgrRunManager::mgrRunManager() : m_run(std::make_unique<clsRun>()), m_savedText(m_run->FileText()) {}

mgrRunManager::~mgrRunManager()
{
    if (IRunManagerWindow* window = m_window) {
        m_window = nullptr;
        window->Unload();
    }
    dropPlayedLSC();
}

void mgrRunManager::SetWindowFactory(WindowFactory factory)
{
    runWindowFactory() = std::move(factory);
}

void mgrRunManager::SetMonitor(Monitor monitor)
{
    runMonitor() = std::move(monitor);
}

// ---------------------------------------------------------------------------
// Recording

bool mgrRunManager::StartRecording()
{
    if (Singletons::Get<mgrEnvironmentMgr>().Replaying()) {
        runWarning(QStringLiteral("A run cannot be recorded while being played!"));
        return false;
    }
    m_recording = true;
    return true;
}

bool mgrRunManager::RunUnsaved() const
{
    // A run without events holds nothing to lose (a cleaned run is not
    // offered to be written over its file). One with events is a change
    // when it recorded or rearranged them, or when anything its file would
    // hold (the name typed in the Run Manager included) is not as it was.
    return m_run->RunEvents() > 0 && (m_unsaved || m_run->FileText() != m_savedText);
}

void mgrRunManager::MarkRunSaved()
{
    m_unsaved = false;
    m_savedText = m_run->FileText();
}

bool mgrRunManager::SaveRun()
{
    bool saved = false;
    if (m_window) {
        saved = m_window->SaveCurrentRun();
    } else {
        // The window is closed: the run goes to a file the user names.
        QString path = Prompts::Get().SaveFileName(QStringLiteral("Save As"), QStringLiteral("XML Files (*.xml)|*.xml"),
                                                   SafeFileName(m_run->Name(), QStringLiteral("Run")));
        if (path.isEmpty())
            return false;
        if (QFileInfo(path).suffix().isEmpty()) {
            while (path.endsWith(QLatin1Char('.')))
                path.chop(1);
            path += QStringLiteral(".xml");
        }
        QString error = m_run->Unwritable();
        if (!error.isEmpty())
            error += QStringLiteral(", which a run file cannot hold.");
        else
            error = xml::SaveText(path, m_run->FileText(), xml::WorkFileKind::Run);
        if (!error.isEmpty()) {
            runWarning(QStringLiteral("The run could not be saved to %1.\n%2").arg(path, error));
            return false;
        }
        saved = true;
    }
    if (saved)
        MarkRunSaved();
    return saved;
}

QString mgrRunManager::RunTitle() const
{
    const QString name = m_run->Name().trimmed();
    return name.isEmpty() ? QStringLiteral("the run") : QStringLiteral("the run %1").arg(name);
}

QString mgrRunManager::ReplayRefusal()
{
    const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    const mgrEnvironmentMgr::Activity activity = environment.CurrentActivity();
    if (environment.Running() || activity == mgrEnvironmentMgr::Activity::PlayIn)
        return mgrEnvironmentMgr::RunningText(activity);
    return QString();
}

struct mgrRunManager::ReplayScope::Held {
    mgrEnvironmentMgr::RunningScope running{Singletons::Get<mgrEnvironmentMgr>(),
                                            mgrEnvironmentMgr::Activity::ReplayWaiting};
};

mgrRunManager::ReplayScope::ReplayScope() : m_held(std::make_unique<Held>()) {}

mgrRunManager::ReplayScope::~ReplayScope() = default;

bool mgrRunManager::ReplayScope::Ending()
{
    return Singletons::Get<mgrEnvironmentMgr>().Ending();
}

mgrRunManager::SkipReport::SkipReport()
{
    ++skippedEvents().holders;
}

mgrRunManager::SkipReport::~SkipReport()
{
    Skipped& skipped = skippedEvents();
    if (--skipped.holders > 0 || skipped.lines.isEmpty())
        return;
    const QStringList lines = std::exchange(skipped.lines, QStringList());
    // One event: its own sentence, as a single box said it.
    if (lines.size() == 1) {
        runWarning(lines.first());
        return;
    }
    QString text = QStringLiteral("%1 events of the run could not be played; they were skipped.").arg(lines.size());
    constexpr qsizetype kNamed = 10;
    for (qsizetype n = 0; n < lines.size() && n < kNamed; ++n)
        text += QLatin1Char('\n') + lines[n];
    if (lines.size() > kNamed)
        text += QStringLiteral("\n... and %1 more.").arg(lines.size() - kNamed);
    runWarning(text);
}

void mgrRunManager::StopRecording()
{
    m_recording = false;
}

void mgrRunManager::EventApplied(const repMessage& msg, int evntKind)
{
    if (m_recording)
        RecordEvent(msg, evntKind);
}

void mgrRunManager::RecordEvent(const repMessage& msg, int evntKind)
{
    if (!m_recording) {
        ReportInternalError(QStringLiteral("RecordEvent"), QStringLiteral("mgrRunManager"),
                            QStringLiteral("Trying to record an event when recording is off."));
        return;
    }
    if (m_run->IsFull()) {
        // Recording stops cleanly before the warning, so no later event of
        // the same super-step warns again.
        StopRecording();
        if (m_window)
            m_window->RecordingChanged(false);
        runWarning(QStringLiteral("The run holds %1 events, the most a run can hold.\nRecording stopped.")
                       .arg(clsRun::kCapacity));
        return;
    }
    const auto evnt = clsRunEvent::FromMessage(msg, evntKind);
    // What the run file could not hold is not recorded: a saved run must
    // open again.
    if (const QString problem = evnt->Unwritable(); !problem.isEmpty()) {
        runWarning(QStringLiteral("The event \"%1\" was not recorded: %2, which a run file cannot hold.")
                       .arg(evnt->ListLine(), problem));
        return;
    }
    // A run's first event makes it a run of the application loaded now.
    if (m_run->RunEvents() == 0)
        m_runApplication = ApplicationKey();
    m_run->AddRunEvent(evnt);
    m_unsaved = true;
    if (m_window)
        m_window->AddRecordedEvent(*evnt);
}

// ---------------------------------------------------------------------------
// Files

bool mgrRunManager::LoadRunFromXML(const QDomDocument& doc, QString* error)
{
    if (error)
        error->clear();
    // Checked on a scratch run first, so nothing is asked about a file that
    // would be refused anyway and a refused file leaves the run unchanged.
    clsRun read;
    if (const QString problem = read.LoadXML(doc); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (m_run->RunEvents() > 0
        && !Prompts::Question(QStringLiteral("Loaded run will override the existing one. Continue ?"),
                              QCoreApplication::applicationName()))
        return false;
    // A replay of the run it replaces ends first.
    if (!WorkHolders::Release(WorkHolders::kRun))
        return false;
    // The run read is the run a cleaned run reads: the same object takes it.
    const bool followed = read.FollowedOnRead();
    const QStringList unsure = read.UnsureOnRead();
    *m_run = std::move(read);
    MarkRunSaved();
    // What followed its item to another number is not as the file gives it.
    if (followed)
        m_unsaved = true;
    m_runApplication = ApplicationKey();
    if (!unsure.isEmpty())
        runWarning(QStringLiteral("The run %1 names items by numbers that now name other items, or by names that "
                                  "several items hold. Each reference is kept as it was read; check what it names:")
                       .arg(m_run->Name())
                   + QLatin1Char('\n') + unsure.join(QLatin1Char('\n')));
    return true;
}

QString mgrRunManager::FollowedText(const QString& run, const QStringList& moved)
{
    return QStringLiteral("%1 names items that the application gives other numbers now. Its events follow them:")
               .arg(run)
           + QLatin1Char('\n') + moved.join(QLatin1Char('\n'));
}

QString mgrRunManager::ApplicationKey()
{
    if (!Singletons::Exists<mgrGuiMgr>())
        return QString();
    const QString description = Singletons::Get<mgrGuiMgr>().AppDataXMLFile();
    return description.isEmpty() ? QString() : QFileInfo(description).absoluteFilePath();
}

void mgrRunManager::ApplicationChanged()
{
    const QString now = ApplicationKey();
    if (m_run->RunEvents() > 0 && now != m_runApplication) {
        // Recorded on another application: its events would reach objects
        // that only share their numbers. The command asked about the run
        // before it loaded the application; the run is closed.
        *m_run = clsRun();
        MarkRunSaved();
        if (m_window)
            m_window->RunClosed();
    } else if (m_run->RunEvents() > 0) {
        // The same application loaded again: its objects are new ones. An
        // event it cannot take keeps the run from being played, with the
        // check's reason (RebindRun).
        // A run that was as saved stays so: its events only found their
        // objects again.
        // An event whose item the application gives another number now
        // follows it there: the run differs from its file then, and is told.
        // A merge that gave an item itself another number moved the run's
        // events with it: told the same way.
        const bool saved = !RunUnsaved();
        (void)m_run->Rebind();
        const QStringList moved = m_run->MovedSinceNoted();
        m_run->NoteNames();
        if (saved && moved.isEmpty())
            MarkRunSaved();
        if (!moved.isEmpty()) {
            m_unsaved = true;
            runWarning(FollowedText(QStringLiteral("The run ") + m_run->Name(), moved)
                       + QStringLiteral("\nThe run counts as changed until it is saved."));
        }
    }
    m_runApplication = now;
    // The run the external link received belongs to an application too.
    if (Singletons::Exists<mgrExternalEventMgr>())
        Singletons::Get<mgrExternalEventMgr>().ApplicationChanged();
}

QString mgrRunManager::RebindRun(const QString& what)
{
    const bool saved = !RunUnsaved();
    QStringList moved;
    if (const QString problem = m_run->Rebind(&moved); !problem.isEmpty())
        return QStringLiteral("The run cannot be %1: %2\nIts events name objects of another application.")
            .arg(what, problem);
    if (!moved.isEmpty())
        m_unsaved = true;
    else if (saved)
        MarkRunSaved();
    return QString();
}

// ---------------------------------------------------------------------------
// Replay

void mgrRunManager::createPlayedLSC()
{
    dropPlayedLSC();
    // The replay plays the run on the work's charts and application until
    // it ends: a command that replaces either ends it first, and the
    // replay starts again from the beginning.
    m_replayHolder = WorkHolders::Register({QStringLiteral("the Run Manager's replay"), WorkHolders::kEverything, {},
                                            [this] {
                                                EndExecution();
                                                if (m_window)
                                                    m_window->ReplayEnded();
                                            },
                                            {}});
    auto lsc = std::make_shared<repLSC>();
    lsc->InitSelf(kReplayChart);
    // A run of the largest size becomes as many messages.
    lsc->MakeLarge();
    lsc->MakeGrowing();
    lsc->SetName(mgrExecutionMgr::PlayedChartName());
    repRepository& repository = Singletons::Get<repRepository>();
    lsc->AddNewInstance(repository.User()->ID(), 0);
    lsc->AddNewInstance(repository.Env()->ID(), 0);
    m_playedLSC = lsc;
}

void mgrRunManager::dropPlayedLSC()
{
    m_replayHolder.Reset();
    if (!m_playedLSC)
        return;
    if (Singletons::Exists<repRepository>())
        runSymbolTable().DeleteLSCVariables(*m_playedLSC);
    m_playedLSC.reset();
}

void mgrRunManager::InitExecution()
{
    // Play-in records what the engine plays: it is not started there.
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayIn)
        return;
    createPlayedLSC();
    Singletons::Get<mgrExecutionMgr>().InitExecution();
}

void mgrRunManager::EndExecution()
{
    dropPlayedLSC();
    // In design the live copies are the replay's own: they go with it
    // (play-out's go on when the replay ends).
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    Singletons::Get<mgrExecutionMgr>().ExecUtils().ClearApplication();
}

bool mgrRunManager::InjectEvent(int index, bool manual, bool applyUnivLSCs)
{
    const auto evnt = m_run->RunEvent(index);
    if (!evnt)
        return false;
    // The event may come from before another application was loaded.
    if (const QString problem = evnt->Rebind(); !problem.isEmpty()) {
        skipWarning(QStringLiteral("Event %1 of the run (%2) cannot be played: %3").arg(index).arg(evnt->ListLine(), problem));
        return false;
    }
    // Play-in records the events the engine plays: no replay starts it.
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayIn)
        return false;
    if (!m_playedLSC)
        InitExecution();
    // Replaying parts of a run again adds further messages: the replay
    // chart grows like play-out's own.
    if (m_playedLSC->Elements() >= m_playedLSC->ElementCapacity())
        m_playedLSC->RaiseElementCapacity(m_playedLSC->ElementCapacity() + clsRun::kCapacity);
    auto msg = CreateMsgFromEvent(*evnt, *m_playedLSC);
    if (!msg) {
        const QString why = WhyNoMessage(*evnt);
        skipWarning(QStringLiteral("Event %1 of the run (%2) cannot be played%3; it was skipped.")
                       .arg(index)
                       .arg(evnt->ListLine(), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return false;
    }
    const bool stepMode = manual;
    // A replayed tick moves the model clock as the tick that was recorded
    // did, before its message is played. A recorded receive of a tick is
    // no tick of its own.
    if (evnt->EventKind() == clsRunEvent::kSend)
        utlLSCExecHandler::AdvanceClockForTick(*msg);
    if (applyUnivLSCs) {
        // Every event is played as a send event, recorded receives too,
        // through play-out's entry of outside events.
        Singletons::Get<mgrExecutionMgr>().ExecuteMessage(msg, stepMode);
    } else if (const Monitor& monitor = runMonitor()) {
        monitor(*msg, evnt->EventKind(), stepMode, true);
    }
    return true;
}

QString mgrRunManager::WhyNoMessage(const clsRunEvent& evnt)
{
    if (evnt.ToProperty() || evnt.Method())
        return {};
    // What play-out recorded of a label message: its text, no property and
    // no method. A message made from an event sets a property or calls a
    // method.
    if (!evnt.Value().isEmpty())
        return QStringLiteral("it records the label message \"%1\", which names neither a property nor a method, so "
                              "no message of an LSC can be made from it")
            .arg(evnt.Value());
    return QStringLiteral("it names neither a property nor a method, so no message of an LSC can be made from it");
}

std::shared_ptr<repMessage> mgrRunManager::CreateMsgFromEvent(const clsRunEvent& evnt, repLSC& lsc)
{
    const auto fromObj = evnt.FromObj();
    const auto toObj = evnt.ToObj();
    const auto property = evnt.ToProperty();
    const auto method = evnt.Method();
    if (!fromObj || !toObj || (!property && !method))
        return nullptr;

    if (!lsc.AddInstanceIfMissing(*fromObj) || !lsc.AddInstanceIfMissing(*toObj)) {
        ReportInternalError(QStringLiteral("CreateMsgFromEvent"), QStringLiteral("mgrRunMgr"),
                            QStringLiteral("Error while trying to add an instance"));
        return nullptr;
    }
    const auto from = lsc.GetInstanceByAppObjID(fromObj->ID());
    const auto to = lsc.GetInstanceByAppObjID(toObj->ID());
    if (!from || !to)
        return nullptr;

    repSymbolTable& table = runSymbolTable();
    std::vector<std::shared_ptr<repVariable>> made;
    auto dropMade = [&table, &made] {
        for (const auto& v : made)
            table.DeleteVariable(*v);
    };
    auto msg = std::make_shared<repMessage>();
    if (property) {
        auto variable = table.GetNewVariable(lsc);
        if (!variable)
            return nullptr;
        made.push_back(variable);
        variable->SetValue(evnt.Value());
        variable->SetAppType(property->AppType());
        msg->InitSelf(lsc, repMessage::kPropertyChange, from, to, property, evnt.Value());
        msg->SetVariable(variable);
    } else {
        msg->InitSelf(lsc, repMessage::kMethodCall, from, to, nullptr, QString());
        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(toObj);
        call->SetMethod(method);
        for (int i = 1; i <= method->Params(); ++i) {
            auto variable = table.GetNewVariable(lsc);
            if (!variable) {
                dropMade();
                return nullptr;
            }
            made.push_back(variable);
            variable->SetValue(evnt.ParamValue(i));
            variable->SetAppType(method->ParamType(i));
            call->SetParam(i, variable);
        }
        msg->SetMethodInfo(call);
    }
    msg->SetFuncInfo(nullptr);
    if (!lsc.AddElement(msg, true)) {
        dropMade();
        return nullptr;
    }
    for (const auto& v : made)
        v->SetIsBound(true);
    return msg;
}

// ---------------------------------------------------------------------------
// The window

void mgrRunManager::ShowRunManager()
{
    if (m_window) {
        m_window->BringToFront();
        return;
    }
    if (const WindowFactory& factory = runWindowFactory())
        m_window = factory(*this);
}

void mgrRunManager::WindowFinished(IRunManagerWindow* window)
{
    if (window && window == m_window)
        m_window = nullptr;
}

// ---------------------------------------------------------------------------

namespace {

// The holder's number while it has joined.
int g_runHolder = 0;

// What tells the file at `path` from another one or from itself before a
// change: whether it is there, its device and inode, its size and the times
// of its last change.
void fileDigest(const QString& path, ItemDigest& digest)
{
    digest.Add(path);
    struct stat status {};
    const bool there = !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0;
    digest.Add(there);
    if (!there)
        return;
    digest.Add(static_cast<long long>(status.st_dev));
    digest.Add(static_cast<long long>(status.st_ino));
    digest.Add(static_cast<long long>(status.st_size));
    digest.Add(static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec);
    digest.Add(static_cast<long long>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec);
}

} // namespace

void mgrRunManager::JoinItemHolders(std::function<QString()> runFile)
{
    // The file open in the Run Manager (none without one).
    const auto openFile = [runFile = std::move(runFile)] { return runFile ? runFile() : QString(); };
    ItemHolders::Holder holder;
    holder.name = QStringLiteral("run");
    // The run and the file open in the Run Manager, which the holder reads
    // unless the run writes it as it stands.
    holder.digest = [openFile](ItemDigest& digest) {
        const bool running = Singletons::Exists<mgrRunManager>();
        digest.Add(running);
        if (!running)
            return;
        Singletons::Get<mgrRunManager>().m_run->Digest(digest);
        fileDigest(openFile(), digest);
    };
    holder.write = [openFile](const ItemHolders::Take& take) {
        if (!Singletons::Exists<mgrRunManager>())
            return;
        const mgrRunManager& manager = Singletons::Get<mgrRunManager>();
        QDomDocument doc;
        take(manager.m_run->SaveXML(doc), QString());
        // The file open in the Run Manager names what the run named when it
        // was saved or opened: unless the run writes it as it is, it is read
        // too.
        const QString path = openFile();
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > clsRun::kFileLimit.maxBytes
            || file.readAll() == manager.m_run->FileText().toUtf8())
            return;
        // Read whole, its events in place.
        const xml::LoadResult loaded = xml::LoadFile(path, clsRun::kFileLimit);
        if (loaded.ok())
            take(loaded.document.documentElement(), QStringLiteral("in its file"));
    };
    ItemHolders::Join(g_runHolder, std::move(holder));
}

void mgrRunManager::LeaveItemHolders()
{
    ItemHolders::Leave(g_runHolder);
}

void mgrRunManager::InstallChartSource()
{
    auto& installed = ChartHooks::Get().ChartSources;
    const QString suffix = QStringLiteral("(p)");
    ChartHooks::ChartSource source{suffix, [](const QString& id) -> std::shared_ptr<repLSC> {
                                       if (!Singletons::Exists<mgrRunManager>())
                                           return nullptr;
                                       const auto lsc = Singletons::Get<mgrRunManager>().PlayedLSC();
                                       return lsc && lsc->ID() == id ? lsc : nullptr;
                                   }};
    // Before play-out's own "(p)", which answers whatever the ID.
    auto at = std::find_if(installed.begin(), installed.end(),
                           [&suffix](const ChartHooks::ChartSource& s) { return s.suffix == suffix; });
    installed.insert(at, std::move(source));
}

} // namespace korrin
