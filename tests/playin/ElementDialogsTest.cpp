// The element dialogs of chart editing and the symbolic-instance handler:
// when an instance needs a binding condition, the wizard and the binding
// section, making an instance concrete again and binding it in play-out,
// Instance Properties, the Instance Location dialog's rules and
// propagation, and the Message Properties dialog.
#include "PlayInTestSupport.h"

#include "application/repClass.h"
#include "application/ui/DialogRunner.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "application/repFunctionInfo.h"
#include "application/repMethod.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "application/repUser.h"
#include "model/repVariable.h"
#include "playin/utlSymbolicInstanceHandler.h"
#include "playin/ui/ElementPropertiesUi.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/dlgInstLocation.h"
#include "playin/ui/dlgInstance.h"
#include "playin/ui/ctlRefFunc.h"
#include "playin/ui/ctlRefMethod.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/wizSymbolicInstance.h"
#include "playout/utlLSCExecHandler.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>

namespace korrin::test {
namespace {

// Fixture for the dialog tests. On top of PlayInFixture it gives the lamp a class with two
// properties, adds a second object, the door, and installs the dialogs for the length of each
// test. The helpers build chart elements straight through the model, so a test decides which event
// comes first on a line. Modal dialogs are driven by a DialogRunner::HandlerScope that has to be
// in place before the call that opens them; widgets are found by their object names.
class ElementDialogsTest : public PlayInFixture {
protected:
    // The base runs first, because the lamp, the chart and the repository used here come from it.
    void SetUp() override
    {
        PlayInFixture::SetUp();
        lampClass = std::make_shared<repClass>();
        lampClass->SetID(QStringLiteral("ID9001"));
        lampClass->SetName(QStringLiteral("Lamps"));
        // Property IDs that are not their places in the class.
        for (const auto& [id, name] : {std::pair{5, "Power"}, std::pair{7, "Colour"}}) {
            // Power gets ID 5 and Colour ID 7 while they sit at places 1 and 2, so code that took
            // an ID for a place, or a place for an ID, would pick the wrong property or none.
            auto property = std::make_shared<repProperty>();
            property->SetID(id);
            property->SetName(QLatin1String(name));
            lampClass->AddProperty(property);
        }
        lamp->SetClass(lampClass);
        door = std::make_shared<repInternalObject>();
        door->SetID(QStringLiteral("ID2002"));
        door->SetName(QStringLiteral("Door"));
        Singletons::Get<repRepository>().Application()->AddIntObject(door);
        // Paired with Uninstall() in TearDown, so that nothing installed here carries over into
        // the next test.
        ElementPropertiesUi::Install(nullptr);
    }
    // Clears up in the reverse order of SetUp: dialogs a test left open are closed and deleted
    // first, then the handlers are removed, and the base takes down its own part last.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        // No event loop runs between the steps of a test, so widgets marked with deleteLater()
        // would stay alive. Sending the DeferredDelete events by hand deletes them here, while the
        // objects they refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ElementPropertiesUi::Uninstall();
        PlayInFixture::TearDown();
    }

    // ID for the user's own line. A message from this line does not count as an event of the
    // system, which the binding test below relies on.
    static QString UserID() { return Singletons::Get<repRepository>().User()->ID(); }

    // Builds a message between two lines and adds it where the chart's cursor stands, so a test
    // that wants it in the prechart moves the cursor first. A refused AddElement is reported as a
    // failure, but the message is returned all the same.
    static std::shared_ptr<repMessage> Msg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                          const std::shared_ptr<repInstance>& to, int kind = repMessage::kLabel)
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, kind, from, to, nullptr, QStringLiteral("m"));
        EXPECT_TRUE(chart.AddElement(message, true));
        return message;
    }
    // Builds a condition on one line with a single property section about `object`. The root chart
    // is set, and the display order, ID and position are asked of the chart, before the condition
    // is added, since these values depend on what the chart holds at that moment. The section gets
    // an object and a value but no property.
    static std::shared_ptr<repCondition> Cond(repLSC& chart, const std::shared_ptr<repInstance>& on,
                                              const std::shared_ptr<IAppObject>& object)
    {
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(object);
        section->SetValue(QStringLiteral("1"));
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetID(chart.GetNewElemID());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        condition->SetExpression(expression);
        condition->AddInstance(on);
        EXPECT_TRUE(chart.AddElement(condition, true));
        return condition;
    }
    // Puts the cursor of the chart before the element at `displayOrder`.
    static void CursorBefore(repLSC& chart, int displayOrder)
    {
        // The kind says "before" and the order says before which element; both are needed. In a
        // new universal chart, order 2 puts the next element inside the prechart, and the tests go
        // back to kMainEnd before they add to the main chart.
        chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart.Cursor()->SetDisplayOrder(displayOrder);
    }
    // Looks a widget up by type and object name anywhere below `w`. Both must match what the
    // dialog set; on a miss the failure prints the name and null comes back.
    template <class W>
    static W* Child(QWidget& w, const char* name)
    {
        auto* found = w.findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Texts of the prompts recorded since the last Clear(), in the order they were shown and
    // whatever their icon. Comparing the whole list also catches a warning too many.
    QStringList Warnings()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            texts << r.text;
        return texts;
    }

    std::shared_ptr<repClass> lampClass;
    std::shared_ptr<repInternalObject> door;
};

