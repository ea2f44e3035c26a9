// The application-description file: written in its exact order (a golden
// file with every kind of element), read with the descendant rule, its
// Booleans and 16-bit numbers, objects whose controls are missing refused
// with their warning; what the tool writes loads into Korrin, and the
// sample panels' descriptions load into the tool.
#include "ComposerTestSupport.h"

#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"
#include "application/clsLayout.h"
#include "application/clsTree.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "core/Singletons.h"

#include <QDirIterator>

namespace korrin::panelcomposer::test {
namespace {

// Gives the type a description derived from its name, so "State" gets "State values", and
// registers it with the application. The returned pointer lets the caller fill in what belongs to
// one kind: a length, values, a range or a tree.
std::shared_ptr<repType> addType(repApplication& app, const QString& name, int kind)
{
    auto type = std::make_shared<repType>();
    type->SetName(name);
    type->SetDescription(name + QStringLiteral(" values"));
    type->SetKind(kind);
    type->SetIsOriginal(true);
    // An Enum is the one kind made non-symbolic, so a text written from fillEveryKind holds both
    // values of this Boolean.
    type->SetIsSymbolic(kind != type_kind::kEnum);
    EXPECT_TRUE(app.AddAppType(type));
    return type;
}

// The type may be null; a test uses that to get a property the writer refuses. Affects starts as
// Self, and callers change it, like the other fields, through the returned pointer after the
// property has joined the object.
std::shared_ptr<repProperty> addProperty(repGUIObject& object, int id, const QString& name,
                                         const std::shared_ptr<repType>& type)
{
    auto p = std::make_shared<repProperty>();
    p->SetID(id);
    p->SetName(name);
    p->SetAppType(type);
    p->SetAffects(affected::kSelf);
    EXPECT_TRUE(object.AddProperty(p));
    return p;
}

// Binds no form control, as writing a description does not need one. The id is the number stored
// in the file, while the tests find an object by its position, counted from 1 in the order of
// these calls.
std::shared_ptr<repGUIObject> addObject(repApplication& app, int id, const QString& name, const QString& engName,
                                        int index, int kind)
{
    auto o = std::make_shared<repGUIObject>();
    o->SetID(id);
    o->SetName(name);
    o->SetEngName(engName);
    o->SetEngCtrlIndx(index);
    o->SetKind(kind);
    // A single control (-1) and element 0 of an array export their layout; a later element such as
    // index 2 does not.
    o->SetExportsLayout(index <= 0);
    EXPECT_TRUE(app.AddGUIObject(o));
    return o;
}

// Every kind of element: the four kinds of type (a tree with a subtree),
// a single control, a control array whose element 2 shares element 0's
// properties, every Affects and flag, and implemented functions.
void fillEveryKind(repApplication& app)
{
    // The order of the calls in this function matters: other tests name its results by position,
    // such as type 4 for Mode, object 4 for Preset_2 and object 5 for Empty. The golden file
    // follows the same order, so a new element belongs there too.
    const auto text = addType(app, QStringLiteral("Text"), type_kind::kString);
    text->SetLength(40);
    const auto state = addType(app, QStringLiteral("State"), type_kind::kEnum);
    state->AddValue(QStringLiteral("On"));
    state->AddValue(QStringLiteral("Off"));
    const auto level = addType(app, QStringLiteral("Level"), type_kind::kRange);
    level->SetMinValue(QStringLiteral("0"));
    level->SetMaxValue(QStringLiteral("100"));
    level->SetDelta(QStringLiteral("0.5"));
    const auto mode = addType(app, QStringLiteral("Mode"), type_kind::kTree);
    mode->SetIsOriginal(false);
    auto tree = std::make_shared<clsTree>();
    tree->SetTreeName(QStringLiteral("Mode"));
    // The second argument names the parent, which has to be in the tree already: Auto and Manual
    // hang below the root Mode, and Eco below Auto, which makes the subtree.
    tree->AddNode(QStringLiteral("Auto"), QStringLiteral("Mode"));
    tree->AddNode(QStringLiteral("Eco"), QStringLiteral("Auto"));
    tree->AddNode(QStringLiteral("Manual"), QStringLiteral("Mode"));
    mode->SetTree(tree);

    const auto on = addObject(app, 1, QStringLiteral("Power"), QStringLiteral("btnOn"), -1, gui_kind::kIn);
    const auto press = addProperty(*on, 1, QStringLiteral("Press"), state);
    press->SetIsDefault(true);
    press->SetVBUpdateProperty(QStringLiteral("Click"));
    const auto caption = addProperty(*on, 2, QStringLiteral("Caption"), text);
    caption->bIsStandard = true;
    caption->strMapsTo = QStringLiteral("text");
    caption->strConversionToString = QStringLiteral("CStr");
    caption->strConversionFromString = QStringLiteral("CStr");
    caption->SetPrefix(QStringLiteral("shows"));
    // Replaces the Self that addProperty set, so that a property with no Affects value is written
    // as well. Value and Setting below cover Env and User.
    caption->SetAffects(affected::kUnset);
    caption->SetInOnly(true);
    const auto layout = on->Layout();
    layout->SetTop(150);
    layout->SetLeft(150);
    layout->SetWidth(1650);
    layout->SetHeight(480);

    const auto slider = addObject(app, 2, QStringLiteral("Dial"), QStringLiteral("sldLevel"), -1, gui_kind::kInOut);
    const auto value = addProperty(*slider, 1, QStringLiteral("Value"), level);
    value->SetSynchronous(true);
    value->SetCanBeChangedExternally(true);
    value->SetAffects(affected::kEnv);
    addProperty(*slider, 2, QStringLiteral("Setting"), mode)->SetAffects(affected::kUser);

    const auto lead = addObject(app, 3, QStringLiteral("Preset_0"), QStringLiteral("btnPreset"), 0, gui_kind::kIn);
    addProperty(*lead, 1, QStringLiteral("Press"), state);
    const auto second = addObject(app, 5, QStringLiteral("Preset_2"), QStringLiteral("btnPreset"), 2, gui_kind::kOut);
    // Its own property is not written: it shares element 0's.
    addProperty(*second, 7, QStringLiteral("Own"), text);
    // Kind 9 is none of the named kinds. It shows how a kind without a text is written, and
    // ReadsBackWhatItWrote has to put it back by hand after reading.
    addObject(app, 6, QStringLiteral("Empty"), QStringLiteral("lblLevel"), -1, 9);

    // The functions come in as a function library's XML and pass through LoadXML rather than
    // setters. One is an ordinary function with a single parameter; the other is a binary operator
    // with two parameters and an empty description.
    const QString functions = QStringLiteral(
        "<Function_Library><Implemented_Functions>"
        "<Implemented_Function><ID>1</ID><Name>Half</Name><Description>Half of X.</Description>"
        "<EngImplementedName>HalfOf</EngImplementedName><ReturnType>Level</ReturnType><BinaryOp>False</BinaryOp>"
        "<Params><Param><ParamName>X</ParamName><ParamType>Level</ParamType></Param></Params>"
        "</Implemented_Function>"
        "<Implemented_Function><ID>2</ID><Name>+</Name><Description/>"
        "<EngImplementedName>plus</EngImplementedName><ReturnType>EngineVariant</ReturnType>"
        "<BinaryOp>True</BinaryOp><Params><Param><ParamName>A</ParamName><ParamType>EngineVariant</ParamType>"
        "</Param><Param><ParamName>B</ParamName><ParamType>EngineVariant</ParamType></Param></Params>"
        "</Implemented_Function></Implemented_Functions></Function_Library>");
    const xml::LoadResult loaded = xml::LoadText(functions);
    // A failed ASSERT leaves just this helper, not the test that called it; the test then goes on
    // with an application that lacks the functions. ASSERT also needs a function returning void,
    // which is why this one gives nothing back.
    ASSERT_TRUE(loaded.ok());
    for (const QDomElement& e : xml::ChildElements(xml::FirstDescendant(loaded.document,
                                                                        QStringLiteral("Implemented_Functions")))) {
        auto f = std::make_shared<repImpFunc>();
        ASSERT_EQ(f->LoadXML(e, nullptr, kImpFuncRules), "");
        ASSERT_TRUE(app.AddImpFunc(f));
    }
}

// A form with a control for every GUI object of the description text.
std::shared_ptr<const DesignForm> formFor(const QDomDocument& description)
{
    // Reads names and indexes from the XML itself and not from a loaded application, so the form
    // does not depend on the loading code under test.
    QString widgets;
    int n = 0;
    for (const QDomElement& o :
         xml::ChildElements(xml::FirstDescendant(description, QStringLiteral("GUI_Objects")))) {
        const QString name = xml::DescendantText(o, QStringLiteral("ENGName"));
        // An object without an EngCtrlIndx counts as a single control, the same default the loader
        // uses.
        const int index = xml::DescendantInt(o, QStringLiteral("EngCtrlIndx"), -1);
        const QString objectName = QStringLiteral("w%1").arg(++n);
        // Elements of an array share one ENGName, so they get a unique object name and carry the
        // shared name and index separately. A single control is found by its object name. The
        // counter moves on for single controls too: in the text of fillEveryKind, Preset_0 becomes
        // w3 and Preset_2 becomes w4.
        widgets += index >= 0 ? WidgetText(QStringLiteral("QWidget"), objectName, 0, 0, 10, 10, name, index)
                              : WidgetText(QStringLiteral("QWidget"), name, 0, 0, 10, 10);
    }
    return FormOf(UiText(widgets));
}

TEST(DescriptionFile, IsWrittenInItsExactOrder)
{
    repApplication app;
    fillEveryKind(app);
    // The comparison is of the whole text, so a change in element order, spelling or a default
    // shows up here. Trimming drops white space around the golden file's content, such as a final
    // line break.
    EXPECT_EQ(DescriptionText(app), ReadText(DataFile(QStringLiteral("every_element.xml"))).trimmed());

    // The parts that only exist when there is something to write.
    repApplication empty;
    EXPECT_EQ(DescriptionText(empty), "<Application/>");
    // With one object and no types or functions, GUI_Objects is the sole section written. Inside
    // the object nothing is left out: ID 0, a layout of zeros and an empty Properties element all
    // appear.
    addObject(empty, 0, QStringLiteral("Bare"), QStringLiteral("bare"), -1, gui_kind::kIn);
    EXPECT_EQ(DescriptionText(empty),
              "<Application><GUI_Objects><GUI_Object><Name>Bare</Name><ENGName>bare</ENGName>"
              "<EngCtrlIndx>-1</EngCtrlIndx><ID>0</ID><Kind>GUI_In</Kind><ENGExportsLayout>True</ENGExportsLayout>"
              "<Layout><Top>0</Top><Left>0</Left><Width>0</Width><Height>0</Height></Layout>"
              "<Properties/></GUI_Object></GUI_Objects></Application>");
}

TEST(DescriptionFile, APropertyWithoutATypeIsNotWritten)
{
    repApplication app;
    const auto o = addObject(app, 1, QStringLiteral("Lamp"), QStringLiteral("lamp"), -1, gui_kind::kOut);
    addProperty(*o, 1, QStringLiteral("Colour"), nullptr);
    QDomDocument doc;
    QString error;
    // The writer gives back a null element instead of a partial description, and the message names
    // the property as object name, dot, property name.
    EXPECT_TRUE(app.SaveXML(doc, error).isNull());
    EXPECT_EQ(error, "The property Lamp.Colour has no type.");
}

TEST(DescriptionFile, ReadsBackWhatItWrote)
{
    repApplication app;
    fillEveryKind(app);
    const QString written = DescriptionText(app);
    const QDomDocument doc = Document(written);
    repApplication read;
    // Has to be in place before the load, so that a warning about a control that was not found is
    // recorded and the check below can see it.
    PromptScope prompts;
    // The temporary form lives until the load has returned. It has a control for each object of
    // the text, so none is dropped and positions in the two applications match.
    ASSERT_EQ(read.LoadFromXML(doc, formFor(doc).get()), "");
    EXPECT_TRUE(prompts->Records().empty());
    // Layouts are not read (the form gives them); element 2 now owns the
    // properties it was written with.
    EXPECT_EQ(read.GUIObject(4)->AppProperty(1)->Name(), "Press");
    EXPECT_EQ(read.AppType(4)->Tree()->TreeName(), "Mode");
    // A kind without a text is written empty and read as an input.
    EXPECT_EQ(read.GUIObject(5)->Kind(), gui_kind::kIn);
    // Kind 9 was written as an empty text and came back as an input. Without restoring it, the
    // second text would hold GUI_In here and differ from the first.
    read.GUIObject(5)->SetKind(app.GUIObject(5)->Kind());
    // Copies the layouts by position, counted from 1, since the form's 10 by 10 controls would
    // otherwise not give the sizes set in fillEveryKind.
    for (int i = 1; i <= read.GUIObjects(); ++i)
        read.GUIObject(i)->SetLayout(app.GUIObject(i)->Layout());
    EXPECT_EQ(DescriptionText(read), written);
}

TEST(DescriptionFile, ReadsEachValueFromTheFirstDescendantOfItsName)
{
    // No Name of its own: the first Name below the object is its first
    // property's. Properties and ID are found below a wrapper element.
    const QString text = QStringLiteral(
        "<Application><Types><Type><ID>5</ID><Name>S</Name><Description/><Symbolic>1</Symbolic><Kind>String</Kind>"
        "<Length>8</Length></Type><Type><ID>9</ID><Name>E</Name><Description/><Symbolic>false</Symbolic>"
        "<Original>FALSE</Original><Kind>Enum</Kind><Values><Val>a</Val><Val>b</Val></Values></Type></Types>"
        "<GUI_Objects><GUI_Object><ENGName>lamp</ENGName><Wrapper><ID>4</ID><Properties><Property><Name>Glow</Name>"
        "<Type>E</Type></Property><Property><Name>Tint</Name><ID>7.4</ID><Type>Missing</Type><Original>False"
        "</Original><Affects>Env</Affects><InOnly>2</InOnly></Property></Properties></Wrapper></GUI_Object>"
        "</GUI_Objects></Application>");
    // The loader keeps an object when its control is found, so the form needs a control with the
    // ENGName used in the text.
    const auto form = FormOf(UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("lamp"), 1, 2, 3, 4)));
    repApplication app;
    ASSERT_EQ(app.LoadFromXML(Document(text), form.get()), "");

