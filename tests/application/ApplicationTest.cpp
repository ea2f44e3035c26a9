/*
 * Checks how an application model is loaded from an XML description, searched, extended and
 * reduced. LoadFromXML gives an empty text on success and a message on failure, so most tests
 * first assert an empty result and then read the lists, whose positions start at 1. Tests of whole
 * descriptions work on the application held by the repository singleton, which the base fixture
 * releases after each case; several tests of adding items build a local repApplication instead.
 * Warnings are counted over the whole test, so an expected number is a running total unless the
 * prompts are cleared in between.
 */
#include "AppTestSupport.h"

#include "application/clsLayout.h"
#include "application/clsTree.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/repRepository.h"

#include <QStringList>

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

// Adds the application under test to the base fixture, with two ways of loading it and a text form
// of its lists for comparisons.
class ApplicationTest : public AppModelTest {
protected:
    // Looked up anew on each call. The reference must not be kept beyond the test, since TearDown
    // releases the managers.
    repApplication& app() { return *Singletons::Get<repRepository>().Application(); }

    QString LoadFixture()
    {
        // The data directory is a string literal supplied by a macro, joined to the file name at
        // compile time.
        const xml::LoadResult r = xml::LoadFile(QStringLiteral(KORRIN_TEST_DATA_DIR "/full_app.xml"));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return app().LoadFromXML(r.document);
    }
    // Two kinds of failure stay apart here: text that is not well-formed XML fails an expectation
    // inside ParseDocument, while a well-formed but unacceptable description comes back as the
    // returned message.
    QString LoadText(const QString& text) { return app().LoadFromXML(ParseDocument(text)); }

    // One line per list: the IDs and names of every item, for comparing whole models.
    QString Dump()
    {
        // Items appear in list order, so a comparison of two dumps also notices a changed order.
        // Properties, methods and layouts are left out and need checks of their own.
        repApplication& a = app();
        QStringList lines;
        QStringList items;
        for (int i = 1; i <= a.AppTypes(); ++i)
            items << a.AppType(i)->ID() + QLatin1Char(':') + a.AppType(i)->Name();
        // The label ends in a space that stays when the list is empty, which is why expected texts
        // contain "classes " directly followed by a line break.
        lines << QStringLiteral("types ") + items.join(QLatin1Char(' '));
        items.clear();
        for (int i = 1; i <= a.Classes(); ++i)
            items << a.Class(i)->ID() + QLatin1Char(':') + a.Class(i)->Name();
        lines << QStringLiteral("classes ") + items.join(QLatin1Char(' '));
        items.clear();
        for (int i = 1; i <= a.GUIObjects(); ++i)
            items << a.GUIObject(i)->ID() + QLatin1Char(':') + a.GUIObject(i)->strName();
        lines << QStringLiteral("gui ") + items.join(QLatin1Char(' '));
        items.clear();
        for (int i = 1; i <= a.IntObjects(); ++i)
            items << a.IntObject(i)->ID() + QLatin1Char(':') + a.IntObject(i)->Name();
        lines << QStringLiteral("internal ") + items.join(QLatin1Char(' '));
        items.clear();
        // A library also shows its number of functions after a slash, as in "ID9001:GUIApp/2", so
        // a dump reveals a library that was emptied but kept.
        for (int i = 1; i <= a.FuncLibs(); ++i)
            items << a.FuncLib(i)->ID() + QLatin1Char(':') + a.FuncLib(i)->Name() + QLatin1Char('/')
                         + QString::number(a.FuncLib(i)->ImpFuncs());
        lines << QStringLiteral("libraries ") + items.join(QLatin1Char(' '));
        return lines.join(QLatin1Char('\n'));
    }
};

