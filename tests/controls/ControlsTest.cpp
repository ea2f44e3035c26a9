// The panel controls, created by their registered names and directly,
// driven with real mouse and keyboard input.
#include "ComponentLoader.h"
#include "IPanelControl.h"
#include "Twips.h"

#include "UserControl1.h"
#include "ctlTap.h"
#include "ctlThermometer.h"
#include "ctlLight.h"
#include "ctlSwitch3.h"
#include "ctlSwitch2.h"
#include "ctlTank.h"
#include "Phone.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One MouseUp as raised: button, shift, x, y.
struct MouseUpArgs {
    // The button is 1 for left, 2 for right and 4 for middle, and shift is a mask of the held
    // modifier keys. The position is in twips, 15 to a pixel, so a click at pixel 10 arrives as
    // 150.
    short button, shift;
    float x, y;
};

// Relies on the signal having its four arguments in the order button, shift, x, y. The result
// keeps the order in which the events were raised, which lets callers match it against kButtons by
// index.
std::vector<MouseUpArgs> Args(const QSignalSpy& spy)
{
    std::vector<MouseUpArgs> out;
    for (const QList<QVariant>& a : spy)
        out.push_back({a[0].value<short>(), a[1].value<short>(), a[2].toFloat(), a[3].toFloat()});
    return out;
}

// Finds a child at any depth by its object name, so renaming a part inside a control breaks these
// tests. EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
// failed lookup the caller gets null.
QWidget* Part(QWidget* control, const char* name)
{
    auto* part = control->findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_TRUE(part) << name;
    return part;
}

// The order matters: tests click in this order and then compare the event at index i with
// kButtons[i].
const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

// Every button other than left and right gives 4, so this fits the three buttons in kButtons and
// no others.
int ButtonCode(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4;
}

TEST(PanelControls, EachIsCreatedByItsRegisteredNameAtItsDesignedSize)
{
    struct Case {
        const char* name;
        const char* className;
        int width, height; // twips
    };
    const Case cases[] = {
        {"TwoWayToggle.ctlSwitch2", "twowaytoggle::ctlSwitch2", 495, 525},
        {"ThreeWayToggle.ctlSwitch3", "threewaytoggle::ctlSwitch3", 1215, 705},
        {"LampGlyph.ctlLight", "lampglyph::ctlLight", 510, 510},
        {"EntryBox.UserControl1", "entrybox::UserControl1", 1950, 1125},
        {"HandsetPad.Phone", "handsetpad::Phone", 2445, 2100},
        {"FaucetGlyph.ctlTap", "faucetglyph::ctlTap", 525, 750},
        {"VesselGauge.ctlTank", "vesselgauge::ctlTank", 1410, 2190},
        {"HeatGauge.ctlThermometer", "heatgauge::ctlThermometer", 525, 1380},
    };
    for (const Case& c : cases) {
        QString error;
        std::shared_ptr<IPanelControl> control = korrin::ComponentLoader::Create<IPanelControl>(c.name, "", &error);
        // The loader's own message is printed on failure. ASSERT leaves the whole test here,
        // because the lines below use the control, so later rows are then not tried.
        ASSERT_TRUE(control) << c.name << ": " << error.toStdString();
        QWidget* widget = control->Widget();
        ASSERT_TRUE(widget) << c.name;
        EXPECT_STREQ(widget->metaObject()->className(), c.className);
        // The design sizes are in twips and Qt's are in pixels, so the expected size goes through
        // the conversion before the two are compared.
        EXPECT_EQ(widget->size(), QSize(korrin::TwipsToPixels(c.width), korrin::TwipsToPixels(c.height))) << c.name;
    }
    // The class must be the one the library registers.
    QString error;
    // ctlLight is a valid class name, but it belongs to LampGlyph, so asking TwoWayToggle for it
    // has to fail.
    EXPECT_FALSE(korrin::ComponentLoader::Create<IPanelControl>("TwoWayToggle.ctlLight", "", &error));
}

TEST(PanelControls, AControlGivenAParentBelongsToIt)
{
    QWidget host;
    // A QPointer becomes null when its widget is destroyed, so it can be tested after the block,
    // where a plain pointer might dangle.
    QPointer<QWidget> widget;
    {
        QString error;
        auto control = korrin::ComponentLoader::Create<IPanelControl>("LampGlyph.ctlLight", "", &error);
        ASSERT_TRUE(control);
        widget = control->Widget();
        // The parent is set while the shared pointer still holds the control. When that pointer
        // ends with the block, it must leave the widget alive, since the host now owns it and
        // deletes it as its child.
        widget->setParent(&host);
    }
    EXPECT_TRUE(widget);
}

