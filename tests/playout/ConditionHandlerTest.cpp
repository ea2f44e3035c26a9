// Condition evaluation: comparisons, expressions, the default assumption,
// time sections, random choices and the questions asked about conditions.
#include "PrimitivesTestSupport.h"

#include "model/utlConditionHandler.h"

#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/NumberTexts.h"

#include "application/clsTree.h"
#include "application/repClock.h"
#include "application/utlAppMgrUtils.h"
#include "application/mgrGuiMgr.h"
#include "application/repFunctionInfo.h"

#include <deque>
#include <functional>

namespace korrin::test {
namespace {

using H = utlConditionHandler;

class ConditionHandlerTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        H::SetTimeSource([this] { return m_time; });
        H::SetDrawSource([this] {
            ++m_drawCount;
            if (m_draws.empty())
                return 100;
            const int r = m_draws.front();
            m_draws.pop_front();
            return r;
        });
        auto app = Singletons::Get<repRepository>().Application();
        m_heater->AddProperty(Property(2, "Mode", false));
        m_h2 = std::make_shared<repInternalObject>();
        m_h2->SetID("ID2002");
        m_h2->SetName("H2");
        m_h2->SetClass(m_heater);
        app->AddIntObject(m_h2);
    }
    void TearDown() override
    {
        H::SetTimeSource({});
        H::SetDrawSource({});
        PrimitivesFixture::TearDown();
    }

    void SetValue(repInternalObject& object, int propertyID, const QString& value)
    {
        object.SetPropertyValue(*object.GetPropertyByID(propertyID), value);
    }

    std::shared_ptr<repCondSection> VarSection(const std::shared_ptr<repVariable>& left, int op, const QString& right)
    {
        auto section = Section(repCondSection::kVariable, right);
        section->SetLHSVariable(left);
        section->SetOperator(op);
        return section;
    }
    std::shared_ptr<repCondSection> TimeSection(const std::shared_ptr<repVariable>& base, int op,
                                                const QString& delay)
    {
        auto section = Section(repCondSection::kTime, delay);
        section->SetLHSVariable(base);
        section->SetOperator(op);
        return section;
    }
    std::shared_ptr<repCondSection> Select(int percent)
    {
        auto section = Section(repCondSection::kRandomChoice);
        section->SetSelectProbability(percent);
        return section;
    }
    std::shared_ptr<repCondition> Cond(std::initializer_list<std::shared_ptr<repCondSection>> sections)
    {
        return CondAt(*m_chart, sections, {m_ovenInst});
    }

    std::optional<int> m_time = 0;
    std::deque<int> m_draws;
    int m_drawCount = 0;
    std::shared_ptr<repInternalObject> m_h2;
};

