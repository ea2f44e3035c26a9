// A live copy is named and found by what the copy keeps, not by its chart:
// the texts of its closing name it as the copy's own name (its chart's name
// and, under the option ShowLSCCopyID, "(ID)"), and the registry, the chart
// sources, smart play-out's view and the symbol table's rows find it by its
// own chart ID. A copy's chart renamed after it opened (as a chart that
// copies share would be named) changes none of them.

#include "PlayoutTestSupport.h"
#include "StepTestSupport.h"

#include "model/IPlayoutView.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/clsSymbolTableList.h"
#include "playout/clsPlayoutView.h"
#include "playout/mgrExecutionMgr.h"

namespace korrin::test {
namespace {

class CopyNameTest : public StepTest {
protected:
    void TearDown() override
    {
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(false);
        StepTest::TearDown();
    }
};

// How the copy's chart stands when the copy closes.
enum class ChartAt { AsOpened, Renamed };

TEST_F(CopyNameTest, TheTextsOfACopysClosingNameTheCopy)
{
    // A chart "Copy" opened by the Oven's "a" to the Lamp; each row gives
    // the rest of its prechart and its main chart, and the event, from the
    // Lamp to the Oven, that closes the copy with the row's text.
    struct Row {
        const char* name;
        std::function<void(repLSC&)> pre;
        std::function<void(repLSC&)> main;
        const char* closing;
        const char* text; // %1: the copy's name
    };
    const auto none = [](repLSC&) {};
    const std::vector<Row> rows = {
        {"the main chart ends", none, [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "x"); }, "x",
         "Chart %1 Finished."},
        {"a false cold condition ends it", none, WaitsThenFails("x"), "x",
         "False Cold Condition Evaluated. Chart %1 Finished."},
        {"a false hot condition aborts it", none,
         [&](repLSC& c) {
             Label(c, m_lamp2, m_oven2, "x");
             CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {m_oven2}, Temperature::Hot);
         },
         "x", "False Hot Condition Encountered. Chart %1 caused System Abort!."},
        {"a strict chart's message out of order", none,
         [&](repLSC& c) {
             Label(c, m_lamp2, m_oven2, "x");
             Label(c, m_lamp2, m_oven2, "y");
         },
         "y", "Chart %1 was violated while being in a HOT cut!!!"},
        {"its prechart's message out of order",
         [&](repLSC& c) {
             Label(c, m_lamp2, m_oven2, "p");
             Label(c, m_lamp2, m_oven2, "q");
         },
         [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "x"); }, "q", "PreChart of %1 was violated."},
        {"a hot forbidden message", none,
         [&](repLSC& c) {
             Label(c, m_lamp2, m_oven2, "x");
             c.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
             Label(c, m_lamp2, m_oven2, "f");
             c.Cursor()->SetPositionKind(clsCursor::kMainEnd);
         },
         "f", "Chart %1 was violated by a HOT forbidden message!!!"},
    };
    for (const Row& row : rows) {
        for (const bool showIDs : {false, true}) {
            for (const ChartAt chartAt : {ChartAt::AsOpened, ChartAt::Renamed}) {
                SCOPED_TRACE(row.name);
                SCOPED_TRACE(showIDs ? "IDs shown" : "IDs not shown");
                SCOPED_TRACE(chartAt == ChartAt::Renamed ? "chart renamed" : "chart as opened");
                m_copies.ClearRunningCopies();
                m_copies.ClearUnivLSCs();
                m_copies.ClearOrigLSCs();
                Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(showIDs);
                Participate(ChartWithPrechart(
                    5, "Copy",
                    [&](repLSC& c) {
                        Label(c, m_oven2, m_lamp2, "a");
                        row.pre(c);
                    },
                    row.main));
                PlayBothEnds(m_evOven, m_evLamp, "a");
                ASSERT_EQ(m_copies.Copies(), 1);
                const auto copy = m_copies.Copy(1);
                const QString name = showIDs ? QStringLiteral("Copy(%1)").arg(copy->ChartID()) : QStringLiteral("Copy");
                EXPECT_EQ(copy->Name(), name);
                // Its window's title reads the chart, named as the copy.
                EXPECT_EQ(copy->LSC()->Name(), name);
                if (chartAt == ChartAt::Renamed) {
                    // Named as the chart it was cloned from, as copies'
                    // shared chart would be: the copy keeps its name.
                    copy->LSC()->SetName(QStringLiteral("Copy"));
                    EXPECT_EQ(copy->Name(), name);
                }
                Shown();
                PlayBothEnds(m_evLamp, m_evOven, QString::fromLatin1(row.closing));
                m_engine.SuperStep(m_manual);
                EXPECT_EQ(Texts(Shown()), Texts({Closed(QString::fromLatin1(row.text).arg(name))}));
                EXPECT_EQ(m_copies.Copies(), 0);
            }
        }
    }
}

