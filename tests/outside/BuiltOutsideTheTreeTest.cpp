// A new panel and a new function library built outside Korrin's tree, as a
// developer builds them: Korrin installed with `cmake --install` into a
// temporary prefix (the build's own files, component Development), the
// panel composed in PanelComposer from a new form and the library in
// RoutineComposer, each generated into a folder of its own with the project
// file the tool writes, configured and built with CMake against the prefix
// alone, and opened in the assembled program: the panel through File > Open
// GUI Application..., the library through the explorer's "Load Function
// Library". A copy of the sample panel, generated again in a new session of
// PanelComposer without its function library loaded, still builds with its
// library's routines.
#include "ProgramTestSupport.h"

#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/ui/ComposerModule.h"
#include "PanelComposer/ui/frmComposer.h"
#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "CallText.h"
#include "TextFiles.h"
#include "application/repFuncLib.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "core/mgrEnvironmentMgr.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace korrin::test {
namespace {

const QString kSource = QStringLiteral(KORRIN_SOURCE_DIR);

// Runs a command to its end (no time limit: building takes what it takes);
// its output when it fails.
QString run(const QStringList& command, const QString& folder = QString())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(command.first(), command.mid(1));
    if (!p.waitForStarted(-1))
        return QStringLiteral("could not start ") + command.first();
    p.waitForFinished(-1);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return command.join(QLatin1Char(' ')) + QStringLiteral(" failed:\n") + QString::fromLocal8Bit(p.readAll());
}

class BuiltOutsideTheTreeTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ProgramTest::SetUp();
    }

    QString prefix() const { return root.filePath(QStringLiteral("korrin")); }

    // What a developer's machine has: Korrin installed from its build.
    void installKorrin()
    {
        const QString error = run({QStringLiteral(KORRIN_CMAKE_COMMAND), QStringLiteral("--install"),
                                   QStringLiteral(KORRIN_BUILD_DIR), QStringLiteral("--prefix"), prefix(),
                                   QStringLiteral("--component"), QStringLiteral("Development")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(QFileInfo::exists(prefix() + QStringLiteral("/lib/cmake/Korrin/KorrinConfig.cmake")));
    }

    // Configures and builds the project in `folder` against the install
    // alone (the compiler and generator of Korrin's own build, so nothing
    // else is needed), in `folder`/build, with the CMake `options` given.
    void buildProject(const QString& folder, const QStringList& options = {})
    {
        const QString build = folder + QStringLiteral("/build");
        QString error = run(QStringList{QStringLiteral(KORRIN_CMAKE_COMMAND), QStringLiteral("-S"), folder,
                                        QStringLiteral("-B"), build, QStringLiteral("-G"),
                                        QStringLiteral(KORRIN_CMAKE_GENERATOR),
                                        QStringLiteral("-DCMAKE_MAKE_PROGRAM=" KORRIN_MAKE_PROGRAM),
                                        QStringLiteral("-DCMAKE_CXX_COMPILER=" KORRIN_CXX_COMPILER_PATH),
                                        QStringLiteral("-DCMAKE_BUILD_TYPE=Debug"),
                                        QStringLiteral("-DCMAKE_CXX_FLAGS_DEBUG=-g0"),
                                        QStringLiteral("-DQt6_DIR=" KORRIN_QT6_DIR),
                                        QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix()}
                            + options);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        error = run({QStringLiteral(KORRIN_CMAKE_COMMAND), QStringLiteral("--build"), build});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    QTemporaryDir root;
};

TEST_F(BuiltOutsideTheTreeTest, ANewPanelBuildsAgainstTheInstallAndOpensInKorrin)
{
    installKorrin();
    // A new project: the form Lamp (the sample's controls under a new
    // name), the function library it takes in, and nothing else.
    const QString folder = root.filePath(QStringLiteral("Lamp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sample = kSource + QStringLiteral("/samples/Dimmer/");
    QString form = ReadText(sample + QStringLiteral("Dimmer.ui"));
    form.replace(QStringLiteral("<class>Dimmer</class>"), QStringLiteral("<class>Lamp</class>"));
    form.replace(QStringLiteral("name=\"Dimmer\""), QStringLiteral("name=\"Lamp\""));
    WriteText(folder + QStringLiteral("/Lamp.ui"), form);
    for (const char* name : {"LevelFuncs.xml", "LevelFuncs.cpp"})
        ASSERT_TRUE(QFile::copy(sample + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name)));

    {
        panelcomposer::ComposerSession session;
        panelcomposer::DescriptionCommands descriptions{session};
        panelcomposer::CodeCommands code{session, descriptions};
        ASSERT_TRUE(descriptions.OpenProjectFile(folder + QStringLiteral("/Lamp.ui")));
        prompts->EnqueueFiles({folder + QStringLiteral("/LevelFuncs.xml")});
        descriptions.LoadFunction();
        prompts->EnqueueText(sample + QStringLiteral("appDimmer.xml"));
        prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
        descriptions.LoadXML();
        ASSERT_EQ(session.Application()->GUIObjects(), 7);
        ASSERT_TRUE(descriptions.SaveTo(folder + QStringLiteral("/appLamp.xml")));
        ASSERT_TRUE(code.GenerateCode()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
    }
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/CMakeLists.txt")));
    buildProject(folder);

    // Korrin opens the built panel, which finds its description beside it.
    prompts->EnqueueText(folder + QStringLiteral("/build/Lamp.so"));
    menu("mnuFileOpenUserApp");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app()->GUIObjects(), 7);
    EXPECT_EQ(app()->GUIObject(4)->strName(), "Dial");

    // Its controls report to Korrin: a press is played out.
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    runs.StartRecording();
    QPushButton* on = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Lamp") && w->isVisible())
            on = w->findChild<QPushButton*>(QStringLiteral("btnOn"));
    ASSERT_NE(on, nullptr) << "the panel is not shown";
    QTest::mouseClick(on, Qt::LeftButton);
    runs.StopRecording();
    ASSERT_EQ(runs.Run().RunEvents(), 1);
    EXPECT_EQ(runs.Run().RunEvent(1)->ListLine(), QStringLiteral("User -- Press(Click) --> On (Snd)"));
    button("Stop");
}

// The sample panel copied as a developer copies a project, generated again
// in a new session of PanelComposer (started as its main() starts it) that
// loads the description but not the function library: the library's module
// stays in the panel, so the plug-in, linked with every symbol resolved,
// answers the implemented functions from the library's routines.
TEST_F(BuiltOutsideTheTreeTest, ACopiedPanelGeneratedAgainWithoutItsLibraryLoadedStillCallsItsRoutines)
{
    installKorrin();
    const QString folder = root.filePath(QStringLiteral("Dimmer"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir sample(kSource + QStringLiteral("/samples/Dimmer"));
    for (const QString& name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), folder + QLatin1Char('/') + name)) << name.toStdString();

    panelcomposer::ComposerModule::Main();
    QPointer<panelcomposer::frmComposer> composer = panelcomposer::ComposerModule::MainWindow();
    ASSERT_NE(composer.data(), nullptr);
    const auto command = [&composer](const char* name) {
        QAction* action = composer->MenuAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
    prompts->EnqueueText(folder + QStringLiteral("/Dimmer.ui"));
    command("OpenProject");
    prompts->EnqueueText(folder + QStringLiteral("/appDimmer.xml"));
    command("LoadXML");
    ASSERT_EQ(composer->Session().Application()->ImpFuncs(), 2);
    ASSERT_TRUE(composer->Session().Libraries().empty());
    command("GenerateCode");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    composer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(composer.isNull());

    // Undefined symbols are refused when the plug-in is linked.
    buildProject(folder, {QStringLiteral("-DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-undefined")});
    prompts->EnqueueText(folder + QStringLiteral("/build/Dimmer.so"));
    menu("mnuFileOpenUserApp");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app()->GUIObjects(), 7);
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    EXPECT_EQ(gui.ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("Percent", {"25", "50"}))),
              QStringLiteral("50"));
    EXPECT_EQ(gui.ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("FullLevel", {}))),
              QStringLiteral("100"));
}