TEST_F(ConditionHandlerTest, ComparesNumbersAfterRoundingAndEverythingElseAsExactText)
{
    auto tree = std::make_shared<repType>();
    tree->SetKind(type_kind::kTree);
    tree->SetTree(std::make_shared<clsTree>());
    tree->Tree()->SetTreeName("Food");
    tree->Tree()->AddNode("Fruit", "Food");
    tree->Tree()->AddNode("Apple", "Fruit");
    const repType* none = nullptr;

    struct Row {
        const char* left;
        int op;
        const char* right;
        const repType* type;
        int expected;
    };
    using S = repCondSection;
    const Row rows[] = {
        {"10", S::kOpGreater, "9", none, 2},           // numbers
        {"10", S::kOpGreater, "9a", none, 1},          // text: '1' sorts before '9'
        {"abc", S::kOpGreater, "ab", none, 2},         // a proper beginning sorts first
        {"B", S::kOpLess, "a", none, 2},               // character codes, upper case first
        {"2.5", S::kOpEqual, "2", none, 2},            // halves to the even neighbour
        {"3.5", S::kOpEqual, "4", none, 2},
        {"-2.5", S::kOpEqual, "-2", none, 2},
        {"007", S::kOpEqual, "7", none, 2},
        {" 7 ", S::kOpEqual, "7e0", none, 2},          // blanks and exponent read as numbers
        {"\t7", S::kOpEqual, "7", none, 2},             // every blank, sign and point may start one
        {"\n8\r", S::kOpEqual, "8", none, 2},
        {"+7", S::kOpEqual, "7.0", none, 2},
        {".5", S::kOpEqual, "0", none, 2},
        {"-.5", S::kOpEqual, "0", none, 2},
        {"x7", S::kOpGreater, "70", none, 2},          // a letter first: text
        {"Abc", S::kOpEqual, "abc", none, 1},
        {"0x10", S::kOpEqual, "16", none, 1},          // no hexadecimal: text
        {"1,5", S::kOpEqual, "1.5", none, 1},          // no locale separator: text
        {"", S::kOpEqual, "", none, 2},                // the empty text is text
        {"10000000000", S::kOpGreater, "9000000000", none, 2}, // beyond 32 bits: still numbers
        {"4294967296.5", S::kOpEqual, "4294967296", none, 2},
        {"5", S::kOpGreaterEqual, "5", none, 2},
        {"5", S::kOpLessEqual, "4", none, 1},
        {"5", S::kOpNotEqual, "5.4", none, 1},
        {"5", S::kOpNone, "5", none, 0},
        {"5", 8, "5", none, 0},
        {"5", -1, "5", none, 0},
        {"Apple", S::kOpIs, "Apple", none, 2},          // equal texts, whatever the type
        {"Apple", S::kOpIs, "Fruit", none, 1},          // no type: no tree
        {"Apple", S::kOpIs, "Food", tree.get(), 2},     // below in the tree
        {"Food", S::kOpIs, "Apple", tree.get(), 1},
        {"Apple", S::kOpIs, "Fruit", m_symType.get(), 1}, // not a tree type
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " op" + std::to_string(row.op) + " " + row.right);
        EXPECT_EQ(H::CompareValues(row.left, row.op, row.right, row.type), row.expected);
    }
}

// A literal right-hand side keeps its reading as a number: each section
// below is evaluated once against another literal first, then compared
// with the literal it is given, as the text comparison does, on a property
// and on a variable, and its copy compares the same.
TEST_F(ConditionHandlerTest, ALiteralRightHandSideComparesAsItsTextAfterEveryChange)
{
    struct Row {
        const char* left;
        int op;
        const char* right;
        int expected;
    };
    using S = repCondSection;
    const Row rows[] = {
        {"10", S::kOpGreater, "9", 2},   // numbers
        {"10", S::kOpGreater, "9a", 1},  // text
        {"abc", S::kOpGreater, "9", 2},  // text against a number
        {"2.5", S::kOpEqual, "2", 2},    // halves to the even neighbour
        {"7", S::kOpEqual, " 7e0 ", 2},
        {"7", S::kOpLess, "", 1},        // the empty text is text
        {"", S::kOpEqual, "", 2},
        {"5", S::kOpNotEqual, "5.4", 1},
        {"5", S::kOpNone, "5", 0},
        {"Apple", S::kOpIs, "Apple", 2},
    };
    auto x = Var("", "X");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " op" + std::to_string(row.op) + " '" + row.right + "'");
        SetValue(*m_h1, 1, row.left);
        x->SetValue(row.left);
        auto onProperty = PropSection(m_h1, 1, row.op, "-1");
        auto onVariable = VarSection(x, row.op, "100");
        for (const auto& section : {onProperty, onVariable}) {
            H::EvaluateCondExpression(*Expr({section}));
            section->SetValue(row.right);
            EXPECT_EQ(section->ValueWholeNumber(), numbers::WholeNumberOf(row.right));
            EXPECT_EQ(H::EvaluateCondExpression(*Expr({section})), row.expected);
            EXPECT_EQ(H::EvaluateCondExpression(*Expr({section->Clone(*m_chart)})), row.expected);
            EXPECT_EQ(H::CompareValues(row.left, row.op, row.right, nullptr), row.expected);
        }
    }
    // A right-hand value taken from a variable is written into the section.
    auto right = Var("3", "R");
    auto section = VarSection(x, S::kOpEqual, "");
    section->SetRHSKind(S::kRHSVariable);
    section->SetRHSVariable(right);
    EXPECT_EQ(section->ValueWholeNumber(), std::nullopt);
    section->ReComputeValue();
    EXPECT_EQ(section->ValueWholeNumber(), 3.0);
    right->SetValue("4.5");
    section->ReComputeValue();
    EXPECT_EQ(section->ValueWholeNumber(), 4.0);
}

