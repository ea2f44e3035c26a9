// The construct renderers: frames by kind and nesting level, widening for
// their contents, outlines, loop and trace labels, play-out and selection
// marks, hidden instance lines, hit bands, end markers and the mouse-over.
#include "RendererTestSupport.h"

#include "diagram/grpSubChartEnd.h"
#include "diagram/grpSubLSC.h"
#include "diagram/mgrHighlightMgr.h"
#include "tracing/mgrChartTraceMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/clsCursor.h"

#include <QRegularExpression>

namespace korrin::test {
namespace {

class ConstructRendererTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLoopInfo(true);
    }
    // Opens a construct at the cursor; an enclosing construct grows by its
    // rows, as play-in makes it.
    std::shared_ptr<repSubLSC> Open(int kind, const std::shared_ptr<repSubLSC>& ifThen = nullptr)
    {
        const auto owner = m_recording.empty() ? nullptr : m_recording.back();
        auto construct = Begin(*chart, kind, ifThen);
        if (owner)
            owner->EnlargeSubLSC(construct->VerticalSpace());
        return construct;
    }
    // Messages from B to D.
    void Rows(int n)
    {
        for (int i = 0; i < n; ++i)
            Msg(*chart, inst[1], inst[3], QStringLiteral("m"));
    }
    QString Frame(const repSubLSC& construct)
    {
        clsRectangle area;
        drawer.SubLSCRenderer().ComputeArea(construct, area);
        return Rect(area);
    }
    grpSubLSC& renderer() { return drawer.SubLSCRenderer(); }
};

// A top-level loop over columns 2 and 4 from row 3 to its end marker in
// row 7, and its end marker.
TEST_F(ConstructRendererTest, ALoopAndItsEndMarker)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a")); // row 2
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart);
    ASSERT_EQ(loop->Position(), 3);
    ASSERT_EQ(loop->ChartEnd()->Position(), 7);
    EXPECT_EQ(Measures(*loop), QStringLiteral("185 | 240,185 | 104,185 376,285"));
    const auto end = loop->ChartEnd();
    EXPECT_EQ(Measures(*end), QStringLiteral("285 | 240,285 | 0,0 0,0"));
    EXPECT_EQ(Drawn(*end), QStringList{QStringLiteral("L 104,285 376,285 #000000 w2 solid copy")});
    for (const double y : {284.0, 285.0, 286.0})
        EXPECT_FALSE(drawer.GetGrpMgr(*end).InArea(200, y, *end));
    EXPECT_TRUE(Hovered(*end, true).isEmpty());
    // The end marker stands where the elements after it begin.
    int order = 0;
    bool forbidden = false;
    drawer.GetDisplayOrderByPoint(*chart, 280, order, forbidden);
    EXPECT_EQ(order, end->DisplayOrder());
}

TEST_F(ConstructRendererTest, FramesByKindAndNestingLevel)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto outer = Open(LSCKind::SubChart);
    Rows(1);
    auto middle = Open(LSCKind::SubChart);
    Rows(1);
    auto inner = Open(LSCKind::SubChart);
    Rows(1);
    End(*chart);
    End(*chart);
    End(*chart);
    auto ifThen = Open(LSCKind::IfThen);
    Rows(1);
    End(*chart);
    auto otherwise = Open(LSCKind::Else, ifThen);
    Msg(*chart, inst[1], inst[1], QStringLiteral("a rather long label")); // a self message on B
    End(*chart);
    auto empty = Open(LSCKind::SubChart);
    End(*chart);
    struct Case {
        const char* what;
        std::shared_ptr<repSubLSC> construct;
        int level;
        double left, right, topOffset;
    };
    // Each level reaches 8 less far out; a frame then widens to hold the
    // frame inside it with 10 to spare (368 + 2 and 376 + 4). The self
    // message on B reaches 160 + 27 + 2 + 19 x 6 = 303, short of the
    // if-then's right side: nothing widens there.
    for (const Case& k : {Case{"level 1", outer, 1, 104, 380, 110}, Case{"level 2", middle, 2, 112, 370, 110},
                          Case{"level 3", inner, 3, 120, 360, 110}, Case{"if-then", ifThen, 1, 104, 376, 99},
                          Case{"else, as wide as its if-then", otherwise, 1, 104, 376, 110},
                          Case{"no participants", empty, 1, 24, 136, 110}}) {
        EXPECT_EQ(k.construct->SubLSCLevel(), k.level) << k.what;
        const double top = 25 * k.construct->Position() + k.topOffset;
        const double bottom = 25 * k.construct->ChartEnd()->Position() + 110;
        EXPECT_EQ(Frame(*k.construct), QStringLiteral("%1,%2 %3,%4").arg(k.left).arg(top).arg(k.right).arg(bottom))
            << k.what;
        // Frames nest without touching.
        EXPECT_LT(outer->Position(), middle->Position());
        EXPECT_GT(25 * outer->ChartEnd()->Position(), 25 * middle->ChartEnd()->Position() - 1);
    }
    EXPECT_EQ(grpSubLSC::NestingMargin(1), 16);
    EXPECT_EQ(grpSubLSC::NestingMargin(3), 0);
}

