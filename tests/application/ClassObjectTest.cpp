/*
 * Exercises the classes, GUI objects and internal objects of an application model: how they are
 * numbered, hold members and values, read and write XML, and contain one another. Small helpers
 * build members from a bare ID, and a fixture puts a set of types into the repository's
 * application, where type names in the XML texts are looked up. A test usually fills an object
 * through InitSelf, LoadXML or the Add methods and then reads it back through accessors that count
 * from one. Refusals show as a false result or an error text, and often as a warning, whose count
 * adds up over the steps of a test.
 */
#include "AppTestSupport.h"

#include "application/clsLayout.h"
#include "application/clsTree.h"
#include "application/repClock.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repRepository.h"

#include <QStringList>

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

// The name follows from the number, so 2 gives P2. Properties are original by default, which
// matters in the saving tests: SaveXML leaves original members out of the text.
std::shared_ptr<repProperty> property(int id, const std::shared_ptr<repType>& type = nullptr, bool original = true)
{
    auto p = std::make_shared<repProperty>();
    p->SetID(id);
    p->SetName(QStringLiteral("P%1").arg(id));
    p->SetAppType(type);
    p->SetIsOriginal(original);
    return p;
}

// Same pattern as property(): 2 gives M2. Pass false for a method that SaveXML has to write.
std::shared_ptr<repMethod> method(int id, bool original = true)
{
    auto m = std::make_shared<repMethod>();
    m->SetID(id);
    m->SetName(QStringLiteral("M%1").arg(id));
    m->SetIsOriginal(original);
    return m;
}

// Joins the IDs in slot order, so a duplicate or a shift after a deletion shows in a single
// comparison. For an object with a class the slots are the class's, not the object's own.
QString ids(const IAppObject& o)
{
    QStringList list;
    for (int i = 1; i <= o.AppProperties(); ++i)
        list << QString::number(o.AppProperty(i)->ID());
    return list.join(QLatin1Char(' '));
}

// The members declared below the constructor are initialized before its body runs, so the
// application reference and the four types are ready when the body fills them in.
class ObjectTest : public AppModelTest {
protected:
    ObjectTest()
    {
        color->SetName(QStringLiteral("Color"));
        color->SetKind(type_kind::kEnum);
        // The order of the values counts: a new Color property starts at the first one, Red. Tests
        // set Green to see whether a refresh puts Red back.
        color->AddValue(QStringLiteral("Red"));
        color->AddValue(QStringLiteral("Green"));
        range->SetName(QStringLiteral("Level"));
        range->SetKind(type_kind::kRange);
        // A range starts at its minimum, so a new Level property reads 3.
        range->SetMinValue(QStringLiteral("3"));
        tree->SetName(QStringLiteral("Vehicle"));
        tree->SetKind(type_kind::kTree);
        tree->SetTree(std::make_shared<clsTree>());
        // This is the text an internal object's tree property is expected to hold after
        // RefreshPropertyValues.
        tree->Tree()->SetTreeName(QStringLiteral("Vehicle"));
        text->SetName(QStringLiteral("Text"));
        text->SetKind(type_kind::kString);
        for (const auto& t : {color, range, tree, text})
            app.AddAppType(t);
        // The built-in type is one shared object and not a copy, so a test that changed it would
        // change it for other users too.
        app.AddAppType(repType::BuiltInEngineVariant());
    }
    // Bound once for each test to the application the repository holds at that moment.
    repApplication& app = *Singletons::Get<repRepository>().Application();
    std::shared_ptr<repType> color = std::make_shared<repType>();
    std::shared_ptr<repType> range = std::make_shared<repType>();
    std::shared_ptr<repType> tree = std::make_shared<repType>();
    std::shared_ptr<repType> text = std::make_shared<repType>();
};

// The number is the highest one in use plus one, and the digits in the name are that number
// without the 3000 of the class range: ID3005 goes with Class5.
TEST_F(ObjectTest, ClassInitSelfNumbersOneAboveTheHighest)
{
    repClass first;
    ASSERT_TRUE(first.InitSelf(app));
    EXPECT_EQ(first.ID(), QStringLiteral("ID3001"));
    EXPECT_EQ(first.Name(), QStringLiteral("Class1"));
    EXPECT_FALSE(first.IsOriginal());

    // 3002 and 3003 are left free, so numbering that filled gaps would give 3002 here instead of
    // 3005.
    for (const char* id : {"ID3001", "ID3004"}) {
        auto c = std::make_shared<repClass>();
        c->SetID(QString::fromLatin1(id));
        app.AddClass(c);
    }
    repClass next;
    ASSERT_TRUE(next.InitSelf(app));
    EXPECT_EQ(next.ID(), QStringLiteral("ID3005"));
    EXPECT_EQ(next.Name(), QStringLiteral("Class5"));

    auto last = std::make_shared<repClass>();
    // The class range ends at 3999, so with this class present there is no number left to give.
    last->SetID(QStringLiteral("ID3999"));
    app.AddClass(last);
    repClass refused;
    refused.SetName(QStringLiteral("Kept"));
    // A refusal leaves the class as it was: the name set beforehand stays, the ID stays empty, and
    // one warning is raised.
    EXPECT_FALSE(refused.InitSelf(app));
    EXPECT_EQ(refused.Name(), QStringLiteral("Kept"));
    EXPECT_EQ(refused.ID(), QString());
    EXPECT_EQ(Warnings(), 1);
}

