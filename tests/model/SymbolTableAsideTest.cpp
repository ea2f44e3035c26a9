// Variables a chart copy makes while the table keeps them aside: the copy's
// lookups find them as they would find them in the table (an element that
// shares a variable with another shares its copy too), they stay out of the
// table, the table hands them back in the order a table would list them,
// and afterwards the chart ID's variables enter the table again.
#include "model/repLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korrin {
namespace {

std::shared_ptr<repVariable> variable(int id, const QString& chartID, const QString& value)
{
    auto v = std::make_shared<repVariable>();
    v->SetID(id);
    v->SetLSCID(chartID);
    v->SetName(QStringLiteral("X%1").arg(id));
    v->SetValue(value);
    return v;
}

TEST(SymbolTableAsideTest, VariablesSetAsideAnswerAsIfEnteredAndStayOutOfTheTable)
{
    repLSC original;
    original.SetID(QStringLiteral("ID1001"));
    repLSC copy;
    copy.SetID(QStringLiteral("ID1500"));
    const auto a = variable(3, original.ID(), QStringLiteral("1"));
    const auto b = variable(4, original.ID(), QStringLiteral("2"));

    // The same copy made with its variables entering a table, and with them
    // set aside in another.
    repSymbolTable entered;
    repSymbolTable aside;
    for (repSymbolTable* table : {&entered, &aside}) {
        table->AddVariable(a);
        table->AddVariable(b);
    }
    const auto copyInto = [&](repSymbolTable& table) {
        // Two elements use `a`, one `b`.
        return std::vector<std::shared_ptr<repVariable>>{a->Clone(copy, table), b->Clone(copy, table),
                                                        a->Clone(copy, table)};
    };
    const auto enteredCopies = copyInto(entered);

    ASSERT_FALSE(aside.HasLSCVariables(copy.ID()));
    aside.SetAside(copy.ID());
    const auto asideCopies = copyInto(aside);
    EXPECT_EQ(asideCopies[2], asideCopies[0]) << "an element sharing a variable shares its copy";
    EXPECT_NE(asideCopies[0], a);
    EXPECT_EQ(asideCopies[0]->LSCID(), copy.ID());
    EXPECT_EQ(aside.GetVariableByID(copy, 4), asideCopies[1]);
    EXPECT_EQ(aside.GetVariableByID(copy, 9), nullptr);
    EXPECT_EQ(aside.GetVariableByID(original, 4), b) << "another chart's lookups read the table";
    EXPECT_FALSE(aside.HasLSCVariables(copy.ID()));
    EXPECT_EQ(aside.Variables(), 2);
    // A variable of another chart enters the table meanwhile.
    aside.AddVariable(variable(5, QStringLiteral("ID1002"), QStringLiteral("0")));
    EXPECT_EQ(aside.Variables(), 3);

    const auto handedBack = aside.TakeSetAside();
    const auto listed = entered.LSCVariables(copy.ID());
    ASSERT_EQ(handedBack.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handedBack[i]->ID(), listed[i]->ID());
        EXPECT_EQ(handedBack[i]->Value(), listed[i]->Value());
        EXPECT_EQ(handedBack[i]->LSCID(), listed[i]->LSCID());
    }
    EXPECT_EQ(handedBack[0], asideCopies[0]);
    EXPECT_EQ(handedBack[1], asideCopies[1]);
    EXPECT_EQ(enteredCopies[2], enteredCopies[0]);

    // Afterwards the chart ID's variables enter the table and are found there.
    EXPECT_EQ(aside.GetVariableByID(copy, 3), nullptr);
    aside.AddVariable(handedBack[0]);
    EXPECT_TRUE(aside.HasLSCVariables(copy.ID()));
    EXPECT_EQ(aside.GetVariableByID(copy, 3), handedBack[0]);
    EXPECT_TRUE(aside.TakeSetAside().empty());
}

} // namespace
} // namespace korrin
