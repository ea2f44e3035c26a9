#include "mgrExecutionMgr.h"

#include "IChartWindowService.h"
#include "IModelCheckManager.h"
#include "IPlayoutQuestions.h"
#include "clsLSCCopy.h"
#include "clsPlayoutView.h"
#include "application/mgrClockMgr.h"
#include "utlLSCMonitorHandler.h"
#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "application/repFunctionInfo.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "model/ChartHooks.h"
#include "model/ChartSpares.h"
#include "model/LSCChartSeam.h"
#include "model/IPlayoutView.h"
#include "model/RecordMemory.h"
#include "model/ReferenceDigest.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "core/ItemDigest.h"
#include "core/ItemHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"

#include "InternalError.h"
#include "PromptService.h"
#include "StepsProgress.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace korrin {

namespace {

const QString kExecutionMgrFile = QStringLiteral("mgrExecutionMgr");
const QString kAddInstanceError = QStringLiteral("Error while trying to add an instance");

struct ExecutionHooks {
    mgrExecutionMgr::PropertyMenuOpener propertyMenu;
    mgrExecutionMgr::MethodCallStarter methodCall;
    mgrExecutionMgr::ConfigurationDialog configuration;
};

ExecutionHooks& executionHooks()
{
    static ExecutionHooks hooks;
    return hooks;
}

repSymbolTable& playedSymbolTable()
{
    return Singletons::Get<repRepository>().Specification()->SymbolTable();
}

// Change types of ObjectChanged besides the property menu's.
constexpr int kUserChange = 2;

// While the model checker is asked, the work state counts a check running,
// and Stop cancels it as the progress dialog's Cancel does.
class CheckScope {
public:
    CheckScope() : m_running(Singletons::Get<mgrEnvironmentMgr>(), mgrEnvironmentMgr::Activity::CheckRunning)
    {
        Singletons::Get<mgrEnvironmentMgr>().SetCheckCloser([] { StepsProgressDialogs::CancelShown(); });
    }
    ~CheckScope() { Singletons::Get<mgrEnvironmentMgr>().SetCheckCloser(nullptr); }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

private:
    mgrEnvironmentMgr::RunningScope m_running;
};

} // namespace

mgrExecutionMgr::mgrExecutionMgr() : m_monitor(std::make_unique<utlLSCMonitorHandler>())
{
    m_execUtils.SetShowCharts(true);
    m_execUtils.SetRunningCopies(&m_runningCopies);
    m_execUtils.SetStepModeSwitch([this] { SetManual(true); });
    m_execHandler.SetExecUtils(&m_execUtils);
    m_monitor->SetExecUtils(&m_execUtils);
    m_execHandler.SetMonitorHandler(m_monitor.get());
    // A long reaction lets pending window events run now and then, so the
    // user's Stop gets through and the windows are painted at a human pace
    // (clsStepsPoll); events for the engine are refused while it is busy.
    // Stop and Exit end the reaction there too, whenever they were given
    // (during a message or a check, which the step bound does not see).
    m_execHandler.SetBetweenSteps([this] {
        m_stepsPoll.Poll();
        if (Singletons::Get<mgrEnvironmentMgr>().Ending())
            m_execHandler.RequestStop();
    });

    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    connect(&gui, &mgrGuiMgr::ObjectRightClicked, this, &mgrExecutionMgr::mGUIMgr_ObjectRightClicked);
    connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, this,
            &mgrExecutionMgr::mObjectMapMgr_ObjectRightClicked);
    connect(&Singletons::Get<mgrClockMgr>(), &mgrClockMgr::ClockTicked, this, &mgrExecutionMgr::mClockMgr_ClockTick);

    m_manual = false;
    buildLSCLists();
}