// Runs NeedsBinding over small charts that differ in the first event on the lamp's line, in where
// that event lies, or in the chart's mode.
TEST_F(ElementDialogsTest, AnInstanceNeedsABindingOnlyWhenItsFirstEventIsOneOfTheSystem)
{
    // `build` puts the events on the lamp's line; `mode` is the mode the chart has when the
    // question is asked, not the one it is built in.
    struct Row {
        const char* what;
        std::function<void(repLSC&, const std::shared_ptr<repInstance>& lampInst)> build;
        int mode;
        bool needs;
    };
    const Row rows[] = {
        {"nothing on the line", [](repLSC&, const auto&) {}, repLSC::kUniversal, false},
        {"first a message from the user",
         [this](repLSC& c, const auto& l) {
             // The condition that follows would call for a binding if it stood first, as the
             // fourth row shows. Here the user's message comes before it and decides the answer.
             Msg(c, c.AddNewInstance(UserID(), 0), l);
             Cond(c, l, lamp);
         },
         repLSC::kUniversal, false},
        {"first a message from another object",
         [this](repLSC& c, const auto& l) { Msg(c, c.AddNewInstance(door->ID(), 0), l); }, repLSC::kUniversal, true},
        {"first a condition", [this](repLSC& c, const auto& l) { Cond(c, l, lamp); }, repLSC::kUniversal, true},
        {"in an existential chart", [this](repLSC& c, const auto& l) { Cond(c, l, lamp); }, repLSC::kExistential,
         false},
        {"first a message in the prechart",
         [this](repLSC& c, const auto& l) {
             // The same message from the door needs a binding in the third row, where it lies in
             // the main chart. Inside the prechart it does not, and the condition added to the
             // main chart afterwards does not change that.
             CursorBefore(c, 2);
             Msg(c, c.AddNewInstance(door->ID(), 0), l);
             c.Cursor()->SetPositionKind(clsCursor::kMainEnd);
             Cond(c, l, lamp);
         },
         repLSC::kUniversal, false},
    };
    for (const Row& row : rows) {
        auto chart = std::make_shared<repLSC>();
        // The chart is set up as universal for each row, because the mode at InitSelf decides
        // whether there is a prechart. The row's own mode follows after the build, so the
        // existential row holds the same elements as the row before it and differs in mode alone.
        chart->SetMode(repLSC::kUniversal);
        chart->InitSelf(2);
        auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
        row.build(*chart, lampInst);
        chart->SetMode(row.mode);
        EXPECT_EQ(utlSymbolicInstanceHandler::NeedsBinding(*lampInst), row.needs) << row.what;
    }
}

TEST_F(ElementDialogsTest, AnInstanceWithoutBindingBecomesSymbolicAtOnce)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    // Counts whatever dialog is run while the scope lives. The line has no events, so no binding
    // is needed and the count must stay 0.
    int shown = 0;
    DialogRunner::HandlerScope runner([&shown](QDialog&) { ++shown; });
    lampInst->SetIsSymbolic(true);
    EXPECT_TRUE(lampInst->Symbolic());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(lampInst->BindingCondition(), nullptr);
}