// A class made from an object is named after it with _Class added and gets its own member objects,
// so the property pointers differ. ID and original flag are carried over, while the type is
// shared: the copied property points to the same Color object.
TEST_F(ObjectTest, ClassFromAnObjectTakesCopies)
{
    repGUIObject pump;
    pump.SetstrName(QStringLiteral("Pump"));
    // Only property 2 is not original, so a copy that reset the flag or changed the order would be
    // noticed.
    for (int i = 1; i <= 3; ++i)
        pump.AddProperty(property(i, color, i != 2));
    pump.AddMethod(method(1, false));
    repClass c;
    ASSERT_TRUE(c.InitSelf(app, &pump));
    EXPECT_EQ(c.Name(), QStringLiteral("Pump_Class"));
    ASSERT_EQ(c.Properties(), 3);
    ASSERT_EQ(c.Methods(), 1);
    EXPECT_NE(c.AppProperty(1), pump.AppProperty(1));
    EXPECT_EQ(c.AppProperty(2)->ID(), 2);
    EXPECT_FALSE(c.AppProperty(2)->IsOriginal());
    EXPECT_EQ(c.AppProperty(3)->AppType(), color);
    EXPECT_FALSE(c.AppMethod(1)->IsOriginal());
}

TEST_F(ObjectTest, ClassMembers)
{
    repClass c;
    for (int id : {1, 2, 3, 4})
        c.AddProperty(property(id));
    auto dup = property(2);
    // A repeated ID is accepted and the list becomes 1 2 3 4 2. Lookup by ID then finds the last
    // of the two while deletion removes the first, so with duplicates the two calls work on
    // different slots.
    c.AddProperty(dup);
    EXPECT_EQ(c.GetPropertyByID(2), dup); // the higher slot
    EXPECT_EQ(c.GetPropertyByID(9), nullptr);
    // Deletion goes by ID and not by pointer, as the argument is a new property that was never in
    // the list. An ID that is not there changes nothing.
    c.DeleteProperty(*property(9));
    EXPECT_EQ(ids(c), QStringLiteral("1 2 3 4 2"));
    c.DeleteProperty(*property(2)); // the first match only
    EXPECT_EQ(ids(c), QStringLiteral("1 3 4 2"));
    EXPECT_EQ(c.Kind(), app_kind::kClass);
    EXPECT_FALSE(c.IsExternal());
    // The setter has no effect on a class, which keeps answering false.
    c.SetIsExternal(true);
    EXPECT_FALSE(c.IsExternal());
    EXPECT_EQ(c.Layout(), nullptr);
    EXPECT_EQ(c.Class(), nullptr);

    // Starts at the four properties already there and fills the list exactly to its limit, which
    // must not warn yet. One more is refused with one warning, and the count stays.
    for (int i = c.Properties(); i < repClass::kMaxProperties; ++i)
        c.AddProperty(property(100 + i));
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(c.AddProperty(property(999)));
    EXPECT_EQ(c.Properties(), repClass::kMaxProperties);
    EXPECT_EQ(Warnings(), 1);
}

