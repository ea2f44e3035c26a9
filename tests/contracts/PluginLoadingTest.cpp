/*
 * Exercises ComponentLoader::Create directly, on real libraries from the test plug-in folder, and
 * then calls the objects it hands out. A request names "Library.Class" with an optional path hint,
 * and yields either an object or null with an error text and a Failure kind; many refusals are
 * compared with the whole message, so rewording one in the loader breaks these tests. Calls into a
 * plug-in go through CallPlugin, which gives a result to be tested as true or false, while a
 * recording host stands in for the program to catch what a plug-in reports back. The later tests
 * also ask the dynamic loader what is still loaded and read counters exported by the plug-ins, to
 * show what a refusal ran and what it left in the process.
 */
#include "CallText.h"
#include "ComponentLoader.h"
#include "IFunctionLib.h"
#include "IKorrin.h"
#include "IUserApp.h"
#include "PrintTexts.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <vector>

#include <dlfcn.h>

using namespace korrin;
using korrin::contract::Integer;
using korrin::contract::Status;

namespace {

// The host side of the contract, recording what the plug-in reports.
class RecordingHost : public IKorrin {
public:
    // One call back, flattened for comparison. A report of object 7, property 2 and text "a < b"
    // becomes {"changed", 7, 2, "a < b"}; the two click kinds carry no property, so prop is 0 and
    // value empty.
    struct Report {
        std::string kind;
        Integer obj;
        Integer prop;
        std::string value;
    };
    // Kept in order of arrival. The test reads the entries by index, so the order of the calls is
    // checked along with their contents.
    std::vector<Report> reports;

    Status ObjectClicked(Integer ObjID) override
    {
        reports.push_back({"clicked", ObjID, 0, {}});
        return Status::Ok;
    }
    // PropID and strValue come by reference, so a host could change them for the plug-in. This one
    // copies both and leaves them as they were.
    Status ObjectChanged(Integer ObjID, Integer& PropID, std::string& strValue) override
    {
        reports.push_back({"changed", ObjID, PropID, strValue});
        return Status::Ok;
    }
    Status ObjectRightClicked(Integer ObjID) override
    {
        reports.push_back({"rightclicked", ObjID, 0, {}});
        return Status::Ok;
    }
};

// Calls ApplyFunction the way the program does: a failed call is "N/A".
template <class Plugin>
std::string apply(Plugin& plugin, const std::string& name, const std::vector<std::string>& params)
{
    std::string text = korrin::contract::WriteFunctionInfo(name, params);
    std::string result;
    // An exception inside the plug-in shows up here as false rather than unwinding through the
    // test. Whatever the plug-in had written to result by then is dropped.
    if (!CallPlugin([&] { return plugin.ApplyFunction(text, result); }))
        return "N/A";
    return result;
}

} // namespace

TEST(PluginLoading, CreatesAGuiApplicationByRegisteredNameFromThePluginFolder)
{
    QString error;
    // With an empty hint the loader has only the name to go by: the part before the dot picks the
    // library, the part after it the class within.
    std::shared_ptr<IUserApp> app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    std::string file;
    ASSERT_TRUE(CallPlugin([&] { return app->AppDataXMLFile(file); }));
    EXPECT_EQ(file, "TestPlugin.xml");

    // Neither number is 0 and the two differ, so a plug-in that mixed up or ignored object and
    // property would be less likely to pass the round trip.
    Integer obj = 3;
    Integer prop = 2;
    std::string value = "On";
    ASSERT_TRUE(CallPlugin([&] { return app->SetGUIObject(obj, prop, value); }));
    std::string back;
    ASSERT_TRUE(CallPlugin([&] { return app->GetGUIValue(obj, prop, back); }));
    EXPECT_EQ(back, "On");

    Integer left = 0;
    Integer top = 0;
    ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(obj, left, top); }));
    // Both numbers are the test plug-in's own answer for object 3; nothing in this test sets them,
    // so they have to change together with the plug-in.
    EXPECT_EQ(left, 450);
    EXPECT_EQ(top, 900);
}