mgrExecutionMgr::~mgrExecutionMgr()
{
    // The clones' and the played chart's variables go with the registry.
    if (Singletons::Exists<repRepository>()) {
        m_runningCopies.ClearRunningCopies();
        m_runningCopies.ClearTracedCopies();
        m_runningCopies.ClearUnivLSCs();
        m_runningCopies.ClearRegistLSCs();
        dropPlayedLSC();
    }
}

bool mgrExecutionMgr::StopReaction(bool closing)
{
    mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    if (!m_execHandler.InSuperStep() && !environment.Running())
        return false;
    m_execHandler.RequestStop();
    environment.RequestEnd(closing);
    return true;
}

void mgrExecutionMgr::SetManual(bool manual)
{
    m_manual = manual;
    emit ManualChanged(m_manual);
    if (m_manual)
        Singletons::Get<mgrClockMgr>().StopTimer();
    else
        Singletons::Get<mgrClockMgr>().StartTimer();
}

// ---------------------------------------------------------------------------
// Executions

void mgrExecutionMgr::buildLSCLists()
{
    m_runningCopies.ClearOrigLSCs();
    m_runningCopies.ClearUnivLSCs();
    m_runningCopies.ClearRegistLSCs();
    const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
    for (int u = 1; u <= spec->UseCases(); ++u) {
        const auto useCase = spec->UseCase(u);
        if (!useCase)
            continue;
        for (int i = 1; i <= useCase->LSCs(); ++i) {
            const auto lsc = useCase->LSC(i);
            if (!lsc)
                continue;
            m_runningCopies.AddOrigLSC(lsc);
            if (lsc->ParticipateInExecution() && lsc->Mode() == repLSC::kUniversal)
                m_runningCopies.AddUnivLSC(*lsc);
            if (lsc->IsTraced())
                m_runningCopies.AddRegistLSC(*lsc);
        }
    }
}

void mgrExecutionMgr::createPlayedLSC()
{
    dropPlayedLSC();
    auto lsc = std::make_shared<repLSC>();
    lsc->InitSelf(kPlayedChart);
    lsc->MakeLarge();
    lsc->MakeGrowing();
    lsc->SetName(PlayedChartName());
    repRepository& repository = Singletons::Get<repRepository>();
    lsc->AddNewInstance(repository.User()->ID(), 0);
    lsc->AddNewInstance(repository.Env()->ID(), 0);
    m_playedLSC = lsc;
}

void mgrExecutionMgr::dropPlayedLSC()
{
    if (!m_playedLSC)
        return;
    playedSymbolTable().DeleteLSCVariables(*m_playedLSC);
    m_playedLSC.reset();
}

void mgrExecutionMgr::closeRunTimeWindows()
{
    // The windows of the copies and of the played chart show charts that
    // go with the execution.
    IChartWindowService* windows = ChartWindows::Get();
    if (!windows)
        return;
    // As when a copy's chart closes on its own, the windows left are tiled
    // again: they were tiled with the copies' windows and would keep the
    // copies' narrow share of the area.
    bool shown = false;
    auto close = [&](const clsLSCCopy& copy) {
        if (const auto lsc = copy.LSC(); lsc && lsc->ShowInExecution())
            shown = true;
        windows->CloseChart(copy.ChartID());
    };
    for (int i = 1; i <= m_runningCopies.Copies(); ++i)
        close(*m_runningCopies.Copy(i));
    for (int i = 1; i <= m_runningCopies.TracedCopies(); ++i)
        close(*m_runningCopies.TracedCopy(i));
    if (m_playedLSC)
        windows->CloseChart(m_playedLSC->ID());
    if (shown && m_execUtils.ShowCharts())
        windows->TileHorizontally();
}