// Follows the whole path: SetIsSymbolic runs the wizard, the wizard's choice opens the section
// dialog, and the OK of that dialog writes quantification, binding condition and symbolic flag
// together.
TEST_F(ElementDialogsTest, TheWizardAndTheBindingSectionMakeTheInstanceSymbolic)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    // A condition as the first event makes a binding necessary; without it the instance would turn
    // symbolic at once and no wizard would appear.
    Cond(*lsc, lampInst, lamp);
    // Set beforehand so that the wizard must open with Existential checked, and so that the later
    // change to Universal can be seen.
    lampInst->SetQuantification(repInstance::kExistential);

    // The wizard: Universal and the second property.
    QStringList titles;
    // The handler is called for each dialog that is run modally and notes its title. The list of
    // titles afterwards proves that the wizard was the one dialog run this way and that the
    // section dialog did not pass through the runner.
    DialogRunner::HandlerScope runner([&titles](QDialog& d) {
        titles << d.windowTitle();
        EXPECT_TRUE(Child<QRadioButton>(d, "optExist")->isChecked());
        auto* list = Child<QListWidget>(d, "lstProps");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        Child<QRadioButton>(d, "optUniv")->setChecked(true);
        list->setCurrentRow(1);
        Child<QAbstractButton>(d, "cmdNext")->click();
    });
    // Returns once the handler has clicked Next. The section dialog is then open and is found as a
    // window, not through the handler.
    lampInst->SetIsSymbolic(true);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Symbolic Instance Wizard")});
    // The section dialog waits without blocking; nothing is written yet.
    auto* section = OpenWindow<dlgCondSection>();
    ASSERT_NE(section, nullptr);
    // Between the two steps the instance must be unchanged, so that a cancel in the section dialog
    // has nothing to undo.
    EXPECT_FALSE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->BindingCondition(), nullptr);
    EXPECT_FALSE(Child<QCheckBox>(*section, "chkShowObjName")->isVisible());
    section->ValueBox()->setText(QStringLiteral("On"));
    section->OkButton()->click();
    // Lets the finished section dialog be deleted before the result is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->Quantification(), repInstance::kUniversal);
    const auto binding = lampInst->BindingCondition();
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->Symbolic());
    EXPECT_EQ(binding->RootLSC(), lsc.get());
    EXPECT_TRUE(binding->InstanceParticipates(*lampInst));
    ASSERT_EQ(binding->Expression()->Sections(), 1);
    const auto first = binding->Expression()->Section(1);
    EXPECT_EQ(first->AppObject(), lamp);
    // The list counts rows from 0 and the class counts properties from 1, so row 1 chosen in the
    // wizard is AppProperty(2), the one with ID 7.
    EXPECT_EQ(first->AppProperty(), lampClass->AppProperty(2));
    EXPECT_EQ(first->SectionKind(), repCondSection::kProperty);
    EXPECT_FALSE(first->ShowObjectName());
    EXPECT_EQ(first->Value(), QStringLiteral("On"));

    // Made concrete again: condition and forbidden objects go.
    lampInst->AddForbiddenObject(door);
    // Goes back to concrete without a dialog. The forbidden object is added just before, so that
    // there is something to remove besides the condition.
    lampInst->SetIsSymbolic(false);
    EXPECT_FALSE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->BindingCondition(), nullptr);
    EXPECT_EQ(lampInst->ForbiddenObjects(), 0);
}

// Leaves the two steps by each of four ways and expects flag, quantification and binding to be as
// before, then does the same to an instance that is already symbolic.
TEST_F(ElementDialogsTest, CancellingEitherStepLeavesTheInstanceAsItWas)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    Cond(*lsc, lampInst, lamp);
    // The two wizard ends never reach the section dialog. The two section ends click Next in the
    // wizard and leave through the second dialog.
    enum End { WizardCancel, WizardCloseBox, SectionCancel, SectionCloseBox };
    for (End end : {WizardCancel, WizardCloseBox, SectionCancel, SectionCloseBox}) {
        lampInst->SetQuantification(repInstance::kExistential);
        // For WizardCloseBox the handler does nothing at all, which leaves the closing to the
        // runner.
        DialogRunner::HandlerScope runner([end](QDialog& d) {
            if (end == WizardCancel)
                Child<QAbstractButton>(d, "cmdCancel")->click();
            else if (end != WizardCloseBox)
                Child<QAbstractButton>(d, "cmdNext")->click();
            // the close box: the runner closes what is still open
        });
        lampInst->SetIsSymbolic(true);
        // Finds a dialog in the two section rounds only; a window in a wizard round would mean
        // that cancelling the wizard still went on to the next step, which the check inside
        // reports.
        if (auto* section = OpenWindow<dlgCondSection>()) {
            EXPECT_TRUE(end == SectionCancel || end == SectionCloseBox) << end;
            if (end == SectionCancel)
                section->CancelButton()->click();
            else
                section->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(OpenWindow<dlgCondSection>(), nullptr) << end;
        EXPECT_FALSE(lampInst->Symbolic()) << end;
        EXPECT_EQ(lampInst->Quantification(), repInstance::kExistential) << end;
        EXPECT_EQ(lampInst->BindingCondition(), nullptr) << end;
    }

    // Made symbolic again and cancelled: it stays symbolic with its binding.
    const auto binding = std::make_shared<repCondition>();
    // SetSymbolic writes the flag alone and opens nothing, which makes it the way to prepare a
    // state. SetIsSymbolic below is the call that starts the wizard.
    lampInst->SetSymbolic(true);
    lampInst->SetBindingCondition(binding);
    DialogRunner::HandlerScope runner([](QDialog& d) { Child<QAbstractButton>(d, "cmdCancel")->click(); });
    lampInst->SetIsSymbolic(true);
    EXPECT_TRUE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->BindingCondition(), binding);
}

// The section dialog stays open without blocking, so its chart can be destroyed under it. The
// dialog must then go by itself and write nothing.
TEST_F(ElementDialogsTest, TheChartGoingAwayCancelsTheBindingSection)
{
    // A chart of the test's own, not the fixture's `lsc`, so that dropping this pointer can end
    // its life while the dialog is open.
    auto chart = std::make_shared<repLSC>();
    chart->SetMode(repLSC::kUniversal);
    chart->InitSelf(4);
    auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
    Cond(*chart, lampInst, lamp);
    DialogRunner::HandlerScope runner([](QDialog& d) { Child<QAbstractButton>(d, "cmdNext")->click(); });
    lampInst->SetIsSymbolic(true);
    // A QPointer turns null when its widget is deleted, which makes the deletion visible without
    // touching the dialog again.
    QPointer<dlgCondSection> section = OpenWindow<dlgCondSection>();
    ASSERT_FALSE(section.isNull());
    // The instance outlives the chart through the test's own pointer, so its state can still be
    // read below.
    chart.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(section.isNull());
    EXPECT_FALSE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->BindingCondition(), nullptr);
}

