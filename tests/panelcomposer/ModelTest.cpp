// The description model: numbering of types and functions, lookups by
// number and name, removal, capacities and control arrays.
#include "ComposerTestSupport.h"

#include "PanelComposer/DefineProperty.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"
#include "application/repType.h"

namespace korrin::panelcomposer::test {
namespace {

// The number given here lasts only until the type is added: AddAppType puts its own number in its
// place. Types made with the default name all share it, so a test that looks up by name has to
// pass one.
std::shared_ptr<repType> typeWithID(const QString& id, const QString& name = QStringLiteral("T"))
{
    auto type = std::make_shared<repType>();
    type->SetID(id);
    type->SetName(name);
    type->SetKind(type_kind::kString);
    return type;
}

// Without an engName the object takes its name for both. The index stays at -1 for a single
// object; a control array is built by giving several objects the same engName and an index from 0
// up.
std::shared_ptr<repGUIObject> object(int id, const QString& name, const QString& engName = QString(), int index = -1)
{
    auto o = std::make_shared<repGUIObject>();
    o->SetID(id);
    o->SetName(name);
    o->SetEngName(engName.isEmpty() ? name : engName);
    o->SetEngCtrlIndx(index);
    return o;
}

// A descriptor of `count` functions named F1.. (or `prefix`1..), numbered
// from 1.
QString descriptor(int count, const QString& implementedElement = QStringLiteral("EngImplementedName"),
                   const QString& prefix = QStringLiteral("F"))
{
    QString functions;
    // The first arg(i) fills both places of %1, then the two-string arg fills %2 and %3 in one
    // pass. For i = 2 and the prefix G this gives the number 2, the name G2 and the implemented
    // name f2: the prefix never reaches the implemented name.
    for (int i = 1; i <= count; ++i)
        functions += QStringLiteral("<Implemented_Function><ID>%1</ID><Name>%2</Name><Description/>"
                                    "<%3>f%1</%3><ReturnType>EngineVariant</ReturnType><BinaryOp>False</BinaryOp>"
                                    "<Params/></Implemented_Function>")
                         .arg(i)
                         .arg(prefix + QString::number(i), implementedElement);
    // However many functions are asked for, the library names exactly one source file, which the
    // tests on collSrcFiles count on.
    return QStringLiteral("<Function_Library><LibName>Kit</LibName><Implemented_Functions>") + functions
           + QStringLiteral("</Implemented_Functions><Source_Files><PathName>Kit.so</PathName>"
                            "<ModuleName>clsFuncs</ModuleName></Source_Files></Function_Library>");
}

TEST(ComposerModel, TypesAreNumberedAboveTheHighestNumberHeld)
{
    repApplication app;
    EXPECT_EQ(app.GetNewTypeID(), 1);
    for (const char* id : {"7", "3", "12"})
        ASSERT_TRUE(app.AddAppType(typeWithID(QLatin1String(id))));
    // The numbers 7, 3 and 12 the types came with are gone: each add gave one above the highest
    // held, so they read 1, 2, 3 in the order of adding.
    EXPECT_EQ(app.AppType(1)->ID(), "1");
    EXPECT_EQ(app.AppType(2)->ID(), "2");
    EXPECT_EQ(app.AppType(3)->ID(), "3");
    EXPECT_EQ(app.GetNewTypeID(), 4);

    // After a removal the next number is still one above the highest.
    app.DeleteType(*app.AppType(1));
    EXPECT_EQ(app.AppTypes(), 2);
    EXPECT_EQ(app.GetNewTypeID(), 4);
    ASSERT_TRUE(app.AddAppType(typeWithID(QStringLiteral("1"))));
    // Position and number part here: the types numbered 2 and 3 moved up to positions 1 and 2, so
    // the new one stands at position 3 with the number 4. Code must not take one for the other.
    EXPECT_EQ(app.AppType(3)->ID(), "4");
}

TEST(ComposerModel, LookupsAndRemovalFollowTheirOrderRules)
{
    repApplication app;
    // first and twin share the number 5 on purpose, so that lookup and removal by number have two
    // candidates to choose between.
    const auto first = object(5, QStringLiteral("First"));
    const auto second = object(6, QStringLiteral("Second"));
    const auto twin = object(5, QStringLiteral("Twin"));
    for (const auto& o : {first, second, twin})
        ASSERT_TRUE(app.AddGUIObject(o));

    // By number the last match wins; DeleteObject removes the first.
    EXPECT_EQ(app.GetGuiObjectByID(QStringLiteral("5")), twin);
    EXPECT_EQ(app.GetAppObjectByID(QStringLiteral("6")), second);
    EXPECT_EQ(app.GetGuiObjectByID(QStringLiteral("7")), nullptr);
    // Although twin is passed, only its number counts: the first object numbered 5 goes, which is
    // first, and twin stays.
    app.DeleteObject(*twin);
    ASSERT_EQ(app.GUIObjects(), 2);
    EXPECT_EQ(app.GUIObject(1), second);
    EXPECT_EQ(app.GUIObject(2), twin);
    EXPECT_EQ(app.GUIObject(3), nullptr);
    // A number no object has removes nothing and raises no error.
    app.DeleteObject(*object(99, QStringLiteral("None")));
    EXPECT_EQ(app.GUIObjects(), 2);

    // Removing by identity takes that object, whatever its number.
    app.AddGUIObject(first);
    // The order is now second, twin, first. A removal by number would have taken twin, the earlier
    // object numbered 5; by identity the last one goes and twin keeps position 2. A second try
    // finds nothing and returns false.
    EXPECT_TRUE(app.RemoveGUIObject(*first));
    EXPECT_EQ(app.GUIObject(2), twin);
    EXPECT_FALSE(app.RemoveGUIObject(*first));

    // Types: by name the first, by number the last.
    const auto a = typeWithID(QString(), QStringLiteral("Level"));
    const auto b = typeWithID(QString(), QStringLiteral("Level"));
    app.AddAppType(a);
    app.AddAppType(b);
    EXPECT_EQ(app.GetAppTypeByName(QStringLiteral("Level")), a);
    // Names are compared with their case, so "level" does not find "Level".
    EXPECT_EQ(app.GetAppTypeByName(QStringLiteral("level")), nullptr);
    // Both types came without a number and got 1 and 2 when added, so "2" means b.
    EXPECT_EQ(app.GetAppTypeByID(QStringLiteral("2")), b);
    EXPECT_TRUE(app.RemoveType(*b));
    EXPECT_EQ(app.Types(), std::vector<std::shared_ptr<repType>>{a});

    // A function name nobody has gives position 1.
    EXPECT_EQ(app.GetFuncIndxByName(QStringLiteral("Nothing")), 1);
    FuncLib library;
    // LoadFromXML returns the text of its error, so an empty text means the library was taken in.
    ASSERT_EQ(library.LoadFromXML(Document(descriptor(3)), app), "");
    EXPECT_EQ(app.GetFuncIndxByName(QStringLiteral("F3")), 3);
    EXPECT_EQ(app.GetImpFuncByID(2)->Name(), "F2");

    app.ClearApplication();
    EXPECT_EQ(app.GUIObjects() + app.AppTypes() + app.ImpFuncs(), 0);
    // The test shares ownership of the object, so it outlives the clearing and can be added again,
    // at position 1.
    ASSERT_TRUE(app.AddGUIObject(first));
    EXPECT_EQ(app.GUIObject(1), first);
}

TEST(ComposerModel, PropertiesAreFoundByNumberAndRemovedByNumberOrPosition)
{
    repGUIObject o;
    for (int id : {1, 2, 2}) {
        auto p = std::make_shared<repProperty>();
        p->SetID(id);
        // The name is taken from the count before the add, so the numbers 1, 2, 2 belong to P1, P2
        // and P3.
        p->SetName(QStringLiteral("P%1").arg(o.Properties() + 1));
        ASSERT_TRUE(o.AddProperty(p));
    }
    // As with objects, the last match wins on lookup and the first goes on removal: passing P3 to
    // DeleteProperty takes P2, the first property numbered 2.
    EXPECT_EQ(o.GetPropertyByID(2)->Name(), "P3");
    o.DeleteProperty(*o.AppProperty(3));
    ASSERT_EQ(o.Properties(), 2);
    EXPECT_EQ(o.AppProperty(2)->Name(), "P3");
    // This one goes by position, not by number: P1 is removed and P3 is left alone.
    o.RemovePropertyAt(1);
    EXPECT_EQ(o.AppProperty(1)->Name(), "P3");
}

TEST(ComposerModel, AnAddBeyondACapacityIsRefusedAndTheModelStaysUsable)
{
    PromptScope prompts;
    repApplication app;
    for (int i = 0; i < repApplication::kMaxTypes; ++i)
        ASSERT_TRUE(app.AddAppType(typeWithID(QString())));
    for (int i = 0; i < repApplication::kMaxGUIObjects; ++i)
        ASSERT_TRUE(app.AddGUIObject(object(i + 1, QStringLiteral("O%1").arg(i))));
    repGUIObject full;
    for (int i = 0; i < repGUIObject::kMaxProperties; ++i)
        ASSERT_TRUE(full.AddProperty(std::make_shared<repProperty>()));
    // Filling each collection exactly to its limit must pass without a message; only the add after
    // that is refused.
    EXPECT_TRUE(Messages(*prompts).isEmpty());

    const struct {
        const char* what;
        std::function<bool()> add;
    } beyond[] = {
        {"types", [&] { return app.AddAppType(typeWithID(QString())); }},
        {"GUI objects", [&] { return app.AddGUIObject(object(0, QStringLiteral("Extra"))); }},
        {"properties", [&] { return full.AddProperty(std::make_shared<repProperty>()); }},
    };
    for (const auto& b : beyond) {
        // Cleared for each case, so that the count of 1 below stands for this add alone: one
        // refused add shows one warning, naming what is full.
        prompts->Clear();
        EXPECT_FALSE(b.add()) << b.what;
        ASSERT_EQ(prompts->Records().size(), 1u) << b.what;
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        EXPECT_TRUE(prompts->Last().text.contains(QLatin1String(b.what))) << prompts->Last().text.toStdString();
    }
    EXPECT_EQ(app.AppTypes(), repApplication::kMaxTypes);
    EXPECT_EQ(app.GUIObjects(), repApplication::kMaxGUIObjects);

    // A library whose functions would pass 50 adds none of them.
    FuncLib library;
    ASSERT_EQ(library.LoadFromXML(Document(descriptor(30)), app), "");
    EXPECT_NE(library.LoadFromXML(Document(descriptor(21)), app), "");
    // 30 and 21 make 51. The count must still be 30, not 50: a library is never taken in up to the
    // limit with the rest dropped.
    EXPECT_EQ(app.ImpFuncs(), 30);

    // Still usable: a removal makes room again. The removed type's number
    // is not given again.
    app.DeleteType(*app.AppType(20));
    EXPECT_TRUE(app.AddAppType(typeWithID(QString())));
    // The types behind the removed one move up and keep their numbers, so position 20 now holds
    // the one numbered 21.
    EXPECT_EQ(app.AppType(20)->ID(), "21");
}

TEST(ComposerModel, AnArrayElementWithoutElementZeroHasNoLeadObject)
{
    repApplication app;
    const auto single = object(1, QStringLiteral("Single"));
    const auto second = object(3, QStringLiteral("Preset_2"), QStringLiteral("Preset"), 2);
    app.AddGUIObject(single);
    app.AddGUIObject(second);
    // Preset_2 has the index 2, and no object of the name Preset has the index 0, so there is no
    // lead object to find.
    EXPECT_EQ(DefineProperty::GetArrayLeadObject(app, *second), nullptr);
    // The description then gives the element its own properties, not the
    // last object's.
    auto own = std::make_shared<repProperty>();
    own->SetName(QStringLiteral("OwnPress"));
    own->SetAppType(typeWithID(QString()));
    second->AddProperty(own);
    auto other = std::make_shared<repProperty>();
    other->SetName(QStringLiteral("SinglePress"));
    other->SetAppType(own->AppType());
    single->AddProperty(other);
    const QString written = DescriptionText(app);
    EXPECT_EQ(written.count(QLatin1String("<Name>OwnPress</Name>")), 1);
    // The one SinglePress is written for Single itself. A second would mean that Preset_2 had been
    // given Single's properties.
    EXPECT_EQ(written.count(QLatin1String("<Name>SinglePress</Name>")), 1);

    const auto lead = object(2, QStringLiteral("Preset_0"), QStringLiteral("Preset"), 0);
    // The lead object is added after its element and is still found: its place in the model does
    // not matter.
    app.AddGUIObject(lead);
    EXPECT_EQ(DefineProperty::GetArrayLeadObject(app, *second), lead);
}

TEST(ComposerModel, TheUserOfATypeIsNamed)
{
    repApplication app;
    const auto used = typeWithID(QString(), QStringLiteral("Level"));
    const auto unused = typeWithID(QString(), QStringLiteral("Free"));
    app.AddAppType(used);
    app.AddAppType(unused);
    const auto lamp = object(1, QStringLiteral("Lamp"));
    auto p = std::make_shared<repProperty>();
    p->SetName(QStringLiteral("Brightness"));
    p->SetAppType(used);
    lamp->AddProperty(p);
    app.AddGUIObject(lamp);
    // The answer names object and property joined by a dot, and is empty for a type no property
    // uses.
    EXPECT_EQ(app.TypeUser(*used), "Lamp.Brightness");
    EXPECT_EQ(app.TypeUser(*unused), "");
}

TEST(ComposerModel, LibraryFunctionsAreNumberedAfterTheHighestAndItsSourceFileIsKeptOnce)
{
    repApplication app;
    FuncLib first;
    ASSERT_EQ(first.LoadFromXML(Document(descriptor(2)), app), "");
    // A description's own numbers may leave gaps: the highest counts.
    app.impFunc(2)->SetID(4);
    FuncLib second;
    // Its functions are named apart: a call text names a function by name.
    ASSERT_EQ(second.LoadFromXML(Document(descriptor(3, QStringLiteral("EngImplementedName"), QStringLiteral("G"))), app),
              "");
    QStringList ids;
    for (int i = 1; i <= app.ImpFuncs(); ++i)
        ids << QString::number(app.impFunc(i)->ID());
    EXPECT_EQ(ids, QStringList({"1", "4", "5", "6", "7"}));
    // Position 3 is the second library's first function. Its number changed from 1 to 5, but the
    // implemented name stays as the descriptor has it.
    EXPECT_EQ(app.impFunc(3)->ImpName(), "f1");
    ASSERT_EQ(second.collSrcFiles.size(), 1u);
    EXPECT_EQ(second.collSrcFiles[0].PathName, "Kit.so");
    EXPECT_EQ(second.collSrcFiles[0].ModuleName, "clsFuncs");

    // A function that cannot be read leaves the model and the library as
    // they were.
    FuncLib broken;
    // The function has no Description element, and the error text must name it. The source file
    // entry is complete, yet it must not be kept either when a function fails.
    const QString bad = QStringLiteral("<Function_Library><Implemented_Functions><Implemented_Function><ID>1</ID>"
                                       "<Name>F</Name></Implemented_Function></Implemented_Functions>"
                                       "<Source_Files><PathName>B.so</PathName><ModuleName>m</ModuleName>"
                                       "</Source_Files></Function_Library>");
    EXPECT_TRUE(broken.LoadFromXML(Document(bad), app).contains(QLatin1String("Description")));
    EXPECT_EQ(app.ImpFuncs(), 5);
    EXPECT_TRUE(broken.collSrcFiles.empty());
}

TEST(ComposerModel, TheSampleLibraryDescriptorsLoadWithTheirRoutineNames)
{
    const char* descriptors[] = {"NumberKit/NumberKit.xml", "Geometry/ShapeKit.xml", "AngleKit/AngleKit.xml",
                                 "SheetReporter/SheetReporter.xml"};
    for (const char* file : descriptors) {
        // The folder macro has to expand to a string literal, since it is joined with the text
        // after it at compile time.
        const QString path = QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../Libraries/FunctionLibs/")
                             + QLatin1String(file);
        const xml::LoadResult loaded = xml::LoadFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // A new model for each descriptor: in a shared one the numbers would go on from the
        // library before, and the check that number equals position would fail.
        repApplication app;
        FuncLib library;
        ASSERT_EQ(library.LoadFromXML(loaded.document, app), "") << file;
        // Without this a descriptor with no functions would pass, as the loop below would check
        // nothing.
        ASSERT_GT(app.ImpFuncs(), 0) << file;
        for (int i = 1; i <= app.ImpFuncs(); ++i) {
            EXPECT_EQ(app.impFunc(i)->ID(), i) << file;
            EXPECT_FALSE(app.impFunc(i)->ImpName().isEmpty()) << file << " " << i;
        }
        ASSERT_EQ(library.collSrcFiles.size(), 1u) << file;
        EXPECT_EQ(library.collSrcFiles[0].ModuleName, "clsFuncs") << file;
    }
}

} // namespace
} // namespace korrin::panelcomposer::test
