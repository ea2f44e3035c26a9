// Function libraries bound to their plug-ins: NumberKit from its descriptor,
// descriptors that fail, and the application's own library "GUIApp".
#include "BindingTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "CallText.h"
#include "IFunctionLib.h"

namespace korrin::test {
namespace {

// Loads descriptors into repFuncLib objects and checks both outcomes: a bound library whose
// functions can be called, or a refusal that leaves the library unbound and reports one warning.
// Call turns a function name and its values into call text and passes it to the library, so these
// tests reach the plug-in without any function term. The success flag is preset to the opposite of
// the expected result, so a load that forgets to write it is noticed. Descriptor files go to the
// fixture's temporary folder; plug-ins are taken from the plug-in folder or copied next to them.
class FuncLibTest : public BindingFixture {
protected:
    static QString Call(const repFuncLib& lib, const char* name, const std::vector<std::string>& params)
    {
        // The name is sent as given and is not looked up among the descriptor's functions first,
        // which lets a test call a function the descriptor does not list.
        return lib.ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo(name, params)));
    }
};

// Checks that the function list mirrors the descriptor, then calls through to the plug-in.
TEST_F(FuncLibTest, NumberKitLoadsFromItsDescriptor)
{
    const QString descriptor = QDir(PluginDir()).filePath(QStringLiteral("NumberKit.xml"));
    auto lib = std::make_shared<repFuncLib>();
    bool success = false;
    lib->LoadLibFromFile(descriptor, App(), success);
    ASSERT_TRUE(success);
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_EQ(lib->Name(), "NumberKit");
    EXPECT_EQ(lib->XMLFile(), descriptor);
    EXPECT_TRUE(lib->Component());
    // Fatal, because the loop below dereferences functions 1 to 8.
    ASSERT_EQ(lib->ImpFuncs(), 8);
    const char* names[] = {"PowerOf", "+", "-", "*", "/", "Mod", "RandomState1", "RandomState2"};
    // Function numbers start at 1 and the array at 0, hence i - 1: function 2 is "+", and its ID
    // is 2 as well.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(lib->ImpFunc(i)->Name(), names[i - 1]);
        EXPECT_EQ(lib->ImpFunc(i)->ID(), i);
        // Each function leads back to the very library object that loaded it; the comparison is of
        // pointers, not of names.
        EXPECT_EQ(lib->ImpFunc(i)->FuncLib(), lib);
    }
    EXPECT_TRUE(lib->ImpFunc(2)->IsBinaryOp());
    EXPECT_EQ(lib->ImpFunc(7)->Params(), 0);

    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* result;
    };
    // Division by zero gives "N/A", and Mod keeps the sign of the dividend: -7 is -2 times 3 with
    // -1 left over. A name the plug-in does not know is answered with "Not implemented", which is
    // distinct from the "N/A" of a call that failed.
    const Case cases[] = {
        {"+", {"2", "3"}, "5"},       {"/", {"1", "0"}, "N/A"},    {"Mod", {"-7", "3"}, "-1"},
        {"plus", {"2", "3"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(*lib, c.name, c.params), c.result) << c.name;
    // Call text without a function name is not an unknown function but an unusable call, so the
    // answer is "N/A".
    EXPECT_EQ(lib->ApplyImpFunction(QStringLiteral("<Function_Info><Param1>1</Param1></Function_Info>")), "N/A");
}

TEST_F(FuncLibTest, TheComponentIsFoundBesideItsDescriptor)
{
    // Only the descriptor's folder holds Lib7.so (the test plug-in), named
    // relatively, in a subfolder, and absolutely.
    CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("libs/Lib7.so"));
    // This copy sits one folder below the descriptor, so its relative path has to be resolved
    // against the descriptor's folder, subfolder included.
    CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("libs/bin/Lib8.so"));
    // Lies outside the descriptor's folder and can be reached only by its full path.
    const QString absolute = CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("elsewhere/Lib9.so"));
    const QString pathNames[] = {QStringLiteral("Lib7.so"), QStringLiteral("bin/Lib8.so"), absolute};
    for (const QString& pathName : pathNames) {
        // The same descriptor file is rewritten on each pass; only PathName changes. Each pass
        // also loads into a new library object, so no binding is carried over.
        const QString descriptor = Write(QStringLiteral("libs/Lib.xml"),
                                         Descriptor(QStringLiteral("Tools"), pathName, QStringLiteral("clsFuncs"),
                                                    {QStringLiteral("Add"), QStringLiteral("Echo")}));
        auto lib = std::make_shared<repFuncLib>();
        bool success = false;
        lib->LoadLibFromFile(descriptor, App(), success);
        ASSERT_TRUE(success) << pathName.toStdString();
        // 42 shows that the values reached the plug-in and were added as numbers; joined as text
        // they would give "240".
        EXPECT_EQ(Call(*lib, "Add", {"2", "40"}), "42");
        // Neither Throw nor Fail is listed in the descriptor, yet both calls are made. Each has to
        // come back as "N/A" and let the test go on.
        EXPECT_EQ(Call(*lib, "Throw", {}), "N/A");
        EXPECT_EQ(Call(*lib, "Fail", {}), "N/A");
    }
}