// Walks through each section of the fixture file once. Many checks compare shared pointers rather
// than names, which proves that references were resolved to the very objects in the model's lists
// and not to equal copies.
TEST_F(ApplicationTest, FixtureLoadsIntoACompleteModel)
{
    ASSERT_EQ(LoadFixture(), QString());
    EXPECT_EQ(Warnings(), 0);
    // The types keep the order of the description, not that of their numbers (1, 5, 3, 4), and the
    // built-in EngineVariant with number 0 follows them.
    EXPECT_EQ(Dump(), QStringLiteral("types ID10001:Text20 ID10005:Color ID10003:Level ID10004:Vehicle ID10000:EngineVariant\n"
                                     "classes ID3002:Vessel\n"
                                     "gui ID1007:Switch ID1008:Display\n"
                                     "internal ID2001:Tank ID2004:Valve\n"
                                     "libraries ID9001:GUIApp/2"));
    repApplication& a = app();
    // The entry in the list is the shared built-in object itself, so code may recognise it by
    // comparing pointers.
    EXPECT_EQ(a.AppType(5), repType::BuiltInEngineVariant());

    // Types of every kind.
    const auto color = a.GetAppTypeByName(QStringLiteral("Color"), true);
    // Asserted rather than expected, so that the test stops before reading a value at a position
    // that does not exist.
    ASSERT_EQ(color->Values(), 3);
    EXPECT_EQ(color->Value(2), QStringLiteral("Green"));
    EXPECT_TRUE(color->IsSymbolic());
    const auto level = a.GetAppTypeByID(QStringLiteral("ID10003"));
    EXPECT_EQ(level->Name(), QStringLiteral("Level"));
    EXPECT_FALSE(level->IsOriginal());
    EXPECT_EQ(level->ValidityFunction(), QStringLiteral("CheckLevel"));
    EXPECT_EQ(level->MaxValue(), QStringLiteral("10"));
    const auto vehicle = a.GetAppTypeByName(QStringLiteral("Vehicle"), true);
    ASSERT_NE(vehicle->Tree(), nullptr);
    EXPECT_EQ(vehicle->Tree()->TreeName(), QStringLiteral("Vehicle"));
    EXPECT_TRUE(vehicle->Tree()->AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Vehicle")));
    EXPECT_EQ(a.GetAppTypeByName(QStringLiteral("Text20"), true)->Length(), 20);

    // Classes by ID and by name.
    const auto vessel = a.GetClassByName(QStringLiteral("Vessel"));
    ASSERT_NE(vessel, nullptr);
    EXPECT_EQ(a.GetClassByID(QStringLiteral("ID3002")), vessel);
    // Names of classes are matched with regard to case.
    EXPECT_EQ(a.GetClassByName(QStringLiteral("vessel")), nullptr);
    EXPECT_EQ(vessel->Properties(), 2);
    // The property's type is the same object that the look-up by ID returned above, so a change to
    // the type is seen through both.
    EXPECT_EQ(vessel->AppProperty(1)->AppType(), level);
    EXPECT_EQ(vessel->Methods(), 1);

    // GUI objects with properties, methods, layout and class.
    const auto sw = a.GetGuiObjectByID(QStringLiteral("ID1007"));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->Kind(), app_kind::kGuiIn);
    ASSERT_EQ(sw->Properties(), 2);
    EXPECT_EQ(sw->AppProperty(1)->AppType(), color);
    EXPECT_TRUE(sw->AppProperty(1)->IsDefault());
    EXPECT_TRUE(sw->AppProperty(1)->IsOriginal()); // "Original" is not read
    EXPECT_EQ(sw->AppProperty(2)->Affects(), affects::kEnv);
    EXPECT_EQ(sw->PropertyValue(1), QStringLiteral("Red"));
    ASSERT_EQ(sw->Methods(), 1);
    // Methods are addressed by their plain number, unlike objects, whose IDs are texts such as
    // "ID1007".
    EXPECT_EQ(sw->GetMethodByID(1)->Params(), 2);
    EXPECT_EQ(sw->GetMethodByID(1)->ParamType(1), level);
    EXPECT_EQ(sw->Layout()->Left(), 20.5);
    const auto display = a.GetGuiObjectByID(QStringLiteral("ID1008"));
    EXPECT_EQ(display->Kind(), app_kind::kGuiObject);
    EXPECT_TRUE(display->IsExternal());
    EXPECT_EQ(display->Class(), vessel);
    EXPECT_EQ(display->Properties(), 2);

    // Internal objects.
    const auto tank = a.GetIntObjectByID(QStringLiteral("ID2001"));
    EXPECT_EQ(tank->FullName(), QStringLiteral("Tank :: Vessel"));
    EXPECT_FALSE(tank->IsOriginal());
    const auto valve = a.GetIntObjectByID(QStringLiteral("ID2004"));
    EXPECT_TRUE(valve->IsOriginal());
    EXPECT_EQ(valve->OwnerID(), QStringLiteral("ID2001"));
    EXPECT_EQ(valve->AppProperty(1)->AppType(), vehicle);
    EXPECT_EQ(valve->Layout()->Height(), 4.0);

    // Any object but a class by its ID.
    EXPECT_EQ(a.GetAppObjectByID(QStringLiteral("ID1007")), sw);
    EXPECT_EQ(a.GetAppObjectByID(QStringLiteral("ID2004")), valve);
    // ID3002 does exist, as the class Vessel found above; the null result shows that classes are
    // left out of this look-up.
    EXPECT_EQ(a.GetAppObjectByID(QStringLiteral("ID3002")), nullptr);

    // The GUI application's own functions.
    const auto gui = a.GUIFuncLib();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(a.GetFuncLibByName(QStringLiteral("GUIApp")), gui);
    EXPECT_EQ(a.GetFuncLibByID(QStringLiteral("ID9001")), gui);
    const auto add = gui->GetImpFuncByID(1);
    EXPECT_TRUE(add->IsBinaryOp());
    EXPECT_EQ(add->ReturnType(), level);
    EXPECT_EQ(add->ParamName(2), QStringLiteral("b"));
    EXPECT_EQ(add->FuncLib(), gui);
    EXPECT_EQ(gui->ImpFunc(2)->Params(), 0);

    ASSERT_NE(a.Layout(), nullptr);
    EXPECT_EQ(a.Layout()->Width(), 640.0);
    // The new number is one above the highest in use: the numbers are 1, 5, 3, 4 and 0, so the
    // answer is 5 + 1 = 6.
    EXPECT_EQ(a.GetNewTypeID(), 6);
}

