// The code the sample panels share, driven directly: press timing on an
// injected clock, the report rules of the panel form, the conversions of
// property values and the properties reached through Qt's property system.
#include "CallText.h"
#include "ComponentLoader.h"
#include "PanelApp.h"
#include "PanelConversion.h"
#include "PanelError.h"
#include "PanelForm.h"
#include "PanelShared.h"
#include "PressTimer.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <limits>
#include <memory>
#include <string>

using namespace panel_test;
using korrin::CallPlugin;
using korrin::panel::Conversion;
using korrin::panel::PanelApp;
using korrin::panel::PanelError;
using korrin::panel::PanelForm;
using korrin::panel::PanelProperty;
using korrin::panel::PanelShared;
using korrin::panel::PressTimer;

namespace {

// What counts is the time between press and release, not whether a clock boundary lies between
// them. 900 to 1100 crosses a second but lasts 200 ms, so it is a click. The limit itself is long:
// 10999 - 10000 = 999 gives "Click", while 11000 - 10000 = 1000 gives "LongClick".
TEST(PressTimer, ALongClickIsAPressOfASecondOrMoreWhateverTheWallClockSays)
{
    struct Case {
        qint64 pressed, released; // milliseconds since midnight, say
        const char* expected;
    };
    const Case cases[] = {
        {900, 1100, "Click"},         // across a second boundary, 0.2 s
        {59500, 62000, "LongClick"},  // across a minute boundary, 2.5 s
        {10000, 10900, "Click"},
        {10000, 10999, "Click"},
        {10000, 11000, "LongClick"},
        {3599900, 3600100, "Click"},  // across an hour
    };
    qint64 now = 0;
    // The timer reads the time through this lambda, which holds now by reference, so assigning now
    // before Press or Release moves the clock without waiting. now is declared first because the
    // lambda must not outlive it.
    PressTimer timer([&] { return now; });
    for (const Case& c : cases) {
        now = c.pressed;
        timer.Press();
        now = c.released;
        EXPECT_EQ(timer.Release(), c.expected) << c.pressed << " to " << c.released;
    }
    // A release without a press, and a second release, are clicks.
    EXPECT_EQ(timer.Release(), "Click");
}

// A form with one button object (1, press property 1, caption property 2)
// and one plain object (2, a number store as property 1) whose control
// reports mouse-ups.
class TestForm : public PanelForm {
public:
    // Positions and sizes are given in twips, 15 to a pixel: the button's rectangle 150, 150, 600
    // x 300 becomes 10, 10, 40 x 20 pixels. The expected geometries further down depend on these
    // numbers.
    explicit TestForm(PanelShared& shared)
        : PanelForm(shared, "Test", 1500, 1500)
    {
        setObjectName("TestForm");
        button = new QPushButton("B", this);
        AddObject(1, button, "Button", QRect(150, 150, 600, 300), true);
        // The store writes through a pointer to the form's own member, so the press text ("Click"
        // or "LongClick") lands in press and is what the report of property 1 carries.
        AddProperty(1, 1, PanelProperty::TextStore(&press));
        AddProperty(1, 2, PanelProperty::ButtonCaption(button));
        MakeButtonObject(1, 1);
        plain = new QWidget(this);
        // The last argument decides whether the object gives out its layout. With false here,
        // GetObjectLayout answers zeros for object 2, while object 1 gives its real position and
        // size.
        AddObject(2, plain, "Plain", QRect(150, 750, 300, 300), false);
        // Setting the number runs this callback with direction true, which imitates a control that
        // raises its change event on assignment. ReportChange is dropped while the program sets a
        // value and ReportChangeAlways is not. The flag is read at call time, so a test can switch
        // it after the form is built.
        AddProperty(2, 1, PanelProperty::NumberStore(&number, [this](bool direction) {
                        // A control that raises its change event when set.
                        if (direction && always)
                            ReportChangeAlways(2, 1);
                        else if (direction)
                            ReportChange(2, 1);
                    }));
        ReportMouseUps(2);
        // A part of the control (as a list's viewport) whose mouse events
        // are the object's too.
        part = new QWidget(plain);
        // The part lies inside the plain widget, which is 20 x 20 pixels, and takes its own mouse
        // events. Hooking up the plain widget alone would therefore not cover a click on the part.
        part->setGeometry(2, 2, 10, 10);
        ReportMouseUps(2, part);
    }
    // The three widgets are held by raw pointer because Qt's parent relation owns them: the form
    // owns button and plain, and plain owns part. Tests must not delete them.
    QPushButton* button;
    QWidget* plain;
    QWidget* part;
    QString press;
    double number = 0;
    bool always = false;
};

// Members are built in the order written and destroyed in reverse. shared stands before form
// because the form's constructor takes it by reference, and host outlives both because shared
// points at it.
class PanelFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared.MyEngine = &host;
        // The form's press timing follows now instead of real time, so a test holds a button for
        // 1.5 seconds by adding 1500 to now.
        form.Presses().SetClock([this] { return now; });
        form.show();
    }
    RecordingHost host;
    PanelShared shared;
    TestForm form{shared};
    qint64 now = 0;
};