// A panel reaches the controls' properties by name, through Qt's property
// system: each reads and writes what its getter and setter do.
TEST(PanelControls, EachPropertyIsReachedByNameAsItsGetterAndSetterReachIt)
{
    twowaytoggle::ctlSwitch2 switch2;
    threewaytoggle::ctlSwitch3 switch3;
    lampglyph::ctlLight light;
    faucetglyph::ctlTap tap;
    vesselgauge::ctlTank tank;
    heatgauge::ctlThermometer thermometer;
    entrybox::UserControl1 entry;
    handsetpad::Phone phone;
    struct Case {
        QObject* control;
        const char* property;
        QVariant written; // invalid: read only
        // The getters capture the controls by reference and read them when called, so they see the
        // value after the write and not the one at the time the table was built.
        std::function<QVariant()> getter;
    };
    const Case cases[] = {
        {&switch2, "State", QStringLiteral("On"), [&] { return QVariant(switch2.State()); }},
        {&switch2, "Picture", {}, [&] { return QVariant(switch2.Picture()); }},
        {&switch3, "State", QStringLiteral("Med"), [&] { return QVariant(switch3.State()); }},
        {&light, "State", QStringLiteral("On"), [&] { return QVariant(light.State()); }},
        {&light, "Picture", {}, [&] { return QVariant(light.Picture()); }},
        {&tap, "State", QStringLiteral("On"), [&] { return QVariant(tap.State()); }},
        {&tap, "Flow", QStringLiteral("12"), [&] { return QVariant(tap.Flow()); }},
        {&tank, "Quantity", QStringLiteral("60"), [&] { return QVariant(tank.Quantity()); }},
        {&thermometer, "Temperature", QVariant::fromValue<short>(70), [&] { return QVariant::fromValue(thermometer.Temperature()); }},
        {&entry, "Value", QVariant::fromValue<short>(1), [&] { return QVariant::fromValue(entry.Value()); }},
        {&phone, "Number", QStringLiteral("0800"), [&] { return QVariant(phone.Number()); }},
        {&phone, "Display", QStringLiteral("Ringing"), [&] { return QVariant(phone.Display()); }},
        {&phone, "Digit", QVariant::fromValue<short>(7), [&] { return QVariant::fromValue(phone.Digit()); }},
        {&phone, "Operation", QStringLiteral("Call"), [&] { return QVariant(phone.Operation()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control->metaObject()->className()) + "." + c.property);
        const QMetaObject* meta = c.control->metaObject();
        const int index = meta->indexOfProperty(c.property);
        // The index is checked first because setProperty() on an undeclared name makes a dynamic
        // property, which property() would then read back as if the control had it.
        ASSERT_GE(index, 0);
        EXPECT_EQ(meta->property(index).isWritable(), c.written.isValid());
        if (c.written.isValid()) {
            EXPECT_TRUE(c.control->setProperty(c.property, c.written));
            // The written value is read back through the C++ getter, which shows that the named
            // property and the setter reach the same state. Numbers are wrapped as short on both
            // sides, so the variants have the same type.
            EXPECT_EQ(c.getter(), c.written);
        }
        // Runs for the read-only properties as well, whose named read must also match the getter.
        EXPECT_EQ(c.control->property(c.property), c.getter());
    }
}

// --- Switch and lamp: the state text and its picture ---

TEST(TwoWayToggle, AnyTextIsKeptAndOnlyOnShowsTheOnPicture)
{
    twowaytoggle::ctlSwitch2 sw;
    QSignalSpy changes(&sw, &twowaytoggle::ctlSwitch2::StateChange);
    lampglyph::ctlLight lamp;
    EXPECT_EQ(sw.State(), "Off");
    EXPECT_EQ(sw.Picture(), "SwitchOff");
    EXPECT_EQ(lamp.State(), "Off");
    EXPECT_EQ(lamp.Picture(), "LightOff");
    // The match with "On" is exact: other case, a leading space or empty text all show the off
    // picture, though the text itself is kept. The last "On" shows that the picture comes back
    // after such texts.
    const std::pair<const char*, bool> cases[] = {{"On", true}, {"Off", false}, {"on", false}, {"", false},
                                                  {"ON", false}, {" On", false}, {"On", true}};
    for (auto [text, on] : cases) {
        sw.SetState(text);
        lamp.SetState(text);
        EXPECT_EQ(sw.State(), text);
        EXPECT_EQ(lamp.State(), text);
        EXPECT_EQ(sw.Picture(), on ? "SwitchOn" : "SwitchOff") << text;
        EXPECT_EQ(lamp.Picture(), on ? "LightOn" : "LightOff") << text;
    }
    EXPECT_EQ(changes.count(), 0) << "an assignment raises no event";
}

TEST(TwoWayToggle, LeftAndMiddleClicksFlipAndRightClicksOnlyReport)
{
    struct Case {
        const char* before;
        Qt::MouseButton button;
        const char* after;
        int stateChanges, mouseUps;
    };
    // The flip asks only whether the text is exactly "On". So "on" counts as not on, and a left
    // click turns it into "On" instead of "Off". A right click leaves even an unknown text as it
    // was.
    const Case cases[] = {
        {"Off", Qt::LeftButton, "On", 1, 0},   {"On", Qt::LeftButton, "Off", 1, 0},
        {"on", Qt::LeftButton, "On", 1, 0},    {"Off", Qt::MiddleButton, "On", 1, 0},
        {"On", Qt::RightButton, "On", 0, 1},   {"whatever", Qt::RightButton, "whatever", 0, 1},
    };
    for (const Case& c : cases) {
        twowaytoggle::ctlSwitch2 sw;
        sw.SetState(c.before);
        QSignalSpy changes(&sw, &twowaytoggle::ctlSwitch2::StateChange);
        QSignalSpy ups(&sw, &twowaytoggle::ctlSwitch2::MouseUp);
        QTest::mouseClick(Part(&sw, "Switch"), c.button, Qt::ShiftModifier, QPoint(10, 4));
        EXPECT_EQ(sw.State(), c.after) << c.before;
        EXPECT_EQ(sw.Picture(), QString(c.after) == "On" ? "SwitchOn" : "SwitchOff") << c.before;
        EXPECT_EQ(changes.count(), c.stateChanges) << c.before;
        // The count is asserted because the first event is read next, and reading from an empty
        // list would be out of range.
        ASSERT_EQ(ups.count(), c.mouseUps) << c.before;
        if (c.mouseUps) {
            const MouseUpArgs a = Args(ups)[0];
            EXPECT_EQ(a.button, 2);
            EXPECT_EQ(a.shift, 1);
            // Pixel (10, 4) at 15 twips to a pixel gives (150, 60), and the Shift key held during
            // the click gives the mask 1.
            EXPECT_EQ(a.x, 150.0f);
            EXPECT_EQ(a.y, 60.0f);
        }
    }
}

TEST(TwoWayToggle, TheHostSeesTheNewStateInsideStateChange)
{
    twowaytoggle::ctlSwitch2 sw;
    QString seen;
    // The lambda runs inside the click, while the event is being raised. The control must
    // therefore store its new state before it emits; otherwise the host would read "Off" here.
    QObject::connect(&sw, &twowaytoggle::ctlSwitch2::StateChange, [&] { seen = sw.State(); });
    QTest::mouseClick(Part(&sw, "Switch"), Qt::LeftButton);
    EXPECT_EQ(seen, "On");
}

TEST(LampGlyph, EveryButtonRaisesMouseUpAndNoneChangesTheLamp)
{
    lampglyph::ctlLight lamp;
    lamp.SetState("On");
    QSignalSpy ups(&lamp, &lampglyph::ctlLight::MouseUp);
    for (Qt::MouseButton b : kButtons)
        QTest::mouseClick(Part(&lamp, "Light"), b, Qt::ControlModifier | Qt::AltModifier);
    const std::vector<MouseUpArgs> args = Args(ups);
    ASSERT_EQ(args.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(args[i].button, ButtonCode(kButtons[i]));
        // Control and Alt are held together and arrive joined in one mask, 6.
        EXPECT_EQ(args[i].shift, 6);
    }
    EXPECT_EQ(lamp.State(), "On");
    EXPECT_EQ(lamp.Picture(), "LightOn");
}

// --- Three-position switch ---

TEST(ThreeWayToggle, AssignmentsMoveTheSliderAndReadBackAsItsPosition)
{
    threewaytoggle::ctlSwitch3 sw;
    // The cast is unchecked, so the object name "Slider1" must belong to a QSlider.
    auto* slider = static_cast<QSlider*>(Part(&sw, "Slider1"));
    EXPECT_EQ(sw.State(), "Off");
    EXPECT_EQ(static_cast<QLabel*>(Part(&sw, "Label1"))->text(), "Off  Med  High");
    struct Case {
        const char* assigned;
        const char* read;
        int position;
        int changes; // StateChange raised by this assignment
    };
    // The rows run in order on one switch, so each count depends on the row before. A text other
    // than "Off" or "Med" goes to position 2 and reads back as "High": "off" moves the slider from
    // 0 to 2 and raises one event, then "" finds it at 2 already and raises none. Unlike the
    // two-way switch, an assignment that moves the slider does raise StateChange.
    const Case cases[] = {{"Med", "Med", 1, 1},  {"Med", "Med", 1, 0}, {"High", "High", 2, 1},
                          {"Off", "Off", 0, 1},  {"off", "High", 2, 1}, {"", "High", 2, 0},
                          {"Low", "High", 2, 0}, {"Off", "Off", 0, 1}};
    for (const Case& c : cases) {
        // A new spy for each row starts its count at zero.
        QSignalSpy changes(&sw, &threewaytoggle::ctlSwitch3::StateChange);
        sw.SetState(c.assigned);
        EXPECT_EQ(sw.State(), c.read) << c.assigned;
        EXPECT_EQ(slider->value(), c.position) << c.assigned;
        EXPECT_EQ(changes.count(), c.changes) << c.assigned;
    }
}

TEST(ThreeWayToggle, TheCaptionReportsEveryButtonAndTheSliderOnlyTheRightOne)
{
    threewaytoggle::ctlSwitch3 sw;
    // Shown first because setFocus(), used further down, takes effect only on a visible widget.
    sw.show();
    QWidget* caption = Part(&sw, "Label1");
    auto* slider = static_cast<QSlider*>(Part(&sw, "Slider1"));
    for (Qt::MouseButton b : kButtons) {
        QSignalSpy ups(&sw, &threewaytoggle::ctlSwitch3::MouseUp);
        QTest::mouseClick(caption, b);
        ASSERT_EQ(ups.count(), 1);
        EXPECT_EQ(Args(ups)[0].button, ButtonCode(b));
    }
    QSignalSpy ups(&sw, &threewaytoggle::ctlSwitch3::MouseUp);
    QSignalSpy changes(&sw, &threewaytoggle::ctlSwitch3::StateChange);
    // A left click towards the right end moves the slider by the user's hand
    // (one step or straight to the end, as the style has it).
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    EXPECT_EQ(ups.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    // The position reached depends on the style, so the text is remembered here and the right
    // click below is checked against it.
    const QString moved = sw.State();
    EXPECT_TRUE(moved == "Med" || moved == "High") << moved.toStdString();
    // The click lands near the "Off" end, away from where the slider now stands, so a right button
    // that moved it would show as a changed state.
    QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(4, slider->height() / 2));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(Args(ups)[0].button, 2);
    EXPECT_EQ(sw.State(), moved);
    // The keyboard moves it as well.
    slider->setFocus();
    // Home takes a slider to its minimum. It stands at "Med" or "High" before this, so the key is
    // sure to move it, and the count of changes goes from 1 to 2.
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(sw.State(), "Off");
    EXPECT_EQ(changes.count(), 2);
}

// --- Keypad ---

TEST(HandsetPad, EachButtonStoresItsMeaningThenRaisesItsEvent)
{
    struct Case {
        const char* button;
        const char* caption;
        const char* operation; // nullptr for a digit
        short digit;
    };
    // The object name, the caption and the stored operation can all differ: "Hang" is captioned
    // "Hang Up" and stores "Hang", while "SetNum" shows and stores "Set". The digit of an
    // operation row is not used.
    const Case cases[] = {
        {"Digit_1", "1", nullptr, 1}, {"Digit_2", "2", nullptr, 2}, {"Digit_3", "3", nullptr, 3},
        {"Digit_4", "4", nullptr, 4}, {"Digit_5", "5", nullptr, 5}, {"Digit_6", "6", nullptr, 6},
        {"Digit_7", "7", nullptr, 7}, {"Digit_8", "8", nullptr, 8}, {"Digit_9", "9", nullptr, 9},
        {"Digit_0", "0", nullptr, 0}, {"Diez", "#", "#", 0},        {"Clr", "C", "C", 0},
        {"SetNum", "Set", "Set", 0},  {"Call", "Call", "Call", 0},  {"Answer", "Answer", "Answer", 0},
        {"Hang", "Hang Up", "Hang", 0},
    };
    handsetpad::Phone phone;
    EXPECT_EQ(phone.Number(), "<Number>");
    EXPECT_EQ(phone.Display(), "Display");
    EXPECT_EQ(phone.Digit(), 0);
    EXPECT_EQ(phone.Operation(), "C");
    for (const Case& c : cases) {
        auto* button = qobject_cast<QPushButton*>(Part(&phone, c.button));
        ASSERT_TRUE(button) << c.button;
        EXPECT_EQ(button->text(), c.caption);
        // One phone serves all rows, so both properties get marker values that no button stores. A
        // button that wrote the wrong property, or none at all, then shows up.
        phone.SetDigit(4321);
        phone.SetOperation("before");
        QString seen;
        QSignalSpy digits(&phone, &handsetpad::Phone::DigitClicked);
        QSignalSpy operations(&phone, &handsetpad::Phone::OperClicked);
        QSignalSpy ups(&phone, &handsetpad::Phone::MouseUp);
        // Both handlers read the property while the event is being raised, so seen proves that the
        // value was stored before the event.
        auto connection = QObject::connect(&phone, &handsetpad::Phone::DigitClicked,
                                           [&] { seen = QString::number(phone.Digit()); });
        auto connection2 = QObject::connect(&phone, &handsetpad::Phone::OperClicked, [&] { seen = phone.Operation(); });
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::RightButton); // buttons raise no MouseUp
        // The handlers write to seen, which ends with this pass of the loop, while the phone lives
        // on. If they stayed connected, the next button would write to a destroyed string.
        QObject::disconnect(connection);
        QObject::disconnect(connection2);
        EXPECT_EQ(ups.count(), 0) << c.button;
        if (c.operation) {
            EXPECT_EQ(operations.count(), 1) << c.button;
            EXPECT_EQ(digits.count(), 0) << c.button;
            EXPECT_EQ(seen, c.operation);
            EXPECT_EQ(phone.Digit(), 4321) << "an operation keeps the digit";
        } else {
            EXPECT_EQ(digits.count(), 1) << c.button;
            EXPECT_EQ(operations.count(), 0) << c.button;
            EXPECT_EQ(seen, QString::number(c.digit));
            EXPECT_EQ(phone.Operation(), "before") << "a digit keeps the operation";
        }
    }
    // The keyboard presses a focused button too; the same digit twice raises twice.
    QSignalSpy digits(&phone, &handsetpad::Phone::DigitClicked);
    QWidget* seven = Part(&phone, "Digit_7");
    // QTest sends a key press and a release, and a push button clicks when Space is released. The
    // mouse click on the same key must raise a second event although the digit stays 7.
    QTest::keyClick(seven, Qt::Key_Space);
    QTest::mouseClick(seven, Qt::LeftButton);
    EXPECT_EQ(digits.count(), 2);
    EXPECT_EQ(phone.Digit(), 7);
}