// Covers what happens when a type cannot be found: the look-ups fall back to EngineVariant, and a
// warning depends on how the type was asked for.
TEST_F(ApplicationTest, TypeLookups)
{
    // Property P has no Type at all, while Q and R both name the type Speed, which the description
    // does not define.
    ASSERT_EQ(LoadText(QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>A</Name><ID>1</ID><Kind>GUI_In</Kind>"
                                      "<Properties><Property><ID>1</ID><Name>P</Name></Property>"
                                      "<Property><ID>2</ID><Name>Q</Name><Type>Speed</Type></Property>"
                                      "<Property><ID>3</ID><Name>R</Name><Type>Speed</Type></Property>"
                                      "</Properties></GUI_Object></GUI_Objects></Application>")),
              QString());
    repApplication& a = app();
    ASSERT_EQ(a.AppTypes(), 1); // EngineVariant alone
    const auto o = a.GUIObject(1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(o->AppProperty(i)->AppType(), repType::BuiltInEngineVariant());
    EXPECT_EQ(Warnings(), 2); // one per property naming an unknown type
    // Neither a miss by ID nor a miss by name with the second argument false adds a warning, so
    // the total below stays at 2.
    EXPECT_EQ(a.GetAppTypeByID(QStringLiteral("ID10077")), repType::BuiltInEngineVariant());
    EXPECT_EQ(a.GetAppTypeByName(QStringLiteral("Nope"), false), repType::BuiltInEngineVariant());
    EXPECT_EQ(Warnings(), 2);
    // EngineVariant has number 0, so the first free number in a model without other types is 1.
    EXPECT_EQ(a.GetNewTypeID(), 1);

    // A model without any type still answers EngineVariant, never nothing.
    repApplication empty;
    // Finding EngineVariant by name is no miss even in a model that was never loaded. Of these two
    // look-ups only the one for X warns, which takes the total from 2 to 3.
    EXPECT_EQ(empty.GetAppTypeByName(QStringLiteral("EngineVariant"), true), repType::BuiltInEngineVariant());
    EXPECT_EQ(empty.GetAppTypeByName(QStringLiteral("X"), true), repType::BuiltInEngineVariant());
    EXPECT_EQ(Warnings(), 3);
}