TEST_F(PanelFormTest, AHeldButtonReportsALongClickAndARightReleaseLeavesThePressAlone)
{
    // The left button goes down at 0, the right button clicks at 400 and the left one comes up at
    // 1500. The right click is reported at once, hence first. Had its release used up the pending
    // press, the left release would have been a plain "Click" instead of a "LongClick" of 1500 ms.
    QTest::mousePress(form.button, Qt::LeftButton);
    now += 400;
    QTest::mouseClick(form.button, Qt::RightButton); // another button meanwhile
    now += 1100;
    QTest::mouseRelease(form.button, Qt::LeftButton);
    EXPECT_EQ(host.reports, (std::vector<Report>{RightClicked(1), Changed(1, 1, "LongClick")}));
}

TEST_F(PanelFormTest, ChangesArePausedWhileTheProgramSetsAValue)
{
    // Setting the value runs the store's callback, which calls ReportChange in the middle of the
    // set. The pause swallows that report; without it the host would be told of a change it made
    // itself.
    form.SetGUIObject(2, 1, "3");
    EXPECT_TRUE(host.reports.empty());
    EXPECT_FALSE(form.PauseReport());
    // A text that is no number makes the set fail by exception. The pause has to end on that path
    // as well, or later changes by the user would be lost. The stored number is still 3
    // afterwards.
    EXPECT_THROW(form.SetGUIObject(2, 1, "three"), PanelError);
    EXPECT_FALSE(form.PauseReport());
    EXPECT_EQ(form.GetGUIValue(2, 1), "3");
    form.number = 4; // the user changes it
    // Outside a set the same call goes through. The report carries the value read from the store
    // at that moment, so writing 4 straight into the member is enough to make it "4".
    form.ReportChange(2, 1);
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(2, 1, "4")}));
}

TEST_F(PanelFormTest, AChangeReportedAlwaysIsSentEvenWhileTheProgramSetsAValue)
{
    // The callback now takes the ReportChangeAlways branch, so the report leaves although the set
    // is still running. The pause is over afterwards, just as with the ordinary report.
    form.always = true;
    form.SetGUIObject(2, 1, "5");
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(2, 1, "5")}));
    EXPECT_FALSE(form.PauseReport());
}

TEST_F(PanelFormTest, AControlsMouseUpAndAPartsMouseEventsReportAsTheObject)
{
    // Button 2 is a right click in both modes. Buttons 1 and 4 report nothing normally and a click
    // in info mode, so the mode matters for them alone.
    struct Case {
        short button;
        bool info;
        std::vector<Report> expected;
    };
    const Case cases[] = {
        {2, false, {RightClicked(2)}}, {1, false, {}},          {4, false, {}},
        {2, true, {RightClicked(2)}},  {1, true, {Clicked(2)}}, {4, true, {Clicked(2)}},
    };
    for (const Case& c : cases) {
        shared.InInfoMode = c.info;
        // The host appends to its list, so it is emptied for each row; otherwise a row would also
        // see the reports of the rows before it.
        host.reports.clear();
        form.ControlMouseUp(2, c.button);
        EXPECT_EQ(host.reports, c.expected) << c.button << " " << c.info;
    }
    // The table ends with info mode on. It is switched off so that the real mouse event on the
    // part is judged under the normal rules.
    shared.InInfoMode = false;
    host.reports.clear();
    QTest::mouseClick(form.part, Qt::RightButton);
    EXPECT_EQ(host.reports, (std::vector<Report>{RightClicked(2)}));
}

