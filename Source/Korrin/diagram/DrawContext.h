// What the chart drawer and its window show or do that only the floors
// above the diagrams know, handed down instead of asked for: whether the
// cursor is shown, the label of a traced loop, the truth of a condition for
// its tip and the cut of a running chart; and what the window tells them or
// asks them (it became the current chart, edits are refused while a chart
// is traced, the properties of an assignment).
//
// The chart window takes the context installed at start-up and hands it to
// its drawer; a drawer made on its own uses the installed one too. Until one
// is installed the built-in context answers: no cursor, loop labels 0/0, no
// cut, conditions evaluated on the model, nothing refused, no assignment
// dialog.
#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace korrin {

class IChartSeam;
class repAssignment;
class repCondExpression;
class repCondition;
class repInstLocation;
class repLSC;

// The cut of a running chart as the drawer draws it: its temperature and
// the current location of each of its slots, in slot order.
struct CutPicture {
    static constexpr int kCold = 1;
    static constexpr int kHot = 2;
    int temperature = kCold;
    std::vector<std::shared_ptr<repInstLocation>> locations;
};

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Drawing.
    // The chart cursor is drawn and can be hit.
    virtual bool ShowCursor() const { return false; }
    // The iteration and the limit the label of a traced loop shows; left
    // as they are when the loop is not being traced.
    virtual void LoopInfo(int loopId, int& iteration, int& limit) const;
    // The value (0 not determined, 1 false, 2 true) of a condition, with
    // its chart's default assumption, and of an assumption's expression.
    virtual int ConditionTruth(const repCondition& condition) const;
    virtual int ExpressionTruth(const repCondExpression& expression) const;
    // The cut the chart is running with; nullopt when it runs with none.
    virtual std::optional<CutPicture> Cut(const repLSC& chart) const;

    // The chart window.
    // The window's chart became the active one.
    virtual void ChartBecameCurrent(const std::shared_ptr<IChartSeam>& /*chart*/) {}
    // Edits of a chart are refused while a chart is being traced.
    virtual bool IsTracing() const { return false; }
    // Shows the properties of an assignment of the chart for editing.
    virtual void ViewAssignmentProperties(const std::shared_ptr<repLSC>& /*chart*/,
                                          const std::shared_ptr<repAssignment>& /*assignment*/) {}

    // The context windows take; nullptr puts the built-in one back.
    static void Install(std::shared_ptr<DrawContext> context);
    static std::shared_ptr<DrawContext> Installed();
};

} // namespace korrin