// A copy split off a numbered copy is numbered after it; one split off
// while the option is off takes its name as it stands.
TEST_F(CopyNameTest, ACopySplitOffTakesTheNameOfTheCopyItSplitFrom)
{
    auto chart = ChartWithPrechart(5, "Copy", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
                                   [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "x"); });
    const struct {
        const char* name;
        bool firstShown, splitShown;
        const char* first;
        const char* split;
    } rows[] = {
        {"off", false, false, "Copy", "Copy"},
        {"on", true, true, "Copy(ID6705)", "Copy(ID6705)(ID6706)"},
        {"on, then off", true, false, "Copy(ID6705)", "Copy(ID6705)"},
        {"off, then on", false, true, "Copy", "Copy(ID6706)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(row.firstShown);
        clsLSCCopy copy;
        ASSERT_TRUE(copy.InitSelf(*chart, QStringLiteral("ID6705"), nullptr));
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(row.splitShown);
        EXPECT_EQ(copy.Name(), row.first);
        // The chart is renamed as a shared chart would be named.
        copy.LSC()->SetName(QStringLiteral("Copy"));
        const auto split = copy.Clone(QStringLiteral("ID6706"));
        EXPECT_EQ(split->Name(), row.split);
        // Its chart too, for its window, but for a name its chart gave.
        EXPECT_EQ(split->LSC()->Name(), row.splitShown ? QString::fromLatin1(row.split) : QStringLiteral("Copy"));
        Table().DeleteLSCVariables(*copy.LSC());
        Table().DeleteLSCVariables(*split->LSC());
    }
}

class CopyLookupTest : public PlayoutFixture {
protected:
    void TearDown() override
    {
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(false);
        PlayoutFixture::TearDown();
    }
    static clsRunningCopies& Registry() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }
};

TEST_F(CopyLookupTest, ALiveCopyIsFoundAndNamedByItsOwnChartIDWhateverItsChartIsCalled)
{
    auto spec = Chart(1, QStringLiteral("Spec"));
    ASSERT_TRUE(Registry().AddUnivLSC(*spec));
    for (const bool showIDs : {false, true}) {
        for (const bool traced : {false, true}) {
            SCOPED_TRACE(showIDs ? "IDs shown" : "IDs not shown");
            SCOPED_TRACE(traced ? "traced copy" : "live copy");
            Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(showIDs);
            auto copy = std::make_shared<clsLSCCopy>();
            ASSERT_TRUE(copy->InitSelf(*spec, Registry().NewCopyLSCID(), nullptr));
            if (traced)
                Registry().AddTracedCopy(copy);
            else
                Registry().AddCopy(copy);
            const QString id = copy->ChartID();
            const QString name = showIDs ? QStringLiteral("Spec(%1)").arg(id) : QStringLiteral("Spec");
            const auto variables = Table().LSCVariables(id);
            ASSERT_EQ(variables.size(), 1u);
            const std::shared_ptr<repLSC> chart = copy->LSC();
            // Its chart is given the name and ID a chart shared by copies
            // would have.
            chart->SetName(QStringLiteral("Spec"));
            chart->SetID(QStringLiteral("ID6990"));

            const IPlayoutView& view = PlayoutViews::Current();
            EXPECT_EQ(view.CopyOfChart(id), traced ? 0 : 1);
            EXPECT_EQ(view.CopyOfChart(QStringLiteral("ID6990")), 0);
            EXPECT_EQ(Registry().GetLSCCopyByLSCID(id), traced ? nullptr : chart);
            EXPECT_EQ(Registry().GetTracedCopyByLSCID(id), traced ? chart : nullptr);
            EXPECT_EQ(Registry().LSCCopyByLSCID(id), traced ? nullptr : copy.get());
            EXPECT_EQ(Registry().TracedCopyByLSCID(id), traced ? copy.get() : nullptr);
            QString suffix;
            EXPECT_EQ(repSymbolTable::GetLSCByID(id, &suffix), chart);
            EXPECT_EQ(suffix, traced ? "(t)" : "(c)");
            // The symbol table's row of the copy's variable names the copy.
            EXPECT_TRUE(clsSymbolTableList::FormatVariableRow(*variables.front()).startsWith(name + suffix))
                << clsSymbolTableList::FormatVariableRow(*variables.front()).toStdString();

            chart->SetID(id);
            if (traced)
                Registry().RemoveTracedCopy(*copy);
            else
                Registry().RemoveCopy(*copy);
            EXPECT_TRUE(Table().LSCVariables(id).empty());
        }
    }
}

} // namespace
} // namespace korrin::test