TEST(HandsetPad, TheFrameAndTheDisplayRaiseMouseUpForEveryButton)
{
    handsetpad::Phone phone;
    for (const char* part : {"frmNumber", "lblDisplay"}) {
        QSignalSpy ups(&phone, &handsetpad::Phone::MouseUp);
        for (Qt::MouseButton b : kButtons)
            QTest::mouseClick(Part(&phone, part), b, {}, QPoint(20, 5));
        const std::vector<MouseUpArgs> args = Args(ups);
        ASSERT_EQ(args.size(), 3u) << part;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(args[i].button, ButtonCode(kButtons[i])) << part;
        // Each click hits pixel (20, 5), which is (300, 75) in twips. The position is relative to
        // the part that was clicked.
        EXPECT_EQ(args[0].x, 300.0f);
        EXPECT_EQ(args[0].y, 75.0f);
    }
}

TEST(HandsetPad, PropertiesByDispatchNumber)
{
    handsetpad::Phone phone;
    QSignalSpy digits(&phone, &handsetpad::Phone::DigitClicked);
    QSignalSpy operations(&phone, &handsetpad::Phone::OperClicked);
    struct Case {
        std::int32_t disp;
        const char* written;
        bool accepted;
        const char* read;
    };
    // The rows build on each other. A half rounds to the even neighbour, so "2.5" gives 2 and
    // "3.5" gives 4. "32768" is one above the largest short; it is refused like "seven" and the
    // empty text, and each refusal leaves the -32768 of the last accepted row.
    const Case cases[] = {
        {0x68030003, "R&D", true, "R&D"},   {0x68030003, "101", true, "101"},   {0x68030002, "<b>555</b>", true, "<b>555</b>"},
        {0x68030000, "Dial", true, "Dial"}, {0x68030001, "7", true, "7"},
        {0x68030001, "2.5", true, "2"},     {0x68030001, "3.5", true, "4"},
        {0x68030001, "-32768", true, "-32768"}, {0x68030001, "32768", false, "-32768"},
        {0x68030001, "seven", false, "-32768"}, {0x68030001, "", false, "-32768"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phone.SetPropertyByDispatch(c.disp, c.written), c.accepted) << c.written;
        EXPECT_EQ(phone.PropertyByDispatch(c.disp), QString(c.read)) << c.written;
    }
    EXPECT_EQ(phone.Number(), "101");
    EXPECT_EQ(static_cast<QGroupBox*>(Part(&phone, "frmNumber"))->title(), "101");
    phone.SetNumber("R&D");
    EXPECT_EQ(phone.Number(), "R&D");
    // A group box takes a single "&" in its title as the mark of a shortcut key, so the control
    // doubles it for display. Number() must still give the text as it was assigned, with one "&".
    EXPECT_EQ(static_cast<QGroupBox*>(Part(&phone, "frmNumber"))->title(), "R&&D") << "no mnemonic";
    phone.SetNumber("101");
    EXPECT_EQ(static_cast<QLabel*>(Part(&phone, "lblDisplay"))->text(), "<b>555</b>");
    // A number that names no property gives an empty result when read and false when written.
    EXPECT_FALSE(phone.PropertyByDispatch(0x68030004));
    EXPECT_FALSE(phone.SetPropertyByDispatch(0, "x"));
    EXPECT_EQ(digits.count() + operations.count(), 0) << "assignments raise no event";
}