TEST_F(PanelFormTest, ReportsNamingNothingAreNotSent)
{
    // Object 2 exists but has no property 9, and there is no object 3 or -1. Such reports are
    // dropped quietly rather than raising an error, since they come from event handling and not
    // from a call that could be answered.
    form.ReportChange(2, 9);
    form.ReportChange(3, 1);
    form.MouseUp(3, Qt::RightButton);
    form.MouseUp(-1, Qt::LeftButton);
    EXPECT_TRUE(host.reports.empty());
    // A plain object reports right clicks, and clicks only in info mode.
    QTest::mouseClick(form.plain, Qt::LeftButton);
    // Three clicks give two reports: the left click before info mode is ignored, the right click
    // is reported, and the left click after the switch counts as a click on the object.
    QTest::mouseClick(form.plain, Qt::RightButton);
    shared.InInfoMode = true;
    QTest::mouseClick(form.plain, Qt::LeftButton);
    EXPECT_EQ(host.reports, (std::vector<Report>{RightClicked(2), Clicked(2)}));
}

TEST_F(PanelFormTest, ObjectsThatDoNotExportTheirLayoutGiveZerosAndMovesCarryTheFrames)
{
    // Starting from 1 shows that the zeros are really written to the output arguments and are not
    // just left over.
    Integer l = 1, t = 1, w = 1, h = 1;
    form.GetObjectLayout(2, l, t, w, h);
    EXPECT_EQ((std::vector<int>{l, t, w, h}), (std::vector<int>{0, 0, 0, 0}));
    // The move is an offset in twips, not a target: 150 + 300 = 450 and 150 - 60 = 90, with the
    // size unchanged. Divided by 15 this is the pixel rectangle 30, 6, 40 x 20.
    form.MoveObject(1, 300, -60);
    form.GetObjectLayout(1, l, t, w, h);
    EXPECT_EQ((std::vector<int>{l, t, w, h}), (std::vector<int>{450, 90, 600, 300}));
    EXPECT_EQ(form.button->geometry(), QRect(30, 6, 40, 20));
    // The frame strip is a separate widget found by its name, so it has to be moved along with its
    // object. It starts 50 twips above the button, 90 - 50 = 40, and its pixels are rounded: 40 /
    // 15 = 2.67 gives 3 and 650 / 15 = 43.3 gives 43.
    QWidget* top = form.findChild<QWidget*>("e_n_g_tButton");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->geometry(), QRect(30, 3, 43, 3)); // 450, 40, 650 x 50 twips
}

TEST_F(PanelFormTest, ADetachedOrHostlessFormReportsNothing)
{
    shared.MyEngine = nullptr;
    QTest::mouseClick(form.button, Qt::LeftButton);
    // The host is put back before Detach, so that the silence of the next two clicks can come from
    // Detach alone and not from the missing host.
    shared.MyEngine = &host;
    form.Detach();
    QTest::mouseClick(form.button, Qt::LeftButton);
    QTest::mouseClick(form.button, Qt::RightButton);
    EXPECT_TRUE(host.reports.empty());
}

// A form whose controls report their changes through their signals: a
// slider (object 1, "Change"), a button whose caption is its property
// (object 2, "Click") and a line edit (object 3) by its own signal's name.
class ChangesForm : public PanelForm {
public:
    // Each ReportChanges call names an object, an event and the numbers of the properties to
    // report when it fires. It comes after the control and those properties have been added under
    // the same numbers.
    explicit ChangesForm(PanelShared& shared)
        : PanelForm(shared, "Changes", 3000, 1500)
    {
        slider = new QSlider(Qt::Horizontal, this);
        AddObject(1, slider, "sld", QRect(150, 150, 1500, 300), true);
        AddProperty(1, 1, PanelProperty::Mapped(slider, "value", Conversion::CStr, Conversion::None));
        // The maximum does not change when the slider moves. It is listed with the value under
        // "Change" to show that one event can report several properties, in the order given.
        AddProperty(1, 2, PanelProperty::Mapped(slider, "maximum", Conversion::None, Conversion::None));
        ReportChanges(1, "Change", {1, 2});
        button = new QPushButton("Go", this);
        AddObject(2, button, "btn", QRect(150, 600, 900, 300), true);
        AddProperty(2, 1, PanelProperty::ButtonCaption(button));
        ReportChanges(2, "Click", {1});
        edit = new QLineEdit(this);
        AddObject(3, edit, "txt", QRect(150, 1050, 900, 300), true);
        AddProperty(3, 1, PanelProperty::Mapped(edit, "text", Conversion::CStr, Conversion::CStr));
        ReportChanges(3, "returnPressed", {1});
    }
    QSlider* slider;
    QPushButton* button;
    QLineEdit* edit;
};