// A description may define a type with the name of the built-in one. Both then stand in the list,
// and the described one takes precedence because it comes first.
TEST_F(ApplicationTest, DescriptionTypeNamedEngineVariantComesFirst)
{
    ASSERT_EQ(LoadText(QStringLiteral("<Application><Types><Type><ID>2</ID><Name>EngineVariant</Name><Description/>"
                                      "<Symbolic>False</Symbolic><Kind>String</Kind><Length>9</Length></Type></Types>"
                                      "</Application>")),
              QString());
    repApplication& a = app();
    ASSERT_EQ(a.AppTypes(), 2);
    EXPECT_EQ(a.GetAppTypeByName(QStringLiteral("EngineVariant"), true), a.AppType(1));
    // The length of 9 comes from the description and confirms that position 1 holds the described
    // type, not the built-in one.
    EXPECT_EQ(a.AppType(1)->Length(), 9);
    // The fallback for an unknown name follows the same precedence: it gives the described
    // EngineVariant here, so callers must not assume that a miss yields the built-in object.
    EXPECT_EQ(a.GetAppTypeByName(QStringLiteral("Missing"), true), a.AppType(1));
}

TEST_F(ApplicationTest, NewTypeNumbers)
{
    // The numbers 1, 5, 3 are out of order on purpose: counting the types or looking at the last
    // one would give a number other than the expected 6.
    ASSERT_EQ(LoadText(QStringLiteral("<Application><Types>"
                                      "<Type><ID>1</ID><Name>A</Name><Description/><Symbolic>0</Symbolic><Kind>X</Kind></Type>"
                                      "<Type><ID>5</ID><Name>B</Name><Description/><Symbolic>0</Symbolic><Kind>X</Kind></Type>"
                                      "<Type><ID>3</ID><Name>C</Name><Description/><Symbolic>0</Symbolic><Kind>X</Kind></Type>"
                                      "</Types></Application>")),
              QString());
    EXPECT_EQ(app().GetNewTypeID(), 6);
    // Number 999 is the last one that the scheme allows. With ID10999 taken there is no number
    // above the highest, so the result is -1 with a warning, although lower numbers are still
    // free.
    auto last = std::make_shared<repType>();
    last->SetID(QStringLiteral("ID10999"));
    app().AddAppType(last);
    EXPECT_EQ(app().GetNewTypeID(), -1);
    EXPECT_EQ(Warnings(), 1);
}

