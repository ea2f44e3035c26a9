// What smart play-out uses of the model checker: a new manager for each
// check computes a super-step from the current state, or a run that
// satisfies a chart the user chooses, and keeps the run it found. Start-up
// installs the factory of the model-check manager (modelcheck/); without
// one a manager yields no run.
#pragma once

#include <functional>
#include <memory>

namespace korrin {

class clsRunEvent;

class IModelCheckManager {
public:
    virtual ~IModelCheckManager() = default;
    virtual void ComputeSuperStep() = 0;
    // From any configuration (anyConf) or from the current one.
    virtual void SatisfyLSC(bool anyConf) = 0;
    // The number of events of the run found; 0 when there is none.
    virtual int MCEvents() const = 0;
    // Whether the last check loaded a run (an empty one included).
    virtual bool HasRun() const { return MCEvents() > 0; }
    // The run's event at `index` (from 1); null when it cannot be built.
    virtual std::shared_ptr<clsRunEvent> GetEvent(int index) const
    {
        (void)index;
        return nullptr;
    }
};

class ModelCheckers {
public:
    using Factory = std::function<std::shared_ptr<IModelCheckManager>()>;
    // A new manager from the installed factory.
    static std::shared_ptr<IModelCheckManager> Create();
    // Installs a factory (null: the one that yields no run) and returns the
    // one it replaces.
    static Factory Install(Factory factory);
    // Ends every check that runs, and every process a check started, as
    // the check's Cancel does: play-out's end and the program's end call it.
    // Start-up installs what does it (null: nothing).
    static void CancelChecks();
    static std::function<void()> InstallCancel(std::function<void()> cancel);
};

} // namespace korrin