    // Types keep their numbers: Korrin's charts name a type by its number.
    ASSERT_EQ(app.AppTypes(), 2);
    EXPECT_EQ(app.AppType(1)->ID(), "5");
    EXPECT_EQ(app.AppType(2)->ID(), "9");
    // A Symbolic of "1" reads as true, and a missing Original counts as true. The second type
    // shows that "false" and "FALSE" both read as false, whatever their case.
    EXPECT_TRUE(app.AppType(1)->IsSymbolic());
    EXPECT_TRUE(app.AppType(1)->IsOriginal());
    EXPECT_FALSE(app.AppType(2)->IsOriginal());
    EXPECT_EQ(app.AppType(2)->Values(), 2);

    ASSERT_EQ(app.GUIObjects(), 1);
    const auto lamp = app.GUIObject(1);
    EXPECT_EQ(lamp->Name(), "Glow");
    // The object's ID is the 4 inside Wrapper, which comes before the ID 7.4 of the second
    // property in document order.
    EXPECT_EQ(lamp->ID(), 4);
    // These are the defaults for elements the text leaves out: index -1, an input, and no exported
    // layout.
    EXPECT_EQ(lamp->EngCtrlIndx(), -1);
    EXPECT_EQ(lamp->Kind(), gui_kind::kIn);
    EXPECT_FALSE(lamp->ExportsLayout());
    EXPECT_EQ(lamp->VBControl(), form->Controls()[0]);
    ASSERT_EQ(lamp->Properties(), 2);
    const auto glow = lamp->AppProperty(1);
    // Glow has no ID and gets 0, and no Affects and gets User. Its type is looked up by the name
    // E, which is the second type, although that type's number is 9.
    EXPECT_EQ(glow->ID(), 0);
    EXPECT_EQ(glow->AppType(), app.AppType(2));
    EXPECT_TRUE(glow->IsOriginal());
    EXPECT_EQ(glow->Affects(), affected::kUser);
    const auto tint = lamp->AppProperty(2);
    // A fraction is accepted and 7.4 becomes 7. A type name that matches no type leaves the
    // property without a type and does not fail the load, though such a property could not be
    // written again.
    EXPECT_EQ(tint->ID(), 7);
    EXPECT_EQ(tint->AppType(), nullptr);
    EXPECT_FALSE(tint->IsOriginal());
    EXPECT_EQ(tint->Affects(), affected::kEnv);
    // A number other than 0 counts as true, here 2.
    EXPECT_TRUE(tint->InOnly());
}

