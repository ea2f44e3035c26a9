// The sample panels SpeedKeeper, OvenShop, LineDialer, StateToy, Reckoner and Handset loaded
// through the GUI-application manager: each description fills the model
// with the panel's numbering, and a user's action on the panel arrives as
// an event naming the model's object and property.
#include "BindingTestSupport.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repProperty.h"
#include "application/repType.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace korrin::test {
namespace {

// Runs a table of expected facts against real sample panels. For each row the main test loads the
// panel, compares the model's objects and functions with the row, shows the window, clicks one
// control and checks the single event that comes back. The singletons are released at the end of
// each row, so the next panel starts with a fresh manager and model. A second test looks at the
// property types of one panel.
struct SamplePanel {
    const char* title;
    const char* form;
    int objects;
    // Compared as a whole list, so the order has to match the library's order too.
    std::vector<const char*> functions;
    // One object with its property counts checked, and its name.
    int object;
    const char* objectName;
    int properties;
    // The user's action: a part of a control of the panel, clicked.
    const char* control;
    // Null means that the control itself is clicked. Otherwise this is the name of a widget
    // somewhere inside the control.
    const char* part;
    int changedObject;
    int changedProperty;
    const char* value;
};

// In the SpeedKeeper row, object 3 is checked as cmdBreak with one property, while the click goes
// to cmdGas and must arrive as ID1004, property 1, "Click". The object checked and the object
// clicked need not be the same.
const SamplePanel kPanels[] = {
    {"SpeedKeeper", "frmCruiser", 4, {"+", "*", "-", "/"}, 3, "cmdBreak", 1, "cmdGas", nullptr, 4, 1, "Click"},
    {"OvenShop", "frmBakery", 15, {"Cels2Fahr", "Fahr2Cels"}, 12, "picLight_2", 2, "Switch", "Switch", 1, 1, "On"},
    {"LineDialer", "frmNet", 9,
     {"+", "*", "-", "/", "Concat", "Store", "RetrieveVal", "RetrieveKey", "ClearDB"}, 2, "Phone_1", 5, "Phone_1",
     "Call", 2, 3, "Call"},
    {"StateToy", "frmAutomaton", 3, {"+", "*", "-", "/", "Concat"}, 2, "UserControl11", 1, "UserControl11",
     "cmdInput_1", 2, 1, "1"},
    {"Reckoner", "frmCalculator", 12,
     {"ComputeDisplay", "PowerOf", "+", "-", "*", "/", "Mod", "RandomState1", "RandomState2"}, 11, "Cross", 4,
     "Switch", nullptr, 10, 1, "On"},
    {"Handset", "frmPhone", 12, {"AddDigit", "ClrDigit", "PowerOf", "+"}, 2, "Display", 6, "picAntene", nullptr, 4, 1,
     "Open"},
};

class SamplePanelsBinding : public BindingFixture {
protected:
    // A window that exists but is hidden does not count, so the panel has to be shown first. Gives
    // null when no window fits.
    static QWidget* Panel(const char* form)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(form) && w->isVisible())
                return w;
        return nullptr;
    }
};

TEST_F(SamplePanelsBinding, EachPanelLoadsByNameAndReportsWithTheModelsNumbers)
{
    for (const SamplePanel& p : kPanels) {
        SCOPED_TRACE(p.title);
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        ASSERT_TRUE(gui.LoadGUI(QString::fromLatin1(p.title), AppModel()));
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(App().GUIObjects(), p.objects);
        // The numbers must run without a gap: the 15 objects of OvenShop are ID1001 to ID1015.
        for (int n = 1; n <= p.objects; ++n)
            EXPECT_TRUE(App().GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + n))) << n;
        const auto object = App().GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + p.object));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->strName(), p.objectName);
        EXPECT_EQ(object->AppProperties(), p.properties);

        const auto library = App().GUIFuncLib();
        ASSERT_TRUE(library);
        std::vector<std::string> names;
        // Functions are counted from 1, and the last number is the count itself.
        for (int i = 1; i <= library->ImpFuncs(); ++i)
            names.push_back(library->ImpFunc(i)->Name().toStdString());
        EXPECT_EQ(names, std::vector<std::string>(p.functions.begin(), p.functions.end()));

        std::vector<std::tuple<QString, int, QString>> events;
        auto connection = QObject::connect(
            &gui, &mgrGuiMgr::ObjectChanged, &gui,
            [&](std::shared_ptr<IAppObject> obj, std::shared_ptr<repProperty> prop, QString value) {
                ASSERT_TRUE(obj && prop);
                // Only plain values are kept, so the list holds no reference to the model's
                // objects.
                events.emplace_back(obj->ID(), prop->ID(), value);
            });
        gui.ShowGUI();
        QWidget* panel = Panel(p.form);
        ASSERT_TRUE(panel);
        QWidget* control = nullptr;
        // Only direct children are searched, because a part may bear the name of its control, as
        // Switch does in OvenShop. The part is then looked up at any depth below the control.
        for (QObject* o : panel->children())
            if (o->isWidgetType() && o->objectName() == QLatin1String(p.control))
                control = static_cast<QWidget*>(o);
        ASSERT_TRUE(control);
        QWidget* target = p.part ? control->findChild<QWidget*>(QString::fromLatin1(p.part)) : control;
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton);
        // The recording ends with the click, before the release below can cause anything further.
        QObject::disconnect(connection);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(std::get<0>(events[0]), QStringLiteral("ID%1").arg(1000 + p.changedObject));
        EXPECT_EQ(std::get<1>(events[0]), p.changedProperty);
        EXPECT_EQ(std::get<2>(events[0]), p.value);
        // The next round fetches the manager anew through Singletons, so no object, function or
        // number of this panel can satisfy the next row's checks.
        Singletons::Release();
    }
}

TEST_F(SamplePanelsBinding, ButtonObjectsHaveTheTypeNamedButton)
{
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    ASSERT_TRUE(gui.LoadGUI(QStringLiteral("OvenShop"), AppModel()));
    for (int n = 1; n <= 15; ++n) {
        const auto object = App().GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + n));
        ASSERT_TRUE(object);
        const auto first = object->GetPropertyByID(1);
        ASSERT_TRUE(first && first->AppType()) << n;
        // Comparing the two conditions checks both directions: object 15 must have the Button
        // type, and objects 1 to 14 must not.
        EXPECT_EQ(first->AppType()->Name() == QLatin1String("Button"), n == 15) << n;
    }
}

} // namespace
} // namespace korrin::test
