// What start-up connects, seen in the assembled program: the chart model
// follows the toolbar, the options and the main window; the object dialog
// knows what charts use; the jump-start window takes typed values; an
// object's property menu shows its property values; the Clock
// and internal objects are highlighted and place their tips; and
// specification charts keep out of the numbers of live copies.
#include "ProgramTestSupport.h"

#include "diagram/mgrObjectMapMgr.h"
#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "QtStepsProgress.h"
#include "StepsProgress.h"
#include "Twips.h"
#include "application/clsLayout.h"
#include "application/repClock.h"
#include "application/utlAppMgrUtils.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/frmConfiguration.h"
#include "diagram/ui/dlgTranslation.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "application/repUser.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "playout/utlLSCExecHandler.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "modelcheck/utlMCManager.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

namespace korrin::test {
namespace {

// Each test drives the assembled program through its menus, toolbar buttons and popup commands,
// then reads the outcome from the live singletons, the chart objects and the recorded messages and
// dialogs. A dialog is answered by a handler placed in onDialog before the command that opens it,
// because the dialog is over by the time the command returns. Answers to message boxes and file
// prompts are queued in prompts beforehand for the same reason.
class StartupWiringTest : public ProgramTest {
protected:
    // This is a reference to the options the program itself works with, so a value set here takes
    // effect without the dialog, and a value read here is what OK really stored.
    static clsOptions& options() { return Singletons::Get<mgrOptionsMgr>().Options(); }
    static mgrEnvironmentMgr& environment() { return Singletons::Get<mgrEnvironmentMgr>(); }

    // Options > Options..., ticking or clearing check boxes, then OK.
    void setOptions(std::initializer_list<std::pair<const char*, bool>> boxes)
    {
        // The handler owns its own list, since an initializer_list merely refers to an array
        // belonging to the caller. The names inside are still bare pointers, so callers should
        // pass string literals.
        std::vector<std::pair<const char*, bool>> wanted(boxes);
        onDialog = [wanted](QDialog& d) {
            for (const auto& [name, on] : wanted) {
                auto* box = d.findChild<QCheckBox*>(QLatin1String(name));
                // A failed ASSERT leaves this handler alone, not the test: the failure is
                // recorded, OK is not pressed, and the test body carries on after the menu
                // command.
                ASSERT_NE(box, nullptr) << name;
                box->setChecked(on);
            }
            press(d, "cmdOK");
        };
        menu("mnuToolsOptions");
        // Without this, the next dialog a test opens would be handed to a handler that looks for
        // option check boxes.
        onDialog = nullptr;
    }
};

TEST_F(StartupWiringTest, TheTimeTabRefusesADurationTheClockCannotTickBy)
{
    // Tools > Options... > Time: a negative duration is refused, and so is
    // one below a millisecond while the clock ticks by itself (it would
    // never tick); a refusal leaves every option as it was.
    const struct {
        bool automatic;
        const char* duration;
        bool refused;
        // The duration expected after an accepted OK. It is read for accepted rows alone, so the 0
        // in a refused row is filler: {true, "0.4"} must leave 1000 in place, while {false, "0"}
        // must really store 0.
        int stored;
    } rows[] = {
        {true, "0", true, 0},   {true, "0.4", true, 0}, {true, "-5", true, 0},
        {false, "-5", true, 0}, {false, "0", false, 0}, {true, "1", false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.duration) + (row.automatic ? " ticking by itself" : ""));
        // Every row starts from 1000, a duration no row types, and from ticking switched off. A
        // refusal that still stored something would therefore show.
        options().SetTimeUnitDuration(1000);
        options().SetAutoTimeAdvance(false);
        prompts->Clear();
        bool stayedOpen = false;
        // Capturing by reference is fine here because the handler runs inside menu() and is
        // removed before row and stayedOpen go out of scope.
        onDialog = [&](QDialog& d) {
            auto* automatic = d.findChild<QCheckBox*>(QStringLiteral("chkAutoTimeAdvance"));
            auto* duration = d.findChild<QLineEdit*>(QStringLiteral("txtTimeUnitDuration"));
            ASSERT_TRUE(automatic && duration);
            automatic->setChecked(row.automatic);
            duration->setText(QLatin1String(row.duration));
            press(d, "cmdOK");
            // A dialog still visible after OK has refused its input. It is then cancelled, so the
            // unchanged options checked below cover the refusal and the Cancel together.
            stayedOpen = d.isVisible();
            if (stayedOpen)
                press(d, "cmdCancel");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
        EXPECT_EQ(stayedOpen, row.refused);
        if (row.refused) {
            // The count is asserted, not just expected, because the next line indexes the first
            // message.
            ASSERT_EQ(messages().size(), 1);
            EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("\"Duration of one time unit (msec)\" must be a whole number from ")))
                << messages()[0].toStdString();
            EXPECT_EQ(options().TimeUnitDuration(), 1000);
            // Three of the refused rows tick the box, so this shows that a bad duration also holds
            // back the other option set in the same dialog.
            EXPECT_FALSE(options().AutoTimeAdvance());
        } else {
            EXPECT_TRUE(messages().isEmpty());
            EXPECT_EQ(options().TimeUnitDuration(), row.stored);
            EXPECT_EQ(options().AutoTimeAdvance(), row.automatic);
        }
    }
}