void mgrExecutionMgr::InitExecution()
{
    closeRunTimeWindows();
    buildLSCLists();
    m_runningCopies.ClearRunningCopies();
    m_runningCopies.ClearTracedCopies();
    // The charts hidden copies shared serve one play-out, and so does the
    // record of its steps.
    m_execUtils.DropSharedCharts();
    m_execHandler.ClearSteps();
    // The rows of hidden copies on shared charts stand deferred in the
    // symbol table: whatever reads them gives the copy a chart of its own.
    ChartHooks::Get().SymbolTable().SetDeferredMaker([](const QString& chartID) {
        if (!Singletons::Exists<mgrExecutionMgr>())
            return std::vector<std::shared_ptr<repVariable>>{};
        return Singletons::Get<mgrExecutionMgr>().RunningCopies().OwnChartVariables(chartID);
    });
    createPlayedLSC();
    m_execUtils.ClearApplication();
    // The timer is play-out's alone (InstallClockTicksRule): a replay or a
    // trace in design does not start it.
    Singletons::Get<mgrClockMgr>().StartTimer();
    const qint32 mode = Singletons::Get<mgrEnvironmentMgr>().PlayMode();
    if (mode != mgrEnvironmentMgr::kIdle)
        m_designHolder.Reset();
    else if (!m_designHolder)
        m_designHolder = WorkHolders::Register({QStringLiteral("play-out's live copies in design"), WorkHolders::kWork,
                                                {}, [this] { EndExecution(); },
                                                [this] {
                                                    WorkHolders::Charts charts;
                                                    for (int i = 1; i <= m_runningCopies.Copies(); ++i)
                                                        if (const auto lsc = m_runningCopies.Copy(i)->LSC())
                                                            charts.push_back(LSCChartSeam::For(lsc));
                                                    for (int i = 1; i <= m_runningCopies.TracedCopies(); ++i)
                                                        if (const auto lsc = m_runningCopies.TracedCopy(i)->LSC())
                                                            charts.push_back(LSCChartSeam::For(lsc));
                                                    return charts;
                                                }});
}

void mgrExecutionMgr::EndExecution()
{
    m_designHolder.Reset();
    // No check of this play-out runs on after it.
    ModelCheckers::CancelChecks();
    closeRunTimeWindows();
    m_runningCopies.ClearRunningCopies();
    m_runningCopies.ClearRegistLSCs();
    m_runningCopies.ClearTracedCopies();
    m_runningCopies.ClearUnivLSCs();
    dropPlayedLSC();
    // The spare charts of closed copies serve only this play-out: they go
    // with it rather than wait for the program's end.
    ChartSpares::DropAll();
    // So do the charts hidden copies shared (one still held goes with its
    // last copy).
    m_execUtils.DropSharedCharts();
    // And the record of its steps, which holds their messages with their
    // copies' charts and variables.
    m_execHandler.ClearSteps();
    m_execUtils.ClearApplication();
    Singletons::Get<mgrClockMgr>().StopTimer();
}

void mgrExecutionMgr::execute(std::shared_ptr<repMessage>& msg, const bool& eventManual, const bool& manual)
{
    if (!msg)
        return;
    BusyScope busy(*this);
    // The chart windows the reaction opens and closes show once, at its end.
    ChartWindows::ReactionScope reaction;
    Singletons::Get<mgrClockMgr>().StopTimer();
    m_execHandler.Step(msg, utlLSCExecHandler::kSend, eventManual);
    if (Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck()) {
        if (msg && !msg->IsSynchronous())
            m_execHandler.Step(msg, utlLSCExecHandler::kReceive, eventManual);
        bool changed = true;
        while (changed) {
            const bool advanced = m_execHandler.AdvanceLocalSteps(eventManual);
            const bool propagated = m_execHandler.PropagateConditions(eventManual);
            changed = advanced || propagated;
        }
        auto checker = ModelCheckers::Create();
        {
            const CheckScope checking;
            checker->ComputeSuperStep();
        }
        m_execHandler.SetMCManager(checker);
    }
    m_execHandler.SuperStep(manual);
}

