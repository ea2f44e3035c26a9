// What the play-in editors refuse so that a specification they make opens
// again: a loop count that reads as a number outside 0 to 32767 (by the
// rule the reading of a specification and play-out use), and unifying the
// variables of messages that lie in different charts.
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/SpecificationCheck.h"
#include "model/repMessage.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playin/LoopCount.h"
#include "playin/utlVariableUnifier.h"

namespace korrin::test {
namespace {

class EditorLimitsTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc->SetName(QStringLiteral("First"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    }
    // A message recorded from the panel into play-in's chart.
    std::shared_ptr<repMessage> Record(const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, state, value);
        const auto chart = LSCChartSeam::ChartOf(Recorder().CurrentLSC());
        return std::dynamic_pointer_cast<repMessage>(chart->Element(chart->Elements()));
    }
    static mgrMultiSelectMgr& Selection() { return Singletons::Get<mgrMultiSelectMgr>(); }

    std::shared_ptr<repUseCase> useCase;
};

TEST_F(EditorLimitsTest, TheEditorsTakeALoopCountExactlyWhenTheSpecificationCheckDoes)
{
    Recorder().InsertLoop(false);
    const auto loop = Stack().CurrentSubLSC();
    ASSERT_NE(loop, nullptr);
    Recorder().EndLoop();
    struct Case {
        const char* count;
        bool number;
        bool inRange;
    };
    const Case cases[] = {
        {"0", true, true},         {"7", true, true},          {"32767", true, true},
        {" 12 ", true, true},      {"+5", true, true},         {"3.5", true, true},
        {"1e2", true, true},       {"-0", true, true},         {"-0.4", true, true},
        {"32767.4", true, true},   {"-1", true, false},        {"-5", true, false},
        {"32768", true, false},    {"32767.5", true, false},   {"99999", true, false},
        {"123456789", true, false}, {"1e20", true, false},     {"-1e20", true, false},
        {"Rounds", false, true},   {"*", false, true},         {"?", false, true},
        {"", false, true},         {"-", false, true},         {"1e400", false, true},
    };
    for (const Case& c : cases) {
        const QString count = QString::fromLatin1(c.count);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(loop_count::ReadsAsNumber(count), c.number);
        EXPECT_EQ(loop_count::InRange(count), c.inRange);
        // The load check agrees: a count the editors take opens again.
        loop->SetLoopTimes(count);
        EXPECT_EQ(SpecificationCheck::ChartRefusal(*lsc).isEmpty(), c.inRange);
    }
}

TEST_F(EditorLimitsTest, AFixedCountIsRefusedOutOfRangeAndANumberMakesNoVariable)
{
    const int before = ChartVariables();
    for (const char* refused : {"-5", "1e20", "40000"}) {
        prompts->Clear();
        EXPECT_FALSE(loop_count::AcceptFixedCount(lsc.get(), QString::fromLatin1(refused))) << refused;
        EXPECT_EQ(prompts->Last().text, loop_count::OutOfRangeText(QString::fromLatin1(refused)));
        EXPECT_EQ(ChartVariables(), before) << refused;
    }
    EXPECT_EQ(loop_count::OutOfRangeText(QStringLiteral(" -5 ")),
              QStringLiteral("A loop runs 0 to 32767 times: \"-5\" cannot be its number of iterations."));
    // A number in range in any form is a number, not a variable's name.
    prompts->Clear();
    for (const char* number : {"12", " 3 ", "1e2", "2.5", "+4"})
        EXPECT_TRUE(loop_count::AcceptFixedCount(lsc.get(), QString::fromLatin1(number))) << number;
    EXPECT_EQ(ChartVariables(), before);
    EXPECT_TRUE(prompts->Records().empty());
    // A name still becomes a variable; without a chart nothing is made.
    EXPECT_TRUE(loop_count::AcceptFixedCount(lsc.get(), QStringLiteral("Rounds")));
    EXPECT_NE(Table().GetVariableByName(*lsc, QStringLiteral("Rounds")), nullptr);
    EXPECT_TRUE(loop_count::AcceptFixedCount(nullptr, QStringLiteral("Others")));
    EXPECT_FALSE(loop_count::AcceptFixedCount(nullptr, QStringLiteral("-5")));
    EXPECT_EQ(ChartVariables(), before + 1);
}

TEST_F(EditorLimitsTest, MessagesOfTwoChartsAreNotUnified)
{
    auto second = std::make_shared<repLSC>();
    second->SetMode(repLSC::kUniversal);
    second->InitSelf(2);
    second->SetName(QStringLiteral("Second"));
    useCase->AddLSC(second);

    const auto a1 = Record(QStringLiteral("1"));
    const auto a2 = Record(QStringLiteral("2"));
    // The selection tells elements apart by their IDs alone: the second
    // chart's message takes an ID that the first chart's messages lack.
    Recorder().SetCurrentLSC(LSCChartSeam::For(second));
    Record(QStringLiteral("3"));
    Record(QStringLiteral("4"));
    const auto b1 = Record(QStringLiteral("5"));
    ASSERT_TRUE(a1 && a2 && b1);
    ASSERT_NE(b1->ID(), a1->ID());
    ASSERT_NE(b1->ID(), a2->ID());
    ASSERT_EQ(b1->RootLSC(), second.get());
    b1->SetSymbolic(true);
    const auto va1 = a1->Variable();
    const auto va2 = a2->Variable();
    const auto vb1 = b1->Variable();

    // Selected in either order, with a message of the same chart or not:
    // refused, nothing changed, nothing asked.
    for (const std::vector<std::shared_ptr<repMessage>>& selected :
         {std::vector{a1, b1}, std::vector{b1, a1}, std::vector{a1, a2, b1}}) {
        Selection().ClearAllElements(false);
        for (const auto& m : selected)
            Selection().SelectElement(m, false);
        prompts->Clear();
        EXPECT_FALSE(utlVariableUnifier().UnifySelectionVariables(Selection()));
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().text,
                  QStringLiteral("The selected elements can not be unified because they belong to different LSCs!"));
        EXPECT_EQ(a1->Variable(), va1);
        EXPECT_EQ(a2->Variable(), va2);
        EXPECT_EQ(b1->Variable(), vb1);
    }
    EXPECT_EQ(SpecificationCheck::Refusal(*Singletons::Get<repRepository>().Specification()), QString());

    // Within one chart they are unified as before.
    Selection().ClearAllElements(false);
    Selection().SelectElement(a2, false);
    Selection().SelectElement(a1, false);
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    EXPECT_TRUE(utlVariableUnifier().UnifySelectionVariables(Selection()));
    EXPECT_EQ(a2->Variable(), va1);
}

} // namespace
} // namespace korrin::test
