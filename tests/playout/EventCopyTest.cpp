// A step knows the copy its event is a message of by the copy, not by the
// copy's chart: the copy whose offer the super-step chose, or, for an event
// handed in, the running copy whose chart holds the message. That copy alone
// takes the event as found without a search, and the messages the event
// matches in every other copy are marked where a window shows them.
#include "StepTestSupport.h"

#include "playout/IPlayoutQuestions.h"

#include <memory>
#include <optional>
#include <vector>

namespace korrin::test {
namespace {

// Answers play-out's messages, calling `atPause` at the first pause of step
// mode (before the copies advance).
struct FirstPause : IPlayoutQuestions {
    std::function<void()> atPause;
    void ShowMessage(const QString& text) override
    {
        if (text == QStringLiteral("A step is to be taken") && atPause)
            std::exchange(atPause, nullptr)();
    }
    LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
};

TEST_F(StepTest, OnlyTheCopyAnEventIsAMessageOfTakesItWithoutASearch)
{
    // Fan and Echo, opened by a, each hold b from the Oven to the Lamp in
    // their main chart, where a live copy of each stands; with `twin` a second copy of
    // Fan stands there too, on Fan's very chart (what a copy that shares its
    // chart looks like). Played in step mode, the step pauses before the
    // copies advance. A chosen event is Fan's b (Fan comes first): its trial
    // and its step each take it found in Fan's first copy, and only there.
    // Fan's b handed in is taken so by the step alone, in the first copy on
    // Fan's chart; a b of the played chart in none. Every copy but the
    // event's searches; the b matched in Echo is marked, and Fan's b too
    // where the event is not Fan's.
    enum class Event { Chosen, FansHandedIn, PlayedHandedIn };
    struct Row {
        const char* name;
        Event event;
        bool twin;
        unsigned long long foundInPlace;
        ExecMark fans;
    };
    const std::vector<Row> rows = {
        {"chosen", Event::Chosen, false, 2, ExecMark::NextStep},
        {"chosen, a twin of Fan on its chart", Event::Chosen, true, 2, ExecMark::NextStep},
        {"Fan's handed in", Event::FansHandedIn, false, 1, ExecMark::NextStep},
        {"Fan's handed in, a twin of Fan on its chart", Event::FansHandedIn, true, 1, ExecMark::NextStep},
        {"the played chart's handed in", Event::PlayedHandedIn, false, 0, ExecMark::MatchedSend},
        {"the played chart's handed in, a twin of Fan", Event::PlayedHandedIn, true, 0, ExecMark::MatchedSend},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        std::shared_ptr<repMessage> fansB;
        std::shared_ptr<repMessage> echosB;
        const auto a = [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); };
        auto fan = ChartWithPrechart(5, "Fan", a, [&](repLSC& c) { fansB = Label(c, m_oven2, m_lamp2, "b"); });
        auto echo = ChartWithPrechart(6, "Echo", a, [&](repLSC& c) { echosB = Label(c, m_oven2, m_lamp2, "b"); });
        // Taking part, the charts are compiled: the step knows the lifelines
        // of the event's objects in them.
        Participate(fan);
        Participate(echo);
        LiveInMainChart(fan);
        if (row.twin)
            LiveInMainChart(fan);
        LiveInMainChart(echo);
        ASSERT_EQ(Registry(), row.twin ? QStringList({"Fan:2", "Fan:2", "Echo:2"}) : QStringList({"Fan:2", "Echo:2"}));

        const unsigned long long before = m_engine.EventsFoundInPlace();
        std::optional<unsigned long long> foundInPlace;
        std::optional<ExecMark> fans;
        std::optional<ExecMark> echos;
        auto questions = std::make_unique<FirstPause>();
        questions->atPause = [&] {
            foundInPlace = m_engine.EventsFoundInPlace() - before;
            fans = fansB->Mark();
            echos = echosB->Mark();
        };
        PlayoutQuestions::Install(std::move(questions));
        const bool stepMode = true;
        switch (row.event) {
        case Event::Chosen:
            m_engine.SetStepBound(1);
            m_engine.SuperStep(stepMode);
            ASSERT_EQ(m_engine.Steps().size(), 1u);
            EXPECT_EQ(m_engine.Steps().front().msg, fansB);
            break;
        case Event::FansHandedIn: {
            auto event = fansB;
            m_engine.Step(event, utlLSCExecHandler::kSend, stepMode);
            break;
        }
        case Event::PlayedHandedIn: {
            auto event = Msg(*m_events, m_evOven, m_evLamp, "b");
            m_engine.Step(event, utlLSCExecHandler::kSend, stepMode);
            break;
        }
        }
        PlayoutQuestions::Install(nullptr);
        ASSERT_TRUE(foundInPlace.has_value());
        EXPECT_EQ(*foundInPlace, row.foundInPlace);
        EXPECT_EQ(*fans, row.fans);
        EXPECT_EQ(*echos, ExecMark::MatchedSend);
        // Every copy advanced by b's send: each waits for its Lamp to
        // receive it.
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const clsLSCCopy& copy = *m_copies.CopyAt(i);
            const auto& next = copy.NextElements();
            ASSERT_EQ(next.size(), 2u);
            EXPECT_EQ(next[1].get(), copy.ChartOf() == fan.get() ? static_cast<const ILSCElement*>(fansB.get())
                                                                 : static_cast<const ILSCElement*>(echosB.get()));
        }
    }
}

TEST_F(StepTest, TheRegistryFindsTheRunningCopyOfAChartByTheChart)
{
    // The copy a handed-in event is a message of: the running copy whose
    // chart holds it. A participating chart, the played chart, a chart
    // whose number some running copy's chart has, and no chart have none.
    std::shared_ptr<repMessage> matched;
    auto listed = CopyChartOfB(matched);
    Participate(listed);
    auto running = ChartWithPrechart(7, "Running", [](repLSC&) {}, [](repLSC&) {});
    const LiveCopy live = LiveInMainChart(running);
    auto sameNumber = ChartWithPrechart(7, "Same number", [](repLSC&) {}, [](repLSC&) {});
    ASSERT_EQ(sameNumber->IDText(), running->IDText());
    struct Row {
        const char* name;
        const repLSC* chart;
        const clsLSCCopy* copy;
    };
    const std::vector<Row> rows = {
        {"a running copy's chart", running.get(), live.copy.get()},
        {"a participating chart", m_copies.UnivLSC(1).get(), nullptr},
        {"the chart it was cloned from", listed.get(), nullptr},
        {"the played chart", m_events.get(), nullptr},
        {"another chart of a running copy's number", sameNumber.get(), nullptr},
        {"no chart", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_copies.CopyWithChart(row.chart), row.copy);
    }
}

} // namespace
} // namespace korrin::test