TEST(DescriptionFile, RefusesBooleansAndNumbersItCannotRead)
{
    // The numbers are 16-bit, from -32768 to 32767: 40000 lies above the range and -32769 one
    // below it. Words such as "yes" and "maybe" are not Booleans. The expected message holds both
    // the element's name and its text, so a user can find the place in the file.
    const struct {
        const char* object;
        const char* fault;
    } cases[] = {
        {"<ENGName>x</ENGName><ID>40000</ID>", "\"ID\" holds \"40000\""},
        {"<ENGName>x</ENGName><ID>one</ID>", "\"ID\" holds \"one\""},
        {"<ENGName>x</ENGName><EngCtrlIndx>-32769</EngCtrlIndx>", "\"EngCtrlIndx\" holds \"-32769\""},
        {"<ENGName>x</ENGName><ENGExportsLayout>yes</ENGExportsLayout>", "\"ENGExportsLayout\" holds \"yes\""},
        {"<ENGName>x</ENGName><Properties><Property><Default>maybe</Default></Property></Properties>",
         "\"Default\" holds \"maybe\""},
        {"<ENGName>x</ENGName><Properties><Property><ID>1e9</ID></Property></Properties>", "\"ID\" holds \"1e9\""},
    };
    // Holds the control x that the cases name, so an object is not dropped for want of its control
    // before its values are judged.
    const auto form = FormOf(UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("x"), 0, 0, 1, 1)));
    for (const auto& c : cases) {
        repApplication app;
        const QString text = QStringLiteral("<Application><GUI_Objects><GUI_Object>%1</GUI_Object></GUI_Objects>"
                                            "</Application>")
                                 .arg(QLatin1String(c.object));
        const QString error = app.LoadFromXML(Document(text), form.get());
        EXPECT_TRUE(error.contains(QLatin1String(c.fault))) << c.object << ": " << error.toStdString();
    }

    // Required elements of types and functions.
    const QString noKind = QStringLiteral("<Application><Types><Type><ID>1</ID><Name>T</Name><Description/>"
                                          "<Symbolic>True</Symbolic></Type></Types></Application>");
    repApplication app;
    // No form is passed, as neither of these texts has GUI objects. A type without a Kind stops
    // the load with a message and is given no default.
    EXPECT_TRUE(app.LoadFromXML(Document(noKind), nullptr).contains(QLatin1String("\"Kind\" is missing")));
    // Repeats one parameter six times, one more than the five a function may have.
    const QString sixParams = QStringLiteral(
        "<Application><Implemented_Functions><Implemented_Function><ID>1</ID><Name>F</Name><Description/>"
        "<ReturnType>T</ReturnType><Params>%1</Params></Implemented_Function></Implemented_Functions></Application>")
                                  .arg(QStringLiteral("<Param><ParamName>p</ParamName><ParamType>T</ParamType></Param>")
                                           .repeated(6));
    EXPECT_TRUE(app.LoadFromXML(Document(sixParams), nullptr).contains(QLatin1String("more than 5 parameters")));
}