// --- Input box ---

TEST(EntryBox, APressSetsValueBeforeClickedAndAnAssignmentRaisesNothing)
{
    entrybox::UserControl1 box;
    EXPECT_EQ(box.Value(), 0);
    std::vector<short> seen;
    QObject::connect(&box, &entrybox::UserControl1::Clicked, [&] { seen.push_back(box.Value()); });
    QTest::mouseClick(Part(&box, "cmdInput_1"), Qt::LeftButton);
    QTest::mouseClick(Part(&box, "cmdInput_1"), Qt::LeftButton);
    QTest::mouseClick(Part(&box, "cmdInput_0"), Qt::LeftButton);
    QTest::keyClick(Part(&box, "cmdInput_1"), Qt::Key_Space);
    // One entry for each press, with Value as the handler saw it. The second 1 shows that pressing
    // the same button again still raises Clicked.
    EXPECT_EQ(seen, (std::vector<short>{1, 1, 0, 1}));
    // The 7 is a value that neither button sets, so a right click or a click on the frame that
    // counted as a press would overwrite it or add an entry to seen.
    box.SetValue(7);
    QTest::mouseClick(Part(&box, "cmdInput_0"), Qt::RightButton);
    QTest::mouseClick(Part(&box, "Frame1"), Qt::LeftButton);
    EXPECT_EQ(box.Value(), 7);
    EXPECT_EQ(seen.size(), 4u);
}

