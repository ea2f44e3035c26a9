// What play-in leaves open is saved so that it opens again. The user plays
// in a loop, an if-then, or a loop inside an if-then, presses the panel's
// Start inside it and, with the construct still open, saves the
// specification with File > Save Specification As and opens the file with
// File > Open Specification: it opens without a message and shows each
// construct closed after what was recorded in it (a new chart records in
// its prechart, whose end follows). Nothing is left open then, and play-in
// goes on in the chart opened, at its top level.
#include "ProgramTestSupport.h"

#include "core/clsChartWindowRegistry.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/SpecificationCheck.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmLoopAssistant.h"

#include <QFileInfo>
#include <QTest>

#include <functional>
#include <set>

namespace korrin::test {
namespace {

class OpenConstructsReopenThroughTheProgram : public ProgramTest {
protected:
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
    // Edit > If-Then from the toolbar: the Condition Form takes the press of
    // Start as its condition.
    void ifThen()
    {
        button("IfThen");
        frmConditionForm* form = shownWindow<frmConditionForm>();
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressStart());
        QTest::mouseClick(form->OkButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(shownWindow<frmCondAssistant>(), nullptr);
    }

    // File > Save Specification As, then File > Open Specification on the
    // same file: it opens without a message and takes the place of the work.
    void saveAndReopen(const QString& name)
    {
        const QString file = path(name);
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        const std::shared_ptr<repLSC> before = chart;
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Open Specification")});
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        chart = chartNamed(kName);
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart, before) << "the file was not opened";
    }

    static std::shared_ptr<repLSC> chartNamed(const QString& name)
    {
        for (const auto& c : spec()->AllLSCs())
            if (c->Name() == name)
                return c;
        return nullptr;
    }

    // The kinds of the chart's elements in display order.
    QList<int> kinds() const
    {
        QList<int> kinds;
        for (int d = 1; d <= chart->Elements(); ++d)
            kinds << chart->Element(d)->Kind();
        return kinds;
    }

    // Every construct of the chart has its end marker in the chart's order
    // after its start, with an ID no other element has, and every element
    // in between stands inside it.
    void expectClosedConstructs() const
    {
        std::set<int> ids;
        for (int d = 1; d <= chart->Elements(); ++d) {
            const auto e = chart->Element(d);
            EXPECT_TRUE(ids.insert(e->ID()).second) << "two elements have the ID " << e->ID();
            const auto construct = std::dynamic_pointer_cast<repSubLSC>(e);
            if (!construct)
                continue;
            const auto end = construct->ChartEnd();
            ASSERT_NE(end, nullptr);
            ASSERT_GT(end->DisplayOrder(), d);
            EXPECT_EQ(chart->Element(end->DisplayOrder()), end);
            for (int inside = d + 1; inside < end->DisplayOrder(); ++inside) {
                auto owner = chart->Element(inside)->OwnerSubLSC();
                if (chart->Element(inside)->Kind() == LSCKind::SubChartEnd)
                    owner = owner->OwnerSubLSC();
                while (owner && owner != construct)
                    owner = owner->OwnerSubLSC();
                EXPECT_EQ(owner, construct) << "element " << inside << " lies outside the construct at " << d;
            }
        }
        EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    }

