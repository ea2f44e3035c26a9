// The symbol table: new variables, lookups, deletes, copies into other
// charts and purging variables no chart element uses.
#include "ChartTestSupport.h"

#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "application/repMethod.h"
#include "application/repApplication.h"
#include "application/repType.h"
#include "model/repRepository.h"

#include "XmlUtil.h"

#include <algorithm>
#include <functional>
#include <cstdint>

namespace korrin::test {
namespace {

// Google Test builds a fresh fixture for each test, so m_table starts empty every time. The
// helpers make charts and variables that are in no table until a test enters them.
class SymbolTableTest : public ChartFixture {
protected:
    static std::shared_ptr<repLSC> Chart(const QString& id)
    {
        auto chart = PlainChart();
        chart->SetID(id);
        return chart;
    }
    // Also used as a bare key: DeleteVariable compares chart ID and variable ID, so a new object
    // with the same two values names the one in the table.
    static std::shared_ptr<repVariable> Var(int id, const QString& lscID, const QString& name = QString())
    {
        auto v = std::make_shared<repVariable>();
        v->SetID(id);
        v->SetLSCID(lscID);
        v->SetName(name);
        return v;
    }
    // Writes the table in order as chart ID and variable ID, such as ID6001/1, so one comparison
    // checks both content and order.
    static QStringList Keys(const repSymbolTable& table)
    {
        QStringList keys;
        for (int i = 1; i <= table.Variables(); ++i)
            keys << QStringLiteral("%1/%2").arg(table.Variable(i)->LSCID()).arg(table.Variable(i)->ID());
        return keys;
    }
    repSymbolTable m_table;
};

TEST_F(SymbolTableTest, NewVariablesNumberAcrossAllCharts)
{
    auto a = Chart("ID6001");
    auto first = m_table.GetNewVariable(*a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID(), 1);
    EXPECT_EQ(first->Name(), "X1");
    EXPECT_EQ(first->Value(), "0");
    EXPECT_EQ(first->LSCID(), "ID6001");
    ASSERT_TRUE(first->AppType());
    EXPECT_EQ(first->AppType()->Name(), "EngineVariant");
    EXPECT_FALSE(first->IsConstant());
    EXPECT_TRUE(m_prompts->Records().empty());

    repSymbolTable table;
    table.AddVariable(Var(3, "ID6001"));
    table.AddVariable(Var(7, "ID6002"));
    // The highest ID in the whole table counts, not the chart's own: chart ID6001 has 3, but the 7
    // of ID6002 makes the next one 8.
    auto next = table.GetNewVariable(*a);
    EXPECT_EQ(next->ID(), 8);
    EXPECT_EQ(next->Name(), "X8");
    EXPECT_EQ(table.Variables(), 3);
    EXPECT_EQ(table.Variable(3), next);
    EXPECT_EQ(table.Variable(4), nullptr);
    EXPECT_EQ(table.Variable(0), nullptr);
}

TEST_F(SymbolTableTest, LookupsCompareChartAndNameExactly)
{
    auto a = Chart("ID6001");
    auto b = Chart("ID6002");
    auto firstX = Var(1, "ID6001", "x");
    auto secondX = Var(2, "ID6001", "x");
    auto otherChart = Var(3, "ID6002", "x");
    // Shares chart and ID with the first variable. The two lookups below settle such ties
    // differently: by name the first match wins, by ID the last.
    auto duplicateID = Var(1, "ID6001", "dup");
    for (const auto& v : {firstX, secondX, otherChart, duplicateID})
        m_table.AddVariable(v);

    EXPECT_EQ(m_table.GetVariableByName(*a, "x"), firstX);
    EXPECT_EQ(m_table.GetVariableByName(*a, "X"), nullptr);
    EXPECT_EQ(m_table.GetVariableByName(*b, "x"), otherChart);
    EXPECT_EQ(m_table.GetVariableByID(*a, 1), duplicateID); // the last match
    EXPECT_EQ(m_table.GetVariableByID(*b, 1), nullptr);
    EXPECT_EQ(m_table.GetVariableByID(*b, 3), otherChart);
}

TEST_F(SymbolTableTest, DeletesKeepTheOrderOfTheRest)
{
    auto a = Chart("ID6001");
    for (const auto& v : {Var(1, "ID6001"), Var(2, "ID6002"), Var(3, "ID6001"), Var(4, "ID6003"), Var(1, "ID6001")})
        m_table.AddVariable(v);

    // The object passed is not in the table; it matches by its key. Of the two entries under
    // ID6001/1 the first goes and the last one stays.
    m_table.DeleteVariable(*Var(1, "ID6001"));
    EXPECT_EQ(Keys(m_table), (QStringList{"ID6002/2", "ID6001/3", "ID6003/4", "ID6001/1"}));
    m_table.DeleteVariable(*Var(9, "ID6001"));
    EXPECT_EQ(m_table.Variables(), 4);
    m_table.DeleteLSCVariables(*a);
    EXPECT_EQ(Keys(m_table), (QStringList{"ID6002/2", "ID6003/4"}));
    m_table.CleanSymbolTable();
    EXPECT_EQ(m_table.Variables(), 0);
}

TEST_F(SymbolTableTest, AChartsVariablesAreFoundByItsIDWhereverTheIDsTextIsHeld)
{
    // Each row works on a table of its own with one text of a chart's ID,
    // held by the chart and its variables alike, and answers the keys left
    // (for two tables, both, split by "|").
    struct Row {
        const char* what;
        std::function<QStringList(repSymbolTable&, const QString&)> run;
        QStringList expected;
    };
    const auto enter = [](repSymbolTable& table, const QString& id, std::initializer_list<int> ids) {
        std::vector<std::shared_ptr<repVariable>> vars;
        for (int n : ids)
            vars.push_back(Var(n, id));
        table.AddVariables(vars);
    };
    const Row rows[] = {
        {"deleted by the text they were entered with",
         [&](repSymbolTable& t, const QString& id) {
             // The variable of ID6002 splits the chart's variables into two stretches; deleting
             // has to take 1, 2 and 4 and leave what lies between.
             enter(t, id, {1, 2});
             t.AddVariable(Var(3, "ID6002"));
             enter(t, id, {4});
             t.DeleteLSCVariables(*Chart(id));
             return Keys(t);
         },
         {"ID6002/3"}},
        {"entered again after they left, then deleted again",
         [&](repSymbolTable& t, const QString& id) {
             enter(t, id, {1});
             t.AddVariable(Var(3, "ID6002"));
             t.DeleteLSCVariables(*Chart(id));
             enter(t, id, {5, 6});
             QStringList keys = Keys(t);
             t.DeleteLSCVariables(*Chart(id));
             return keys << Keys(t);
         },
         {"ID6002/3", "ID6001/5", "ID6001/6", "ID6002/3"}},
        {"the last ones leave and new ones come after the rest",
         [&](repSymbolTable& t, const QString& id) {
             t.AddVariable(Var(3, "ID6002"));
             enter(t, id, {1, 2});
             // Emptying the chart's list and later that of ID6002 leaves the 4 in first place, and
             // 7 must land behind it, not in a place freed earlier.
             t.DeleteLSCVariables(*Chart(id));
             t.AddVariable(Var(4, "ID6003"));
             t.DeleteLSCVariables(*Chart("ID6002"));
             enter(t, id, {7});
             return Keys(t);
         },
         {"ID6003/4", "ID6001/7"}},
        {"the table cleaned, the same text enters anew",
         [&](repSymbolTable& t, const QString& id) {
             enter(t, id, {1});
             enter(t, id, {2});
             // Cleaning has to drop what the table keeps about the chart's ID along with its
             // variables. Afterwards 3 and 4 enter as if for the first time, 3 is deleted by key,
             // 4 remains, and deleting the chart leaves 0.
             t.CleanSymbolTable();
             enter(t, id, {3});
             enter(t, id, {4});
             t.DeleteVariable(*Var(3, id));
             QStringList keys = Keys(t);
             t.DeleteLSCVariables(*Chart(id));
             return keys << QStringLiteral("%1 left").arg(t.Variables());
         },
         {"ID6001/4", "0 left"}},
        {"a copy of the table deletes from its own lists",
         [&](repSymbolTable& t, const QString& id) {
             enter(t, id, {1});
             enter(t, id, {2});
             t.DeleteVariable(*Var(1, id));
             // The copy starts with 2 alone. It deletes that and takes 8, and the first table must
             // still hold 2: a change to one table's lists may not reach the other.
             repSymbolTable copy = t;
             copy.DeleteLSCVariables(*Chart(id));
             enter(copy, id, {8});
             return Keys(t) << "|" << Keys(copy);
         },
         {"ID6001/2", "|", "ID6001/8"}},
        {"a copy of the table counts the lists handed over whole as its own",
         [&](repSymbolTable& t, const QString& id) {
             // The temporary list is handed over whole. Both copies are made before the changes,
             // so the next ID has to come from each table's own content: 41 where 40 is still
             // held, 8 where just 7 is.
             t.AddVariables(std::vector<std::shared_ptr<repVariable>>{Var(40, id), Var(2, id)});
             repSymbolTable copy = t;
             repSymbolTable kept = t;
             copy.DeleteLSCVariables(*Chart(id));
             copy.AddVariables(std::vector<std::shared_ptr<repVariable>>{Var(7, id)});
             for (repSymbolTable* table : {&t, &copy, &kept})
                 table->GetNewVariable(*Chart("ID6002"));
             return Keys(t) << "|" << Keys(copy) << "|" << Keys(kept);
         },
         {"ID6001/40", "ID6001/2", "ID6002/41", "|", "ID6001/7", "ID6002/8", "|", "ID6001/40", "ID6001/2",
          "ID6002/41"}},
        {"the chart's ID changed to another text and back",
         [&](repSymbolTable& t, const QString& id) {
             enter(t, id, {1, 2});
             auto chart = Chart(id);
             chart->SetID(QStringLiteral("ID6009"));
             // The chart now answers to ID6009, which has no variables here, so both stay. With
             // the old ID again, in a text built anew, the same call finds them: content decides
             // and not which text object is used.
             t.DeleteLSCVariables(*chart);
             QStringList keys = Keys(t);
             chart->SetID(QStringLiteral("ID600") + QString::number(1));
             t.DeleteLSCVariables(*chart);
             return keys << QStringLiteral("%1 left").arg(t.Variables());
         },
         {"ID6001/1", "ID6001/2", "0 left"}},
        {"deleted one by one by objects and by number",
         [&](repSymbolTable& t, const QString& id) {
             auto kept = Var(2, id);
             enter(t, id, {1});
             t.AddVariable(kept);
             enter(t, id, {3});
             // Deletes exactly this object; the line after it deletes 3 by a key whose text is
             // built separately. The variable numbered 1 is left.
             t.DeleteVariableObjects({kept});
             t.DeleteVariable(*Var(3, QStringLiteral("ID600") + QString::number(1)));
             return Keys(t);
         },
         {"ID6001/1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        repSymbolTable table;
        const QString id = QStringLiteral("ID600") + QString::number(1);
        EXPECT_EQ(row.run(table, id), row.expected);
    }
}

TEST_F(SymbolTableTest, AddingSeveralAtOnceAnswersAsAddingThemOneByOne)
{
    // Runs of one chart, another chart between them, a null, a twin key
    // and a chart whose variables are set aside; lists of one chart alone
    // (a copy's), of a chart with none in the table yet, which a list
    // handed over gives whole with IDs above the rest, of a chart with
    // variables already, and of the chart set aside.
    const std::vector<std::vector<std::shared_ptr<repVariable>>> batches = {
        {Var(4, "ID6001"), Var(9, "ID6001"), nullptr, Var(4, "ID6001")},
        {Var(2, "ID6002"), Var(5, "ID6001"), Var(3, "ID6002"), Var(7, "ID6009"), Var(8, "ID6001")},
        {},
        {Var(40, "ID6003"), Var(12, "ID6003"), Var(40, "ID6003")},
        {Var(3, "ID6002"), Var(44, "ID6002")},
        {Var(7, "ID6009"), Var(8, "ID6009")},
    };
    auto a = Chart("ID6001");
    auto b = Chart("ID6002");
    auto c = Chart("ID6003");
    auto aside = Chart("ID6009");
    // One variable of ID6002 is in the tables beforehand, so a batch for that chart extends a list
    // while batches for ID6001 or ID6003 start one.
    const auto held = Var(1, "ID6002");
    for (std::size_t n = 0; n < batches.size(); ++n) {
        SCOPED_TRACE(n);
        repSymbolTable oneByOne;
        repSymbolTable atOnce;
        // The same list handed over, its shares taken rather than shared.
        repSymbolTable handedOver;
        // All three tables start out alike. Variables of ID6009 are set aside: they do not appear
        // in the table and come back through TakeSetAside.
        for (repSymbolTable* table : {&oneByOne, &atOnce, &handedOver}) {
            table->AddVariable(held);
            table->SetAside("ID6009");
            // Read by position before the batch as well as after it.
            EXPECT_EQ(Keys(*table), QStringList{QStringLiteral("ID6002/1")});
        }
        for (const auto& v : batches[n])
            oneByOne.AddVariable(v);
        atOnce.AddVariables(batches[n]);
        // The batch is const and is read again by the other tables, so a copy is made to move
        // from; std::move on the const batch itself could not give its shares away.
        auto given = batches[n];
        handedOver.AddVariables(std::move(given));
        const auto asideOneByOne = oneByOne.TakeSetAside();
        const auto asideAtOnce = atOnce.TakeSetAside();
        // The vectors hold shared pointers, so these comparisons ask for the same objects in the
        // same order and not for equal values.
        EXPECT_EQ(asideAtOnce, asideOneByOne);
        EXPECT_EQ(handedOver.TakeSetAside(), asideOneByOne);
        EXPECT_EQ(Keys(atOnce), Keys(oneByOne));
        EXPECT_EQ(Keys(handedOver), Keys(oneByOne));
        for (const char* chart : {"ID6001", "ID6002", "ID6003", "ID6009"}) {
            EXPECT_EQ(atOnce.LSCVariables(chart), oneByOne.LSCVariables(chart)) << chart;
            EXPECT_EQ(handedOver.LSCVariables(chart), oneByOne.LSCVariables(chart)) << chart;
        }
        for (int id = 1; id <= 9; ++id) {
            EXPECT_EQ(atOnce.GetVariableByID(*a, id), oneByOne.GetVariableByID(*a, id)) << id;
            EXPECT_EQ(atOnce.GetVariableByID(*b, id), oneByOne.GetVariableByID(*b, id)) << id;
            EXPECT_EQ(handedOver.GetVariableByID(*a, id), oneByOne.GetVariableByID(*a, id)) << id;
            EXPECT_EQ(handedOver.GetVariableByID(*b, id), oneByOne.GetVariableByID(*b, id)) << id;
        }
        // The fourth batch holds 40 twice under ID6003, so this also checks that the same twin is
        // found in all three tables. 44 belongs to ID6002 and is absent here.
        for (const int id : {12, 40, 44}) {
            EXPECT_EQ(atOnce.GetVariableByID(*c, id), oneByOne.GetVariableByID(*c, id)) << id;
            EXPECT_EQ(handedOver.GetVariableByID(*c, id), oneByOne.GetVariableByID(*c, id)) << id;
        }
        EXPECT_EQ(atOnce.GetVariableByID(*aside, 7), nullptr);
        EXPECT_EQ(handedOver.GetVariableByID(*aside, 7), nullptr);
        // The IDs in use are counted alike: the next new one agrees.
        const int next = oneByOne.GetNewVariable(*a)->ID();
        // After the first batch the highest ID is 9, so all give 10; after the fourth it is 40 and
        // they give 41.
        EXPECT_EQ(atOnce.GetNewVariable(*a)->ID(), next);
        EXPECT_EQ(handedOver.GetNewVariable(*a)->ID(), next);
        // The new variable comes after all the others.
        EXPECT_EQ(Keys(atOnce), Keys(oneByOne));
        EXPECT_EQ(Keys(handedOver), Keys(oneByOne));
    }
}

TEST_F(SymbolTableTest, AChartsVariablesAndDeletingByObject)
{
    // Two objects under one key: deleting by object removes exactly the one
    // given, never the other that only shares its key.
    auto first = Var(1, "ID6001");
    auto twin = Var(1, "ID6001");
    auto other = Var(2, "ID6002");
    auto third = Var(3, "ID6001");
    for (const auto& v : {first, other, twin, third})
        m_table.AddVariable(v);

    const auto mine = m_table.LSCVariables("ID6001");
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0], first);
    EXPECT_EQ(mine[1], twin);
    EXPECT_EQ(mine[2], third);
    EXPECT_TRUE(m_table.LSCVariables("id6001").empty());

    m_table.DeleteVariableObjects({twin, third});
    EXPECT_EQ(Keys(m_table), (QStringList{"ID6001/1", "ID6002/2"}));
    EXPECT_EQ(m_table.Variable(1), first);
    // The twin is already gone. A second request must not fall back on the key and take the first
    // variable, which shares it.
    m_table.DeleteVariableObjects({twin});
    EXPECT_EQ(m_table.Variables(), 2);
}

TEST_F(SymbolTableTest, CloneFindsOrMakesTheTargetsCounterpart)
{
    auto source = Chart("ID6001");
    auto target = Chart("ID6002");
    auto original = m_table.GetNewVariable(*source);
    original->SetName("speed");
    original->SetValue("12");
    original->SetIsConstant(true);
    original->SetIsBound(true);
    // Raises the highest ID in the table. A copy numbered like a new variable would get 3, whereas
    // the check below wants the source's 1.
    m_table.GetNewVariable(*source); // ID 2

    auto copy = original->Clone(*target, m_table);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->ID(), 1);
    EXPECT_EQ(copy->LSCID(), "ID6002");
    EXPECT_EQ(copy->Name(), "speed");
    EXPECT_EQ(copy->Value(), "12");
    EXPECT_TRUE(copy->IsConstant());
    EXPECT_TRUE(copy->IsBound());
    EXPECT_EQ(copy->AppType(), original->AppType());
    EXPECT_EQ(m_table.Variables(), 3);

