/*
 * Checks value types and properties, and how a property finds its type. Types are loaded from XML,
 * where the Kind text decides which further elements are read, and are then edited or written
 * back. Properties are loaded against an application's types by name, with EngineVariant standing
 * in when the name is absent or unknown. Both fixtures have a Load helper that either demands
 * success or hands the error text to the caller. Round-trip tests compare the written XML with the
 * source text exactly, so element order and spelling matter there.
 */
#include "AppTestSupport.h"

#include "application/clsTree.h"
#include "application/repApplication.h"
#include "application/repProperty.h"
#include "application/repType.h"

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

// Holds the helpers for loading a type from text and for composing the part that the kinds have in
// common.
class TypeTest : public AppModelTest {
protected:
    // Without an error pointer the load must succeed, or the test fails here. With one, the
    // message is passed out unchecked and the caller judges it. The type is returned in both
    // cases, even after a refused load.
    std::shared_ptr<repType> Load(const QString& text, QString* error = nullptr)
    {
        auto type = std::make_shared<repType>();
        const QString e = type->LoadXML(Parse(text));
        if (error)
            *error = e;
        else
            EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        return type;
    }
    // Leaves the Type element open: the caller appends the elements of the kind and the closing
    // tag. The extra text goes between Symbolic and Kind, which is where SaveXML puts Original, so
    // a text built this way can be compared with the output.
    static QString Head(const QString& kind, const QString& extra = QString())
    {
        return QStringLiteral("<Type><ID>4</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic>")
               + extra + QStringLiteral("<Kind>") + kind + QStringLiteral("</Kind>");
    }
};

TEST_F(TypeTest, ReadsEveryKind)
{
    auto s = Load(Head(QStringLiteral("String")) + QStringLiteral("<Length>20</Length></Type>"));
    // The number 4 in the file becomes the string ID10004 in the object; SaveXML writes it as 4
    // again.
    EXPECT_EQ(s->ID(), QStringLiteral("ID10004"));
    EXPECT_EQ(s->Name(), QStringLiteral("T"));
    EXPECT_EQ(s->Kind(), type_kind::kString);
    EXPECT_EQ(s->Length(), 20);
    EXPECT_TRUE(s->IsSymbolic());
    EXPECT_TRUE(s->IsOriginal()); // no Original element

    // The XML comment between the values is not counted, so b is still the second of three.
    // Positions start at 1, and one past the end gives an empty string.
    auto e = Load(Head(QStringLiteral("Enum"), QStringLiteral("<Original>False</Original>"))
                  + QStringLiteral("<Values><Val>a</Val><!-- c --><Val>b</Val><Val>c</Val></Values></Type>"));
    EXPECT_EQ(e->Kind(), type_kind::kEnum);
    ASSERT_EQ(e->Values(), 3);
    EXPECT_EQ(e->Value(1), QStringLiteral("a"));
    EXPECT_EQ(e->Value(3), QStringLiteral("c"));
    EXPECT_EQ(e->Value(4), QString());
    EXPECT_FALSE(e->IsOriginal());

    // An empty Values element is a valid enumeration of nothing; an Enum without the element is
    // refused, as a later test shows.
    auto empty = Load(Head(QStringLiteral("Enum")) + QStringLiteral("<Values/></Type>"));
    EXPECT_EQ(empty->Values(), 0);

    auto r = Load(Head(QStringLiteral("Range"))
                  + QStringLiteral("<MinValue>1</MinValue><MaxValue>9</MaxValue><Delta>2</Delta></Type>"));
    EXPECT_EQ(r->Kind(), type_kind::kRange);
    // The bounds and the step are kept as text, not as numbers.
    EXPECT_EQ(r->MinValue(), QStringLiteral("1"));
    EXPECT_EQ(r->MaxValue(), QStringLiteral("9"));
    EXPECT_EQ(r->Delta(), QStringLiteral("2"));

    // The root key Other in the file is replaced by the type's name T. X stays below the root, so
    // it is found under T.
    auto t = Load(Head(QStringLiteral("Tree"))
                  + QStringLiteral("<Tree><TreeNode><Key>Other</Key><Sons><TreeNode><Key>X</Key></TreeNode>"
                                   "</Sons></TreeNode></Tree></Type>"));
    EXPECT_EQ(t->Kind(), type_kind::kTree);
    ASSERT_NE(t->Tree(), nullptr);
    EXPECT_EQ(t->Tree()->TreeName(), QStringLiteral("T")); // the root key is the type's name
    EXPECT_TRUE(t->Tree()->AIsUnderB(QStringLiteral("X"), QStringLiteral("T")));

    // A Tree kind without a Tree element still loads and leaves the pointer null, so Tree() has to
    // be tested before use.
    auto noTree = Load(Head(QStringLiteral("Tree")) + QStringLiteral("</Type>"));
    EXPECT_EQ(noTree->Tree(), nullptr);
}