TEST(PanelForm, ChangeEventsReportTheirPropertiesWhenTheControlRaisesTheirSignal)
{
    // An event name stands for a list of candidate signals, with the event's own name at the end.
    // A name without known counterparts, such as "StateChange", stands for itself only.
    EXPECT_EQ(PanelForm::ChangeSignals("Change"), (QStringList{"valueChanged", "textChanged", "currentIndexChanged",
                                                               "Change"}));
    EXPECT_EQ(PanelForm::ChangeSignals("Click"), (QStringList{"clicked", "Clicked", "Click"}));
    EXPECT_EQ(PanelForm::ChangeSignals("StateChange"), QStringList{"StateChange"});

    RecordingHost host;
    PanelShared shared;
    shared.MyEngine = &host;
    ChangesForm form(shared);
    form.show();
    // One valueChanged gives two reports: the new value 40 and the maximum, which is 99 by Qt's
    // default. setText on the edit gives none, because that object is tied to returnPressed; its
    // text is reported when Return is pressed.
    form.slider->setValue(40); // as the user's drag does
    QTest::mouseClick(form.button, Qt::LeftButton);
    form.edit->setText("typed");
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_EQ(host.reports, (std::vector<Report>{Changed(1, 1, "40"), Changed(1, 2, "99"), Changed(2, 1, "Go"),
                                                 Changed(3, 1, "typed")}));

    // What the program sets is not reported back.
    host.reports.clear();
    form.SetGUIObject(1, 1, "70");
    form.SetGUIObject(2, 1, "Stop");
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(form.slider->value(), 70);

    // A control without a signal for the event cannot be made to report it.
    EXPECT_THROW(form.ReportChanges(2, "Change", {1}), PanelError);
    // QLineEdit does have textChanged, so "Change" would find a signal there. It is "Scroll" that
    // matches none, and this fails when the form is set up instead of leaving an event that never
    // fires.
    EXPECT_THROW(form.ReportChanges(3, "Scroll", {1}), PanelError);
}

