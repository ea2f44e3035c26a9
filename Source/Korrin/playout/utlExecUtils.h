// The operations the play-out engine shares: carrying a played message into
// the application, clearing the application's highlights, opening and
// closing chart windows while play-out runs, and showing a play-out message
// that waits for the user. Owned by the execution manager for its whole
// life; ShowCharts (whether play-out opens the windows of the charts it
// executes, True at start) keeps its value from one play-out to the next.
#pragma once

#include "clsSharedCharts.h"
#include "model/ElementKinds.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korrin {

class GrpLSC;
class ILSCElement;
class clsLSCCopy;
class clsLSCCut;
class clsRunningCopies;
class clsVarBindings;
class repLSC;
class repMessage;
class repVariable;
class utlCutHandler;

// One message with which a chart can start on an event: a temporary clone
// of the chart, the cut that reaches the message in it, and the clone's
// message. The record owns the clone's own variable objects: they are kept
// out of the symbol table (the clones of a search and the live copy made
// from one share a chart ID, and a clone would take over the table's
// variables of its ID), and dropping the record (or ReleaseVariables)
// removes exactly those objects from the table should any be there, never
// a variable of another chart that shares the key.
class clsMinMessageData {
public:
    clsMinMessageData() = default;
    ~clsMinMessageData();
    clsMinMessageData(const clsMinMessageData&) = delete;
    clsMinMessageData& operator=(const clsMinMessageData&) = delete;

    std::shared_ptr<clsLSCCut> Cut() const { return m_cut; }
    void SetCut(std::shared_ptr<clsLSCCut> cut) { m_cut = std::move(cut); }
    // Hands the cut over: the record holds none from then on.
    std::shared_ptr<clsLSCCut> TakeCut() { return std::exchange(m_cut, nullptr); }
    // The cut read in place: the record holds it.
    clsLSCCut* CutPtr() const { return m_cut.get(); }
    std::shared_ptr<repLSC> LSC() const { return m_lsc; }
    void SetLSC(std::shared_ptr<repLSC> lsc) { m_lsc = std::move(lsc); }
    // The chart read in place: the record holds it.
    repLSC* LSCPtr() const { return m_lsc.get(); }
    // Hands the chart over: the record holds none from then on.
    std::shared_ptr<repLSC> TakeLSC() { return std::exchange(m_lsc, nullptr); }
    std::shared_ptr<ILSCElement> Message() const { return m_message; }
    // The message read in place: the record holds it.
    const ILSCElement* MessagePtr() const { return m_message.get(); }
    void SetMessage(std::shared_ptr<ILSCElement> message) { m_message = std::move(message); }
    // Hands the message over: the record holds none from then on.
    std::shared_ptr<ILSCElement> TakeMessage() { return std::exchange(m_message, nullptr); }

