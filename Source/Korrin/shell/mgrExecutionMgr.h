// Stand-in for the play-out engine, reduced to what the main window's play
// modes and menus need: starting and ending an execution (which starts and
// stops the clock timer), the step mode, the executed-charts switch, and the
// satisfy and execution-configuration commands, which are counted only
// until play-out exists.
#pragma once

#include "core/Singletons.h"
#include "utlExecUtils.h"

#include <QObject>

namespace korrin {

class mgrExecutionMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kExecutionMgr;

    // Rebuilds play-out's lists (none yet) and starts the clock timer.
    void InitExecution();
    // Drops what InitExecution made and stops the clock timer; also when no
    // execution was started.
    void EndExecution();
    bool Executing() const { return m_executing; }
    int InitCount() const { return m_inits; }
    int EndCount() const { return m_ends; }

    // Step mode: True stops before each step. Setting it announces the
    // change (the main window's toolbar follows it), then stops the clock
    // timer when True and starts it when False.
    bool Manual() const { return m_manual; }
    void SetManual(bool manual);

    utlExecUtils& ExecUtils() { return m_execUtils; }

    // Searches a run that satisfies a chart and plays it; expects
    // play-out. Not built yet: keeps the option PlayOutModelCheck as it was
    // and records the call.
    void SatisfyLSC(bool anyConfiguration);
    int SatisfyCount() const { return m_satisfied; }
    bool LastSatisfyAnyConfiguration() const { return m_lastAny; }
    // The play mode at the last SatisfyLSC.
    int SatisfyPlayMode() const { return m_satisfyMode; }

    // The execution-configuration dialog (not built yet: counted).
    void SetExecutionConfiguration() { ++m_execConf; }
    int ExecutionConfigurationCount() const { return m_execConf; }

signals:
    void ManualChanged(bool manual);

private:
    utlExecUtils m_execUtils;
    bool m_manual = false;
    bool m_executing = false;
    int m_inits = 0;
    int m_ends = 0;
    int m_satisfied = 0;
    bool m_lastAny = false;
    int m_satisfyMode = -1;
    int m_execConf = 0;
};

} // namespace korrin