    // A second clone finds the variable of the target chart with the source's ID and returns it,
    // so the table does not grow.
    EXPECT_EQ(original->Clone(*target, m_table), copy);
    EXPECT_EQ(m_table.Variables(), 3);
}

// A variable's copy for another chart has every field of its source but the
// chart ID, whatever the source holds: a numbered name, a type ID read that
// names no type, flags set or not.
TEST_F(SymbolTableTest, ACloneHasEveryFieldOfItsSourceButTheChartID)
{
    struct Case {
        const char* name;
        std::function<void(repVariable&)> make;
    };
    const auto read = [](const QString& text, repVariable& into) {
        auto loaded = xml::LoadText(text);
        ASSERT_TRUE(loaded.ok());
        ASSERT_EQ(into.LoadXML(loaded.document.documentElement(), *Singletons::Get<repRepository>().Application()),
                  "");
    };
    const std::vector<Case> cases{
        {"named, constant and bound",
         [](repVariable& v) {
             v.SetName("speed");
             v.SetValue("12");
             v.SetIsConstant(true);
             v.SetIsBound(true);
         }},
        {"numbered name", [](repVariable& v) { v.SetNumberedName(7); }},
        {"a type read that names no type",
         [&read](repVariable& v) {
             // The XML repeats ID 4 and chart ID6001, so the variable keeps its key when its
             // fields are read over it. ID10099 is registered nowhere in this test.
             read("<Variable><ID>4</ID><LSCID>ID6001</LSCID><strName>n</strName><strValue>v</strValue>"
                  "<TypeID>ID10099</TypeID></Variable>",
                  v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the second case would find the first one's copy, ID 4 in ID6002, and Clone
        // would return that in place of a new variable.
        m_table.CleanSymbolTable();
        auto source = Chart("ID6001");
        auto target = Chart("ID6002");
        auto original = Var(4, "ID6001");
        c.make(*original);
        original->SetLSCID("ID6001");
        m_table.AddVariable(original);
        auto copy = original->Clone(*target, m_table);
        ASSERT_TRUE(copy);
        ASSERT_NE(copy, original);
        EXPECT_EQ(copy->LSCID(), "ID6002");
        EXPECT_EQ(copy->Name(), original->Name());
        EXPECT_TRUE(copy->IsNamed(original->Name()));
        EXPECT_EQ(copy->AppType(), original->AppType());
        // Comparing the saved XML covers the fields it writes in one go. The chart ID is swapped
        // in the source's text, as it is the one difference allowed.
        QDomDocument doc;
        EXPECT_EQ(xml::ElementText(copy->SaveXML(doc)),
                  xml::ElementText(original->SaveXML(doc)).replace("<LSCID>ID6001</LSCID>", "<LSCID>ID6002</LSCID>"));
    }
}

TEST_F(SymbolTableTest, PurgeKeepsWhatAnyChartElementUses)
{
    auto& table = ChartHooks::Get().SymbolTable();
    auto first = Chart("ID6001");
    auto second = Chart("ID6002");
    auto a = Inst(*first, "ID1001");

    auto byMessage = table.GetNewVariable(*first);      // 1: a main message's variable
    auto byForbidden = table.GetNewVariable(*first);    // 2: a forbidden message's variable
    auto byArgument = table.GetNewVariable(*first);     // 3: a method call's argument
    auto unused = table.GetNewVariable(*first);         // 4
    // Shares the number 1 with the main message's variable but sits in the other chart. It is kept
    // below because the uses are gathered by ID, without regard to the chart.
    auto sameIDElsewhere = Var(1, "ID6002");            // used by ID through chart one
    auto unusedElsewhere = table.GetNewVariable(*second); // 5
    table.AddVariable(sameIDElsewhere);

    Msg(*first, a, a)->SetVariable(byMessage);
    auto call = std::make_shared<repMethodInfo>();
    auto method = std::make_shared<repMethod>();
    method->SetParams(1);
    call->SetMethod(method);
    call->SetParam(1, byArgument);
    Msg(*first, a, a)->SetMethodInfo(call);
    // Moves to the forbidden part, so the next message is a forbidden one; the scan has to cover
    // that part too.
    first->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    Msg(*first, a, a)->SetVariable(byForbidden);

    table.DeleteUnusedVariables({first, second});
    EXPECT_EQ(Keys(table), (QStringList{"ID6001/1", "ID6001/2", "ID6001/3", "ID6002/1"}));
    (void)unused;
    (void)unusedElsewhere;

    // Charts that are not passed are not scanned.
    table.DeleteUnusedVariables({second});
    // Chart two has no elements, so no use is found and all goes, the variables of the first chart
    // too, though its messages still refer to them. Pass all charts whose variables are to
    // survive.
    EXPECT_EQ(table.Variables(), 0);
}

TEST_F(SymbolTableTest, NewIDsStayWithinSixteenBitsAndTheTableGrows)
{
    auto chart = Chart("ID6001");

    // Once the largest ID is at the limit, a new variable takes the lowest
    // free one instead of being refused.
    repSymbolTable table;
    // Taken are the limit, 1 and 3. Counting on from the highest is impossible, so the gaps are
    // filled from below: 2, then 4.
    table.AddVariable(Var(repSymbolTable::kMaxVariableID, "ID6001"));
    table.AddVariable(Var(1, "ID6001"));
    table.AddVariable(Var(3, "ID6001"));
    auto reused = table.GetNewVariable(*chart);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->ID(), 2);
    EXPECT_EQ(reused->Name(), "X2");
    EXPECT_EQ(table.GetNewVariable(*chart)->ID(), 4);
    EXPECT_EQ(table.Variables(), 5);

    // Every ID taken: refused with a warning, the table unchanged.
    repSymbolTable exhausted;
    for (int i = 1; i <= repSymbolTable::kMaxVariableID; ++i)
        exhausted.AddVariable(Var(i, "ID6001"));
    const auto shown = m_prompts->Records().size();
    EXPECT_EQ(exhausted.GetNewVariable(*chart), nullptr);
    EXPECT_EQ(exhausted.Variables(), repSymbolTable::kMaxVariableID);
    ASSERT_EQ(m_prompts->Records().size(), shown + 1);
    EXPECT_TRUE(m_prompts->Last().text.contains("no free variable ID"));

    // A thousand variables are no limit: play-out adds one per played value.
    repSymbolTable large;
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(large.AddVariable(Var(i, "ID6001")));
    auto next = large.GetNewVariable(*chart);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ID(), 1001);
    EXPECT_EQ(large.Variables(), 1001);
}

TEST_F(SymbolTableTest, AGrowingChartGoesOnPastTheLastIDAndFreedIDsComeBackLowestFirst)
{
    auto chart = Chart("ID6001");
    auto played = Chart("ID6999");
    // Growing is what lets this chart go past the last 16-bit ID; the other chart is left plain to
    // show the refusal.
    played->MakeGrowing();
    repSymbolTable table;
    for (int i = 1; i <= repSymbolTable::kMaxVariableID; ++i)
        table.AddVariable(Var(i, "ID6999"));

    // Every 16-bit ID taken: the played chart's next value still gets a
    // variable, past the range; any other chart is refused.
    const auto beyond = table.GetNewVariable(*played);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->ID(), repSymbolTable::kMaxVariableID + 1);
    EXPECT_EQ(table.GetNewVariable(*played)->ID(), repSymbolTable::kMaxVariableID + 2);
    EXPECT_EQ(table.GetNewVariable(*chart), nullptr);

    // Freed IDs are given again, the lowest first, to any chart; a copy of
    // a variable keeps its ID and needs none.
    for (const int id : {700, 20, 31000})
        table.DeleteVariable(*Var(id, "ID6999"));
    // Deleted in the order 700, 20, 31000, they come back as 20, 700, 31000. The growing chart
    // takes a freed ID too while there is one, rather than going further past the range.
    EXPECT_EQ(table.GetNewVariable(*chart)->ID(), 20);
    EXPECT_EQ(table.GetNewVariable(*played)->ID(), 700);
    // 5 is taken in ID6999, but a key is chart and number together, so the copy in ID6002 may have
    // it as well. The one free ID, 31000, is still there afterwards.
    auto copied = Var(5, "ID6001")->Clone(*Chart("ID6002"), table);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ID(), 5);
    EXPECT_EQ(table.GetNewVariable(*chart)->ID(), 31000);
    EXPECT_EQ(table.GetNewVariable(*chart), nullptr);
}