TEST_F(StartupWiringTest, NewElementsAndLabelsFollowTheToolbarAndTheOptions)
{
    openSamplePanel();
    const std::shared_ptr<IAppObject> panel = app()->GUIObject(1);
    const std::shared_ptr<repProperty> property = panel->AppProperty(1);
    ASSERT_NE(property, nullptr);
    // The prefix is what makes the two label forms differ: with value 5 the label reads P(5) while
    // prefixes are shown and 5 when they are not.
    property->SetPrefix(QStringLiteral("P"));
    property->SetIsDefault(true);
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const std::shared_ptr<repInstance> user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const std::shared_ptr<repInstance> target = chart->AddNewInstance(panel->ID(), 0);
    ASSERT_TRUE(user && target);
    // Into the main chart: the prechart's elements are always cold.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    // A fresh message is built per check because the toolbar state is picked up while a message is
    // being made. InitSelf gets the chart for context; nothing here adds the message with
    // AddElement.
    const auto newMessage = [&] {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*chart, repMessage::kPropertyChange, user, target, property, QStringLiteral("5"));
        return message;
    };

    // Start values: cold, exact, prefixes shown.
    auto first = newMessage();
    EXPECT_EQ(first->Temperature(), Temperature::Cold);
    EXPECT_FALSE(first->Symbolic());
    EXPECT_EQ(first->Label(), QStringLiteral("P(5)"));

    // The toolbar's Hot and Symbolic Mode switches.
    button("Hot");
    button("SymbolicMode");
    auto second = newMessage();
    EXPECT_EQ(second->Temperature(), Temperature::Hot);
    EXPECT_TRUE(second->Symbolic());
    button("Cold");
    EXPECT_EQ(newMessage()->Temperature(), Temperature::Cold);

    // Options: no prefix, and ask before adding an instance.
    setOptions({{"chkShowMsgPrefix", false}, {"chkAddInstance", true}});
    EXPECT_FALSE(options().ShowMsgPrefix());
    // This is the message made before the option changed. Its label went from P(5) to 5, so the
    // prefix is decided when the label is read and not fixed when the message is made.
    EXPECT_EQ(first->Label(), QStringLiteral("5"));
    const std::shared_ptr<IAppObject> other = app()->GUIObject(2);
    // The answer has to be queued before the call that asks. No must return false and leave the
    // chart without the instance; the same call answered Yes adds it.
    prompts->Enqueue(MsgResult::No);
    EXPECT_FALSE(chart->AddInstanceIfMissing(*other));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Instance %1 does not exist in the LSC. Would you like to add it ?")
                                        .arg(other->strName()));
    EXPECT_EQ(chart->GetInstanceByAppObjID(other->ID()), nullptr);
    prompts->Enqueue(MsgResult::Yes);
    EXPECT_TRUE(chart->AddInstanceIfMissing(*other));
    EXPECT_NE(chart->GetInstanceByAppObjID(other->ID()), nullptr);
}