TEST(PluginLoading, TheHostReceivesCallBacks)
{
    QString error;
    auto app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();
    RecordingHost host;
    // The plug-in gets a plain pointer to a host on this stack frame. The host has to outlive
    // every call that can make the plug-in report back.
    ASSERT_TRUE(CallPlugin([&] { return app->SetKorrin(&host); }));
    ASSERT_TRUE(CallPlugin([&] { return app->ShowGUI(); }));

    // Parameters travel as text inside XML: "7" and "2" must come back as integers, and the "<"
    // must survive being escaped and parsed. The empty result means that the call succeeded and
    // had nothing to say; a failed one would give "N/A".
    EXPECT_EQ(apply(*app, "Report", {"7", "2", "a < b"}), "");
    EXPECT_EQ(apply(*app, "Click", {"4"}), "");
    EXPECT_EQ(apply(*app, "RightClick", {"5"}), "");
    // An ASSERT, because the lines below index the vector and would read past its end if a report
    // were absent.
    ASSERT_EQ(host.reports.size(), 3u);
    EXPECT_EQ(host.reports[0].kind, "changed");
    EXPECT_EQ(host.reports[0].obj, 7);
    EXPECT_EQ(host.reports[0].prop, 2);
    EXPECT_EQ(host.reports[0].value, "a < b");
    EXPECT_EQ(host.reports[1].kind, "clicked");
    EXPECT_EQ(host.reports[1].obj, 4);
    EXPECT_EQ(host.reports[2].kind, "rightclicked");

    Integer zero = 0;
    std::string state;
    // Object 0, property 0 is where the test plug-in answers with its own state. The word before
    // the comma follows ShowGUI and TerminateGUI; the 1 after it is the same both times.
    ASSERT_TRUE(CallPlugin([&] { return app->GetGUIValue(zero, zero, state); }));
    EXPECT_EQ(state, "shown,1");

    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    // TerminateGUI ends the GUI, not the object: app is still held here and has to go on
    // answering.
    ASSERT_TRUE(CallPlugin([&] { return app->GetGUIValue(zero, zero, state); }));
    EXPECT_EQ(state, "hidden,1");
}

TEST(PluginLoading, ApplyFunctionResultsAndFailures)
{
    QString error;
    // Both classes come from the same library and run through the same table, so a function must
    // behave alike whether it is called on a function library or on an application.
    auto lib = ComponentLoader::Create<IFunctionLib>("TestPlugin.clsFuncs", "", &error);
    ASSERT_TRUE(lib) << error.toStdString();
    auto app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();

    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* expected;
    };
    // An unknown name is a successful call whose text is "Not implemented"; "N/A" is written by
    // apply() when the call itself failed. In the Echo row the empty third parameter must keep its
    // place, hence the two bars side by side in "x<y|a&b||4|5".
    const Case cases[] = {
        {"Add", {"2", "40"}, "42"},
        {"Echo", {"x<y", "a&b", "", "4", "5"}, "x<y|a&b||4|5"},
        {"Unknown", {}, "Not implemented"},
        {"add", {"1", "2"}, "Not implemented"}, // names match case-sensitively
        {"Throw", {}, "N/A"},
        {"Fail", {}, "N/A"},
        {"Add", {"x", "1"}, "N/A"}, // the plug-in's own conversion throws
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply(*lib, c.name, c.params), c.expected) << "library " << c.name;
        EXPECT_EQ(apply(*app, c.name, c.params), c.expected) << "application " << c.name;
    }

    // A call text the plug-in cannot parse is a failed call too.
    std::string broken = "<Function_Info><Param1>1</Param1></Function_Info>";
    std::string result;
    // CallPlugin is used directly because apply() writes its own call text. This one is
    // well-formed XML, but it holds a parameter and nothing that names a function.
    EXPECT_FALSE(CallPlugin([&] { return lib->ApplyFunction(broken, result); }));
}

