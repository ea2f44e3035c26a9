// Plug-ins built against another contract, opened in the assembled program
// as the user opens them: the GUI application through File > Open GUI
// Application..., the function library through the explorer's "Load
// Function Library". Each is refused before anything of it runs, the
// application with a warning that names the file and both versions, and
// the program goes on with the plug-ins built against its own contracts.
#include "AssembledProgram.h"
#include "PrintTexts.h"

#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

namespace korrin::test {
namespace {

class PluginContractThroughTheProgramTest : public AssembledProgram {
protected:
    static QString plugin(const QString& file)
    {
        return QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + file);
    }
    static std::shared_ptr<repApplication> application() { return Singletons::Get<repRepository>().Application(); }
    static int factoryCalls()
    {
        QLibrary library(plugin(QStringLiteral("PreviousContract.so")));
        const auto calls = reinterpret_cast<int (*)()>(library.resolve("PreviousContractFactoryCalls"));
        return calls ? calls() : -1;
    }
};

TEST_F(PluginContractThroughTheProgramTest, AGuiApplicationBuiltAgainstAnotherContractIsRefusedWithBothVersions)
{
    const QString previous = plugin(QStringLiteral("PreviousContract.so"));
    prompts->EnqueueText(previous);
    menu("mnuFileOpenUserApp");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The GUI application \"%1\" could not be loaded.\r\nThe component "
                                                     "library \"%2\" was built against AppContract 24.0; Korrin takes "
                                                     "AppContract 25.0 only. Build it again against this Korrin.")
                                          .arg(QDir::toNativeSeparators(previous), previous)});
    EXPECT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded());
    EXPECT_EQ(factoryCalls(), 0);

    // A panel built against the program's contracts opens, is used and
    // closes as ever.
    prompts->Clear();
    prompts->EnqueueText(plugin(QStringLiteral("BlendStation.so")));
    menu("mnuFileOpenUserApp");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Singletons::Get<mgrGuiMgr>().IsLoaded());
    EXPECT_GT(application()->GUIObjects(), 1);
}

TEST_F(PluginContractThroughTheProgramTest, AFunctionLibraryBuiltAgainstAnotherContractIsNotLoaded)
{
    prompts->EnqueueText(QStringLiteral(KORRIN_TEST_DATA_DIR "/PreviousContract.xml"));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_EQ(application()->FuncLibs(), 0);
    EXPECT_EQ(factoryCalls(), 0);

    prompts->EnqueueText(plugin(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->Name(), QStringLiteral("NumberKit"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe "
                                                     "component library \"%2\" was built against RoutineContract "
                                                     "0.9; Korrin takes RoutineContract 1.0 only. Build it again "
                                                     "against this Korrin.")
                                          .arg(QDir::toNativeSeparators(QDir::cleanPath(
                                                   QStringLiteral(KORRIN_TEST_DATA_DIR "/PreviousContract.xml"))),
                                               plugin(QStringLiteral("PreviousContract.so")))});
}

TEST_F(PluginContractThroughTheProgramTest, AFunctionLibraryRefusedForItsContractLoadsOnceBuiltAgainAtTheSamePath)
{
    // A descriptor beside its library, as a user keeps the two.
    QFile data(QStringLiteral(KORRIN_TEST_DATA_DIR "/PreviousContract.xml"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QString descriptor = path(QStringLiteral("Rebuilt.xml"));
    {
        QFile out(descriptor);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data.readAll().replace("PreviousContract.so", "Rebuilt.so"));
    }
    const QString library = path(QStringLiteral("Rebuilt.so"));
    ASSERT_TRUE(QFile::copy(plugin(QStringLiteral("PreviousContract.so")), library));
    prompts->EnqueueText(descriptor);
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_EQ(application()->FuncLibs(), 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe "
                                                     "component library \"%2\" was built against RoutineContract "
                                                     "0.9; Korrin takes RoutineContract 1.0 only. Build it again "
                                                     "against this Korrin.")
                                          .arg(QDir::toNativeSeparators(descriptor), library)});

    // Built again against this Korrin: a new file in its place, loaded by
    // the same command while the program runs.
    ASSERT_TRUE(QFile::remove(library));
    ASSERT_TRUE(QFile::copy(plugin(QStringLiteral("TestPlugin.so")), library));
    prompts->Clear();
    prompts->EnqueueText(descriptor);
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->Name(), QStringLiteral("Previous"));
}

} // namespace
} // namespace korrin::test