// The wizard marks the property of an existing binding by comparing IDs, and its Next button
// refuses when the lamp has no property to offer.
TEST_F(ElementDialogsTest, TheWizardFindsTheBoundPropertyByItsIDAndRefusesWithoutProperties)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    // Replaces the instance's binding by a condition whose one section holds just the given
    // property, which is all the wizard needs to choose its starting row.
    const auto bindBy = [&](const std::shared_ptr<repProperty>& property) {
        auto section = std::make_shared<repCondSection>();
        section->SetAppProperty(property);
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto condition = std::make_shared<repCondition>();
        condition->SetExpression(expression);
        lampInst->SetBindingCondition(condition);
    };
    auto stranger = std::make_shared<repProperty>();
    stranger->SetID(1); // a place in the list, but no property of the class
    struct Row {
        std::shared_ptr<repProperty> bound;
        int row;
    };
    // Colour, ID 7, is expected in row 1 and Power, ID 5, in row 0. The stranger's ID 1 matches
    // neither, so the list starts at its first row.
    for (const Row& r : {Row{lampClass->AppProperty(2), 1}, Row{lampClass->AppProperty(1), 0}, Row{stranger, 0}}) {
        bindBy(r.bound);
        wizSymbolicInstance wizard;
        wizard.SetInstance(lampInst);
        EXPECT_EQ(Child<QListWidget>(wizard, "lstProps")->currentRow(), r.row) << r.bound->ID();
    }

    // No class, then a class without properties: "Next >>" refuses.
    for (const auto& cls : {std::shared_ptr<repClass>(), std::make_shared<repClass>()}) {
        // The instance reaches its properties through the lamp's class, so changing the class of
        // the lamp is enough; the instance itself stays as it was.
        lamp->SetClass(cls);
        prompts->Clear();
        wizSymbolicInstance wizard;
        wizard.SetInstance(lampInst);
        Child<QAbstractButton>(wizard, "cmdNext")->click();
        // After the refusal the wizard reads as cancelled and offers no property, so a caller
        // needs no separate case for it. One warning is expected for each click.
        EXPECT_TRUE(wizard.Canceled());
        EXPECT_EQ(wizard.AppProperty(), nullptr);
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    }
}

// Binding a symbolic instance to a concrete object moves its line and the conditions on it to that
// object, and clears all that made it symbolic.
TEST_F(ElementDialogsTest, BindingReplacesTheClassObjectAndMakesTheInstanceConcrete)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    // This condition speaks of the lamp, the class-level object. Its section must name the
    // concrete object after the binding, or the condition would still refer to the lamp.
    auto onLamp = Cond(*lsc, lampInst, lamp);
    lampInst->SetSymbolic(true);
    lampInst->SetBindingCondition(std::make_shared<repCondition>());
    lampInst->AddForbiddenObject(door);
    auto concrete = std::make_shared<repInternalObject>();
    concrete->SetID(QStringLiteral("ID2003"));
    concrete->SetName(QStringLiteral("Lamp2"));
    Singletons::Get<repRepository>().Application()->AddIntObject(concrete);
    // Created after the preparation, so that it counts just the updates the binding itself causes.
    QSignalSpy updated(lsc.get(), &repLSC::LSCUpdated);

    // Play-out binds through the installed handler.
    utlLSCExecHandler::BindInstance(*lsc, *lampInst, concrete);
    EXPECT_EQ(onLamp->Expression()->Section(1)->AppObject(), concrete);
    EXPECT_EQ(lampInst->AppObjectID(), concrete->ID());
    EXPECT_FALSE(lampInst->Symbolic());
    EXPECT_EQ(lampInst->BindingCondition(), nullptr);
    EXPECT_EQ(lampInst->ForbiddenObjects(), 0);
    EXPECT_GE(updated.count(), 1);

    // By the class-level object: nothing without a symbolic instance of it.
    utlSymbolicInstanceHandler::BindInstance(*lsc, lamp, door);
    // The line now stands for Lamp2 and is concrete, so no symbolic instance of the lamp is left
    // to bind. Its ID must still be that of Lamp2, not of the door.
    EXPECT_EQ(lampInst->AppObjectID(), concrete->ID());
}