TEST_F(SymbolTableTest, TheChartIndexAnswersAsAFullScanThroughAddsDeletesAndClones)
{
    // A long mixed history on a few charts (one growing like the played
    // chart), checked after every operation against a plain list.
    const QStringList ids{"ID6001", "ID6002", "ID6003", "ID6999"};
    std::vector<std::shared_ptr<repLSC>> charts;
    for (const QString& id : ids)
        charts.push_back(Chart(id));
    // The plain list to measure against. It holds the same objects as the table in the same order,
    // and each operation below is done on both.
    std::vector<std::shared_ptr<repVariable>> model;
    // Gaps are not filled: with 1 and 4 present the answer is 5. That matches the table as long as
    // the 16-bit limit is far off, which at most one addition in each of 3000 steps assures.
    auto scanNewID = [&] {
        int largest = 0;
        for (const auto& v : model)
            largest = std::max(largest, v->ID());
        return largest + 1;
    };
    auto check = [&](int step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(m_table.Variables(), static_cast<int>(model.size()));
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(m_table.Variable(static_cast<int>(i) + 1), model[i]);
        for (const auto& chart : charts) {
            std::vector<std::shared_ptr<repVariable>> own;
            for (const auto& v : model) {
                if (v->LSCID() == chart->ID())
                    own.push_back(v);
            }
            ASSERT_EQ(m_table.LSCVariables(chart->ID()), own);
            for (int id = 1; id <= 4; ++id) {
                std::shared_ptr<repVariable> last;
                for (const auto& v : own) {
                    if (v->ID() == id)
                        last = v;
                }
                ASSERT_EQ(m_table.GetVariableByID(*chart, id), last);
            }
        }
    };
    // A fixed seed gives the same history in every run, so a failure can be repeated. The unsigned
    // arithmetic wraps, which is well defined.
    std::uint32_t seed = 12345;
    auto draw = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper half, since the low bits of such a generator repeat after short cycles.
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        const auto& chart = charts[draw(4)];
        // For the first 2000 steps the draw gives 0 to 5, so no whole chart is deleted and the
        // table can fill up. After that 6 and 7 go to the default, two values in eight.
        switch (draw(step < 2000 ? 6 : 8)) {
        case 0:
        case 1:
        case 2: { // a new variable: the ID a full scan gives
            const int expected = scanNewID();
            auto v = m_table.GetNewVariable(*chart);
            ASSERT_EQ(v->ID(), expected);
            model.push_back(v);
            break;
        }
        case 3: { // a clone into another chart takes its source's ID
            if (model.empty())
                break;
            const auto source = model[draw(static_cast<std::uint32_t>(model.size()))];
            const auto& target = *charts[draw(4)];
            // Asked before cloning; afterwards the target has the variable in either case. Source
            // and target can be the same chart, and the source is then its own counterpart.
            auto existing = m_table.GetVariableByID(target, source->ID());
            auto copy = source->Clone(target, m_table);
            if (existing) {
                EXPECT_EQ(copy, existing);
            } else {
                EXPECT_EQ(copy->ID(), source->ID());
                model.push_back(copy);
            }
            break;
        }
        case 4: { // one variable by key
            if (model.empty())
                break;
            const auto victim = model[draw(static_cast<std::uint32_t>(model.size()))];
            m_table.DeleteVariable(*victim);
            // DeleteVariable takes the first entry with the key, so the list does the same. The
            // search always succeeds, as the victim itself matches.
            auto first = std::find_if(model.begin(), model.end(), [&](const auto& v) {
                return v->LSCID() == victim->LSCID() && v->ID() == victim->ID();
            });
            model.erase(first);
            break;
        }
        case 5: { // variables by identity
            if (model.size() < 2)
                break;
            // The two draws may hit the same variable; it then stands in the list twice and is to
            // be removed once.
            std::vector<std::shared_ptr<repVariable>> gone{model[draw(static_cast<std::uint32_t>(model.size()))],
                                                           model[draw(static_cast<std::uint32_t>(model.size()))]};
            m_table.DeleteVariableObjects(gone);
            std::erase_if(model, [&](const auto& v) { return std::find(gone.begin(), gone.end(), v) != gone.end(); });
            break;
        }
        default: // a whole chart
            m_table.DeleteLSCVariables(*chart);
            std::erase_if(model, [&](const auto& v) { return v->LSCID() == chart->ID(); });
        }
        // The full check walks the whole table several times, so it runs on each 97th step and on
        // the last 49, where whole charts are deleted too.
        if (step % 97 == 0 || step > 2950)
            check(step);
    }
    // The highest ID follows deletions down.
    m_table.CleanSymbolTable();
    model.clear();
    auto a = m_table.GetNewVariable(*charts[0]);
    auto b = m_table.GetNewVariable(*charts[1]);
    m_table.DeleteVariable(*b);
    // The variables got 1 and 2. With 2 deleted the highest is 1 again, so 2 is given anew and not
    // 3.
    EXPECT_EQ(m_table.GetNewVariable(*charts[0])->ID(), a->ID() + 1);
}