// A library gets its ID when it is added, one above the highest number in use. Covers removals,
// the end of the number range and the limit on the number of libraries.
TEST_F(ApplicationTest, LibraryIDsStayDistinctAfterRemovals)
{
    repApplication a;
    // The test holds its own share of each library, so a library can still be inspected after the
    // application has let go of it.
    std::vector<std::shared_ptr<repFuncLib>> libs;
    for (int i = 0; i < 3; ++i) {
        libs.push_back(std::make_shared<repFuncLib>());
        libs.back()->SetName(QStringLiteral("L%1").arg(i + 1));
        ASSERT_TRUE(a.AddFuncLib(libs.back()));
    }
    EXPECT_EQ(libs[0]->ID(), QStringLiteral("ID9001"));
    EXPECT_EQ(libs[1]->ID(), QStringLiteral("ID9002"));
    // Leaves ID9002 and ID9003 in the list. A number taken from the count would be 2 + 1 = 3 and
    // collide with L3; the highest number plus one gives 4.
    a.DeleteFuncLib(*libs[0]);
    auto fourth = std::make_shared<repFuncLib>();
    ASSERT_TRUE(a.AddFuncLib(fourth));
    EXPECT_EQ(fourth->ID(), QStringLiteral("ID9004")); // not ID9003, which L3 holds
    EXPECT_EQ(a.GetFuncLibByID(QStringLiteral("ID9003")), libs[2]);
    EXPECT_EQ(a.GetFuncLibByName(QStringLiteral("L1")), nullptr);

    // Deleting releases the library's functions.
    libs[1]->AddImpFunc(std::make_shared<repImpFunc>());
    a.DeleteFuncLib(*libs[1]);
    EXPECT_EQ(libs[1]->ImpFuncs(), 0);
    // L3 and the fourth library remain.
    EXPECT_EQ(a.FuncLibs(), 2);

    // A number past 999 would leave the ID scheme: refused.
    fourth->SetID(QStringLiteral("ID9999"));
    auto beyond = std::make_shared<repFuncLib>();
    // Only two libraries are in the list, so this refusal comes from the number and not from the
    // list limit. The refused library keeps its empty ID.
    EXPECT_FALSE(a.AddFuncLib(beyond));
    EXPECT_EQ(beyond->ID(), QString());
    EXPECT_EQ(a.FuncLibs(), 2);
    EXPECT_EQ(Warnings(), 1);
    // Puts the number back so that the loop below has room to count up from ID9004; with ID9999
    // still in place its first addition would be refused.
    fourth->SetID(QStringLiteral("ID9004"));
    // Starts the count of warnings again at 0 for the second half of the test.
    prompts->Clear();

    // Fills the list exactly to its limit, which must work without a warning; the one library
    // after that is refused because the list is full.
    while (a.FuncLibs() < repApplication::kMaxFuncLibs)
        ASSERT_TRUE(a.AddFuncLib(std::make_shared<repFuncLib>()));
    EXPECT_EQ(Warnings(), 0);
    auto extra = std::make_shared<repFuncLib>();
    EXPECT_FALSE(a.AddFuncLib(extra));
    EXPECT_EQ(extra->ID(), QString());
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(ApplicationTest, GuiLibraryExistsExactlyWhenTheSectionDoes)
{
    // An empty section is enough to create the library, with no functions in it. Callers can
    // therefore tell "no functions" from "no section" by the null pointer.
    ASSERT_EQ(LoadText(QStringLiteral("<Application><Implemented_Functions/></Application>")), QString());
    ASSERT_NE(app().GUIFuncLib(), nullptr);
    EXPECT_EQ(app().GUIFuncLib()->ImpFuncs(), 0);
    EXPECT_EQ(app().GUIFuncLib()->ID(), QStringLiteral("ID9001"));
    // Loading again without the section also removes the library left by the first load.
    ASSERT_EQ(LoadText(QStringLiteral("<Application/>")), QString());
    EXPECT_EQ(app().GUIFuncLib(), nullptr);
    EXPECT_EQ(app().FuncLibs(), 0);
    EXPECT_EQ(app().Layout(), nullptr);
}

TEST_F(ApplicationTest, SecondLoadReplacesEverything)
{
    ASSERT_EQ(LoadFixture(), QString());
    // These shared pointers outlive the second load and show what becomes of objects that someone
    // still holds.
    const auto oldLibrary = app().GUIFuncLib();
    const auto oldFunction = oldLibrary->ImpFunc(1);
    // This library is added by hand and comes from no description, yet the next load must drop it
    // as well.
    auto userLib = std::make_shared<repFuncLib>();
    app().AddFuncLib(userLib);
    ASSERT_EQ(LoadText(QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>Only</Name><ID>1</ID>"
                                      "<Kind>GUI_In</Kind></GUI_Object></GUI_Objects></Application>")),
              QString());
    // The number 1 of a GUI object in the description becomes the ID ID1001. The empty library
    // list shows that both the GUI library and the added one are gone.
    EXPECT_EQ(Dump(), QStringLiteral("types ID10000:EngineVariant\nclasses \ngui ID1001:Only\ninternal \nlibraries "));
    EXPECT_EQ(app().GUIFuncLib(), nullptr);
    EXPECT_EQ(oldLibrary->ImpFuncs(), 0); // released
    EXPECT_EQ(oldFunction->Name(), QStringLiteral("Add")); // still valid for a term holding it
}

