// What operations in progress hold in a chart. An operation that keeps
// elements or lifelines of a chart between two user actions (play-in's open
// constructs, a message drawn between its two presses, the lifelines an open
// assignment or condition dialog has chosen, the element an open property
// dialog edits) is an OperationHold: it registers while it lives and says,
// when asked, what it holds in a chart.
//
// Every removal of chart content (the model's own DeleteElement,
// DeleteInstance and DeleteGraphicElem, a chart or a use case leaving the
// work) runs inside a DeleteScope, whatever door it came through: the scope
// notes what every operation holds in the chart before the removal, and
// afterwards a new element's place follows the element it came after (or,
// that gone, the nearest one before or after it that stayed), and each
// operation that lost something lets go of it: it ends (play-in stops
// recording into a deleted construct, a drawn message is dropped, a dialog
// whose element went is cancelled) or drops what went (a dialog's
// lifeline) and says so in one sentence; the user is told once, through the
// prompt service. What was deleted as a consequence (a message with its
// lifeline, a construct with its contents) counts as deleted. Scopes nest: a
// scope made while another is open notes its chart in the outermost one,
// and only that one settles, so one removal tells the user once. A chart
// that leaves the work as a whole (ChartGoes) takes with it everything
// operations hold in it.
//
// Every insertion into a chart's order goes through the chart
// (repLSC::insertInto), which tells ElementInserted: a new element's place
// below the insertion moves one on with the elements there, so an element
// being made keeps its place after what was recorded before it, whatever
// is inserted above it meanwhile (a prechart, a message drawn at the top).
//
// "Still in the chart" means the same object, not the same ID: a lifeline
// added later may take a deleted one's ID. InChart and LifelineInChart answer
// it, also for the check an operation makes once more when its element
// enters the chart.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class ILSCElement;
class repInstance;
class repLSC;

class OperationHold {
public:
    // A new element not yet in the chart, whose display order and row are
    // the place it will take in the main order (or the forbidden list).
    struct Place {
        std::shared_ptr<ILSCElement> element;
        bool forbidden = false;
    };
    struct Held {
        std::vector<std::shared_ptr<ILSCElement>> elements;
        std::vector<std::shared_ptr<repInstance>> lifelines;
        std::vector<Place> places;
        // The chart as a whole (play-in recording into it): lost only when
        // the chart leaves the work.
        bool chart = false;
        bool Empty() const { return elements.empty() && lifelines.empty() && places.empty() && !chart; }
    };

    // Registers the operation; the destructor takes it out.
    OperationHold();
    virtual ~OperationHold();
    OperationHold(const OperationHold&) = delete;
    OperationHold& operator=(const OperationHold&) = delete;

    // What the operation holds in the chart now (nothing when it holds
    // nothing there).
    virtual Held HeldIn(const repLSC& chart) const = 0;
    // Some of what it held left the chart: the operation lets go of it and
    // returns what the user is told, or an empty text. With `lost.chart`
    // the chart itself left the work: everything held in it went.
    virtual QString Release(const repLSC& chart, const Held& lost) = 0;
};

class OperationHolds {
public:
    // Whether the chart holds this very element (in its main order or its
    // forbidden elements) or this very lifeline.
    static bool InChart(const repLSC& chart, const ILSCElement& element);
    static bool LifelineInChart(const repLSC& chart, const repInstance& lifeline);

    // The element entered the chart's main order (or its forbidden list)
    // at its display order, and what stood there from then on moved one
    // on: each place of a new element beyond it moves with them, one on
    // and down by the element's rows. A place at the element's own display
    // order stays (the element made first goes first).
    static void ElementInserted(const repLSC& chart, const ILSCElement& element, bool forbidden);

    // Around a removal in one chart: made before, Settle (or the
    // destructor) after. A scope made while another is open only notes its
    // chart in the outermost one, which settles for both.
    class DeleteScope {
    public:
        explicit DeleteScope(const repLSC& chart);
        ~DeleteScope();
        DeleteScope(const DeleteScope&) = delete;
        DeleteScope& operator=(const DeleteScope&) = delete;
        // Each operation that lost something lets go of it; the user is
        // told once. The sentences told (also when none is shown); nothing
        // for a nested scope.
        QStringList Settle();
        // The chart leaves the work (deleted with its use case or alone);
        // what operations hold in it is lost when the open scope settles.
        // Only inside a scope of the chart.
        static void ChartGoes(const repLSC& chart);

    private:
        struct Entry {
            OperationHold* hold;
            OperationHold::Held held;
        };
        // An element of the chart's order as it stood before the deletion.
        struct Row {
            std::shared_ptr<ILSCElement> element;
            int position;
        };
        // What was noted of one chart.
        struct Noted {
            const repLSC* chart = nullptr;
            std::vector<Entry> entries;
            std::vector<Row> main;
            std::vector<Row> forbidden;
            bool gone = false;
        };
        void note(const repLSC& chart);
        static void movePlace(const Noted& noted, const OperationHold::Place& place);
        static void release(Noted& noted, QStringList& told);

        DeleteScope* m_outer = nullptr;
        std::vector<Noted> m_charts;
        bool m_settled = false;
    };

    // The title of the notice.
    static QString NoticeTitle();

private:
    friend class OperationHold;
    static std::vector<OperationHold*>& registered();
};

} // namespace korrin