TEST(DescriptionFile, AnObjectWhoseControlIsNotOnTheFormIsRefusedWithItsWarning)
{
    // Lamp, Single and Key_0 have controls on the form below; Key_3 does not, although element 0
    // of the same array is there. Single leaves out its index, which then reads as -1.
    const QString text = QStringLiteral(
        "<Application><GUI_Objects>"
        "<GUI_Object><Name>Lamp</Name><ENGName>lamp</ENGName><EngCtrlIndx>-1</EngCtrlIndx><ID>1</ID></GUI_Object>"
        "<GUI_Object><Name>Key_3</Name><ENGName>key</ENGName><EngCtrlIndx>3</EngCtrlIndx><ID>2</ID></GUI_Object>"
        "<GUI_Object><Name>Single</Name><ENGName>single</ENGName><ID>3</ID></GUI_Object>"
        "<GUI_Object><Name>Key_0</Name><ENGName>key</ENGName><EngCtrlIndx>0</EngCtrlIndx><ID>4</ID></GUI_Object>"
        "</GUI_Objects></Application>");
    const auto form = FormOf(UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("lamp"), 0, 0, 1, 1)
                                    + WidgetText(QStringLiteral("QLabel"), QStringLiteral("k0"), 0, 0, 1, 1,
                                                 QStringLiteral("key"), 0)
                                    + WidgetText(QStringLiteral("QLabel"), QStringLiteral("single"), 0, 0, 1, 1)));
    PromptScope prompts;
    repApplication app;
    // A control that was not found is no load error: the result is an empty string, the object is
    // skipped with a warning, and the objects after it are still read.
    ASSERT_EQ(app.LoadFromXML(Document(text), form.get()), "");
    ASSERT_EQ(app.GUIObjects(), 3);
    // Single was third in the file and is second here, because a refused object leaves no gap in
    // the positions.
    EXPECT_EQ(app.GUIObject(2)->Name(), "Single");
    EXPECT_EQ(app.GUIObject(2)->EngCtrlIndx(), -1);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, "GUI object Key_3 should be matched with\r\nVB control key(3) but the control was "
                                    "not found.\r\nObject is not loaded!");
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_EQ(prompts->Last().title, "PanelComposer");

    // Without a form no object finds its control; outside an array no index
    // is named.
    prompts->Clear();
    // The same text gives four refusals now, one warning for each object. The first warning runs
    // straight from the control name lamp to "but", with no index in brackets.
    repApplication none;
    ASSERT_EQ(none.LoadFromXML(Document(text), nullptr), "");
    EXPECT_EQ(none.GUIObjects(), 0);
    ASSERT_EQ(prompts->Records().size(), 4u);
    EXPECT_TRUE(prompts->Records()[0].text.contains(QLatin1String("VB control lamp but")));
}

