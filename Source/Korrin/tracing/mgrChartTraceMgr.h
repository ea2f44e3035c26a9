// Chart tracing: walks one chart, the chart of the current diagram, element
// by element at the user's pace. Each step highlights the next element,
// marks the GUI objects it concerns, sets a message's value on its GUI
// object and plays the message through play-out (so the universal charts
// react), and stores an assignment's value. Where the chart leaves a choice
// open (a condition that cannot be evaluated, an if-condition that cannot,
// a loop without a fixed count) the user answers the "User Call" question.
// A false hot condition aborts the trace.
//
// Positions are display orders in the chart's main element list: NextPos is
// the element the next step traces (0 once the trace is over), CurPos the
// element traced last (0 before the first step; the manager is tracing
// while it is not 0). The loop stack holds one entry per loop the trace is
// inside, innermost on top; it grows as needed.
//
// The manager owns the "Chart Trace" tool window, made by the factory the
// user interface installs. Every Back to Start, Close and Trace Chart
// restarts play-out's state (mgrExecutionMgr::InitExecution).
//
// From Trace Chart until Close the trace holds its chart as play-out holds
// the charts it plays: in design the engine counts the charts in play
// (mgrExecutionMgr::SetChartsHeldInDesign), so the model refuses to delete
// its chart or the use case holding it, to delete an element and to change
// a chart's kind, whatever door asks, naming Chart Trace
// (ChartHooks::TracerInDesign, which InstallChartHooks answers). Another
// chart may be deleted: the trace holds every chart as an operation in
// progress (OperationHold), and when another chart leaves the work the
// trace goes back to its start, which builds play-out's lists again from
// the specification without it (the user is told when a trace under way
// started again). Where its own chart may still leave the work (play-in),
// the trace ends with one notice when the chart goes. It also holds the
// work (WorkHolders): a command that replaces the work closes the trace
// first, and the chart is let go.
#pragma once

#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "model/OperationHolds.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IChartTraceWindow;
class ILSCElement;
class IAppObject;
class repCondition;
class repLSC;
class repMessage;
class repSubLSC;

class mgrChartTraceMgr : public OperationHold {
public:
    static constexpr int kReleaseOrder = release_order::kChartTraceMgr;

    // Counts given or asked are kept in 0..32767.
    static constexpr int kMaxLoopCount = 32767;

    struct LoopEntry {
        std::shared_ptr<repSubLSC> LoopSubLSC;
        int MaxTimes = 0;
        int Iteration = 0;
        bool AskAgain = false;
    };

    using WindowFactory = std::function<std::unique_ptr<IChartTraceWindow>(mgrChartTraceMgr&)>;
    // Installs the maker of the tool window (the user interface at
    // start-up); an empty one leaves the trace without a window.
    static void SetWindowFactory(WindowFactory factory);

    mgrChartTraceMgr();
    ~mgrChartTraceMgr() override;
    mgrChartTraceMgr(const mgrChartTraceMgr&) = delete;
    mgrChartTraceMgr& operator=(const mgrChartTraceMgr&) = delete;

    std::shared_ptr<repLSC> CurrentLSC() const { return m_lsc; }
    void SetCurrentLSC(const std::shared_ptr<repLSC>& lsc) { m_lsc = lsc; }

    // Takes play-in's current chart, goes back to its start and shows the
    // tool window on top. Refused with a message when there is no current
    // chart or it has no elements.
    void TraceChart();
    // While tracing, puts the chart's cursor before the element traced last.
    void SetCursorAtCurrentPosition();
    // Clears the highlights, undoes the showing of the last element, empties
    // the loop stack, sets the next position to the first element and
    // restarts play-out's state.
    void BackToStart();
    // Starts tracing at the chart's cursor; refused with a warning at the
    // end of the chart, in the forbidden area and inside a loop.
    void GotoCursor();
    // One step of the trace (continuing at once over end markers, prechart
    // and else starts, and over assignments, conditions and if-then starts
    // unless the pause options say otherwise).
    void PlayNext();
    // Back to the start, then the window hides.
    void Close();

