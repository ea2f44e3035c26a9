// The symbol table's rows, rename, purge and the look-up behind a click;
// unifying the variables of selected messages and the change reaction.
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "application/repFunctionInfo.h"
#include "application/repType.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repMessage.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playin/clsSymbolTableList.h"
#include "playin/utlVariableUnifier.h"

namespace korrin::test {
namespace {

// Sets up one chart inside a use case that is registered with the repository's specification,
// because a variable carries only its chart's ID and the rows show the chart's name. The
// registration is asserted in SetUp, and a fatal failure there makes GoogleTest skip the test
// body. VariableUnifierTest builds on the same setup.
class SymbolTableTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc->SetName(QStringLiteral("Switching"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    }
    // Goes through the table's GetNewVariable, so the variable is registered for the fixture's
    // chart and turns up in a refilled list. The rows test builds bare repVariable objects
    // instead, which never enter the table.
    std::shared_ptr<repVariable> Variable(const QString& name, const QString& value)
    {
        auto variable = Table().GetNewVariable(*lsc);
        variable->SetName(name);
        variable->SetValue(value);
        return variable;
    }
    std::shared_ptr<repUseCase> useCase;
};

TEST_F(SymbolTableTest, RowsHaveFixedColumns)
{
    auto type = std::make_shared<repType>();
    type->SetName(QStringLiteral("Number"));
    auto longType = std::make_shared<repType>();
    longType->SetName(QStringLiteral("AVeryLongTypeName"));
    struct Case {
        QString chart;
        QString name;
        QString value;
        std::shared_ptr<repType> type;
        bool constant;
        bool bound;
        QString row;
    };
    // The expected strings pin the column widths: chart 12, ID 4, name 8, value 12, type 13, then
    // the flags. Only the name is cut, so ABCDEFGHIJKL becomes ABCDEFGH and the value 12 follows
    // at once. A longer value or type is kept whole and pushes the rest to the right:
    // LongLongValue1 has 14 characters and runs straight into the type name. A null type prints
    // DELETED TYPE, padded to 13 like any other type.
    const Case cases[] = {
        {"Switching", "X", "0", type, false, false, "Switching   1   X       0           Number       "},
        {"Switching", "ABCDEFGHIJKL", "12", type, true, true, "Switching   1   ABCDEFGH12          Number       (c)(b)"},
        {"TwelveLetter", "Y", "LongLongValue1", longType, false, false,
         "TwelveLetter1   Y       LongLongValue1AVeryLongTypeName"},
        {"Switching", "Z", "", nullptr, true, false, "Switching   1   Z                   DELETED TYPE (c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // The fixture's chart is renamed for each case and the variable refers to it by ID alone,
        // so the row must pick up the name current at formatting time.
        lsc->SetName(c.chart);
        repVariable variable;
        variable.SetID(1);
        variable.SetLSCID(lsc->ID());
        variable.SetName(c.name);
        variable.SetValue(c.value);
        variable.SetAppType(c.type);
        variable.SetIsConstant(c.constant);
        variable.SetIsBound(c.bound);
        EXPECT_EQ(clsSymbolTableList::FormatVariableRow(variable), c.row);
    }
    // No chart has the ID ID9999. OBSOLETE then takes the chart's place, padded to the same 12
    // characters, and the ID and name columns stay where they were.
    repVariable orphan;
    orphan.SetID(7);
    orphan.SetLSCID(QStringLiteral("ID9999"));
    orphan.SetName(QStringLiteral("Q"));
    orphan.SetAppType(type);
    EXPECT_TRUE(clsSymbolTableList::FormatVariableRow(orphan).startsWith(QStringLiteral("OBSOLETE    7   Q")));
}

TEST_F(SymbolTableTest, ApplyRenamesWithinEightCharactersAndPurgeDropsUnused)
{
    const auto x = Variable(QStringLiteral("X"), QStringLiteral("1"));
    clsSymbolTableList list;
    list.Refill();
    ASSERT_EQ(list.Rows().size(), 1);
    ASSERT_EQ(list.VariableAt(0), x);
    // A row past the end yields null, so a caller has to check the result before using it.
    EXPECT_EQ(list.VariableAt(1), nullptr);

    EXPECT_TRUE(list.Apply(*x, QStringLiteral("Eight678"), QStringLiteral("5")));
    EXPECT_EQ(x->Name(), QStringLiteral("Eight678"));
    EXPECT_EQ(x->Value(), QStringLiteral("5"));
    // There is no Refill between Apply and this check: Apply itself brings the rows up to date.
    EXPECT_TRUE(list.Rows().first().contains(QStringLiteral("Eight678")));
    // Nine56789 has nine characters, one over the limit. The refusal is all or nothing: the valid
    // new value 6 is dropped together with the name, so the variable keeps Eight678 and 5.
    EXPECT_FALSE(list.Apply(*x, QStringLiteral("Nine56789"), QStringLiteral("6")));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Variable names are limited to 8 characters!"));
    EXPECT_EQ(x->Name(), QStringLiteral("Eight678"));
    EXPECT_EQ(x->Value(), QStringLiteral("5"));

    // Nothing uses X: purge removes it.
    list.Purge();
    EXPECT_EQ(Table().Variables(), 0);
    EXPECT_TRUE(list.Rows().isEmpty());
}

TEST_F(SymbolTableTest, TheFilterAndAVanishedChart)
{
    const auto x = Variable(QStringLiteral("X"), QStringLiteral("1"));
    auto other = std::make_shared<repLSC>();
    other->SetMode(repLSC::kUniversal);
    other->InitSelf(2);
    useCase->AddLSC(other);
    auto y = Table().GetNewVariable(*other);
    clsSymbolTableList list;
    // The filter takes a raw pointer. The local shared pointer keeps the chart alive after the use
    // case drops it, until the filter is reset to null below.
    list.SetLSCFilter(other.get());
    list.Refill();
    ASSERT_EQ(list.Rows().size(), 1);
    EXPECT_EQ(list.VariableAt(0), y);

    // The row's chart goes away: the click finds nothing.
    useCase->DeleteLSC(*other, false);
    // The list has not been refilled, so its row still stands, yet the same index that gave y
    // before now gives null. The look-up depends on the chart still being in the model.
    EXPECT_EQ(list.VariableAt(0), nullptr);
    list.SetLSCFilter(nullptr);
    list.Refill();
    // Deleting the chart left y in the variable table. Without a filter both variables are listed,
    // and the orphaned one is shown as OBSOLETE but can't be resolved by a click.
    EXPECT_EQ(list.Rows().size(), 2);
    EXPECT_TRUE(list.Rows().at(1).startsWith(QStringLiteral("OBSOLETE")));
    EXPECT_EQ(list.VariableAt(1), nullptr);
    EXPECT_EQ(list.VariableAt(0), x);
}

} // namespace
} // namespace korrin::test

namespace korrin::test {
namespace {

// Messages recorded from the panel, each with its own variable.
class VariableUnifierTest : public SymbolTableTest {
protected:
    // Drives the recording through the panel's change signal, as play-in does, and then takes the
    // chart's last element. Elements count from 1, so the index equals the count. The cast gives
    // null when that element is not a message.
    std::shared_ptr<repMessage> Record(const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, state, value);
        return std::dynamic_pointer_cast<repMessage>(lsc->Element(lsc->Elements()));
    }
    static mgrMultiSelectMgr& Selection() { return Singletons::Get<mgrMultiSelectMgr>(); }
};

TEST_F(VariableUnifierTest, UnificationOverSelections)
{
    // Only its difference from the type a recorded variable already has matters here: given to
    // message 1 alone, it makes the selection 12 inconsistent.
    auto typeA = std::make_shared<repType>();
    typeA->SetID(QStringLiteral("ID10001"));
    struct Case {
        const char* name;
        QString selection; // message numbers; 'a' an assignment, 'n' a message without variable
        bool typeClash;
        bool changed;
        int target; // the message whose variable all take
    };
    const Case cases[] = {
        {"lowest display order wins", "31", false, true, 1},
        {"first selected wins among one", "2", false, true, 2},
        {"assignments and messages without variable stay out", "a3n2", false, true, 2},
        {"types differ", "12", true, false, 0},
        {"nothing to unify", "an", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection manager is a singleton, so elements picked in the previous case would
        // otherwise join this one.
        Selection().ClearAllElements(false);
        // Slot 0 stays empty so that the digits in the selection string index the arrays directly.
        std::shared_ptr<repMessage> m[4];
        std::shared_ptr<repVariable> before[4];
        for (int i = 1; i <= 3; ++i) {
            m[i] = Record(QString::number(i));
            ASSERT_NE(m[i], nullptr);
            // Kept before unification replaces the variables, since the expectations below compare
            // against the original ones.
            before[i] = m[i]->Variable();
        }
        if (c.typeClash)
            m[1]->Variable()->SetAppType(typeA);
        auto assignment = std::make_shared<repAssignment>();
        auto noVariable = Record(QStringLiteral("n"));
        noVariable->SetVariable(nullptr);
        // Selects in the order of the string. The case 31 picks message 3 before message 1 and
        // still expects message 1's variable, which shows that display order decides and not click
        // order.
        for (const QChar ch : c.selection) {
            if (ch == QLatin1Char('a'))
                Selection().SelectElement(assignment, false);
            else if (ch == QLatin1Char('n'))
                Selection().SelectElement(noVariable, false);
            else
                Selection().SelectElement(m[ch.digitValue()], false);
        }
        prompts->Clear();
        // Answers the question whether to delete variables that are no longer used; the test below
        // covers Yes.
        prompts->Enqueue(MsgResult::No);
        EXPECT_EQ(utlVariableUnifier().UnifySelectionVariables(Selection()), c.changed);
        EXPECT_EQ(noVariable->Variable(), nullptr);
        EXPECT_EQ(assignment->Variable(), nullptr);
        for (int i = 1; i <= 3; ++i) {
            const bool selected = c.selection.contains(QChar(u'0' + i));
            // For the selection 31, messages 1 and 3 expect before[1] while message 2 keeps
            // before[2]. Target 0 marks the cases without a change, where the condition is false
            // and before[0] is not read.
            const auto expected = c.changed && selected ? before[c.target] : before[i];
            EXPECT_EQ(m[i]->Variable(), expected) << "message " << i;
        }
        if (c.typeClash) {
            EXPECT_EQ(prompts->Last().text,
                      QStringLiteral("The selected elements can not be unified because of type inconsistency!"));
        } else if (c.changed) {
            EXPECT_TRUE(prompts->Last().text.startsWith(
                QStringLiteral("All selected elements' variables were set to %1.").arg(before[c.target]->Name())));
        }
    }
}

TEST_F(VariableUnifierTest, YesDeletesTheVariablesNoLongerUsed)
{
    const auto first = Record(QStringLiteral("1"));
    const auto second = Record(QStringLiteral("2"));
    // Held here because unification gives the second message another variable, and the ID is still
    // needed afterwards to ask the table for it.
    const auto dropped = second->Variable();
    // The later message is selected first, but the earlier one's variable is still the one that
    // survives.
    Selection().SelectElement(second, false);
    Selection().SelectElement(first, false);
    prompts->Enqueue(MsgResult::Yes);
    ASSERT_TRUE(utlVariableUnifier().UnifySelectionVariables(Selection()));
    EXPECT_EQ(Table().GetVariableByID(*lsc, dropped->ID()), nullptr);
    EXPECT_NE(Table().GetVariableByID(*lsc, first->Variable()->ID()), nullptr);
}

TEST_F(VariableUnifierTest, TheChangeReactionReplacesOrInsertsAnAssignment)
{
    const auto m1 = Record(QStringLiteral("1"));
    const auto m2 = Record(QStringLiteral("2"));
    const auto m3 = Record(QStringLiteral("3"));
    const auto x = m1->Variable();
    const auto y = m2->Variable();
    auto v = Table().GetNewVariable(*lsc);

    // No later element uses x: nothing happens.
    utlVariableUnifier().ApplyChangeReaction(lsc, *m1, v, nullptr);
    // The variable of m2 is different from x, so it must be left alone.
    EXPECT_EQ(m2->Variable(), y);

    // A later message reads x: it reads v instead.
    m3->SetVariable(x);
    utlVariableUnifier().ApplyChangeReaction(lsc, *m1, v, nullptr);
    // The reaction works on uses after the changed message: m3 now shares x, which m1 introduced,
    // and is switched to v.
    EXPECT_EQ(m3->Variable(), v);
    // A message that does not introduce its variable changes nothing.
    m3->SetVariable(x);
    utlVariableUnifier().ApplyChangeReaction(lsc, *m3, y, nullptr);
    EXPECT_EQ(m3->Variable(), x);

    // A function: its assignment to x goes right after m1, and a cursor
    // standing before m3 stays before m3.
    lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    lsc->Cursor()->SetDisplayOrder(m3->DisplayOrder());
    const int elements = lsc->Elements();
    // Read before the insertion, to locate the new element: with m1 at order k, the assignment is
    // expected at k + 1.
    const int m1Order = m1->DisplayOrder();
    utlVariableUnifier().ApplyChangeReaction(lsc, *m1, nullptr, std::make_shared<repFunctionInfo>());
    ASSERT_EQ(lsc->Elements(), elements + 1);
    const auto assignment = std::dynamic_pointer_cast<repAssignment>(lsc->Element(m1Order + 1));
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->Variable(), x);
    EXPECT_EQ(assignment->AssignmentKind(), repAssignment::kFunction);
    EXPECT_EQ(lsc->Cursor()->PositionKind(), clsCursor::kMainBefore);
    // The insertion moves m3 back by one, so its order is read afresh. A cursor left at the old
    // number would no longer stand before m3.
    EXPECT_EQ(lsc->Cursor()->DisplayOrder(), m3->DisplayOrder());
}

} // namespace
} // namespace korrin::test