// Each case spoils one thing in a descriptor and expects the load to fail with the reason in a
// single warning, leaving the library object empty.
TEST_F(FuncLibTest, DescriptorsThatCannotBeBoundFail)
{
    QStringList many;
    // 21 is the smallest count above the limit of 20 that the expected message states.
    for (int i = 1; i <= 21; ++i)
        many << QStringLiteral("F%1").arg(i);
    const QStringList one{QStringLiteral("Add")};
    // Relative, though no copy lies in the temporary folder where the descriptors are written. The
    // cases that expect a complaint about the class therefore also need the plug-in to be found
    // elsewhere than beside the descriptor.
    const QString nk = QStringLiteral("NumberKit.so");
    const QString cls = QStringLiteral("clsFuncs");
    // An entry with warns set expects the XML error text, and its refusal is not looked at. The
    // other entries carry a fragment of the reason in refusal.
    struct Case {
        const char* what;
        QString text;
        bool warns;
        // The reader or the loader refused the descriptor: the warning
        // names the file and the reason.
        const char* refusal = nullptr;
    };
    // PathName may carry a .dll suffix: "Missing.dll" is reported as "Missing", and
    // "BlendStation.dll" leads to BlendStation.so. Items are counted from 1 in the messages, so
    // the repeated ID is reported for item 2, which clashes with item 1.
    const Case cases[] = {
        {"not XML", QStringLiteral("<Function_Library><LibName>x"), true},
        {"no LibName", Descriptor(QString(), nk, cls, one), false, "The descriptor has no LibName element."},
        {"no PathName", Descriptor(QStringLiteral("A"), QString(), cls, one), false,
         "The descriptor has no PathName element."},
        {"no ModuleName", Descriptor(QStringLiteral("A"), nk, QString(), one), false,
         "The descriptor has no ModuleName element."},
        {"21 functions", Descriptor(QStringLiteral("A"), nk, cls, many), false,
         "Implemented_Functions holds 21 functions; a library holds at most 20."},
        {"no such plug-in", Descriptor(QStringLiteral("A"), QStringLiteral("Missing.dll"), cls, one), false,
         "The component library \"Missing\" was not found."},
        {"no such class", Descriptor(QStringLiteral("A"), nk, QStringLiteral("clsUserApp"), one), false,
         "The library \"NumberKit\" has no class \"clsUserApp\"."},
        {"a panel, no library", Descriptor(QStringLiteral("A"), QStringLiteral("BlendStation.dll"), cls, one), false,
         "/BlendStation.so\" does not tell which version of RoutineContract it was built against"},
        {"function without a name",
         QStringLiteral("<Function_Library><LibName>A</LibName><Implemented_Functions><Implemented_Function>"
                        "<ID>1</ID><Description>d</Description><ReturnType>EngineVariant</ReturnType>"
                        "</Implemented_Function></Implemented_Functions><PathName>NumberKit.so</PathName>"
                        "<ModuleName>clsFuncs</ModuleName></Function_Library>"),
         false, "Implemented_Functions item 1: "},
        {"two functions of one ID",
         QStringLiteral("<Function_Library><LibName>A</LibName><Implemented_Functions><Implemented_Function>"
                        "<ID>1</ID><Name>F</Name><Description/><ReturnType>EngineVariant</ReturnType>"
                        "</Implemented_Function><Implemented_Function><ID>1</ID><Name>G</Name><Description/>"
                        "<ReturnType>EngineVariant</ReturnType></Implemented_Function></Implemented_Functions>"
                        "<PathName>NumberKit.so</PathName><ModuleName>clsFuncs</ModuleName></Function_Library>"),
         false, "Implemented_Functions item 2: the function ID 1 is held by item 1 too."},
    };
    for (const Case& c : cases) {
        // Without this the count of one record below would include the warnings of earlier cases.
        prompts->Clear();
        const QString path = Write(QStringLiteral("bad.xml"), c.text);
        auto lib = std::make_shared<repFuncLib>();
        // Preset to true, so the load itself has to report the failure.
        bool success = true;
        lib->LoadLibFromFile(path, App(), success);
        EXPECT_FALSE(success) << c.what;
        // The path is empty after a failed load, so a filled XMLFile marks a library that was
        // loaded.
        EXPECT_TRUE(lib->XMLFile().isEmpty()) << c.what;
        // A library that failed to load can still be called; it answers "N/A".
        EXPECT_EQ(Call(*lib, "Add", {"1", "2"}), "N/A") << c.what;
        if (c.warns) {
            // Fatal, because Last() needs a record to return.
            ASSERT_EQ(prompts->Records().size(), 1u) << c.what;
            // The file and the reason follow the first line.
            EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Error in loading the XML file!\r\n") + path + ':'))
                << prompts->Last().text.toStdString();
            EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
            EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
        } else if (c.refusal) {
            ASSERT_EQ(prompts->Records().size(), 1u) << c.what;
            EXPECT_TRUE(prompts->Last().text.startsWith(
                QStringLiteral("The function library \"%1\" could not be loaded.\r\n").arg(path)))
                << prompts->Last().text.toStdString();
            // Only a fragment is compared, as some reasons contain the plug-in's full path or
            // further detail that differs by machine or case.
            EXPECT_TRUE(prompts->Last().text.contains(QLatin1String(c.refusal))) << prompts->Last().text.toStdString();
        } else {
            EXPECT_TRUE(prompts->Records().empty()) << c.what;
        }
    }
    // A missing file is unreadable, too.
    prompts->Clear();
    auto lib = std::make_shared<repFuncLib>();
    bool success = true;
    // Only the path is formed here; the file is not created.
    const QString none = QDir(temp.path()).filePath(QStringLiteral("none.xml"));
    lib->LoadLibFromFile(none, App(), success);
    EXPECT_FALSE(success);
    // Comparing the whole list also proves that exactly one warning was shown. The reason is the
    // system's own text for a missing file.
    EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Error in loading the XML file!\r\n%1: No such file or directory")
                                          .arg(none)});
}

