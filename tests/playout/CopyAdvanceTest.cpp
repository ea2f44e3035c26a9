// What a played element does: a played message sets the object it
// concerns, an element passed in a live copy moves it and may close it
// under each visibility setting, windows are tiled, and the play-out
// message window's size.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

// Each row plays one message carrying 9 and reads both heaters afterwards. The sender's object
// takes the value, or the receiver's when the sender is the User, and only at event 1 (send); at
// event 2 (receive) neither object changes.
TEST_F(ExecSearchTest, APlayedMessageSetsTheObjectItConcerns)
{
    auto h2 = std::make_shared<repInternalObject>();
    h2->SetID("ID2002");
    h2->SetName("H2");
    h2->SetClass(m_heater);
    Singletons::Get<repRepository>().Application()->AddIntObject(h2);
    auto user = Inst(*m_events, kUserID);
    auto h1 = m_evH1;
    auto h2Inst = Inst(*m_events, "ID2002");
    auto temp = m_heater->GetPropertyByID(1);
    ASSERT_TRUE(temp);

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
        // 1 plays the sending of the message and 2 its receiving, as the row names say; the value
        // is expected to be set at 1 alone.
        int evnt;
        const char* h1Value;
        const char* h2Value;
    };
    const std::vector<Row> rows = {
        {"from the User, send", user, h1, 1, "9", ""},
        {"from the User, receive", user, h1, 2, "", ""},
        {"to the User, send", h2Inst, user, 1, "", "9"},
        {"between objects, send", h1, h2Inst, 1, "9", ""},
        {"between objects, receive", h1, h2Inst, 2, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both objects outlive the rows, so they are blanked first. Otherwise the 9 that the first
        // row leaves on H1 would still be there in the second, which expects an empty value.
        m_h1->SetPropertyValue(*temp, "");
        h2->SetPropertyValue(*temp, "");
        auto value = Var("9", QString(), m_events.get());
        auto msg = PropMsg(*m_events, row.from, row.to, 1, value);
        ASSERT_TRUE(msg->ToProperty());
        m_utils.ReflectMsgInApp(*msg, row.evnt, false);
        EXPECT_EQ(m_h1->GetPropertyValue(*temp), row.h1Value);
        EXPECT_EQ(h2->GetPropertyValue(*temp), row.h2Value);
    }
}

// A lifeline keeps the object it found for its ID: a value played after the
// application's object of that ID was replaced goes to the new object, not
// to the one found before.
TEST_F(ExecSearchTest, APlayedMessageSetsTheObjectItsLifelineNamesNow)
{
    repApplication& app = *Singletons::Get<repRepository>().Application();
    // Every heater made here has the same ID, so a lifeline that names ID2002 can mean either the
    // first or its replacement, depending on when it looks.
    auto makeHeater = [&] {
        auto heater = std::make_shared<repInternalObject>();
        heater->SetID("ID2002");
        heater->SetName("H2");
        heater->SetClass(m_heater);
        app.AddIntObject(heater);
        return heater;
    };
    auto before = makeHeater();
    // This one lifeline serves both plays. A new one for the second play would have no earlier
    // object to hold on to, and the test would prove nothing.
    auto h2Inst = Inst(*m_events, "ID2002");
    auto user = Inst(*m_events, kUserID);
    auto temp = m_heater->GetPropertyByID(1);
    ASSERT_TRUE(temp);
    auto play = [&](const char* text) {
        // H2 sends to the User, so the value played lands on the sender's object, as in the "to
        // the User, send" row of the test above.
        auto msg = PropMsg(*m_events, h2Inst, user, 1, Var(text, QString(), m_events.get()));
        m_utils.ReflectMsgInApp(*msg, 1, false);
    };
    // The first play makes the lifeline find the first heater; the assertion after it confirms
    // that the lookup really happened before the heater is replaced.
    play("1");
    ASSERT_EQ(before->GetPropertyValue(*temp), "1");
    // The application lets the heater go, but the test's own pointer keeps it alive, so its value
    // can still be read at the end. It must still be 1 there, untouched by the second play.
    ASSERT_TRUE(app.DeleteIntObj(*before));
    auto after = makeHeater();
    play("2");
    EXPECT_EQ(after->GetPropertyValue(*temp), "2");
    EXPECT_EQ(before->GetPropertyValue(*temp), "1");
}

