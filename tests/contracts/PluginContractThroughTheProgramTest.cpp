// Plug-ins built against another contract, opened in the assembled program
// as the user opens them: the GUI application through File > Open GUI
// Application..., the function library through the explorer's "Load
// Function Library". Each is refused before anything of it runs, the
// application with a warning that names the file and both versions, and
// the program goes on with the plug-ins built against its own contracts. A
// refused library stays loaded, so what its start-up code registered stays
// sound, and the file built again loads; a library whose start-up code
// throws is refused naming it on every path that loads a plug-in.
#include "AssembledProgram.h"
#include "EchoDescriptor.h"
#include "PrintTexts.h"

#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"

#include "ComponentLoader.h"
#include "IFunctionLib.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMetaType>
#include <QProcess>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace korrin::test {
namespace {

class PluginContractThroughTheProgramTest : public AssembledProgram {
protected:
    static QString plugin(const QString& file)
    {
        return QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + file);
    }
    static std::shared_ptr<repApplication> application() { return Singletons::Get<repRepository>().Application(); }
    // A function library's descriptor beside a copy of a test plug-in, as a
    // user keeps the two: `title`.xml names `title`.so and its clsFuncs.
    // The library's path.
    QString libraryWithDescriptor(const QString& title, const QString& builtAs)
    {
        const QString library = path(title + QStringLiteral(".so"));
        QFile::remove(library);
        EXPECT_TRUE(QFile::copy(plugin(builtAs), library)) << builtAs.toStdString();
        WriteEchoDescriptor(descriptor(title), title);
        return library;
    }
    QString descriptor(const QString& title) const { return path(title + QStringLiteral(".xml")); }
    // The explorer's "Load Function Library" with the descriptor of `title`.
    void loadFunctionLibrary(const QString& title)
    {
        prompts->EnqueueText(descriptor(title));
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    }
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

TEST_F(PluginContractThroughTheProgramTest, WhatARefusedLibrarysStartUpRegisteredStaysValidAndItsRebuildLoads)
{
    // Its start-up code registers a Qt meta type, which points into the
    // library: the refusal must leave that code where it is.
    const QString library =
        libraryWithDescriptor(QStringLiteral("Registers"), QStringLiteral("RegistersTypePrevious.so"));
    loadFunctionLibrary(QStringLiteral("Registers"));
    EXPECT_EQ(application()->FuncLibs(), 0);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe "
                                                     "component library \"%2\" was built against RoutineContract "
                                                     "0.9; Korrin takes RoutineContract 1.0 only. Build it again "
                                                     "against this Korrin.")
                                          .arg(QDir::toNativeSeparators(descriptor(QStringLiteral("Registers"))),
                                               library)});

    const QMetaType type = QMetaType::fromName("startup::Registered");
    ASSERT_TRUE(type.isValid());
    EXPECT_STREQ(type.name(), "startup::Registered");
    void* value = type.create();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*static_cast<const int*>(value), 2512);
    type.destroy(value);

    // Built again against this Korrin at the same path, it loads, and its
    // own start-up finds the type registered and sound.
    libraryWithDescriptor(QStringLiteral("Registers"), QStringLiteral("RegistersType.so"));
    prompts->Clear();
    loadFunctionLibrary(QStringLiteral("Registers"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->ApplyImpFunction(
                  QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {}))),
              QStringLiteral("startup::Registered 2512"));
}

