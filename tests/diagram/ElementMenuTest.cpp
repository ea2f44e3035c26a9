// The element menu of a chart window.
#include "MouseEditingTestSupport.h"

namespace korrin::test {
namespace {

// The element menu: which items show for an element, the cursor and a
// selection; what each command does, refuses while tracing and asks; that
// only the opening window acts and only on its own chart; the subchart pick.
class ElementMenuTest : public MouseEditingTest {
protected:
    void SetUp() override
    {
        MouseEditingTest::SetUp();
        // Two forbidden messages below the header.
        chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        f1 = Msg(*chart, a, b, QStringLiteral("f1"));
        f2 = Msg(*chart, b, a, QStringLiteral("f2"));
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        window->RefreshPicture();
    }
    // Opens the menu of `window` on the element, as a right press does.
    void OpenOn(frmDiagram* w, const std::shared_ptr<IgrpElem>& element)
    {
        Listener().SetCurGrpElem(element);
        w->OpenElementMenu(QPoint(), false);
    }
    void Choose(const char* item) { menu->Item(QString::fromLatin1(item))->trigger(); }
    QStringList Visible() const
    {
        QStringList names;
        for (const char* name :
             {"pmnuGrpElemForbid", "pmnuGrpElemForbidScope", "pmnuGrpElemForbidPre", "pmnuGrpElemForbidMain",
              "pmnuGrpElemShowForbid", "pmnuGrpElemHideForbid", "pmnuGrpElemCold", "pmnuGrpElemHot",
              "pmnuGrpElemSymbolic", "pmnuGrpElemExact", "pmnuGrpElemBreak", "pmnuGrpElemDelete",
              "pmnuGrpElemUnify", "pmnuGrpElemProperties"}) {
            if (menu->IsItemVisible(QString::fromLatin1(name)))
                names << QString::fromLatin1(name).mid(11);
        }
        return names;
    }