// For a concrete instance the dialog shows the quantification but locks it; for a symbolic one the
// options can be changed, and the binding's sections are listed.
TEST_F(ElementDialogsTest, InstancePropertiesEditTheQuantificationOfASymbolicInstance)
{
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    {
        dlgInstance dialog;
        lampInst->SetQuantification(repInstance::kUniversal);
        dialog.SetInstance(lampInst);
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtID")->text(), lampInst->IDText());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "optUniv")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkSymbolic")->isChecked());
    }
    // A symbolic instance with a binding section; OK writes the option
    // shown (any quantification other than universal shows Existential).
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(lamp);
    section->SetAppProperty(lampClass->AppProperty(1));
    section->SetValue(QStringLiteral("3"));
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(section);
    auto binding = std::make_shared<repCondition>();
    binding->SetExpression(expression);
    lampInst->SetBindingCondition(binding);
    lampInst->SetSymbolic(true);
    // Taken from the section itself, so the test checks that the dialog shows this label without
    // fixing how a label is worded.
    const QString expectedLabel = section->Label(true);
    EXPECT_FALSE(expectedLabel.isEmpty());
    struct Row {
        int before;
        const char* press;
        const char* choose;
        int after;
    };
    // In the second row 0 is neither of the two options; the dialog shows Existential, and OK
    // alone turns 0 into 1. In the last row Existential is chosen over 2, but Cancel leaves 2 in
    // place.
    const Row rows[] = {{2, "cmdOK", nullptr, 2},       {0, "cmdOK", nullptr, 1},
                        {1, "cmdOK", "optUniv", 2},     {2, "cmdCancel", "optExist", 2}};
    for (const Row& r : rows) {
        lampInst->SetQuantification(r.before);
        DialogRunner::HandlerScope runner([&r, &expectedLabel](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Instance Properties"));
            EXPECT_TRUE(Child<QRadioButton>(d, "optUniv")->isEnabled());
            EXPECT_TRUE(Child<QCheckBox>(d, "chkSymbolic")->isChecked());
            auto* list = Child<QListWidget>(d, "lstExpr");
            EXPECT_EQ(list->count(), 1);
            EXPECT_EQ(list->item(0)->text(), expectedLabel);
            if (r.choose)
                Child<QRadioButton>(d, r.choose)->setChecked(true);
            Child<QAbstractButton>(d, r.press)->click();
        });
        // Edit runs the dialog through the runner, so the handler above has made its choice and
        // pressed its button by the time this returns.
        dlgInstance::Edit(lampInst);
        EXPECT_EQ(lampInst->Quantification(), r.after) << r.before << r.press;
    }
}

// The first location must be hot, the last cold, and those in the prechart cold. A click against a
// rule gives a warning and puts the option back; the location is not written before OK.
TEST_F(ElementDialogsTest, TheLocationDialogKeepsItsThreeRules)
{
    ASSERT_NE(lsc->PreChart(), nullptr);
    auto user = lsc->AddNewInstance(UserID(), 0);
    auto lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    CursorBefore(*lsc, 2);
    // Both messages join both lines, so the lamp's line, which the rows use, gets the same six
    // places that are counted on the user's line below.
    Msg(*lsc, user, lampInst); // in the prechart
    lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    Msg(*lsc, user, lampInst);
    // Start, prechart marker, message, prechart end, message, end.
    ASSERT_EQ(user->Locations(), 6);

    // The label names the line's object.
    dlgInstLocation labelled;
    labelled.SetLocation(user->Location(3));
    EXPECT_EQ(Child<QLabel>(labelled, "lblLocation")->text(), QStringLiteral("Location #3 of Instance User"));

    // A null `click` means the dialog is just opened; a null `warning` means no prompt may appear.
    struct Row {
        int location;
        int temperature; // loaded
        const char* click;
        const char* warning;
        bool hotAfter;
    };
    // Locations 3 and 5 are both messages and get the same click on Hot. Location 3 lies in the
    // prechart and falls back to cold with a warning; location 5 lies in the main chart and stays
    // hot.
    const Row rows[] = {
        {1, Temperature::Hot, "optCold", "Temperature of first location must be hot!", true},
        {6, Temperature::Cold, "optHot", "Temperature of last location must be cold!", false},
        {3, Temperature::Cold, "optHot", "Elements in PreChart must be cold!", false},
        {5, Temperature::Cold, "optHot", nullptr, true},
        // Loaded against a rule: opens with the other temperature and the warning.
        {6, Temperature::Hot, nullptr, "Temperature of last location must be cold!", false},
    };
    for (const Row& r : rows) {
        const auto location = lampInst->Location(r.location);
        // Writing the model directly does not pass the dialog's rules, which is how the last row
        // gets a hot end location to load.
        location->SetTemperature(r.temperature);
        prompts->Clear();
        dlgInstLocation dialog;
        dialog.SetLocation(location);
        if (r.click)
            Child<QRadioButton>(dialog, r.click)->click();
        EXPECT_EQ(Warnings(), r.warning ? QStringList{QLatin1String(r.warning)} : QStringList()) << r.location;
        EXPECT_EQ(Child<QRadioButton>(dialog, "optHot")->isChecked(), r.hotAfter) << r.location;
        EXPECT_EQ(location->Temperature(), r.temperature) << "written before OK";
    }
}