// The descriptor has no Implemented_Functions element at all, which counts as zero functions and
// not as an error.
TEST_F(FuncLibTest, ADescriptorWithoutFunctionsLoadsAnEmptyLibrary)
{
    const QString path
        = Write(QStringLiteral("empty.xml"), QStringLiteral("<Function_Library><LibName>Empty</LibName><Source_Files>"
                                                            "<PathName>NumberKit.so</PathName><ModuleName>clsFuncs"
                                                            "</ModuleName></Source_Files></Function_Library>"));
    auto lib = std::make_shared<repFuncLib>();
    bool success = false;
    lib->LoadLibFromFile(path, App(), success);
    EXPECT_TRUE(success);
    EXPECT_EQ(lib->ImpFuncs(), 0);
    // The plug-in is bound although the library lists nothing, so "+" still adds 1 and 2. The
    // descriptor's list describes functions; it does not restrict calls.
    EXPECT_EQ(Call(*lib, "+", {"1", "2"}), "3");
}

TEST_F(FuncLibTest, ALibraryNamedGUIAppIsRefusedAndGUIAppCallsTheGuiApplication)
{
    // "GUIApp" names the loaded application's own functions: a descriptor
    // naming its library so is refused.
    const QString path = Write(QStringLiteral("gui.xml"),
                               Descriptor(QStringLiteral("GUIApp"), QStringLiteral("NumberKit.so"),
                                          QStringLiteral("clsFuncs"), {QStringLiteral("+")}));
    auto lib = std::make_shared<repFuncLib>();
    bool success = false;
    lib->LoadLibFromFile(path, App(), success);
    // Fatal, since the next check reads the last prompt, and a load that succeeded might have left
    // none.
    ASSERT_FALSE(success);
    EXPECT_TRUE(prompts->Last().text.endsWith(QStringLiteral("A function library may not be named \"GUIApp\": "
                                                             "that name stands for the GUI application's own "
                                                             "functions.")))
        << prompts->Last().text.toStdString();

    // LoadGUI gets just a title, and the description written next lies in the current folder under
    // that title. The fixture's TearDown restores the folder.
    QDir::setCurrent(temp.path());
    Write(QStringLiteral("TestPlugin.xml"), Description(1));
    // The model is passed as a shared pointer, so App(), which yields a plain reference, would not
    // do here.
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"), AppModel()));
    // The model's own library of the application answers.
    ASSERT_TRUE(App().GUIFuncLib());
    EXPECT_EQ(App().GUIFuncLib()->Name(), "GUIApp");
    // The same call route as for a loaded descriptor, but it ends in the GUI application: 5 and 6
    // give "11", and a failing function gives "N/A" here too.
    EXPECT_EQ(Call(*App().GUIFuncLib(), "Add", {"5", "6"}), "11");
    EXPECT_EQ(Call(*App().GUIFuncLib(), "Fail", {}), "N/A");
}

} // namespace
} // namespace korrin::test
