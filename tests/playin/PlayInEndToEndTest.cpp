// Play-in in the assembled program: started as the program starts, the test
// plug-in bound as the GUI application, the user opens a chart, enters
// play-in from the toolbar and acts on the panel; loops and if-then-else
// constructs are inserted from the toolbar and closed in their assistants,
// and a property is stored from the property menu.
#include "PlayInTestSupport.h"
#include "TestPluginFolder.h"

#include "CallText.h"
#include "model/repInstance.h"
#include "core/clsChartWindowRegistry.h"
#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/repMessage.h"
#include "model/repUseCase.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "model/repCondition.h"
#include "playin/mgrConditionMgr.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmSymbolTable.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "playin/ui/frmLoopAssistant.h"
#include "playin/ui/dlgLoop.h"
#include "diagram/clsElementEditors.h"
#include "application/ui/DialogRunner.h"
#include "model/repSubLSC.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

namespace korrin::test {
namespace {

// Two GUI objects with the property Value (1).
const char* const kApplication =
    "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
    "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>"
    "<GUI_Object><Name>Lamp</Name><ID>1</ID><Kind>GUI_InOut</Kind><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "<GUI_Object><Name>Door</Name><ID>2</ID><Kind>GUI_InOut</Kind><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "</GUI_Objects><Implemented_Functions>"
    "<Implemented_Function><ID>1</ID><Name>Report</Name><Description>r</Description>"
    "<ReturnType>Text</ReturnType><Params>"
    "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
    "</Implemented_Function></Implemented_Functions></Application>";

class PlayInEndToEndTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        previousCurrent = QDir::currentPath();
        ASSERT_NO_FATAL_FAILURE(LoadTestPluginIn(temp, kApplication));
    }
    void TearDown() override
    {
        // The work changed: it is not kept, and the main window goes with
        // the test (a window left open would be drawn in later tests).
        if (frame) {
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            frame->close();
            delete frame.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mgrPropertyMenuMgr::SetPresenter(nullptr);
        mgrPropertyMenuMgr::SetValueAsker(nullptr);
        PlayInFixture::TearDown();
        QDir::setCurrent(previousCurrent);
    }
    // The GUI application reports that the user changed object n's Value.
    static void UserChanges(int n, const QString& value)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(QString::fromStdString(
            contract::WriteFunctionInfo("Report", {std::to_string(n), "1", value.toStdString()})));
    }
    void Press(const char* key) { frame->ToolbarAction(QLatin1String(key))->trigger(); }
    void Shot(QWidget& w, const char* name)
    {
        const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QCoreApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    QTemporaryDir temp;
    QString previousCurrent;
    QPointer<frmMain> frame;
};

TEST_F(PlayInEndToEndTest, TheUserPlaysInOnThePanelAndInsertsALoopAndAnIfThenElse)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->resize(1200, 800);
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    lsc->SetName(QStringLiteral("Switching"));
    useCase->AddLSC(lsc);
    ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    frame->OpenLSCDiagram(LSCChartSeam::For(lsc), true);
    auto* window = dynamic_cast<frmDiagram*>(frame->OpenDiagrams().Find(lsc->ID()));
    ASSERT_NE(window, nullptr);