// A chart's variables held by the table alone answer by ID and by name and
// list in order through deletions: with no hole before them, with holes
// the table keeps, and once the table closes its holes (more than 1024)
// and their places move.
TEST_F(SymbolTableTest, VariablesHeldByTheTableAloneAnswerThroughDeletesAndClosedHoles)
{
    struct Case {
        const char* name;
        int before; // another chart's variables entered before the chart's, then deleted
    };
    for (const Case& c : {Case{"no holes", 0}, Case{"holes kept", 10}, Case{"holes closed", 1500}}) {
        SCOPED_TRACE(c.name);
        m_table.CleanSymbolTable();
        const auto chart = Chart("ID6001");
        const auto other = Chart("ID6002");
        // Entered ahead of the chart's variables and deleted below, these leave holes in front:
        // none, 10 or 1500, the last being over the 1024 at which the table closes them.
        for (int i = 0; i < c.before; ++i)
            m_table.AddVariable(Var(100 + i, "ID6002"));
        for (int id = 1; id <= 3; ++id)
            m_table.AddVariable(Var(id, "ID6001", QStringLiteral("v%1").arg(id)));
        // Lies behind the chart's variables, so the deletion also takes an entry after them in all
        // three cases.
        m_table.AddVariable(Var(9, "ID6002"));
        m_table.DeleteLSCVariables(*other);
        const auto names = [&] {
            QStringList out;
            for (const auto& v : m_table.LSCVariables("ID6001"))
                out << v->Name();
            return out;
        };
        ASSERT_EQ(m_table.Variables(), 3);
        EXPECT_EQ(Keys(m_table), QStringList({"ID6001/1", "ID6001/2", "ID6001/3"}));
        EXPECT_EQ(names(), QStringList({"v1", "v2", "v3"}));
        for (int id = 1; id <= 3; ++id) {
            const auto byID = m_table.GetVariableByID(*chart, id);
            ASSERT_TRUE(byID) << id;
            EXPECT_EQ(byID->Name(), QStringLiteral("v%1").arg(id));
            EXPECT_EQ(m_table.GetVariableByName(*chart, QStringLiteral("v%1").arg(id)), byID);
        }
        // No share is kept in the test. The pointer returned lives until the statement ends, which
        // keeps the variable valid while the table lets go of it.
        m_table.DeleteVariable(*m_table.GetVariableByID(*chart, 2));
        EXPECT_EQ(names(), QStringList({"v1", "v3"}));
        EXPECT_EQ(m_table.GetVariableByID(*chart, 2), nullptr);
        ASSERT_TRUE(m_table.GetVariableByID(*chart, 3));
        EXPECT_EQ(m_table.GetVariableByID(*chart, 3)->Name(), "v3");
        m_table.DeleteLSCVariables(*chart);
        EXPECT_EQ(m_table.Variables(), 0);
        EXPECT_TRUE(m_table.LSCVariables("ID6001").empty());
    }
}