TEST_F(ConditionHandlerTest, SectionsTakeTheirValuesFromObjectsVariablesAndTerms)
{
    SetValue(*m_h1, 1, "20");
    auto x = Var("20", "X");
    auto arg = Var("4", "A");
    auto identity = std::make_shared<repFunctionInfo>();
    identity->SetFuncKind(repFunctionInfo::kIdentity);
    identity->SetParams(1);
    identity->SetParam(1, arg);

    auto propLiteral = PropSection(m_h1, 1, repCondSection::kOpEqual, "20.4");
    auto propVariable = PropSection(m_h1, 1, repCondSection::kOpEqual, "");
    propVariable->SetRHSKind(repCondSection::kRHSVariable);
    propVariable->SetRHSVariable(x);
    auto varTerm = VarSection(x, repCondSection::kOpGreater, "");
    varTerm->SetRHSKind(repCondSection::kRHSFunction);
    varTerm->SetFunctionInfo(identity);
    auto otherRHS = VarSection(x, repCondSection::kOpEqual, "20");
    otherRHS->SetRHSKind(9); // an unknown right-hand side compares with the empty text

    struct Row {
        std::shared_ptr<repCondSection> section;
        int expected;
    };
    const Row rows[] = {
        {propLiteral, 2},
        {propVariable, 2},
        {varTerm, 1},  // 20 > 40: the term gives its parameter's value
        {otherRHS, 1},
        {Section(repCondSection::kFreeText, "TRUE"), 2},
        {Section(repCondSection::kFreeText, "SYNC"), 2},
        {Section(repCondSection::kFreeText, "FALSE"), 1},
        {Section(repCondSection::kFreeText, "false"), 0},
        {SyncSection(m_h1), 2},
        {Section(42), 0},
        {PropSection(nullptr, 1, repCondSection::kOpEqual, "1"), 0},
    };
    arg->SetValue("40"); // the term is applied anew at every evaluation
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        auto expression = Expr({rows[i].section});
        EXPECT_EQ(H::EvaluateCondExpression(*expression), rows[i].expected);
    }
    arg->SetValue("4");
    EXPECT_EQ(H::EvaluateCondExpression(*Expr({varTerm})), 2);
}

TEST_F(ConditionHandlerTest, EveryExpressionSectionIsEvaluatedAndTheWorstValueWins)
{
    using S = repCondSection;
    auto t = [this] { return Section(S::kFreeText, "TRUE"); };
    auto f = [this] { return Section(S::kFreeText, "FALSE"); };
    auto u = [this] { return Section(S::kFreeText, "?"); };
    struct Row {
        std::vector<std::shared_ptr<repCondSection>> sections;
        int expected;
    };
    const std::vector<Row> rows = {
        {{}, 2},
        {{t(), u(), f()}, 0},
        {{f(), t()}, 1},
        {{t(), t()}, 2},
        {{f(), u()}, 0},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& s : rows[i].sections)
            expression->AddSection(s);
        EXPECT_EQ(H::EvaluateCondExpression(*expression), rows[i].expected);
    }
    // A false section does not stop the draws of the random choices after it.
    m_draws = {1, 1};
    EXPECT_EQ(H::EvaluateCondExpression(*Expr({f(), Select(50), u(), Select(50)})), 0);
    EXPECT_EQ(m_drawCount, 2);
}