    // The temporary chart's variable objects, deleted with the record.
    void SetOwnedVariables(std::vector<std::shared_ptr<repVariable>> variables) { m_variables = std::move(variables); }
    // Deletes them now (the step does so when it had to clone the clone).
    void ReleaseVariables();
    // Hands them over: the record then owns none and deletes nothing.
    std::vector<std::shared_ptr<repVariable>> TakeVariables();
    // An empty list for a record's variables, with the room of one given
    // back when there is one: a search and the copy it starts pass one list
    // on for every copy opened, which then spares its allocation.
    static std::vector<std::shared_ptr<repVariable>> VariableList();
    // Keeps the room of a list whose variables went elsewhere (it is
    // emptied) for VariableList.
    static void GiveBack(std::vector<std::shared_ptr<repVariable>>&& list);
    // A new, empty record: the room of one let go of by Recycle when there
    // is one (a step fills one record for every copy it opens).
    static std::unique_ptr<clsMinMessageData> Make();
    // Lets go of what the record holds, as dropping it does (its variables
    // first, then its message, chart and cut), and keeps its room for Make;
    // `record` is left empty.
    static void Recycle(std::unique_ptr<clsMinMessageData>& record);
    // Whether every variable the clone's elements use is one it made (the
    // table held none of its ID when it was made), so that a live copy can
    // take the clone over instead of cloning it again.
    bool OwnsAllVariables() const { return m_charge == Charge::OwnsAll; }
    void SetOwnsAllVariables(bool v) { m_charge = v ? Charge::OwnsAll : Charge::Shares; }
    // The chart the clone was made from, when the clone is one made afresh
    // (or a spare set back to one) with its constants bound and nothing
    // else done to it: a registry that lists that chart knows the compiled
    // chart of every such clone of it (clsRunningCopies::CarryChartIndex).
    // For a record on a shared chart, the listed chart it was made from.
    const repLSC* Source() const { return m_charge == Charge::SharedChart ? m_shared->Listed() : m_source; }
    void SetSource(const repLSC* source)
    {
        if (m_charge != Charge::SharedChart)
            m_source = source;
    }
    // The shared chart (see clsSharedCharts.h) the record's chart is, for
    // a hidden copy to run on; null when the chart is a clone of the
    // record's own. The record holds the chart without a share (see
    // clsSharedChart::Unowned) and owns no variables then.
    clsSharedChart* SharedChart() const { return m_charge == Charge::SharedChart ? m_shared : nullptr; }
    void SetSharedChart(clsSharedChart& shared)
    {
        m_charge = Charge::SharedChart;
        m_shared = &shared;
    }
    // The version at which SetCarriedCut told the record's cut stood in
    // place on the record's chart (0: none known); the chart's lifelines
    // are left as they are until a copy takes them over
    // (clsLSCCopy::TakeOver).
    unsigned long long CutInPlaceAt() const { return m_cutInPlaceAt; }
    void SetCutInPlaceAt(unsigned long long version) { m_cutInPlaceAt = version; }

private:
    std::shared_ptr<clsLSCCut> m_cut;
    std::shared_ptr<repLSC> m_lsc;
    std::shared_ptr<ILSCElement> m_message;
    std::vector<std::shared_ptr<repVariable>> m_variables;
    // Source, or the shared chart: which one the charge tells.
    union {
        const repLSC* m_source = nullptr;
        clsSharedChart* m_shared;
    };
    unsigned long long m_cutInPlaceAt = 0;
    // What the record's chart is to the copy made from it: a clone whose
    // variables may be the table's (a copy clones it again), one whose
    // variables are all its own (a copy takes it over), or a shared chart.
    enum class Charge : unsigned char { Shares, OwnsAll, SharedChart };
    Charge m_charge = Charge::Shares;
};

class utlExecUtils {
public:
    utlExecUtils();
    ~utlExecUtils();
    utlExecUtils(const utlExecUtils&) = delete;
    utlExecUtils& operator=(const utlExecUtils&) = delete;

    bool ShowCharts() const { return m_showCharts; }
    void SetShowCharts(bool v) { m_showCharts = v; }

    // The registry the engine works on (not owned).
    clsRunningCopies* RunningCopies() const { return m_runningCopies; }
    void SetRunningCopies(clsRunningCopies* copies) { m_runningCopies = copies; }

    // Carries a played message into the application: the object concerned
    // takes the value of a sent property message (event kind 1); a receive
    // sets nothing. With `highlight` the application's highlights are
    // cleared first and the object is highlighted afterwards.
    void ReflectMsgInApp(const repMessage& msg, int evnt, bool highlight);
    // Removes the highlight of every GUI and internal object (not the
    // clock's).
    void ClearApplication();