// With "from this point on" checked, OK carries the chosen temperature to the later locations,
// except where the location rules forbid it. Cancel changes none.
TEST_F(ElementDialogsTest, FromThisPointOnChangesTheLaterLocationsButTheEndAndThePrechart)
{
    struct Row {
        bool prechart;
        int from;
        const char* choose;
        const char* press;
        std::vector<int> expected; // temperatures of the locations afterwards
    };
    constexpr int C = Temperature::Cold;
    constexpr int H = Temperature::Hot;
    // With five locations, Hot from the first gives H, H, H, H, C, since the end must stay cold.
    // Hot from location 4 changes that one alone, because only the end comes after it.
    const Row rows[] = {
        {false, 1, "optHot", "cmdOK", {H, H, H, H, C}},
        {false, 2, "optCold", "cmdOK", {H, C, C, C, C}},
        {false, 4, "optHot", "cmdOK", {H, C, C, H, C}},
        {false, 1, "optHot", "cmdCancel", {H, C, C, C, C}},
        // Hot passes over the prechart: its marker, the message in it and
        // its end.
        {true, 1, "optHot", "cmdOK", {H, C, C, C, H, C}},
        {true, 3, "optCold", "cmdOK", {H, C, C, C, C, C}},
    };
    for (const Row& r : rows) {
        // A universal chart starts with a prechart, an existential one without.
        auto chart = std::make_shared<repLSC>();
        chart->SetMode(r.prechart ? repLSC::kUniversal : repLSC::kExistential);
        chart->InitSelf(3);
        ASSERT_EQ(chart->PreChart() != nullptr, r.prechart);
        auto user = chart->AddNewInstance(UserID(), 0);
        if (r.prechart) {
            CursorBefore(*chart, 2);
            Msg(*chart, user, user);
            chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        } else {
            Msg(*chart, user, user);
        }
        Msg(*chart, user, user);
        // The expected list also gives the number of locations; the assertion after it keeps the
        // loops below within the line and reports a chart that was built differently.
        const int count = static_cast<int>(r.expected.size());
        ASSERT_EQ(user->Locations(), count);
        // Starts from a state that obeys the rules, the first location hot and the rest cold, so
        // any other hot location afterwards comes from the dialog.
        for (int i = 1; i <= count; ++i)
            user->Location(i)->SetTemperature(i == 1 ? H : C);
        DialogRunner::HandlerScope runner([&r](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Instance Location"));
            Child<QRadioButton>(d, r.choose)->click();
            Child<QCheckBox>(d, "chkFromNowOn")->setChecked(true);
            Child<QAbstractButton>(d, r.press)->click();
        });
        dlgInstLocation::Edit(user->Location(r.from));
        std::vector<int> after;
        for (int i = 1; i <= count; ++i)
            after.push_back(user->Location(i)->Temperature());
        EXPECT_EQ(after, r.expected) << r.prechart << " from " << r.from << " " << r.press;
    }
}

// Adds to the dialog fixture a line for the user and one for the lamp in the fixture's chart,
// ready to be joined by messages.
class MessageDialogTest : public ElementDialogsTest {
protected:
    void SetUp() override
    {
        ElementDialogsTest::SetUp();
        user = lsc->AddNewInstance(UserID(), 0);
        lampInst = lsc->AddNewInstance(lamp->ID(), 0);
    }
    // The variable comes from the chart's table, so it is known to the chart before it gets its
    // name and is put into a message.
    std::shared_ptr<repVariable> NewVar(const QString& name)
    {
        auto variable = Table().GetNewVariable(*lsc);
        variable->SetName(name);
        return variable;
    }
    std::shared_ptr<repInstance> user;
    std::shared_ptr<repInstance> lampInst;
};