TEST_F(SymbolTableTest, TheChartOfAVariableComesFromTheFirstSourceThatHasIt)
{
    auto spec = Chart("ID6001");
    auto copy = Chart("ID6701");
    auto played = Chart("ID6999");
    auto& sources = ChartHooks::Get().ChartSources;
    // Makes a source that answers for one chart ID and gives null otherwise, so the search goes on
    // to the next.
    auto byID = [](std::shared_ptr<repLSC> chart) {
        return [chart](const QString& id) { return chart->ID() == id ? chart : nullptr; };
    };
    // The order decides: sources are asked from the front, and the last one answers to any ID, so
    // it has to stand behind the two that compare.
    sources.push_back({"", byID(spec)});
    sources.push_back({"(c)", byID(copy)});
    sources.push_back({"(p)", [played](const QString&) { return played; }}); // taken without comparing

    struct Row {
        const char* id;
        std::shared_ptr<repLSC> chart;
        const char* suffix;
    };
    for (const Row& row : {Row{"ID6001", spec, ""}, Row{"ID6701", copy, "(c)"}, Row{"ID6555", played, "(p)"}}) {
        // Filled beforehand, so the first row proves that an empty suffix is written and not left
        // as it was.
        QString suffix = "unset";
        EXPECT_EQ(repSymbolTable::GetLSCByID(row.id, &suffix), row.chart) << row.id;
        EXPECT_EQ(suffix, row.suffix) << row.id;
    }
    sources.pop_back();
    QString suffix;
    // Without the last source the ID is found nowhere. The chart is null, yet the suffix still
    // reads (p), so the suffix alone does not tell that a chart was found.
    EXPECT_EQ(repSymbolTable::GetLSCByID("ID6555", &suffix), nullptr);
    EXPECT_EQ(suffix, "(p)");
}

