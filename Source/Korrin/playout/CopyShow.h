// What play-out writes on a copy's chart for the chart's window alone.
//
// The marks of elements and lifelines (where a copy stands, what a step
// matched, what waits for the user), a loop construct's highlight while its
// question is asked, and the announcement that a chart changed
// (repLSC::NotifyLSCUpdated, which only redraws the chart's window) are read
// by the chart windows' drawers (diagram/) and nothing else: no part of the
// engine, the smart play-out's view of the copies, the runs or the symbol
// table reads them back. Play-out writes them on a copy's chart through
// CopyShow, which writes them only where a window can show the chart: while
// charts are shown (ShowCharts) and the chart is shown during execution,
// the two conditions OpenChart opens a copy's window on. Both stand for a
// copy's whole life: ShowCharts cannot change while play-out runs, and a
// copy's chart takes the flag from its listed chart when it is made (a
// chart set back as a spare too), never to change. Every other window of a
// chart shows a listed chart, the played chart or the traced one, never a
// copy's. So a copy no window can show keeps its marks at rest and its
// highlight off for its whole life, and a split or a spare made from its
// chart starts at rest, as a clone does anyway.
//
// An assignment's stored value is the same: play-out computes the value
// where it assigns it (repAssignment::ComputedValue) and stores it on the
// assignment only through CopyShow. Of a computed value (a function, a
// property, the time) nothing reads the stored text back but the code that
// stored it: the diagram and the texts show the source, the variable its own
// value; the literal, the one stored value shown, play-out never changes.
//
// The chart's ExecState, drawn by its window and read by CloseChart to
// choose whether to pause, is written whenever charts are shown, as ever:
// it is written only as a copy ends (and as a traced copy opens), and
// CloseChart, called only while charts are shown, reads it first.
#pragma once

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "utlExecUtils.h"

namespace korrin {

class CopyShow {
public:
    // For the chart of a copy (null: no chart, which no window shows).
    // Without the engine's utilities (a handler made alone) every write is
    // made, as before: nothing tells that the chart is not shown.
    CopyShow(const utlExecUtils* utils, repLSC* chart)
        : m_chart(chart)
        , m_charts(!utils || utils->ShowCharts())
        , m_shown(m_charts && chart && chart->ShowInExecution())
    {
    }

    // Whether a window can show a copy's `chart`.
    static bool Shown(const utlExecUtils& utils, const repLSC* chart)
    {
        return utils.ShowCharts() && chart && chart->ShowInExecution();
    }

    bool Shown() const { return m_shown; }

    void Mark(ILSCElement& element, ExecMark mark) const
    {
        if (m_shown)
            element.SetMark(mark);
    }
    void Mark(repInstance& line, ExecMark mark) const
    {
        if (m_shown)
            line.SetMark(mark);
    }
    void Highlight(repSubLSC& construct, int highlight) const
    {
        if (m_shown)
            construct.SetHighlighted(highlight);
    }
    // The value play-out assigned (see above).
    void Assigned(repAssignment& assignment, const QString& value) const
    {
        if (m_shown)
            assignment.SetValue(value);
    }
    // The chart's state (see above).
    void State(int state) const
    {
        if (m_charts && m_chart)
            m_chart->SetExecState(state);
    }
    // Announces the chart's change to its window.
    void Updated() const
    {
        if (m_shown)
            m_chart->NotifyLSCUpdated();
    }

private:
    repLSC* m_chart;
    bool m_charts;
    bool m_shown;
};

} // namespace korrin