TEST(PanelConversion, TextsBecomeValuesOfThePropertysTypeByTheNumberAndBooleanRules)
{
    struct Case {
        const char* text;
        Conversion conversion;
        QMetaType::Type type;
        QVariant expected; // invalid: refused
    };
    // Whole numbers are rounded half to even: "7.5" gives 8 but "6.5" gives 6. CInt also keeps to
    // 16 bits, so "32767.5" rounds to 32768 and is refused. CBool takes numbers, with "3" becoming
    // true and then 1 for an int. Val is the lenient one: "x" is 0 where the others refuse it.
    const Case cases[] = {
        {"Lamp", Conversion::None, QMetaType::QString, QVariant(QStringLiteral("Lamp"))},
        {" 12 ", Conversion::CStr, QMetaType::QString, QVariant(QStringLiteral(" 12 "))},
        {"7.5", Conversion::None, QMetaType::Int, QVariant(8)},
        {"6.5", Conversion::None, QMetaType::Int, QVariant(6)},
        {"1e3", Conversion::CStr, QMetaType::Int, QVariant(1000)},
        {"1,5", Conversion::None, QMetaType::Int, QVariant()},
        {"", Conversion::None, QMetaType::Int, QVariant()},
        {"40000", Conversion::None, QMetaType::Short, QVariant()},
        {"-1", Conversion::None, QMetaType::UInt, QVariant()},
        {"0.25", Conversion::None, QMetaType::Double, QVariant(0.25)},
        {"1e300", Conversion::None, QMetaType::Float, QVariant()},
        {"true", Conversion::None, QMetaType::Bool, QVariant(true)},
        {"0", Conversion::None, QMetaType::Bool, QVariant(false)},
        {"yes", Conversion::None, QMetaType::Bool, QVariant()},
        {"2.5", Conversion::CInt, QMetaType::Double, QVariant(2.0)},
        {"32767.5", Conversion::CInt, QMetaType::Int, QVariant()},
        {"x", Conversion::CInt, QMetaType::QString, QVariant()},
        {"2.5", Conversion::CDbl, QMetaType::QString, QVariant(QStringLiteral("2.5"))},
        {"FALSE", Conversion::CBool, QMetaType::QString, QVariant(QStringLiteral("False"))},
        {"3", Conversion::CBool, QMetaType::Int, QVariant(1)},
        {"x", Conversion::CBool, QMetaType::Bool, QVariant()},
        {"x", Conversion::Val, QMetaType::Int, QVariant(0)},
        {" 4.5 ", Conversion::Val, QMetaType::Double, QVariant(4.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" " << static_cast<int>(c.conversion) << " "
                                        << QMetaType(c.type).name());
        if (!c.expected.isValid()) {
            EXPECT_THROW(korrin::panel::ValueFromText(c.text, c.conversion, QMetaType(c.type)), PanelError);
            continue;
        }
        const QVariant value = korrin::panel::ValueFromText(c.text, c.conversion, QMetaType(c.type));
        // The type is compared on its own because QVariant's comparison converts between numeric
        // types: an int 2 equals a double 2.0, and a wrong result type would pass unnoticed.
        EXPECT_EQ(value.metaType(), QMetaType(c.type));
        EXPECT_EQ(value, c.expected);
    }
}

TEST(PanelConversion, ValuesBecomeTextsByTheNumberAndBooleanRules)
{
    struct Case {
        QVariant value;
        Conversion conversion;
        const char* expected; // nullptr: refused
    };
    // Doubles are written with at most 15 significant digits, so 0.1 + 0.2 reads "0.3", and floats
    // with 7. A value that has no text under its conversion is refused: 40000 is beyond CInt's 16
    // bits, and infinity is not a number that can be written.
    const Case cases[] = {
        {QVariant(QStringLiteral("Lamp")), Conversion::None, "Lamp"},
        {QVariant(42), Conversion::CStr, "42"},
        {QVariant(0.1 + 0.2), Conversion::None, "0.3"},
        {QVariant(1e20), Conversion::CStr, "1E+20"},
        {QVariant(1.0f / 3.0f), Conversion::None, "0.3333333"},
        {QVariant(true), Conversion::CStr, "True"},
        {QVariant(2.5), Conversion::CInt, "2"},
        {QVariant(QStringLiteral("3.5")), Conversion::CInt, "4"},
        {QVariant(40000), Conversion::CInt, nullptr},
        {QVariant(QStringLiteral("x")), Conversion::CInt, nullptr},
        {QVariant(7), Conversion::CDbl, "7"},
        {QVariant(QStringLiteral("x")), Conversion::CDbl, nullptr},
        {QVariant(0), Conversion::CBool, "False"},
        {QVariant(QStringLiteral("true")), Conversion::CBool, "True"},
        {QVariant(QStringLiteral("maybe")), Conversion::CBool, nullptr},
        {QVariant(QStringLiteral("x")), Conversion::Val, "0"},
        {QVariant(QStringLiteral("12.50")), Conversion::Val, "12.5"},
        {QVariant(std::numeric_limits<double>::infinity()), Conversion::CStr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " "
                                        << static_cast<int>(c.conversion));
        if (!c.expected)
            EXPECT_THROW(korrin::panel::TextFromValue(c.value, c.conversion), PanelError);
        else
            EXPECT_EQ(korrin::panel::TextFromValue(c.value, c.conversion), c.expected);
    }
}

TEST(PanelProperty, AMappedPropertyIsTheControlsQtPropertyThroughItsConversions)
{
    QCheckBox box("Lamp");
    QLabel label;
    label.setObjectName("lblCaption");
    const PanelProperty checked = PanelProperty::Mapped(&box, "checked", Conversion::CBool, Conversion::CBool);
    const PanelProperty text = PanelProperty::Mapped(&label, "text", Conversion::None, Conversion::None);
    const PanelProperty width = PanelProperty::Mapped(&label, "width", Conversion::CStr, Conversion::None);
    // Naming a property the class lacks is not an error yet. The failure comes with the first get
    // or set.
    const PanelProperty missing = PanelProperty::Mapped(&label, "Caption", Conversion::None, Conversion::None);

    EXPECT_EQ(checked.get(), "False");
    checked.set("1");
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(checked.get(), "True");
    // "on" is not a boolean text. The conversion fails before the control is touched, so the box
    // stays checked.
    EXPECT_THROW(checked.set("on"), PanelError);
    EXPECT_TRUE(box.isChecked());

    text.set("Level 40");
    EXPECT_EQ(label.text(), "Level 40");
    EXPECT_EQ(text.get(), "Level 40");

    // A property that cannot be written, and one the class does not have.
    EXPECT_FALSE(width.get().isEmpty());
    // QWidget's width can be read but not written, so the set must raise an error; setProperty by
    // itself would just return false.
    EXPECT_THROW(width.set("30"), PanelError);
    EXPECT_THROW(missing.get(), PanelError);
    EXPECT_THROW(missing.set("x"), PanelError);
    // QObject::setProperty with an unknown name creates a dynamic property. The failed set must
    // not have done that, or a later get would suddenly succeed.
    EXPECT_FALSE(label.property("Caption").isValid());
}

TEST(PanelForm, ArrayMembersBeyondTheSixteenBitRangeFail)
{
    EXPECT_EQ(PanelForm::ArrayObjectId(3, 8), 11);
    // The sum of the base number and the index must fit an Integer. One past the maximum raises an
    // error instead of wrapping round to the number of some other object.
    EXPECT_THROW(PanelForm::ArrayObjectId(std::numeric_limits<Integer>::max(), 1), PanelError);
}

// An application class over the test form, with one implemented function.
class TestApp : public PanelApp {
protected:
    std::unique_ptr<PanelForm> CreateForm(PanelShared& shared) override
    {
        return std::make_unique<TestForm>(shared);
    }
    std::string DescriptionFile() const override { return "/panels/Test.xml"; }
    // Parameters are read from index 1. Names are compared exactly, and those not handled here go
    // on to the base class, which answers "Not implemented".
    std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call) override
    {
        if (call.FuncName == "Twice")
            return NumberResult(2 * NumberParam(call.Params[1]));
        return PanelApp::ApplyImpFunction(call);
    }
};