// Opens a label message, a method call and a property change in turn. The kind decides which
// option is checked, whether the label can be edited and which reference control is offered.
TEST_F(MessageDialogTest, LoadsEachKindWithItsReferenceControl)
{
    auto label = Msg(*lsc, user, lampInst);
    label->SetLabel(QStringLiteral("Msg2"));
    auto changed = Msg(*lsc, user, lampInst, repMessage::kPropertyChange);
    const auto x = NewVar(QStringLiteral("x"));
    changed->SetVariable(x);
    changed->SetTemperature(Temperature::Hot);
    changed->SetSymbolic(true);

    dlgMessage forLabel;
    forLabel.SetMessage(label);
    EXPECT_EQ(Child<QLineEdit>(forLabel, "txtID")->text(), QString::number(label->ID()));
    EXPECT_TRUE(Child<QRadioButton>(forLabel, "optLabel")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(forLabel, "txtLabel")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(forLabel, "txtLabel")->text(), QStringLiteral("Msg2"));
    // No temperature was set on this message, so this checks that it opens as cold.
    EXPECT_TRUE(Child<QRadioButton>(forLabel, "optCold")->isChecked());
    // A label message offers the function reference control only.
    EXPECT_TRUE(Child<QWidget>(forLabel, "ctlRefFunc1")->isVisibleTo(&forLabel));
    // These dialogs are never shown, so isVisible() would be false for each child. isVisibleTo()
    // tells whether the control would appear once its dialog does.
    EXPECT_FALSE(Child<QWidget>(forLabel, "ctlRefMethod1")->isVisibleTo(&forLabel));

    auto call = Msg(*lsc, lampInst, user, repMessage::kMethodCall);
    auto method = std::make_shared<repMethod>();
    method->SetName(QStringLiteral("Toggle"));
    auto callInfo = std::make_shared<repMethodInfo>();
    callInfo->SetAppObject(lamp);
    callInfo->SetMethod(method);
    call->SetMethodInfo(callInfo);

    dlgMessage forCall;
    forCall.SetMessage(call);
    EXPECT_TRUE(Child<QRadioButton>(forCall, "optCall")->isChecked());
    EXPECT_FALSE(forCall.RefFunc()->isVisibleTo(&forCall));
    EXPECT_TRUE(forCall.RefMethod()->isVisibleTo(&forCall));
    // The method inside is compared and not the info object, so the control is free to hold an
    // info object of its own.
    ASSERT_NE(forCall.RefMethod()->MethodInfo(), nullptr);
    EXPECT_EQ(forCall.RefMethod()->MethodInfo()->Method(), method);

    dlgMessage forChanged;
    forChanged.SetMessage(changed);
    EXPECT_EQ(forChanged.RefFunc()->Variable(), x);
    EXPECT_TRUE(Child<QRadioButton>(forChanged, "optChanged")->isChecked());
    // The kind is shown as checked but cannot be picked again, and a method call cannot be picked
    // either. Changing to a label stays possible, as the write-back test below does.
    EXPECT_FALSE(Child<QRadioButton>(forChanged, "optChanged")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(forChanged, "optCall")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(forChanged, "txtLabel")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(forChanged, "optHot")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(forChanged, "chkSymbolic")->isChecked());
    EXPECT_FALSE(Child<QWidget>(forChanged, "ctlRefMethod1")->isVisibleTo(&forChanged));
    EXPECT_EQ(forChanged.ChosenVariable(), x);
}

// The same click on Hot is made for a message in the prechart and one in the main chart; just the
// first springs back to cold with a warning.
TEST_F(MessageDialogTest, HotIsRefusedInThePrechart)
{
    ASSERT_NE(lsc->PreChart(), nullptr);
    CursorBefore(*lsc, 2);
    auto inPrechart = Msg(*lsc, user, lampInst);
    lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto inMain = Msg(*lsc, user, lampInst);
    for (const auto& [message, refused] : {std::pair{inPrechart, true}, std::pair{inMain, false}}) {
        message->SetTemperature(Temperature::Cold);
        prompts->Clear();
        dlgMessage dialog;
        dialog.SetMessage(message);
        Child<QRadioButton>(dialog, "optHot")->click();
        EXPECT_EQ(Child<QRadioButton>(dialog, "optCold")->isChecked(), refused);
        EXPECT_EQ(Warnings(), refused ? QStringList{QStringLiteral("Elements in PreChart must be cold!")} : QStringList());
        // A refusal does not block the dialog: OK still works and writes the temperature now
        // shown, which is cold in the prechart.
        Child<QAbstractButton>(dialog, "cmdOK")->click();
        EXPECT_EQ(message->Temperature(), refused ? Temperature::Cold : Temperature::Hot);
    }
}

// Makes the same edits three times and ends the dialog a different way each time; only the OK
// button may bring them into the message.
TEST_F(MessageDialogTest, OkWritesBackAndCancelOrTheCloseBoxWriteNothing)
{
    auto changed = Msg(*lsc, user, lampInst, repMessage::kPropertyChange);
    changed->SetTemperature(Temperature::Cold);
    // All rounds share one message, so the two that must write nothing come first. With OK earlier
    // in the list, the message would already be a hot label when they start.
    for (const char* end : {"cmdCancel", "close box", "cmdOK"}) {
        // View returns while the dialog is still open, so the test works on it directly and needs
        // no handler scope.
        QPointer<dlgMessage> dialog = dlgMessage::View(changed);
        QSignalSpy finished(dialog.data(), &dlgMessage::Finished);
        Child<QRadioButton>(*dialog, "optLabel")->click();
        auto* text = Child<QLineEdit>(*dialog, "txtLabel");
        EXPECT_TRUE(text->isEnabled());
        text->setText(QStringLiteral("Ring"));
        Child<QRadioButton>(*dialog, "optHot")->click();
        Child<QCheckBox>(*dialog, "chkSymbolic")->setChecked(true);
        // Wrapped because == on two const char pointers would compare addresses, not text.
        if (QLatin1String(end) == QLatin1String("close box"))
            dialog->close();
        else
            Child<QAbstractButton>(*dialog, end)->click();
        // Finished must come exactly once for each way of ending, the close box included, so that
        // whoever waits for it is told once.
        EXPECT_EQ(finished.count(), 1) << end;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << end << ": the dialog goes once finished";
        const bool written = QLatin1String(end) == QLatin1String("cmdOK");
        EXPECT_EQ(changed->MessageKind(), written ? repMessage::kLabel : repMessage::kPropertyChange) << end;
        EXPECT_EQ(changed->Temperature(), written ? Temperature::Hot : Temperature::Cold) << end;
        EXPECT_EQ(changed->Symbolic(), written) << end;
        if (written) {
            EXPECT_EQ(changed->Label(), QStringLiteral("Ring"));
        }
    }
}