void mgrExecutionMgr::SatisfyLSC(bool anyConf)
{
    BusyScope busy(*this);
    ChartWindows::ReactionScope reaction;
    Singletons::Get<mgrClockMgr>().StopTimer();
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    const bool previous = options.PlayOutModelCheck();
    options.SetPlayOutModelCheck(true);
    // The option comes back however the super-step ends.
    struct Restore {
        clsOptions& options;
        bool value;
        ~Restore() { options.SetPlayOutModelCheck(value); }
    } restore{options, previous};
    auto checker = ModelCheckers::Create();
    {
        const CheckScope checking;
        checker->SatisfyLSC(anyConf);
    }
    m_execHandler.SetMCManager(checker);
    // The run takes one copy of the chosen chart to its end: its other
    // events that could begin the chart again begin no copy of their own.
    const utlLSCMonitorHandler::OneCopyPerChart followed(*m_monitor, checker->HasRun());
    m_execHandler.SuperStep(m_manual);
}

void mgrExecutionMgr::SetExecutionConfiguration()
{
    if (RefuseWhileBusy())
        return;
    if (const auto& dialog = executionHooks().configuration)
        dialog(m_runningCopies);
}

// ---------------------------------------------------------------------------
// Events

bool mgrExecutionMgr::isIgnoringEvents() const
{
    const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    return environment.PlayMode() != mgrEnvironmentMgr::kPlayOut || environment.MethodCallMode();
}

bool mgrExecutionMgr::RefusesEvents() const
{
    return EngineBusy() || Singletons::Get<mgrEnvironmentMgr>().Running();
}

QString mgrExecutionMgr::BusyWarning()
{
    const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    return mgrEnvironmentMgr::RunningText(environment.Running() ? environment.CurrentActivity()
                                                                : mgrEnvironmentMgr::Activity::ReactionRunning);
}

bool mgrExecutionMgr::RefuseWhileBusy() const
{
    if (!RefusesEvents())
        return false;
    Prompts::Warning(BusyWarning(), QCoreApplication::applicationName());
    // The refusal says to confirm the message first: the click that was
    // refused (on the panel, say) raised its window over the message.
    if (Singletons::Get<mgrEnvironmentMgr>().CurrentActivity() == mgrEnvironmentMgr::Activity::NoticeWaiting)
        PlayoutQuestions::Get().BringMessageForward();
    return true;
}

bool mgrExecutionMgr::acceptEvent() const
{
    if (isIgnoringEvents())
        return false;
    return !RefuseWhileBusy();
}

void mgrExecutionMgr::mGUIMgr_ObjectChanged(const std::shared_ptr<IAppObject>& obj,
                                            const std::shared_ptr<repProperty>& prop, const QString& value)
{
    if (isIgnoringEvents())
        return;
    if (RefusesEvents()) {
        // The refused change did not happen: the panel shows the value the
        // application holds again, before the refusal is told.
        if (obj && prop)
            Singletons::Get<mgrGuiMgr>().RestoreHeldValue(*obj, *prop);
        RefuseWhileBusy();
        return;
    }
    objectChanged(obj, prop, kValue, value, nullptr, nullptr, kUserChange);
}

void mgrExecutionMgr::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj,
                                        const std::shared_ptr<repProperty>& prop, int kind, const QString& value,
                                        const std::shared_ptr<repVariable>& variable,
                                        const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType)
{
    objectChanged(obj, prop, kind, value, variable, funcInfo, changeType);
}