TEST(PanelApp, ImplementedFunctionsConvertNumbersAndFailuresAreFailedCalls)
{
    struct Case {
        const char* name;
        const char* param;
        const char* expected;
    };
    // There are two kinds of failure. A parameter that is no number, or a result that is not
    // finite (2 * 1e308 exceeds a double), makes the call itself fail. An unknown name is a
    // successful call whose result is the text "Not implemented"; "twice" falls there because case
    // counts.
    const Case cases[] = {
        {"Twice", "2.5", "5"},
        {"Twice", " -0.25 ", "-0.5"},
        {"Twice", "x", "N/A"},
        {"Twice", "", "N/A"},
        {"Twice", "1e308", "N/A"}, // not finite
        {"twice", "1", "Not implemented"},
        {"Other", "1", "Not implemented"},
    };
    TestApp app;
    for (const Case& c : cases) {
        std::string call = korrin::contract::WriteFunctionInfo(c.name, {c.param});
        std::string result;
        // CallPlugin returns false when the call fails. The test then puts in "N/A" itself, so one
        // expected text serves both outcomes.
        if (!CallPlugin([&] { return app.ApplyFunction(call, result); }))
            result = "N/A";
        EXPECT_EQ(result, c.expected) << c.name << "(" << c.param << ")";
    }
}

TEST(PanelApp, ResetForgetsTheHostAndInfoModeAndUnloadsTheForm)
{
    RecordingHost host;
    TestApp app;
    std::string file;
    ASSERT_TRUE(CallPlugin([&] { return app.AppDataXMLFile(file); }));
    EXPECT_EQ(file, "/panels/Test.xml");
    ASSERT_TRUE(CallPlugin([&] { return app.SetKorrin(&host); }));
    ASSERT_TRUE(CallPlugin([&] { return app.SetInfoMode(true); }));
    Integer obj = 1, prop = 2;
    std::string value = "Set";
    ASSERT_TRUE(CallPlugin([&] { return app.SetGUIObject(obj, prop, value); }));

    app.Reset();
    std::string back;
    // The caption was set to "Set" before the reset. Reading "B", the text given in the form's
    // constructor, shows that a new form was created and the old one is gone.
    ASSERT_TRUE(CallPlugin([&] { return app.GetGUIValue(obj, prop, back); }));
    EXPECT_EQ(back, "B");
    ASSERT_TRUE(CallPlugin([&] { return app.ShowGUI(); }));
    QWidget* form = nullptr;
    // The application keeps its form to itself, so the test looks for it among Qt's top-level
    // widgets by object name, taking a visible one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "TestForm" && w->isVisible())
            form = w;
    ASSERT_TRUE(form);
    QTest::mouseClick(form->findChild<QWidget*>("Button"), Qt::LeftButton);
    EXPECT_TRUE(host.reports.empty());
}

} // namespace
