// Method calls built from right clicks on the object map: "Call Other
// Object" in the recorder's menu marks the caller, the next right click
// opens the callee's methods, the parameter dialog ends the call. Every way
// of ending clears the marks, the tips and the menu's caller; only OK hands
// a message to the recorder, which places it at the cursor. The two
// parameter dialogs on their own.
#include "PlayInTestSupport.h"

#include "application/repMethod.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/frmToolTip.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "playin/ui/ctlRefMethod.h"
#include "playin/ui/dlgMethodInfo.h"
#include "playin/ui/dlgRunMethodCall.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/utlMethodHandler.h"
#include "core/mgrOptionsMgr.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace korrin::test {
namespace {

// Plays the user's part in building a method call without showing a real menu: right clicks are
// emitted as signals of the object map, and a presenter installed in the property menu manager
// answers each menu. A test puts the wanted caption in `choice`; the presenter appends the
// captions it was offered to `shown` and returns the matching entry. The dialog that opens is then
// found among the open windows and clicked, and the result is read back from the chart, the
// highlights and the tips. The handler, environment, options and execution manager are shared
// state, so tests bring a call to its end before they finish.
class MethodCallTest : public PlayInFixture {
protected:
    // The base fixture comes first because it supplies the lamp, the chart and the repository used
    // below. Dial has two parameters of one string type, so it needs binding before a call is
    // complete; Blink has none.
    void SetUp() override
    {
        PlayInFixture::SetUp();
        speed = std::make_shared<repType>();
        speed->SetName(QStringLiteral("Speed"));
        speed->SetKind(type_kind::kString);
        dialer = std::make_shared<repInternalObject>();
        dialer->SetID(QStringLiteral("ID2002"));
        dialer->SetName(QStringLiteral("Dialer"));
        dial = std::make_shared<repMethod>();
        dial->SetID(1);
        dial->SetName(QStringLiteral("Dial"));
        dial->SetParams(2);
        dial->SetParamName(1, QStringLiteral("number"));
        dial->SetParamName(2, QStringLiteral("line"));
        dial->SetParamType(1, speed);
        dial->SetParamType(2, speed);
        dialer->AddMethod(dial);
        auto blink = std::make_shared<repMethod>();
        blink->SetID(1);
        blink->SetName(QStringLiteral("Blink"));
        lamp->AddMethod(blink);
        Singletons::Get<repRepository>().Application()->AddIntObject(dialer);

        mgrPropertyMenuMgr::InstallOpeners();
        // An empty `choice` acts like dismissing the menu: its captions are still recorded, but
        // null is returned and no entry is run. The lambda captures this fixture, which is why
        // TearDown has to take the presenter out again.
        mgrPropertyMenuMgr::SetPresenter([this](const PropertyMenu& menu) -> const PropertyMenuEntry* {
            shown << menu.VisibleCaptions().join(QLatin1Char('|'));
            return choice.isEmpty() ? nullptr : menu.Find(choice);
        });
        utlMethodHandler::Install(nullptr);
    }
    // Undoes SetUp in reverse: handler and presenter go before the base fixture is torn down, so
    // no menu can reach `shown` or `choice` once the test object is gone.
    void TearDown() override
    {
        utlMethodHandler::Uninstall();
        mgrPropertyMenuMgr::SetPresenter(nullptr);
        PlayInFixture::TearDown();
    }

    // The choice is stored before the signal is emitted because the presenter reads it while the
    // signal is being handled. `choice` is passed by reference since a static method has no access
    // to the member.
    static void RightClick(const std::shared_ptr<repInternalObject>& obj, const QString& menuChoice, QString& choice)
    {
        choice = menuChoice;
        emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(obj->ID());
    }

    // The texts of the visible tip windows.
    static QStringList Tips()
    {
        QStringList tips;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* tip = qobject_cast<frmToolTip*>(w); tip && tip->isVisible())
                tips << tip->Label()->text();
        // Qt gives no order for the top-level widgets, so the texts are sorted to compare
        // reliably. With both tips up, "...-> To" comes before "From ->..." because a dot sorts
        // before a letter.
        tips.sort();
        return tips;
    }