// A load that fails must return a message and change nothing. Each case breaks one rule of the
// description, and the model from the fixture file is compared afterwards.
TEST_F(ApplicationTest, MalformedDescriptionLeavesThePreviousModel)
{
    ASSERT_EQ(LoadFixture(), QString());
    const QString before = Dump();
    // Kept for a comparison by pointer below: a model rebuilt with equal contents would pass the
    // comparison of dumps but not this one.
    const auto sw = app().GetGuiObjectByID(QStringLiteral("ID1007"));

    QString manyObjects;
    // One object more than the limit of 200. The IDs 1 to 201 all lie within 0 to 999, so the
    // number of objects is the only rule broken.
    for (int i = 1; i <= 201; ++i)
        manyObjects += QStringLiteral("<GUI_Object><Name>O</Name><ID>%1</ID><Kind>GUI_In</Kind></GUI_Object>").arg(i);
    // Each row has a label for failure output, the description to load and a part of the expected
    // message. Most of these parts name the list and the position of the faulty item, counted from
    // 1.
    const struct {
        const char* name;
        QString text;
        const char* mentions;
    } cases[] = {
        {"type without Kind",
         QStringLiteral("<Application><Types><Type><ID>1</ID><Name>A</Name><Description/><Symbolic>0</Symbolic>"
                        "</Type></Types></Application>"),
         "Types item 1"},
        {"property without Name",
         QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>A</Name><ID>1</ID><Kind>GUI_In</Kind>"
                        "<Properties><Property><ID>1</ID></Property></Properties></GUI_Object></GUI_Objects></Application>"),
         "Properties item 1"},
        {"class with a text ID",
         QStringLiteral("<Application><Classes><Class><ID>one</ID><Name>C</Name></Class></Classes></Application>"),
         "Classes item 1"},
        {"internal object without ID",
         QStringLiteral("<Application><Internal_Objects><Int_Object><Name>X</Name></Int_Object></Internal_Objects>"
                        "</Application>"),
         "Internal_Objects item 1"},
        {"function without ReturnType",
         QStringLiteral("<Application><Implemented_Functions><F><ID>1</ID><Name>N</Name><Description/></F>"
                        "</Implemented_Functions></Application>"),
         "Implemented_Functions item 1"},
        {"incomplete AppLayout",
         QStringLiteral("<Application><AppLayout><Top>1</Top></AppLayout></Application>"), "AppLayout"},
        {"GUI object number beyond 999",
         QStringLiteral("<Application><GUI_Objects><GUI_Object><Name>A</Name><ID>1000</ID><Kind>GUI_In</Kind>"
                        "</GUI_Object></GUI_Objects></Application>"),
         "0 to 999"},
        {"too many GUI objects",
         QStringLiteral("<Application><GUI_Objects>") + manyObjects + QStringLiteral("</GUI_Objects></Application>"),
         "at most 200"},
    };
    // The cases share one model and it is not reloaded in between, so damage done by one case
    // would also show in those after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = LoadText(c.text);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentions))) << error.toStdString();
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(app().GetGuiObjectByID(QStringLiteral("ID1007")), sw);
        // Loading releases the functions of a library it replaces, as the test above shows; the
        // count of 2 proves that a failed load does not get that far.
        EXPECT_EQ(app().GUIFuncLib()->ImpFuncs(), 2);
    }
}

// Sections are found below any wrapper element. Within a list each child element counts as an item
// whatever its tag, while text and comments are skipped.
TEST_F(ApplicationTest, ListsTakeChildElementsOnlyAndSectionsAreFoundAnywhere)
{
    ASSERT_EQ(LoadText(QStringLiteral("<Application><Wrapper><GUI_Objects>text<!-- note -->"
                                      "<GUI_Object><Name>A</Name><ID>1</ID><Kind>GUI_In</Kind></GUI_Object>"
                                      "<AnyTag><Name>B</Name><ID>2</ID><Kind>GUI_In</Kind></AnyTag>"
                                      "</GUI_Objects></Wrapper></Application>")),
              QString());
    // AnyTag became the second GUI object, and the text and the comment took up no position.
    EXPECT_EQ(Dump(), QStringLiteral("types ID10000:EngineVariant\nclasses \ngui ID1001:A ID1002:B\ninternal \nlibraries "));
}

TEST_F(ApplicationTest, EmptyDocumentGivesEngineVariantOnly)
{
    // A document without the description's root is no description.
    EXPECT_EQ(app().LoadFromXML(QDomDocument()),
              QStringLiteral("The application description could not be read. The document is empty."));
    // A root element without any section is a valid description, in contrast to a document without
    // a root.
    ASSERT_EQ(LoadText(QStringLiteral("<Application/>")), QString());
    EXPECT_EQ(Dump(), QStringLiteral("types ID10000:EngineVariant\nclasses \ngui \ninternal \nlibraries "));
}