// The file holds the short number and the object the full ID: 4 is read as ID3004 and written as 4
// again.
TEST_F(ObjectTest, ClassXml)
{
    repClass c;
    ASSERT_TRUE(c.LoadXML(Parse(QStringLiteral("<Class><ID>4</ID><Name>Vessel</Name>"
                                               "<Properties><Property><ID>1</ID><Name>V</Name><Type>Level</Type>"
                                               "<IsOriginal>False</IsOriginal></Property></Properties>"
                                               "<Methods><Method><ID>1</ID><Name>A</Name></Method>"
                                               "<Method><ID>2</ID><Name>B</Name><IsOriginal>False</IsOriginal></Method>"
                                               "</Methods></Class>")),
                          app)
                    .isEmpty());
    EXPECT_EQ(c.ID(), QStringLiteral("ID3004"));
    // No IsOriginal of its own: the first descendant, the property's, decides.
    EXPECT_FALSE(c.IsOriginal());
    // The type is found by its name among the application's types, so the fixture has to add Level
    // before the XML is read.
    EXPECT_EQ(c.AppProperty(1)->AppType(), range);
    QDomDocument doc;
    doc.appendChild(c.SaveXML(doc));
    // The comparison fixes the order of the elements as well as their values. Method 1 has no
    // IsOriginal, counts as original and is left out, while the property and method 2 are written.
    // Elements the input lacked come out with defaults, such as Self for Affects and -1 for
    // BasePropertyID.
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<Class><ID>4</ID><Name>Vessel</Name><IsOriginal>False</IsOriginal><Properties>"
                             "<Property><ID>1</ID><Name>V</Name><IsGroup>False</IsGroup><Default>False</Default>"
                             "<Type>Level</Type><Prefix/><InOnly>False</InOnly>"
                             "<CanBeChangedExternally>False</CanBeChangedExternally><Affects>Self</Affects>"
                             "<IsOriginal>False</IsOriginal><Synchronous>False</Synchronous>"
                             "<PropertyGroupID>0</PropertyGroupID><BasePropertyID>-1</BasePropertyID></Property>"
                             "</Properties><Methods><Method><ID>2</ID><Name>B</Name><Description/>"
                             "<IsOriginal>False</IsOriginal><Synchronous>False</Synchronous></Method></Methods></Class>"));

    // With no IsOriginal anywhere below the element there is nothing to decide from, and the class
    // counts as original.
    repClass plain;
    ASSERT_TRUE(plain.LoadXML(Parse(QStringLiteral("<Class><ID>1</ID><Name>P</Name></Class>")), app).isEmpty());
    EXPECT_TRUE(plain.IsOriginal());

    // A missing name, an ID that is no number, and an ID of 1000, which added to 3000 would leave
    // the class range that ends at 3999.
    for (const char* bad : {"<Class><ID>1</ID></Class>", "<Class><ID>x</ID><Name>P</Name></Class>",
                            "<Class><ID>1000</ID><Name>P</Name></Class>"}) {
        SCOPED_TRACE(bad);
        repClass c2;
        EXPECT_FALSE(c2.LoadXML(Parse(QString::fromLatin1(bad)), app).isEmpty());
    }
}