TEST_F(PluginContractThroughTheProgramTest, ALibraryWhoseStartUpThrowsIsRefusedNamingItOnEveryPathThatLoadsIt)
{
    // The start-up code of a static initializer that throws ends the
    // process that loads the library; the program refuses the library and
    // goes on.
    const auto threw = [](const QString& library) {
        return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code threw an "
                              "exception (the start-up went wrong).")
            .arg(library);
    };
    const auto functionLibraryRefused = [&](const QString& title, const QString& library) {
        return QStringLiteral("The function library \"%1\" could not be loaded.\r\n%2")
            .arg(QDir::toNativeSeparators(descriptor(title)), threw(library));
    };
    struct Case {
        const char* what;
        std::function<void(const QString& title)> prepare;
        std::function<QStringList(const QString& title, const QString& library)> load; // the messages expected
    };
    const auto loadsAsFunctionLibrary = [&](const QString& title, const QString& library) {
        loadFunctionLibrary(title);
        return QStringList{functionLibraryRefused(title, library)};
    };
    const Case cases[] = {
        {"Load Function Library", [](const QString&) {}, loadsAsFunctionLibrary},
        {"Open GUI Application", [](const QString&) {},
         [&](const QString&, const QString& library) {
             prompts->EnqueueText(library);
             menu("mnuFileOpenUserApp");
             return QStringList{QStringLiteral("The GUI application \"%1\" could not be loaded.\r\n%2")
                                    .arg(QDir::toNativeSeparators(library), threw(library))};
         }},
        {"Open Workspace, its extension naming the library",
         [&](const QString& title) {
             // Saved while the library was sound.
             libraryWithDescriptor(title, QStringLiteral("TestPlugin.so"));
             loadFunctionLibrary(title);
             EXPECT_EQ(application()->FuncLibs(), 1);
             prompts->EnqueueText(path(QStringLiteral("Work.xml")));
             prompts->EnqueueText(path(QStringLiteral("Work.ext")));
             prompts->EnqueueText(path(QStringLiteral("Work.ews")));
             menu("mnuFileSaveSpecAs");
             menu("mnuFileSaveAppExtAs");
             menu("mnuFileSaveWorkspaceAs");
             EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
             // Korrin started again, its library no longer held.
             ASSERT_TRUE(quit());
             start();
         },
         [&](const QString& title, const QString& library) {
             prompts->EnqueueText(path(QStringLiteral("Work.ews")));
             menu("mnuFileOpenWorkspace");
             return QStringList{functionLibraryRefused(title, library)};
         }},
    };
    char letter = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("Throws") + QLatin1Char(letter++);
        prompts->Clear();
        c.prepare(title);
        const QString library = libraryWithDescriptor(title, QStringLiteral("ThrowsAtStart.so"));
        for (int time = 1; time <= 2; ++time) { // asked again, the same file is refused the same way
            prompts->Clear();
            const QStringList expected = c.load(title, library);
            EXPECT_EQ(messages(), expected) << "time " << time;
            EXPECT_EQ(application()->FuncLibs(), 0) << "time " << time;
            EXPECT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded()) << "time " << time;
        }
    }

    // The program goes on with libraries that start.
    prompts->Clear();
    prompts->EnqueueText(plugin(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->Name(), QStringLiteral("NumberKit"));
}