// When OK replaces the variable of a message, later elements that used the old variable get the
// new one too, so the chart goes on referring to one and the same value.
TEST_F(MessageDialogTest, ANewVariableIsCarriedOnToTheLaterElements)
{
    const auto x = NewVar(QStringLiteral("x"));
    const auto y = NewVar(QStringLiteral("y"));
    auto first = Msg(*lsc, user, lampInst, repMessage::kPropertyChange);
    first->SetVariable(x);
    auto later = Msg(*lsc, user, lampInst, repMessage::kPropertyChange);
    later->SetVariable(x);

    dlgMessage dialog;
    dialog.SetMessage(first);
    // While a reference is picked in a chart, OK and Cancel wait; the
    // control reports the variable chosen.
    ctlRefFunc& control = *dialog.RefFunc();
    // The signals are sent by hand in the order of a pick: buttons off, new variable, VarChanged,
    // buttons on. While they are off, neither OK nor Cancel can end the dialog halfway through the
    // pick.
    emit control.EnableOKCancel(false);
    EXPECT_FALSE(Child<QAbstractButton>(dialog, "cmdOK")->isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>(dialog, "cmdCancel")->isEnabled());
    control.SetVariable(y);
    emit control.VarChanged();
    emit control.EnableOKCancel(true);
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "cmdOK")->isEnabled());
    Child<QAbstractButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(first->Variable(), y);
    // This message was never loaded into the dialog; its change from x to y comes from OK on the
    // first one.
    EXPECT_EQ(later->Variable(), y);
}

// The reference control works on its own copy of a function term. Cancel can then simply drop the
// copy, while OK puts the edited term into the message.
TEST_F(MessageDialogTest, TheControlEditsACopyOfTheTermSoCancelKeepsIt)
{
    const auto x = NewVar(QStringLiteral("x"));
    const auto y = NewVar(QStringLiteral("y"));
    auto message = Msg(*lsc, user, lampInst, repMessage::kPropertyChange);
    auto term = std::make_shared<repFunctionInfo>();
    // The number of parameters is set first, so that parameter 1, the first one, exists when it is
    // filled.
    term->SetParams(1);
    term->SetParam(1, x);
    message->SetFuncInfo(term);
    // Cancel comes first, while the message's term still holds x; after the OK round it holds y.
    for (const char* end : {"cmdCancel", "cmdOK"}) {
        dlgMessage dialog;
        dialog.SetMessage(message);
        const auto edited = dialog.RefFunc()->FunctionInfo();
        ASSERT_NE(edited, nullptr);
        // If both were the same object, setting the parameter below would change the message at
        // once and Cancel could not keep x.
        ASSERT_NE(edited, message->FuncInfo());
        edited->SetParam(1, y);
        // Tells the dialog that the term was edited; it must then offer the control's copy as the
        // chosen one.
        emit dialog.RefFunc()->FuncChanged();
        EXPECT_EQ(dialog.ChosenFuncInfo(), edited);
        Child<QAbstractButton>(dialog, end)->click();
        const bool written = QLatin1String(end) == QLatin1String("cmdOK");
        EXPECT_EQ(message->FuncInfo()->Param(1), written ? y : x) << end;
    }
}

// Two dialogs are open together, both are edited before either is confirmed, and they are
// confirmed in reverse order. State shared between them would put one dialog's text into the
// other's message.
TEST_F(MessageDialogTest, EachMessageKeepsItsOwnDialog)
{
    auto a = Msg(*lsc, user, lampInst);
    auto b = Msg(*lsc, lampInst, user);
    QPointer<dlgMessage> first = dlgMessage::View(a);
    QPointer<dlgMessage> second = dlgMessage::View(b);
    ASSERT_NE(first.data(), second.data());
    Child<QLineEdit>(*first, "txtLabel")->setText(QStringLiteral("First"));
    Child<QLineEdit>(*second, "txtLabel")->setText(QStringLiteral("Second"));
    Child<QAbstractButton>(*second, "cmdOK")->click();
    Child<QAbstractButton>(*first, "cmdOK")->click();
    EXPECT_EQ(a->Label(), QStringLiteral("First"));
    EXPECT_EQ(b->Label(), QStringLiteral("Second"));
}

} // namespace
} // namespace korrin::test
