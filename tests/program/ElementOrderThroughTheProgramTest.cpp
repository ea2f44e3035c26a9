// Elements keep the order they were recorded in, in the assembled program
// on the sample panel. While an element is being made (the Assignment
// dialog open, the condition editor open, a message between its two
// presses), Specification > PreChart or a message drawn at the chart's top
// inserts above it; the element still goes after what was recorded before
// it. A message drawn above the prechart goes into the prechart at its
// top: the prechart stays the chart's first element. After each step each
// element's owner is the construct its place lies in and the loader's check
// is clean.
#include "ProgramTestSupport.h"

#include "ChartInvariants.h"
#include "LifelinePoints.h"

#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/GrpLSC.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/SpecificationCheck.h"
#include "model/LSCChartSeam.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/frmConditionForm.h"

#include <QFileInfo>
#include <QTest>

#include <functional>
#include <optional>

namespace korrin::test {
namespace {

class ElementOrderThroughTheProgram : public ProgramTest {
protected:
    void pressStart()
    {
        QPushButton* start = panelButton(QStringLiteral("Start"));
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    frmDiagram* diagram() const
    {
        for (IChartWindow* w : window()->OpenDiagrams().Windows())
            if (auto* d = dynamic_cast<frmDiagram*>(w); d && LSCChartSeam::ChartOf(d->LSC()) == chart)
                return d;
        return nullptr;
    }
    // A press of message mode on the lifeline of the object.
    void pressOn(const QString& objectID, bool top)
    {
        const auto line = chart->GetInstanceByAppObjID(objectID);
        ASSERT_NE(line, nullptr);
        const std::optional<QPointF> at =
            PointOnLifeline(*diagram(), *chart, *line, top ? 1 : chart->Elements() + 1, !top);
        ASSERT_TRUE(at.has_value()) << (top ? "no point at the top" : "no point at the end");
        if (diagram()->DiagramMode() != 2)
            diagram()->SetDiagramMode(2);
        diagram()->BoardMouseDown(frmDiagram::kLeftButton, 0, float(at->x()), float(at->y()));
    }
    // The second press, then OK in the new message's dialog.
    void finishMessage(const QString& objectID, bool top)
    {
        ASSERT_NO_FATAL_FAILURE(pressOn(objectID, top));
        diagram()->SetDiagramMode(1);
        if (auto* dialog = shownWindow<dlgMessage>())
            press(*dialog, "cmdOK");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A message drawn from the panel's lifeline to the user's, at the top.
    void drawAtTop()
    {
        ASSERT_NO_FATAL_FAILURE(pressOn(panelID(), true));
        ASSERT_NO_FATAL_FAILURE(finishMessage(userID(), true));
    }
    static QString userID() { return QStringLiteral("ID0001"); }
    static QString panelID() { return app()->GUIObject(1)->ID(); }
    // The chart's elements of that kind, in display order.
    std::vector<std::shared_ptr<ILSCElement>> ofKind(int kind) const
    {
        std::vector<std::shared_ptr<ILSCElement>> found;
        for (int d = 1; d <= chart->Elements(); ++d)
            if (chart->Element(d)->Kind() == kind)
                found.push_back(chart->Element(d));
        return found;
    }
    // The prechart is first, every owner follows its place, and the
    // loader's check takes the chart.
    void expectChartHolds() const
    {
        ASSERT_NE(chart->PreChart(), nullptr);
        EXPECT_EQ(OwnersFollowPlaces(*chart), "");
        EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    }

    std::shared_ptr<repLSC> chart;
};

// Each element being made, with each insertion above it meanwhile.
TEST_F(ElementOrderThroughTheProgram, AnElementBeingMadeStaysAfterWhatWasRecordedBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(openSamplePanel());
    enum class Made { Assignment, Condition, Message };
    enum class Above { PreChart, MessageAtTheTop };
    const struct Row {
        const char* name;
        Made made;
        Above above;
        int kind;
    } rows[] = {
        {"assignment, Insert Prechart", Made::Assignment, Above::PreChart, LSCKind::Assignment},
        {"assignment, a message at the top", Made::Assignment, Above::MessageAtTheTop, LSCKind::Assignment},
        {"condition, Insert Prechart", Made::Condition, Above::PreChart, LSCKind::Condition},
        {"condition, a message at the top", Made::Condition, Above::MessageAtTheTop, LSCKind::Condition},
        {"message between its presses, Insert Prechart", Made::Message, Above::PreChart, LSCKind::Message},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chart = newChart();
        ASSERT_NE(chart, nullptr);
        button("PlayIn");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
        // Insert Prechart inserts into a chart that has none: made
        // existential and universal again.
        if (row.above == Above::PreChart) {
            ASSERT_NO_FATAL_FAILURE(setMode(chart, true));
            ASSERT_NO_FATAL_FAILURE(setMode(chart, false));
            ASSERT_EQ(chart->PreChart(), nullptr);
        }
        // Two messages recorded, then the element begun after them.
        ASSERT_NO_FATAL_FAILURE(pressStart());
        ASSERT_NO_FATAL_FAILURE(pressStart());
        const std::vector<std::shared_ptr<ILSCElement>> recorded = ofKind(LSCKind::Message);
        ASSERT_EQ(recorded.size(), 2u);
        std::shared_ptr<ILSCElement> made;
        switch (row.made) {
        case Made::Assignment: {
            button("Assignment");
            ASSERT_NE(shownWindow<dlgAssignment>(), nullptr);
            // Synchronized with the panel's object, from its menu.
            mgrPropertyMenuMgr::SetPresenter([](const PropertyMenu& menu) -> const PropertyMenuEntry* {
                for (const PropertyMenuEntry& entry : menu.entries)
                    if (entry.kind == PropertyMenuEntry::kSynchronized)
                        return &entry;
                return nullptr;
            });
            emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(app()->GUIObject(1));
            mgrPropertyMenuMgr::SetPresenter(nullptr);
            break;
        }
        case Made::Condition:
            button("Assertion");
            ASSERT_NE(shownWindow<frmConditionForm>(), nullptr);
            ASSERT_NO_FATAL_FAILURE(pressStart());
            break;
        case Made::Message:
            ASSERT_NO_FATAL_FAILURE(pressOn(panelID(), false));
            break;
        }

        // Something goes in above it.
        const int before = chart->Elements();
        if (row.above == Above::PreChart)
            menu("mnuSpecPreChart");
        else
            ASSERT_NO_FATAL_FAILURE(drawAtTop());
        ASSERT_NE(chart->PreChart(), nullptr);
        ASSERT_EQ(chart->Elements(), before + (row.above == Above::PreChart ? 2 : 1));

        // The element is made.
        switch (row.made) {
        case Made::Assignment: {
            dlgAssignment* dialog = shownWindow<dlgAssignment>();
            ASSERT_NE(dialog, nullptr);
            dialog->ValueOption()->setChecked(true);
            dialog->ValueBox()->setText(QStringLiteral("5"));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            break;
        }
        case Made::Condition: {
            frmConditionForm* form = shownWindow<frmConditionForm>();
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(form->OkButton(), Qt::LeftButton);
            break;
        }
        case Made::Message:
            ASSERT_NO_FATAL_FAILURE(finishMessage(userID(), false));
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(chart->Elements(), before + (row.above == Above::PreChart ? 3 : 2));
        const std::vector<std::shared_ptr<ILSCElement>> ofIts = ofKind(row.kind);
        ASSERT_FALSE(ofIts.empty());
        made = ofIts.back();
        EXPECT_GT(made->DisplayOrder(), recorded[1]->DisplayOrder());
        EXPECT_GT(recorded[1]->DisplayOrder(), recorded[0]->DisplayOrder());
        ASSERT_NO_FATAL_FAILURE(expectChartHolds());
        button("Stop");
    }
}

// A message drawn above the prechart goes in at the prechart's top, before
// what the prechart held; the file then opens as it was saved.
TEST_F(ElementOrderThroughTheProgram, AMessageDrawnAboveThePrechartGoesIntoItsTop)
{
    ASSERT_NO_FATAL_FAILURE(openSamplePanel());
    chart = newChart();
    ASSERT_NE(chart, nullptr);
    button("PlayIn");
    ASSERT_NO_FATAL_FAILURE(pressStart());
    const auto prechart = chart->PreChart();
    ASSERT_NE(prechart, nullptr);
    ASSERT_EQ(chart->Element(2)->Kind(), LSCKind::Message);
    const auto recorded = chart->Element(2);

    ASSERT_NO_FATAL_FAILURE(drawAtTop());
    EXPECT_EQ(chart->PreChart(), prechart);
    const auto drawn = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, recorded);
    EXPECT_EQ(drawn->OwnerSubLSC(), prechart);
    EXPECT_EQ(chart->Element(3), recorded);
    ASSERT_NO_FATAL_FAILURE(expectChartHolds());
    // Play-in's cursor stands after the drawn message, inside the
    // prechart, as after a message drawn anywhere.
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 3);
    button("Stop");

    // Saved and opened, it is the same chart, and nothing is said.
    const QString file = path(QStringLiteral("order.xml"));
    prompts->Clear();
    prompts->EnqueueText(file);
    menu("mnuFileSaveSpecAs");
    ASSERT_TRUE(QFileInfo::exists(file));
    prompts->Clear();
    prompts->EnqueueText(file);
    menu("mnuFileOpenUserSpec");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    chart = spec()->GetLSCByID(chart->ID());
    ASSERT_NE(chart, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectChartHolds());
}

} // namespace
} // namespace korrin::test
