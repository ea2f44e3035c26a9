// The function-library descriptor: written whole in its order (a golden
// file holding every kind of function), read back to the same text, read
// into a fresh library that replaces the held one only on success, and
// read by Korrin's own reader and by PanelComposer's.
#include "RoutineTestSupport.h"

#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"

#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repImpFunc.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "application/repType.h"

#include <QDomDocument>

namespace korrin::routinecomposer::test {
namespace {

// Appends what SaveXML builds from the held library to a new document on each call, so the text
// depends only on the library and on pathName. The tests take such texts before and after a step
// and compare them to see whether anything in the library changed.
QString DescriptorText(repApplication& app, const QString& pathName)
{
    QDomDocument doc;
    doc.appendChild(app.FuncLib()->SaveXML(doc, pathName));
    return xml::DocumentText(doc);
}

// Each entry of params is "Name:Type", such as "Left:Temperature". Parameter types are looked up
// in app, so its types must be loaded before this is called; only the return type may be one that
// app lacks.
std::shared_ptr<repImpFunc> Function(repApplication& app, int id, const QString& name, const QString& engName,
                                     const QString& returnType, const QStringList& params, bool binary = false)
{
    auto f = std::make_shared<repImpFunc>();
    f->SetID(id);
    f->SetName(name);
    f->SetImpName(engName);
    // The "&", "<" and ">" have to be escaped in XML, so every function built here also tests that
    // on writing and on reading back.
    f->SetDescription(QStringLiteral("%1 & more <of it>").arg(name));
    // A name that app does not know becomes an unloaded reference that keeps the name. "Money" in
    // FillAllKinds takes this way.
    f->SetReturnType(app.GetAppTypeByName(returnType) ? TypeRef(app.GetAppTypeByName(returnType))
                                                      : TypeRef::Unloaded(returnType));
    f->SetIsBinaryOp(binary);
    // The count comes before the loop that fills the parameters by number. They are numbered from
    // 1 and the list from 0, hence params[j - 1].
    f->SetParams(static_cast<int>(params.size()));
    for (int j = 1; j <= params.size(); ++j) {
        // "E:Degrees" splits into pair[0] "E", the parameter's name, and pair[1] "Degrees", its
        // type. An entry without a colon would leave no pair[1] to read.
        const QStringList pair = params[j - 1].split(QLatin1Char(':'));
        f->SetParamName(j, pair[0]);
        f->SetParamType(j, TypeRef(app.GetAppTypeByName(pair[1])));
    }
    return f;
}

// A library with every kind of function: without parameters, with five,
// binary, with a negative number, with a type that is not loaded.
void FillAllKinds(repApplication& app)
{
    // The types come first because Function() looks them up. A failed ASSERT in here leaves only
    // this helper, and the calling test runs on.
    ASSERT_EQ(app.LoadFromXML(FileDocument(BakeryDescription())), QString());
    const auto library = app.FuncLib();
    library->SetName(QStringLiteral("Kitchen"));
    ASSERT_TRUE(library->AddImpFunc(Function(app, 1, "Ready", "Ready", "OnOff", {})));
    ASSERT_TRUE(library->AddImpFunc(Function(app, 2, "Mix", "MixAll", "Number",
                                             {"A:Number", "B:Number", "C:Number", "D:Number", "E:Degrees"})));
    // The name "+" and the implementation name "Plus" differ, so a writer that mixed up the two
    // elements would not match the golden text.
    ASSERT_TRUE(library->AddImpFunc(Function(app, 3, "+", "Plus", "Temperature",
                                             {"Left:Temperature", "Right:Temperature"}, true)));
    ASSERT_TRUE(library->AddImpFunc(Function(app, -4, "Price", "PriceOf", "Money", {"Level:Level"})));
}

TEST(DescriptorTest, IsWrittenInItsOrderAndReadsBackToTheSameText)
{
    repApplication app;
    FillAllKinds(app);
    const QString golden = ReadText(DataFile(QStringLiteral("descriptor_all.xml")));
    // Without the golden text each comparison below would fail for the wrong reason, so the test
    // stops here.
    ASSERT_FALSE(golden.isNull());
    // The build file name is taken after its last folder separator.
    EXPECT_EQ(DescriptorText(app, QStringLiteral("C:\\Work\\KitchenLib.dll")), golden);
    EXPECT_EQ(DescriptorText(app, QStringLiteral("/work/KitchenLib.dll")), golden);
    EXPECT_EQ(DescriptorText(app, QStringLiteral("KitchenLib.dll")), golden);

    // Read into the same types, it writes the same text; the type not
    // loaded stays a name.
    repApplication again;
    // The types are loaded before the descriptor, so the type names in it can be bound as it is
    // read. LoadFromXML takes both kinds of document.
    ASSERT_EQ(again.LoadFromXML(FileDocument(BakeryDescription())), QString());
    ASSERT_EQ(again.LoadFromXML(Document(golden)), QString());
    // The descriptor holds the bare file name, so that is what the library read from it has as its
    // path, whatever folder was given on writing.
    EXPECT_EQ(again.FuncLib()->PathName(), QStringLiteral("KitchenLib.dll"));
    EXPECT_EQ(again.FuncLib()->ModuleName(), QStringLiteral("clsFuncs"));
    // ImpFunc takes the position, not the ID: the fourth function is "Price", whose ID is -4.
    EXPECT_TRUE(again.FuncLib()->ImpFunc(4)->ReturnType().IsUnloaded());
    EXPECT_EQ(DescriptorText(again, again.FuncLib()->PathName()), golden);
}

TEST(DescriptorTest, AnEmptyLibraryWritesEmptyElements)
{
    // A new application already holds a library. Its name is empty and its module name is clsFuncs
    // before anything is loaded, and the empty name, path and function list still get their
    // elements.
    repApplication app;
    EXPECT_EQ(DescriptorText(app, QString()),
              QStringLiteral("<Function_Library><LibName/><Implemented_Functions/><Source_Files><PathName/>"
                             "<ModuleName>clsFuncs</ModuleName></Source_Files></Function_Library>"));
}

TEST(DescriptorTest, TheSampleDescriptorIsTheToolsOwnText)
{
    repApplication app;
    LoadSample(app);
    EXPECT_EQ(app.FuncLib()->ImpFuncs(), 4);
    // The whole text is compared, so a change in the order of elements or in the spacing the
    // writer produces fails here, even if the descriptor would still read correctly.
    EXPECT_EQ(DescriptorText(app, app.FuncLib()->PathName()), ReadText(SampleFile(QStringLiteral("BakeKit.xml"))));
}

TEST(DescriptorTest, ADescriptorReadBeforeItsTypesKeepsTheirNamesUntilTheyAreLoaded)
{
    repApplication app;
    const QString sample = ReadText(SampleFile(QStringLiteral("BakeKit.xml")));
    ASSERT_EQ(app.LoadFromXML(Document(sample)), QString());
    // The pointer is kept over the second load below. The later checks on it show that loading
    // types binds the references inside the functions already held.
    const auto preheat = app.FuncLib()->ImpFunc(1);
    EXPECT_TRUE(preheat->ReturnType().IsUnloaded());
    // UnloadedType words the missing type together with its place in the function, and it is empty
    // once nothing is missing, as checked after the types are loaded.
    EXPECT_EQ(preheat->UnloadedType(), QStringLiteral("the return type Number"));
    // Written back unchanged.
    EXPECT_EQ(DescriptorText(app, app.FuncLib()->PathName()), sample);
    // Loading the types binds them.
    ASSERT_EQ(app.LoadFromXML(FileDocument(BakeryDescription())), QString());
    // Type() is compared as a pointer: the reference must lead to the application's own type
    // object, and an equal name would not be enough.
    EXPECT_EQ(preheat->ReturnType().Type(), app.GetAppTypeByName(QStringLiteral("Number")));
    EXPECT_EQ(preheat->ParamType(2).Type(), app.GetAppTypeByName(QStringLiteral("Temperature")));
    EXPECT_EQ(preheat->UnloadedType(), QString());
    EXPECT_EQ(DescriptorText(app, app.FuncLib()->PathName()), sample);
}

TEST(DescriptorTest, AFaultyDescriptorLeavesTheHeldLibraryWhole)
{
    repApplication app;
    LoadSample(app);
    // Two checks rest on this: comparing the pointer shows that the library was not replaced, and
    // comparing the text taken next shows that it was not altered in place.
    const auto held = app.FuncLib();
    const QString before = DescriptorText(app, held->PathName());
    // Each case lacks one required element, and error is a fragment that the message must contain.
    // The last case fails only after one function has been read, so a reader that filled the held
    // library directly would leave a trace.
    const struct {
        const char* name;
        QString text;
        const char* error;
    } faults[] = {
        {"NoLibName", "<Function_Library><Source_Files><PathName>a.so</PathName><ModuleName>clsFuncs</ModuleName>"
                      "</Source_Files></Function_Library>",
         "LibName"},
        {"NoPathName", "<Function_Library><LibName>a</LibName><ModuleName>clsFuncs</ModuleName></Function_Library>",
         "PathName"},
        {"NoModuleName", "<Function_Library><LibName>a</LibName><PathName>a.so</PathName></Function_Library>",
         "ModuleName"},
        // The first function reads, the second lacks its Name.
        {"SecondFunctionFaulty",
         "<Function_Library><LibName>a</LibName><Implemented_Functions><Implemented_Function><ID>1</ID><Name>f</Name>"
         "<Description/><EngImplementedName>f</EngImplementedName><ReturnType>Number</ReturnType>"
         "</Implemented_Function><Implemented_Function><ID>2</ID><Description/>"
         "<EngImplementedName>g</EngImplementedName><ReturnType>Number</ReturnType></Implemented_Function>"
         "</Implemented_Functions><PathName>a.so</PathName><ModuleName>clsFuncs</ModuleName></Function_Library>",
         "item 2"},
    };
    for (const auto& f : faults) {
        const QString error = app.LoadFromXML(Document(f.text));
        EXPECT_TRUE(error.contains(QLatin1String(f.error))) << f.name << ": " << error.toStdString();
        EXPECT_EQ(app.FuncLib(), held) << f.name;
        EXPECT_EQ(DescriptorText(app, held->PathName()), before) << f.name;
        // The ten types loaded with the sample must also outlast the failed load.
        EXPECT_EQ(app.AppTypes(), 10) << f.name;
    }

    // More functions than a library holds.
    QString many;
    // 51 is one more than the limit of 50. One arg(i) fills every %1, so for i = 7 the function
    // has ID 7 and both names f7; IDs and names differ throughout, which leaves the count as the
    // reason for refusal.
    for (int i = 1; i <= 51; ++i)
        many += QStringLiteral("<Implemented_Function><ID>%1</ID><Name>f%1</Name><Description/>"
                               "<EngImplementedName>f%1</EngImplementedName><ReturnType>Number</ReturnType>"
                               "</Implemented_Function>")
                    .arg(i);
    const QString error = app.LoadFromXML(
        Document("<Function_Library><LibName>a</LibName><Implemented_Functions>" + many
                 + "</Implemented_Functions><PathName>a.so</PathName><ModuleName>clsFuncs</ModuleName>"
                   "</Function_Library>"));
    EXPECT_TRUE(error.contains(QStringLiteral("at most 50"))) << error.toStdString();
    EXPECT_EQ(app.FuncLib(), held);
}

TEST(DescriptorTest, ALoadedDescriptorReplacesTheLibraryWholeAndMayLackFunctions)
{
    repApplication app;
    LoadSample(app);
    // There is no Implemented_Functions element at all. That is no fault, unlike a missing
    // LibName, PathName or ModuleName, and gives a library with no functions.
    ASSERT_EQ(app.LoadFromXML(Document("<Function_Library><LibName>Other</LibName><Source_Files><PathName>OtherLib.so"
                                       "</PathName><ModuleName>clsFuncs</ModuleName></Source_Files>"
                                       "</Function_Library>")),
              QString());
    EXPECT_EQ(app.FuncLib()->Name(), QStringLiteral("Other"));
    EXPECT_EQ(app.FuncLib()->ImpFuncs(), 0);
    // The types stay.
    EXPECT_EQ(app.AppTypes(), 10);
}

// What Korrin reads of a descriptor the tool wrote: the library's
// functions with their types; the sample binds its plug-in by PathName.
TEST(DescriptorTest, KorrinAndPanelComposerReadTheSampleDescriptor)
{
    // Both readers get the same parsed document, so the two halves of the test judge the same
    // text.
    const QDomDocument sample = FileDocument(SampleFile(QStringLiteral("BakeKit.xml")));

    korrin::repApplication korrinApp;
    for (const char* name : {"Number", "Temperature", "Level", "Colour", "OnOff"}) {
        auto type = std::make_shared<korrin::repType>();
        type->SetName(QLatin1String(name));
        // The number is taken before the type is added, so with no types at the start the IDs run
        // from ID10001 to ID10005.
        type->SetID(QStringLiteral("ID%1").arg(10001 + korrinApp.AppTypes()));
        ASSERT_TRUE(korrinApp.AddAppType(type));
    }
    auto korrinLibrary = std::make_shared<korrin::repFuncLib>();
    // Korrin's reader also gets the application holding the types added above. An empty string
    // means success.
    ASSERT_EQ(korrinLibrary->LoadFromXML(sample, korrinApp), QString());
    EXPECT_EQ(korrinLibrary->Name(), QStringLiteral("BakeKit"));
    EXPECT_EQ(korrinLibrary->PathName(), QStringLiteral("BakeKitLib.so"));
    EXPECT_EQ(korrinLibrary->ModuleName(), QStringLiteral("clsFuncs"));
    ASSERT_EQ(korrinLibrary->ImpFuncs(), 4);
    EXPECT_EQ(korrinLibrary->ImpFunc(1)->Name(), QStringLiteral("Preheat"));
    EXPECT_EQ(korrinLibrary->ImpFunc(1)->Params(), 2);
    EXPECT_TRUE(korrinLibrary->ImpFunc(2)->IsBinaryOp());

    // PanelComposer's reader splits its result: the functions go into the description and the
    // source files stay in the library object. No types are added to the description here, so the
    // parameter type is checked by its name.
    panelcomposer::repApplication description;
    panelcomposer::FuncLib panelLibrary;
    ASSERT_EQ(panelLibrary.LoadFromXML(sample, description), QString());
    ASSERT_EQ(description.ImpFuncs(), 4);
    EXPECT_EQ(description.impFunc(1)->Name(), QStringLiteral("Preheat"));
    EXPECT_EQ(description.impFunc(1)->ImpName(), QStringLiteral("PreheatMinutes"));
    EXPECT_EQ(description.impFunc(3)->ParamType(1).Name(), QStringLiteral("Level"));
    // The size is asserted because the next lines index the first entry.
    ASSERT_EQ(panelLibrary.collSrcFiles.size(), 1U);
    EXPECT_EQ(panelLibrary.collSrcFiles[0].PathName, QStringLiteral("BakeKitLib.so"));
    EXPECT_EQ(panelLibrary.collSrcFiles[0].ModuleName, QStringLiteral("clsFuncs"));
}

} // namespace
} // namespace korrin::routinecomposer::test