TEST_F(PluginContractThroughTheProgramTest, ALibraryWhoseStartUpEndsTheProcessOrHangsIsRefusedNamingIt)
{
    // Start-up code that ends the process it runs in would end the program
    // with the user's work; one that never returns would freeze it.
    const std::chrono::milliseconds limit = ComponentLoader::TrialLimit();
    ComponentLoader::SetTrialLimit(std::chrono::milliseconds(1500));
    struct Case {
        const char* builtAs;
        const char* refusal; // after "The component library "<file>" could not be loaded: "
        bool asApplication;  // opened by File > Open GUI Application, else Load Function Library
    };
    const Case cases[] = {
        // First the one whose status is no success: had the program loaded
        // it, the test would end with a failure, not a silent success.
        {"QuickExitsAtStart.so", "its start-up code ended the process (exit status 1).", false},
        {"ExitsAtStart.so", "its start-up code ended the process (exit status 0).", false},
        {"HangsAtStart.so", "its start-up code did not finish within 1.5 seconds.", false},
        {"ExitsAtStart.so", "its start-up code ended the process (exit status 0).", true},
    };
    char letter = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builtAs);
        prompts->Clear();
        const QString title = QStringLiteral("Ends") + QLatin1Char(letter++);
        const QString library = libraryWithDescriptor(title, QString::fromLatin1(c.builtAs));
        const QString refusal =
            QStringLiteral("The component library \"%1\" could not be loaded: %2").arg(library, QLatin1String(c.refusal));
        if (c.asApplication) {
            prompts->EnqueueText(library);
            menu("mnuFileOpenUserApp");
            EXPECT_EQ(messages(), QStringList{QStringLiteral("The GUI application \"%1\" could not be loaded.\r\n%2")
                                                  .arg(QDir::toNativeSeparators(library), refusal)});
        } else {
            loadFunctionLibrary(title);
            EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\n%2")
                                                  .arg(QDir::toNativeSeparators(descriptor(title)), refusal)});
        }
        EXPECT_EQ(application()->FuncLibs(), 0);
        EXPECT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded());
    }
    ComponentLoader::SetTrialLimit(limit);

    // The program goes on with libraries that start.
    prompts->Clear();
    libraryWithDescriptor(QStringLiteral("Sound"), QStringLiteral("TestPlugin.so"));
    loadFunctionLibrary(QStringLiteral("Sound"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(application()->FuncLibs(), 1);
}

TEST_F(PluginContractThroughTheProgramTest, WhatATrialsStartUpLeftOutsideItIsCleanedUpBeforeTheProgramLoadsIt)
{
    // The library takes a lock file for the life of its process and throws
    // when the lock is held: the trial must let it go again, also when the
    // start-up made a thread-local object with a destructor, which keeps
    // the library loaded in the child after it is closed.
    const char* builds[] = {"LocksAtStart.so", "PinsAndLocksAtStart.so"};
    int loadedLibraries = 0;
    for (const char* builtAs : builds) {
        SCOPED_TRACE(builtAs);
        prompts->Clear();
        const QString title = ComponentLoader::FileTitle(QLatin1String(builtAs)) + QStringLiteral("Copy");
        const QString lock = path(title + QStringLiteral(".lock"));
        qputenv("KORRIN_TEST_LOCK_FILE", QFile::encodeName(lock));
        libraryWithDescriptor(title, QLatin1String(builtAs));
        loadFunctionLibrary(title);
        qunsetenv("KORRIN_TEST_LOCK_FILE");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(application()->FuncLibs(), ++loadedLibraries);
        EXPECT_EQ(application()->FuncLib(loadedLibraries)->ApplyImpFunction(
                      QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {}))),
                  QStringLiteral("started"));
        // Held now by the program's own load.
        EXPECT_TRUE(QFile::exists(lock));
    }
}

TEST_F(PluginContractThroughTheProgramTest, TheFileTriedIsTheFileLoaded)
{
    // While it is tried, a new build whose start-up throws is renamed into
    // the library's place: the program loads the file it tried.
    const QString library = libraryWithDescriptor(QStringLiteral("Swaps"), QStringLiteral("SwapsAtStart.so"));
    const QString newBuild = path(QStringLiteral("Swaps.new"));
    ASSERT_TRUE(QFile::copy(plugin(QStringLiteral("ThrowsAtStart.so")), newBuild));
    qputenv("KORRIN_TEST_SWAP_SOURCE", QFile::encodeName(newBuild));
    qputenv("KORRIN_TEST_SWAP_TARGET", QFile::encodeName(library));
    loadFunctionLibrary(QStringLiteral("Swaps"));
    qunsetenv("KORRIN_TEST_SWAP_SOURCE");
    qunsetenv("KORRIN_TEST_SWAP_TARGET");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->ApplyImpFunction(
                  QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {}))),
              QStringLiteral("started"));
    EXPECT_FALSE(QFile::exists(newBuild)); // the trial did rename it

    // The new build now at the path is a new file: tried, and refused.
    QString error;
    ComponentLoader::Failure failure = ComponentLoader::Failure::None;
    EXPECT_FALSE(ComponentLoader::Create<IFunctionLib>(QStringLiteral("Swaps.clsFuncs"), library, &error, &failure));
    EXPECT_EQ(failure, ComponentLoader::Failure::StartFailed);
    EXPECT_EQ(error, QStringLiteral("The component library \"%1\" could not be loaded: its start-up code threw an "
                                    "exception (the start-up went wrong).")
                         .arg(library));
}


// The views of plug-in folders the program holds now.
QStringList privateViews()
{
    const QString base = ComponentLoader::PrivateFolder();
    return base.isEmpty() ? QStringList{} : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString echoCall()
{
    return QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {}));
}