    // Chart windows, only for charts shown during execution: OpenChart
    // (also only while ShowCharts) shows the chart's window without making
    // it active and tiles the windows; CloseChart first shows the text with
    // "Closing diagram ..." and waits when the option PauseAtChartEnd is on
    // or the chart was traced successfully (4) or violated hot (5), then
    // closes the window and tiles the rest (an empty text is not shown).
    // MaximizeChart maximises the chart's window.
    void OpenChart(const std::shared_ptr<repLSC>& lsc);
    void CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message);
    void MaximizeChart(const repLSC& lsc);

    // A step opens and closes many windows. While a batch is open (see
    // WindowBatch) the windows are tiled once, when the outermost batch
    // ends, instead of after each window; a tiling still owed is done first
    // whenever the user is to see the windows placed: before a play-out
    // message waits, a window is maximised or a chart is centred. The final
    // placement is the one tiling after each window gives.
    class WindowBatch {
    public:
        // Inline: every step opens one.
        explicit WindowBatch(utlExecUtils* utils) : m_utils(utils)
        {
            if (m_utils)
                ++m_utils->m_windowBatches;
        }
        ~WindowBatch()
        {
            if (m_utils && --m_utils->m_windowBatches == 0)
                m_utils->TileOwedWindows();
        }
        WindowBatch(const WindowBatch&) = delete;
        WindowBatch& operator=(const WindowBatch&) = delete;

    private:
        utlExecUtils* m_utils;
    };
    // Tiles the windows now when a batch left it owed.
    void TileOwedWindows();

    // Bring a played message's sending (event kind 1) or receiving end, or
    // an element's centre, into view in its chart window; only while
    // ShowCharts and for charts shown during execution. A forbidden message
    // or condition makes the chart show its forbidden area.
    void CenterMessage(const repMessage& msg, int evnt);
    void CenterElement(repLSC& lsc, const ILSCElement& elem);
    // A cold forbidden message or condition whose scope is a subchart ends
    // that subchart: it becomes inactive and the copy moves before its end
    // marker; in step mode the element and the end are marked, shown and
    // `text` waits for the user.
    void InterruptSubchart(clsLSCCopy& copy, ILSCElement& forbidden, ExecMark markMode, const QString& text,
                           const bool& manual);

    // The chart messages the event can be matched with: on each searched
    // lifeline (the sender's for a send, the receiver's for a receive; a
    // concrete instance of the object, else the symbolic instances of its
    // class), the message at the next location when `cutOnly`, else every
    // later message up to the lifeline's end. One clone of `context` serves
    // all candidates of one lifeline. `context` may be null.
    std::vector<std::shared_ptr<ILSCElement>> FindUnifiableMsg(const repLSC& lsc, const repMessage& msg, int evnt,
                                                               const clsVarBindings* context, const clsLSCCut& cut,
                                                               bool cutOnly, int unificationPolicy);
    // The same into `found` (emptied first), for a caller that asks on every
    // step and keeps the vector. With `unified`, when the search found one
    // message alone, the last candidate its lifeline's clone of `context`
    // met, and neither it nor the event has a function term or a method
    // call, `unified` is given that clone (its own content goes in exchange)
    // and the answer is true: it holds what unifying the event with the
    // message in `context` would make, so the caller may take it instead of
    // unifying again. False otherwise: what `unified` then holds is of no
    // use.
    // `known` may name, by instance number from 1 (0: not known), the
    // chart's lifelines for the event's sender and receiver objects where
    // the caller knows each is the only lifeline that can stand for its
    // object: a named lifeline that stands for the object is taken without
    // looking at the others.
    struct KnownLifelines {
        int sender; // value-initialised to 0 by the default below
        int receiver;
    };
    bool FindUnifiableMsg(const repLSC& lsc, const repMessage& msg, int evnt, const clsVarBindings* context,
                          const clsLSCCut& cut, bool cutOnly, int unificationPolicy,
                          std::vector<std::shared_ptr<ILSCElement>>& found, clsVarBindings* unified = nullptr,
                          const KnownLifelines& known = KnownLifelines{});
    // The same, with the messages found read in place (their chart holds
    // them), for a caller that only reads them while the chart stands.
    bool FindUnifiableMsg(const repLSC& lsc, const repMessage& msg, int evnt, const clsVarBindings* context,
                          const clsLSCCut& cut, bool cutOnly, int unificationPolicy,
                          std::vector<const ILSCElement*>& found, clsVarBindings* unified = nullptr,
                          const KnownLifelines& known = KnownLifelines{});
    // Whether that search at the cut alone with binding, in the chart of the
    // copy the event is a message of (the caller knows that copy; the event
    // is asked of no other), would find the event alone, and unifying the
    // event with itself would leave any bindings as they are: both its
    // lifelines are concrete and named in `known` (the chart's own lifelines
    // of the message), the searched one (the sender's for a send, else the
    // receiver's) stands right before it at the cut, it is not synchronous,
    // and it is a plain label or sets a property to a bound variable or from
    // the clock. A caller may then take the event as found in `lsc` without
    // searching and without unifying it. False tells nothing: the search is
    // to be made.
    bool FindsItselfAlone(const repLSC& lsc, const repMessage& msg, int evnt, const clsLSCCut& cut,
                          const KnownLifelines& known) const;
    // The messages with which the chart can start on the event (inside its
    // prechart when it has one), each on a temporary clone of the chart
    // with the cut that reaches it by elements that need no event.
    // `keptStart` is the chart's start cut (utlCutHandler::StartCut of the
    // chart as it stands) when the caller keeps it; without it the start
    // cut is made.
    std::vector<std::unique_ptr<clsMinMessageData>> MinimalMsgInChart(const repLSC& lsc, const repMessage& msg,
                                                                      int evnt, clsVarBindings* context,
                                                                      const clsLSCCut* keptStart = nullptr);
    // The same, written to `records` (emptied first), so that a caller that
    // keeps a vector for them spares its allocation.
    void MinimalMsgInChart(const repLSC& lsc, const repMessage& msg, int evnt, clsVarBindings* context,
                           const clsLSCCut* keptStart, std::vector<std::unique_ptr<clsMinMessageData>>& records);
    // The same for the step's search of `listed`, a chart its registry
    // lists (and holds): while play-out shows no charts (ShowCharts false),
    // a copy of it opens on the listed chart's shared chart when that is
    // plain (see clsSharedCharts.h), and each record found is on that
    // chart.
    void ListedStartsInChart(const std::shared_ptr<repLSC>& listed, const repMessage& msg, int evnt,
                             clsVarBindings* context, const clsLSCCut* keptStart,
                             std::vector<std::unique_ptr<clsMinMessageData>>& records);
    // The shared charts of this play-out's hidden copies; they go when
    // play-out ends or starts again (DropSharedCharts).
    clsSharedCharts& SharedCharts() { return m_sharedCharts; }
    void DropSharedCharts() { m_sharedCharts.Drop(); }
    // Passes `elem` in the live copy: pauses first in step mode (a
    // condition or assignment with a breakpoint switches step mode on),
    // moves to the main chart at the prechart's end, and at the main
    // chart's end removes the copy and, with ShowCharts, marks and closes
    // its chart. `finished` tells whether the copy ended.
    void AdvanceCopyElem(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished);
    // AdvanceCopyElem for a message out of step mode (a message has no
    // breakpoint of its own to stop at): the matched messages of a step.
    void AdvanceCopyPastMessage(clsLSCCopy& copy, const repMessage& msg);
    // Switches the engine to step mode (the execution manager installs it).
    void SetStepModeSwitch(std::function<void()> stepModeSwitch) { m_stepModeSwitch = std::move(stepModeSwitch); }
    // Switches the engine to step mode (a breakpoint was reached).
    void SwitchToStepMode()
    {
        if (m_stepModeSwitch)
            m_stepModeSwitch();
    }

    // Shows the play-out message and returns when the user confirmed it
    // (or Stop or Exit closed it); ShowingMessage is on meanwhile. While the
    // running work is ending, shows nothing.
    void ShowModalessMsgBox(const QString& text);