TEST(PluginLoading, LoadsThroughAPathGivenByTheUser)
{
    const QString folder = QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/../testplugins");
    // Makes sure the library exists, so that the refusal below shows where the loader searched and
    // not merely that the file was never built.
    ASSERT_TRUE(QFile::exists(folder + "/TestPanel.so"));
    QString error;
    // The plug-in folder has no TestPanel: only the given path's folder does.
    EXPECT_FALSE(ComponentLoader::Create<IUserApp>("TestPanel.clsUserApp", "", &error));
    EXPECT_TRUE(error.contains("TestPanel")) << error.toStdString();

    // Three ways to name one library: its real path, the same path ending in .dll, and that with a
    // backslash before the file name. On Linux toNativeSeparators changes nothing, so the last
    // hint mixes "/" with a single "\", and FileTitle must split at either to arrive at
    // "TestPanel".
    for (const QString& hint : {folder + "/TestPanel.so", folder + "/TestPanel.dll",
                                QDir::toNativeSeparators(folder) + "\\TestPanel.dll"}) {
        const QString name = ComponentLoader::FileTitle(hint) + ".clsUserApp";
        EXPECT_EQ(name, "TestPanel.clsUserApp");
        auto app = ComponentLoader::Create<IUserApp>(name, hint, &error);
        EXPECT_TRUE(app) << hint.toStdString() << ": " << error.toStdString();
    }
}

TEST(PluginLoading, FoldersListedInTheSettingsAreSearched)
{
    const QString folder = QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/../testplugins"));
    // The list is separated by semicolons. Its first folder does not exist, so the search has to
    // pass over it and carry on to the second.
    SettingsStore::Save("Korrin", "Components", "PluginFolders", "/nonexistent;" + folder);
    QString error;
    auto app = ComponentLoader::Create<IUserApp>("TestPanel.clsUserApp", "", &error);
    // Removed before the result is checked, so it goes whether or not the plug-in was found. Left
    // in the store, it would let the loader find TestPanel where the test above expects it not to.
    SettingsStore::Delete("Korrin", "Components", "PluginFolders");
    EXPECT_TRUE(app) << error.toStdString();
}

TEST(PluginLoading, FailuresAreClearErrors)
{
    struct Case {
        const char* name;
        const char* expectedInError;
    };
    // The rows fail at successive stages: no such library, a library without that class, a class
    // of the wrong interface. The last two names cannot be split into library and class at all,
    // one for want of a dot and one because nothing follows it.
    const Case cases[] = {
        {"NoSuchLibrary.clsUserApp", "was not found"},
        {"TestPlugin.clsNothing", "has no class \"clsNothing\""},
        {"TestPlugin.clsFuncs", "does not implement _IUserApp"},
        {"NoDot", "Library.Class"},
        {"TestPlugin.", "Library.Class"},
    };
    for (const Case& c : cases) {
        QString error;
        ComponentLoader::Failure failure = ComponentLoader::Failure::None;
        EXPECT_FALSE(ComponentLoader::Create<IUserApp>(c.name, "", &error, &failure)) << c.name;
        EXPECT_TRUE(error.contains(c.expectedInError)) << c.name << ": " << error.toStdString();
        // None of these has a Failure value of its own, so a caller can tell them apart by the
        // text only.
        EXPECT_EQ(failure, ComponentLoader::Failure::Other) << c.name;
    }

    // A library without the factory.
    QTemporaryDir dir;
    // A genuine shared library, so loading it succeeds and the request gets as far as the search
    // for the factory function.
    const QString contractLib = QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/../lib/libHostContract.so");
    ASSERT_TRUE(QFile::exists(contractLib));
    ASSERT_TRUE(QFile::copy(contractLib, dir.filePath("NotAPlugin.so")));
    QString error;
    EXPECT_FALSE(ComponentLoader::Create<IUserApp>("NotAPlugin.clsUserApp", dir.filePath("NotAPlugin.so"), &error));
    EXPECT_TRUE(error.contains("has no KorrinCreateObject")) << error.toStdString();

    // A file that is not a library at all.
    QFile junk(dir.filePath("Junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    // QFile buffers what is written; closing it puts the bytes on disk before the loader opens the
    // file by name.
    junk.close();
    EXPECT_FALSE(ComponentLoader::Create<IUserApp>("Junk.clsUserApp", junk.fileName(), &error));
    EXPECT_TRUE(error.contains("could not be loaded")) << error.toStdString();
}

TEST(PluginLoading, APluginBuiltAgainstAnotherContractIsRefusedBeforeAnythingOfItIsCreated)
{
    // Built against the previous AppContract, one member fewer: created and
    // called, its members would not be where the program calls them.
    struct Case {
        // The file is named title.so; the test puts that path before expected and the advice to
        // build again after it.
        const char* title;
        bool application; // else the function library
        const char* expected;
        bool toldAnother; // a version was told, another than the program's
    };
    // The version must match exactly: 24.0 is refused, and so is 25.1, though only its minor
    // number is higher than the program's 25.0. A library that tells no version is refused as
    // Other, since nothing shows that it belongs to another contract.
    const Case cases[] = {
        {"PreviousContract", true, "\" was built against AppContract 24.0; Korrin takes AppContract 25.0 only.", true},
        {"PreviousContract", false,
         "\" was built against RoutineContract 0.9; Korrin takes RoutineContract 1.0 only.", true},
        {"NextMinorContract", true, "\" was built against AppContract 25.1; Korrin takes AppContract 25.0 only.", true},
        {"NextMinorContract", false,
         "\" was built against RoutineContract 1.1; Korrin takes RoutineContract 1.0 only.", true},
        {"UntoldContract", true,
         "\" does not tell which version of AppContract it was built against; Korrin takes AppContract 25.0 only.",
         false},
        {"UntoldContract", false, "\" does not tell which version of RoutineContract it was built against; Korrin "
                                  "takes RoutineContract 1.0 only.",
         false},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.title + std::string(c.application ? " application" : " library"));
        // Cleaned because the whole message is compared, path included, and the loader reports the
        // path in this form.
        const QString file = QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + title + ".so");
        ASSERT_TRUE(QFile::exists(file));
        QString error;
        ComponentLoader::Failure failure = ComponentLoader::Failure::None;
        // The interface asked for decides which contract is checked. The same PreviousContract.so
        // is refused over AppContract 24.0 as an application and over RoutineContract 0.9 as a
        // function library.
        if (c.application)
            EXPECT_FALSE(ComponentLoader::Create<IUserApp>(title + ".clsUserApp", "", &error, &failure));
        else
            EXPECT_FALSE(ComponentLoader::Create<IFunctionLib>(title + ".clsFuncs", "", &error, &failure));
        EXPECT_EQ(failure, c.toldAnother ? ComponentLoader::Failure::AnotherContract : ComponentLoader::Failure::Other);
        EXPECT_EQ(error, "The component library \"" + file + QString::fromLatin1(c.expected)
                             + " Build it again against this Korrin.");

        // Nothing of the plug-in ran: its factory was never called.
        QLibrary library(file);
        // Loading a file that is already loaded gives the same copy, with the same counter. That
        // is what makes the 0 below telling: in a fresh copy it would be 0 whatever the loader had
        // done.
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        const auto factoryCalls = reinterpret_cast<int (*)()>(library.resolve("PreviousContractFactoryCalls"));
        ASSERT_NE(factoryCalls, nullptr);
        EXPECT_EQ(factoryCalls(), 0);
    }
}