    // Starts a call from the lamp and chooses Dial on `callee`.
    dlgMethodInfo* CallDial(const std::shared_ptr<repInternalObject>& callee)
    {
        RightClick(lamp, QStringLiteral("Call Other Object"), choice);
        RightClick(callee, callee == lamp ? QStringLiteral("Blink()") : QStringLiteral("Dial()"), choice);
        return OpenWindow<dlgMethodInfo>();
    }

    // The messages of the chart, in display order.
    std::vector<std::shared_ptr<repMessage>> Messages() const
    {
        // Display orders run from 1 to Elements() inclusive, not from 0. Elements of other kinds
        // fail the cast and are skipped, so the result may be empty.
        std::vector<std::shared_ptr<repMessage>> out;
        for (int d = 1; d <= lsc->Elements(); ++d)
            if (auto msg = std::dynamic_pointer_cast<repMessage>(lsc->Element(d)))
                out.push_back(msg);
        return out;
    }

    // Checks the handler count, the mode, both highlights, the tips and the dialog together, so
    // that an ending which clears only some of them fails. Callers first deliver the deferred
    // deletions, since a dialog released with deleteLater lives on until then.
    void ExpectCallOver() const
    {
        EXPECT_EQ(utlMethodHandler::Running(), 0);
        EXPECT_FALSE(Env().MethodCallMode());
        EXPECT_FALSE(lamp->Highlighted());
        EXPECT_FALSE(dialer->Highlighted());
        EXPECT_EQ(Tips(), QStringList());
        EXPECT_EQ(OpenWindow<dlgMethodInfo>(), nullptr);
    }

    std::shared_ptr<repType> speed;
    std::shared_ptr<repInternalObject> dialer;
    std::shared_ptr<repMethod> dial;
    QString choice;
    QStringList shown;
};

TEST_F(MethodCallTest, ACallBetweenTwoObjectsIsRecordedAtTheCursor)
{
    RightClick(lamp, QStringLiteral("Call Other Object"), choice);
    // The click that opened the menu is not taken as the callee's.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(utlMethodHandler::Running(), 1);
    EXPECT_TRUE(Env().MethodCallMode());
    EXPECT_TRUE(lamp->Highlighted());
    EXPECT_EQ(Tips(), QStringList{QStringLiteral("From ->...")});

    RightClick(dialer, QStringLiteral("Dial()"), choice);
    // An assertion that stops the test, because shown[1] is read next and would be out of range if
    // the second click had opened no menu.
    ASSERT_EQ(shown.size(), 2);
    // The callee's menu offers its methods and "Call Other Object" only.
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Dial()")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Call Other Object")));
    EXPECT_FALSE(Env().MethodCallMode());
    EXPECT_TRUE(dialer->Highlighted());
    EXPECT_EQ(Tips(), (QStringList{QStringLiteral("...-> To"), QStringLiteral("From ->...")}));
    auto* dialog = OpenWindow<dlgMethodInfo>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Method Information"));
    EXPECT_TRUE(dialog->ValueBox()->text().isEmpty());

    // OK is refused while a parameter is unbound.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Inconsistent or missing method information!"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Messages().empty());

    // This is the dialog's own call object, not a copy: binding its parameters here is what lets
    // the next OK through, and the recorded message is later expected to hold the same pointer.
    const auto call = dialog->MethodInfo();
    for (int i = 1; i <= 2; ++i) {
        auto variable = Table().GetNewVariable(*lsc);
        // Gives the values 41 and 42 to parameters 1 and 2; parameters are counted from 1.
        variable->SetValue(QString::number(40 + i));
        call->SetParam(i, variable);
    }
    // Taken after the refused OK and just before the accepted one, so the comparison shows exactly
    // what the second click added. With three rows before, the one new row must read 1@4.
    const QStringList before = Rows();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // At the cursor: after the prechart, like any recorded message.
    EXPECT_EQ(Rows(), before + QStringList{QStringLiteral("1@%1").arg(before.size() + 1)});
    ASSERT_EQ(Messages().size(), 1u);
    const auto msg = Messages().front();
    EXPECT_EQ(msg->MessageKind(), repMessage::kMethodCall);
    EXPECT_EQ(msg->FromInst(), lsc->GetInstanceByAppObjID(lamp->ID()));
    EXPECT_EQ(msg->ToInst(), lsc->GetInstanceByAppObjID(dialer->ID()));
    EXPECT_EQ(msg->MethodInfo(), call);
    EXPECT_EQ(call->AppObject(), dialer);
    EXPECT_EQ(call->Method(), dial);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectCallOver();
}

