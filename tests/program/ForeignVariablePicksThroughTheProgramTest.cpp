// A value picked "<From LSC>" in another chart's window is refused where an
// element of one chart would take it. In play-in, the New Value dialog of
// the property menu refuses a variable of another chart than the one play-in
// records in; the Condition Section's value refuses one of another chart
// than the condition's. Each refusal names the variable, and the dialog
// stays open for another pick; the user's own chart's variable is taken,
// and the specification saved then opens again without a message.
#include "TwoSampleChartsProgram.h"

#include "core/clsChartWindowRegistry.h"
#include "diagram/GrpLSC.h"
#include "diagram/ui/frmDiagram.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "playin/ForeignVariables.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/ui/ctlRefFunc.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmConditionForm.h"
#include "model/LSCChartSeam.h"

#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace korrin::test {
namespace {

class ForeignVariablePicksThroughTheProgram : public TwoSampleChartsProgram {
protected:
    // "<From LSC>" in the reference control's variable list, then a click
    // on the element in its chart window (made from within the wait the
    // pick starts).
    void pickFrom(ctlRefFunc& reference, frmDiagram& diagram, const repMessage& element)
    {
        QTest::mouseClick(reference.VarOption(), Qt::LeftButton);
        QListWidget* list = reference.VarList();
        ASSERT_TRUE(list->isVisible());
        QMetaObject::invokeMethod(
            qApp, [this, &diagram, &element] { click(diagram, element); }, Qt::QueuedConnection);
        const QRect row = list->visualItemRect(list->item(ctlRefFunc::kVarRowFromLSC));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    }

    // The sample's two charts open (TwoSampleChartsProgram), the second
    // last, which makes it the chart play-in records in; the User's click
    // in the first chart, and in the second.
    void openSampleCharts()
    {
        ASSERT_NO_FATAL_FAILURE(TwoSampleChartsProgram::openSampleCharts());
        foreign = std::dynamic_pointer_cast<repMessage>(first->GetElemByID(5));
        own = std::dynamic_pointer_cast<repMessage>(second->GetElemByID(5));
        ASSERT_TRUE(foreign && own);
        ASSERT_TRUE(foreign->Variable() && own->Variable());
    }

    // File > Save Specification As, then File > Open Specification on the
    // same file: it opens without a message. The second chart as read.
    std::shared_ptr<repLSC> saveAndReopen(const QString& name)
    {
        const QString file = path(name);
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        const auto reread = chartNamed(second->Name());
        EXPECT_NE(reread, second) << "the file was not opened";
        return reread;
    }

    static QString refusal(const repVariable& variable, const char* user)
    {
        return foreign_variables::RefusalText(variable.Name(), QString::fromLatin1(user));
    }

    std::shared_ptr<repMessage> foreign;
    std::shared_ptr<repMessage> own;
};

TEST_F(ForeignVariablePicksThroughTheProgram, PlayInsNewValueTakesOnlyTheRecordedChartsVariables)
{
    ASSERT_NO_FATAL_FAILURE(openSampleCharts());
    button("PlayIn");
    const auto display = object(QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    const QString property = display->GetPropertyByID(1)->Name();
    mgrPropertyMenuMgr::SetPresenter([property](const PropertyMenu& model) { return model.Find(property); });
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(display);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    const QPointer<dlgSetNewVal> dialog = shownWindow<dlgSetNewVal>();
    ASSERT_FALSE(dialog.isNull());
    ctlRefFunc* reference = dialog->ReferenceControl();
    const int elements = second->Elements();

    // The first chart's variable; the user goes back to the second chart's
    // window, in which play-in records, and presses OK.
    ASSERT_NO_FATAL_FAILURE(pickFrom(*reference, *firstWindow, *foreign));
    ASSERT_EQ(dialog->Variable(), foreign->Variable());
    popup(second->ID(), "pmnuLSCDiagram");
    ASSERT_EQ(LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()), second);
    prompts->Clear();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{refusal(*foreign->Variable(), "a message")});
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(second->Elements(), elements);

    // The second chart's own variable is recorded.
    ASSERT_NO_FATAL_FAILURE(pickFrom(*reference, *secondWindow, *own));
    prompts->Clear();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialog.isNull());
    ASSERT_EQ(second->Elements(), elements + 1);
    const auto recorded = std::dynamic_pointer_cast<repMessage>(second->Element(second->Elements()));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->Variable(), own->Variable());
    button("Stop");

    const auto reread = saveAndReopen(QStringLiteral("recorded.xml"));
    ASSERT_NE(reread, nullptr);
    const auto message = std::dynamic_pointer_cast<repMessage>(reread->Element(reread->Elements()));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->Variable(), nullptr);
    EXPECT_EQ(message->Variable()->Name(), own->Variable()->Name());
}

TEST_F(ForeignVariablePicksThroughTheProgram, AConditionSectionsValueTakesOnlyTheConditionsChartsVariables)
{
    ASSERT_NO_FATAL_FAILURE(openSampleCharts());
    button("PlayIn");
    // "Assertion": the press of Start on the panel becomes a section,
    // whose dialog a double click opens.
    button("Assertion");
    const QPointer<frmConditionForm> form = shownWindow<frmConditionForm>();
    ASSERT_FALSE(form.isNull());
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(form->SectionList()->count(), 1);
    QListWidget* sections = form->SectionList();
    const QPoint row = sections->visualItemRect(sections->item(0)).center();
    QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(sections->viewport(), Qt::LeftButton, {}, row);
    const QPointer<dlgCondSection> section = form->SectionDialog();
    ASSERT_FALSE(section.isNull());
    // "..." opens the value picker.
    QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("cmdNewVal")), Qt::LeftButton);
    dlgSetNewVal* picker = section->findChild<dlgSetNewVal*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());

    ASSERT_NO_FATAL_FAILURE(pickFrom(*picker->ReferenceControl(), *firstWindow, *foreign));
    prompts->Clear();
    QTest::mouseClick(picker->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{refusal(*foreign->Variable(), "a condition")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_NE(section->ValueBox()->text(), foreign->Variable()->Name());

    ASSERT_NO_FATAL_FAILURE(pickFrom(*picker->ReferenceControl(), *secondWindow, *own));
    prompts->Clear();
    QTest::mouseClick(picker->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(section->ValueBox()->text(), own->Variable()->Name());
    QTest::mouseClick(section->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int elements = second->Elements();
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(second->Elements(), elements + 1);
    const auto condition = std::dynamic_pointer_cast<repCondition>(second->Element(second->Elements()));
    ASSERT_NE(condition, nullptr);
    const int conditionID = condition->ID();
    button("Stop");

    const auto reread = saveAndReopen(QStringLiteral("asserted.xml"));
    ASSERT_NE(reread, nullptr);
    const auto read = std::dynamic_pointer_cast<repCondition>(reread->GetElemByID(conditionID));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->Expression(), nullptr);
    ASSERT_GE(read->Expression()->Sections(), 1);
    const auto value = read->Expression()->Section(1)->RHSVariable();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Name(), own->Variable()->Name());
}

} // namespace
} // namespace korrin::test