TEST(DescriptionFile, ReadsTheRoutineNameInEitherSpelling)
{
    // The argument fills both the opening and the closing tag. The result of LoadXML is checked
    // inside, so a name comes from a function that was read without an error.
    const auto read = [](const char* element) {
        const QString text = QStringLiteral("<Implemented_Function><ID>3</ID><Name>F</Name><Description/>"
                                            "<%1>routine</%1><ReturnType>T</ReturnType></Implemented_Function>")
                                 .arg(QLatin1String(element));
        repImpFunc f;
        EXPECT_EQ(f.LoadXML(Document(text).documentElement(), nullptr, kImpFuncRules), "");
        return f.ImpName();
    };
    EXPECT_EQ(read("ENGImplementedName"), "routine");
    EXPECT_EQ(read("EngImplementedName"), "routine");

    // Written as the description spells it.
    repImpFunc f;
    f.LoadXML(Document(QStringLiteral("<F><ID>1</ID><Name>N</Name><Description/><EngImplementedName>r"
                                      "</EngImplementedName><ReturnType>T</ReturnType></F>"))
                  .documentElement(),
              nullptr, kImpFuncRules);
    QDomDocument doc;
    // Writing follows kImpFuncLayout, not the order that was read: the routine name moves ahead of
    // Description, and its tag turns from Eng to ENG. BinaryOp and Params were absent from the
    // input and are written all the same, as False and as an empty element.
    EXPECT_EQ(xml::ElementText(f.SaveXML(doc, kImpFuncLayout)),
              "<Implemented_Function><ID>1</ID><Name>N</Name><ENGImplementedName>r</ENGImplementedName>"
              "<Description/><BinaryOp>False</BinaryOp><ReturnType>T</ReturnType><Params/>"
              "</Implemented_Function>");
}