TEST_F(ConditionHandlerTest, TheDefaultAssumptionIsMergedByObjectAndProperty)
{
    // Assumption: H1.Temp = 1 and H2.Mode = 2; the condition: H1.Temp = 5 and
    // a variable section that would be false.
    auto assumption = std::make_shared<repAssumption>();
    assumption->SetID("ID11001");
    assumption->SetExpression(Expr({PropSection(m_h1, 1, repCondSection::kOpEqual, "1"),
                                    PropSection(m_h2, 2, repCondSection::kOpEqual, "2")}));
    auto never = VarSection(Var("1"), repCondSection::kOpEqual, "2");
    auto condition = Cond({PropSection(m_h1, 1, repCondSection::kOpEqual, "5"), never});
    condition->SetUseAssumption(true);

    SetValue(*m_h1, 1, "5");
    SetValue(*m_h2, 2, "2");
    // No default assumption: the condition alone (its variable section fails).
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);

    m_chart->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(m_chart.get(), assumption));
    EXPECT_EQ(H::EvaluateCondition(*condition), 2);
    SetValue(*m_h2, 2, "3");
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);  // the assumption's own section
    SetValue(*m_h2, 2, "2");
    SetValue(*m_h1, 1, "1");
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);  // the condition's value replaced the assumption's

    // A property the assumption does not mention is appended.
    SetValue(*m_h1, 1, "5");
    condition->Expression()->AddSection(PropSection(m_h2, 1, repCondSection::kOpEqual, "7"));
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);
    SetValue(*m_h2, 1, "7");
    EXPECT_EQ(H::EvaluateCondition(*condition), 2);

    // Neither expression changed.
    EXPECT_EQ(assumption->Expression()->Sections(), 2);
    EXPECT_EQ(assumption->Expression()->Section(1)->Value(), "1");
    EXPECT_EQ(condition->Expression()->Sections(), 3);

    condition->SetUseAssumption(false);
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);
    EXPECT_EQ(H::EvaluateCondExpression(*assumption->Expression()), 1);  // H1.Temp is 5, not 1
}

TEST_F(ConditionHandlerTest, TimeSectionsCompareTheModelTimeWithTheBaseAndTheDelay)
{
    using S = repCondSection;
    struct Row {
        const char* base;
        bool bound;
        int op;
        const char* delay;
        std::optional<int> time;
        int value;
        bool violating;
    };
    const Row rows[] = {
        {"3", false, S::kOpLessEqual, "5", 0, 1, true},    // unbound: false without comparison
        {"3", true, S::kOpLessEqual, "5", 8, 2, false},
        {"3", true, S::kOpLessEqual, "5", 9, 1, true},
        {"3", true, S::kOpLess, "5", 8, 1, true},
        {"3", true, S::kOpEqual, "4.5", 8, 2, false},      // 3 + 4.5 rounds half to even: 8
        {"3", true, S::kOpGreater, "5", 2, 1, false},      // lower bounds never violate
        {"3", true, S::kOpGreaterEqual, "5", 2, 1, false},
        {"3", true, S::kOpNotEqual, "5", 8, 1, false},
        {"2.5", true, S::kOpEqual, "0", 2, 2, false},      // the base rounds half to even
        {"abc", true, S::kOpLessEqual, "5", 0, 0, true},   // not a number: not determined, broken
        {"3", true, S::kOpLessEqual, "x", 0, 0, true},
        {"3", true, S::kOpGreaterEqual, "x", 0, 0, true},  // whatever the operator
        {"32767", true, S::kOpLessEqual, "1", 0, 2, false}, // bounds past 16 bits compare
        {"40000", true, S::kOpLessEqual, "0", 40001, 1, true},
        {"2147483647", true, S::kOpLessEqual, "10", 2147483647, 2, false},
        {"1e300", true, S::kOpLessEqual, "0", 0, 0, true},  // beyond exact whole numbers
        {"3", true, S::kOpLessEqual, "5", std::nullopt, 0, true}, // no model time: cannot be decided
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.base) + " + " + row.delay + " op" + std::to_string(row.op));
        auto base = Var(row.base, "T");
        base->SetIsBound(row.bound);
        m_time = row.time;
        auto condition = Cond({TimeSection(base, row.op, row.delay)});
        EXPECT_EQ(H::EvaluateCondition(*condition), row.value);
        EXPECT_EQ(H::IsViolatingTimeConstraint(*condition), row.violating);
    }
}

TEST_F(ConditionHandlerTest, TheModelTimeIsTheClocksValueByDefault)
{
    H::SetTimeSource({});
    auto clock = Singletons::Get<repRepository>().Clock();
    auto time = clock->AppProperty(1);
    ASSERT_TRUE(time);
    auto base = Var("3", "T");
    base->SetIsBound(true);
    auto condition = Cond({TimeSection(base, repCondSection::kOpLessEqual, "5")});
    utlAppMgrUtils().SetObjValue(*clock, *time, "8");
    EXPECT_EQ(H::EvaluateCondition(*condition), 2);
    utlAppMgrUtils().SetObjValue(*clock, *time, "9");
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);
    // A Clock property section reads the same time.
    auto onClock = Section(repCondSection::kProperty, "9");
    onClock->SetAppObject(clock);
    onClock->SetAppProperty(time);
    EXPECT_EQ(H::EvaluateCondExpression(*Expr({onClock})), 2);
}

