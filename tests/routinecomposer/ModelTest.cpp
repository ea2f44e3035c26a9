// The types, functions and library of the tool's model: the Type and
// Implemented_Function elements read and written under their rules, the
// type list numbered by position, the library's lookups, numbering and
// capacities.
#include "RoutineTestSupport.h"

#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"

#include <QDomDocument>

#include <memory>

namespace korrin::routinecomposer::test {
namespace {

// Parses the text with Document and returns the root element, so that a test can give LoadXML its
// input as a literal.
QDomElement Element(const QString& text)
{
    // A DOM element belongs to its document, so the document is kept past the return. The next
    // call replaces it, and an element from an earlier call should then be treated as gone; the
    // tests here pass each one straight into a LoadXML call.
    static QDomDocument keep;
    keep = Document(text);
    return keep.documentElement();
}

// SaveXML gets the document in which it builds its element; appended as the root of an otherwise
// empty document, that element makes up the whole text the checks compare.
QString TypeText(const repType& type)
{
    QDomDocument doc;
    doc.appendChild(type.SaveXML(doc));
    return xml::DocumentText(doc);
}

// Works as TypeText does, so a check can compare a function's complete element or look for one
// part in it.
QString FunctionText(const repImpFunc& function)
{
    QDomDocument doc;
    doc.appendChild(function.SaveXML(doc));
    return xml::DocumentText(doc);
}

// Vals(2) gives the two elements v1 and v2, and Vals(0) an empty text. It builds input and
// expected text alike, so the row with 31 values can state that exactly the first 30 remain.
QString Vals(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<Val>v%1</Val>").arg(i);
    return text;
}

// ---- Types -------------------------------------------------------------

struct TypeCase {
    // GoogleTest appends this to the name of the test, so it must be unique among the rows and
    // made of ASCII letters and digits.
    const char* name;
    QString element;
    QString error;    // a part of the error text; empty when it loads
    QString written;  // the type written back after the load
    // The number of values held after the load, which is checked after a refused load as well.
    int values;
};

// GoogleTest finds this overload through the argument's namespace when it prints a parameter.
// Without it a failure would show the struct as raw bytes instead of the row's name.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypeElementTest : public ::testing::TestWithParam<TypeCase> {};

// A row that expects an error goes through the same later checks as one that loads. That pins down
// what a half-read type holds: the value count and the written text show how far the load came
// before it stopped.
TEST_P(TypeElementTest, LoadsUnderItsRulesAndWritesInItsOrder)
{
    const TypeCase& c = GetParam();
    repType type;
    // LoadXML reports through its returned text: empty means loaded. Only a part of an error text
    // is compared, so the wording around that part may change.
    const QString error = type.LoadXML(Element(c.element));
    if (c.error.isEmpty())
        EXPECT_EQ(error, QString());
    else
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    EXPECT_EQ(type.Values(), c.values);
    EXPECT_EQ(TypeText(type), c.written);
}

// The written order is fixed whatever the input's order: DescriptionEnum gives ID before Name and
// gets Name first, without Original. Absent ID, Description and Kind come back as empty elements.
// Length and values are ignored when no Kind is given, and a Kind such as Tree or enum is dropped.
// The refusals show the reading order: a bad Symbolic leaves Kind empty, while a bad Length finds
// String already set. The length 40000 exceeds 32767, the largest signed 16-bit number, and leaves
// 0 behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeElementTest,
    ::testing::Values(
        // As an application description writes it: ID first, Original.
        TypeCase{"DescriptionEnum",
                 "<Type><ID>7</ID><Name>Colour</Name><Description>A lamp's colour.</Description>"
                 "<Symbolic>false</Symbolic><Original>True</Original><Kind>Enum</Kind>"
                 "<Values><Val>Red</Val><Val>Green</Val></Values></Type>",
                 "",
                 "<Type><Name>Colour</Name><ID>7</ID><Description>A lamp's colour.</Description>"
                 "<Symbolic>False</Symbolic><Kind>Enum</Kind><Values><Val>Red</Val><Val>Green</Val></Values></Type>",
                 2},
        TypeCase{"String", "<Type><Name>Text</Name><Symbolic>1</Symbolic><Kind>String</Kind><Length>256</Length></Type>",
                 "",
                 "<Type><Name>Text</Name><ID/><Description/><Symbolic>True</Symbolic><Kind>String</Kind>"
                 "<Length>256</Length></Type>",
                 0},
        TypeCase{"StringLengthZero", "<Type><Name>Code</Name><Kind>String</Kind></Type>", "",
                 "<Type><Name>Code</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>String</Kind>"
                 "<Length>0</Length></Type>",
                 0},
        TypeCase{"Range",
                 "<Type><Name>Temperature</Name><Symbolic>TRUE</Symbolic><Kind>Range</Kind><MinValue>-50</MinValue>"
                 "<MaxValue>300</MaxValue><Delta>1</Delta></Type>",
                 "",
                 "<Type><Name>Temperature</Name><ID/><Description/><Symbolic>True</Symbolic><Kind>Range</Kind>"
                 "<MinValue>-50</MinValue><MaxValue>300</MaxValue><Delta>1</Delta></Type>",
                 0},
        TypeCase{"TreeHasNoKind",
                 "<Type><Name>Menu</Name><Kind>Tree</Kind><Tree><Name>Menu</Name></Tree></Type>", "",
                 "<Type><Name>Menu</Name><ID/><Description/><Symbolic>False</Symbolic><Kind/></Type>", 0},
        TypeCase{"NoKindReadsNoLengthOrValues",
                 "<Type><Name>Bare</Name><Length>9</Length><Values><Val>a</Val></Values></Type>", "",
                 "<Type><Name>Bare</Name><ID/><Description/><Symbolic>False</Symbolic><Kind/></Type>", 0},
        TypeCase{"KindCountsCase", "<Type><Name>Lower</Name><Kind>enum</Kind><Values><Val>a</Val></Values></Type>", "",
                 "<Type><Name>Lower</Name><ID/><Description/><Symbolic>False</Symbolic><Kind/></Type>", 0},
        TypeCase{"EnumWithoutValues", "<Type><Name>Empty</Name><Kind>Enum</Kind><Values/></Type>", "",
                 "<Type><Name>Empty</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>Enum</Kind>"
                 "<Values/></Type>",
                 0},
        TypeCase{"OtherChildrenOfValuesSkipped",
                 "<Type><Name>Mixed</Name><Kind>Enum</Kind><Values><Note>x</Note><Val>a</Val><!-- c --></Values></Type>",
                 "",
                 "<Type><Name>Mixed</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>Enum</Kind>"
                 "<Values><Val>a</Val></Values></Type>",
                 1},
        TypeCase{"ThirtyValues", "<Type><Name>Many</Name><Kind>Enum</Kind><Values>" + Vals(30) + "</Values></Type>", "",
                 "<Type><Name>Many</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>Enum</Kind><Values>"
                     + Vals(30) + "</Values></Type>",
                 30},
        TypeCase{"ThirtyFirstValueRefused",
                 "<Type><Name>Many</Name><Kind>Enum</Kind><Values>" + Vals(31) + "</Values></Type>",
                 "more than 30 values",
                 "<Type><Name>Many</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>Enum</Kind><Values>"
                     + Vals(30) + "</Values></Type>",
                 30},
        TypeCase{"SymbolicNotABoolean", "<Type><Name>Odd</Name><Symbolic>maybe</Symbolic><Kind>String</Kind></Type>",
                 "Symbolic",
                 "<Type><Name>Odd</Name><ID/><Description/><Symbolic>False</Symbolic><Kind/></Type>", 0},
        TypeCase{"LengthNotANumber", "<Type><Name>Odd</Name><Kind>String</Kind><Length>long</Length></Type>",
                 "Length",
                 "<Type><Name>Odd</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>String</Kind>"
                 "<Length>0</Length></Type>",
                 0},
        TypeCase{"LengthBeyondSixteenBits", "<Type><Name>Odd</Name><Kind>String</Kind><Length>40000</Length></Type>",
                 "Length",
                 "<Type><Name>Odd</Name><ID/><Description/><Symbolic>False</Symbolic><Kind>String</Kind>"
                 "<Length>0</Length></Type>",
                 0}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// LoadXML does not empty the type first, so a caller who wants the values of one element alone has
// to start from a new object.
TEST(TypeTest, ValuesAreAppendedToThoseHeldAndSlotsOutsideTheRangeReadEmpty)
{
    repType type;
    const QString element =
        QStringLiteral("<Type><Name>Level</Name><Kind>Enum</Kind><Values><Val>Off</Val><Val>Med</Val>"
                       "<Val>High</Val></Values></Type>");
    ASSERT_EQ(type.LoadXML(Element(element)), QString());
    ASSERT_EQ(type.LoadXML(Element(element)), QString());
    EXPECT_EQ(type.Values(), 6);
    // Values count from 1. The first load filled positions 1 to 3, so position 4 is the first
    // value of the second load.
    EXPECT_EQ(type.Value(4), QStringLiteral("Off"));
    EXPECT_EQ(type.Value(0), QString());
    EXPECT_EQ(type.Value(31), QString());
    EXPECT_EQ(type.Value(-1), QString());
}

// Positions count from 1, and an ID is the position written as text. The model itself accepts
// several types of one name; which copy a lookup finds is settled here.
TEST(TypeTest, TheListNumbersTypesByPositionAndKeepsEveryCopy)
{
    repApplication app;
    const QDomDocument bakery = FileDocument(BakeryDescription());
    ASSERT_EQ(app.LoadFromXML(bakery), QString());
    // The later numbers rest on this count: with ten types in the file, the second copy of the
    // type at position n lies at n + 10.
    ASSERT_EQ(app.AppTypes(), 10);
    // Loaded twice, every type is there twice, numbered on.
    ASSERT_EQ(app.LoadFromXML(bakery), QString());
    ASSERT_EQ(app.AppTypes(), 20);
    // One document was loaded twice, so the IDs 1 to 20 cannot all come from the file; the list
    // gives them as it takes the types.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(app.AppType(i)->ID(), QString::number(i));
    EXPECT_EQ(app.AppType(11)->Name(), app.AppType(1)->Name());
    // Colour is held at positions 4 and 14. The lookup by name returns the first, so the second
    // has to be reached by its ID or its position.
    EXPECT_EQ(app.GetAppTypeByName(QStringLiteral("Colour")), app.AppType(4));
    EXPECT_EQ(app.GetAppTypeByID(QStringLiteral("14")), app.AppType(14));
    EXPECT_EQ(app.GetAppTypeByName(QStringLiteral("colour")), nullptr);
    // Positions begin at 1, and 21 is one past the last; both give a null pointer.
    EXPECT_EQ(app.AppType(0), nullptr);
    EXPECT_EQ(app.AppType(21), nullptr);
    EXPECT_EQ(app.TypeNames().size(), 20);
}

// The capacity is 50. With 48 types held, a file of ten would make 58, and the load must notice
// this before it adds the first: filling the two free places and then failing would leave a part
// of the file in the list.
TEST(TypeTest, TypesPastTheCapacityAreRefusedBeforeAnyIsTaken)
{
    repApplication app;
    QString types;
    for (int i = 1; i <= 48; ++i)
        types += QStringLiteral("<Type><Name>T%1</Name><Kind>String</Kind></Type>").arg(i);
    ASSERT_EQ(app.LoadFromXML(Document("<Application><Types>" + types + "</Types></Application>")), QString());
    ASSERT_EQ(app.AppTypes(), 48);
    // Ten more do not fit: none is taken, and the list stays usable.
    const QString error = app.LoadFromXML(FileDocument(BakeryDescription()));
    EXPECT_TRUE(error.contains(QStringLiteral("at most 50 types"))) << error.toStdString();
    EXPECT_EQ(app.AppTypes(), 48);
    // The pointer is kept so that the ID can be read after the add, which assigns it: 48 types are
    // held, so this one becomes 49.
    auto one = std::make_shared<repType>();
    EXPECT_TRUE(app.AddAppType(one));
    EXPECT_EQ(one->ID(), QStringLiteral("49"));
    EXPECT_TRUE(app.AddAppType(std::make_shared<repType>()));
    EXPECT_FALSE(app.AddAppType(std::make_shared<repType>()));
    EXPECT_EQ(app.AppTypes(), 50);
}

// ---- Functions ---------------------------------------------------------

class FunctionElementTest : public ::testing::Test {
protected:
    // The functions below name types such as Temperature and Number, which can be bound only when
    // the application holds them. A fatal failure here keeps GoogleTest from running the test
    // body.
    void SetUp() override { ASSERT_EQ(app.LoadFromXML(FileDocument(BakeryDescription())), QString()); }

    // A function's element gives its types by name alone; app.Lookup() is what LoadXML finds the
    // loaded types through.
    QString load(repImpFunc& function, const QString& element)
    {
        return function.LoadXML(Element(element), app.Lookup());
    }

    static QString Param(const QString& name, const QString& type)
    {
        return QStringLiteral("<Param><ParamName>%1</ParamName><ParamType>%2</ParamType></Param>").arg(name, type);
    }

    // The text in params is inserted as it stands after ReturnType, so it may be empty, a Params
    // element, or BinaryOp with or without Params. The ID is a text so that a test can also give
    // one that is no number.
    static QString Function(const QString& params, const QString& id = QStringLiteral("1"),
                            const QString& returnType = QStringLiteral("Number"))
    {
        return QStringLiteral("<Implemented_Function><ID>%1</ID><Name>Sum</Name><Description>Adds.</Description>"
                              "<EngImplementedName>SumUp</EngImplementedName><ReturnType>%2</ReturnType>")
                   .arg(id, returnType)
               + params + QStringLiteral("</Implemented_Function>");
    }

    // GoogleTest builds a new fixture for each test, so a type that one test adds, such as Money,
    // is not there in the next.
    repApplication app;
};

TEST_F(FunctionElementTest, AFunctionWritesItsElementsInOrderAndReadsBack)
{
    repImpFunc f;
    // BinaryOp is given as true and comes back as True: a boolean is written in one spelling, not
    // in that of the input.
    const QString element = Function(QStringLiteral("<BinaryOp>true</BinaryOp><Params>")
                                     + Param(QStringLiteral("A"), QStringLiteral("Temperature"))
                                     + Param(QStringLiteral("B"), QStringLiteral("Degrees")) + QStringLiteral("</Params>"));
    ASSERT_EQ(load(f, element), QString());
    EXPECT_EQ(f.ID(), 1);
    EXPECT_EQ(f.Name(), QStringLiteral("Sum"));
    EXPECT_EQ(f.ImpName(), QStringLiteral("SumUp"));
    EXPECT_TRUE(f.IsBinaryOp());
    ASSERT_EQ(f.Params(), 2);
    // Compares pointers: the function refers to the very type object the application holds, not to
    // a copy of it.
    EXPECT_EQ(f.ParamType(1).Type(), app.GetAppTypeByName(QStringLiteral("Temperature")));
    EXPECT_EQ(f.ReturnType().Type(), app.GetAppTypeByName(QStringLiteral("Number")));
    EXPECT_EQ(FunctionText(f),
              QStringLiteral("<Implemented_Function><ID>1</ID><Name>Sum</Name><Description>Adds.</Description>"
                             "<EngImplementedName>SumUp</EngImplementedName><ReturnType>Number</ReturnType>"
                             "<BinaryOp>True</BinaryOp><Params>")
                  + Param(QStringLiteral("A"), QStringLiteral("Temperature"))
                  + Param(QStringLiteral("B"), QStringLiteral("Degrees"))
                  + QStringLiteral("</Params></Implemented_Function>"));
}

TEST_F(FunctionElementTest, OptionalElementsAndParameterCounts)
{
    // Without BinaryOp and Params: not binary, no parameters, and an empty
    // Params written.
    repImpFunc bare;
    ASSERT_EQ(load(bare, Function(QString())), QString());
    EXPECT_FALSE(bare.IsBinaryOp());
    EXPECT_EQ(bare.Params(), 0);
    EXPECT_TRUE(FunctionText(bare).contains(QStringLiteral("<BinaryOp>False</BinaryOp><Params/>")));

    // Five parameters in document order; a sixth is refused.
    QString five;
    // Each parameter has its own name, so finding P5 at position 5 shows the order as well as the
    // count.
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        five += Param(QLatin1String(name), QStringLiteral("Number"));
    repImpFunc full;
    ASSERT_EQ(load(full, Function("<Params>" + five + "</Params>")), QString());
    ASSERT_EQ(full.Params(), 5);
    EXPECT_EQ(full.ParamName(5), QStringLiteral("P5"));
    repImpFunc six;
    const QString error = load(six, Function("<Params>" + five + Param("P6", "Number") + "</Params>"));
    EXPECT_TRUE(error.contains(QStringLiteral("more than 5 parameters"))) << error.toStdString();
    // The refusal comes at the sixth parameter; the five read before it stay in the function.
    EXPECT_EQ(six.Params(), 5);
    EXPECT_EQ(six.ParamName(6), QString());

    // Loaded twice, two parameters become four; three twice pass five.
    const QString two = Function("<Params>" + Param("A", "Number") + Param("B", "Number") + "</Params>");
    repImpFunc twice;
    ASSERT_EQ(load(twice, two), QString());
    ASSERT_EQ(load(twice, two), QString());
    EXPECT_EQ(twice.Params(), 4);
    const QString three =
        Function("<Params>" + Param("A", "Number") + Param("B", "Number") + Param("C", "Number") + "</Params>");
    repImpFunc over;
    ASSERT_EQ(load(over, three), QString());
    // Three are held and two more fit; the third of this load would be the sixth, so the load
    // fails with five in place.
    EXPECT_NE(load(over, three), QString());
    EXPECT_EQ(over.Params(), 5);

    // A binary flag is written as it is, whatever the count.
    repImpFunc flagged;
    flagged.SetIsBinaryOp(true);
    flagged.SetParams(3);
    EXPECT_TRUE(FunctionText(flagged).contains(QStringLiteral("<BinaryOp>True</BinaryOp>")));
}

TEST_F(FunctionElementTest, NumbersAndRequiredElements)
{
    repImpFunc negative;
    ASSERT_EQ(load(negative, Function(QString(), QStringLiteral("-3"))), QString());
    EXPECT_EQ(negative.ID(), -3);
    EXPECT_TRUE(FunctionText(negative).startsWith(QStringLiteral("<Implemented_Function><ID>-3</ID>")));

    // Each row pairs an element that lacks one required part, or gives it a value that cannot be
    // read, with the name the error must mention. The ID 40000 is refused because it exceeds
    // 32767.
    const struct {
        const char* missing;
        QString element;
    } refusals[] = {
        {"ID", "<Implemented_Function><Name>a</Name><Description/><EngImplementedName>a</EngImplementedName>"
               "<ReturnType>Number</ReturnType></Implemented_Function>"},
        {"ID", Function(QString(), QStringLiteral("many"))},
        {"ID", Function(QString(), QStringLiteral("40000"))},
        {"Name", "<Implemented_Function><ID>1</ID><Description/><EngImplementedName>a</EngImplementedName>"
                 "<ReturnType>Number</ReturnType></Implemented_Function>"},
        // The spelling of application descriptions is not this element's.
        {"EngImplementedName", "<Implemented_Function><ID>1</ID><Name>a</Name><Description/>"
                               "<ENGImplementedName>a</ENGImplementedName><ReturnType>Number</ReturnType>"
                               "</Implemented_Function>"},
        {"Description", "<Implemented_Function><ID>1</ID><Name>a</Name><EngImplementedName>a</EngImplementedName>"
                        "<ReturnType>Number</ReturnType></Implemented_Function>"},
        {"ReturnType", "<Implemented_Function><ID>1</ID><Name>a</Name><Description/>"
                       "<EngImplementedName>a</EngImplementedName></Implemented_Function>"},
        {"BinaryOp", Function(QStringLiteral("<BinaryOp>often</BinaryOp>"))},
        {"ParamType", Function("<Params><Param><ParamName>A</ParamName></Param></Params>")},
    };
    for (const auto& r : refusals) {
        // A new function for each row, since a refused load can leave behind what it had read.
        repImpFunc f;
        const QString error = load(f, r.element);
        EXPECT_TRUE(error.contains(QLatin1String(r.missing))) << r.missing << ": " << error.toStdString();
    }
}

TEST_F(FunctionElementTest, ATypeThatIsNotLoadedKeepsItsNameAndBindsOnceLoaded)
{
    // "number" is not "Number": the name is kept as written.
    repImpFunc f;
    // The load succeeds although neither Money nor number is a loaded type: an unknown type name
    // is a state of the reference, not an error.
    ASSERT_EQ(load(f, Function("<Params>" + Param("Cost", "Money") + "</Params>", "1", "number")), QString());
    EXPECT_TRUE(f.ReturnType().IsUnloaded());
    EXPECT_EQ(f.ReturnType().Name(), QStringLiteral("number"));
    EXPECT_EQ(f.UnloadedType(), QStringLiteral("the return type number"));
    EXPECT_TRUE(FunctionText(f).contains(QStringLiteral("<ReturnType>number</ReturnType>")));
    EXPECT_TRUE(FunctionText(f).contains(QStringLiteral("<ParamType>Money</ParamType>")));

    auto money = std::make_shared<repType>();
    money->SetName(QStringLiteral("Money"));
    ASSERT_TRUE(app.AddAppType(money));
    // ResolveTypes looks the kept names up again. Money is there now and binds; number still
    // differs in case from Number, so it stays unloaded.
    f.ResolveTypes(app.Lookup());
    EXPECT_EQ(f.ParamType(1).Type(), money);
    EXPECT_TRUE(f.ReturnType().IsUnloaded());
}

// ---- The library -------------------------------------------------------

std::shared_ptr<repImpFunc> Func(int id, const QString& name)
{
    auto f = std::make_shared<repImpFunc>();
    f->SetID(id);
    f->SetName(name);
    return f;
}

TEST(FuncLibTest, LookupsDeletionAndNumbering)
{
    auto library = std::make_shared<repFuncLib>();
    EXPECT_EQ(library->NewFunctionID(), 1);
    // The IDs 1, 2, 5 and 7 at positions 1 to 4 have a gap and a repeated name, so a mix-up of ID
    // and position shows.
    for (const auto& f : {Func(1, "Area"), Func(2, "Dist"), Func(5, "Area"), Func(7, "Cos")})
        ASSERT_TRUE(library->AddImpFunc(f));
    EXPECT_EQ(library->ImpFunc(1)->FuncLib(), library);
    // Area is at positions 1 and 3, and the last match counts. An unknown name gives 1, not 0.
    EXPECT_EQ(library->GetFuncIndxByName(QStringLiteral("Area")), 3);
    EXPECT_EQ(library->GetFuncIndxByName(QStringLiteral("Sin")), 1);
    EXPECT_EQ(library->GetImpFuncByID(5)->Name(), QStringLiteral("Area"));
    EXPECT_EQ(library->GetImpFuncByID(3), nullptr);
    EXPECT_EQ(library->ImpFunc(0), nullptr);
    // ImpFunc goes by position: a function with ID 5 exists, but there is no fifth function.
    EXPECT_EQ(library->ImpFunc(5), nullptr);
    // One above the highest, whatever the gaps.
    EXPECT_EQ(library->NewFunctionID(), 8);

    // By ID: an unknown one changes nothing; the second of four moves the
    // later ones down.
    library->DeleteFunc(*Func(4, "Nothing"));
    EXPECT_EQ(library->ImpFuncs(), 4);
    // The argument is a new object that was never added, so the match is made by its ID and not by
    // identity.
    library->DeleteFunc(*Func(2, "Dist"));
    ASSERT_EQ(library->ImpFuncs(), 3);
    EXPECT_EQ(library->ImpFunc(2)->ID(), 5);
    EXPECT_EQ(library->ImpFunc(3)->ID(), 7);
    // By position, the one chosen even when IDs repeat.
    ASSERT_TRUE(library->AddImpFunc(Func(5, "Again")));
    // The IDs now read 1, 5, 7, 5. Removing position 4 takes Again and leaves Area at position 2;
    // by the ID 5 alone the two could not be told apart.
    ASSERT_TRUE(library->RemoveFuncAt(4));
    EXPECT_EQ(library->ImpFunc(2)->Name(), QStringLiteral("Area"));
    EXPECT_FALSE(library->RemoveFuncAt(4));

    // At the top of the 16-bit range, the lowest free number.
    ASSERT_TRUE(library->AddImpFunc(Func(32767, "Last")));
    // One above 32767 would not fit. The IDs held are 1, 5, 7 and 32767, so the lowest free one is
    // 2.
    EXPECT_EQ(library->NewFunctionID(), 2);
}

TEST(FuncLibTest, FiftyFunctionsFitAndTheFiftyFirstIsRefusedUntouched)
{
    auto library = std::make_shared<repFuncLib>();
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(library->AddImpFunc(Func(i, QStringLiteral("F%1").arg(i))));
    // Kept in a variable to show that a refused function is not tied to the library, and to add
    // the same one once there is room.
    const auto extra = Func(51, "F51");
    EXPECT_FALSE(library->AddImpFunc(extra));
    EXPECT_EQ(library->ImpFuncs(), 50);
    EXPECT_EQ(extra->FuncLib(), nullptr);
    ASSERT_TRUE(library->RemoveFuncAt(50));
    EXPECT_TRUE(library->AddImpFunc(extra));
}

TEST(FuncLibTest, ClearingDropsTheTypesAndTheLibrary)
{
    repApplication app;
    LoadSample(app);
    // Holding the old library keeps it alive, so the new one cannot be created at the same address
    // and the comparison of the pointers below means something.
    const auto before = app.FuncLib();
    app.ClearApplication();
    EXPECT_EQ(app.AppTypes(), 0);
    EXPECT_NE(app.FuncLib(), before);
    EXPECT_EQ(app.FuncLib()->ImpFuncs(), 0);
    EXPECT_EQ(app.FuncLib()->Name(), QString());
}

} // namespace
} // namespace korrin::routinecomposer::test