class KorrinReadsTheDescription : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so what the singletons hold does not reach the next test.
    void TearDown() override { Singletons::Release(); }
};

TEST_F(KorrinReadsTheDescription, WrittenByTheTool)
{
    repApplication app;
    fillEveryKind(app);
    PromptScope prompts;
    // Inside this namespace a plain repApplication is the tool's class, so Korrin's own class of
    // that name has to be qualified. Its load takes no form.
    korrin::repApplication korrinApp;
    ASSERT_EQ(korrinApp.LoadFromXML(Document(DescriptionText(app))), "");
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(korrinApp.GUIObjects(), app.GUIObjects());
    const auto dial = korrinApp.GUIObject(2);
    EXPECT_EQ(dial->strName(), "Dial");
    ASSERT_EQ(dial->AppProperties(), 2);
    EXPECT_EQ(dial->AppProperty(1)->Name(), "Value");
    EXPECT_EQ(dial->AppProperty(1)->AppType()->Name(), "Level");
    EXPECT_EQ(dial->AppProperty(1)->Affects(), affected::kEnv);
    EXPECT_EQ(dial->AppProperty(2)->AppType()->Kind(), type_kind::kTree);
    EXPECT_EQ(korrinApp.GetAppTypeByName(QStringLiteral("State"), false)->Values(), 2);
    // Korrin takes the layout from the file, unlike the tool: 1650 is the width fillEveryKind gave
    // the first object.
    EXPECT_EQ(korrinApp.GUIObject(1)->Layout()->Width(), 1650);
}

