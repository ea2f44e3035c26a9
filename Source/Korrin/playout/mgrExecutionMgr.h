// The play-out manager. It owns the registry of live copies and chart lists,
// the engine and the execution utilities for its whole life, and the played
// chart (number 999, "Played ...") from InitExecution to EndExecution.
// While play-out runs it turns every accepted user change of a GUI object,
// property-menu choice, method call and clock tick into a message of the
// played chart and executes it: one step as a send event, then a
// super-step.
//
// The engine-busy guard: from the start of ExecuteMessage and SatisfyLSC
// until their super-step has ended (questions and pauses included) the
// manager is busy, and the work state counts a reaction running (a model
// check running while the checker is asked). While it is busy, or
// anything else runs in the work state (a play-out message waits, a replay
// waits), events are refused with the warning that names what runs
// (mgrEnvironmentMgr::RunningText), and so are the main window's commands
// that would change what the engine works on (RefuseWhileBusy). The
// toolbar's Stop is never refused: StopReaction ends whatever runs.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "clsRunningCopies.h"
#include "clsStepsPoll.h"
#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "utlExecUtils.h"
#include "utlLSCExecHandler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace korrin {

class IAppObject;
class repLSC;
class repMessage;
class repProperty;
class utlLSCMonitorHandler;

class mgrExecutionMgr : public QObject, public IPropertyMenuClient {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kExecutionMgr;
    // The played chart's number and name.
    static constexpr int kPlayedChart = 999;
    static QString PlayedChartName() { return QStringLiteral("Played ..."); }

    // Subscribes to the GUI, object-map and clock managers and builds the
    // chart lists from the specification loaded now.
    mgrExecutionMgr();
    ~mgrExecutionMgr() override;

    // Step mode. Setting it announces the change (ManualChanged), then stops
    // the clock timer when True and starts it when False.
    bool Manual() const { return m_manual; }
    void SetManual(bool manual);

    // Stop or Exit while something runs (a reaction, a model check, a
    // replay, a waiting play-out message): the super-step ends before its
    // next step, the waiting message closes, the check is cancelled, no
    // further message shows until the reaction has ended, and it returns
    // true; otherwise it does nothing and returns false. The step mode
    // stays as the user set it. `closing`: the program closes (Exit).
    bool StopReaction(bool closing = false);

    utlLSCExecHandler& ExecHandler() { return m_execHandler; }
    utlExecUtils& ExecUtils() { return m_execUtils; }
    // The look at the windows between the steps of a reaction.
    clsStepsPoll& StepsPoll() { return m_stepsPoll; }
    // The monitor of traced charts; the step hands it every event, run
    // replay and the external link call it alone.
    utlLSCMonitorHandler& MonitorHandler() { return *m_monitor; }
    clsRunningCopies& RunningCopies() { return m_runningCopies; }
    std::shared_ptr<repLSC> PlayedLSC() const { return m_playedLSC; }

    // Starts (or restarts) an execution: closes the windows of the copies
    // and of the played chart, rebuilds the chart lists, empties the live
    // copies and the record of the steps, makes a fresh played chart
    // (dropping the old one's variables), clears the application's
    // highlights, starts the clock
    // timer (in play-out only, see InstallClockTicksRule).
    void InitExecution();
    // Ends it: closes the windows of the copies and of the played chart,
    // empties the copies and the universal and traced lists, drops the
    // played chart with its variables, forgets the record of the steps,
    // clears the highlights, stops the timer. The search order stays. An execution started in design holds
    // the work (WorkHolders) until it ends: a command that replaces the
    // work ends it first.
    void EndExecution();

    // The one entry of an event from outside the system into play-out: the
    // user's (panel, property menu, method call, clock tick, a traced
    // chart's step), a peer's and a replayed one, each a message that
    // stands in a chart; `msg` may be replaced. The event is performed as a
    // send event, then the system reacts (a super-step); with smart
    // play-out the event's receive follows and the model checker computes
    // the reaction from the state it leaves.
    // The user's event is performed without pausing, its reaction in the
    // manager's step mode.
    void ExecuteMessage(std::shared_ptr<repMessage>& msg) { execute(msg, kEventWithoutPause, m_manual); }
    // A peer's or a replayed event: performed and reacted to in the step
    // mode `manual` of the window that plays it.
    void ExecuteMessage(std::shared_ptr<repMessage>& msg, const bool& manual) { execute(msg, manual, manual); }
    // A super-step whose events the model checker computes so that a chart
    // is satisfied; leaves the option PlayOutModelCheck as it found it.
    void SatisfyLSC(bool anyConf);

    // The execution configuration dialog on the registry; refused with the
    // busy warning while the engine is busy (its Close rebuilds the lists
    // and re-sorts the live copies the engine works on).
    void SetExecutionConfiguration();
    // Makes sure the played chart has an instance of the object; warns
    // "Program Error in adding an instance!" when it cannot.
    void AddRelevantInstances(const IAppObject& obj);
    // Ends a method call started from the property menu; with a message,
    // adds it to the played chart and executes it.
    void EndMethodMessage(std::shared_ptr<repMessage> msg);
    bool BuildingMethodCall() const { return m_methodCall; }