// Contents wider than a frame widen it (and the frames around it) to their
// right side + 10; an end marker never widens; the chart frame holds them.
TEST_F(ConstructRendererTest, FramesWidenForTheirContents)
{
    auto outer = Open(LSCKind::SubChart);
    auto inner = Open(LSCKind::SubChart);
    Msg(*chart, inst[3], inst[3], QStringLiteral("a rather long label")); // self message on D
    End(*chart);
    End(*chart);
    // 320 + 27 + 2 + 19 x 6 = 463.
    EXPECT_EQ(Frame(*inner).section(QLatin1Char(' '), 1), QStringLiteral("473,%1").arg(25 * inner->ChartEnd()->Position() + 110));
    EXPECT_EQ(Frame(*outer).section(QLatin1Char(' '), 1).section(QLatin1Char(','), 0, 0), QStringLiteral("483"));
    EXPECT_EQ(drawer.ComputeFrame(*chart)->Right(), 503);
    // An if-then grows with the contents of its else.
    auto ifThen = Open(LSCKind::IfThen);
    Rows(1);
    End(*chart);
    auto otherwise = Open(LSCKind::Else, ifThen);
    Msg(*chart, inst[3], inst[3], QStringLiteral("a rather long label"));
    End(*chart);
    EXPECT_EQ(Frame(*ifThen).section(QLatin1Char(' '), 1).section(QLatin1Char(','), 0, 0), QStringLiteral("473"));
    EXPECT_EQ(Frame(*otherwise).section(QLatin1Char(' '), 1).section(QLatin1Char(','), 0, 0), QStringLiteral("473"));
}

TEST_F(ConstructRendererTest, ThePrechartIsADashedSixSidedFrame)
{
    chart = NumberedChart(1);
    auto a = Inst(*chart, Obj(1));
    auto b = Inst(*chart, Obj(2));
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    Msg(*chart, a, b);
    Msg(*chart, a, b);
    const auto pre = chart->PreChart();
    ASSERT_EQ(pre->ChartEnd()->Position(), 4);
    EXPECT_EQ(Frame(*pre), QStringLiteral("24,135 216,210"));
    const QString s = QStringLiteral(" #0000ff w1 dashed copy");
    // The middle 172.5 rounds to 172.
    EXPECT_EQ(Drawn(*pre), (QStringList{
        QStringLiteral("L 8,172 24,135") + s, QStringLiteral("L 24,135 216,135") + s, QStringLiteral("L 216,135 232,172") + s,
        QStringLiteral("L 8,172 24,210") + s, QStringLiteral("L 24,210 216,210") + s,
        QStringLiteral("L 216,210 232,172") + s}));
    struct Case {
        double x, y;
        bool hit;
    };
    // Top and bottom bands; the slanted sides measured from 10 beyond the
    // frame, so the drawn tip itself is no hit.
    for (const Case& k : {Case{100, 130, true}, Case{100, 215, true}, Case{19, 153.5, true}, Case{14, 172, false},
                          Case{8, 172, false}, Case{221, 190, true}, Case{226, 172, false}, Case{100, 172, false},
                          Case{24, 172, false}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *pre), k.hit) << k.x << "," << k.y;
    }
}

TEST_F(ConstructRendererTest, TheFrameIsHitOnItsBandsOnly)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart); // 104,185 376,285
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& k : {Case{99, 230, true}, Case{98, 230, false}, Case{109, 230, true}, Case{110, 230, false},
                          Case{101, 182, false}, Case{104, 185, false}, Case{240, 180, true}, Case{240, 179, false},
                          Case{240, 230, false}, Case{160, 230, false}, Case{376, 230, true}, Case{381.5, 230, true},
                          Case{240, 290, true}, Case{240, 291, false}}) {
        EXPECT_EQ(renderer().InArea(k.x, k.y, *loop), k.hit) << k.x << "," << k.y;
    }
    // Inside the frame the elements are hit.
    const auto inside = drawer.MouseOverElem(200, 212, *chart);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GrpKind(), GrpKind::Message);
    const auto onSide = drawer.MouseOverElem(102, 230, *chart);
    ASSERT_NE(onSide, nullptr);
    EXPECT_EQ(onSide->ID(), loop->ID());
}