TEST(DescriptionFile, TheSamplePanelsDescriptionsLoadIntoTheTool)
{
    int samples = 0;
    QDirIterator it(QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../Source"), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const xml::LoadResult loaded = xml::LoadFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // The folder tree may hold XML of other kinds. The root element decides what counts as a
        // description, and the rest is passed over without being counted.
        if (loaded.document.documentElement().tagName() != QLatin1String("Application"))
            continue;
        ++samples;
        PromptScope prompts;
        repApplication app;
        ASSERT_EQ(app.LoadFromXML(loaded.document, formFor(loaded.document).get()), "") << path.toStdString();
        EXPECT_TRUE(prompts->Records().empty()) << path.toStdString();
        // formFor supplies a control for each object, so an object missing from the model would
        // mean that the loader dropped it.
        EXPECT_EQ(app.GUIObjects(),
                  static_cast<int>(xml::ChildElements(xml::FirstDescendant(loaded.document,
                                                                           QStringLiteral("GUI_Objects")))
                                       .size()))
            << path.toStdString();
        EXPECT_GT(app.AppTypes(), 0) << path.toStdString();
        // What the tool writes of it reads back to the same text.
        const QString written = DescriptionText(app);
        ASSERT_FALSE(written.isEmpty()) << path.toStdString();
        repApplication again;
        ASSERT_EQ(again.LoadFromXML(Document(written), formFor(loaded.document).get()), "");
        // Reading takes no layouts from the file, so they are copied from the first load before
        // the two texts are compared.
        for (int i = 1; i <= again.GUIObjects(); ++i)
            again.GUIObject(i)->SetLayout(app.GUIObject(i)->Layout());
        EXPECT_EQ(DescriptionText(again), written) << path.toStdString();
    }
    // Guards against a pass with nothing checked: if the folder were missing or empty, the loop
    // would not run at all and would report no failure.
    EXPECT_GE(samples, 7);
}

} // namespace
} // namespace korrin::panelcomposer::test