    // A new chart on the sample panel, in play-in, a loop opened.
    void recordALoop()
    {
        ASSERT_NO_FATAL_FAILURE(openSamplePanel());
        chart = newChart();
        ASSERT_NE(chart, nullptr);
        chart->SetName(kName);
        button("PlayIn");
        ASSERT_NO_FATAL_FAILURE(loop());
    }
    // The chart's first loop (or subchart).
    std::shared_ptr<repSubLSC> firstLoop() const
    {
        for (int d = 1; d <= chart->Elements(); ++d)
            if (chart->Element(d)->Kind() == LSCKind::SubChart)
                return std::dynamic_pointer_cast<repSubLSC>(chart->Element(d));
        return nullptr;
    }
    // Delete from the chart window's element menu of the element, answered
    // Yes.
    void deleteInWindow(const std::shared_ptr<IgrpElem>& element)
    {
        auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Find(chart->ID()));
        ASSERT_NE(diagram, nullptr);
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(element);
        diagram->OpenElementMenu(QPoint(), false);
        prompts->Enqueue(MsgResult::Yes);
        clsElementMenu::Current()->Item(QStringLiteral("pmnuGrpElemDelete"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const QString kName = QStringLiteral("Recorded");
    std::shared_ptr<repLSC> chart;
};

class OpenConstructsReopenCases : public OpenConstructsReopenThroughTheProgram,
                                  public ::testing::WithParamInterface<int> {
public:
    // For the recordings of the cases.
    using OpenConstructsReopenThroughTheProgram::ifThen;
    using OpenConstructsReopenThroughTheProgram::loop;
    using OpenConstructsReopenThroughTheProgram::pressStart;
};

struct OpenCase {
    const char* what;
    std::function<void(OpenConstructsReopenCases&)> record;
    int levels;
    QList<int> kinds; // of the chart's elements once reopened
};

const OpenCase kOpenCases[] = {
    {"a loop",
     [](OpenConstructsReopenCases& c) {
         ASSERT_NO_FATAL_FAILURE(c.loop());
         ASSERT_NO_FATAL_FAILURE(c.pressStart());
         ASSERT_NO_FATAL_FAILURE(c.pressStart());
     },
     1,
     {LSCKind::PreChart, LSCKind::SubChart, LSCKind::Message, LSCKind::Message, LSCKind::SubChartEnd,
      LSCKind::SubChartEnd}},
    {"an if-then",
     [](OpenConstructsReopenCases& c) {
         ASSERT_NO_FATAL_FAILURE(c.ifThen());
         ASSERT_NO_FATAL_FAILURE(c.pressStart());
     },
     1,
     {LSCKind::PreChart, LSCKind::IfThen, LSCKind::Condition, LSCKind::Message, LSCKind::SubChartEnd,
      LSCKind::SubChartEnd}},
    {"a loop inside an if-then",
     [](OpenConstructsReopenCases& c) {
         ASSERT_NO_FATAL_FAILURE(c.ifThen());
         ASSERT_NO_FATAL_FAILURE(c.pressStart());
         ASSERT_NO_FATAL_FAILURE(c.loop());
         ASSERT_NO_FATAL_FAILURE(c.pressStart());
     },
     2,
     {LSCKind::PreChart, LSCKind::IfThen, LSCKind::Condition, LSCKind::Message, LSCKind::SubChart,
      LSCKind::Message, LSCKind::SubChartEnd, LSCKind::SubChartEnd, LSCKind::SubChartEnd}},
};

TEST_P(OpenConstructsReopenCases, TheSavedFileOpensAndPlayInGoesOn)
{
    const OpenCase& c = kOpenCases[GetParam()];
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(openSamplePanel());
    chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(kName);
    button("PlayIn");
    ASSERT_NO_FATAL_FAILURE(c.record(*this));
    ASSERT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), c.levels);

    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("open.xml")));
    EXPECT_EQ(kinds(), c.kinds);
    ASSERT_NO_FATAL_FAILURE(expectClosedConstructs());
    // The constructs of the charts replaced are no longer open.
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 0);
    EXPECT_EQ(shownWindow<frmLoopAssistant>(), nullptr);
    EXPECT_EQ(shownWindow<frmCondAssistant>(), nullptr);

    // Play-in on the chart opened records at its top level, after the
    // constructs.
    popup(chart->ID(), "pmnuLSCDiagram");
    button("PlayIn");
    const int elements = chart->Elements();
    ASSERT_NO_FATAL_FAILURE(pressStart());
    ASSERT_EQ(chart->Elements(), elements + 1);
    const auto recorded = chart->Element(chart->Elements());
    EXPECT_EQ(recorded->Kind(), LSCKind::Message);
    EXPECT_EQ(recorded->OwnerSubLSC(), nullptr);
    button("Stop");
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("again.xml")));
    EXPECT_EQ(kinds(), c.kinds + QList<int>{LSCKind::Message});
    ASSERT_NO_FATAL_FAILURE(expectClosedConstructs());
}