// ---------------------------------------------------------------------------
// Passing elements in a live copy

class CopyAdvanceTest : public ExecSearchTest {
protected:
    // A live copy of a chart named "Fan" whose main chart holds one true
    // condition per entry of `conditions` on the Oven.
    std::shared_ptr<clsLSCCopy> Copy(int conditions, int mode)
    {
        // The closing messages quote this name, as in "Chart Fan Finished.". The conditions are
        // appended to m_conditions, so a test that calls Copy() once per row clears that list
        // first to have its own condition at index 0.
        m_chart->SetName("Fan");
        for (int i = 0; i < conditions; ++i)
            m_conditions.push_back(
                CondAt(*m_chart, {Section(repCondSection::kFreeText, "TRUE")}, {m_ovenInst}, Temperature::Hot));
        auto copy = std::make_shared<clsLSCCopy>();
        copy->SetLSC(m_chart);
        // The cut is taken once the conditions are in the chart, and stands before the elements of
        // the main chart, so the first of them is the next one to pass.
        copy->SetCut(MainCut(*m_chart));
        copy->SetMode(mode);
        // Traced copies live in a list of their own, so a test that counts or clears copies has to
        // deal with both lists.
        if (mode == clsLSCCopy::kTraced)
            m_copies.AddTracedCopy(copy);
        else
            m_copies.AddCopy(copy);
        m_utils.SetRunningCopies(&m_copies);
        return copy;
    }
    // The play-out messages shown since the last Fresh().
    QStringList Messages()
    {
        QStringList texts;
        const auto& records = m_prompts->Records();
        for (std::size_t i = m_promptsBefore; i < records.size(); ++i) {
            if (records[i].kind == PromptRecord::Kind::ModelessMessage)
                texts << records[i].text;
        }
        return texts;
    }
    void SetUp() override
    {
        ExecSearchTest::SetUp();
        // Counted after the base set-up, so that prompts recorded up to then are not taken for
        // messages of the test.
        m_promptsBefore = m_prompts->Records().size();
    }
    std::size_t m_promptsBefore = 0;

    clsRunningCopies m_copies;
    // The conditions made by Copy(), in chart order; the last one is the element whose passing
    // closes the copy.
    std::vector<std::shared_ptr<repCondition>> m_conditions;
};