TEST_F(BuiltOutsideTheTreeTest, ANewLibraryBuildsAgainstTheInstallAndLoadsInKorrin)
{
    installKorrin();
    // A new library, Pantry, over the types of the sample panel OvenShop:
    // the sample's functions under a new name, saved into a new folder.
    const QString folder = root.filePath(QStringLiteral("Pantry"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        routinecomposer::RoutineSession session;
        routinecomposer::LibraryCommands commands{session};
        prompts->EnqueueFiles({kSource + QStringLiteral("/Source/Bakery/appBakery.xml")});
        commands.LoadTypes();
        ASSERT_TRUE(commands.LoadFile(kSource + QStringLiteral("/samples/BakeKit/BakeKit.xml")));
        session.Application()->FuncLib()->SetName(QStringLiteral("Pantry"));
        commands.ApplyFunctionLibrary();
        ASSERT_TRUE(commands.SaveTo(folder + QStringLiteral("/Pantry.xml")));
        ASSERT_TRUE(commands.GenerateCode()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
    }
    // The developer names the descriptor by its full path, as a project
    // file often names its files: it is copied beside the library all the
    // same, and the sources may be named so too.
    const QString project = folder + QStringLiteral("/CMakeLists.txt");
    QString projectText = ReadText(project);
    ASSERT_TRUE(projectText.contains(QStringLiteral("  FILES Pantry.xml)"))) << projectText.toStdString();
    projectText.replace(QStringLiteral("  FILES Pantry.xml)"), QStringLiteral("  FILES ${CMAKE_CURRENT_SOURCE_DIR}/Pantry.xml)"));
    projectText.replace(QStringLiteral("  SOURCES "), QStringLiteral("  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/"));
    WriteText(project, projectText);
    buildProject(folder);
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/build/PantryLib.so")));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/build/Pantry.xml")));

    // Korrin loads it from its descriptor beside the built library, on the
    // panel whose types it uses, and calls it.
    prompts->EnqueueText(pluginPath(QStringLiteral("OvenShop.so")));
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(app()->GUIObjects(), 15);
    const int before = app()->FuncLibs();
    prompts->EnqueueText(folder + QStringLiteral("/build/Pantry.xml"));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app()->FuncLibs(), before + 1);
    const auto library = app()->GetFuncLibByName(QStringLiteral("Pantry"));
    ASSERT_NE(library, nullptr);
    ASSERT_NE(library->Component(), nullptr);
    EXPECT_EQ(library->ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("Ready", {}))),
              QStringLiteral("Not Implemented"));
}

TEST_F(BuiltOutsideTheTreeTest, APlainInstallHoldsTheComposersThatStartFromIt)
{
    // The first step of building outside the tree installs Korrin whole (the
    // build complete, as `cmake --install` wants it); the second composes
    // the plug-in with the installed composers.
    const QString error = run({QStringLiteral(KORRIN_CMAKE_COMMAND), QStringLiteral("--install"),
                               QStringLiteral(KORRIN_BUILD_DIR), QStringLiteral("--prefix"), prefix()});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString tool : {QStringLiteral("PanelComposer"), QStringLiteral("RoutineComposer")}) {
        SCOPED_TRACE(tool.toStdString());
        const QString program = prefix() + QStringLiteral("/bin/") + tool;
        ASSERT_TRUE(QFileInfo(program).isExecutable());
        // Every library it links is found, from the install or the system and
        // none from the build: the dynamic loader lists them as it would
        // load them, without starting the tool.
        QProcess loader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        loader.setProcessEnvironment(environment);
        loader.setProcessChannelMode(QProcess::MergedChannels);
        loader.start(program, {});
        ASSERT_TRUE(loader.waitForFinished(-1));
        const QString listed = QString::fromLocal8Bit(loader.readAll());
        EXPECT_EQ(loader.exitCode(), 0) << listed.toStdString();
        EXPECT_FALSE(listed.contains(QStringLiteral("not found"))) << listed.toStdString();
        EXPECT_FALSE(listed.contains(QStringLiteral(KORRIN_BUILD_DIR))) << listed.toStdString();
    }
}

} // namespace
} // namespace korrin::test
