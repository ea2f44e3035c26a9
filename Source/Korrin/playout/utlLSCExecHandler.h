// The step and super-step engine as the execution manager drives it. This
// first form performs an event only as far as the application goes: a step
// carries the played message into the application (a sent property message
// sets its object's value), local steps and conditions report no change,
// and a super-step has no system reaction to perform, so it ends at once
// and starts the clock timer again. Every step is recorded, so the callers'
// order of steps can be followed.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class IModelCheckManager;
class repMessage;
class utlExecUtils;

class utlLSCExecHandler {
public:
    // Event kinds.
    static constexpr int kSend = 1;
    static constexpr int kReceive = 2;

    struct StepRecord {
        std::shared_ptr<repMessage> msg;
        int evnt = 0;
    };

    void SetExecUtils(utlExecUtils* utils) { m_execUtils = utils; }

    // Performs the event; `msg` may be replaced by the engine. `manual` is
    // read at each use.
    void Step(std::shared_ptr<repMessage>& msg, int evnt, const bool& manual);
    // The system's reaction until no event is enabled; starts the clock
    // timer when it ends.
    void SuperStep(const bool& manual);
    // Settle assignments, loops and conditions; true when something changed.
    bool AdvanceLocalSteps(const bool& manual);
    bool PropagateConditions(const bool& manual);

    // The model checker whose run the next super-step follows (smart
    // play-out); kept until replaced.
    std::shared_ptr<IModelCheckManager> MCManager() const { return m_mcManager; }
    void SetMCManager(const std::shared_ptr<IModelCheckManager>& manager) { m_mcManager = manager; }

    const std::vector<StepRecord>& Steps() const { return m_steps; }
    int SuperSteps() const { return m_superSteps; }

private:
    utlExecUtils* m_execUtils = nullptr; // not owned
    std::shared_ptr<IModelCheckManager> m_mcManager;
    std::vector<StepRecord> m_steps;
    int m_superSteps = 0;
};

} // namespace korrin