TEST_F(PluginContractThroughTheProgramTest, ALibraryTheDynamicLoaderRefusesIsRefusedNamingTheUsersFile)
{
    // Every symbol is bound at load: a library whose function calls what
    // nothing defines is refused by name, rather than ending Korrin at the
    // first call. The refusal names the file the user chose, and leaves no
    // private folder behind.
    {
        QFile zero(path(QStringLiteral("Zero.so")));
        ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* title;
        const char* builtAs; // copied to title.so; null: the file is there already
        const char* reason;  // after the library's path and ": "
    };
    const Case cases[] = {
        {"Zero", nullptr, "file too short"},
        {"Missing", "CallsMissing.so", "undefined symbol: korrin_test_missing_routine"},
    };
    const QStringList viewsBefore = privateViews();
    for (const Case& c : cases) {
        for (const bool asApplication : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (asApplication ? " opened as the GUI application" : " as a library"));
            prompts->Clear();
            const QString title = QLatin1String(c.title) + (asApplication ? QStringLiteral("App") : QString());
            const QString library = path(title + QStringLiteral(".so"));
            if (c.builtAs) {
                libraryWithDescriptor(title, QLatin1String(c.builtAs));
            } else {
                if (asApplication) {
                    ASSERT_TRUE(QFile::copy(path(QLatin1String(c.title) + QStringLiteral(".so")), library));
                }
                WriteEchoDescriptor(descriptor(title), title);
            }
            const QString refusal = QStringLiteral("The component library \"%1\" could not be loaded: %1: %2")
                                        .arg(library, QLatin1String(c.reason));
            if (asApplication) {
                prompts->EnqueueText(library);
                menu("mnuFileOpenUserApp");
                EXPECT_EQ(messages(), QStringList{QStringLiteral("The GUI application \"%1\" could not be "
                                                                 "loaded.\r\n%2")
                                                      .arg(QDir::toNativeSeparators(library), refusal)});
            } else {
                loadFunctionLibrary(title);
                EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be "
                                                                 "loaded.\r\n%2")
                                                      .arg(QDir::toNativeSeparators(descriptor(title)), refusal)});
            }
            EXPECT_EQ(application()->FuncLibs(), 0);
            EXPECT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded());
        }
    }
    EXPECT_EQ(privateViews(), viewsBefore);

    // The program goes on with libraries that load.
    prompts->Clear();
    libraryWithDescriptor(QStringLiteral("Sound"), QStringLiteral("TestPlugin.so"));
    loadFunctionLibrary(QStringLiteral("Sound"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(application()->FuncLibs(), 1);
}

TEST_F(PluginContractThroughTheProgramTest, APluginInstalledAsItsAuthorInstallsItFindsItsLibrariesThroughItsFolder)
{
    // Installed with CMake as a plug-in's author installs it: the plug-in in
    // plugins/ with the RUNPATH korrin_add_plugin gives it ($ORIGIN and
    // $ORIGIN/../lib), the helper library it links in lib/.
    const QString prefix = path(QStringLiteral("installed"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KORRIN_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KORRIN_BUILD_DIR), QStringLiteral("--component"),
                   QStringLiteral("KorrinTestPlugins"), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    const QString installed = prefix + QStringLiteral("/plugins/NeedsHelper.so");
    ASSERT_TRUE(QFileInfo::exists(installed));
    ASSERT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/lib/libprobehelper.so")));

    // Copied without its helper, it is refused naming the user's file.
    const QString alone = path(QStringLiteral("alone/plugins/NeedsHelper.so"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(alone).absolutePath()));
    ASSERT_TRUE(QFile::copy(installed, alone));
    WriteEchoDescriptor(QFileInfo(alone).absolutePath() + QStringLiteral("/NeedsHelper.xml"), QStringLiteral("NeedsHelper"));
    prompts->EnqueueText(QFileInfo(alone).absolutePath() + QStringLiteral("/NeedsHelper.xml"));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe "
                                                     "component library \"%2\" could not be loaded: "
                                                     "libprobehelper.so: cannot open shared object file: No such "
                                                     "file or directory")
                                          .arg(QDir::toNativeSeparators(QFileInfo(alone).absolutePath()
                                                                        + QStringLiteral("/NeedsHelper.xml")),
                                               alone)});
    EXPECT_EQ(application()->FuncLibs(), 0);

    // Installed, it finds its helper as a plain load does, and calls it.
    prompts->Clear();
    WriteEchoDescriptor(prefix + QStringLiteral("/plugins/NeedsHelper.xml"), QStringLiteral("NeedsHelper"));
    prompts->EnqueueText(prefix + QStringLiteral("/plugins/NeedsHelper.xml"));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
    EXPECT_EQ(application()->FuncLib(1)->ApplyImpFunction(echoCall()), QStringLiteral("helped"));
}