// --- Tap ---

TEST(FaucetGlyph, ClicksOpenAndCloseTheTapAndRightClicksOnlyReport)
{
    faucetglyph::ctlTap tap;
    EXPECT_EQ(tap.State(), "Off");
    EXPECT_EQ(tap.WheelColour(), QColor(255, 0, 0));
    EXPECT_FALSE(tap.Blinking());
    QSignalSpy changes(&tap, &faucetglyph::ctlTap::StateChange);
    QSignalSpy ups(&tap, &faucetglyph::ctlTap::MouseUp);

    QTest::mouseClick(&tap, Qt::RightButton);
    EXPECT_EQ(tap.State(), "Off");
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(Args(ups)[0].button, 2);
    EXPECT_EQ(changes.count(), 0);

    // Opening does four things at once: the text becomes "On", the wheel goes from red to green,
    // the blink timer starts and StateChange is raised once.
    QTest::mouseClick(&tap, Qt::LeftButton);
    EXPECT_EQ(tap.State(), "On");
    EXPECT_EQ(tap.WheelColour(), QColor(0, 255, 0));
    EXPECT_TRUE(tap.Blinking());
    EXPECT_EQ(tap.BlinkTimer()->interval(), 500);
    EXPECT_EQ(changes.count(), 1);

    // The cross blinks: the two strokes show in turn.
    EXPECT_TRUE(tap.Line1Visible());
    EXPECT_FALSE(tap.Line2Visible());
    QSignalSpy ticks(tap.BlinkTimer(), &QTimer::timeout);
    // Waits for the next tick, for up to 3000 ms against an interval of 500. wait() returns once
    // the event loop is left, after the slots directly connected to the tick have run, so the
    // strokes have already changed places.
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_FALSE(tap.Line1Visible());
    EXPECT_TRUE(tap.Line2Visible());

    QTest::mouseClick(&tap, Qt::MiddleButton);
    EXPECT_EQ(tap.State(), "Off");
    EXPECT_FALSE(tap.Blinking());
    // The tap is closed while the second stroke is showing, so this proves that closing resets the
    // cross to its first stroke instead of freezing it.
    EXPECT_TRUE(tap.Line1Visible());
    EXPECT_FALSE(tap.Line2Visible());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(ups.count(), 1);

    // Another text is kept, drawn as off, and a click opens the tap.
    tap.SetState("Open");
    EXPECT_EQ(tap.State(), "Open");
    EXPECT_FALSE(tap.Blinking());
    EXPECT_EQ(changes.count(), 2);
    QTest::mouseClick(&tap, Qt::LeftButton);
    EXPECT_EQ(tap.State(), "On");
}

