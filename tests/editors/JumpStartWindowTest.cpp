// The jump-start window, opened by the configuration handler and driven
// through its controls, the GUI binding's and object map's events and the
// property menu's reports. The GUI values are kept in the model (override
// on), so no GUI application is loaded.
#include "EditorTestSupport.h"

#include "TopMost.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/ui/frmConfiguration.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlConfigHandler.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <vector>

namespace korrin::test {
namespace {

// GUI objects Obj1, Obj2 with properties 1 "Value" and 2 "Other"; internal
// objects Int1 .. Int<internals> with property 1 "Level".
QString description(int internals)
{
    // The type comes first because every property below refers to it by its name, "Text".
    QString text = QStringLiteral(
        "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
        "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>");
    // arg() replaces each %1 with the same number, so object n gets both the name ending in n and
    // the ID n. The property IDs are written out and repeat from object to object, so a property
    // is identified only together with its object.
    for (int n = 1; n <= 2; ++n) {
        text += QStringLiteral("<GUI_Object><Name>Obj%1</Name><ID>%1</ID><Kind>GUI_InOut</Kind><Properties>"
                               "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property>"
                               "<Property><ID>2</ID><Name>Other</Name><Type>Text</Type></Property>"
                               "</Properties></GUI_Object>")
                    .arg(n);
    }
    text += QStringLiteral("</GUI_Objects><Internal_Objects>");
    for (int n = 1; n <= internals; ++n) {
        text += QStringLiteral("<Int_Object><Name>Int%1</Name><ID>%1</ID><Properties>"
                               "<Property><ID>1</ID><Name>Level</Name><Type>Text</Type></Property>"
                               "</Properties></Int_Object>")
                    .arg(n);
    }
    return text + QStringLiteral("</Internal_Objects></Application>");
}

// One call of the property menu opener, kept so that a test can check the request and answer it
// later. The caller is a plain pointer without ownership and can be used only while its window
// exists.
struct MenuCall {
    IPropertyMenuClient* caller = nullptr;
    QString object;
    PropertyMenuRequest request;
};

// The fixture loads a small application, replaces the property menu with a recorder and prepares
// one jump start. Tests open the window with Open(), feed it through Change() or the menu client
// interface, and compare the list's rows with the contents of the jump start.
class JumpStartWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The hooks are static and outlive a test, so each test starts by clearing them before it
        // sets its own.
        utlConfigHandler::ResetHooks();
        load(2);
        Singletons::Get<mgrGuiMgr>().SetOverrideGUI(true);
        frmConfiguration::Install({Singletons::Get<mgrGuiMgr>(), Singletons::Get<repRepository>()});
        // This callback and the menu opener below capture the fixture, so TearDown has to remove
        // both before the fixture is destroyed.
        utlConfigHandler::SetJumpStartFinished([this](const repConfiguration& c) { ended << c.Name(); });
        frmConfiguration::SetPropertyMenuOpener(
            [this](IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& r) {
                menuCalls.push_back(MenuCall{&caller, obj->ID(), r});
            });
        jump = std::make_shared<repConfiguration>();
        jump->SetID(QStringLiteral("ID4003"));
        jump->SetName(QStringLiteral("JumpStart3"));
    }
    // The order matters: dropping the handler ends its window, the deferred delete then destroys
    // that window while the managers still exist, and the callbacks into this fixture are cleared.
    // The base class releases the managers last.
    void TearDown() override
    {
        handler.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmConfiguration::SetPropertyMenuOpener({});
        utlConfigHandler::ResetHooks();
        EditorTest::TearDown();
    }

    // The ASSERT macros need a function that returns void, and a failure leaves only this
    // function; the calling test goes on. The model's LoadFromXML returns an empty text on
    // success.
    static void load(int internals)
    {
        const xml::LoadResult r = xml::LoadText(description(internals));
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(App().LoadFromXML(r.document), QString());
    }