TEST_F(StartupWiringTest, TheCursorEnteringTheForbiddenAreaRecoloursTheChartWindows)
{
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    // Opening the new chart must have given exactly one window; the next line takes the front of
    // the list and would be invalid on an empty one.
    ASSERT_EQ(window()->OpenDiagrams().Count(), 1);
    IChartWindow* shown = window()->OpenDiagrams().Windows().front();
    options().SetAreaColorIntensity(60);
    button("PlayIn");
    ASSERT_EQ(environment().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    const quint32 mainColour = shown->AreaColor();
    EXPECT_EQ(mainColour, environment().CurrentAreaColor());

    // Only the cursor is moved, and the test asks for no refresh, so a changed window colour
    // proves that the move itself reaches the chart windows.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    EXPECT_NE(shown->AreaColor(), mainColour);
    EXPECT_EQ(shown->AreaColor(), environment().CurrentAreaColor());
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    // Coming back must give exactly the first colour: it depends on the area the cursor is in, not
    // on the moves made before.
    EXPECT_EQ(shown->AreaColor(), mainColour);
}

TEST_F(StartupWiringTest, EveryHookHasTheProgramsAnswerOrAListedReason)
{
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    ChartHooks& hooks = ChartHooks::Get();
    // One row per connection: the name, and a function that is true when the program's own answer
    // comes through. The name is also compared with the list of built-in answers at the end, so it
    // must match the ending used there.
    struct Check {
        const char* hook;
        std::function<bool()> followsTheProgram;
    };
    // The rows run from top to bottom on one shared chart, and some depend on earlier ones:
    // ItemUsers needs the lifeline that the instance rows put on the chart. Keep that order when
    // adding or moving rows.
    const Check checks[] = {
        {"EditingTemperature",
         [&] {
             // Both values are tried, so a hook that returns a constant fails whichever constant
             // it is. The next three rows work the same way.
             environment().SetTemp(Temperature::Hot);
             const bool hot = hooks.EditingTemperature() == Temperature::Hot;
             environment().SetTemp(Temperature::Cold);
             return hot && hooks.EditingTemperature() == Temperature::Cold;
         }},
        {"SymbolicMode",
         [&] {
             environment().SetSymbolicMode(true);
             const bool on = hooks.SymbolicMode();
             environment().SetSymbolicMode(false);
             return on && !hooks.SymbolicMode();
         }},
        {"AskBeforeAddInstance",
         [&] {
             options().SetAskBeforeAddInstance(true);
             const bool on = hooks.AskBeforeAddInstance();
             options().SetAskBeforeAddInstance(false);
             return on && !hooks.AskBeforeAddInstance();
         }},
        {"ShowMsgPrefix",
         [&] {
             options().SetShowMsgPrefix(false);
             const bool off = !hooks.ShowMsgPrefix();
             options().SetShowMsgPrefix(true);
             return off && hooks.ShowMsgPrefix();
         }},
        {"UpdateDiagramsColor",
         [&] {
             IChartWindow* shown = window()->OpenDiagrams().Windows().front();
             // A colour put in by hand marks the window as out of date; the row passes when the
             // hook replaces it with the environment's current colour.
             shown->SetAreaColor(0x123456);
             hooks.UpdateDiagramsColor();
             return shown->AreaColor() == environment().CurrentAreaColor();
         }},
        {"SymbolTable", [&] { return &hooks.SymbolTable() == &spec()->SymbolTable(); }},
        {"SymbolizeInstance",
         [&] {
             // Nothing on its line: symbolic at once.
             const auto instance = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
             hooks.SymbolizeInstance(*instance);
             return instance->Symbolic();
         }},
        {"SetInstanceBinder",
         [&] {
             // Binding also drops the binding condition.
             auto instance = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
             // The row above already asked for a lifeline for the same ID, so a null result is
             // allowed for, and the chart's last instance is taken instead. Instances count from
             // 1, which makes the total the index of the last one.
             if (!instance)
                 instance = chart->Instance(chart->Instances());
             // Both states are set first so that binding has something to undo; an instance that
             // was never symbolic would pass without the binder doing anything.
             instance->SetSymbolic(true);
             instance->SetBindingCondition(std::make_shared<repCondition>());
             utlLSCExecHandler::BindInstance(*chart, *instance, Singletons::Get<repRepository>().User());
             return !instance->Symbolic() && !instance->BindingCondition();
         }},
        {"ChartSources",
         [&] {
             // The emptiness test must stay in front, because front() on an empty container is
             // undefined.
             return !hooks.ChartSources.empty() && hooks.ChartSources.front().suffix.isEmpty()
                 && hooks.ChartSources.front().find(chart->ID()) == chart;
         }},
        {"ItemUsers",
         [&] {
             // The User's lifeline the checks above added.
             return chart->GetInstanceByAppObjID(QStringLiteral("ID0001"))
                 && hooks.ItemUsers(QStringLiteral("ID0001")) == QStringList{QStringLiteral("LSC ") + chart->Name()};
         }},
        {"ChartsInPlay",
         [&] {
             // The hook is read before, during and after play-out, so neither constant answer can
             // pass. Stop also puts the program back to idle for the rows that follow.
             const bool before = hooks.ChartsInPlay();
             prompts->Enqueue(MsgResult::No); // the chart's window stays open
             button("PlayOut");
             const bool playing = hooks.ChartsInPlay();
             button("Stop");
             return !before && playing && !hooks.ChartsInPlay();
         }},
        {"StepsProgressDialogs",
         [&] { return dynamic_cast<QtStepsProgress*>(StepsProgressDialogs::Create().get()) != nullptr; }},
        {"ModelCheckers::Install",
         [&] { return dynamic_cast<utlMCManager*>(ModelCheckers::Create().get()) != nullptr; }},
        {"the options dialog",
         [&] {
             // Dialogs opened by earlier rows are dropped first, otherwise the count of one would
             // not speak for this call.
             dialogs.clear();
             Singletons::Get<mgrOptionsMgr>().SetOptions();
             return dialogs.size() == 1;
         }},
        {"the File menu",
         [&] {
             prompts->Clear();
             menu("mnuFileSaveSpecAs");
             return fileDialogs() == QStringList{"Save Specification"};
         }},
        {"SetGraphDialog",
         [&] {
             dialogs.clear();
             menu("mnuToolsEventLog");
             return dialogs == QStringList{"Partial Order Graph"};
         }},
        {"SetChartExporter",
         [&] {
             prompts->Clear();
             popup(chart->ID(), "pmnuLSCBelgian");
             QFile written(QDir::current().filePath(chart->Name() + QStringLiteral(".xml")));
             // open must succeed before readAll has anything to read, and && keeps that order. A
             // missing file fails the row.
             return written.open(QIODevice::ReadOnly) && written.readAll().startsWith("<ActivatedChart ");
         }},
    };
    // EXPECT lets the remaining rows run after a failure and names the hook that failed, though a
    // later row may then fail for want of what the earlier one set up.
    for (const Check& check : checks)
        EXPECT_TRUE(check.followsTheProgram()) << check.hook;

    // What keeps its built-in answer says why (nothing does once every
    // subsystem answers its hooks).
    const auto& builtIn = ProgramWiring::BuiltInAnswers();
    // An empty list passes with no checks made. Otherwise a hook tested above may not be listed
    // here too, as it would then be both installed and excused.
    for (const auto& answer : builtIn) {
        EXPECT_FALSE(answer.hook.isEmpty());
        EXPECT_FALSE(answer.reason.isEmpty()) << answer.hook.toStdString();
        for (const Check& check : checks)
            EXPECT_FALSE(answer.hook.endsWith(QLatin1String(check.hook))) << check.hook << " is installed";
    }
}

TEST_F(StartupWiringTest, TheObjectDialogRefusesToDeleteAPropertyAChartUses)
{
    // Edit > New > Internal Object, named in its dialog.
    onDialog = [](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Grinder"));
        press(d, "OKButton");
    };
    menu("mnuNewIntObject");
    ASSERT_EQ(app()->IntObjects(), 1);
    const std::shared_ptr<repInternalObject> grinder = app()->IntObject(1);
    // The order of adding fixes the positions used below: Fineness is AppProperty(1) and row 0 of
    // the dialog's list, Unused is AppProperty(2) and row 1.
    for (int id : {1, 2}) {
        auto property = std::make_shared<repProperty>();
        property->SetID(id);
        property->SetName(id == 1 ? QStringLiteral("Fineness") : QStringLiteral("Unused"));
        property->SetAppType(repType::BuiltInEngineVariant());
        ASSERT_TRUE(grinder->AddProperty(property));
    }
    // A message of a chart sets Fineness.
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto target = chart->AddNewInstance(grinder->ID(), 0);
    auto message = std::make_shared<repMessage>();
    message->InitSelf(*chart, repMessage::kPropertyChange, user, target, grinder->AppProperty(1), QStringLiteral("3"));
    // The message has to be an element of the chart, since the refusal is based on what charts
    // contain.
    ASSERT_TRUE(chart->AddElement(message, true));

    // The object's Properties: Delete on Fineness is refused, naming the
    // chart; Unused goes after the question.
    const auto deleteRow = [&](int row) {
        onDialog = [row](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("lstProps"));
            ASSERT_NE(list, nullptr);
            list->setCurrentRow(row);
            press(d, "cmdDelProperty");
            press(d, "OKButton");
        };
        popup(grinder->ID(), "pmnuObjectProperties");
    };
    // No answer is queued for the first deletion: a refusal only informs, while the deletion of
    // Unused asks and needs the Yes queued below.
    prompts->Clear();
    deleteRow(0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Property cannot be deleted!\r\nIt is used in the following LSCs:\r\n")
                                      + chart->Name()});
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    deleteRow(1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Are you sure you want to delete this property?")));
    ASSERT_EQ(grinder->AppProperties(), 1);
    EXPECT_EQ(grinder->AppProperty(1)->Name(), QStringLiteral("Fineness"));
    // Pointers are compared: after OK the object must still hold the very property the chart's
    // message refers to, not a replacement with the same name.
    EXPECT_EQ(message->ToProperty(), grinder->AppProperty(1));
}