TEST(FaucetGlyph, FlowKeepsWholeNumbers)
{
    faucetglyph::ctlTap tap;
    EXPECT_EQ(tap.Flow(), "0");
    struct Case {
        const char* written;
        bool accepted;
        const char* read;
    };
    // Halves round to the even number, and blanks around the number and exponents are read. Text
    // that is no number is accepted as 0, where the phone's digit refuses it. "40000" does not fit
    // a short, so it is refused and the 42 before it stays. "-32768.5" passes because it rounds to
    // -32768, which still fits.
    const Case cases[] = {{"12.5", true, "12"}, {"13.5", true, "14"},      {" -3 ", true, "-3"},
                          {"1e2", true, "100"}, {"abc", true, "0"},        {"42", true, "42"},
                          {"40000", false, "42"}, {"-32768.5", true, "-32768"}, {"", true, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tap.SetFlow(c.written), c.accepted) << c.written;
        EXPECT_EQ(tap.Flow(), c.read) << c.written;
    }
}

// --- Tank ---

TEST(VesselGauge, TheWaterRisesSeventeenTwipsAUnitFromTheBottom)
{
    vesselgauge::ctlTank tank;
    // Taken from the tank's own palette, because the lines at the empty ends are expected in the
    // background colour, whatever the theme.
    const QColor background = tank.palette().color(QPalette::Window);
    const QColor water(0, 0, 255);
    struct Case {
        const char* written;
        bool accepted;
        const char* read;
        int height, top;
        bool bottomFilled, topFilled;
    };
    // The height is 17 times the quantity and the top is 1935 less the height: 50 gives 850 and
    // 1085. Quantities are rounded and then held between 0 and 100, so "150" reads back as 100.
    // "33000" is outside the range of a short and is refused before that limit applies, so the 40
    // of the row before stays. The bottom fills with any water, the top only at 100.
    const Case cases[] = {
        {"50", true, "50", 850, 1085, true, false},   {"1", true, "1", 17, 1918, true, false},
        {"150", true, "100", 1700, 235, true, true},  {"100", true, "100", 1700, 235, true, true},
        {"-5", true, "0", 0, 1935, false, false},     {"20.5", true, "20", 340, 1595, true, false},
        {"99.5", true, "100", 1700, 235, true, true}, {"abc", true, "0", 0, 1935, false, false},
        {"40", true, "40", 680, 1255, true, false},   {"33000", false, "40", 680, 1255, true, false},
    };
    EXPECT_EQ(tank.Quantity(), "0");
    EXPECT_FALSE(tank.WaterVisible());
    for (const Case& c : cases) {
        EXPECT_EQ(tank.SetQuantity(c.written), c.accepted) << c.written;
        EXPECT_EQ(tank.Quantity(), c.read) << c.written;
        EXPECT_EQ(tank.WaterHeight(), c.height) << c.written;
        EXPECT_EQ(tank.WaterTop(), c.top) << c.written;
        EXPECT_EQ(tank.WaterVisible(), c.height > 0) << c.written;
        EXPECT_EQ(tank.BottomFilled(), c.bottomFilled) << c.written;
        EXPECT_EQ(tank.TopFilled(), c.topFilled) << c.written;
        EXPECT_EQ(tank.BottomLineColour(), c.bottomFilled ? water : background) << c.written;
        EXPECT_EQ(tank.TopLineColour(), c.topFilled ? water : background) << c.written;
    }
}