void mgrExecutionMgr::objectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                                    int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                                    const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType)
{
    if (!obj || !m_playedLSC)
        return;
    repLSC& played = *m_playedLSC;
    if (!played.AddInstanceIfMissing(*obj)) {
        ReportInternalError(QStringLiteral("ObjectChanged"), kExecutionMgrFile, kAddInstanceError);
        return; // a message without its receiver cannot be played
    }

    std::shared_ptr<repVariable> messageVariable;
    QString messageValue;
    if (kind == kValue) {
        messageVariable = playedSymbolTable().GetNewVariable(played);
        if (!messageVariable)
            return; // the symbol table refused it (already reported)
        messageVariable->SetValue(value);
        if (prop)
            messageVariable->SetAppType(prop->AppType());
        messageValue = value;
    } else if (kind == kVariable) {
        messageVariable = variable;
        messageValue = variable ? variable->Value() : QString();
    } else {
        messageValue = funcInfo ? funcInfo->ApplyFunction() : QString();
    }

    repRepository& repository = Singletons::Get<repRepository>();
    std::shared_ptr<repInstance> sender;
    switch (changeType) {
    case kExternalChange:
        sender = played.GetInstanceByAppObjID(repository.Env()->ID());
        break;
    case kUserChange:
        sender = played.GetInstanceByAppObjID(repository.User()->ID());
        break;
    case kOwnProperty:
        sender = played.GetInstanceByAppObjID(obj->ID());
        break;
    default:
        break;
    }
    const auto receiver = played.GetInstanceByAppObjID(obj->ID());

    // The played chart keeps the message for as long as play-out lasts.
    auto msg = RecordMemory::Make<repMessage>();
    msg->InitSelf(played, repMessage::kPropertyChange, sender, receiver, prop, messageValue);
    msg->SetVariable(messageVariable);
    msg->SetFuncInfo(kind == kValue || kind == kVariable ? nullptr : funcInfo);
    if (!addToPlayedLSC(msg)) {
        if (kind == kValue)
            playedSymbolTable().DeleteVariable(*messageVariable);
        return;
    }
    if (messageVariable)
        messageVariable->SetIsBound(true);
    ExecuteMessage(msg);
}

bool mgrExecutionMgr::addToPlayedLSC(const std::shared_ptr<repMessage>& msg)
{
    repLSC& played = *m_playedLSC;
    // The played chart gains an element per event for as long as play-out
    // lasts: it grows instead of refusing.
    if (played.Elements() + 1 > played.ElementCapacity())
        played.RaiseElementCapacity(played.ElementCapacity() * 2);
    return played.AddElement(msg, true);
}

void mgrExecutionMgr::mClockMgr_ClockTick()
{
    if (!acceptEvent() || !m_playedLSC)
        return;
    repLSC& played = *m_playedLSC;
    const auto clock = Singletons::Get<repRepository>().Clock();
    const auto prop = clock->AppProperty(1);
    if (!played.AddInstanceIfMissing(*clock)) {
        ReportInternalError(QStringLiteral("mClockMgr_ClockTick"), kExecutionMgrFile, kAddInstanceError);
        return;
    }
    const auto instance = played.GetInstanceByAppObjID(clock->ID());
    auto variable = playedSymbolTable().GetNewVariable(played);
    if (!variable)
        return;
    const QString tick = QStringLiteral("Tick");
    variable->SetValue(tick);
    if (prop)
        variable->SetAppType(prop->AppType());
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(played, repMessage::kPropertyChange, instance, instance, prop, tick);
    msg->SetVariable(variable);
    msg->SetFuncInfo(nullptr);
    if (!addToPlayedLSC(msg)) {
        playedSymbolTable().DeleteVariable(*variable);
        return;
    }
    variable->SetIsBound(true);
    const std::shared_ptr<repMessage> added = msg;
    ExecuteMessage(msg);
    // Ticks leave no trace in the played chart. Play-out may have ended
    // while the engine waited for the user.
    if (m_playedLSC && m_playedLSC->Element(added->DisplayOrder()) == added)
        m_playedLSC->DeleteElement(added);
    if (m_playedLSC)
        playedSymbolTable().DeleteVariable(*variable);
}

void mgrExecutionMgr::mGUIMgr_ObjectRightClicked(const std::shared_ptr<IAppObject>& obj)
{
    if (!acceptEvent() || !obj)
        return;
    openPropertyMenu(obj, false);
}