    std::shared_ptr<repMessage> f1;
    std::shared_ptr<repMessage> f2;
};

TEST_F(ElementMenuTest, ItemsFollowTheElementOrTheSelection)
{
    // A right press on the message opens the menu with this window as origin.
    window->BoardMouseDown(kRight, 0, 120, 160);
    EXPECT_EQ(menu->Origin(), window);
    EXPECT_EQ(Visible(), (QStringList{"Cold", "Hot", "Symbolic", "Exact", "Break", "Delete", "Properties"}));
    menu->Menu()->hide();
    // The cursor supports nothing: only Properties.
    OpenOn(window, chart->Cursor());
    EXPECT_EQ(Visible(), QStringList{"Properties"});
    // A forbidden message: forbid what and scope, no breakpoint.
    OpenOn(window, f1);
    EXPECT_EQ(Visible(), (QStringList{"Forbid", "ForbidScope", "Cold", "Hot", "Symbolic", "Exact", "Delete",
                                      "Properties"}));
    // The forbidden header: show or hide the area.
    OpenOn(window, chart->ForbiddenHeader());
    EXPECT_EQ(Visible(), (QStringList{"ShowForbid", "HideForbid", "Properties"}));
    // Two messages and an instance selected, pressed on one of them: what
    // all three support, no Unify.
    Selection().SelectElement(m, false);
    Selection().SelectElement(f1, false);
    Selection().SelectElement(a, false);
    OpenOn(window, f1);
    EXPECT_EQ(Visible(), (QStringList{"Symbolic", "Exact", "Delete", "Properties"}));
    // Two messages: Unify as well.
    Selection().ClearElement(*a, false);
    OpenOn(window, m);
    EXPECT_EQ(Visible(), (QStringList{"Cold", "Hot", "Symbolic", "Exact", "Delete", "Unify", "Properties"}));
    // An element outside the selection answers alone.
    OpenOn(window, a);
    EXPECT_EQ(Visible(), (QStringList{"Symbolic", "Exact", "Delete", "Properties"}));
    // Prechart and Main chart only for a chart with a prechart.
    EXPECT_FALSE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidPre")));
    auto numbered = NumberedChart(2);
    auto x = Inst(*numbered, Obj(1));
    numbered->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto fx = Msg(*numbered, x, x);
    auto* other = Open(numbered);
    OpenOn(other, fx);
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidPre")));
    EXPECT_TRUE(menu->IsItemVisible(QStringLiteral("pmnuGrpElemForbidMain")));
}

TEST_F(ElementMenuTest, CommandsChangeTheirTargets)
{
    Selection().SelectElement(f1, false);
    Selection().SelectElement(f2, false);
    struct Case {
        const char* item;
        std::function<bool(const repMessage&)> holds;
    };
    const Case cases[] = {
        {"pmnuGrpElemHot", [](const repMessage& x) { return x.Temperature() == Temperature::Hot; }},
        {"pmnuGrpElemCold", [](const repMessage& x) { return x.Temperature() == Temperature::Cold; }},
        {"pmnuGrpElemSymbolic", [](const repMessage& x) { return x.Symbolic(); }},
        {"pmnuGrpElemExact", [](const repMessage& x) { return !x.Symbolic(); }},
        {"pmnuGrpElemForbidBetween",
         [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::BetweenObjects; }},
        {"pmnuGrpElemForbidAll", [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::AllMessages; }},
        {"pmnuGrpElemForbidMessage",
         [](const repMessage& x) { return x.ForbiddenLevel() == ForbiddenLevel::ThisElement; }},
        {"pmnuGrpElemForbidMain", [](const repMessage& x) { return x.ForbiddenScope() == ForbiddenScope::MainChart; }},
        {"pmnuGrpElemForbidLSC", [](const repMessage& x) { return x.ForbiddenScope() == ForbiddenScope::Chart; }},
    };
    QSignalSpy updates(chart.get(), &repLSC::LSCUpdated);
    for (const Case& c : cases) {
        OpenOn(window, f2); // f2 is selected: both are targets
        const int before = updates.count();
        Choose(c.item);
        EXPECT_TRUE(c.holds(*f1)) << c.item;
        EXPECT_TRUE(c.holds(*f2)) << c.item;
        EXPECT_GT(updates.count(), before) << c.item;
    }
    // An element outside the selection is the only target.
    OpenOn(window, m);
    Choose("pmnuGrpElemBreak");
    EXPECT_TRUE(m->BreakPoint());
    EXPECT_FALSE(f1->BreakPoint());
    // Show and hide the forbidden area.
    OpenOn(window, chart->ForbiddenHeader());
    Choose("pmnuGrpElemHideForbid");
    EXPECT_FALSE(chart->ShowForbidden());
    Choose("pmnuGrpElemShowForbid");
    EXPECT_TRUE(chart->ShowForbidden());
}

TEST_F(ElementMenuTest, TracingRefusesEditingButNotBreakpoints)
{
    // The chart is traced: its first element was traced.
    mgrChartTraceMgr& trace = Singletons::Get<mgrChartTraceMgr>();
    trace.SetCurrentLSC(chart);
    trace.BackToStart();
    trace.PlayNext();
    ASSERT_TRUE(trace.IsTracing());
    struct Case {
        const char* item;
        const char* refusal;
    };
    const Case cases[] = {
        {"pmnuGrpElemDelete", "Delete operations are not allowed while in Trace mode."},
        {"pmnuGrpElemHot", "Temperatures can not be changed while in Trace mode."},
        {"pmnuGrpElemSymbolic", "Elements can not change their symbolic property in trace mode!"},
        {"pmnuGrpElemForbidAll", "Elements can not change their forbidden level in trace mode!"},
        {"pmnuGrpElemForbidSub", "Elements can not change their forbidden scope in trace mode!"},
    };
    const int temperature = f1->Temperature();
    for (const Case& c : cases) {
        m_prompts->Clear();
        OpenOn(window, f1);
        Choose(c.item);
        ASSERT_EQ(m_prompts->Records().size(), 1u) << c.item;
        EXPECT_EQ(m_prompts->Last().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
        EXPECT_EQ(m_prompts->Last().title, QStringLiteral("Korrin"));
    }
    EXPECT_EQ(chart->Forbiddens(), 2);
    EXPECT_EQ(f1->Temperature(), temperature);
    EXPECT_FALSE(f1->Symbolic());
    EXPECT_EQ(f1->ForbiddenLevel(), ForbiddenLevel::ThisElement);
    EXPECT_EQ(window->DiagramMode(), 1);
    OpenOn(window, m);
    Choose("pmnuGrpElemBreak");
    EXPECT_TRUE(m->BreakPoint());
}

TEST_F(ElementMenuTest, DeleteAsksAndEmptiesTheSelection)
{
    // A lone element: "this element?"; No keeps it.
    OpenOn(window, m);
    m_prompts->Enqueue(MsgResult::No);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete this element?"));
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::None);
    EXPECT_EQ(chart->Elements(), 1);
    // One selected element right-pressed: "the selected elements?".
    Selection().SelectElement(f1, false);
    OpenOn(window, f1);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete the selected elements?"));
    EXPECT_EQ(chart->Forbiddens(), 1);
    EXPECT_EQ(Selection().SelectedElements(), 0);
    // A selection reaching into another chart: only this chart's part goes.
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    auto q = Inst(*otherChart, Obj(2));
    auto foreign = Msg(*otherChart, p, q);
    foreign->SetID(77);
    Selection().SelectElement(foreign, false);
    Selection().SelectElement(f2, false);
    OpenOn(window, f2);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete the selected elements?"));
    EXPECT_EQ(chart->Forbiddens(), 0);
    EXPECT_EQ(otherChart->Elements(), 1);
    EXPECT_EQ(Selection().SelectedElements(), 0);
    // An element of another chart with the same ID selected does not make
    // this chart's element a selected one.
    foreign->SetID(m->ID());
    Selection().SelectElement(foreign, false);
    OpenOn(window, m);
    m_prompts->Enqueue(MsgResult::Yes);
    Choose("pmnuGrpElemDelete");
    EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Are you sure you want to delete this element?"));
    EXPECT_EQ(chart->Elements(), 0);
    EXPECT_EQ(otherChart->Elements(), 1);
}

// Only the window that opened the menu acts, and only on its own chart.
TEST_F(ElementMenuTest, OnlyTheOpenerActs)
{
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    otherChart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto foreign = Msg(*otherChart, p, p);
    auto* other = Open(otherChart);
    // The other window opened the menu: this window's chart is untouched.
    OpenOn(other, otherChart->ForbiddenHeader());
    Choose("pmnuGrpElemHideForbid");
    EXPECT_FALSE(otherChart->ShowForbidden());
    EXPECT_TRUE(chart->ShowForbidden());
    // This window opened it on an element of the other chart: nothing.
    OpenOn(window, foreign);
    Choose("pmnuGrpElemHot");
    EXPECT_NE(foreign->Temperature(), Temperature::Hot);
    // A menu opened by nobody (another part of the program) reaches no
    // chart window.
    menu->SetOrigin(&owner);
    Listener().SetCurGrpElem(f1);
    Choose("pmnuGrpElemHot");
    EXPECT_NE(f1->Temperature(), Temperature::Hot);
}

TEST_F(ElementMenuTest, PropertiesOpenTheEditorOfTheKind)
{
    QList<std::shared_ptr<repMessage>> messages;
    utlMessageCreator::SetPropertiesViewer([&](const std::shared_ptr<repMessage>& x) { messages << x; });
    QList<int> opened;
    clsElementEditors::Set(GrpKind::Instance, [&](const std::shared_ptr<IgrpElem>& e) { opened << e->ID(); });
    OpenOn(window, m);
    Choose("pmnuGrpElemProperties");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), m);
    OpenOn(window, b);
    Choose("pmnuGrpElemProperties");
    EXPECT_EQ(opened, QList<int>{b->ID()});
    // The cursor opens nothing.
    OpenOn(window, chart->Cursor());
    Choose("pmnuGrpElemProperties");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(opened.size(), 1);
    clsElementEditors::Set(GrpKind::Instance, {});
}