TEST_F(ConstructRendererTest, OutlinesByHighlightSelectionAndPlayOutMarks)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart);
    loop->SetIsSubchart(true); // no loop label
    auto& highlights = Singletons::Get<mgrHighlightMgr>();
    struct Case {
        const char* what;
        int managed, own;
        QString colour;
    };
    for (const Case& k : {Case{"plain", 0, 0, QStringLiteral("#000000")}, Case{"under construction", 1, 0, QStringLiteral("#c800c8")},
                          Case{"traced", 2, 0, QStringLiteral("#00c800")}, Case{"asked by play-out", 0, 2, QStringLiteral("#00c800")},
                          Case{"own mark 1", 0, 1, QStringLiteral("#c800c8")}}) {
        highlights.ClearAllElements(false);
        if (k.managed)
            highlights.HighlightElement(loop, k.managed);
        loop->SetHighlighted(k.own);
        EXPECT_EQ(Drawn(*loop).first(), QStringLiteral("B 104,185 376,285 %1 w2 solid copy").arg(k.colour)) << k.what;
    }
    highlights.ClearAllElements(false);
    loop->SetHighlighted(0);
    Singletons::Get<mgrMultiSelectMgr>().SelectElement(loop, false);
    loop->SetExecMode(ExecMode::NextStep);
    loop->ChartEnd()->SetExecMode(ExecMode::NextStep);
    EXPECT_EQ(Drawn(*loop).mid(1), (QStringList{
        QStringLiteral("F 101.5,182.5 106.5,187.5 #000000 w2 solid copy"),
        QStringLiteral("F 373.5,182.5 378.5,187.5 #000000 w2 solid copy"),
        QStringLiteral("F 101.5,282.5 106.5,287.5 #000000 w2 solid copy"),
        QStringLiteral("F 373.5,282.5 378.5,287.5 #000000 w2 solid copy"),
        QStringLiteral("C 240,185 r136 a0.1 #dc0000 w3 solid copy"),
        QStringLiteral("C 240,285 r136 a0.1 #dc0000 w3 solid copy")}));
}

TEST_F(ConstructRendererTest, LoopAndTraceLabels)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart); // 104,185 376,285
    struct Case {
        const char* what;
        bool show, subchart, active, traced;
        QString times;
        int current, maximum, actual;
        bool ask;
        QStringList texts;
    };
    const Case cases[] = {
        {"a count", true, false, false, false, QStringLiteral("3"), 0, 0, 0, false, {QStringLiteral("T 109,190 \"3\" #000000 bold")}},
        {"a variable", true, false, false, false, QStringLiteral("n"), 0, 0, 0, false, {QStringLiteral("T 109,190 \"n\" #000000 bold")}},
        {"star", true, false, false, false, QStringLiteral("*"), 0, 0, 0, false, {QStringLiteral("T 109,190 \"*\" #000000 bold")}},
        {"running star", true, false, true, false, QStringLiteral("*"), 3, 0, 0, false, {QStringLiteral("T 109,190 \"3/*\" #000000 bold")}},
        {"running asked", true, false, true, false, QStringLiteral("?"), 2, 5, 0, true,
         {QStringLiteral("T 109,190 \"2/5[?]\" #000000 bold")}},
        {"with its iterations so far", true, false, false, false, QStringLiteral("3"), 0, 0, 4, false,
         {QStringLiteral("T 109,190 \"3\" #000000 bold"), QStringLiteral("T 374,190 \"4\" #c800c8 bold")}},
        {"option off", false, false, false, false, QStringLiteral("3"), 0, 0, 4, false, {}},
        {"a subchart", true, true, false, false, QStringLiteral("3"), 0, 0, 0, false, {}},
        {"traced with the option off", false, false, false, true, QStringLiteral("3"), 0, 0, 0, false,
         {QStringLiteral("T 368,195 \"0/0\" #00c800")}},
        {"traced subchart", true, true, false, true, QStringLiteral("3"), 0, 0, 0, false,
         {QStringLiteral("T 368,195 \"0/0\" #00c800")}},
    };
    for (const Case& k : cases) {
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLoopInfo(k.show);
        loop->SetIsSubchart(k.subchart);
        loop->SetLoopTimes(k.times);
        loop->SetIsActive(k.active);
        loop->SetCurIteration(k.current);
        loop->SetMaxIterations(k.maximum);
        loop->SetActualIterations(k.actual);
        loop->SetAskAtEnd(k.ask);
        Singletons::Get<mgrHighlightMgr>().ClearAllElements(false);
        if (k.traced)
            Singletons::Get<mgrHighlightMgr>().HighlightElement(loop, mgrHighlightMgr::kTraced);
        EXPECT_EQ(Drawn(*loop).filter(QRegularExpression(QStringLiteral("^T "))), k.texts) << k.what;
        EXPECT_EQ(board.FontSize(), 8) << k.what;
    }

    // While the chart is traced, the label gives the trace's iteration and
    // count of the loop.
    loop->SetIsSubchart(false);
    loop->SetLoopTimes(QStringLiteral("3"));
    mgrChartTraceMgr& trace = Singletons::Get<mgrChartTraceMgr>();
    trace.SetCurrentLSC(chart);
    trace.BackToStart();
    trace.PlayNext(); // the message
    trace.PlayNext(); // the loop's start
    EXPECT_TRUE(Drawn(*loop).contains(QStringLiteral("T 368,195 \"1/3\" #00c800")));
}