void mgrExecutionMgr::mObjectMapMgr_ObjectRightClicked(const QString& objectId)
{
    if (!acceptEvent())
        return;
    const auto obj = Singletons::Get<repRepository>().Application()->GetIntObjectByID(objectId);
    if (!obj)
        return;
    openPropertyMenu(obj, true);
}

PropertyMenuRequest mgrExecutionMgr::PropertyMenuSettings(const IAppObject& obj, bool internalObject)
{
    PropertyMenuRequest request;
    request.WithValue = true;
    request.EnableProps = obj.IsExternal();
    request.EnableMethods = false;
    request.EnableRef = false;
    request.EnableStore = false;
    request.EnableSync = false;
    request.EnableEnv = true;
    request.EnableCall = internalObject && obj.IsExternal();
    return request;
}

void mgrExecutionMgr::openPropertyMenu(const std::shared_ptr<IAppObject>& obj, bool internalObject)
{
    if (const auto& opener = executionHooks().propertyMenu)
        opener(*this, obj, PropertyMenuSettings(*obj, internalObject));
}

// ---------------------------------------------------------------------------
// Method calls

void mgrExecutionMgr::ObjectCalls(const std::shared_ptr<IAppObject>& obj)
{
    if (!obj || !m_playedLSC)
        return;
    const auto& starter = executionHooks().methodCall;
    if (!starter)
        return;
    m_methodCall = true;
    starter(obj, *m_playedLSC);
}

void mgrExecutionMgr::ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>&) {}

void mgrExecutionMgr::AddRelevantInstances(const IAppObject& obj)
{
    if (!m_playedLSC || !m_playedLSC->AddInstanceIfMissing(obj))
        Prompts::Warning(QStringLiteral("Program Error in adding an instance!"), QCoreApplication::applicationName());
}

void mgrExecutionMgr::EndMethodMessage(std::shared_ptr<repMessage> msg)
{
    m_methodCall = false;
    if (!msg || !m_playedLSC)
        return;
    if (!addToPlayedLSC(msg))
        return;
    ExecuteMessage(msg);
}

// ---------------------------------------------------------------------------
// Installed hooks

void mgrExecutionMgr::SetPropertyMenuOpener(PropertyMenuOpener opener)
{
    executionHooks().propertyMenu = std::move(opener);
}

void mgrExecutionMgr::SetMethodCallStarter(MethodCallStarter starter)
{
    executionHooks().methodCall = std::move(starter);
}

void mgrExecutionMgr::SetConfigurationDialog(ConfigurationDialog dialog)
{
    executionHooks().configuration = std::move(dialog);
}

void mgrExecutionMgr::InstallChartsInPlay()
{
    ChartHooks::Get().ChartsInPlay = [] {
        if (!Singletons::Exists<mgrEnvironmentMgr>())
            return false;
        const qint32 mode = Singletons::Get<mgrEnvironmentMgr>().PlayMode();
        if (mode == mgrEnvironmentMgr::kPlayOut)
            return true;
        // A replay or a trace in design plays live copies of the charts,
        // and a trace plays its chart's messages from its start to its
        // Close (play-in records and plays nothing).
        if (mode != mgrEnvironmentMgr::kIdle || !Singletons::Exists<mgrExecutionMgr>())
            return false;
        const mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        const clsRunningCopies& copies = execution.m_runningCopies;
        return execution.m_chartsHeldInDesign || copies.Copies() > 0 || copies.TracedCopies() > 0;
    };
}

void mgrExecutionMgr::InstallClockTicksRule()
{
    mgrClockMgr::SetTicksByThemselves([] {
        return Singletons::Exists<mgrEnvironmentMgr>()
            && Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayOut;
    });
}

namespace {

// The holder's number while it has joined.
int g_executionHolder = 0;

} // namespace