// The subchart pick: the next element click decides; the selection and
// the current element are restored in every case.
TEST_F(ElementMenuTest, SubchartPickOutcomes)
{
    // A loop in this chart and one in another chart.
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, b);
    End(*chart);
    auto otherChart = PlainChart();
    auto p = Inst(*otherChart, Obj(1));
    auto otherLoop = Begin(*otherChart, LSCKind::SubChart);
    Msg(*otherChart, p, p);
    End(*otherChart);
    chart->AddPreChart();
    auto prechart = chart->PreChart();
    ASSERT_NE(prechart, nullptr);

    enum class Then { Click, EmptyThenClick, Escape };
    struct Case {
        const char* what;
        std::shared_ptr<IgrpElem> clicked;
        Then then;
        bool picked;
        QString warning;
    };
    const Case cases[] = {
        {"loop", loop, Then::Click, true, {}},
        {"loop after empty space", loop, Then::EmptyThenClick, true, {}},
        {"message", m, Then::Click, false, {}},
        {"another chart's loop", otherLoop, Then::Click, false, {}},
        {"prechart", prechart, Then::Click, false,
         QStringLiteral("To set the prechart as the forbidden scope, use Frobid->Prechart.")},
        {"Esc", nullptr, Then::Escape, false, {}},
    };
    for (const Case& c : cases) {
        f1->SetForbiddenScope(ForbiddenScope::Chart);
        f1->SetForbiddenSubchart(nullptr);
        f2->SetForbiddenScope(ForbiddenScope::Chart);
        Selection().ClearAllElements(false);
        Selection().SelectElement(f2, false);
        Selection().SelectElement(f1, false);
        m_prompts->Clear();
        OpenOn(window, f1);
        int modeDuringPick = 0;
        QTimer::singleShot(0, window, [&] {
            modeDuringPick = window->DiagramMode();
            if (c.then == Then::Escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &esc);
                return;
            }
            if (c.then == Then::EmptyThenClick)
                window->BoardMouseDown(kLeft, 0, 900, 900);
            // A second wait while one runs is refused at once.
            EXPECT_EQ(utlClickWaiter::WaitForClick(window), nullptr);
            QTimer::singleShot(0, window, [&] { Listener().NotifyElementClicked(c.clicked); });
        });
        Choose("pmnuGrpElemForbidSub");
        EXPECT_EQ(modeDuringPick, 11) << c.what;
        EXPECT_EQ(window->DiagramMode(), 1) << c.what;
        EXPECT_FALSE(utlClickWaiter::IsWaiting());
        const int scope = c.picked ? ForbiddenScope::SubChart : ForbiddenScope::Chart;
        EXPECT_EQ(f1->ForbiddenScope(), scope) << c.what;
        EXPECT_EQ(f2->ForbiddenScope(), scope) << c.what;
        EXPECT_EQ(f1->ForbiddenSubchart(), c.picked ? loop : nullptr) << c.what;
        EXPECT_EQ(SelectedIDs(), (QList<int>{f2->ID(), f1->ID()})) << c.what;
        EXPECT_EQ(Listener().CurGrpElem(), f1) << c.what;
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(m_prompts->Records().empty()) << c.what;
        } else {
            ASSERT_FALSE(m_prompts->Records().empty()) << c.what;
            EXPECT_EQ(m_prompts->Last().text, c.warning) << c.what;
        }
    }
}

// Closing the waiting window ends the pick.
TEST_F(ElementMenuTest, ClosingTheWindowEndsThePick)
{
    QPointer<frmDiagram> w(window);
    OpenOn(window, f1);
    QTimer::singleShot(0, window, [&] { window->close(); });
    Choose("pmnuGrpElemForbidSub");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(utlClickWaiter::IsWaiting());
    EXPECT_EQ(f1->ForbiddenScope(), ForbiddenScope::Chart);
    window = nullptr;
}

} // namespace
} // namespace korrin::test