// --- Thermometer ---

TEST(HeatGauge, TheColumnEndFollowsTheScaleInStraightPieces)
{
    heatgauge::ctlThermometer thermo;
    EXPECT_EQ(thermo.Temperature(), 30);
    EXPECT_EQ(thermo.ColumnEnd(), 960);
    // The end is measured downwards, so warmer means smaller. It falls by 4 for each degree up to
    // 30, by 18 from 30 to 70 and by 4 again up to 100, then stays at 120. So 31 gives 960 - 18 =
    // 942, and 99 gives 240 - 4 * 29 = 124. At -7921 it is 1080 + 4 * 7921 = 32764, still within a
    // short.
    const std::pair<short, int> cases[] = {{50, 600},  {85, 180},  {100, 120}, {500, 120}, {0, 1080},
                                           {-30, 1200}, {30, 960}, {70, 240},  {69, 258},  {99, 124},
                                           {1, 1076},  {29, 964},  {31, 942},  {-7921, 32764}};
    for (auto [t, y] : cases) {
        thermo.SetTemperature(t);
        EXPECT_EQ(thermo.Temperature(), t);
        EXPECT_EQ(thermo.ColumnEnd(), y) << t;
    }
}

TEST(HeatGauge, AColumnEndBeyondTheSixteenBitRangeIsClampedToTheGauge)
{
    heatgauge::ctlThermometer thermo;
    // -7922 is the first temperature past the limit: 1080 + 4 * 7922 = 32768, one more than a
    // short holds. The end then becomes 1380, the designed height of the gauge, while the
    // temperature itself is kept as assigned.
    for (short t : {short(-7922), short(-10000), short(-32768)}) {
        thermo.SetTemperature(t);
        EXPECT_EQ(thermo.Temperature(), t);
        EXPECT_EQ(thermo.ColumnEnd(), 1380) << t;
    }
}