// Lines of instances that do not take part are hidden inside the frame;
// participants keep theirs.
TEST_F(ConstructRendererTest, LinesOfInstancesOutsideTheConstructAreHidden)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart); // over B and D, 104..376: C's line runs through it
    struct Case {
        int column;
        bool hidden;
    };
    for (const Case& k : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        board.figures.clear();
        renderer().UpdateInstanceLine(board, *inst[k.column - 1], *loop);
        EXPECT_EQ(board.Starting(QStringLiteral("L %1,185 %1,285 #ffffff w2 solid copy").arg(80 * k.column)).size(),
                  k.hidden ? 2 : 0)
            << k.column;
        // The frame is drawn again over the hidden line.
        EXPECT_EQ(board.Has(QStringLiteral("B 104,185 376,285")), k.hidden) << k.column;
        EXPECT_TRUE(board.AtRest());
    }
    board.figures.clear();
    drawer.DrawLSC(board, *chart);
    EXPECT_TRUE(board.Has(QStringLiteral("L 240,185 240,285 #ffffff w2 solid copy")));
    EXPECT_FALSE(board.Has(QStringLiteral("L 160,185 160,285 #ffffff")));
}

TEST_F(ConstructRendererTest, MouseOverThickensTheFrameAndShowsForbiddenReferences)
{
    Msg(*chart, inst[0], inst[1], QStringLiteral("a"));
    auto loop = Open(LSCKind::SubChart);
    Rows(3);
    End(*chart);
    loop->SetIsSubchart(true);
    // A forbidden message whose scope is this loop.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    chart->SetShowForbidden(true);
    auto forbidden = Msg(*chart, inst[0], inst[1], QStringLiteral("no"));
    ASSERT_TRUE(forbidden->Forbidden());
    forbidden->SetForbiddenScope(ForbiddenScope::SubChart);
    forbidden->SetForbiddenSubchart(loop);
    chart->SetFrameRectangle(drawer.ComputeFrame(*chart));

    const QStringList on = Hovered(*loop, true);
    EXPECT_EQ(on.first(), QStringLiteral("B 104,185 376,285 #000000 w3 solid copy"));
    EXPECT_TRUE(on.contains(QStringLiteral("B 130,80 190,110 #000000 w3 solid copy")));
    EXPECT_TRUE(on.contains(QStringLiteral("B 290,80 350,110 #000000 w3 solid copy")));
    EXPECT_FALSE(on.contains(QStringLiteral("B 210,80 270,110 #000000 w3 solid copy"))); // C takes no part
    // The bracket beside the loop: at its right side + 10, from top to bottom.
    EXPECT_TRUE(on.contains(QStringLiteral("L 386,185 386,285 #c800c8 w1 solid copy")));

    const QStringList off = Hovered(*loop, false);
    EXPECT_EQ(off.first(), QStringLiteral("B 104,185 376,285 #000000 w3 solid notxor"));
    EXPECT_TRUE(off.contains(QStringLiteral("B 130,80 190,110 #000000 w3 solid notxor")));
    EXPECT_TRUE(off.contains(QStringLiteral("L 386,185 386,285 #ffffff w1 solid copy")));
    EXPECT_TRUE(off.contains(QStringLiteral("B 104,185 376,285 #000000 w2 solid copy")));
    EXPECT_TRUE(off.contains(QStringLiteral("B 130,80 190,110 #000000 w1 solid copy")));
    // The chart's frame is drawn again last.
    EXPECT_TRUE(off.last().startsWith(QStringLiteral("B 10,")));
}

} // namespace
} // namespace korrin::test