// Only the exact text GUI_In gives code 2. Any other text in the table, including the lower-case
// spelling, loads without an error and gives 0.
TEST_F(ObjectTest, GuiObjectKindFromTheDescription)
{
    const struct {
        const char* kind;
        int code;
    } cases[] = {{"GUI_In", 2}, {"GUI_Out", 0}, {"GUI_InOut", 0}, {"gui_in", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        repGUIObject o;
        // For the last case the Kind element is present but empty, which is accepted. Leaving the
        // element out is an error, as GuiObjectMinimalElement checks.
        ASSERT_TRUE(o.LoadXML(Parse(QStringLiteral("<GUI_Object><Name>B</Name><ID>3</ID><Kind>%1</Kind></GUI_Object>")
                                        .arg(QString::fromLatin1(c.kind))),
                              app)
                        .isEmpty());
        EXPECT_EQ(o.Kind(), c.code);
    }
}

// Name, ID and Kind are enough to load an object; the rest falls back to defaults. A class name
// the application does not know is no error either: the object simply has no class.
TEST_F(ObjectTest, GuiObjectMinimalElement)
{
    repGUIObject o;
    ASSERT_TRUE(o.LoadXML(Parse(QStringLiteral("<GUI_Object><Name>B</Name><ID>3</ID><Kind>GUI_In</Kind>"
                                               "<ClassName>NoSuchClass</ClassName></GUI_Object>")),
                          app)
                    .isEmpty());
    EXPECT_EQ(o.ID(), QStringLiteral("ID1003"));
    EXPECT_EQ(o.strName(), QStringLiteral("B"));
    EXPECT_EQ(o.Properties(), 0);
    EXPECT_EQ(o.Methods(), 0);
    EXPECT_FALSE(o.IsExternal());
    // An object without a Layout element still gets a layout, with zero width, whereas a class has
    // none at all.
    ASSERT_NE(o.Layout(), nullptr);
    EXPECT_EQ(o.Layout()->Width(), 0.0);
    EXPECT_EQ(o.Class(), nullptr);
    EXPECT_TRUE(o.IsOriginal());

    // The first three texts each lack one required element. The others have an ID past 999, an
    // IsExternal that is neither true nor false, and a Layout with only one of its four numbers:
    // these two elements may be absent, but once present they must be readable and complete.
    for (const char* bad : {"<GUI_Object><ID>3</ID><Kind>GUI_In</Kind></GUI_Object>",
                            "<GUI_Object><Name>B</Name><Kind>GUI_In</Kind></GUI_Object>",
                            "<GUI_Object><Name>B</Name><ID>3</ID></GUI_Object>",
                            "<GUI_Object><Name>B</Name><ID>1000</ID><Kind>GUI_In</Kind></GUI_Object>",
                            "<GUI_Object><Name>B</Name><ID>3</ID><Kind>GUI_In</Kind><IsExternal>?</IsExternal></GUI_Object>",
                            "<GUI_Object><Name>B</Name><ID>3</ID><Kind>GUI_In</Kind><Layout><Top>1</Top></Layout></GUI_Object>"}) {
        SCOPED_TRACE(bad);
        repGUIObject g;
        EXPECT_FALSE(g.LoadXML(Parse(QString::fromLatin1(bad)), app).isEmpty());
    }
}

// Adding a property also fills its value slot from the type: the first value of an enumeration,
// the minimum of a range, and empty text for a tree, a string or no type. A refresh sets the
// values again, and only there do the two kinds of object differ, in how they treat a tree.
TEST_F(ObjectTest, NewPropertiesStartAtTheirTypesInitialValue)
{
    repGUIObject gui;
    repInternalObject internal;
    for (IAppObject* o : std::initializer_list<IAppObject*>{&gui, &internal}) {
        o->AddProperty(property(1, color));
        o->AddProperty(property(2, range));
        o->AddProperty(property(3, tree));
        o->AddProperty(property(4, text));
        o->AddProperty(property(5));
    }
    for (repAppObjectBase* o : std::initializer_list<repAppObjectBase*>{&gui, &internal}) {
        EXPECT_EQ(o->PropertyValue(1), QStringLiteral("Red"));
        EXPECT_EQ(o->PropertyValue(2), QStringLiteral("3"));
        EXPECT_EQ(o->PropertyValue(3), QString()); // adding gives a tree no value
        EXPECT_EQ(o->PropertyValue(4), QString());
        EXPECT_EQ(o->PropertyValue(5), QString());
    }
    // The value x is neither the starting value nor the expected one, so the check proves that the
    // refresh wrote to the slot.
    internal.SetPropertyValue(3, QStringLiteral("x"));
    internal.RefreshPropertyValues();
    EXPECT_EQ(internal.PropertyValue(3), QStringLiteral("Vehicle")); // refresh gives the root key
    gui.SetPropertyValue(1, QStringLiteral("Green"));
    // The same x as for the internal object, but with another outcome: refreshing a GUI object
    // empties its tree property instead of giving it the root.
    gui.SetPropertyValue(3, QStringLiteral("x"));
    gui.RefreshPropertyValues();
    EXPECT_EQ(gui.PropertyValue(1), QStringLiteral("Red"));
    EXPECT_EQ(gui.PropertyValue(3), QString());
}

// Both properties have the type Color, so the group flag alone explains why slot 1 keeps its text
// while slot 2 goes from Green back to Red.
TEST_F(ObjectTest, RefreshKeepsGroupValues)
{
    repInternalObject o;
    auto group = property(1, color);
    group->SetIsGroup(true);
    o.AddProperty(group);
    o.AddProperty(property(2, color));
    // Text that is not one of Color's values is stored as it stands; setting a value by slot does
    // not check it against the type.
    o.SetPropertyValue(1, QStringLiteral("heading"));
    o.SetPropertyValue(2, QStringLiteral("Green"));
    o.RefreshPropertyValues();
    EXPECT_EQ(o.PropertyValue(1), QStringLiteral("heading"));
    EXPECT_EQ(o.PropertyValue(2), QStringLiteral("Red"));
}

// Values are kept by slot beside the property list, so a deletion has to move both. Once property
// 2 is gone, c moves from slot 3 to slot 2 and slot 3 reads empty; without the move, property 3
// would show b.
TEST_F(ObjectTest, DeletingAPropertyMovesLaterValuesDown)
{
    repGUIObject o;
    for (int id : {1, 2, 3})
        o.AddProperty(property(id));
    o.SetPropertyValue(1, QStringLiteral("a"));
    o.SetPropertyValue(2, QStringLiteral("b"));
    o.SetPropertyValue(3, QStringLiteral("c"));
    // An ID the object does not hold must not shift anything.
    o.DeleteProperty(*property(7));
    EXPECT_EQ(ids(o), QStringLiteral("1 2 3"));
    o.DeleteProperty(*property(2));
    EXPECT_EQ(ids(o), QStringLiteral("1 3"));
    EXPECT_EQ(o.PropertyValue(1), QStringLiteral("a"));
    EXPECT_EQ(o.PropertyValue(2), QStringLiteral("c"));
    EXPECT_EQ(o.PropertyValue(3), QString());
    // Reading by property first finds the slot of its ID and then the value there, so property 3
    // is now read from slot 2.
    EXPECT_EQ(o.GetPropertyValue(*property(3)), QStringLiteral("c"));
    EXPECT_EQ(o.GetPropertyValue(*property(2)), QString());
    // A write for a property that is no longer held is dropped; it must not land in slot 3, which
    // the deletion left empty.
    o.SetPropertyValue(*property(2), QStringLiteral("lost"));
    EXPECT_EQ(o.PropertyValue(3), QString());

    o.AddMethod(method(1));
    o.AddMethod(method(2));
    // Methods close up in the same way: method 2 moves to slot 1, and lookup by ID gives that same
    // object.
    o.DeleteMethod(*method(1));
    ASSERT_EQ(o.Methods(), 1);
    EXPECT_EQ(o.AppMethod(1)->ID(), 2);
    EXPECT_EQ(o.GetMethodByID(2), o.AppMethod(1));
}

// Once an object has a class, its lists and lookups answer with the class's members, and its own
// property 1 is no longer found. Each attempt to add a member is refused with its own message and
// one warning.
TEST_F(ObjectTest, AnObjectBasedOnAClassShowsTheClassAndRefusesAdditions)
{
    auto vessel = std::make_shared<repClass>();
    vessel->SetName(QStringLiteral("Vessel"));
    vessel->AddProperty(property(5, color));
    vessel->AddMethod(method(8));
    repInternalObject tank;
    tank.SetName(QStringLiteral("Tank"));
    // Has to come before SetClass, after which additions are refused.
    tank.AddProperty(property(1));
    EXPECT_EQ(tank.FullName(), QStringLiteral("Tank"));
    tank.SetClass(vessel);
    EXPECT_EQ(tank.FullName(), QStringLiteral("Tank :: Vessel"));
    EXPECT_EQ(ids(tank), QStringLiteral("5"));
    // The pointers are equal, so the members are shared and not copied: a change to the class's
    // property is seen through the object too.
    EXPECT_EQ(tank.GetPropertyByID(5), vessel->AppProperty(1));
    EXPECT_EQ(tank.GetPropertyByID(1), nullptr);
    EXPECT_EQ(tank.GetMethodByID(8), vessel->AppMethod(1));

    EXPECT_FALSE(tank.AddProperty(property(2)));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Properties cannot be added to an object, based on a class!"));
    EXPECT_FALSE(tank.AddMethod(method(2)));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Methods cannot be added to an object, based on a class!"));
    EXPECT_EQ(Warnings(), 2);

    // The refresh goes by the class's properties, so slot 1 takes the first value of Color from
    // property 5.
    tank.RefreshPropertyValues();
    EXPECT_EQ(tank.GetPropertyValue(*property(5)), QStringLiteral("Red"));

    // A deleted class stays valid for the objects based on it.
    app.AddClass(vessel);
    app.DeleteClass(*vessel);
    // While the test still held this pointer, the next check could not show that the object itself
    // keeps its class alive.
    vessel.reset();
    EXPECT_EQ(tank.Class()->Name(), QStringLiteral("Vessel"));
}

// SaveXML gives a null element as long as the object has nothing to add to the original
// application. Being external, having a method that is not original, or having a class that is not
// original is each enough to get it written, and even then original members stay out.
TEST_F(ObjectTest, GuiObjectIsWrittenOnlyWithAdditions)
{
    auto userClass = std::make_shared<repClass>();
    userClass->SetName(QStringLiteral("Mine"));
    repGUIObject o;
    o.SetID(QStringLiteral("ID1012"));
    o.SetstrName(QStringLiteral("Lamp"));
    o.AddProperty(property(1));
    o.AddMethod(method(1));
    QDomDocument doc;
    EXPECT_TRUE(o.SaveXML(doc).isNull());

    // The flag alone gets the element written. Both lists are present but empty, because property
    // 1 and method 1 are original. ID1012 becomes 12, the number without the 1000 of this range.
    o.SetIsExternal(true);
    doc.appendChild(o.SaveXML(doc));
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<GUI_Object><ID>12</ID><Name>Lamp</Name><Kind>GUI_In</Kind><IsExternal>True</IsExternal>"
                             "<Properties/><Methods/></GUI_Object>"));

    // Clearing the flag makes method 2 the only reason left for writing the object.
    o.SetIsExternal(false);
    o.AddMethod(method(2, false));
    QDomDocument doc2;
    doc2.appendChild(o.SaveXML(doc2));
    EXPECT_EQ(xml::DocumentText(doc2),
              QStringLiteral("<GUI_Object><ID>12</ID><Name>Lamp</Name><Kind>GUI_In</Kind><IsExternal>False</IsExternal>"
                             "<Properties/><Methods><Method><ID>2</ID><Name>M2</Name><Description/>"
                             "<IsOriginal>False</IsOriginal><Synchronous>False</Synchronous></Method></Methods>"
                             "</GUI_Object>"));

    repGUIObject classed;
    // A class made by hand counts as not original until it is told otherwise, so an object based
    // on it has to be saved.
    classed.SetClass(userClass);
    QDomDocument doc3;
    const QDomElement e = classed.SaveXML(doc3);
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(xml::FirstDescendant(e, QStringLiteral("ClassName")).text(), QStringLiteral("Mine"));
    // Only the class changes between the two saves, which shows that its flag is read while saving
    // and not remembered from SetClass.
    userClass->SetIsOriginal(true);
    EXPECT_TRUE(classed.SaveXML(doc3).isNull());
}