// A matched message moves its copy only while the copy is listed and has a
// cut; the message comes to rest either way.
TEST_F(CopyAdvanceTest, AMatchedMessageComesToRestWhetherOrNotItsCopyMoves)
{
    struct Row {
        const char* name;
        bool listed;
        bool withCut;
    };
    const Row rows[] = {
        {"listed, with a cut", true, true},
        {"no longer listed", false, true},
        {"listed, without a cut", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_copies.ClearRunningCopies();
        m_conditions.clear();
        // The message is made before Copy() adds the condition and takes the cut, so it comes
        // first on the Oven's lifeline and the condition second. The check at the end relies on
        // that order.
        auto msg = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
        auto copy = Copy(1, clsLSCCopy::kInMainChart);
        // Held apart from the copy, because one row takes the cut away from the copy and the test
        // still has to see where it stands.
        const auto cut = copy->Cut();
        if (!row.withCut)
            copy->SetCut(std::shared_ptr<clsLSCCut>());
        if (!row.listed)
            m_copies.RemoveCopy(*copy);
        // A mark other than Rest, so that finding Rest afterwards shows that passing the message
        // wrote it.
        msg->SetMark(ExecMark::NextStep);
        int iterations = 0;
        bool stopped = false;
        utlLocalStepHandler live(&m_utils, &m_copies, utlLocalStepHandler::Copies::Live, iterations, stopped);
        live.PassMatchedMessage(copy, *msg);
        EXPECT_EQ(msg->ExecMode(), Code(ExecMark::Rest));
        // If the copy moved, the Oven's next element is the condition; if not, it is still the
        // message. Only the first row, listed and with a cut, expects the condition.
        const auto next = cut->GetInstanceNextLocation(*m_ovenInst);
        ASSERT_TRUE(next);
        const ILSCElement* expected = row.listed && row.withCut ? static_cast<const ILSCElement*>(m_conditions[0].get())
                                                                : msg.get();
        EXPECT_EQ(next->LSCElem().get(), expected);
    }
}

TEST_F(CopyAdvanceTest, TheLastElementClosesTheCopyUnderEachVisibilitySetting)
{
    struct Row {
        const char* name;
        bool showCharts;
        bool pause;
        bool showInExecution;
        int mode;
        int execState;
        QStringList messages;
        QStringList windows;
    };
    const QString closing = QStringLiteral("\r\nClosing diagram ...");
    // With charts hidden, nothing is shown and the chart's state stays 0. A chart not shown in
    // execution still gets its state, 2, but no message or window action. A traced copy announces
    // its end even with the pause off, and its window is maximised before that message, hence
    // "after 0 prompts".
    const std::vector<Row> rows = {
        {"shown, pause", true, true, true, 2, 2, {"Chart Fan Finished." + closing}, {"close ID6001", "tile"}},
        {"shown, no pause", true, false, true, 2, 2, {}, {"close ID6001", "tile"}},
        {"charts hidden", false, true, true, 2, 0, {}, {}},
        {"chart not shown in execution", true, true, false, 2, 2, {}, {}},
        {"traced", true, false, true, 3, 4, {"Chart Fan Was Traced Successfully." + closing},
         {"maximize ID6001 after 0 prompts", "close ID6001", "tile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        m_copies.ClearRunningCopies();
        m_copies.ClearTracedCopies();
        m_conditions.clear();
        RecordingWindows windows(*m_prompts);
        // The service is installed by pointer to a local object and must be taken out before the
        // row ends. The checks in between are EXPECTs, because a failing ASSERT would return early
        // and leave the pointer dangling.
        ChartWindows::Install(&windows);
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(row.pause);
        m_utils.SetShowCharts(row.showCharts);
        auto copy = Copy(1, row.mode);
        m_chart->SetShowInExecution(row.showInExecution);
        bool manual = false;
        bool finished = false;
        // The copy has a single condition, so passing it reaches the end of the chart and closes
        // the copy.
        m_utils.AdvanceCopyElem(*copy, *m_conditions[0], manual, finished);
        EXPECT_TRUE(finished);
        // The sum covers both lists: the traced row empties one, the other rows empty the other.
        EXPECT_EQ(m_copies.Copies() + m_copies.TracedCopies(), 0);
        EXPECT_EQ(m_chart->ExecState(), row.execState);
        EXPECT_EQ(Messages(), row.messages);
        EXPECT_EQ(windows.log, row.windows);
        ChartWindows::Install(nullptr);
    }
}

TEST_F(CopyAdvanceTest, WindowsOpenedInABatchAreTiledOnceBeforeAnyoneSeesThem)
{
    // Each action on a chart window; the log is what the window service was
    // asked, with the play-out messages shown between.
    struct Row {
        const char* name;
        int batches; // batches open around the actions (nested)
        std::function<void(utlExecUtils&, RecordingWindows&, const std::vector<std::shared_ptr<repLSC>>&)> act;
        QStringList log;
    };
    // With the pause on, closing a chart shows a message, and a message makes an owed tiling
    // happen at once, which would change the logs of the batch rows.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    // Three window changes in a row: without a batch each is followed by its own tiling, three in
    // all, while inside a batch they share one.
    auto openTwoCloseOne = [](utlExecUtils& u, RecordingWindows&, const auto& charts) {
        u.OpenChart(charts[0]);
        u.OpenChart(charts[1]);
        u.CloseChart(charts[0], QStringLiteral("done"));
    };
    const std::vector<Row> rows = {
        {"no batch: tiled after each window", 0, openTwoCloseOne,
         {"open A", "tile", "open B", "tile", "close ID6001", "tile"}},
        {"a batch: tiled once at its end", 1, openTwoCloseOne, {"open A", "open B", "close ID6001", "tile"}},
        {"nested batches: tiled at the outer end", 2, openTwoCloseOne, {"open A", "open B", "close ID6001", "tile"}},
        {"a batch that opens nothing tiles nothing", 1, [](auto&, auto&, const auto&) {}, {}},
        {"a play-out message waits on tiled windows", 1,
         [](utlExecUtils& u, RecordingWindows& w, const auto& charts) {
             // Opening A leaves a tiling owed, the message forces it, and opening B owes another,
             // which the batch's end pays. That gives two tilings, one on each side of the
             // message.
             u.OpenChart(charts[0]);
             u.ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
             w.log << "message";
             u.OpenChart(charts[1]);
         },
         {"open A", "tile", "message", "open B", "tile"}},
        {"a window is maximised after the tiling owed", 1,
         [](utlExecUtils& u, RecordingWindows&, const auto& charts) {
             // The maximising pays the tiling owed for A and leaves none, so the log does not end
             // with another "tile", which would undo the maximised window.
             u.OpenChart(charts[0]);
             u.MaximizeChart(*charts[1]);
         },
         {"open A", "tile", "maximize ID6002 after 0 prompts"}},
        {"a chart is centred in tiled windows", 1,
         [this](utlExecUtils& u, RecordingWindows& w, const auto& charts) {
             u.OpenChart(charts[0]);
             // The chart's signal writes to the same log as the window service, so the log shows
             // that the tiling came before the centring.
             QObject::connect(charts[0].get(), &repLSC::LSCCentered, [&w] { w.log << "center"; });
             auto msg = Msg(*charts[0], Inst(*charts[0], "ID1001"), Inst(*charts[0], "ID1002"), "a");
             u.CenterMessage(*msg, 1);
             u.OpenChart(charts[1]);
         },
         {"open A", "tile", "center", "open B", "tile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingWindows windows(*m_prompts);
        ChartWindows::Install(&windows);
        std::vector<std::shared_ptr<repLSC>> charts;
        for (const char* name : {"A", "B"}) {
            charts.push_back(std::make_shared<repLSC>());
            // The size is read after the push, so A gets number 1 and B number 2; the log shows
            // them as ID6001 and ID6002.
            charts.back()->InitSelf(static_cast<int>(charts.size()));
            charts.back()->SetName(QString::fromLatin1(name));
        }
        {
            // The batches end with this block, so the tiling they owe is in the log before it is
            // compared.
            std::vector<std::unique_ptr<utlExecUtils::WindowBatch>> batches;
            for (int i = 0; i < row.batches; ++i)
                batches.push_back(std::make_unique<utlExecUtils::WindowBatch>(&m_utils));
            row.act(m_utils, windows, charts);
        }
        EXPECT_EQ(windows.log, row.log);
        ChartWindows::Install(nullptr);
    }
}

TEST_F(CopyAdvanceTest, StepModeAndBreakpointsPauseBeforeTheElement)
{
    // The second condition is also the last, so with the pause on its closing message would join
    // the step message in the list checked below.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    auto copy = Copy(2, clsLSCCopy::kInMainChart);
    int switched = 0;
    m_utils.SetStepModeSwitch([&] { ++switched; });
    bool manual = false;
    // Starts as true so that the false expected after the first condition must have been written
    // by the call.
    bool finished = true;
    m_utils.AdvanceCopyElem(*copy, *m_conditions[0], manual, finished);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(manual);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(m_copies.Copies(), 1);
    EXPECT_EQ(m_conditions[0]->ExecMode(), 0);

    // The breakpoint alone turns manual on: the call starts with it false, runs the step mode
    // switch once and shows the step message. The element is then passed all the same, which ends
    // the copy.
    m_conditions[1]->ToggleBreakPoint();
    m_utils.AdvanceCopyElem(*copy, *m_conditions[1], manual, finished);
    EXPECT_TRUE(manual);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(Messages(), QStringList{"A step is to be taken"});
    EXPECT_EQ(m_conditions[1]->ExecMode(), 0);
    EXPECT_TRUE(finished);
}

TEST_F(CopyAdvanceTest, APrechartCopyMovesToItsMainChartAtThePrechartsEnd)
{
    auto chart = NumberedChart(5);
    auto oven = Inst(*chart, "ID1001");
    // Placed at the display order of the prechart's end, the first condition goes into the
    // prechart as its last element, so passing it completes the prechart.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    auto pre = CondAt(*chart, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
    // The main chart needs an element of its own, so that the copy has something left to wait for
    // and stays open when it gets there.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    CondAt(*chart, {Section(repCondSection::kFreeText, "TRUE")}, {oven}, Temperature::Hot);
    auto copy = std::make_shared<clsLSCCopy>();
    copy->SetLSC(chart);
    auto cut = std::make_shared<clsLSCCut>();
    cut->SetInitialCut(*chart);
    // The cut starts at the chart's beginning and is moved past the prechart's own start, which
    // leaves the prechart's condition as the next element.
    cut->Advance(*chart->PreChart());
    copy->SetCut(cut);
    copy->SetMode(clsLSCCopy::kInPreChart);
    m_copies.AddCopy(copy);
    m_utils.SetRunningCopies(&m_copies);
    bool manual = false;
    bool finished = true;
    m_utils.AdvanceCopyElem(*copy, *pre, manual, finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(copy->Mode(), clsLSCCopy::kInMainChart);
    // The copy changes mode in place and keeps its cut, which now stands at the prechart's end on
    // the Oven, with the main chart still ahead.
    EXPECT_EQ(cut->GetInstanceLocation(*oven)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(m_copies.Copies(), 1);
}

// ---------------------------------------------------------------------------
// The play-out message window

TEST_F(ExecSearchTest, TheMessageWindowFitsItsTextAndCentresOk)
{
    struct Shown {
        QSize window;
        QRect label;
        QRect button;
    };
    auto show = [](const QString& text) {
        frmMsgBox box;
        Shown shown;
        // ShowMsg returns only once the box is finished, so the measuring is queued beforehand and
        // runs while the box is open. It reads the sizes first and then clicks OK, without which
        // the test would wait forever.
        QTimer::singleShot(0, &box, [&] {
            shown = {box.size(), box.MessageLabel()->geometry(), box.OkButton()->geometry()};
            // Pictures are saved only when this variable names a directory. The file number is the
            // count of text lines: one line break gives playout-message-2.png.
            const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                box.grab().save(shots + QStringLiteral("/playout-message-%1.png").arg(text.count('\n') + 1));
            box.OkButton()->click();
        });
        box.ShowMsg(text, false);
        EXPECT_TRUE(box.Finished());
        return shown;
    };
    const QString longLine = QStringLiteral("Chart Fan Was Traced Successfully.");
    const Shown one = show(longLine);
    const Shown two = show(longLine + QStringLiteral("\r\nClosing diagram ..."));
    const QFontMetrics metrics(frmMsgBox().MessageLabel()->font());
    for (const Shown& s : {one, two}) {
        EXPECT_GE(s.label.width(), metrics.horizontalAdvance(longLine));
        // Two pixels are allowed for the rounding of centres to whole pixels.
        EXPECT_NEAR(s.button.center().x(), s.label.center().x(), 2); // OK centred under the text
        EXPECT_GT(s.button.top(), s.label.bottom());
        EXPECT_GT(s.window.width(), s.label.right());
        EXPECT_GT(s.window.height(), s.button.bottom());
    }
    EXPECT_EQ(two.label.width(), one.label.width()); // the longer line sets the width
    // A second line adds at least about one line of the label's font, less a pixel for rounding.
    EXPECT_GE(two.label.height() - one.label.height(), metrics.height() - 1);
    // The window grows by just what the label grows, so the space around the text and the button
    // does not depend on the number of lines.
    EXPECT_EQ(two.window.height() - one.window.height(), two.label.height() - one.label.height());
}

} // namespace
} // namespace korrin::test