INSTANTIATE_TEST_SUITE_P(Constructs, OpenConstructsReopenCases, ::testing::Range(0, 3));

// The user deletes the loop play-in records into from its chart window: the
// lifeline whose only element was the loop keeps its line, every lifeline
// keeps its start, its place at the prechart's end and its end, and the
// saved file opens again.
TEST_F(OpenConstructsReopenThroughTheProgram, DeletingTheOpenLoopLeavesEveryLifelineWhole)
{
    ASSERT_NO_FATAL_FAILURE(recordALoop());
    ASSERT_NO_FATAL_FAILURE(pressStart());
    const int lifelines = chart->Instances();
    ASSERT_GE(lifelines, 2);
    const std::shared_ptr<repSubLSC> open = firstLoop();
    ASSERT_NE(open, nullptr);

    ASSERT_NO_FATAL_FAILURE(deleteInWindow(open));
    // The prechart it was recorded in, left empty, went with it.
    EXPECT_EQ(kinds(), QList<int>{});
    ASSERT_EQ(chart->Instances(), lifelines);
    for (int i = 1; i <= chart->Instances(); ++i) {
        const auto line = chart->Instance(i);
        QList<int> places;
        for (int l = 1; l <= line->Locations(); ++l)
            places << line->Location(l)->LocationKind();
        EXPECT_EQ(places, (QList<int>{repInstLocation::kStart, repInstLocation::kPreChartEnd, repInstLocation::kEnd}))
            << line->AppObjectID().toStdString();
    }
    if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        window()->grab().save(dir + QStringLiteral("/open-loop-deleted.png"));
    }
    button("Stop");
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("deleted.xml")));
    ASSERT_NO_FATAL_FAILURE(expectClosedConstructs());
}

// An open loop whose only lifeline is deleted in the chart window: the
// condition it held goes with the lifeline, and the loop, which would stand
// on no lifeline, goes with its last one, with one notice; play-in goes on
// at the chart's top level.
TEST_F(OpenConstructsReopenThroughTheProgram, DeletingTheOnlyLifelineOfTheOpenLoopDeletesTheLoop)
{
    ASSERT_NO_FATAL_FAILURE(recordALoop());
    button("Assertion");
    frmConditionForm* form = shownWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressStart());
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::shared_ptr<repSubLSC> open = firstLoop();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->Participants(), 1);
    const auto line = open->Participant(1);
    ASSERT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);

    prompts->Clear();
    ASSERT_NO_FATAL_FAILURE(deleteInWindow(line));
    EXPECT_EQ(chart->GetInstanceByAppObjID(line->AppObjectID()), nullptr);
    EXPECT_FALSE(kinds().contains(LSCKind::SubChart));
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 0);
    QStringList notices;
    for (const PromptRecord& r : prompts->Records())
        if (r.kind == PromptRecord::Kind::MessageBox && r.icon == MsgIcon::Information)
            notices << r.text;
    EXPECT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_EQ(shownWindow<frmLoopAssistant>(), nullptr);

    // What is recorded next stands at the top level.
    ASSERT_NO_FATAL_FAILURE(pressStart());
    for (int d = 1; d <= chart->Elements(); ++d) {
        if (chart->Element(d)->Kind() == LSCKind::Message) {
            EXPECT_TRUE(!chart->Element(d)->OwnerSubLSC()
                        || chart->Element(d)->OwnerSubLSC()->Kind() == LSCKind::PreChart);
        }
    }
    button("Stop");
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("lifeline.xml")));
    ASSERT_NO_FATAL_FAILURE(expectClosedConstructs());
}

} // namespace
} // namespace korrin::test