// Internal objects are numbered as classes are, but from 2000: with ID2001 and ID2004 present the
// next is ID2005, named IntObj5.
TEST_F(ObjectTest, InternalObjectInitSelf)
{
    repInternalObject first;
    ASSERT_TRUE(first.InitSelf(app));
    EXPECT_EQ(first.ID(), QStringLiteral("ID2001"));
    EXPECT_EQ(first.Name(), QStringLiteral("IntObj1"));
    EXPECT_FALSE(first.IsOriginal());
    EXPECT_FALSE(first.IsExternal());
    EXPECT_EQ(app.IntObjects(), 0); // not added here

    for (const char* id : {"ID2001", "ID2004"}) {
        auto o = std::make_shared<repInternalObject>();
        o->SetID(QString::fromLatin1(id));
        app.AddIntObject(o);
    }
    repInternalObject next;
    ASSERT_TRUE(next.InitSelf(app));
    EXPECT_EQ(next.ID(), QStringLiteral("ID2005"));
    EXPECT_EQ(next.Name(), QStringLiteral("IntObj5"));

    // Slot 2 holds the object added as ID2004. Giving it the last number of the range leaves
    // nothing above it, so InitSelf fails and the new object's ID stays empty.
    app.IntObject(2)->SetID(QStringLiteral("ID2999"));
    repInternalObject refused;
    EXPECT_FALSE(refused.InitSelf(app));
    EXPECT_EQ(refused.ID(), QString());
    EXPECT_EQ(Warnings(), 1);
}