TEST_F(TypeTest, UnknownKindReadsNothingKindSpecific)
{
    // Kind texts are matched exactly, so string and STRING are as unknown as Text. The load
    // succeeds all the same, but Length and Values are skipped, and saving writes an empty Kind
    // instead of the unknown text.
    for (const char* kind : {"string", "STRING", "Text", ""}) {
        SCOPED_TRACE(kind);
        // Original must be False, since SaveXML gives no element for an original type and there
        // would be nothing to compare.
        auto t = Load(Head(QString::fromLatin1(kind), QStringLiteral("<Original>False</Original>"))
                      + QStringLiteral("<Length>20</Length><Values><Val>a</Val></Values></Type>"));
        EXPECT_EQ(t->Kind(), type_kind::kNone);
        EXPECT_EQ(t->Length(), 0);
        EXPECT_EQ(t->Values(), 0);
        QDomDocument doc;
        doc.appendChild(t->SaveXML(doc));
        EXPECT_EQ(xml::DocumentText(doc),
                  QStringLiteral("<Type><ID>4</ID><Name>T</Name><Description>d</Description>"
                                 "<Symbolic>True</Symbolic><Original>False</Original><Kind/></Type>"));
    }
}

TEST_F(TypeTest, InvalidTypesAreRefused)
{
    // Each text breaks a rule. The ID is missing, not a number, too large at 1000 or negative;
    // then Name or Description is missing, Symbolic is no boolean, or Kind is missing. The last
    // three lack what their kind requires: Length for String, Values for Enum, and MaxValue and
    // Delta for Range.
    const char* cases[] = {
        "<Type><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>x</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>1000</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>-1</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>1</ID><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>1</ID><Name>T</Name><Symbolic>True</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>1</ID><Name>T</Name><Description>d</Description><Symbolic>maybe</Symbolic><Kind>String</Kind><Length>1</Length></Type>",
        "<Type><ID>1</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Length>1</Length></Type>",
        "<Type><ID>1</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>String</Kind></Type>",
        "<Type><ID>1</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>Enum</Kind></Type>",
        "<Type><ID>1</ID><Name>T</Name><Description>d</Description><Symbolic>True</Symbolic><Kind>Range</Kind><MinValue>1</MinValue></Type>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        QString error;
        // Passing the address of error switches off the success check inside Load, which would
        // otherwise fail the test for every one of these texts.
        Load(QString::fromLatin1(text), &error);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(TypeTest, EnumValuesBeyondTheCapacityAreIgnoredOnReadAndRefusedOnAdd)
{
    QString values;
    // Five values more than fit: v1 to v30 are kept, v31 to v35 are dropped without a warning, and
    // the load counts as successful.
    for (int i = 1; i <= 35; ++i)
        values += QStringLiteral("<Val>v%1</Val>").arg(i);
    auto t = Load(Head(QStringLiteral("Enum")) + QStringLiteral("<Values>") + values + QStringLiteral("</Values></Type>"));
    EXPECT_EQ(t->Values(), repType::kMaxValues);
    EXPECT_EQ(t->Value(30), QStringLiteral("v30"));
    EXPECT_EQ(Warnings(), 0);

    // Adding to the full list by hand behaves differently from reading: the call returns false and
    // a warning is shown.
    EXPECT_FALSE(t->AddValue(QStringLiteral("more")));
    EXPECT_EQ(t->Values(), repType::kMaxValues);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(TypeTest, ValueEditing)
{
    repType t;
    t.SetKind(type_kind::kEnum);
    for (const char* v : {"a", "b", "a", "c"})
        t.AddValue(QString::fromLatin1(v));
    // The list a, b, a, c becomes b, a, c: the later a stays, and the values behind the gap move
    // down one position.
    t.DeleteValue(QStringLiteral("a")); // the first one
    ASSERT_EQ(t.Values(), 3);
    EXPECT_EQ(t.Value(1), QStringLiteral("b"));
    EXPECT_EQ(t.Value(2), QStringLiteral("a"));
    // Deleting a value that is not in the list changes nothing.
    t.DeleteValue(QStringLiteral("zz"));
    EXPECT_EQ(t.Values(), 3);

    // Changing the kind does not drop the values, so they are still there when the kind goes back
    // to Enum.
    t.SetKind(type_kind::kString);
    t.CleanValues(); // only an Enum is cleaned
    EXPECT_EQ(t.Values(), 3);
    t.SetKind(type_kind::kEnum);
    t.CleanValues();
    EXPECT_EQ(t.Values(), 0);
}

TEST_F(TypeTest, UserTypesRoundTripAndOriginalTypesAreNotWritten)
{
    // One text for each of the four kinds, in the element order of SaveXML and marked as not
    // original. The tree's root key has to be T, the name of the type, because loading renames the
    // root and any other key would not come back.
    const QString texts[] = {
        Head(QStringLiteral("String"), QStringLiteral("<Original>False</Original>")) + QStringLiteral("<Length>7</Length></Type>"),
        Head(QStringLiteral("Enum"), QStringLiteral("<Original>False</Original>")) + QStringLiteral("<Values><Val>x</Val><Val>y</Val></Values></Type>"),
        Head(QStringLiteral("Range"), QStringLiteral("<Original>False</Original>")) + QStringLiteral("<MinValue>0</MinValue><MaxValue>5</MaxValue><Delta>1</Delta></Type>"),
        Head(QStringLiteral("Tree"), QStringLiteral("<Original>False</Original>")) + QStringLiteral("<Tree><TreeNode><Key>T</Key><Sons><TreeNode><Key>A</Key><Sons/></TreeNode></Sons></TreeNode></Tree></Type>"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto t = Load(text);
        QDomDocument doc;
        doc.appendChild(t->SaveXML(doc));
        EXPECT_EQ(xml::DocumentText(doc), text);
    }
    // Without an Original element the type counts as original, and SaveXML returns a null element,
    // so a caller must be ready to get nothing to append.
    auto original = Load(Head(QStringLiteral("String")) + QStringLiteral("<Length>7</Length></Type>"));
    QDomDocument doc;
    EXPECT_TRUE(original->SaveXML(doc).isNull());
}

TEST_F(TypeTest, BuiltInEngineVariant)
{
    const auto& ev = repType::BuiltInEngineVariant();
    // Both calls give the same object, which is what lets other tests recognise the default type
    // by comparing pointers.
    EXPECT_EQ(ev, repType::BuiltInEngineVariant());
    EXPECT_EQ(ev->ID(), QStringLiteral("ID10000"));
    EXPECT_EQ(ev->Name(), QStringLiteral("EngineVariant"));
    EXPECT_EQ(ev->Kind(), type_kind::kString);
    EXPECT_EQ(ev->Length(), 256);
    EXPECT_TRUE(ev->IsSymbolic());
    EXPECT_TRUE(ev->IsOriginal());
    EXPECT_EQ(ev->Description(), QStringLiteral("EngineVariant is a mandatory type supplied by the engine."
                                                "It is used as a default type when types are undefined."));
}

// Supplies an application that knows the types Color and EngineVariant. The fixture keeps its own
// pointer to Color, so tests can compare it with a property's type, rename it or give it up.
class PropertyTest : public AppModelTest {
protected:
    PropertyTest()
    {
        color->SetName(QStringLiteral("Color"));
        color->SetID(QStringLiteral("ID10001"));
        app.AddAppType(color);
        app.AddAppType(repType::BuiltInEngineVariant());
    }
    // Works like the helper for types, with the type names resolved against the application. A
    // wrong type name does not show up in error; it is seen in the warning count instead.
    std::shared_ptr<repProperty> Load(const QString& text, QString* error = nullptr)
    {
        auto p = std::make_shared<repProperty>();
        const QString e = p->LoadXML(Parse(text), app.TypesByName());
        if (error)
            *error = e;
        else
            EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        return p;
    }

    repApplication app;
    std::shared_ptr<repType> color = std::make_shared<repType>();
};

TEST_F(PropertyTest, MinimalElementReadsWithDefaults)
{
    // With no Type element the property gets EngineVariant without a warning. Note the two
    // different defaults for numbers: BasePropertyID is -1, but PropertyGroupID is 0.
    auto p = Load(QStringLiteral("<Property><ID>3</ID><Name>Speed</Name></Property>"));
    EXPECT_EQ(p->ID(), 3);
    EXPECT_EQ(p->Name(), QStringLiteral("Speed"));
    EXPECT_FALSE(p->IsGroup());
    EXPECT_FALSE(p->IsDefault());
    EXPECT_EQ(p->AppType(), repType::BuiltInEngineVariant());
    EXPECT_EQ(p->Prefix(), QString());
    EXPECT_FALSE(p->InOnly());
    EXPECT_FALSE(p->CanBeChangedExternally());
    EXPECT_EQ(p->Affects(), affects::kSelf);
    EXPECT_TRUE(p->IsOriginal());
    EXPECT_FALSE(p->Synchronous());
    EXPECT_EQ(p->BasePropertyID(), -1);
    EXPECT_EQ(p->PropertyGroupID(), 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PropertyTest, TypeIsFoundByNameAndAnUnknownNameWarnsOnce)
{
    EXPECT_EQ(Load(QStringLiteral("<Property><ID>1</ID><Name>A</Name><Type>Color</Type></Property>"))->AppType(), color);
    EXPECT_EQ(Warnings(), 0);
    // Colour is not Color, so the load succeeds with the default type and shows one warning. The
    // correct name before it added none, hence a total of 1.
    auto p = Load(QStringLiteral("<Property><ID>1</ID><Name>A</Name><Type>Colour</Type></Property>"));
    EXPECT_EQ(p->AppType(), repType::BuiltInEngineVariant());
    ASSERT_EQ(Warnings(), 1);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Could not find type Colour!\r\n"
                                                   "Replaced the type with the default EngineVariant type."));
}

TEST_F(PropertyTest, GroupsReadNoTypeAndWriteFourElements)
{
    // Once IsGroup is True the later elements are not read: the unknown type Nope raises no
    // warning, Affects stays unset rather than Env, and the group number 3 is dropped.
    auto g = Load(QStringLiteral("<Property><ID>5</ID><Name>G</Name><IsGroup>True</IsGroup><Type>Nope</Type>"
                                 "<Affects>Env</Affects><PropertyGroupID>3</PropertyGroupID></Property>"));
    EXPECT_TRUE(g->IsGroup());
    EXPECT_EQ(g->AppType(), nullptr);
    EXPECT_EQ(g->Affects(), affects::kUnset);
    EXPECT_EQ(g->PropertyGroupID(), 0);
    EXPECT_EQ(Warnings(), 0);
    QDomDocument doc;
    doc.appendChild(g->SaveXML(doc));
    // A group writes 0 for BasePropertyID although none was in the source, while an ordinary
    // property without that element reads as -1.
    EXPECT_EQ(xml::DocumentText(doc), QStringLiteral("<Property><ID>5</ID><Name>G</Name><IsGroup>True</IsGroup>"
                                                     "<BasePropertyID>0</BasePropertyID></Property>"));
}

TEST_F(PropertyTest, AffectsTexts)
{
    // Env and Self are recognised with exact case, and every other text here, User included, gives
    // 1. An empty Affects element therefore means User, while a missing one gives Self as in the
    // minimal property above.
    const struct {
        const char* text;
        int code;
    } cases[] = {{"Env", 3}, {"Self", 2}, {"User", 1}, {"env", 1}, {"SELF", 1}, {"", 1}, {"Other", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The conversion is checked both directly and through a load, so the reader cannot drift
        // away from the static function.
        EXPECT_EQ(repProperty::String2AffectedObject(QString::fromLatin1(c.text)), c.code);
        auto p = Load(QStringLiteral("<Property><ID>1</ID><Name>A</Name><Affects>%1</Affects></Property>")
                          .arg(QString::fromLatin1(c.text)));
        EXPECT_EQ(p->Affects(), c.code);
    }
    EXPECT_EQ(repProperty::AffectObj2String(1), QStringLiteral("User"));
    EXPECT_EQ(repProperty::AffectObj2String(2), QStringLiteral("Self"));
    EXPECT_EQ(repProperty::AffectObj2String(3), QStringLiteral("Env"));
    // The codes next to the valid range of 1 to 3 give an empty string.
    EXPECT_EQ(repProperty::AffectObj2String(0), QString());
    EXPECT_EQ(repProperty::AffectObj2String(4), QString());
}

TEST_F(PropertyTest, OriginalIsNotIsOriginal)
{
    // Properties use the element IsOriginal, whereas types use Original. An Original element in a
    // property has no effect, so the default of True remains.
    EXPECT_TRUE(Load(QStringLiteral("<Property><ID>1</ID><Name>A</Name><Original>False</Original></Property>"))
                    ->IsOriginal());
}

TEST_F(PropertyTest, RoundTripKeepsEveryField)
{
    // Apart from IsGroup, the optional fields hold values that differ from their defaults, so a
    // field lost in reading or writing changes the text. IsGroup has to be False, since a group
    // would write just four elements.
    const QString text = QStringLiteral(
        "<Property><ID>7</ID><Name>Level</Name><IsGroup>False</IsGroup><Default>True</Default><Type>Color</Type>"
        "<Prefix>the</Prefix><InOnly>True</InOnly><CanBeChangedExternally>True</CanBeChangedExternally>"
        "<Affects>Env</Affects><IsOriginal>False</IsOriginal><Synchronous>True</Synchronous>"
        "<PropertyGroupID>2</PropertyGroupID><BasePropertyID>4</BasePropertyID></Property>");
    auto p = Load(text);
    QDomDocument doc;
    doc.appendChild(p->SaveXML(doc));
    EXPECT_EQ(xml::DocumentText(doc), text);
}

TEST_F(PropertyTest, PropertyWithoutTypeWritesEngineVariant)
{
    // A property made in code has no type yet; SaveXML writes the name of the default type in that
    // case instead of an empty element.
    repProperty p;
    QDomDocument doc;
    EXPECT_EQ(xml::FirstDescendant(p.SaveXML(doc), QStringLiteral("Type")).text(), QStringLiteral("EngineVariant"));
}

TEST_F(PropertyTest, InvalidPropertiesAreRefused)
{
    // In turn: no ID, no Name, an ID of 70000 that is too large, a text that is not a boolean, and
    // a base number that is not a number.
    const char* cases[] = {
        "<Property><Name>A</Name></Property>",
        "<Property><ID>1</ID></Property>",
        "<Property><ID>70000</ID><Name>A</Name></Property>",
        "<Property><ID>1</ID><Name>A</Name><InOnly>yes</InOnly></Property>",
        "<Property><ID>1</ID><Name>A</Name><BasePropertyID>x</BasePropertyID></Property>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        QString error;
        Load(QString::fromLatin1(text), &error);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(PropertyTest, CloneSharesTheTypeAndInheritKeepsTheOwnNumber)
{
    auto p = Load(QStringLiteral("<Property><ID>2</ID><Name>A</Name><Type>Color</Type><Prefix>x</Prefix>"
                                 "<IsOriginal>True</IsOriginal></Property>"));
    auto c = p->Clone();
    EXPECT_NE(c, p);
    EXPECT_EQ(c->AppType(), p->AppType());
    EXPECT_EQ(c->ID(), 2);
    EXPECT_EQ(c->Prefix(), QStringLiteral("x"));
    EXPECT_TRUE(c->IsOriginal());
    // The rename is made through the fixture's pointer and is visible through the clone, since
    // original, clone and fixture all refer to one type object.
    color->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(c->AppType()->Name(), QStringLiteral("Renamed"));

    repProperty derived;
    derived.SetID(9);
    // The derived property keeps its own number 9 and records the base's number 2 as
    // BasePropertyID. Name and type are taken over, but IsOriginal becomes False even though the
    // base has True.
    derived.InheritFromBase(*p);
    EXPECT_EQ(derived.ID(), 9);
    EXPECT_EQ(derived.BasePropertyID(), 2);
    EXPECT_FALSE(derived.IsOriginal());
    EXPECT_EQ(derived.Name(), QStringLiteral("A"));
    EXPECT_EQ(derived.AppType(), color);
}

TEST_F(PropertyTest, DeletedTypeStaysValidForItsProperties)
{
    auto p = Load(QStringLiteral("<Property><ID>1</ID><Name>A</Name><Type>Color</Type></Property>"));
    // A weak pointer observes the type without keeping it alive, so it would expire if the
    // property were not an owner.
    const std::weak_ptr<repType> watch = color;
    // DeleteType takes the type by reference, so it has to run while color still points to it; the
    // reset comes after. With the application and the fixture both having let go, the property
    // keeps the type alive.
    app.DeleteType(*color);
    color.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(p->AppType()->Name(), QStringLiteral("Color"));
}

} // namespace
