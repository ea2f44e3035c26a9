// Whole models over generated scopes (ChartGenerator): for every analysis,
// the model, its simulation variant and the order file are well formed by
// the whole-model helper and the model and its variant are read by the
// bundled checker's reader, or the writer refuses with a message naming a
// chart in scope and leaves no file. The helper itself finds the faults it
// is meant to find.
#include "BundledCheckerCheck.h"
#include "ChartGenerator.h"

#include "smv/spoRefusal.h"

#include <algorithm>

namespace korrin::test {
namespace {

class GeneratedModelsTest : public ChartGenerator {};

TEST_F(GeneratedModelsTest, EveryGeneratedModelIsWellFormedOrRefusedNamingItsChart)
{
    GeneratedApplication();
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const auto charts = GeneratedScope();
        const int analysis = 1 + round % 3;
        QFile::remove(Path(utlSMVUtils::ModelFileName()));
        QString model;
        try {
            model = Model(analysis);
        } catch (const spoRefusal& refusal) {
            const bool named = std::any_of(charts.begin(), charts.end(), [&](const auto& chart) {
                return refusal.Message().contains(QLatin1Char('"') + chart->Name() + QLatin1Char('"'));
            });
            EXPECT_TRUE(named) << refusal.Message().toStdString();
            EXPECT_FALSE(QFile::exists(Path(utlSMVUtils::ModelFileName())));
            continue;
        }
        ASSERT_EQ(MalformedModel(model), QStringList()) << model.toStdString();
        ASSERT_EQ(Unread(model), std::string()) << model.toStdString();
        const QString simulation = Model(analysis, true);
        ASSERT_EQ(MalformedModel(simulation), QStringList()) << simulation.toStdString();
        ASSERT_EQ(Unread(simulation), std::string()) << simulation.toStdString();
        const QString order = Order();
        ASSERT_EQ(MalformedOrder(order, model), QStringList()) << order.toStdString();
    }
}

TEST_F(GeneratedModelsTest, TheWholeModelHelperFindsTheFaultsItIsMeantToFind)
{
    // A small model in the writer's shape, with its irregular blanks.
    const QString good = QStringLiteral(
        "-- model.smv\n\nMODULE main\n\nDEFINE\n\nnext_e_s := case\n    (a = 0 | (l = 0 & next(l) = 1) ) & ( a = 1 ) : 1;\n"
        "    1 : 0;\nesac;\n\nVAR\n\n-- Charts\n\na : boolean;\nl : 0 .. 1;\nP : {N_A, On, Off};\n"
        "t : -1 .. 4;\nc : {H1};\n\n-- Classes\n\nUser: process U_C(a, l, next_e_s, P, Time, t, c);\n\nASSIGN\n\n"
        "init(a) := 1;\ninit(P) := {N_A, On};\ninit(t) := -1;\ninit(l) := 0;\n\nnext(l) := l;\n\n-- Class U_C\n\n"
        "MODULE U_C(a, l, next_e_s, P, Time, t, c)\n\nASSIGN\n\nnext(a) := case\n    next(l) = 1 : 0;\n    1 : a ;\n"
        "esac;\nnext(P) :=  case\n    next_e_s = 1 : On;\n    1 : P;\nesac;\nnext(t) := case\n"
        "    next_e_s = 1 & t > -1  & t < 4 : t+ 1;\n    1 : t;\nesac;\nnext(c) := c;\n");
    EXPECT_EQ(MalformedModel(good), QStringList());
    EXPECT_EQ(Unread(good), std::string());
    EXPECT_EQ(MalformedOrder(QStringLiteral("a\nl\nP\n"), good), QStringList());
    const std::pair<const char*, const char*> faults[] = {
        // What the bundled checker finds in writer output the charts leave
        // open.
        {"    (a = 0 | (l = 0 & next(l) = 1) ) & ( a = 1 ) : 1;", "    next(P) is On : 1;"},
        {"    (a = 0 | (l = 0 & next(l) = 1) ) & ( a = 1 ) : 1;", "    ! () & a = 1 : 1;"},
        {"    (a = 0 | (l = 0 & next(l) = 1) ) & ( a = 1 ) : 1;", "    a = 1 & ( : 1;"},
        {"    (a = 0 | (l = 0 & next(l) = 1) ) & ( a = 1 ) : 1;", "    a = 1 & ( ) : 1;"},
        {"l : 0 .. 1;", "l : 0 .. ;"},
        {"c : {H1};", "c : {};"},
        {"    next(l) = 1 : 0;", "    next(l) = 1;"},
        // Names the model does not declare, declares twice, or assigns
        // twice; initial values outside their domains.
        {"    next_e_s = 1 : On;", "    next_e_s = 1 : Standby;"},
        {"    next(l) = 1 : 0;", "    next(k) = 1 : 0;"},
        {"t : -1 .. 4;", "t : -1 .. 4;\nl : boolean;"},
        {"next(c) := c;", "next(c) := c;\nnext(c) := c;"},
        {"init(a) := 1;", "init(a) := 2;"},
        {"init(P) := {N_A, On};", "init(P) := {N_A, Standby};"},
        {"init(t) := -1;", "init(t) := -2;"},
        // A process that passes what main does not declare and its module
        // reads.
        {"next_e_s, P, Time, t, c);\n\nASSIGN\n\ninit", "next_e_x, P, Time, t, c);\n\nASSIGN\n\ninit"},
    };
    // The bundled checker's reader refuses the texts of the first group
    // too; the names and values of the others only its search meets.
    const std::size_t readerFaults = 7;
    for (std::size_t k = 0; k < std::size(faults); ++k) {
        const auto& [from, to] = faults[k];
        QString bad = good;
        bad.replace(QString::fromUtf8(from), QString::fromUtf8(to));
        ASSERT_NE(bad, good) << from;
        EXPECT_FALSE(MalformedModel(bad).isEmpty()) << to;
        if (k < readerFaults) {
            EXPECT_NE(Unread(bad), std::string()) << to;
        }
    }
    for (const char* order : {"a\nl\na\n", "a\nnext_e_s\n", "a\n\nl\n", "a\nl"})
        EXPECT_FALSE(MalformedOrder(QString::fromUtf8(order), good).isEmpty()) << order;
}

} // namespace
} // namespace korrin::test