    // The iteration in progress and the count of the loop with that ID, from
    // the lowest stack entry of it; the outputs stay as they are when the
    // loop is not on the stack.
    void GetLoopInfo(int loopID, int& curIteration, int& maxTimes) const;
    bool IsTracing() const { return m_curPos != 0; }
    // From Trace Chart until Close: the trace holds its chart.
    bool IsOpen() const { return m_open; }

    int NextPos() const { return m_nextPos; }
    int CurPos() const { return m_curPos; }
    int StackTop() const { return static_cast<int>(m_stack.size()); }
    const LoopEntry& StackEntry(int position) const { return m_stack.at(static_cast<size_t>(position - 1)); }
    bool HotConditionFailed() const { return m_hotConditionFailed; }

    // The tool window, made on first need; nullptr without a factory.
    IChartTraceWindow* Window();

    // Texts and the caption of the trace's messages.
    static QString WarningCaption() { return QStringLiteral("Chart-Trace Warning"); }
    static QString TraceOverText() { return QStringLiteral("Chart-Trace is over."); }
    static QString HotFailedText() { return QStringLiteral("Hot condition failed. Run is aborted."); }
    static QString NoChartText() { return QStringLiteral("There is no current chart to trace. Open a chart first."); }
    static QString EmptyChartText() { return QStringLiteral("The chart has no elements to trace."); }
    static QString CursorAtEndText() { return QStringLiteral("Cursor is at the end of the chart."); }
    static QString CursorForbiddenText()
    {
        return QStringLiteral("Tracing can not begin in the forbidden area!");
    }
    static QString InsideLoopText() { return QStringLiteral("Tracing can not begin inside a loop!"); }
    static QString ChartGoneText() { return QStringLiteral("The chart being traced was deleted: Chart Trace closed."); }
    // A trace under way started again because another chart left the work.
    static QString OtherChartGoneText(const QString& gone);

    // Answers ChartHooks::TracerInDesign: the trace, named "Chart Trace",
    // with its chart, from Trace Chart until Close while the play mode is
    // design. Called once at start-up.
    static void InstallChartHooks();

    // OperationHold: every chart as a whole, from Trace Chart until Close
    // (play-out's lists hold them all); when the traced chart leaves the
    // work the trace closes, when another one does it goes back to its
    // start.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

private:
    std::shared_ptr<ILSCElement> elementAt(int displayOrder) const;
    void showElement(const std::shared_ptr<ILSCElement>& element);
    void hideElement(const std::shared_ptr<ILSCElement>& element);
    // The GUI object a message shows on: the receiver's when the sender is
    // the User or the Env, else the sender's; nullptr when it is no GUI
    // object.
    static std::shared_ptr<IAppObject> messageObject(const repMessage& msg);
    void showTraceOver();
    // Computes NextPos after the element at NextPos was traced.
    void findNextElement();
    bool conditionHolds(const repCondition& condition, const QString& question);
    int loopCount(const repSubLSC& loop, bool& askAgain);
    // Leaving the body of the construct of `element` (or the construct
    // itself), with the loop bookkeeping; nullptr when it has none.
    std::shared_ptr<repSubLSC> leaveConstruct(const std::shared_ptr<ILSCElement>& element);
    // Counts an iteration on the top entry; true when the entry was removed.
    bool countIteration();
    int continueAfter(const std::shared_ptr<repSubLSC>& construct) const;
    int elementAfterConstruct(const repSubLSC& construct) const;
    static bool isLastInOwner(const ILSCElement& element);
    bool insideLoop(const ILSCElement& element) const;
    // Whether a step continues at once over the element just traced.
    bool continuesOver(const ILSCElement& element) const;

    // Holds the traced chart (Trace Chart) or lets it go (Close).
    void hold(bool open);

    bool askBoolean(const QString& question);
    int askLoopCount(const QString& question, bool askAgainPreset, int proposed, bool& askAgain);
    void warn(const QString& text) const;

    std::shared_ptr<repLSC> m_lsc;
    int m_nextPos = 0;
    int m_curPos = 0;
    std::vector<LoopEntry> m_stack;
    bool m_hotConditionFailed = false;
    bool m_open = false;
    std::unique_ptr<IChartTraceWindow> m_window;
    WorkHolders::Registration m_holder;
};

} // namespace korrin
