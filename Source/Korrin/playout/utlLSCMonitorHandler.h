// The monitor of traced charts. It follows every event play-out performs
// against the traced charts of the registry and never drives the system:
// nothing of a traced chart is chosen or sent to the application.
//
// A send event that matches a minimal message of a traced chart opens a
// traced copy (mode 3, its chart in execution state 3). Each event
// advances the traced copies that can take it next, closes those it
// violates (a forbidden message, an event out of turn in a strict chart)
// and splits a bound copy off a copy whose matched message has a symbolic
// instance that is still unbound; the traced copies then take their local
// steps (assignments, loop starts and ends, conditions) and forbidden
// conditions are judged. A copy that reaches the end of its main chart is
// closed as traced successfully by the execution utilities.
//
// Where it differs from the step engine it does so on purpose: candidates
// come from the whole chart (structure only) and are kept when the next-cut
// search reaches them, and forbidden conditions are judged by the chart's
// mode (universal or existential). The local steps and conditions of the
// traced copies are the engine's own routine (utlLocalStepHandler) with the
// rules of traced copies: a loop whose count is asked ("?") is moved only
// by events, a loop bound of 0 or less is entered all the same, a false
// cold condition at the top level waits.
//
// Scans over the traced copies are index walks that read the count again on
// every pass; every removal of a copy at or before the walked place steps
// the index back by one.
#pragma once

#include "model/ElementKinds.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace korrin {

class ILSCElement;
class clsLSCCopy;
class clsRunningCopies;
class clsVarBindings;
class repLSC;
class repMessage;
class utlCutHandler;
class utlExecUtils;
class utlLocalStepHandler;

class utlLSCMonitorHandler {
public:
    utlLSCMonitorHandler();
    ~utlLSCMonitorHandler();
    utlLSCMonitorHandler(const utlLSCMonitorHandler&) = delete;
    utlLSCMonitorHandler& operator=(const utlLSCMonitorHandler&) = delete;

    // The shared execution utilities; their registry becomes the monitor's.
    // Must be set before the first MonitorEvent.
    void SetExecUtils(utlExecUtils* utils);

    // Follows one performed event (kind 1 send, 2 receive). `manual` is
    // step mode, read at each use; with `reflect` the event is first carried
    // into the application with highlighting and a method call is animated.
    void MonitorEvent(const repMessage& event, int evnt, const bool& manual, bool reflect);

    // Reacts to a forbidden condition in force in a traced copy; true when
    // one was found (whether or not the copy was closed).
    bool CheckForbiddenConditions(const bool& manual);

    // While it lives, each traced chart is followed by one copy: the first
    // that an event opens; later send events that could begin the chart
    // again open none (bound copies are still split off for symbolic
    // instances). A satisfy run holds it: the checker's run takes one copy
    // of the chosen chart from its start to its end, and the run's other
    // events that could begin the chart on their own lifeline (an
    // asynchronous chart may begin on several) are steps of that copy, not
    // beginnings of new ones. Copies open when it begins are followed as
    // before. Scopes do not nest.
    class OneCopyPerChart {
    public:
        OneCopyPerChart(utlLSCMonitorHandler& monitor, bool active);
        ~OneCopyPerChart();
        OneCopyPerChart(const OneCopyPerChart&) = delete;
        OneCopyPerChart& operator=(const OneCopyPerChart&) = delete;

    private:
        utlLSCMonitorHandler& m_monitor;
        bool m_active;
    };

    // Draws and clears the arrow of a method call while a reflected event is
    // shown; nothing is drawn until installed.
    // Both are given the event and its kind (1 send, 2 receive).
    using MethodCallDraw = std::function<void(const repMessage& event, int evnt)>;
    using MethodCallClear = std::function<void(const repMessage& event, int evnt)>;
    void SetMethodCallAnimation(MethodCallDraw draw, MethodCallClear clear)
    {
        m_drawCall = std::move(draw);
        m_clearCall = std::move(clear);
    }

private:
    struct Advance {
        std::shared_ptr<clsLSCCopy> copy;
        std::shared_ptr<repMessage> msg;
        int evnt = 0;
    };

    clsRunningCopies* registry() const;
    // MonitorEvent with traced charts or copies, or with `reflect`: the
    // event is carried into the application and the traced copies follow.
    void followEvent(const repMessage& event, int evnt, const bool& manual, bool reflect);
    // The place (1-based) of the copy among the traced copies, 0 when gone.
    int placeOf(const clsLSCCopy& copy) const;
    // Removes the copy; the walk index steps back when the copy stood at or
    // before it.
    void removeCopy(const std::shared_ptr<clsLSCCopy>& copy, int& walk);
    // Removes the copy and, while charts are shown, marks the element,
    // centres on it, sets the chart's state and closes its window with the
    // text.
    void closeCopy(const std::shared_ptr<clsLSCCopy>& copy, int& walk, int state, const QString& text,
                   ILSCElement* mark, ExecMark markMode, int centreEvnt);
    // Splits a bound copy off `current` for the event's objects; `current`
    // and `m` become the clone's. False when no clone could be made.
    bool splitBoundCopy(std::shared_ptr<clsLSCCopy>& current, std::shared_ptr<repMessage>& m,
                        const repMessage& event, const bool& manual, int& walk);
    void forbiddenMessageHit(const std::shared_ptr<clsLSCCopy>& copy, const std::shared_ptr<repMessage>& f, int evnt,
                             const bool& manual, int& walk);
    void strictViolation(std::shared_ptr<clsLSCCopy> current, const repMessage& event, int evnt,
                         clsVarBindings& bindings, const bool& manual, int& walk);
    void openTracedCopies(const repMessage& event, int evnt, clsVarBindings& bindings, std::vector<Advance>& advanced);

    void SettleTracedCopies(const bool& manual);
    bool AdvanceTracedLocalSteps(const bool& manual);
    bool PropagateTracedConditions(const bool& manual);
    // How the traced copies move by themselves (local steps and conditions).
    utlLocalStepHandler localSteps();

    utlExecUtils* m_execUtils = nullptr;   // not owned
    clsRunningCopies* m_registry = nullptr; // not owned
    std::unique_ptr<utlCutHandler> m_cutHandler;
    MethodCallDraw m_drawCall;
    // Loop iterations the traced copies' local steps started while settling
    // after one event; past the engine's bound settling stops with a
    // warning (a "*" loop holding no message repeats for ever).
    int m_localIterations = 0;
    bool m_settlingStopped = false;
    MethodCallClear m_clearCall;
    // While a OneCopyPerChart scope lives: the IDs of the traced charts
    // (the registry's clones) a copy was opened of.
    bool m_oneCopyPerChart = false;
    std::set<QString> m_chartsFollowed;
};

} // namespace korrin