TEST(PluginLoading, APluginTellsTheContractVersionsOfTheHeadersItWasBuiltAgainst)
{
    // The test plug-in names no version anywhere: its contract headers gave
    // it the functions, with the versions they declare. The contract
    // libraries tell none, so a plug-in without its own is never answered
    // by theirs.
    const QString plugin = QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/TestPlugin.so");
    QLibrary library(plugin);
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    for (const korrin::contract::ContractVersion& c :
         {IUserApp::kContracts[0], IUserApp::kContracts[1], IFunctionLib::kContracts[0]}) {
        // The symbol is the prefix followed by the contract library's name, for example
        // KorrinContractVersion_AppContract.
        const QByteArray symbol = QByteArray(korrin::contract::kContractVersionSymbolPrefix) + c.library;
        const auto version = reinterpret_cast<korrin::contract::ContractVersionFunction>(library.resolve(symbol));
        ASSERT_NE(version, nullptr) << symbol.constData();
        // Starts at -1, which no contract declares, so a version function that leaves its
        // arguments alone fails the comparison.
        int major = -1;
        int minor = -1;
        version(&major, &minor);
        EXPECT_EQ(major, c.major) << symbol.constData();
        EXPECT_EQ(minor, c.minor) << symbol.constData();
        for (const char* contractLibrary : {"libAppContract.so", "libHostContract.so", "libRoutineContract.so"}) {
            QLibrary contract(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/../lib/") + QLatin1String(contractLibrary));
            ASSERT_TRUE(contract.load()) << contract.errorString().toStdString();
            // A symbol lookup through a library's handle also searches the libraries it depends
            // on. If a contract library exported this symbol, a plug-in linked to it would seem to
            // tell a version even when it has none of its own.
            EXPECT_EQ(contract.resolve(symbol), nullptr) << contractLibrary << " " << symbol.constData();
        }
    }
    // The loop compares the plug-in with the headers this test is built with, and the two move
    // together. These literals do not, so a change of major version has to be made here on
    // purpose.
    EXPECT_EQ(IUserApp::kContracts[0].major, 25);
    EXPECT_EQ(IUserApp::kContracts[1].major, 15);
}

TEST(PluginLoading, DefaultClassesDoNothing)
{
    IUserAppDefault app;
    // Starts as "old" so that the check can tell an empty answer written by the default from a
    // string it never touched.
    std::string text = "old";
    EXPECT_TRUE(CallPlugin([&] { return app.AppDataXMLFile(text); }));
    EXPECT_EQ(text, "");
    std::string call = korrin::contract::WriteFunctionInfo("Add", {"1", "2"});
    text = "old";
    EXPECT_TRUE(CallPlugin([&] { return app.ApplyFunction(call, text); }));
    EXPECT_EQ(text, "");
    IFunctionLibDefault lib;
    text = "old";
    EXPECT_TRUE(CallPlugin([&] { return lib.ApplyFunction(call, text); }));
    EXPECT_EQ(text, "");
    IKorrinDefault host;
    Integer prop = 1;
    EXPECT_TRUE(CallPlugin([&] { return host.ObjectChanged(1, prop, text); }));
}

TEST(PluginLoading, APluginRefusedForItsContractIsReadAgainOnceBuiltAgainAtTheSamePath)
{
    // The refusal asks for a build against this Korrin; the build puts a new
    // file where the refused one was, and the program, still running, reads
    // that file.
    QTemporaryDir dir;
    // Made absolute because the error text is compared with this path to the letter.
    const QString file = QFileInfo(dir.filePath("Rebuilt.so")).absoluteFilePath();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/PreviousContract.so"), file));
    QString error;
    ComponentLoader::Failure failure = ComponentLoader::Failure::None;
    EXPECT_FALSE(ComponentLoader::Create<IFunctionLib>("Rebuilt.clsFuncs", file, &error, &failure));
    EXPECT_EQ(failure, ComponentLoader::Failure::AnotherContract);
    EXPECT_EQ(error, "The component library \"" + file
                         + "\" was built against RoutineContract 0.9; Korrin takes RoutineContract 1.0 only. Build it "
                           "again against this Korrin.");
    // The refused file stays loaded: its start-up code ran, and what that
    // registered may point into it.
    const QByteArray encoded = QFile::encodeName(file);
    // RTLD_NOLOAD gives a handle only if the library is already loaded and never loads it itself.
    // A handle it does give counts as one more reference, which the dlclose below returns.
    void* still = ::dlopen(encoded.constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the refused library was unloaded";
    if (still)
        ::dlclose(still);

    // QFile::copy does not overwrite, so the old file has to go first. Removing it also leaves the
    // loaded library's mapping intact, as the copy becomes a new file instead of new bytes under
    // running code.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/TestPlugin.so"), file));
    auto lib = ComponentLoader::Create<IFunctionLib>("Rebuilt.clsFuncs", file, &error, &failure);
    ASSERT_TRUE(lib) << error.toStdString();
    // error and failure still hold the first refusal when Create is called again, so these two
    // checks also require a success to reset them.
    EXPECT_EQ(failure, ComponentLoader::Failure::None);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // 2 + 40 answered by the object shows that the new build's code is reached, although the
    // refused one was loaded from the same path.
    EXPECT_EQ(apply(*lib, "Add", {"2", "40"}), "42");
}

TEST(PluginLoading, AnOddAnswerToTheVersionQuestionIsARefusalNeverAFault)
{
    // Function libraries of the program's RoutineContract that answer oddly
    // when asked for their AppContract version, as a GUI application is.
    struct Case {
        const char* title;
        const char* expected;
        ComponentLoader::Failure failure;
    };
    // Two rows end as Other because no usable version was obtained: one function throws, one
    // symbol is data. The last does tell a version, 24.0, and so counts as AnotherContract.
    const Case cases[] = {
        {"ThrowingVersion",
         "\" failed when asked which version of AppContract it was built against; Korrin takes AppContract 25.0 "
         "only. Build it again against this Korrin.",
         ComponentLoader::Failure::Other},
        // Called, the data would be run as code.
        {"DataVersion",
         "\" does not tell which version of AppContract it was built against: its "
         "KorrinContractVersion_AppContract is not a function. Korrin takes AppContract 25.0 only. Build it again "
         "against this Korrin.",
         ComponentLoader::Failure::Other},
        {"PreviousAppVersion",
         "\" was built against AppContract 24.0; Korrin takes AppContract 25.0 only. Build it again against this "
         "Korrin.",
         ComponentLoader::Failure::AnotherContract},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const QString file = QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + title + ".so");
        ASSERT_TRUE(QFile::exists(file));
        const QString expected = "The component library \"" + file + QString::fromLatin1(c.expected);
        const auto askForApplication = [&] {
            QString error;
            ComponentLoader::Failure failure = ComponentLoader::Failure::None;
            // Declared outside EXPECT_NO_THROW so that the result can be checked after the macro's
            // statement has ended.
            std::shared_ptr<IUserApp> app;
            EXPECT_NO_THROW(app = ComponentLoader::Create<IUserApp>(title + ".clsUserApp", "", &error, &failure));
            EXPECT_FALSE(app);
            EXPECT_EQ(failure, c.failure);
            EXPECT_EQ(error, expected);
        };
        askForApplication();

        // As the function library it is, it loads; asked again for an
        // application while that object lives, it is refused again and the
        // object goes on answering from its code.
        QString error;
        // The same file passes here because a function library is checked against RoutineContract,
        // and the odd answer concerns AppContract only.
        auto lib = ComponentLoader::Create<IFunctionLib>(title + ".clsFuncs", "", &error);
        ASSERT_TRUE(lib) << error.toStdString();
        askForApplication();
        EXPECT_EQ(apply(*lib, "Anything", {}), "odd");

        // Its factory ran for the function library alone (read through a
        // handle of the test's own, closed again, so the loader's stays
        // the only one).
        void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
        // This succeeds only because the library is still loaded, with lib alive; RTLD_NOLOAD
        // would otherwise give null.
        ASSERT_NE(handle, nullptr);
        const auto factoryCalls = reinterpret_cast<int (*)()>(::dlsym(handle, "OddVersionFactoryCalls"));
        ASSERT_NE(factoryCalls, nullptr);
        // Three requests were made by now, two for an application and one for the function
        // library. A count of 1 shows that both refusals came before the factory was called.
        EXPECT_EQ(factoryCalls(), 1);
        ::dlclose(handle);
    }
}

TEST(PluginLoading, StartUpCodeThatFailsIsARefusalNamingTheLibraryAndTheProgramGoesOn)
{
    struct Case {
        const char* title;
        const char* expected;
    };
    // An abort, unlike an exception, cannot be caught. That this process lives on to read "signal
    // 6" shows the start-up was run somewhere other than in it.
    const Case cases[] = {
        {"ThrowsAtStart", "\" could not be loaded: its start-up code threw an exception (the start-up went wrong)."},
        {"AbortsAtStart", "\" could not be loaded: its start-up code failed (signal 6, Aborted)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        const QString file = QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + title + ".so");
        ASSERT_TRUE(QFile::exists(file));
        // The second round makes sure that a failed first attempt leaves nothing behind that would
        // let the file through or change the message.
        for (int time = 1; time <= 2; ++time) {
            QString error;
            ComponentLoader::Failure failure = ComponentLoader::Failure::None;
            std::shared_ptr<IFunctionLib> lib;
            EXPECT_NO_THROW(lib = ComponentLoader::Create<IFunctionLib>(title + ".clsFuncs", "", &error, &failure));
            EXPECT_FALSE(lib);
            EXPECT_EQ(failure, ComponentLoader::Failure::StartFailed);
            EXPECT_EQ(error, "The component library \"" + file + QString::fromLatin1(c.expected)) << "time " << time;
        }
        // Its code never ran in the program.
        EXPECT_EQ(::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
    QString error;
    // After four refused requests, a sound library must still load in the same process.
    EXPECT_TRUE(ComponentLoader::Create<IFunctionLib>("TestPlugin.clsFuncs", "", &error)) << error.toStdString();
}