    static std::shared_ptr<IAppObject> Gui(int n) { return App().GUIObject(n); }
    static std::shared_ptr<repInternalObject> Int(int n) { return App().IntObject(n); }
    static std::shared_ptr<repProperty> Prop(const std::shared_ptr<IAppObject>& o, int id)
    {
        return o->GetPropertyByID(id);
    }
    static QString Get(const std::shared_ptr<IAppObject>& o, int prop)
    {
        return utlAppMgrUtils().GetObjValue(*o, *Prop(o, prop));
    }
    // Writes the value that the application holds, without sending a change event. Change() below
    // does the reverse: it sends the event and does not write the value itself.
    static void Set(const std::shared_ptr<IAppObject>& o, int prop, const QString& value)
    {
        utlAppMgrUtils().SetObjValue(*o, *Prop(o, prop), value);
    }
    // The user changes a value on the GUI application.
    static void Change(const std::shared_ptr<IAppObject>& o, int prop, const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(o, Prop(o, prop), value);
    }
    static bool InitConfMode() { return Singletons::Get<mgrEnvironmentMgr>().InitConfMode(); }

    // Opens the window on `jump` through the handler and finds it.
    frmConfiguration* Open()
    {
        handler->ShowConfDialog(jump, Singletons::Get<mgrEnvironmentMgr>());
        // ShowConfDialog returns no window, so it is searched for among the top-level widgets.
        // Comparing the configuration keeps the search from picking a window that shows another
        // jump start.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<frmConfiguration*>(w);
            if (window && window->isVisible() && window->Configuration() == jump)
                return window;
        }
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded here, and the tests check the null result before they use the window.
        ADD_FAILURE() << "no jump-start window";
        return nullptr;
    }

    static QStringList Rows(const frmConfiguration& window)
    {
        QStringList rows;
        const QListWidget* list = Child<QListWidget>(window, QStringLiteral("lstConf"));
        // If the list is not found, the loop does not start and the result is empty.
        for (int i = 0; list && i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }

    static void Select(const frmConfiguration& window, const std::vector<int>& rows)
    {
        QListWidget* list = Child<QListWidget>(window, QStringLiteral("lstConf"));
        ASSERT_NE(list, nullptr);
        list->clearSelection();
        for (int row : rows) {
            // The Select flag adds the row to those already selected, which is why the selection
            // is cleared first. The last row given also becomes the current row, and "Delete
            // Lines" does nothing without one.
            list->setCurrentRow(row, QItemSelectionModel::Select);
        }
    }

    // An indent of -1 writes the XML without added line breaks or spaces.
    static QString Saved(const repConfiguration& c)
    {
        QDomDocument doc;
        doc.appendChild(c.SaveXML(doc));
        return doc.toString(-1);
    }

    // Held by pointer so that a test, or TearDown, can destroy the handler while the rest of the
    // fixture lives on.
    std::unique_ptr<utlConfigHandler> handler = std::make_unique<utlConfigHandler>();
    std::shared_ptr<repConfiguration> jump;
    QStringList ended;
    std::vector<MenuCall> menuCalls;
};

