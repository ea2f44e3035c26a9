// Every object module's chart blocks over generated scopes: charts of every
// element kind (bound, free, synchronous, self, method, function and label
// messages; hot, cold and SELECT conditions of every section kind;
// if-thens with and without else; loops by number, variable, "*" and "?";
// assignments of each kind; symbolic instances; precharts, some holding
// constructs), of many sizes and random nesting. No block is malformed, and
// every place a location block compares or sets lies in the variable's
// range. The block helper itself finds the faults it is meant to find.
#include "ChartGenerator.h"

#include "smv/spoLocations.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

#include <QHash>
#include <QRegularExpression>

namespace korrin::test {
namespace {

class GeneratedBlocksTest : public ChartGenerator {
protected:
    // The top of every location variable of the scope.
    QHash<QString, int> Tops()
    {
        QHash<QString, int> tops;
        spoScope(Data()).ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
            tops.insert(spoNames(Data()).GetNameLOC(*instance, false), spoLocations::GetLastLocation(*instance, chart, false));
            if (chart.PreChart() && chart.PreChart()->InstanceParticipates(*instance))
                tops.insert(spoNames(Data()).GetNameLOC(*instance, true),
                            spoLocations::GetLastLocation(*instance, chart, true));
        });
        return tops;
    }
    // The places outside their variable's range: compared in guards, or
    // set as the value of a location block's clause.
    static QStringList OutOfRange(const QString& text, const QHash<QString, int>& tops)
    {
        QStringList wrong;
        static const QRegularExpression compared(QStringLiteral("(loc_[A-Za-z0-9_]+)\\)? ?(?:=|>=) ?(\\d+)"));
        for (auto it = compared.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            const auto top = tops.constFind(match.captured(1));
            if (top == tops.cend() || match.captured(2).toInt() > *top)
                wrong << match.captured(0);
        }
        QString variable;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("next(loc_")) && line.endsWith(QLatin1String(":= case")))
                variable = line.mid(5, line.indexOf(QLatin1Char(')')) - 5);
            else if (line.startsWith(QLatin1String("esac")))
                variable.clear();
            else if (!variable.isEmpty()) {
                const QString value = line.mid(line.indexOf(QLatin1Char(':')) + 1);
                static const QRegularExpression number(QStringLiteral("\\b(\\d+)\\b"));
                for (auto it = number.globalMatch(value); it.hasNext();) {
                    if (it.next().captured(1).toInt() > tops.value(variable, -1))
                        wrong << variable + QStringLiteral(" :") + value;
                }
            }
        }
        return wrong;
    }
};

TEST_F(GeneratedBlocksTest, TheHelperFindsMalformedBlocks)
{
    EXPECT_EQ(MalformedBlocks("\nnext(a) := case\n    x = 1 & next(y) =2 : {1, 2};\n    1 : a ;\nesac; \n"
                              "next(b) := b;\n\n"),
              QStringList());
    const char* faults[] = {
        "next(a) := case\n    x = 1 & (y = 2 : 1;\n    1 : a ;\nesac;\n",       // unbalanced
        "next(a) := case\n    ! () x = 1 : 1;\n    1 : a ;\nesac;\n",          // empty negation
        "next(a) := case\n    x = 1 & : 1;\n    1 : a ;\nesac;\n",             // no operand after &
        "next(a) := case\n    | x = 1 : 1;\n    1 : a ;\nesac;\n",             // no operand before |
        "next(a) := case\n    x = 1\n    1 : a ;\nesac;\n",                     // no target
        "next(a) := case\n    x = 1 : ;\n    1 : a ;\nesac;\n",                // empty value
        "next(a) := case\n    x = 1 : 1;\n",                                    // never closed
        "next(a) := case\nesac;\n",                                             // no clause
        "next(a) := b;\n",                                                      // keeps another variable
        "next(a) := case\n    x 180 : 1;\n    1 : a ;\nesac;\n",               // two operands, no operator
        "next(a) := case\n    x = 1 = 2 : 1;\n    1 : a ;\nesac;\n",           // chained comparison
        "case\n",                                                               // no block
    };
    for (const char* text : faults)
        EXPECT_FALSE(MalformedBlocks(QString::fromLatin1(text)).isEmpty()) << text;
}

TEST_F(GeneratedBlocksTest, EveryModulesBlocksOverGeneratedScopesAreWellFormedAndInRange)
{
    GeneratedApplication();
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const auto charts = GeneratedScope();
        const auto tops = Tops();
        for (const auto& object : utlMCUtils::ModelObjects(Data())) {
            const QString text = Written([&](spoSMVTrans& writer) { writer.ModuleTransitions(*object); });
            ASSERT_EQ(MalformedBlocks(text), QStringList()) << object->strName().toStdString() << "\n"
                                                            << text.toStdString();
            ASSERT_EQ(OutOfRange(text, tops), QStringList()) << object->strName().toStdString() << "\n"
                                                             << text.toStdString();
        }
    }
}

} // namespace
} // namespace korrin::test