// An attempt to set the kind shows exactly one message, with only an OK button, and the kind stays
// as it was.
TEST_F(ObjectTest, InternalObjectKindIsFixed)
{
    repInternalObject o;
    IAppObject& asObject = o;
    asObject.SetKind(2);
    EXPECT_EQ(asObject.Kind(), app_kind::kInternal);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Trying to Change the kind of an Internal Object. Nothing is done!"));
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
}

// An element made from the object answers for it in a diagram. Its ID is the number without the
// 2000 of the range, so ID2007 gives 7, and it offers Delete but not Forbid.
TEST_F(ObjectTest, InternalObjectAsDiagramElement)
{
    auto o = std::make_shared<repInternalObject>();
    o->SetID(QStringLiteral("ID2007"));
    const std::shared_ptr<IgrpElem> e = o->GrpElem();
    EXPECT_EQ(e->GrpKind(), GrpKind::InternalObject);
    EXPECT_EQ(e->ID(), 7);
    EXPECT_EQ(e->DisplayOrder(), 0);
    EXPECT_EQ(e->Position(), 0);
    EXPECT_EQ(e->OwnerSubLSC(), nullptr);
    EXPECT_TRUE(e->SupportMenuOption(MenuOption::Delete));
    EXPECT_FALSE(e->SupportMenuOption(MenuOption::Forbid));
    // A weak pointer does not count as an owner, so after the reset only the element can be
    // keeping the object alive.
    const std::weak_ptr<repInternalObject> watch = o;
    o.reset();
    EXPECT_FALSE(watch.expired()); // the element keeps the object alive
}