private:
    // The chart ID a temporary clone takes: the registry's next free copy
    // chart ID; the first copy chart ID when every copy number is held
    // (`numberFree` false), which another chart holds then.
    const QString& TemporaryChartID(bool* numberFree = nullptr) const;
    // Tiles the chart windows, or owes it to the end of the open batch.
    void tileWindows();
    // AdvanceCopyElem, made for a message out of step mode when `message`.
    template <bool message>
    void advanceCopy(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished);

    bool m_showCharts = true;
    int m_windowBatches = 0;
    // FindUnifiableMsg into either kind of list.
    template <class Found>
    bool findUnifiable(const repLSC& lsc, const repMessage& msg, int evnt, const clsVarBindings* context,
                       const clsLSCCut& cut, bool cutOnly, int unificationPolicy, Found& result,
                       clsVarBindings* unified, const KnownLifelines& known);

    bool m_tilingOwed = false;
    clsRunningCopies* m_runningCopies = nullptr;
    std::unique_ptr<utlCutHandler> m_cutHandler;
    // The drawer that works out where an element stands, for centring,
    // and the managers' generation it was made in.
    GrpLSC& centringDrawer();
    std::unique_ptr<GrpLSC> m_grpLSC;
    unsigned m_grpLSCGeneration = 0;
    // The bindings a search's lifeline unifies its candidates on, made
    // again from the context for each lifeline instead of a new clone; a
    // search that begins while another holds them makes a clone of its own.
    std::unique_ptr<clsVarBindings> m_searchBindings;
    bool m_searchBindingsHeld = false;
    // The candidates of MinimalMsgInChart's search, kept to spare their
    // allocation, and whether a search has them.
    std::vector<const ILSCElement*> m_startCandidates;
    bool m_startCandidatesHeld = false;
    std::function<void()> m_stepModeSwitch;
    // MinimalMsgInChart, for the listed chart `listed` when given
    // (ListedStartsInChart).
    void startsInChart(const repLSC& lsc, const std::shared_ptr<repLSC>* listed, const repMessage& msg, int evnt,
                       clsVarBindings* context, const clsLSCCut* keptStart,
                       std::vector<std::unique_ptr<clsMinMessageData>>& records);
    // The record of a start at `candidate` (a message of the listed chart
    // the shared chart was made from) on `shared`'s chart, from `cut`, the
    // listed chart's start cut; null when the message cannot start it.
    std::unique_ptr<clsMinMessageData> sharedStart(clsSharedChart& shared, const ILSCElement& candidate,
                                                   const repMessage& msg, int evnt, clsVarBindings* context,
                                                   const clsLSCCut& cut);
    clsSharedCharts m_sharedCharts;
};

} // namespace korrin
