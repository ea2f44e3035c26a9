// A method call recorded in play-in through the assembled program: the user
// chooses "Call Other Object" on one panel object, right-clicks another and
// chooses its method, binds the parameter to a new value in the method
// reference control of the Method Information dialog and confirms; the call
// stands in the chart at the cursor.
#include "ProgramTestSupport.h"

#include "application/repMethod.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"
#include "playin/ui/ctlRefMethod.h"
#include "playin/ui/dlgMethodInfo.h"
#include "core/mgrEnvironmentMgr.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace korrin::test {
namespace {

// A pointer move delivered to the widget as the window system delivers it.
void PointerOver(QWidget* widget)
{
    const QPoint pos = widget->rect().center();
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Qt marks events made in code as not spontaneous, so the flag is set by hand. notify()
    // delivers at once, so the event can live on the stack.
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::instance()->notify(widget, &move);
}

class MethodCallThroughTheProgramTest : public ProgramTest {
protected:
    // Chooses an entry of the object's property menu without showing one: the presenter gets the
    // menu's model and returns the entry found under the caption `choice`. It must be set before
    // the signal is emitted, and is taken away afterwards so that a later menu does not get this
    // choice.
    void RightClick(const std::shared_ptr<IAppObject>& object, const QString& choice)
    {
        mgrPropertyMenuMgr::SetPresenter([choice](const PropertyMenu& model) { return model.Find(choice); });
        emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(object);
        mgrPropertyMenuMgr::SetPresenter(nullptr);
    }
};

TEST_F(MethodCallThroughTheProgramTest, AMethodCallBetweenTwoPanelObjectsIsRecorded)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const std::shared_ptr<IAppObject> caller = app()->GUIObject(1);
    const std::shared_ptr<IAppObject> callee = app()->GUIObject(2);
    // The method is built by hand with one parameter, numbered from 1. It has to be on the callee
    // before the right-click below, which looks for it in the menu as "Refill()".
    auto method = std::make_shared<repMethod>();
    method->SetID(1);
    method->SetName(QStringLiteral("Refill"));
    method->SetParams(1);
    method->SetParamName(1, QStringLiteral("amount"));
    method->SetParamType(1, app()->GetAppTypeByName(QStringLiteral("Number"), false));
    ASSERT_TRUE(callee->AddMethod(method));
    button("PlayIn");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);

    // The order matters: the first choice turns the method call mode on with the caller, and the
    // second names the callee and its method while that mode lasts.
    RightClick(caller, QStringLiteral("Call Other Object"));
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().MethodCallMode());
    RightClick(callee, QStringLiteral("Refill()"));
    dlgMethodInfo* dialog = nullptr;
    // RightClick has returned with the dialog still open, so it is looked up among the top-level
    // widgets; hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<dlgMethodInfo*>(w); shown && shown->isVisible())
            dialog = shown;
    ASSERT_NE(dialog, nullptr);

    // "<New Value> " for the amount: 250, named Dose, not constant.
    onDialog = [](QDialog& d) {
        if (auto* value = qobject_cast<dlgSetNewVal*>(&d)) {
            value->ValueBox()->setText(QStringLiteral("250"));
            value->OkButton()->click();
        }
    };
    // Both answers are queued before the click that needs them: the text names the new value, and
    // No declines making it a constant.
    prompts->EnqueueText(QStringLiteral("Dose"));
    prompts->Enqueue(MsgResult::No);
    ctlRefMethod* control = dialog->ReferenceControl();
    PointerOver(control->Frame());
    PointerOver(control->ParamLabel(0));
    QListWidget* list = control->ParamList();
    ASSERT_TRUE(list->isVisible());
    // The rows are taken to share the viewport's height equally, and the click goes to the middle
    // of one: with 5 rows in 100 pixels a row is 20 high, and row index 1 is hit at y = 30.
    const int rowHeight = list->viewport()->height() / list->count();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {},
                        QPoint(5, rowHeight * ctlRefBase::kRowNewValue + rowHeight / 2));
    onDialog = nullptr;
    // The label shows the variable's name, while the call's text shows its value.
    EXPECT_EQ(control->ParamLabel(0)->text(), QStringLiteral("Dose"));
    EXPECT_EQ(dialog->ValueBox()->text(), QStringLiteral("Refill(250)"));
    if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog->grab().save(dir + QStringLiteral("/method-information.png"));

    dialog->OkButton()->click();
    // Carries out pending deleteLater() calls now, for every object, as no event loop runs here to
    // do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::shared_ptr<repMessage> recorded;
    // Elements count from 1; those that are not messages give a null cast and are skipped, and the
    // last message found is kept.
    for (int d = 1; d <= chart->Elements(); ++d)
        if (auto msg = std::dynamic_pointer_cast<repMessage>(chart->Element(d)))
            recorded = msg;
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->MessageKind(), repMessage::kMethodCall);
    EXPECT_EQ(recorded->FromInst()->AppObjectID(), caller->ID());
    EXPECT_EQ(recorded->ToInst()->AppObjectID(), callee->ID());
    ASSERT_NE(recorded->MethodInfo(), nullptr);
    // Compares pointers: the recorded call must hold the very method added to the callee, not an
    // equal copy.
    EXPECT_EQ(recorded->MethodInfo()->Method(), method);
    ASSERT_NE(recorded->MethodInfo()->Param(1), nullptr);
    EXPECT_EQ(recorded->MethodInfo()->Param(1)->Name(), QStringLiteral("Dose"));
    EXPECT_EQ(recorded->MethodInfo()->Param(1)->Value(), QStringLiteral("250"));
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().MethodCallMode());
    // Leaving play-in ends a call being built.
    RightClick(caller, QStringLiteral("Call Other Object"));
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().MethodCallMode());
    button("Stop");
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().MethodCallMode());
}

} // namespace
} // namespace korrin::test
