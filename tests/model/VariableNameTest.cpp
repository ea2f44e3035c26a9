// A variable the symbol table makes is named "X" and its ID. The name is
// kept as the number and made into text only when asked for; it must read,
// compare, copy, save and give way to a name set later exactly as the text
// would.
#include "application/repApplication.h"
#include "model/repLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>

namespace korrin {
namespace {

QString savedName(const repVariable& variable)
{
    QDomDocument doc;
    return variable.SaveXML(doc).firstChildElement(QStringLiteral("strName")).text();
}

TEST(VariableNameTest, ANumberedNameAnswersAsItsText)
{
    struct Case {
        int number;
        const char* name;
    };
    for (const Case& c : {Case{7, "X7"}, Case{12, "X12"}, Case{32767, "X32767"}, Case{100001, "X100001"},
                          Case{-3, "X-3"}, Case{0, "X0"}}) {
        SCOPED_TRACE(c.name);
        repVariable variable;
        variable.SetNumberedName(c.number);
        const QString expected = QString::fromLatin1(c.name);
        EXPECT_EQ(variable.Name(), expected);
        EXPECT_EQ(savedName(variable), expected);
        EXPECT_TRUE(variable.IsNamed(expected));
        EXPECT_EQ(repVariable(variable).Name(), expected) << "a copy keeps the name";
        // Names that differ in a character, in length or in leading zeros.
        for (const QString& other :
             {QString(), QStringLiteral("X"), QString::number(c.number), QStringLiteral("x") + expected.mid(1),
              expected + QLatin1Char('0'), expected.chopped(1), QStringLiteral("X0") + expected.mid(1),
              QStringLiteral("Y") + expected.mid(1)}) {
            EXPECT_FALSE(variable.IsNamed(other)) << other.toStdString();
        }
    }
}

TEST(VariableNameTest, ANameSetOrReadLaterReplacesTheNumberedName)
{
    repVariable variable;
    variable.SetNumberedName(4);
    variable.SetName(QStringLiteral("count"));
    EXPECT_EQ(variable.Name(), QStringLiteral("count"));
    EXPECT_TRUE(variable.IsNamed(QStringLiteral("count")));
    EXPECT_FALSE(variable.IsNamed(QStringLiteral("X4")));
    EXPECT_EQ(savedName(variable), QStringLiteral("count"));

    // An empty name set later stays empty.
    variable.SetNumberedName(4);
    variable.SetName(QString());
    EXPECT_EQ(variable.Name(), QString());
    EXPECT_TRUE(variable.IsNamed(QString()));

    // A name read from a file replaces it too.
    repVariable saved;
    saved.SetID(9);
    saved.SetLSCID(QStringLiteral("ID1001"));
    saved.SetName(QStringLiteral("read"));
    QDomDocument doc;
    repVariable loaded;
    loaded.SetNumberedName(9);
    ASSERT_EQ(loaded.LoadXML(saved.SaveXML(doc), repApplication()), QString());
    EXPECT_EQ(loaded.Name(), QStringLiteral("read"));
    EXPECT_FALSE(loaded.IsNamed(QStringLiteral("X9")));
}

TEST(VariableNameTest, TheTableFindsANewVariableByItsName)
{
    repLSC chart;
    chart.SetID(QStringLiteral("ID1001"));
    for (const bool growing : {false, true}) {
        SCOPED_TRACE(growing ? "growing chart" : "plain chart");
        if (growing)
            chart.MakeGrowing();
        repSymbolTable table;
        const auto first = table.GetNewVariable(chart);
        const auto second = table.GetNewVariable(chart);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->Name(), QStringLiteral("X2"));
        EXPECT_EQ(table.GetVariableByName(chart, QStringLiteral("X2")), second);
        EXPECT_EQ(table.GetVariableByName(chart, QStringLiteral("X1")), first);
        EXPECT_EQ(table.GetVariableByName(chart, QStringLiteral("X3")), nullptr);
        // Renamed, it answers to its new name only.
        second->SetName(QStringLiteral("X1"));
        EXPECT_EQ(table.GetVariableByName(chart, QStringLiteral("X2")), nullptr);
        EXPECT_EQ(table.GetVariableByName(chart, QStringLiteral("X1")), first) << "the first with the name";
        EXPECT_EQ(table.Variable(2)->Name(), QStringLiteral("X1"));
        table.DeleteLSCVariables(chart);
    }
}

} // namespace
} // namespace korrin