TEST(Gauges, TheBodyReportsEveryButtonAndTheScaleLabelsSwallowClicks)
{
    vesselgauge::ctlTank tank;
    heatgauge::ctlThermometer thermo;
    QSignalSpy tankUps(&tank, &vesselgauge::ctlTank::MouseUp);
    QSignalSpy thermoUps(&thermo, &heatgauge::ctlThermometer::MouseUp);
    for (Qt::MouseButton b : kButtons) {
        QTest::mouseClick(&tank, b, {}, QPoint(40, 60));
        QTest::mouseClick(&thermo, b, {}, QPoint(13, 40));
    }
    // These clicks must add no event to either spy. The sizes checked below are therefore still 3,
    // one for each button clicked on the body.
    for (const char* label : {"Label1", "Label2", "Label3", "Label4"})
        QTest::mouseClick(Part(&tank, label), Qt::RightButton);
    for (const char* label : {"Label1", "Label2", "Label3"})
        QTest::mouseClick(Part(&thermo, label), Qt::RightButton);
    const std::vector<MouseUpArgs> t = Args(tankUps);
    const std::vector<MouseUpArgs> h = Args(thermoUps);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(h.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i].button, ButtonCode(kButtons[i]));
        EXPECT_EQ(h[i].button, ButtonCode(kButtons[i]));
    }
    // Pixel (40, 60) in twips, at 15 to a pixel.
    EXPECT_EQ(t[0].x, 600.0f);
    EXPECT_EQ(t[0].y, 900.0f);
}

} // namespace