TEST_F(StartupWiringTest, AJumpStartTakesAValueTypedForARightClickedObject)
{
    openSamplePanel();
    // Jump Starts > Add Jump Start opens the jump-start window.
    popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
    ASSERT_EQ(spec()->InitConfs(), 1);
    const std::shared_ptr<repConfiguration> jump = spec()->InitConf(1);
    frmConfiguration* shown = nullptr;
    // The window is found by type among the top-level widgets, and hidden ones are skipped, so a
    // window that was created but not shown does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<frmConfiguration*>(w); candidate && candidate->isVisible())
            shown = candidate;
    ASSERT_NE(shown, nullptr);

    // The user right-clicks an object on the panel and picks a property.
    const std::shared_ptr<IAppObject> object = app()->GUIObject(1);
    const std::shared_ptr<repProperty> property = object->AppProperty(1);
    // The window is not named here. The typed value has to find its way to the open jump start
    // from the object and property alone.
    typeValueFor(object, *property, QStringLiteral("7"));

    ASSERT_EQ(jump->ObjConfigs(), 1);
    EXPECT_EQ(jump->ObjConfig(1)->ObjID(), object->ID());
    ASSERT_EQ(jump->ObjConfig(1)->PropConfigs(), 1);
    EXPECT_EQ(jump->ObjConfig(1)->PropConfig(1)->Value(), QStringLiteral("7"));

    // A right click on an internal object in the object map opens the
    // object's property menu for the window too.
    onDialog = [](QDialog& d) { press(d, "OKButton"); };
    menu("mnuNewIntObject");
    onDialog = nullptr;
    ASSERT_EQ(app()->IntObjects(), 1);
    int menus = 0;
    // This presenter stands in for the menu on screen: it counts the request and returns null,
    // meaning no entry was chosen. It refers to the local counter, so it must be removed before
    // the test ends.
    mgrPropertyMenuMgr::SetPresenter([&menus](const PropertyMenu&) -> const PropertyMenuEntry* {
        ++menus;
        return nullptr;
    });
    Singletons::Get<mgrObjectMapMgr>().IntObjectRightClicked(*app()->IntObject(1));
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    EXPECT_EQ(menus, 1);
}