    // The event handlers; panel input arrives through the router start-up
    // connects (PanelInputRouter), in play-out only. A panel change refused
    // while something runs puts the panel's control back to the value the
    // application holds (mgrGuiMgr::RestoreHeldValue).
    void mClockMgr_ClockTick();
    void mGUIMgr_ObjectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                               const QString& value);
    void mGUIMgr_ObjectRightClicked(const std::shared_ptr<IAppObject>& obj);
    void mObjectMapMgr_ObjectRightClicked(const QString& objectId);

    // IPropertyMenuClient
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method) override;
    void ObjectCalls(const std::shared_ptr<IAppObject>& obj) override;

    // The engine-busy guard.
    bool EngineBusy() const { return m_busy > 0; }
    // Busy, or a play-out message waits for the user.
    bool RefusesEvents() const;
    // When events are refused, shows the warning and returns true.
    bool RefuseWhileBusy() const;
    // The warning that names what runs now (a reaction when nothing else).
    static QString BusyWarning();
    // Holds the guard for its life; the work state counts a reaction
    // running meanwhile.
    class BusyScope {
    public:
        explicit BusyScope(mgrExecutionMgr& manager)
            : m_manager(manager)
            , m_running(Singletons::Get<mgrEnvironmentMgr>(), mgrEnvironmentMgr::Activity::ReactionRunning)
        {
            ++m_manager.m_busy;
        }
        ~BusyScope() { --m_manager.m_busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        mgrExecutionMgr& m_manager;
        mgrEnvironmentMgr::RunningScope m_running;
    };

    // The property menu's settings for a right click on an object during
    // play-out: a GUI object, or an internal object of the object map.
    static PropertyMenuRequest PropertyMenuSettings(const IAppObject& obj, bool internalObject);

    // Windows and handlers of other subsystems, installed when they exist;
    // until then a right click opens no menu, a call to another object
    // starts nothing and the configuration dialog does not open.
    using PropertyMenuOpener = std::function<void(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                                                  const PropertyMenuRequest& request)>;
    static void SetPropertyMenuOpener(PropertyMenuOpener opener);
    // Starts building a method call from the object into the chart; it ends
    // with EndMethodMessage.
    using MethodCallStarter = std::function<void(const std::shared_ptr<IAppObject>& caller, repLSC& lsc)>;
    static void SetMethodCallStarter(MethodCallStarter starter);
    using ConfigurationDialog = std::function<void(clsRunningCopies& registry)>;
    static void SetConfigurationDialog(ConfigurationDialog dialog);

    // Adds play-out's charts to the places where the symbol table looks for
    // the chart of a variable: the universal clones "(u)", the running
    // copies "(c)", the traced clones "(r)", the traced copies "(t)" and
    // the played chart "(p)"; and installs play-out's view of its live
    // copies and chart lists, which smart play-out reads (PlayoutViews).
    // Called once at start-up (tests: per case).
    static void InstallChartSources();
    // Tells the chart model that play-out plays the specification's charts
    // (ChartHooks::ChartsInPlay) while the play mode is play-out, or while
    // the engine holds live copies of them in design (a replay or a
    // trace) or a trace holds them (SetChartsHeldInDesign): the model's paths then refuse to delete a chart, a use case
    // with charts or a chart's elements, or to change a chart's kind, since
    // the chart lists built when the engine started would go on playing
    // them (for a trace alone, only its own chart is kept from being
    // deleted: ChartHooks::TracerInDesign). Called once at start-up.
    static void InstallChartsInPlay();
    // Tells the model clock that its timer may run only while the play
    // mode is play-out (mgrClockMgr::SetTicksByThemselves): play-in would
    // record its ticks, and design ignores them. Called once at start-up.
    static void InstallClockTicksRule();
    // A tool that plays one chart's messages through the engine in design
    // (Chart Trace, from Trace Chart until its Close) holds the charts the
    // engine's lists were built from, live copies or none: ChartsInPlay
    // answers true in design while it holds them.
    void SetChartsHeldInDesign(bool held) { m_chartsHeldInDesign = held; }
    bool ChartsHeldInDesign() const { return m_chartsHeldInDesign; }
    // While play-out plays the charts (ChartsInPlay), the chart lists of the
    // execution configuration (the copies of the participating and traced
    // charts) join the holders of references to application items
    // (core/ItemHolders.h), as "LSC <name> in the Execution
    // Configuration", and refuse deletes. Out of play they hold nothing the
    // work needs: every play-out, replay and trace builds them again from
    // the specification.
    static void JoinItemHolders();
    static void LeaveItemHolders();

signals:
    void ManualChanged(bool manual);

private:
    static constexpr bool kEventWithoutPause = false;
    // ExecuteMessage: the event performed in the step mode `eventManual`,
    // the reaction in `manual`.
    void execute(std::shared_ptr<repMessage>& msg, const bool& eventManual, const bool& manual);
    void buildLSCLists();
    void createPlayedLSC();
    void dropPlayedLSC();
    void closeRunTimeWindows();
    bool isIgnoringEvents() const;
    // Refused events: the warning when refused; true when the handler goes
    // on.
    bool acceptEvent() const;
    void objectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                       const QString& value, const std::shared_ptr<repVariable>& variable,
                       const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType);
    // Adds an element to the played chart, raising its capacity when full.
    bool addToPlayedLSC(const std::shared_ptr<repMessage>& msg);
    void openPropertyMenu(const std::shared_ptr<IAppObject>& obj, bool internalObject);

    clsRunningCopies m_runningCopies;
    utlLSCExecHandler m_execHandler;
    utlExecUtils m_execUtils;
    std::unique_ptr<utlLSCMonitorHandler> m_monitor;
    clsStepsPoll m_stepsPoll;
    std::shared_ptr<repLSC> m_playedLSC;
    bool m_manual = false;
    bool m_methodCall = false;
    bool m_chartsHeldInDesign = false;
    int m_busy = 0;
    // An execution started in design (a replay or a trace) holds the work
    // with its live copies until it ends; in play-out the mode holds it.
    WorkHolders::Registration m_designHolder;
};

} // namespace korrin