TEST_F(PluginContractThroughTheProgramTest, AStartUpThatThrowsOnlyInTheProgramIsRefusedAndTheProgramGoesOn)
{
    // The start-up passes the trial and throws when the program loads the
    // library: the program catches it, refuses the library naming it, and
    // every thread can still load libraries afterwards.
    qputenv("KORRIN_TEST_PROGRAM_PID", QByteArray::number(static_cast<qint64>(QCoreApplication::applicationPid())));
    const auto threw = [](const QString& library) {
        return QStringLiteral("The component library \"%1\" could not be loaded: its start-up code threw an "
                              "exception (the start-up went wrong in the program).")
            .arg(library);
    };
    const QStringList viewsBefore = privateViews();
    for (const bool asApplication : {false, true}) {
        SCOPED_TRACE(asApplication ? "Open GUI Application" : "Load Function Library");
        const QString title = asApplication ? QStringLiteral("ThrowsApp") : QStringLiteral("ThrowsLib");
        const QString library = libraryWithDescriptor(title, QStringLiteral("ThrowsInProgram.so"));
        for (int time = 1; time <= 2; ++time) { // asked again, the same file is refused the same way
            prompts->Clear();
            if (asApplication) {
                prompts->EnqueueText(library);
                menu("mnuFileOpenUserApp");
                EXPECT_EQ(messages(), QStringList{QStringLiteral("The GUI application \"%1\" could not be "
                                                                 "loaded.\r\n%2")
                                                      .arg(QDir::toNativeSeparators(library), threw(library))})
                    << "time " << time;
            } else {
                loadFunctionLibrary(title);
                EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be "
                                                                 "loaded.\r\n%2")
                                                      .arg(QDir::toNativeSeparators(descriptor(title)),
                                                           threw(library))})
                    << "time " << time;
            }
            EXPECT_EQ(application()->FuncLibs(), 0);
            EXPECT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded());
        }
    }
    qunsetenv("KORRIN_TEST_PROGRAM_PID");
    EXPECT_EQ(privateViews(), viewsBefore);

    // Another thread loads a library and looks a symbol up: the dynamic
    // loader is not left locked.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer] {
        void* math = ::dlopen("libm.so.6", RTLD_NOW);
        answer->set_value(math && ::dlsym(math, "cos"));
    }).detach();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(answered.get());

    // The program goes on with libraries that start.
    prompts->Clear();
    prompts->EnqueueText(plugin(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(application()->FuncLibs(), 1);
}

TEST_F(PluginContractThroughTheProgramTest, PrivateFoldersOfProgramsThatEndedAbnormallyGoAtTheNextStart)
{
    // Program folders as a program killed while it ran leaves them, and
    // what must stay: a folder a running program holds, a folder of another
    // naming, a link of that naming, and what any of them leads to.
    const QString runtime = path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    const QString outside = path(QStringLiteral("outside.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const auto folder = [&runtime](const char* name) {
        const QString made = runtime + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(QDir().mkpath(made + QStringLiteral("/1/tmp")));
        EXPECT_TRUE(QFile::link(QStringLiteral("/tmp"), made + QStringLiteral("/1/tmp/link")));
        return made;
    };
    const QString left = folder("korrin-plugin-views-a1B2c3");
    const QString held = folder("korrin-plugin-views-HELD99");
    const QString otherNaming = folder("korrin-plugin-views-toolong");
    const QString pending = folder("korrin-plugin-views.x1y2z3");
    ASSERT_TRUE(QFile::link(outside, left + QStringLiteral("/1/tmp/file")));
    const QString linked = runtime + QStringLiteral("/korrin-plugin-views-link12");
    ASSERT_TRUE(QFile::link(otherNaming, linked));
    // A running program holds its folder.
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    ASSERT_TRUE(quit());
    start();
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    ::close(lock);

    EXPECT_FALSE(QFileInfo::exists(left));
    for (const QString& kept : {held, otherNaming, pending})
        EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/1/tmp/link"))) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/tmp")));
}

} // namespace
} // namespace korrin::test