TEST_F(ConditionHandlerTest, TimeDelaysComeFromTermsOrVariablesAndTimeBoundAsksEveryTimeVariable)
{
    auto base = Var("3", "T");
    base->SetIsBound(true);
    auto delay = Var("5", "D");
    auto byVariable = TimeSection(base, repCondSection::kOpLessEqual, "");
    byVariable->SetRHSKind(repCondSection::kRHSVariable);
    byVariable->SetRHSVariable(delay);
    auto withoutDelay = TimeSection(base, repCondSection::kOpEqual, "99");
    withoutDelay->SetRHSKind(0); // the bound is the base alone
    m_time = 3;
    auto condition = Cond({byVariable, withoutDelay, Section(repCondSection::kFreeText, "TRUE")});

    EXPECT_FALSE(H::IsTimeBound(*condition));  // D is not bound
    delay->SetIsBound(true);
    EXPECT_TRUE(H::IsTimeBound(*condition));
    EXPECT_EQ(H::EvaluateCondition(*condition), 2);
    m_time = 4;
    EXPECT_EQ(H::EvaluateCondition(*condition), 1);
    EXPECT_TRUE(H::IsViolatingTimeConstraint(*condition));
    EXPECT_TRUE(H::IsTimeBound(*Cond({Section(repCondSection::kFreeText, "TRUE")})));
    // A time section without its variable is not determined, and cannot be
    // seen to hold: it is reported, never asked of the user.
    auto withoutVariable = Cond({TimeSection(nullptr, repCondSection::kOpLessEqual, "5")});
    EXPECT_EQ(H::EvaluateCondition(*withoutVariable), 0);
    EXPECT_TRUE(H::IsViolatingTimeConstraint(*withoutVariable));
}

TEST_F(ConditionHandlerTest, ATimeConstraintThatCannotBeDecidedIsReportedAndNeverAsked)
{
    auto base = Var("3", "T");
    base->SetIsBound(true);
    const struct {
        const char* what;
        std::shared_ptr<repVariable> variable;
        std::optional<int> time;
        const char* why;
    } rows[] = {
        {"without its variable", nullptr, 0, "it names no time variable"},
        {"without a model time", base, std::nullopt, "the clock's time cannot be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_time = row.time;
        // With a section the user is asked about beside it: the time decides.
        auto condition = Cond({TimeSection(row.variable, repCondSection::kOpLessEqual, "5"),
                               Section(repCondSection::kFreeText, "?")});
        m_prompts->Clear();
        EXPECT_FALSE(H::ConditionValue(*condition));
        // As a forbidden condition's evaluation hands it on.
        EXPECT_FALSE(H::Decide(*condition, H::EvaluateCondition(*condition)));
        ASSERT_EQ(m_prompts->Records().size(), 2u);
        for (const PromptRecord& record : m_prompts->Records()) {
            EXPECT_EQ(record.buttons, MsgButtons::Ok);
            EXPECT_TRUE(record.text.startsWith("The time constraint \"Time")) << record.text.toStdString();
            EXPECT_TRUE(record.text.contains(QLatin1String(row.why))) << record.text.toStdString();
        }
    }
}

TEST_F(ConditionHandlerTest, AHotLowerBoundPastTheClocksLargestTimeIsSaidOnceToBeUnmet)
{
    using S = repCondSection;
    const struct {
        int op;
        const char* delay;
        int temperature;
        const char* waited; // empty: nothing said
    } rows[] = {
        {S::kOpGreaterEqual, "3", Temperature::Hot, "2147483648"},
        {S::kOpGreater, "2", Temperature::Hot, "2147483648"},
        {S::kOpGreaterEqual, "2", Temperature::Hot, ""}, // the largest time itself comes
        {S::kOpGreater, "1", Temperature::Hot, ""},
        {S::kOpLessEqual, "3", Temperature::Hot, ""},     // an upper bound never waits
        {S::kOpGreaterEqual, "3", Temperature::Cold, ""}, // a cold one does not wait
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.op) + " + " + row.delay + (row.temperature == Temperature::Hot ? " hot" : " cold"));
        auto base = Var("2147483645", "T");
        base->SetIsBound(true);
        m_time = 2147483645;
        auto condition = CondAt(*m_chart, {TimeSection(base, row.op, row.delay)}, {m_ovenInst}, row.temperature);
        m_prompts->Clear();
        // Every step that finds the chart waiting evaluates the constraint.
        for (int step = 0; step < 3; ++step)
            EXPECT_EQ(H::ConditionValue(*condition), row.op == S::kOpLessEqual);
        const QString waited = QLatin1String(row.waited);
        if (waited.isEmpty()) {
            EXPECT_TRUE(m_prompts->Records().empty());
            continue;
        }
        ASSERT_EQ(m_prompts->Records().size(), 1u);
        EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::Ok);
        EXPECT_TRUE(m_prompts->Last().text.contains(
            QStringLiteral("cannot be met: it waits for the time %1, past the clock's largest time 2147483647.")
                .arg(waited)))
            << m_prompts->Last().text.toStdString();
        // A new base is a new wait, said again, once.
        base->SetValue(QStringLiteral("2147483646"));
        EXPECT_FALSE(H::ConditionValue(*condition));
        EXPECT_FALSE(H::ConditionValue(*condition));
        EXPECT_EQ(m_prompts->Records().size(), 2u);
    }
}