// An internal object can stand in two lists, the application's and its owner's, and DeleteIntObj
// has to keep both in step.
TEST_F(ApplicationTest, DeletingInternalObjects)
{
    repApplication& a = app();
    auto owner = std::make_shared<repInternalObject>();
    owner->SetID(QStringLiteral("ID2001"));
    auto child = std::make_shared<repInternalObject>();
    child->SetID(QStringLiteral("ID2002"));
    a.AddIntObject(owner);
    a.AddIntObject(child);
    // The child is now in both lists, which makes the owner an object that contains others.
    owner->AddIntObject(child, false);

    // Refused as long as the owner contains something; the list stays as it was and the user is
    // told why.
    EXPECT_FALSE(a.DeleteIntObj(*owner));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Objects that contain other objects cannot be removed!"));
    EXPECT_EQ(a.IntObjects(), 2);
    EXPECT_EQ(Warnings(), 1);

    // One call takes the child out of the application's list and out of its owner's.
    EXPECT_TRUE(a.DeleteIntObj(*child));
    EXPECT_EQ(owner->IntObjects(), 0);
    EXPECT_EQ(a.IntObjects(), 1);

    auto outside = std::make_shared<repInternalObject>();
    outside->SetID(QStringLiteral("ID2005"));
    // This object is known to its owner only and was not added to the application. The deletion
    // therefore reports false, but without a warning, so the total stays at 1.
    owner->AddIntObject(outside, false);
    EXPECT_FALSE(a.DeleteIntObj(*outside));
    EXPECT_EQ(owner->IntObjects(), 0); // its owner forgot it all the same
    EXPECT_EQ(Warnings(), 1);

    // The same call that was refused at the start now succeeds, because the owner no longer
    // contains anything.
    EXPECT_TRUE(a.DeleteIntObj(*owner));
    EXPECT_EQ(a.IntObjects(), 0);
}

TEST_F(ApplicationTest, DeletingClassesAndTypesKeepsOtherIDs)
{
    ASSERT_EQ(LoadFixture(), QString());
    repApplication& a = app();
    // Removal moves later items up by one position: Level was third and is now second, still with
    // ID10003. IDs remain valid after a deletion, positions do not.
    a.DeleteType(*a.AppType(2)); // Color
    EXPECT_EQ(a.AppTypes(), 4);
    EXPECT_EQ(a.AppType(2)->ID(), QStringLiteral("ID10003"));
    // A type that is not in the list is ignored, and the number of types stays at 4.
    repType stranger;
    stranger.SetID(QStringLiteral("ID10077"));
    a.DeleteType(stranger);
    EXPECT_EQ(a.AppTypes(), 4);
    // The switch's State property keeps its (deleted) type.
    EXPECT_EQ(a.GetGuiObjectByID(QStringLiteral("ID1007"))->AppProperty(1)->AppType()->Name(), QStringLiteral("Color"));

    a.DeleteClass(*a.Class(1));
    EXPECT_EQ(a.Classes(), 0);
    EXPECT_EQ(a.GetClassByName(QStringLiteral("Vessel")), nullptr);
}

// Each of the four lists accepts items up to its limit, then refuses the next one with a warning
// and stays unchanged.
TEST_F(ApplicationTest, FullListsRefuseNewItems)
{
    repApplication a;
    // The items are added without a name or ID set by the test, so only their number matters here.
    for (int i = 0; i < repApplication::kMaxGUIObjects; ++i)
        ASSERT_TRUE(a.AddGUIObject(std::make_shared<repGUIObject>()));
    for (int i = 0; i < repApplication::kMaxIntObjects; ++i)
        ASSERT_TRUE(a.AddIntObject(std::make_shared<repInternalObject>()));
    for (int i = 0; i < repApplication::kMaxClasses; ++i)
        ASSERT_TRUE(a.AddClass(std::make_shared<repClass>()));
    for (int i = 0; i < repApplication::kMaxTypes; ++i)
        ASSERT_TRUE(a.AddAppType(std::make_shared<repType>()));
    // No warning so far: an item that exactly reaches the limit is still accepted.
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(a.AddGUIObject(std::make_shared<repGUIObject>()));
    EXPECT_FALSE(a.AddIntObject(std::make_shared<repInternalObject>()));
    EXPECT_FALSE(a.AddClass(std::make_shared<repClass>()));
    EXPECT_FALSE(a.AddAppType(std::make_shared<repType>()));
    // One warning for each refused item.
    EXPECT_EQ(Warnings(), 4);
    EXPECT_EQ(a.GUIObjects(), repApplication::kMaxGUIObjects);
    EXPECT_EQ(a.AppTypes(), repApplication::kMaxTypes);
}

} // namespace