// Adding a child with true places it just past the owner's text area, the measured width becoming
// Left and the height Top. With false the child keeps the layout it has. Either way it takes up
// one of the owner's limited places.
TEST_F(ObjectTest, ContainmentAndPlacement)
{
    repInternalObject::SetTextAreaMeasure([](const repInternalObject&) { return QSizeF(120, 45); });
    auto owner = std::make_shared<repInternalObject>();
    owner->SetID(QStringLiteral("ID2001"));
    auto child = std::make_shared<repInternalObject>();
    child->SetID(QStringLiteral("ID2002"));
    ASSERT_TRUE(owner->AddIntObject(child, true));
    // The measure is static and so shared by every internal object; left in place, it would also
    // affect objects of later tests.
    repInternalObject::SetTextAreaMeasure(nullptr);
    EXPECT_EQ(child->Layout()->Left(), 120.0);
    EXPECT_EQ(child->Layout()->Top(), 45.0);
    EXPECT_EQ(child->OwnerObject(), owner);
    EXPECT_EQ(owner->IntObjects(), 1);

    auto stranger = std::make_shared<repInternalObject>();
    stranger->SetID(QStringLiteral("ID2009"));
    // Deleting an object that is not a child leaves the list alone.
    owner->DeleteIntObj(*stranger);
    EXPECT_EQ(owner->IntObjects(), 1);

    auto unplaced = std::make_shared<repInternalObject>();
    unplaced->Layout()->SetLeft(7);
    owner->AddIntObject(unplaced, false);
    EXPECT_EQ(unplaced->Layout()->Left(), 7.0);

    // Two children are there already, so the loop adds the rest up to the limit. Every one of
    // these must succeed without a warning; only the next one is refused.
    for (int i = owner->IntObjects(); i < repInternalObject::kMaxChildren; ++i)
        EXPECT_TRUE(owner->AddIntObject(std::make_shared<repInternalObject>(), false));
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(owner->AddIntObject(std::make_shared<repInternalObject>(), false));
    EXPECT_EQ(owner->IntObjects(), repInternalObject::kMaxChildren);
    EXPECT_EQ(Warnings(), 1);

    // Removing the first child moves the others down by one, so the second one added is now in
    // slot 1.
    owner->DeleteIntObj(*child);
    EXPECT_EQ(owner->IntObjects(), repInternalObject::kMaxChildren - 1);
    EXPECT_EQ(owner->IntObject(1), unplaced);
}

TEST_F(ObjectTest, InternalObjectXml)
{
    repInternalObject plain;
    ASSERT_TRUE(plain.LoadXML(Parse(QStringLiteral("<Int_Object><Name>A</Name><ID>3</ID></Int_Object>")), app).isEmpty());
    EXPECT_TRUE(plain.IsOriginal());
    EXPECT_FALSE(plain.IsExternal());
    EXPECT_EQ(plain.ID(), QStringLiteral("ID2003"));

    auto vessel = std::make_shared<repClass>();
    vessel->SetName(QStringLiteral("Vessel"));
    // ClassName is looked up in the application while reading, so the class has to be there first.
    app.AddClass(vessel);
    auto owner = std::make_shared<repInternalObject>();
    owner->SetID(QStringLiteral("ID2001"));
    auto o = std::make_shared<repInternalObject>();
    ASSERT_TRUE(o->LoadXML(Parse(QStringLiteral("<Int_Object><Name>Tank</Name><ID>2</ID><IsOriginal>False</IsOriginal>"
                                                "<IsExternal>True</IsExternal><OwnerID>ID2001</OwnerID>"
                                                "<Properties><Property><ID>1</ID><Name>L</Name><Type>Level</Type>"
                                                "<IsOriginal>False</IsOriginal></Property>"
                                                "<Property><ID>2</ID><Name>O</Name></Property></Properties>"
                                                "<Layout><Top>1</Top><Left>2</Left><Width>3</Width><Height>4</Height></Layout>"
                                                "<ClassName>Vessel</ClassName></Int_Object>")),
                           app)
                    .isEmpty());
    EXPECT_EQ(o->OwnerID(), QStringLiteral("ID2001"));
    EXPECT_EQ(o->OwnerObject(), nullptr); // reading does not attach it
    EXPECT_EQ(o->Class(), vessel);
    // Passing false keeps the layout just read; placing the object would replace Top and Left, and
    // the saved text would differ.
    owner->AddIntObject(o, false);
    QDomDocument doc;
    doc.appendChild(o->SaveXML(doc));
    // Saving writes the object's own properties even though its class hides them elsewhere: L
    // appears although Vessel has no properties. O has no IsOriginal, counts as original and is
    // left out.
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<Int_Object><ID>2</ID><Name>Tank</Name><ClassName>Vessel</ClassName>"
                             "<IsOriginal>False</IsOriginal><IsExternal>True</IsExternal><OwnerID>ID2001</OwnerID>"
                             "<Layout><Top>1</Top><Left>2</Left><Width>3</Width><Height>4</Height></Layout>"
                             "<Properties><Property><ID>1</ID><Name>L</Name><IsGroup>False</IsGroup>"
                             "<Default>False</Default><Type>Level</Type><Prefix/><InOnly>False</InOnly>"
                             "<CanBeChangedExternally>False</CanBeChangedExternally><Affects>Self</Affects>"
                             "<IsOriginal>False</IsOriginal><Synchronous>False</Synchronous>"
                             "<PropertyGroupID>0</PropertyGroupID><BasePropertyID>-1</BasePropertyID></Property>"
                             "</Properties><Methods/></Int_Object>"));

    // A missing name, a missing ID and an IsOriginal that is neither true nor false each have to
    // give an error text.
    for (const char* bad : {"<Int_Object><ID>3</ID></Int_Object>", "<Int_Object><Name>A</Name></Int_Object>",
                            "<Int_Object><Name>A</Name><ID>3</ID><IsOriginal>x</IsOriginal></Int_Object>"}) {
        SCOPED_TRACE(bad);
        repInternalObject b;
        EXPECT_FALSE(b.LoadXML(Parse(QString::fromLatin1(bad)), app).isEmpty());
    }
}