TEST_F(StartupWiringTest, PropertiesInAnObjectsMenuShowsItsPropertyValues)
{
    openSamplePanel();
    ASSERT_NE(newChart(), nullptr);
    if (environment().PlayMode() != mgrEnvironmentMgr::kPlayIn)
        button("PlayIn");
    ASSERT_EQ(environment().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    const std::shared_ptr<IAppObject> display = app()->GetGuiObjectByID(QStringLiteral("ID1002"));
    // With a single property the dialog's text is a single line, which the last check compares in
    // full.
    ASSERT_EQ(display->AppProperties(), 1);
    utlAppMgrUtils().SetObjValue(*display, *display->AppProperty(1), QStringLiteral("Hello"));

    // The user right-clicks the Display and chooses "Properties...".
    dialogs.clear();
    QString shown;
    onDialog = [&shown](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Property Values"));
        if (auto* values = qobject_cast<dlgTranslation*>(&d))
            shown = values->Text();
    };
    // The presenter plays the user's choice by returning the entry with this label; the signal
    // below then runs the same path as a right click on the panel.
    mgrPropertyMenuMgr::SetPresenter(
        [](const PropertyMenu& model) { return model.Find(QStringLiteral("Properties...")); });
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(display);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    // The checks inside the handler do not run if no dialog opens, so the recorded titles are what
    // catches that case.
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Property Values")});
    EXPECT_EQ(shown, QStringLiteral("Caption = Hello"));
}

TEST_F(StartupWiringTest, TheClockAndInternalObjectsAreHighlightedAndPlaceTheirTips)
{
    const std::shared_ptr<repClock> clock = Singletons::Get<repRepository>().Clock();
    auto* display = window()->findChild<QWidget*>(QStringLiteral("ctlClock1"));
    ASSERT_NE(display, nullptr);
    utlAppMgrUtils router;
    auto* caption = display->findChild<QLabel*>(QStringLiteral("lblClock"));
    ASSERT_NE(caption, nullptr);
    // The colour is read before highlighting, so clearing is checked against what the label really
    // had and not against an assumed default.
    const QColor unmarked = caption->palette().color(QPalette::Window);
    router.HighlightObject(*clock);
    EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(255, 0, 0));
    router.ClearObject(*clock);
    EXPECT_EQ(caption->palette().color(QPalette::Window), unmarked);

    // The Clock object took the control's size when it was made.
    ASSERT_NE(clock->Layout(), nullptr);
    EXPECT_EQ(clock->Layout()->Width(), PixelsToTwips(display->width()));
    EXPECT_EQ(clock->Layout()->Height(), PixelsToTwips(display->height()));

    qint16 top = 0, left = 0;
    router.GetObjPosition(*clock, top, left);
    const QPoint corner = display->mapToGlobal(QPoint(0, 0));
    // The tip sits 600 twips below the control's top edge and level with its left edge, in screen
    // coordinates: a corner whose y converts to 3000 twips gives a top of 3600.
    EXPECT_EQ(top, PixelsToTwips(corner.y()) + 600);
    EXPECT_EQ(left, PixelsToTwips(corner.x()));

    // An internal object's tip sits by its box in the object map.
    onDialog = [](QDialog& d) { press(d, "OKButton"); };
    menu("mnuNewIntObject");
    ASSERT_EQ(app()->IntObjects(), 1);
    const std::shared_ptr<repInternalObject> object = app()->IntObject(1);
    auto box = std::make_shared<clsLayout>();
    box->SetTop(10);
    box->SetLeft(20);
    // The object and the test share this one layout, which is why changing box further down moves
    // the object without another SetLayout.
    object->SetLayout(box);
    // Its mark is drawn by the map.
    QSignalSpy redraws(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);
    router.HighlightObject(*object);
    EXPECT_TRUE(object->Highlighted());
    EXPECT_EQ(redraws.count(), 1);
    router.ClearObject(*object);
    router.GetObjPosition(*object, top, left);
    int mapTop = 0, mapLeft = 0;
    Singletons::Get<mgrObjectMapMgr>().GetObjPosition(*object, mapTop, mapLeft);
    EXPECT_EQ(top, mapTop);
    EXPECT_EQ(left, mapLeft);
    // Moving the box moves the tip with it.
    box->SetTop(20);
    box->SetLeft(40);
    qint16 movedTop = 0, movedLeft = 0;
    router.GetObjPosition(*object, movedTop, movedLeft);
    // Differences are compared, so the map's own place on the screen drops out. The box went from
    // 10 to 20 and from 20 to 40, and the tip must follow by 10 and 20 pixels, converted to twips.
    EXPECT_EQ(movedTop - top, PixelsToTwips(10));
    EXPECT_EQ(movedLeft - left, PixelsToTwips(20));
}