TEST_F(ConditionHandlerTest, RandomChoicesDrawOnceEachAndCountAsChoicesBetweenZeroAndHundred)
{
    // r holds when r <= p.
    m_draws = {30, 31, 1, 100};
    auto p30 = Cond({Select(30)});
    EXPECT_EQ(H::EvaluateCondition(*p30), 2);
    EXPECT_EQ(H::EvaluateCondition(*p30), 1);
    EXPECT_EQ(H::EvaluateCondition(*Cond({Select(0)})), 1);
    EXPECT_EQ(H::EvaluateCondition(*Cond({Select(100)})), 2);
    EXPECT_EQ(m_drawCount, 4);

    struct Row {
        std::vector<std::shared_ptr<repCondSection>> sections;
        bool expected;
    };
    const std::vector<Row> rows = {
        {{Select(1)}, true},
        {{Select(99), Section(repCondSection::kFreeText, "TRUE")}, true},
        {{Select(0)}, false},
        {{Select(100)}, false},
        {{Select(-5), Select(150)}, false},
        {{Select(50), Section(repCondSection::kFreeText, "FALSE")}, false},
        {{Section(repCondSection::kFreeText, "?"), Select(50)}, false},
        {{Section(repCondSection::kFreeText, "TRUE")}, false},
    };
    m_drawCount = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto condition = CondAt(*m_chart, {}, {m_ovenInst});
        for (const auto& s : rows[i].sections)
            condition->Expression()->AddSection(s);
        EXPECT_EQ(H::IsNonDeterministic(*condition), rows[i].expected);
    }
    EXPECT_EQ(m_drawCount, 0);
}

TEST_F(ConditionHandlerTest, TheDefaultDrawIsSeededOnceSoDrawsOfOneMomentDiffer)
{
    H::SetDrawSource({});
    auto condition = Cond({Select(50)});
    int held = 0;
    for (int i = 0; i < 64; ++i)
        held += H::EvaluateCondition(*condition) == 2 ? 1 : 0;
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 64);
}

TEST_F(ConditionHandlerTest, ConditionValueAsksOnlyWhenNotDeterminedAndAtEveryCall)
{
    auto open = Cond({Section(repCondSection::kFreeText, "?")});
    m_prompts->Enqueue(MsgResult::Yes);
    m_prompts->Enqueue(MsgResult::No);
    EXPECT_TRUE(H::ConditionValue(*open));
    EXPECT_FALSE(H::ConditionValue(*open));
    ASSERT_EQ(m_prompts->Records().size(), 2u);
    EXPECT_EQ(m_prompts->Last().text, "Does the Condition hold ?");
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::YesNo);

    EXPECT_TRUE(H::ConditionValue(*Cond({Section(repCondSection::kFreeText, "TRUE")})));
    EXPECT_FALSE(H::ConditionValue(*Cond({Section(repCondSection::kFreeText, "FALSE")})));
    EXPECT_EQ(m_prompts->Records().size(), 2u);
}