TEST_F(SymbolTableTest, FileElementRoundTrip)
{
    auto app = Singletons::Get<repRepository>().Application();
    auto type = std::make_shared<repType>();
    type->SetID("ID10004");
    type->SetName("Speed");
    // The type has to be known to the application, because the saved text holds its ID and reading
    // looks it up there.
    app->AddAppType(type);

    auto chart = Chart("ID6001");
    auto x = m_table.GetNewVariable(*chart);
    x->SetName("a<b");
    x->SetValue("7");
    x->SetAppType(type);
    x->SetIsConstant(true);
    x->SetIsBound(true);
    m_table.GetNewVariable(*chart);

    QDomDocument doc;
    const QString text = xml::ElementText(m_table.SaveXML(doc));
    // Compares the first variable in full, with the order of its fields and the escaped less-than
    // sign in its name; the second one follows it.
    EXPECT_TRUE(text.startsWith("<SymbolTable><Variables><Variable><ID>1</ID><LSCID>ID6001</LSCID>"
                                "<strName>a&lt;b</strName><strValue>7</strValue><TypeID>ID10004</TypeID>"
                                "<IsConstant>True</IsConstant></Variable>"))
        << text.toStdString();

    auto loaded = xml::LoadText(text);
    ASSERT_TRUE(loaded.ok());
    repSymbolTable read;
    // Loading adds to what the table holds: this one stays first and the two read take positions 2
    // and 3.
    read.AddVariable(Var(9, "ID6009"));
    ASSERT_EQ(read.LoadXML(loaded.document.documentElement(), *Singletons::Get<repRepository>().Application()), "");
    ASSERT_EQ(read.Variables(), 3);
    auto back = read.Variable(2);
    EXPECT_EQ(back->ID(), 1);
    EXPECT_EQ(back->Name(), "a<b");
    EXPECT_EQ(back->AppType(), type);
    EXPECT_TRUE(back->IsConstant());
    // The flag was set before saving but is not written, so it reads back as false, unlike the
    // constant flag.
    EXPECT_FALSE(back->IsBound());
    EXPECT_EQ(read.Variable(3)->AppType()->Name(), "EngineVariant");
    EXPECT_EQ(xml::ElementText(repSymbolTable().SaveXML(doc)), "<SymbolTable><Variables/></SymbolTable>");
}