TEST_F(JumpStartWindowTest, OpensOnTopShowingTheJumpStart)
{
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Jump Start");
    EXPECT_TRUE(IsTopMost(window));
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(InitConfMode());
    // Window and handler know each other: the handler has to learn when the window ends, and the
    // window must forget a handler that goes first.
    EXPECT_EQ(window->ConfHandler(), handler.get());
    EXPECT_EQ(Child<QLabel>(*window, "Label1")->text(), "Name:");
    EXPECT_TRUE(Child<QLabel>(*window, "Label1")->font().bold());
    EXPECT_EQ(Child<QLineEdit>(*window, "txtName")->text(), "JumpStart3");
    EXPECT_EQ(Child<QCheckBox>(*window, "chkAutoApply")->text(), "Automatic Apply on Load");
    EXPECT_FALSE(Child<QCheckBox>(*window, "chkAutoApply")->isChecked());
    EXPECT_EQ(Child<QListWidget>(*window, "lstConf")->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(Rows(*window).isEmpty());
    const std::vector<std::pair<QString, QString>> buttons = {{"cmdClose", "Close"},
                                                              {"cmdDelLine", "Delete Lines"},
                                                              {"cmdClear", "Clear All"},
                                                              {"cmdGetApp", "Get Application State"},
                                                              {"cmdSetApp", "Set and Highlight Application"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(Child<QAbstractButton>(*window, name)->text(), caption);

    // A jump start with values and AutoApply lists them in configuration order.
    window->Detach();
    jump->SetAutoApply(true);
    handler->UpdatePropertyValue(*jump, Int(1), Prop(Int(1), 1), QStringLiteral("3"));
    handler->UpdatePropertyValue(*jump, Gui(2), Prop(Gui(2), 2), QStringLiteral("x y"));
    // A second value for the same property replaces the first where it stands. Three updates
    // therefore give two rows, and "Level of Int1" stays first with the value 4.
    handler->UpdatePropertyValue(*jump, Int(1), Prop(Int(1), 1), QStringLiteral("4"));
    window->SetConfiguration(jump);
    EXPECT_TRUE(Child<QCheckBox>(*window, "chkAutoApply")->isChecked());
    EXPECT_EQ(Rows(*window), QStringList({"Level of Int1 is 4", "Other of Obj2 is x y"}));
}

TEST_F(JumpStartWindowTest, ChangesOnTheApplicationAreRecordedOneRowPerProperty)
{
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    Change(Gui(1), 1, QStringLiteral("a"));
    Change(Gui(2), 1, QStringLiteral("b"));
    Change(Gui(1), 2, QStringLiteral("c"));
    // Rows are grouped by object, in the order in which the objects were first changed, and not by
    // the time of the change: "c" came last but stands second, next to the other value of Obj1.
    EXPECT_EQ(Rows(*window), QStringList({"Value of Obj1 is a", "Other of Obj1 is c", "Value of Obj2 is b"}));
    // The same property again keeps its row and shows the new value.
    Change(Gui(1), 1, QStringLiteral("z"));
    EXPECT_EQ(Rows(*window), QStringList({"Value of Obj1 is z", "Other of Obj1 is c", "Value of Obj2 is b"}));
    // ObjConfigs counts objects and not values, so the three rows give 2. The indexes of ObjConfig
    // and PropConfig start at 1.
    EXPECT_EQ(jump->ObjConfigs(), 2);
    EXPECT_EQ(jump->ObjConfig(1)->PropConfig(1)->Value(), "z");
}

TEST_F(JumpStartWindowTest, RightClickOpensThePropertyMenuAndOnlyTypedValuesAreRecorded)
{
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(Gui(2));
    emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(QStringLiteral("ID2001"));
    emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(QStringLiteral("ID2099")); // no such object
    // Three right-clicks give two menu calls, because the ID of the third belongs to no object.
    // Clicks on the GUI and in the object map arrive by different signals and lead to the same
    // opener.
    ASSERT_EQ(menuCalls.size(), 2u);
    EXPECT_EQ(menuCalls[0].object, "ID1002");
    EXPECT_EQ(menuCalls[1].object, "ID2001");
    for (const MenuCall& call : menuCalls) {
        EXPECT_EQ(call.caller, window);
        const PropertyMenuRequest& r = call.request;
        EXPECT_TRUE(r.WithValue && r.EnableProps);
        // A jump start records values only, so the request offers properties with a value and
        // leaves every other choice of the menu off.
        EXPECT_FALSE(r.EnableMethods || r.EnableRef || r.EnableStore || r.EnableSync || r.EnableEnv || r.EnableCall);
    }

    // What the menu reports back: only kind 1 (a typed value) is recorded.
    IPropertyMenuClient& client = *menuCalls[1].caller;
    // Object, property and text are the same kind of valid input as in the accepted call further
    // down, so the list can stay empty only because of the kind.
    for (int kind = 2; kind <= 7; ++kind)
        client.ObjectPropertySet(Int(1), Prop(Int(1), 1), kind, QStringLiteral("k"), nullptr, nullptr, 3);
    // Method calls and object calls reach the window through the same interface and must leave the
    // list empty too.
    client.ObjectMethodCalled(Int(1), nullptr);
    client.ObjectCalls(Int(1));
    EXPECT_TRUE(Rows(*window).isEmpty());
    client.ObjectPropertySet(Int(1), Prop(Int(1), 1), IPropertyMenuClient::kValue, QStringLiteral("9"), nullptr,
                             nullptr, 3);
    EXPECT_EQ(Rows(*window), QStringList({"Level of Int1 is 9"}));
    // Only recorded: the internal object keeps its value.
    EXPECT_EQ(Get(Int(1), 1), QString());
}

TEST_F(JumpStartWindowTest, DeleteLinesRemovesSelectedValuesAndEmptyObjectEntries)
{
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    Change(Gui(1), 1, QStringLiteral("a"));
    Change(Gui(1), 2, QStringLiteral("b"));
    Change(Gui(2), 1, QStringLiteral("c"));
    // The rows are now 0 "a" and 1 "b" of Obj1, 2 "c" of Obj2 and 3 "d" of Int1; the selections
    // below count on this order.
    Change(Int(1), 1, QStringLiteral("d"));

    // No current row: nothing happens.
    Child<QListWidget>(*window, "lstConf")->setCurrentRow(-1);
    Click(*window, "cmdDelLine");
    EXPECT_EQ(Rows(*window).size(), 4);

    // The last value of Obj2 goes with its entry; Obj1 keeps one value.
    Select(*window, {0, 2});
    // Both row numbers refer to the list as it was before the click, so "a" and "c" go. If row 2
    // were looked up only after row 0 had been removed, it would hit "d".
    Click(*window, "cmdDelLine");
    EXPECT_EQ(Rows(*window), QStringList({"Other of Obj1 is b", "Level of Int1 is d"}));
    EXPECT_EQ(jump->ObjConfigs(), 2);
    EXPECT_FALSE(jump->GetObjConfig(QStringLiteral("ID1002")));
    // The saved XML is checked as well, so that an object entry without values is not written out
    // either.
    const QString saved = Saved(*jump);
    EXPECT_TRUE(saved.contains("ID1001"));
    EXPECT_FALSE(saved.contains("ID1002"));

    // Every row of every object.
    Select(*window, {0, 1});
    // With the last values gone no object entry may remain, so the count falls to 0 and not just
    // the list.
    Click(*window, "cmdDelLine");
    EXPECT_TRUE(Rows(*window).isEmpty());
    EXPECT_EQ(jump->ObjConfigs(), 0);
}

TEST_F(JumpStartWindowTest, GetApplicationStateReplacesEveryValueAndClearAllEmptiesIt)
{
    jump->SetAutoApply(true);
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    TypeInto(*window, "txtName", QStringLiteral("Edited"));
    Change(Gui(1), 1, QStringLiteral("typed"));
    // The window is itself the menu's client, so the test can report a typed value to it directly
    // without opening a menu.
    window->ObjectPropertySet(Int(2), Prop(Int(2), 1), IPropertyMenuClient::kValue, QStringLiteral("menu"), nullptr,
                              nullptr, 3);
    // These two values are written to the application and not reported to the window, so they can
    // reach the list only when the button reads the state.
    Set(Gui(2), 2, QStringLiteral("on"));
    Set(Int(1), 1, QStringLiteral("5"));

    Click(*window, "cmdGetApp");
    // Every property of every object gets a row, even with an empty value. "typed" and "menu" are
    // gone because they were only recorded in the jump start and never set on the application.
    EXPECT_EQ(Rows(*window), QStringList({"Value of Obj1 is ", "Other of Obj1 is ", "Value of Obj2 is ",
                                          "Other of Obj2 is on", "Level of Int1 is 5", "Level of Int2 is "}));
    ASSERT_EQ(jump->ObjConfigs(), 4);
    // The entries are numbered again from 1 in list order, GUI objects before internal ones, with
    // no gap left by the entries they replace.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(jump->ObjConfig(i)->ID(), i);
    // Name and AutoApply are the jump start's own until "Close".
    EXPECT_EQ(jump->Name(), "JumpStart3");
    EXPECT_TRUE(jump->AutoApply());
    EXPECT_EQ(Child<QLineEdit>(*window, "txtName")->text(), "Edited");
    EXPECT_TRUE(Child<QCheckBox>(*window, "chkAutoApply")->isChecked());

    Click(*window, "cmdClear");
    EXPECT_TRUE(Rows(*window).isEmpty());
    EXPECT_EQ(jump->ObjConfigs(), 0);
    // "Clear All" empties the values only; the jump start keeps its stored name.
    EXPECT_EQ(jump->Name(), "JumpStart3");
}

TEST_F(JumpStartWindowTest, SetAndHighlightAppliesTheValuesAndMarksOnlyTheirObjects)
{
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    // A highlight left from earlier, on an object that the jump start does not mention.
    Int(1)->SetHighlighted(true);

    // An empty jump start clears every highlight and sets nothing.
    Set(Gui(1), 1, QStringLiteral("kept"));
    Click(*window, "cmdSetApp");
    EXPECT_FALSE(Int(1)->Highlighted());
    EXPECT_FALSE(Int(2)->Highlighted());
    EXPECT_EQ(Get(Gui(1), 1), "kept");

    Change(Gui(1), 1, QStringLiteral("new"));
    window->ObjectPropertySet(Int(2), Prop(Int(2), 1), IPropertyMenuClient::kValue, QStringLiteral("7"), nullptr,
                              nullptr, 3);
    // Recording a value does not set it: Int2 stays empty until the button applies the jump start.
    EXPECT_EQ(Get(Int(2), 1), QString());
    // Int1 is highlighted once more so that this click has to clear an object outside the jump
    // start while it marks Int2, which is in it.
    Int(1)->SetHighlighted(true);
    Click(*window, "cmdSetApp");
    EXPECT_EQ(Get(Gui(1), 1), "new");
    EXPECT_EQ(Get(Int(2), 1), "7");
    EXPECT_FALSE(Int(1)->Highlighted());
    EXPECT_TRUE(Int(2)->Highlighted());
}

// "Close", the close box and Escape all end the window the same way: the
// name and AutoApply are stored, highlights cleared, the handler learns of
// the end and the initial-configuration mode is off again.
TEST_F(JumpStartWindowTest, EveryWayOfClosingStoresAndEndsTheInitialConfigurationMode)
{
    // Each entry pairs a label for the failure trace with the action that ends the window, so all
    // three run through the same checks.
    const std::vector<std::pair<const char*, std::function<void(frmConfiguration&)>>> ways = {
        {"Close", [](frmConfiguration& w) { Click(w, "cmdClose"); }},
        {"close box", [](frmConfiguration& w) { w.close(); }},
        {"Escape", [](frmConfiguration& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    int n = 0;
    for (const auto& [how, close] : ways) {
        SCOPED_TRACE(how);
        // The same jump start is used in every round, so what the round before stored is reset
        // first; otherwise an old AutoApply or end notice could satisfy the checks.
        ended.clear();
        jump->SetAutoApply(false);
        frmConfiguration* raw = Open();
        ASSERT_NE(raw, nullptr);
        QPointer<frmConfiguration> window(raw);
        Change(Gui(1), 1, QStringLiteral("v"));
        // The number makes the name differ in every round, so the name stored by the round before
        // cannot pass for the new one.
        const QString name = QStringLiteral("Start %1").arg(++n);
        TypeInto(*window, "txtName", name);
        Child<QCheckBox>(*window, "chkAutoApply")->setChecked(true);
        Int(2)->SetHighlighted(true);
        // Nothing is stored before the window ends.
        EXPECT_NE(jump->Name(), name);
        EXPECT_FALSE(jump->AutoApply());

        close(*window);
        EXPECT_EQ(jump->Name(), name);
        EXPECT_TRUE(jump->AutoApply());
        EXPECT_FALSE(Int(2)->Highlighted());
        // The list holds exactly one name, so the end is reported once, and the report already
        // carries the new name: it is stored before the handler is told.
        EXPECT_EQ(ended, QStringList({name}));
        EXPECT_FALSE(InitConfMode());
        EXPECT_FALSE(handler->ConfDialogOpen());
        // Closing only hides the window; the object lives until the deferred delete. The pointer
        // is checked first because the next line uses it.
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());

        // The window is gone once deferred deletes run; later events are not recorded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
        Change(Gui(2), 2, QStringLiteral("late"));
        // ID1002 is Obj2, which was changed only after the window had gone, so an entry for it
        // would mean that something was still listening.
        EXPECT_FALSE(jump->GetObjConfig(QStringLiteral("ID1002")));
        // Drops the value recorded in this round so that the next window opens on an empty jump
        // start.
        jump->ClearConf();
    }
}

// The handler may go before its window. The window is then hidden at once and lets go of its
// pointer to the handler, which would otherwise point to a destroyed object.
TEST_F(JumpStartWindowTest, ADroppedHandlerTakesItsWindowAlong)
{
    QPointer<frmConfiguration> window(Open());
    ASSERT_TRUE(window);
    handler.reset();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->ConfHandler(), nullptr);
    Change(Gui(1), 1, QStringLiteral("late"));
    // The window object still exists at this point, so this shows that it stopped recording when
    // it was hidden and not only when it was deleted.
    EXPECT_EQ(jump->ObjConfigs(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(JumpStartWindowTest, MoreValuesThanTheListHoldsAreKeptWithOneWarning)
{
    // SetUp loaded two internal objects, and this test needs eleven.
    load(11);
    // 11 internal objects with 100 values each, on properties the objects
    // do not declare.
    std::vector<std::shared_ptr<repProperty>> props;
    for (int p = 1; p <= 100; ++p) {
        auto prop = std::make_shared<repProperty>();
        prop->SetID(p);
        prop->SetName(QStringLiteral("P%1").arg(p));
        props.push_back(prop);
    }
    // Ten objects with 100 values each make exactly 1000 rows, which fills the list without going
    // over. The eleventh object is left free for the changes below.
    for (int n = 1; n <= 10; ++n) {
        for (const auto& prop : props)
            handler->UpdatePropertyValue(*jump, Int(n), prop, QStringLiteral("v"));
    }
    // The window is opened after the values are in place, so it has to fill its list from the jump
    // start and not from events.
    frmConfiguration* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Rows(*window).size(), 1000);
    EXPECT_EQ(Warnings(), 0);

    // The first change is value 1001: it is stored but finds no row, and the warning appears. The
    // second only replaces that value, so it adds neither a row nor another warning.
    Change(Int(11), 1, QStringLiteral("x"));
    Change(Int(11), 1, QStringLiteral("y"));
    EXPECT_EQ(Rows(*window).size(), 1000);
    EXPECT_EQ(Warnings(), 1);
    ASSERT_EQ(jump->ObjConfigs(), 11);
    EXPECT_EQ(jump->ObjConfig(11)->PropConfig(1)->Value(), "y");

    // Deleting a listed value brings the last one into the list.
    Select(*window, {0});
    Click(*window, "cmdDelLine");
    // 1001 values less the deleted one leave 1000, so all of them now fit. The value that had no
    // row takes the last place and shows "y", the later of its two values.
    EXPECT_EQ(Rows(*window).size(), 1000);
    EXPECT_EQ(Rows(*window).last(), "Level of Int11 is y");
}

} // namespace
} // namespace korrin::test