TEST_F(ConditionHandlerTest, BoundFalseAndObjectReplacement)
{
    auto x = Var("1", "X");
    auto y = Var("2", "Y");
    auto condition = Cond({VarSection(x, repCondSection::kOpEqual, "1"), VarSection(y, repCondSection::kOpEqual, "2")});
    EXPECT_FALSE(H::IsBound(*condition));
    x->SetIsBound(true);
    EXPECT_FALSE(H::IsBound(*condition));
    y->SetIsBound(true);
    EXPECT_TRUE(H::IsBound(*condition));
    EXPECT_TRUE(H::IsBound(*Cond({Section(repCondSection::kFreeText, "TRUE")})));

    EXPECT_TRUE(H::EqualsFalse(*Cond({Section(repCondSection::kFreeText, "TRUE"),
                                       Section(repCondSection::kFreeText, "FALSE")})));
    EXPECT_FALSE(H::EqualsFalse(*Cond({Section(repCondSection::kFreeText, "false")})));

    // A symbolic instance of the class Heater: its sections move to H2; an
    // exact instance of H1 moves nothing.
    auto symbolic = Inst(*m_chart, "ID3001");
    symbolic->SetSymbolic(true);
    auto onClass = PropSection(m_heater, 1, repCondSection::kOpEqual, "1");
    auto onH1 = PropSection(m_h1, 1, repCondSection::kOpEqual, "1");
    auto withSymbolic = CondAt(*m_chart, {onClass, onH1}, {symbolic, m_h1Inst});
    H::ReplaceObject(*withSymbolic, *m_heater, m_h2);
    EXPECT_EQ(onClass->AppObject(), m_h2);
    EXPECT_EQ(onH1->AppObject(), m_h1);
    H::ReplaceObject(*withSymbolic, *m_h1, m_h2);
    EXPECT_EQ(onH1->AppObject(), m_h1);
}

// A section keeps the answer it found while what it read stays as it was:
// every change below, made between two evaluations, must be seen by the
// next one.
TEST_F(ConditionHandlerTest, AnAnswerFoundForOneLiteralIsNotFoundForTheLiteralBeforeIt)
{
    // The value and the literal move on together (the answer stays, found
    // afresh), then the literal alone goes back: the answer is that of the
    // literal now, whatever the length of the text it replaced.
    const char* const others[] = {"6", "60", ""};
    for (const char* other : others) {
        SCOPED_TRACE(other);
        auto panel = std::make_shared<repGUIObject>();
        panel->SetID("ID1090");
        panel->AddProperty(Property(1, "Temp", false));
        panel->SetPropertyValue(1, "5");
        const auto section = PropSection(panel, 1, repCondSection::kOpEqual, "5");
        const auto expression = Expr({section});
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
        panel->SetPropertyValue(1, other);
        section->SetValue(other);
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
        section->SetValue("5");
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kFalse);
    }
}