void mgrExecutionMgr::JoinItemHolders()
{
    ItemHolders::Holder holder;
    holder.name = QStringLiteral("execution configuration");
    holder.digest = [](ItemDigest& digest) {
        const bool playing = Singletons::Exists<mgrExecutionMgr>() && ChartHooks::Get().ChartsInPlay();
        digest.Add(playing);
        if (!playing)
            return;
        const clsRunningCopies& lists = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        digest.Add(lists.UnivLSCs());
        for (int i = 1; i <= lists.UnivLSCs(); ++i) {
            const auto chart = lists.UnivLSC(i);
            digest.Add(chart != nullptr);
            if (chart)
                ReferenceDigest::Chart(*chart, digest);
        }
        digest.Add(lists.RegistLSCs());
        for (int i = 1; i <= lists.RegistLSCs(); ++i) {
            const auto chart = lists.RegistLSC(i);
            digest.Add(chart != nullptr);
            if (chart)
                ReferenceDigest::Chart(*chart, digest);
        }
    };
    holder.write = [](const ItemHolders::Take& take) {
        if (!Singletons::Exists<mgrExecutionMgr>() || !ChartHooks::Get().ChartsInPlay())
            return;
        const clsRunningCopies& lists = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        QDomDocument doc;
        const QString where = QStringLiteral("in the Execution Configuration");
        for (int i = 1; i <= lists.UnivLSCs(); ++i)
            if (const auto chart = lists.UnivLSC(i))
                take(chart->SaveXML(doc), where);
        for (int i = 1; i <= lists.RegistLSCs(); ++i)
            if (const auto chart = lists.RegistLSC(i))
                take(chart->SaveXML(doc), where);
    };
    ItemHolders::Join(g_executionHolder, std::move(holder));
}

void mgrExecutionMgr::LeaveItemHolders()
{
    ItemHolders::Leave(g_executionHolder);
}

void mgrExecutionMgr::InstallChartSources()
{
    using Lookup = std::shared_ptr<repLSC> (*)(mgrExecutionMgr&, const QString&);
    struct Source {
        const char* suffix;
        Lookup lookup;
    };
    static const Source sources[] = {
        {"(u)", [](mgrExecutionMgr& m, const QString& id) { return m.RunningCopies().GetUnivLSCByID(id); }},
        {"(c)", [](mgrExecutionMgr& m, const QString& id) { return m.RunningCopies().GetLSCCopyByLSCID(id); }},
        {"(r)", [](mgrExecutionMgr& m, const QString& id) { return m.RunningCopies().GetRegistLSCByID(id); }},
        {"(t)", [](mgrExecutionMgr& m, const QString& id) { return m.RunningCopies().GetTracedCopyByLSCID(id); }},
        // Whatever the ID, the played chart.
        {"(p)", [](mgrExecutionMgr& m, const QString&) { return m.PlayedLSC(); }},
    };
    auto& installed = ChartHooks::Get().ChartSources;
    for (const Source& source : sources) {
        const QString suffix = QString::fromLatin1(source.suffix);
        std::erase_if(installed, [&suffix](const ChartHooks::ChartSource& s) { return s.suffix == suffix; });
        const Lookup lookup = source.lookup;
        installed.push_back({suffix, [lookup](const QString& id) -> std::shared_ptr<repLSC> {
                                 // Asking creates no manager: before play-out
                                 // was ever reached there is no run-time chart.
                                 if (!Singletons::Exists<mgrExecutionMgr>())
                                     return nullptr;
                                 return lookup(Singletons::Get<mgrExecutionMgr>(), id);
                             }});
    }
    // Smart play-out reads the live copies and chart lists through the view;
    // like the sources above, asking creates no manager.
    PlayoutViews::Install(std::make_shared<clsPlayoutView>([]() -> clsPlayoutView::Parts {
        if (!Singletons::Exists<mgrExecutionMgr>())
            return {};
        mgrExecutionMgr& manager = Singletons::Get<mgrExecutionMgr>();
        return {&manager.RunningCopies(), &manager.ExecUtils()};
    }));
}

} // namespace korrin