TEST_F(MethodCallTest, EveryOtherEndingHandsNoMessageAndClearsTheMarks)
{
    struct Case {
        const char* what;
        std::function<void(dlgMethodInfo*)> end;
        // When true, the ending happens while the callee is still awaited, and `end` is given a
        // null dialog that it must not use.
        bool beforeDialog;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](dlgMethodInfo* d) { QTest::mouseClick(d->CancelButton(), Qt::LeftButton); }, false},
        {"close box", [](dlgMethodInfo* d) { d->close(); }, false},
        {"No to adding the called instance",
         [this](dlgMethodInfo* d) {
             // With this option on, OK asks before adding instances. The queued answers are used
             // in order, Yes to the first question and No to the second, so the call is dropped
             // although both parameters are bound. The option is switched off again because the
             // later cases run in the same fixture.
             Singletons::Get<mgrOptionsMgr>().Options().SetAskBeforeAddInstance(true);
             prompts->Enqueue(MsgResult::Yes);
             prompts->Enqueue(MsgResult::No);
             for (int i = 1; i <= 2; ++i)
                 d->MethodInfo()->SetParam(i, Table().GetNewVariable(*lsc));
             QTest::mouseClick(d->OkButton(), Qt::LeftButton);
             Singletons::Get<mgrOptionsMgr>().Options().SetAskBeforeAddInstance(false);
         },
         false},
        {"mode change with the dialog open", [](dlgMethodInfo*) { utlMethodHandler::CancelAll(); }, false},
        {"mode change before the callee", [](dlgMethodInfo*) { utlMethodHandler::CancelAll(); }, true},
    };
    // The cases run one after another on one chart, so a message left by an earlier case would
    // also fail the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlgMethodInfo* dialog = nullptr;
        if (c.beforeDialog) {
            RightClick(lamp, QStringLiteral("Call Other Object"), choice);
            ASSERT_TRUE(Env().MethodCallMode());
        } else {
            dialog = CallDial(dialer);
            ASSERT_NE(dialog, nullptr);
        }
        c.end(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Messages().empty());
        ExpectCallOver();
        // A right click afterwards is the recorder's again.
        const int menus = shown.size();
        // The empty choice dismisses this menu, so the click proves that a menu opens again
        // without starting a call that would leak into the next case. The count is relative
        // because `shown` keeps growing across the cases.
        RightClick(dialer, QString(), choice);
        EXPECT_EQ(shown.size(), menus + 1);
    }
    // A dialog due outside play-in and play-out opens nothing.
    RightClick(lamp, QStringLiteral("Call Other Object"), choice);
    // The mode changes between the caller's click and the callee's, so the call has started but
    // finds no mode to open its dialog for. It must still end as completely as the other cases.
    Env().SetPlayMode(mgrEnvironmentMgr::kIdle);
    RightClick(dialer, QStringLiteral("Dial()"), choice);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectCallOver();
}

