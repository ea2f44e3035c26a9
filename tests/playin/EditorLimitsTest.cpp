// What the play-in editors refuse so that a specification they make opens
// again: a loop count that reads as a number outside 0 to 32767 (by the
// rule the reading of a specification and play-out use).
#include "PlayInTestSupport.h"

#include "model/SpecificationCheck.h"
#include "model/repUseCase.h"
#include "playin/LoopCount.h"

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

} // namespace
} // namespace korrin::test