// Reading and adding treat a full list differently. A file with too many properties still loads,
// cut to the limit and without a warning, while AddProperty refuses and warns.
TEST_F(ObjectTest, ObjectListsBeyondTheCapacity)
{
    QString properties;
    for (int i = 1; i <= 101; ++i)
        properties += QStringLiteral("<Property><ID>%1</ID><Name>P</Name></Property>").arg(i);
    repGUIObject o;
    ASSERT_TRUE(o.LoadXML(Parse(QStringLiteral("<GUI_Object><Name>B</Name><ID>3</ID><Kind>GUI_In</Kind><Properties>")
                                + properties + QStringLiteral("</Properties></GUI_Object>")),
                          app)
                    .isEmpty());
    EXPECT_EQ(o.Properties(), repAppObjectBase::kMaxProperties); // the 101st is ignored
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(o.AddProperty(property(200)));
    EXPECT_EQ(Warnings(), 1);
    // A slot past the end of the list reads as empty text.
    EXPECT_EQ(o.PropertyValue(101), QString());
}

} // namespace

// A value is read at the position of the first property with the asked ID,
// among the class's properties when the object has a class and its own
// otherwise; a property the object does not hold reads empty.
TEST_F(ObjectTest, PropertyValuesAreReadAtTheFirstPositionOfTheirID)
{
    auto cls = std::make_shared<repClass>();
    // ID 4 is in slots 1 and 3, and its value has to come from slot 1. This is the opposite of a
    // class's GetPropertyByID, which gives the higher slot.
    for (int id : {4, 5, 4})
        cls->AddProperty(property(id));
    repInternalObject ofClass;
    for (int id : {5, 6})
        ofClass.AddProperty(property(id)); // its own list, hidden by the class
    ofClass.SetClass(cls);
    repGUIObject own;
    for (int id : {5, 6, 5})
        own.AddProperty(property(id));
    // Each text names its slot, so the value read back tells which slot was used.
    for (repAppObjectBase* o : std::initializer_list<repAppObjectBase*>{&ofClass, &own}) {
        o->SetPropertyValue(1, QStringLiteral("first"));
        o->SetPropertyValue(2, QStringLiteral("second"));
        o->SetPropertyValue(3, QStringLiteral("third"));
    }
    // ID 6 separates the two objects: ofClass has it only in its hidden list and reads empty,
    // while own reads second.
    const struct {
        const repAppObjectBase* object;
        int property;
        QString value;
    } cases[] = {
        {&ofClass, 4, QStringLiteral("first")}, {&ofClass, 5, QStringLiteral("second")},
        {&ofClass, 6, QString()},               {&own, 5, QStringLiteral("first")},
        {&own, 6, QStringLiteral("second")},    {&own, 4, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object->GetPropertyValue(*property(c.property)), c.value)
            << (c.object == &own ? "own " : "class ") << c.property;
}

// The model's objects answer as themselves; a class, the clock and the
// fixed objects keep no values and answer null, as a cast would.
TEST_F(ObjectTest, OnlyTheModelsObjectsKeepValues)
{
    repGUIObject gui;
    repInternalObject internal;
    repClass cls;
    repClock clock;
    // The calls go through the interface, by plain and by const reference, since callers may hold
    // an object either way.
    EXPECT_EQ(static_cast<IAppObject&>(gui).ModelObject(), &gui);
    EXPECT_EQ(static_cast<const IAppObject&>(internal).ModelObject(), &internal);
    EXPECT_EQ(static_cast<IAppObject&>(cls).ModelObject(), nullptr);
    EXPECT_EQ(static_cast<const IAppObject&>(clock).ModelObject(), nullptr);
}