TEST_F(ConditionHandlerTest, AnAnswerFoundBeforeIsFoundAgainOnceAnythingItReadChanges)
{
    using S = repCondSection;
    struct Scene {
        std::shared_ptr<repGUIObject> panel = std::make_shared<repGUIObject>();
        std::shared_ptr<repProperty> temp = Property(1, "Temp", false);
        std::shared_ptr<repCondSection> section;
        Scene()
        {
            panel->SetID("ID1090");
            panel->AddProperty(temp);
            panel->AddProperty(Property(2, "Power", false));
            panel->SetPropertyValue(1, "5");
            panel->SetPropertyValue(2, "6");
            // "Temp = 5", through a property of the same number that is not
            // the one the object lists.
            section = PropSection(panel, 1, S::kOpEqual, "5");
            section->SetAppProperty(Property(1, "Temp", false));
        }
    };
    struct Override {
        bool was = Singletons::Get<mgrGuiMgr>().OverrideGUI();
        ~Override() { Singletons::Get<mgrGuiMgr>().SetOverrideGUI(was); }
    } restored;
    struct Row {
        const char* change;
        std::function<void(Scene&)> prepare;
        std::function<void(Scene&)> apply;
    };
    const auto none = [](Scene&) {};
    const Row rows[] = {
        {"the value written", none, [](Scene& s) { s.panel->SetPropertyValue(1, "6"); }},
        {"the value written by property", none, [](Scene& s) { s.panel->SetPropertyValue(*s.temp, "6"); }},
        {"the literal", none, [](Scene& s) { s.section->SetValue("6"); }},
        {"the operator", none, [](Scene& s) { s.section->SetOperator(S::kOpNotEqual); }},
        {"another object", none,
         [](Scene& s) {
             auto other = std::make_shared<repGUIObject>();
             other->SetID("ID1091");
             other->AddProperty(Property(1, "Temp", false));
             other->SetPropertyValue(1, "6");
             s.section->SetAppObject(other);
         }},
        {"another property", none, [](Scene& s) { s.section->SetAppProperty(Property(2, "Power", false)); }},
        {"the property's number", none, [](Scene& s) { s.section->AppProperty()->SetID(2); }},
        {"the object's class", none,
         [](Scene& s) {
             auto cls = std::make_shared<repClass>();
             cls->SetID("ID3090");
             cls->AddProperty(Property(2, "Power", false));
             cls->AddProperty(Property(1, "Temp", false));
             s.panel->SetClass(cls); // Temp is second in the class
         }},
        {"the property list", none, [](Scene& s) { s.panel->DeleteProperty(*s.temp); }},
        {"the object's ID", none, [](Scene& s) { s.panel->SetID("ID3091"); }}, // no panel object: no value
        {"the panel owns the property", none, [](Scene& s) { s.section->AppProperty()->SetIsOriginal(true); }},
        {"the model no longer stands in for the panel",
         [](Scene& s) {
             s.section->AppProperty()->SetIsOriginal(true);
             Singletons::Get<mgrGuiMgr>().SetOverrideGUI(true);
         },
         [](Scene&) { Singletons::Get<mgrGuiMgr>().SetOverrideGUI(false); }},
    };
    ASSERT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded()); // a value the panel owns reads empty
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        Scene scene;
        row.prepare(scene);
        const auto expression = Expr({scene.section});
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
        row.apply(scene);
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kFalse);
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kFalse);
        Singletons::Get<mgrGuiMgr>().SetOverrideGUI(restored.was);
    }

    // A tried value is read while it lives, and the value kept after it.
    Scene scene;
    const auto expression = Expr({scene.section});
    EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
    {
        const utlAppMgrUtils::TriedValue tried(*scene.panel, *scene.temp, "6");
        EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kFalse);
    }
    EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
    // Writing the value back gives the first answer again.
    scene.panel->SetPropertyValue(1, "6");
    EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kFalse);
    scene.panel->SetPropertyValue(1, "5");
    EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);

    // A value tried for an object is read for that object, or another of
    // its ID, and for that property alone.
    struct Tried {
        const char* object;
        const char* id; // another object's ID; null: the panel itself
        int property;
        int expected;
    };
    const Tried tries[] = {
        {"the object itself", nullptr, 1, H::kFalse},
        {"another object of its ID", "ID1090", 1, H::kFalse},
        {"an object of another ID", "ID1091", 1, H::kTrue},
        {"another property of the object", nullptr, 2, H::kTrue},
    };
    for (const Tried& row : tries) {
        SCOPED_TRACE(row.object);
        auto other = std::make_shared<repGUIObject>();
        if (row.id) {
            other->SetID(row.id);
            other->AddProperty(Property(1, "Temp", false));
            other->AddProperty(Property(2, "Power", false));
        }
        const IAppObject& object = row.id ? static_cast<const IAppObject&>(*other) : *scene.panel;
        const auto property = Property(row.property, "Tried", false);
        const utlAppMgrUtils::TriedValue tried(object, *property, "6");
        EXPECT_EQ(H::EvaluateCondExpression(*expression), row.expected);
    }
    EXPECT_EQ(H::EvaluateCondExpression(*expression), H::kTrue);
}

} // namespace
} // namespace korrin::test
