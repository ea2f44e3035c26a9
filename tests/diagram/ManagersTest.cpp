// The highlight stack, the multi-selection and the click broker.
#include "DiagramTestSupport.h"

#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/repInstLocation.h"

#include <QSignalSpy>

namespace korrin::test {
namespace {

class ManagersTest : public DiagramFixture {
protected:
    // A chart with instances A and B and `count` messages between them.
    std::shared_ptr<repLSC> ChartWith(int count)
    {
        auto chart = PlainChart();
        auto a = Inst(*chart, Obj(1));
        auto b = Inst(*chart, Obj(2));
        for (int i = 0; i < count; ++i)
            messages.push_back(Msg(*chart, a, b, QStringLiteral("m%1").arg(i)));
        return chart;
    }
    // Filled by ChartWith and not emptied between calls, so a second call in one test would append
    // its messages after those of the first chart.
    std::vector<std::shared_ptr<repMessage>> messages;
};

// An element is pushed together with the constructs round it, and entries are matched by ID. The
// repaint count is followed from step to step to show which calls signal the chart.
TEST_F(ManagersTest, HighlightingPushesTheElementAndEveryEnclosingConstruct)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    auto top = Msg(*chart, a, b);
    Begin(*chart, LSCKind::SubChart);
    Begin(*chart, LSCKind::SubChart);
    auto inner = Msg(*chart, a, b);
    End(*chart);
    End(*chart);
    auto& highlight = Singletons::Get<mgrHighlightMgr>();
    // The highlight manager signals the chart set here, so without this call the spy below would
    // count nothing for this chart.
    highlight.SetLSC(chart);
    QSignalSpy repaints(chart.get(), &repLSC::LSCUpdated);
    highlight.HighlightElement(top, mgrHighlightMgr::kTraced);
    EXPECT_EQ(highlight.Count(), 1);
    highlight.HighlightElement(inner, mgrHighlightMgr::kUnderConstruction);
    // The message at the top level added one entry; the inner message adds itself and the two
    // nested subcharts, 1 + 3 = 4.
    EXPECT_EQ(highlight.Count(), 4);
    // One repaint for a call, however many entries it pushes.
    EXPECT_EQ(repaints.count(), 2);
    EXPECT_EQ(highlight.IsHighlighted(*top), mgrHighlightMgr::kTraced);
    // The enclosing subchart has the type given for the message inside it.
    EXPECT_EQ(highlight.IsHighlighted(*inner->OwnerSubLSC()), mgrHighlightMgr::kUnderConstruction);

    // Another chart's element with the same ID counts as the same.
    auto other = ChartWith(1);
    // The check below makes sense only if both charts hand out the same ID to these two messages.
    ASSERT_EQ(messages[0]->ID(), top->ID());
    EXPECT_EQ(highlight.IsHighlighted(*messages[0]), mgrHighlightMgr::kTraced);