TEST_F(StartupWiringTest, SpecificationChartsNeverTakeTheNumbersOfLiveCopies)
{
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const std::shared_ptr<repUseCase> useCase = spec()->UseCase(1);
    // The copy is taken up front so that the paste command below has a chart to paste.
    popup(chart->ID(), "pmnuLSCCopy");
    // A specification to merge: one use case with one chart.
    prompts->EnqueueText(path(QStringLiteral("other.xml")));
    menu("mnuFileSaveSpecAs");
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("other.xml"))));

    struct Case {
        const char* command;
        // The last number taken before the command, and also the value expected after it, since a
        // refused command must use none. At 700 no number is left. At 699 one is left, enough for
        // a single chart but not for the merge, which must then be refused whole.
        int counter;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Add LSC", 700, [&] { answerOK(); popup(useCase->ID(), "pmnuAddLSC"); }},
        {"Paste LSC", 700, [&] { popup(useCase->ID(), "pmnuUseCasePasteLSC"); }},
        {"AddLSCToUC", 700,
         [&] {
             auto made = std::make_shared<repLSC>();
             made->SetName(QStringLiteral("Run"));
             explorer().AddLSCToUC(useCase, made);
         }},
        {"Add Specification", 699,
         [&] {
             prompts->EnqueueText(path(QStringLiteral("other.xml")));
             menu("mnuFileAddSpec");
         }},
    };
    for (const Case& c : cases) {
        explorer().SetLastNodeID(static_cast<qint16>(c.counter));
        prompts->Clear();
        c.run();
        EXPECT_EQ(spec()->UseCases(), 1) << c.command;
        EXPECT_EQ(useCase->LSCs(), 1) << c.command;
        // Together with the two counts above, this shows that nothing was added part-way before
        // the refusal, which matters most for the merge that starts with one number free.
        EXPECT_EQ(explorer().GetLastNodeID(), c.counter) << c.command;
        ASSERT_FALSE(messages().isEmpty()) << c.command;
        EXPECT_TRUE(messages().last().contains(QStringLiteral("700"))) << c.command << ": "
                                                                       << messages().last().toStdString();
    }
    // Below the limit the same commands work: 700 is the last number.
    explorer().SetLastNodeID(699);
    answerOK();
    popup(useCase->ID(), "pmnuAddLSC");
    ASSERT_EQ(useCase->LSCs(), 2);
    // The counter stood at 699, so the new chart takes 700, and its ID is ID6 followed by that
    // number.
    EXPECT_EQ(useCase->LSC(2)->ID(), QStringLiteral("ID6700"));
}

} // namespace
} // namespace korrin::test