TEST_F(SymbolTableTest, ReadingOptionalAndMissingFields)
{
    auto read = [](const QString& text, repSymbolTable& table) {
        auto loaded = xml::LoadText(text);
        EXPECT_TRUE(loaded.ok());
        return table.LoadXML(loaded.document.documentElement(), *Singletons::Get<repRepository>().Application());
    };
    repSymbolTable table;
    EXPECT_EQ(read("<SymbolTable><Variables><Variable><ID>4</ID><LSCID>ID6001</LSCID><strName>n</strName>"
                   "<strValue>v</strValue><TypeID>ID10099</TypeID></Variable></Variables></SymbolTable>",
                   table),
              "");
    ASSERT_EQ(table.Variables(), 1);
    // A missing IsConstant means false, and a type ID that names no type gives EngineVariant
    // instead of an error.
    EXPECT_FALSE(table.Variable(1)->IsConstant());
    EXPECT_EQ(table.Variable(1)->AppType()->Name(), "EngineVariant");

    EXPECT_EQ(read("<SymbolTable/>", table), "");
    // An element without Variables is accepted; it adds nothing and clears nothing.
    EXPECT_EQ(table.Variables(), 1);

    // A variable without its value: nothing of the element is added.
    const QString error = read("<SymbolTable><Variables><Variable><ID>5</ID><LSCID>ID6001</LSCID><strName>n"
                               "</strName><strValue>v</strValue><TypeID>ID10000</TypeID></Variable>"
                               "<Variable><ID>6</ID><LSCID>ID6001</LSCID><strName>n</strName>"
                               "<TypeID>ID10000</TypeID></Variable></Variables></SymbolTable>",
                               table);
    // The error names the missing field. The variable numbered 5 is complete and comes first, yet
    // it is not added either.
    EXPECT_TRUE(error.contains("strValue")) << error.toStdString();
    EXPECT_EQ(table.Variables(), 1);

    // An ID beyond 16 bits is a number out of range, not text.
    const QString variable = "<SymbolTable><Variables><Variable><ID>%1</ID><LSCID>ID6001</LSCID><strName>n"
                             "</strName><strValue>v</strValue><TypeID>ID10000</TypeID></Variable></Variables>"
                             "</SymbolTable>";
    // 65535 would fit 16 bits without a sign, but the range is signed and ends at 32767.
    EXPECT_EQ(read(variable.arg("65535"), table), "The ID of the variable lies outside -32768 to 32767: \"65535\".");
    EXPECT_EQ(read(variable.arg("six"), table), "The ID of the variable is not a number: \"six\".");
    EXPECT_EQ(table.Variables(), 1);
}

} // namespace
} // namespace korrin::test
