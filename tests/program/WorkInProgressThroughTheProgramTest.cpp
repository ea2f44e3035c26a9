// What play-in keeps open belongs to its chart, whatever door changes the
// chart. The user plays in a loop (or has the condition editor open) and
// then, through the explorer, makes the chart existential in LSC
// Properties, opens another chart's diagram, or deletes the chart or its use
// case. The open work lets go of what went with one notice, nothing is
// recorded into a construct of another chart, play-in of a deleted chart
// stops, and the specification saved afterwards opens again.
#include "ProgramTestSupport.h"

#include "ChartInvariants.h"

#include "core/mgrEnvironmentMgr.h"
#include "model/ElementKinds.h"
#include "model/SpecificationCheck.h"
#include "model/repSubLSC.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmLoopAssistant.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace korrin::test {
namespace {

class WorkInProgressThroughTheProgram : public ProgramTest {
public:
    void pressStart()
    {
        QPushButton* start = panelButton(QStringLiteral("Start"));
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    void loop()
    {
        button("Loop");
        ASSERT_NE(shownWindow<frmLoopAssistant>(), nullptr);
    }
    // Insert Assertion: the Condition Form takes the press of Start; it
    // stays open.
    void openAssertion()
    {
        button("Assertion");
        ASSERT_NE(shownWindow<frmConditionForm>(), nullptr);
        ASSERT_NO_FATAL_FAILURE(pressStart());
    }
    // Explorer > the node > Delete, answered Yes.
    void deleteNode(const QString& key, const char* item)
    {
        prompts->Enqueue(MsgResult::Yes);
        popup(key, item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The information boxes shown since the prompts were cleared.
    QStringList notices()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::MessageBox && r.icon == MsgIcon::Information)
                texts << r.text;
        return texts;
    }
    // File > Save Specification As, then File > Open Specification of the
    // file: nothing but the file dialogs is put to the user.
    void saveAndReopen()
    {
        const QString file = path(QStringLiteral("work.xml"));
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static mgrSubLSCMgr& constructs() { return Singletons::Get<mgrSubLSCMgr>(); }
    static int playMode() { return Singletons::Get<mgrEnvironmentMgr>().PlayMode(); }

    // The sample panel, a chart in play-in.
    void startPlayIn()
    {
        ASSERT_NO_FATAL_FAILURE(openSamplePanel());
        chart = newChart();
        ASSERT_NE(chart, nullptr);
        button("PlayIn");
        ASSERT_EQ(playMode(), mgrEnvironmentMgr::kPlayIn);
    }

    std::shared_ptr<repLSC> chart;
};

// LSC Properties > Existential deletes the prechart: a loop play-in records
// into there is let go of with one notice, what is recorded next goes into
// the chart, and the file opens again.
TEST_F(WorkInProgressThroughTheProgram, ExistentialLetsGoOfTheLoopInThePrechart)
{
    ASSERT_NO_FATAL_FAILURE(startPlayIn());
    menu("mnuSpecPreChart");
    ASSERT_NO_FATAL_FAILURE(pressStart());
    ASSERT_NO_FATAL_FAILURE(loop());
    ASSERT_NO_FATAL_FAILURE(pressStart());
    ASSERT_EQ(constructs().SubLSCLevel(), 1);

    prompts->Clear();
    ASSERT_NO_FATAL_FAILURE(setMode(chart, true));
    EXPECT_EQ(chart->PreChart(), nullptr);
    EXPECT_EQ(notices().size(), 1) << notices().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(constructs().SubLSCLevel(), 0);
    EXPECT_EQ(shownWindow<frmLoopAssistant>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(pressStart());
    EXPECT_EQ(OwnersFollowPlaces(*chart), "");
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());

    // Universal again: nothing was open, nothing is said.
    const auto reopened = spec()->GetLSCByID(chart->ID());
    ASSERT_NE(reopened, nullptr);
    prompts->Clear();
    ASSERT_NO_FATAL_FAILURE(setMode(reopened, false));
    EXPECT_EQ(notices(), QStringList());
}

// The same with the condition editor open for an assertion in the prechart:
// its OK puts the condition where the prechart was, not into a place that
// went.
TEST_F(WorkInProgressThroughTheProgram, ExistentialMovesThePlaceOfTheConditionBeingEdited)
{
    ASSERT_NO_FATAL_FAILURE(startPlayIn());
    menu("mnuSpecPreChart");
    ASSERT_NO_FATAL_FAILURE(pressStart());
    ASSERT_NO_FATAL_FAILURE(openAssertion());
    ASSERT_NE(Singletons::Get<mgrConditionMgr>().Editor(), nullptr);

    prompts->Clear();
    ASSERT_NO_FATAL_FAILURE(setMode(chart, true));
    EXPECT_EQ(chart->PreChart(), nullptr);
    frmConditionForm* form = shownWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The prechart's start, end and message went; the condition came.
    ASSERT_EQ(chart->Elements(), 1);
    EXPECT_EQ(chart->Element(1)->Kind(), LSCKind::Condition);
    EXPECT_EQ(OwnersFollowPlaces(*chart), "");
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
}

// Explorer > another chart > Open Diagram while a loop is open: the loop is
// closed in its own chart with one notice, and what is recorded next goes
// into the other chart, into no construct of the first.
TEST_F(WorkInProgressThroughTheProgram, OpenDiagramOfAnotherChartClosesTheLoop)
{
    ASSERT_NO_FATAL_FAILURE(startPlayIn());
    const std::shared_ptr<repLSC> first = chart;
    button("Stop");
    const std::shared_ptr<repLSC> second = newChart();
    ASSERT_NE(second, nullptr);
    popup(first->ID(), "pmnuLSCDiagram");
    button("PlayIn");
    ASSERT_NO_FATAL_FAILURE(loop());
    ASSERT_NO_FATAL_FAILURE(pressStart());

    prompts->Clear();
    popup(second->ID(), "pmnuLSCDiagram");
    EXPECT_EQ(notices().size(), 1) << notices().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(constructs().SubLSCLevel(), 0);
    ASSERT_NO_FATAL_FAILURE(pressStart());
    int messages = 0;
    for (int d = 1; d <= second->Elements(); ++d)
        if (second->Element(d)->Kind() == LSCKind::Message) {
            ++messages;
            const auto owner = second->Element(d)->OwnerSubLSC();
            EXPECT_TRUE(!owner || owner->RootLSC() == second.get());
        }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(OwnersFollowPlaces(*first), "");
    EXPECT_EQ(OwnersFollowPlaces(*second), "");
    EXPECT_EQ(SpecificationCheck::Refusal(*spec()), QString());
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
}

// Explorer > Delete of the chart play-in records into (or of its use case),
// with a loop open: play-in stops with one notice, the loop's window goes,
// the mode is Design again, and panel input records nothing.
struct DeletedChartCase {
    const char* what;
    bool useCase;
};

class DeletedChartCases : public WorkInProgressThroughTheProgram,
                          public ::testing::WithParamInterface<DeletedChartCase> {};

TEST_P(DeletedChartCases, PlayInStopsWithOneNotice)
{
    SCOPED_TRACE(GetParam().what);
    ASSERT_NO_FATAL_FAILURE(startPlayIn());
    ASSERT_NO_FATAL_FAILURE(loop());
    ASSERT_NO_FATAL_FAILURE(pressStart());

    prompts->Clear();
    if (GetParam().useCase) {
        QString useCase;
        for (int i = 1; i <= spec()->UseCases(); ++i)
            for (int j = 1; j <= spec()->UseCase(i)->LSCs(); ++j)
                if (spec()->UseCase(i)->LSC(j) == chart)
                    useCase = spec()->UseCase(i)->ID();
        ASSERT_NO_FATAL_FAILURE(deleteNode(useCase, "pmnuUseCaseDelete"));
    } else {
        ASSERT_NO_FATAL_FAILURE(deleteNode(chart->ID(), "pmnuLSCDelete"));
    }
    ASSERT_EQ(spec()->GetLSCByID(chart->ID()), nullptr);
    EXPECT_EQ(notices().size(), 1) << notices().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(constructs().SubLSCLevel(), 0);
    EXPECT_EQ(shownWindow<frmLoopAssistant>(), nullptr);
    EXPECT_EQ(playMode(), mgrEnvironmentMgr::kIdle);
    EXPECT_EQ(window()->MenuAction(QStringLiteral("mnuSpecPlayIn"))->text(), QStringLiteral("&Play In"));

    const int elements = chart->Elements();
    ASSERT_NO_FATAL_FAILURE(pressStart());
    EXPECT_EQ(chart->Elements(), elements);
}

INSTANTIATE_TEST_SUITE_P(Doors, DeletedChartCases,
                         ::testing::Values(DeletedChartCase{"the chart", false}, DeletedChartCase{"its use case", true}),
                         [](const ::testing::TestParamInfo<DeletedChartCase>& info) {
                             return info.param.useCase ? std::string("UseCase") : std::string("Chart");
                         });

} // namespace
} // namespace korrin::test