TEST_F(MethodCallTest, TheHandlersOwnMenuMovesTheCallerAndAnObjectMayCallItself)
{
    RightClick(lamp, QStringLiteral("Call Other Object"), choice);
    // The second click is answered by the running call's menu. Choosing the same entry there makes
    // the dialer the caller in place of the lamp, so there is still one "From" tip and the call
    // goes on waiting for a callee.
    RightClick(dialer, QStringLiteral("Call Other Object"), choice);
    EXPECT_FALSE(lamp->Highlighted());
    EXPECT_TRUE(dialer->Highlighted());
    EXPECT_EQ(Tips(), QStringList{QStringLiteral("From ->...")});
    EXPECT_TRUE(Env().MethodCallMode());

    // The dialer calls itself.
    RightClick(dialer, QStringLiteral("Dial()"), choice);
    auto* dialog = OpenWindow<dlgMethodInfo>();
    ASSERT_NE(dialog, nullptr);
    for (int i = 1; i <= 2; ++i)
        dialog->MethodInfo()->SetParam(i, Table().GetNewVariable(*lsc));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(Messages().size(), 1u);
    const auto msg = Messages().front();
    EXPECT_EQ(msg->FromInst(), msg->ToInst());
    EXPECT_EQ(msg->FromInst(), lsc->GetInstanceByAppObjID(dialer->ID()));
    // The lamp was only the caller for a while, so it must not have gained an instance in the
    // chart.
    EXPECT_EQ(lsc->GetInstanceByAppObjID(lamp->ID()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExpectCallOver();
}

TEST_F(MethodCallTest, MethodInformationShowsTheCallOnceABindingChanges)
{
    dlgMethodInfo dialog;
    auto call = std::make_shared<repMethodInfo>();
    // Only the method is set, with no object and no parameters, which is enough for the dialog on
    // its own.
    call->SetMethod(dial);
    dialog.SetMethodInfo(call);
    dialog.show();
    EXPECT_TRUE(dialog.ValueBox()->text().isEmpty());
    // The first row of a parameter's list unbinds it; the call is shown with values.
    auto variable = Table().GetNewVariable(*lsc);
    variable->SetValue(QStringLiteral("7"));
    call->SetParam(2, variable);
    // The parameter was bound directly on the call, not through the control, so the control's
    // signal is emitted by hand to make the dialog refresh its text.
    emit dialog.ReferenceControl()->MethodChanged();
    EXPECT_EQ(dialog.ValueBox()->text(), call->Label(false));
    EXPECT_TRUE(dialog.ValueBox()->text().contains(QStringLiteral("7")));
    // The reference control disables OK and Cancel while it picks.
    emit dialog.ReferenceControl()->EnableOKCancel(false);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    emit dialog.ReferenceControl()->EnableOKCancel(true);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST_F(MethodCallTest, MethodDetailsChecksEveryRowBeforeBinding)
{
    dlgRunMethodCall dialog;
    dialog.SetLSC(lsc);
    // Without parameters every row goes and the dialog is lower.
    auto none = std::make_shared<repMethodInfo>();
    auto blink = std::make_shared<repMethod>();
    blink->SetName(QStringLiteral("Blink"));
    none->SetMethod(blink);
    dialog.show();
    // Measured before any call is set, as the height to compare with. Events are processed after
    // the rows are hidden so that the layout has settled before the second measurement.
    const int fullHeight = dialog.height();
    dialog.SetMethodInfo(none);
    QCoreApplication::processEvents();
    for (int i = 0; i < dlgRunMethodCall::kRows; ++i)
        EXPECT_FALSE(dialog.Row(i)->isVisible());
    EXPECT_LT(dialog.height(), fullHeight);

    auto call = std::make_shared<repMethodInfo>();
    call->SetMethod(dial);
    dialog.SetMethodInfo(call);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Method Details"));
    EXPECT_EQ(dialog.MethodNameLabel()->text(), QStringLiteral("Dial"));
    // Rows count from 0 and parameters from 1: row 1 shows parameter 2, "line". Dial has two
    // parameters, so row 2 is the first one hidden.
    EXPECT_EQ(dialog.NameLabel(1)->text(), QStringLiteral("line"));
    EXPECT_TRUE(dialog.Row(1)->isVisible());
    EXPECT_FALSE(dialog.Row(2)->isVisible());

    // The first value comes from the value dialog; its box is corrected later.
    {
        // The value dialog is run modally from the button click, so the handler has to be in place
        // beforehand to fill it in and press OK. It applies only within this block, and the
        // reference cast throws if another kind of dialog turns up.
        DialogRunner::HandlerScope scope([](QDialog& d) {
            auto& value = dynamic_cast<dlgSetNewVal&>(d);
            value.ValueBox()->setText(QStringLiteral("555"));
            QTest::mouseClick(value.OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.NewValueButton(0), Qt::LeftButton);
    }
    // Kept to compare pointers later: cancelling the value dialog and editing the box must both
    // leave this same variable bound.
    const auto first = call->Param(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dialog.ValueBox(0)->text(), QStringLiteral("555"));
    // The second box empty: refused, nothing more bound.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("line is not set!"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(call->Param(2), nullptr);
    // A cancelled value dialog keeps the binding and the text.
    {
        DialogRunner::HandlerScope scope([](QDialog& d) { d.close(); });
        QTest::mouseClick(dialog.NewValueButton(0), Qt::LeftButton);
    }
    EXPECT_EQ(call->Param(1), first);
    EXPECT_EQ(dialog.ValueBox(0)->text(), QStringLiteral("555"));

    dialog.ValueBox(0)->setText(QStringLiteral("556"));
    dialog.ValueBox(1)->setText(QStringLiteral("2"));
    // OK treats the two rows differently. Row 0 already has a variable, whose value changes from
    // 555 to 556; row 1 has none, so one is created with the parameter's type, marked bound and
    // assigned to the chart given by SetLSC.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Canceled());
    EXPECT_EQ(call->Param(1), first);
    EXPECT_EQ(first->Value(), QStringLiteral("556"));
    ASSERT_NE(call->Param(2), nullptr);
    EXPECT_EQ(call->Param(2)->Value(), QStringLiteral("2"));
    EXPECT_EQ(call->Param(2)->AppType(), speed);
    EXPECT_TRUE(call->Param(2)->IsBound());
    EXPECT_EQ(call->Param(2)->LSCID(), lsc->ID());
}

TEST_F(MethodCallTest, InPlayOutMethodDetailsHandsTheCallToTheExecutionManager)
{
    lamp->SetIsExternal(true);
    // Play-out has to be the current mode before the right clicks, as the mode decides which
    // dialog ends the call: here the details dialog opens and the recording one must not.
    Env().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    // The run has a chart of its own, and the call is expected there: the message, its instances
    // and the chart ID of its variables are all checked against `played`, not `lsc`.
    const auto played = execution.PlayedLSC();
    ASSERT_NE(played, nullptr);

    RightClick(lamp, QStringLiteral("Call Other Object"), choice);
    EXPECT_TRUE(execution.BuildingMethodCall());
    EXPECT_EQ(utlMethodHandler::Running(), 1);
    RightClick(dialer, QStringLiteral("Dial()"), choice);
    EXPECT_EQ(OpenWindow<dlgMethodInfo>(), nullptr);
    auto* details = OpenWindow<dlgRunMethodCall>();
    ASSERT_NE(details, nullptr);
    details->ValueBox(0)->setText(QStringLiteral("5550100"));
    details->ValueBox(1)->setText(QStringLiteral("2"));
    QTest::mouseClick(details->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(execution.BuildingMethodCall());
    std::shared_ptr<repMessage> call;
    // Keeps the last message found in the played chart; null afterwards means that the call never
    // arrived.
    for (int d = 1; d <= played->Elements(); ++d)
        if (auto msg = std::dynamic_pointer_cast<repMessage>(played->Element(d)))
            call = msg;
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->MessageKind(), repMessage::kMethodCall);
    EXPECT_EQ(call->ToInst(), played->GetInstanceByAppObjID(dialer->ID()));
    ASSERT_NE(call->MethodInfo()->Param(1), nullptr);
    EXPECT_EQ(call->MethodInfo()->Param(1)->Value(), QStringLiteral("5550100"));
    EXPECT_EQ(call->MethodInfo()->Param(1)->LSCID(), played->ID());
    // Checked while the run is still active, so the marks must have been cleared by the end of the
    // call itself and not by EndExecution.
    ExpectCallOver();
    execution.EndExecution();
}

} // namespace
} // namespace korrin::test