    highlight.ClearElement(*top);
    EXPECT_EQ(highlight.Count(), 3);
    EXPECT_EQ(highlight.IsHighlighted(*top), 0);
    highlight.ClearElement(*top); // no entry: unchanged, still repaints
    EXPECT_EQ(highlight.Count(), 3);
    EXPECT_EQ(repaints.count(), 4);
    // The argument decides whether the chart is repainted: false leaves the count at 4, while true
    // further down raises it to 5 even though the stack is already empty.
    highlight.ClearAllElements(false);
    EXPECT_EQ(highlight.Count(), 0);
    EXPECT_EQ(repaints.count(), 4);
    highlight.ClearElement(*top); // empty: not even a repaint
    EXPECT_EQ(repaints.count(), 4);
    highlight.ClearAllElements(true);
    EXPECT_EQ(repaints.count(), 5);
}

// The stack takes 20 entries, so of the 22 messages the last two are dropped without replacing an
// older one. A dropped push is not remembered: messages[21] has to be highlighted again once there
// is room.
TEST_F(ManagersTest, TheHighlightStackIgnoresPushesPastTwentyEntries)
{
    auto chart = ChartWith(22);
    auto& highlight = Singletons::Get<mgrHighlightMgr>();
    for (const auto& m : messages)
        highlight.HighlightElement(m, mgrHighlightMgr::kTraced);
    EXPECT_EQ(highlight.Count(), mgrHighlightMgr::kCapacity);
    // Index 19 is the twentieth and last entry to fit; index 20 is the first one refused.
    EXPECT_EQ(highlight.IsHighlighted(*messages[19]), mgrHighlightMgr::kTraced);
    EXPECT_EQ(highlight.IsHighlighted(*messages[20]), 0);
    // Clearing one frees a place; entries above it keep their types.
    highlight.ClearElement(*messages[0]);
    highlight.HighlightElement(messages[21], mgrHighlightMgr::kUnderConstruction);
    EXPECT_EQ(highlight.IsHighlighted(*messages[21]), mgrHighlightMgr::kUnderConstruction);
    // Removing the lowest entry must take its type along with it, otherwise the remaining types
    // would be off by one.
    EXPECT_EQ(highlight.IsHighlighted(*messages[1]), mgrHighlightMgr::kTraced);
}

TEST_F(ManagersTest, ClicksFollowTheShiftAndCtrlRule)
{
    auto chart = ChartWith(3);
    auto& select = Singletons::Get<mgrMultiSelectMgr>();
    QSignalSpy updated(&select, &mgrMultiSelectMgr::SelectionUpdated);
    const auto m0 = messages[0];
    const auto m1 = messages[1];
    const auto m2 = messages[2];
    struct Step {
        std::shared_ptr<IgrpElem> element;
        int shift;
        QList<int> selectedIDs;
    };
    // The steps build on each other, each starting from the selection the one before left. Shift
    // adds and Ctrl toggles, so the second click on m1 removes it. The modifiers count as one
    // exact value: Shift with Ctrl, or Alt with Shift, acts like a plain click and replaces the
    // selection. A plain click on empty space clears it.
    const Step steps[] = {
        {m0, 0, {m0->ID()}},
        {m0, 0, {m0->ID()}},                      // the only selected element stays selected
        {m1, mgrMultiSelectMgr::kShift, {m0->ID(), m1->ID()}},
        {m2, mgrMultiSelectMgr::kCtrl, {m0->ID(), m1->ID(), m2->ID()}},
        {m1, mgrMultiSelectMgr::kCtrl, {m0->ID(), m2->ID()}},
        {nullptr, mgrMultiSelectMgr::kCtrl, {m0->ID(), m2->ID()}}, // empty space with Ctrl keeps it
        {m1, mgrMultiSelectMgr::kShift + mgrMultiSelectMgr::kCtrl, {m1->ID()}},
        {m2, mgrMultiSelectMgr::kAlt + mgrMultiSelectMgr::kShift, {m2->ID()}},
        {nullptr, 0, {}},
    };
    int events = 0;
    for (const Step& step : steps) {
        select.ElementClicked(step.element, step.shift);
        QList<int> ids;
        // Selected elements are numbered from 1, in the order in which they were added.
        for (int i = 1; i <= select.SelectedElements(); ++i)
            ids << select.Element(i)->ID();
        EXPECT_EQ(ids, step.selectedIDs) << "after a click with shift " << step.shift;
        // One event for the toggle (when there is an element) and one for
        // the click.
        events += step.element ? 2 : 1;
        EXPECT_EQ(updated.count(), events);
    }
    // Index 0 is outside the numbering, and after the last click index 1 is too; both give null.
    EXPECT_EQ(select.Element(0), nullptr);
    EXPECT_EQ(select.Element(1), nullptr);
}

TEST_F(ManagersTest, SelectionIsByIDAndHoldsAtMostFifty)
{
    auto chart = ChartWith(52);
    auto& select = Singletons::Get<mgrMultiSelectMgr>();
    QSignalSpy updated(&select, &mgrMultiSelectMgr::SelectionUpdated);
    for (const auto& m : messages)
        select.SelectElement(m, false);
    // The second argument of SelectElement decides whether the signal is sent, so 52 silent calls
    // leave the spy at 0.
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(select.SelectedElements(), mgrMultiSelectMgr::kCapacity);
    EXPECT_TRUE(select.IsSelected(*messages[49]));
    EXPECT_FALSE(select.IsSelected(*messages[50]));
    // The signal is sent although the selection does not change.
    select.SelectElement(messages[0], true); // already there: not twice
    EXPECT_EQ(select.SelectedElements(), mgrMultiSelectMgr::kCapacity);
    EXPECT_EQ(updated.count(), 1);
    // An instance with the same ID as a message counts as selected.
    auto inst = std::make_shared<repInstance>();
    // The message's number is turned into text because the instance takes its ID as a string; the
    // selection still finds the two equal.
    inst->SetID(QString::number(messages[0]->ID()));
    select.ClearAllElements(false);
    select.SelectElement(messages[0], false);
    EXPECT_TRUE(select.IsSelected(*inst));
    // Removal goes by ID as well, so passing the instance takes out the message's entry.
    select.ClearElement(*inst, true);
    EXPECT_EQ(select.SelectedElements(), 0);
}

TEST_F(ManagersTest, MenuOptionsMustSuitEverySelectedElement)
{
    auto chart = ChartWith(1);
    auto& select = Singletons::Get<mgrMultiSelectMgr>();
    // With nothing selected no element can object, so each option in the range is supported. The
    // loop steps through the option values as consecutive integers.
    for (int option = MenuOption::Delete; option <= MenuOption::ForbiddenScope; ++option)
        EXPECT_TRUE(select.SelectionSupportMenuOption(option));
    select.SelectElement(messages[0], false);
    select.SelectElement(chart->Instance(1)->Location(1), false);
    for (int option = MenuOption::Delete; option <= MenuOption::ForbiddenScope; ++option) {
        // The expected answer is put together from the two elements themselves, so the test does
        // not fix which options a message or a location supports.
        const bool both = messages[0]->SupportMenuOption(option) && chart->Instance(1)->Location(1)->SupportMenuOption(option);
        EXPECT_EQ(select.SelectionSupportMenuOption(option), both) << option;
    }
}

TEST_F(ManagersTest, TheSelectSignIsAFilledBlackSquare)
{
    // The square is centred on the given point and reaches 2.5 pixels to each side: 80 gives 77.5
    // and 82.5.
    mgrMultiSelectMgr::DrawSelectSign(board, 80, 115);
    EXPECT_EQ(board.figures, QStringList{QStringLiteral("F 77.5,112.5 82.5,117.5 #000000 w1 solid copy")});
}

TEST_F(ManagersTest, TheListenerKeepsTheLastElementAndAnnouncesClicks)
{
    auto chart = ChartWith(1);
    auto& listener = Singletons::Get<mgrDiagramListener>();
    EXPECT_EQ(listener.CurGrpElem(), nullptr);
    listener.SetCurGrpElem(messages[0]);
    EXPECT_EQ(listener.CurGrpElem(), messages[0]);
    QSignalSpy clicked(&listener, &mgrDiagramListener::ElementClicked);
    listener.NotifyElementClicked(messages[0]);
    // The signal's arguments are read by index below, so exactly one must have arrived before
    // going on.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<std::shared_ptr<IgrpElem>>(), messages[0]);
    listener.SetCurGrpElem(nullptr);
    EXPECT_EQ(listener.CurGrpElem(), nullptr);
}

TEST_F(ManagersTest, UnifyingRunsTheInstalledUnifier)
{
    auto& select = Singletons::Get<mgrMultiSelectMgr>();
    select.UnifySelectionVariables(); // none installed: nothing
    int runs = 0;
    // The unifier is set through a static function and so outlasts this test. The lambda refers to
    // local variables, which is why it is taken out again before they go out of scope.
    mgrMultiSelectMgr::SetUnifier([&](mgrMultiSelectMgr& m) {
        EXPECT_EQ(&m, &select);
        ++runs;
    });
    select.UnifySelectionVariables();
    mgrMultiSelectMgr::SetUnifier(nullptr);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace korrin::test