    Press("PlayIn");
    ASSERT_EQ(Env().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    QSignalSpy redraws(lsc.get(), &repLSC::LSCUpdated);
    UserChanges(1, QStringLiteral("On"));
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "1@3"}));
    EXPECT_GT(redraws.count(), 0);
    const auto first = std::dynamic_pointer_cast<repMessage>(lsc->Element(3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->StoredValue(), QStringLiteral("On"));
    EXPECT_EQ(first->ToInst()->AppObjectID(), QStringLiteral("ID1001"));

    // A loop around the next change, closed in its assistant.
    Press("Loop");
    auto* loopWindow = OpenWindow<frmLoopAssistant>();
    ASSERT_NE(loopWindow, nullptr);
    UserChanges(2, QStringLiteral("Open"));
    Shot(*frame, "playin-main-window-loop");
    Shot(*loopWindow, "playin-e2e-loop-assistant");
    QTest::mouseClick(loopWindow->EndButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "1@3", "3@4", "1@5", "10@6"}));
    // The element menu's "Properties" of the loop opens its loop dialog.
    {
        bool loopDialog = false;
        DialogRunner::HandlerScope seen([&](QDialog& shown) {
            loopDialog = qobject_cast<dlgLoop*>(&shown) != nullptr;
            shown.reject();
        });
        EXPECT_TRUE(clsElementEditors::Open(std::dynamic_pointer_cast<repSubLSC>(lsc->Element(4))));
        EXPECT_TRUE(loopDialog);
    }

    // An if-then whose condition the Condition Form records, with an else
    // part.
    Press("IfThen");
    auto* conditionForm = OpenWindow<frmConditionForm>();
    ASSERT_NE(conditionForm, nullptr);
    UserChanges(1, QStringLiteral("On"));
    QTest::mouseClick(conditionForm->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* ifWindow = OpenWindow<frmCondAssistant>();
    ASSERT_NE(ifWindow, nullptr);
    UserChanges(1, QStringLiteral("Off"));
    QTest::mouseClick(ifWindow->ElseButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* elseWindow = OpenWindow<frmCondAssistant>();
    ASSERT_NE(elseWindow, nullptr);
    UserChanges(2, QStringLiteral("Closed"));
    QTest::mouseClick(elseWindow->EndIfButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    EXPECT_EQ(Rows().mid(6), (QStringList{"4@7", "2@7", "1@8", "10@9", "5@9", "1@10", "10@11"}));

    // "Store" from the property menu of the lamp.
    mgrPropertyMenuMgr::SetPresenter(
        [](const PropertyMenu& menu) { return menu.Find(QStringLiteral("Store/Value")); });
    prompts->EnqueueText(QStringLiteral("Light"));
    const auto lampObject = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QStringLiteral("ID1001"));
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(lampObject);
    EXPECT_EQ(lsc->Element(lsc->Elements())->Kind(), LSCKind::Assignment);
    EXPECT_NE(Table().GetVariableByName(*lsc, QStringLiteral("Light")), nullptr);

    window->resize(900, 700);
    Shot(*frame, "playin-main-window");
    Press("Stop");
    EXPECT_EQ(Env().PlayMode(), mgrEnvironmentMgr::kIdle);
}

TEST_F(PlayInEndToEndTest, TheUserRecordsAnAssertionFromThePanelAndCancelsAnEdit)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(QStringLiteral("ID5001"));
    useCase->SetName(QStringLiteral("Cases"));
    lsc->SetName(QStringLiteral("Switching"));
    useCase->AddLSC(lsc);
    ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
    frame->OpenLSCDiagram(LSCChartSeam::For(lsc), true);
    Press("PlayIn");
    UserChanges(1, QStringLiteral("On"));
    const int before = lsc->Elements();

    // "Assertion" opens the Condition Form; the panel's change becomes its
    // section instead of a message.
    Press("Assertion");
    auto* form = OpenWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->OkButton()->isEnabled());
    UserChanges(2, QStringLiteral("Open"));
    EXPECT_EQ(lsc->Elements(), before);
    ASSERT_EQ(form->SectionList()->count(), 1);
    EXPECT_EQ(form->SectionList()->item(0)->text(), QStringLiteral("Door.Value=Open"));
    // A free section through New... and the section dialog.
    QTest::mouseClick(form->NewButton(), Qt::LeftButton);
    auto* section = form->SectionDialog();
    ASSERT_NE(section, nullptr);
    section->FreeExpression()->setEditText(QStringLiteral("TRUE"));
    Shot(*section, "condition-section");
    QTest::mouseClick(section->OkButton(), Qt::LeftButton);
    ASSERT_EQ(form->SectionList()->count(), 2);
    Shot(*form, "condition-form");
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(OpenWindow<frmConditionForm>(), nullptr);
    EXPECT_FALSE(Singletons::Get<mgrConditionMgr>().InConditionMode());
    ASSERT_EQ(lsc->Elements(), before + 1);
    const auto condition = std::dynamic_pointer_cast<repCondition>(lsc->Element(before + 1));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->Label(), QStringLiteral("Door.Value=Open;TRUE"));

    // Recording goes on after the editor closed.
    UserChanges(1, QStringLiteral("Off"));
    EXPECT_EQ(lsc->Elements(), before + 2);

    // Editing the condition (its Properties in the element menu) and
    // closing the form by its close box changes nothing and ends condition
    // mode.
    EXPECT_TRUE(clsElementEditors::Open(condition));
    form = OpenWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    form->SectionList()->setCurrentRow(0);
    QTest::mouseClick(form->DeleteButton(), Qt::LeftButton);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Singletons::Get<mgrConditionMgr>().InConditionMode());
    EXPECT_EQ(condition->Label(), QStringLiteral("Door.Value=Open;TRUE"));
    UserChanges(2, QStringLiteral("Closed"));
    EXPECT_EQ(lsc->Elements(), before + 3);

    // View > Symbol Table lists the variables the recording made.
    frame->MenuAction(QStringLiteral("mnuViewSymTab"))->trigger();
    auto* table = OpenWindow<frmSymbolTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->List()->count(), Table().Variables());
    EXPECT_GT(table->List()->count(), 0);
    Shot(*table, "symbol-table");
}

} // namespace
} // namespace korrin::test
