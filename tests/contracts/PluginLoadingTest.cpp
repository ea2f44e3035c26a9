#include "CallText.h"
#include "ComponentLoader.h"
#include "IFunctionLib.h"
#include "IKorrin.h"
#include "IUserApp.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace korrin;
using korrin::contract::Integer;
using korrin::contract::Status;

namespace {

// The host side of the contract, recording what the plug-in reports.
class RecordingHost : public IKorrin {
public:
    struct Report {
        std::string kind;
        Integer obj;
        Integer prop;
        std::string value;
    };
    std::vector<Report> reports;

    Status ObjectClicked(Integer ObjID) override
    {
        reports.push_back({"clicked", ObjID, 0, {}});
        return Status::Ok;
    }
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
    if (!CallPlugin([&] { return plugin.ApplyFunction(text, result); }))
        return "N/A";
    return result;
}

} // namespace

TEST(PluginLoading, CreatesAGuiApplicationByRegisteredNameFromThePluginFolder)
{
    QString error;
    std::shared_ptr<IUserApp> app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    std::string file;
    ASSERT_TRUE(CallPlugin([&] { return app->AppDataXMLFile(file); }));
    EXPECT_EQ(file, "TestPlugin.xml");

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
    EXPECT_EQ(left, 450);
    EXPECT_EQ(top, 900);
}

TEST(PluginLoading, TheHostReceivesCallBacks)
{
    QString error;
    auto app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();
    RecordingHost host;
    ASSERT_TRUE(CallPlugin([&] { return app->SetKorrin(&host); }));
    ASSERT_TRUE(CallPlugin([&] { return app->ShowGUI(); }));

    EXPECT_EQ(apply(*app, "Report", {"7", "2", "a < b"}), "");
    EXPECT_EQ(apply(*app, "Click", {"4"}), "");
    EXPECT_EQ(apply(*app, "RightClick", {"5"}), "");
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
    ASSERT_TRUE(CallPlugin([&] { return app->GetGUIValue(zero, zero, state); }));
    EXPECT_EQ(state, "shown,1");

    ASSERT_TRUE(CallPlugin([&] { return app->TerminateGUI(); }));
    ASSERT_TRUE(CallPlugin([&] { return app->GetGUIValue(zero, zero, state); }));
    EXPECT_EQ(state, "hidden,1");
}

TEST(PluginLoading, ApplyFunctionResultsAndFailures)
{
    QString error;
    auto lib = ComponentLoader::Create<IFunctionLib>("TestPlugin.clsFuncs", "", &error);
    ASSERT_TRUE(lib) << error.toStdString();
    auto app = ComponentLoader::Create<IUserApp>("TestPlugin.clsUserApp", "", &error);
    ASSERT_TRUE(app) << error.toStdString();

    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* expected;
    };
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
    EXPECT_FALSE(CallPlugin([&] { return lib->ApplyFunction(broken, result); }));
}

TEST(PluginLoading, LoadsThroughAPathGivenByTheUser)
{
    const QString folder = QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/../testplugins");
    ASSERT_TRUE(QFile::exists(folder + "/TestPanel.so"));
    QString error;
    // The plug-in folder has no TestPanel: only the given path's folder does.
    EXPECT_FALSE(ComponentLoader::Create<IUserApp>("TestPanel.clsUserApp", "", &error));
    EXPECT_TRUE(error.contains("TestPanel")) << error.toStdString();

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
    SettingsStore::Save("Korrin", "Components", "PluginFolders", "/nonexistent;" + folder);
    QString error;
    auto app = ComponentLoader::Create<IUserApp>("TestPanel.clsUserApp", "", &error);
    SettingsStore::Delete("Korrin", "Components", "PluginFolders");
    EXPECT_TRUE(app) << error.toStdString();
}

TEST(PluginLoading, FailuresAreClearErrors)
{
    struct Case {
        const char* name;
        const char* expectedInError;
    };
    const Case cases[] = {
        {"NoSuchLibrary.clsUserApp", "was not found"},
        {"TestPlugin.clsNothing", "has no class \"clsNothing\""},
        {"TestPlugin.clsFuncs", "does not implement _IUserApp"},
        {"NoDot", "Library.Class"},
        {"TestPlugin.", "Library.Class"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ComponentLoader::Create<IUserApp>(c.name, "", &error)) << c.name;
        EXPECT_TRUE(error.contains(c.expectedInError)) << c.name << ": " << error.toStdString();
    }

    // A library without the factory.
    QTemporaryDir dir;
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
    junk.close();
    EXPECT_FALSE(ComponentLoader::Create<IUserApp>("Junk.clsUserApp", junk.fileName(), &error));
    EXPECT_TRUE(error.contains("could not be loaded")) << error.toStdString();
}

TEST(PluginLoading, DefaultClassesDoNothing)
{
    IUserAppDefault app;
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
