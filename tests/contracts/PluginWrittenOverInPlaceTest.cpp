// A plug-in's author puts a new build in place with `cp`, which writes onto
// the existing file (the same inode, truncated and written again), while
// Korrin runs, in the assembled program: a function library and a panel
// keep running the build they loaded, the next load runs the new build, a
// loaded library whose helper is written over keeps its helper's answer,
// and nothing Korrin made is left beside them. A panel that stays loaded
// from a folder since renamed is refused with one message naming its new
// folder. Its own executable: what the dynamic loader holds here is this
// test's alone.
#include "AssembledProgram.h"

#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"

#include "CallText.h"
#include "EchoDescriptor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace korrin::test {
namespace {

class PluginWrittenOverInPlaceTest : public AssembledProgram {
protected:
    static std::shared_ptr<repApplication> application() { return Singletons::Get<repRepository>().Application(); }
    static QString built(const QString& file)
    {
        return QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + file);
    }
    static ino_t inodeOf(const QString& file)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // A new file at `to` with the content of `from`.
    static void place(const QString& from, const QString& to)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
    // `from` written onto the existing file `to` as `cp` does: opened for
    // writing, truncated and written, the same file (inode) as before.
    static void writeOver(const QString& from, const QString& to)
    {
        const ino_t before = inodeOf(to);
        ASSERT_NE(before, 0U) << to.toStdString();
        QFile source(from);
        QFile target(to);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << from.toStdString();
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly));
        ASSERT_EQ(target.write(source.readAll()), source.size());
        target.close();
        ASSERT_EQ(inodeOf(to), before) << "not written in place";
    }
    // The names in `folder`, hidden ones too.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // "Load Function Library" with a descriptor beside `library`.
    void load(const QString& library)
    {
        const QString descriptor = QFileInfo(library).absolutePath() + QLatin1Char('/')
                                   + QFileInfo(library).completeBaseName() + QStringLiteral(".xml");
        WriteEchoDescriptor(descriptor, QFileInfo(library).completeBaseName());
        prompts->Clear();
        prompts->EnqueueText(descriptor);
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    }
    // The answer of the one library loaded.
    static std::string answer()
    {
        if (application()->FuncLibs() != 1)
            return "(" + std::to_string(application()->FuncLibs()) + " libraries loaded)";
        return application()
            ->FuncLib(1)
            ->ApplyImpFunction(QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {})))
            .toStdString();
    }
    void unload()
    {
        ASSERT_EQ(application()->FuncLibs(), 1);
        prompts->Enqueue(MsgResult::Yes);
        popup(application()->FuncLib(1)->ID(), "pmnuImpFuncUnload");
        ASSERT_EQ(application()->FuncLibs(), 0);
    }

    // File > Open GUI Application of `panel`.
    void open(const QString& panel)
    {
        prompts->Clear();
        prompts->EnqueueText(panel);
        menu("mnuFileOpenUserApp");
    }
    // The panel window shown of the form `name`.
    static QWidget* shown(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        }
        return nullptr;
    }
    // A panel laid out as its author installs it: the library as `name` in
    // `folder`, with the description files of the sample panels it is
    // built from beside it.
    static QString panelIn(const QString& folder, const QString& name, const QString& build)
    {
        for (const char* description : {"appBlendStation.xml", "appCruise.xml"})
            place(built(QLatin1String(description)), folder + QLatin1Char('/') + QLatin1String(description));
        place(built(build), folder + QLatin1Char('/') + name);
        return folder + QLatin1Char('/') + name;
    }
};

TEST_F(PluginWrittenOverInPlaceTest, AFunctionLibraryWrittenOverInPlaceKeepsItsBuildAndLoadsTheNewOneNext)
{
    // Rebuilt in plugins/, its helper librebuilthelper in lib/ beside it.
    const QString plugin = path(QStringLiteral("author/plugins/Rebuilt.so"));
    const QString helper = path(QStringLiteral("author/lib/librebuilthelper.so"));
    place(built(QStringLiteral("rebuilt/RebuiltFirst.so")), plugin);
    place(built(QStringLiteral("rebuilt/first/librebuilthelper.so")), helper);
    load(plugin);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answer(), "first plug-in, first helper");

    // Written over in place while loaded: the loaded library runs its own
    // build still; unloaded and loaded again, the new build runs.
    const struct {
        const char* what;
        const char* build;
        const char* answer;
    } steps[] = {
        {"the second build written over the first", "rebuilt/RebuiltSecond.so", "second plug-in, first helper"},
        {"the first build written back", "rebuilt/RebuiltFirst.so", "first plug-in, first helper"},
        {"the second build written over it again", "rebuilt/RebuiltSecond.so", "second plug-in, first helper"},
    };
    std::string running = "first plug-in, first helper";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        writeOver(built(QLatin1String(step.build)), plugin);
        EXPECT_EQ(answer(), running) << "the loaded library, called once its file was written over";
        unload();
        load(plugin);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(answer(), step.answer);
        running = step.answer;
    }

    // Nothing Korrin made stays beside them, after Exit either.
    EXPECT_EQ(filesIn(QFileInfo(plugin).absolutePath()), (QStringList{"Rebuilt.so", "Rebuilt.xml"}));
    prompts->Enqueue(MsgResult::No); // the work is not saved
    ASSERT_TRUE(quit());
    EXPECT_EQ(filesIn(QFileInfo(plugin).absolutePath()), (QStringList{"Rebuilt.so", "Rebuilt.xml"}));
    EXPECT_EQ(filesIn(QFileInfo(helper).absolutePath()), QStringList{"librebuilthelper.so"});
}

TEST_F(PluginWrittenOverInPlaceTest, ALoadedLibraryWhoseHelperIsWrittenOverInPlaceAnswersFromTheHelperItLoaded)
{
    // SoleHelperUser as plugins/Rebuilt.so, its helper libsolehelper in lib/.
    const QString plugin = path(QStringLiteral("sole/plugins/Rebuilt.so"));
    const QString helper = path(QStringLiteral("sole/lib/libsolehelper.so"));
    place(built(QStringLiteral("rebuilt/SoleHelperUser.so")), plugin);
    place(built(QStringLiteral("rebuilt/sole-first/libsolehelper.so")), helper);
    load(plugin);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answer(), "sole plug-in, first helper");

    // The other build of the helper written over it: the library loaded
    // answers from the helper it loaded, as often as it is called.
    writeOver(built(QStringLiteral("rebuilt/sole-second/libsolehelper.so")), helper);
    for (int call = 1; call <= 3; ++call)
        EXPECT_EQ(answer(), "sole plug-in, first helper") << "call " << call;

    // Loaded again, it is refused naming the helper and what to do.
    unload();
    load(plugin);
    const QString descriptor = QFileInfo(plugin).absolutePath() + QStringLiteral("/Rebuilt.xml");
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe component library "
                                         "\"%2\" could not be loaded: the library \"%3\" it depends on has changed "
                                         "since Korrin loaded it, and Korrin cannot load a library again while it "
                                         "runs. Start Korrin again to load it.")
                              .arg(QDir::toNativeSeparators(descriptor), plugin, helper)});
    EXPECT_EQ(application()->FuncLibs(), 0);

    // Written back as it was, it loads and answers as before.
    writeOver(built(QStringLiteral("rebuilt/sole-first/libsolehelper.so")), helper);
    load(plugin);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answer(), "sole plug-in, first helper");
    prompts->Enqueue(MsgResult::No); // the work is not saved
    ASSERT_TRUE(quit());
    EXPECT_EQ(filesIn(QFileInfo(helper).absolutePath()), QStringList{"libsolehelper.so"});
    EXPECT_EQ(filesIn(QFileInfo(plugin).absolutePath()), (QStringList{"Rebuilt.so", "Rebuilt.xml"}));
}

TEST_F(PluginWrittenOverInPlaceTest, APanelWrittenOverInPlaceKeepsRunningOnScreenAndOpensAsTheNewBuildNext)
{
    // The board sample's build as Panel.so; the cruise sample's build is
    // then written over it.
    const QString folder = path(QStringLiteral("panel"));
    const QString panel = panelIn(folder, QStringLiteral("Panel.so"), QStringLiteral("BlendStation.so"));
    open(panel);
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    QWidget* board = shown("frmBlendStation");
    ASSERT_NE(board, nullptr);
    const int boardObjects = application()->GUIObjects();
    int clicks = 0;
    QObject::connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectChanged, board,
                     [&clicks](std::shared_ptr<IAppObject>, std::shared_ptr<repProperty>, const QString&) { ++clicks; });

    writeOver(built(QStringLiteral("SpeedKeeper.so")), panel);
    // The panel on screen runs the build it loaded: a click on it is
    // reported as ever.
    auto* start = board->findChild<QPushButton*>();
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(application()->GUIObjects(), boardObjects);

    // Opened again, the new build runs.
    prompts->Clear();
    prompts->EnqueueText(panel);
    menu("mnuFileOpenUserApp");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(shown("frmCruiser"), nullptr);
    EXPECT_EQ(shown("frmBlendStation"), nullptr);

    prompts->Enqueue(MsgResult::No); // the work is not saved
    ASSERT_TRUE(quit());
    EXPECT_EQ(filesIn(folder), (QStringList{"Panel.so", "appBlendStation.xml", "appCruise.xml"}));
}

TEST_F(PluginWrittenOverInPlaceTest, APanelRenamedAwayFromTheFolderItStaysLoadedFromIsRefusedInOneMessage)
{
    // The panel's folder takes no copy of it, so it is loaded from its own
    // file; its folder is then renamed. Opened from its new place, it is
    // refused in one message that names the new folder and what to do, and
    // the panel opened before stays on screen and answers clicks.
    const struct {
        const char* what;
        QString name;
        bool readOnly; // the folder takes no new file; else the name is too long for a copy's
        const char* reason;
    } cases[] = {
        {"a name as long as a name may be", QString(250, QLatin1Char('P')) + QStringLiteral(".so"), false,
         "File name too long"},
        {"a read-only folder", QStringLiteral("Panel.so"), true, "Permission denied"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        const QString before = path(QStringLiteral("panels %1 before").arg(number));
        const QString after = path(QStringLiteral("panels %1 after").arg(number));
        panelIn(before, c.name, QStringLiteral("BlendStation.so"));
        const QFileDevice::Permissions writable = QFile::permissions(before);
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(before, writable & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                                   | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
            QFile probe(before + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly)) { // a user whom no right stops (root)
                probe.remove();
                QFile::setPermissions(before, writable);
                continue;
            }
        }
        open(before + QLatin1Char('/') + c.name);
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(shown("frmBlendStation"), nullptr);

        ASSERT_TRUE(QDir().rename(before, after));
        const QString moved = after + QLatin1Char('/') + c.name;
        open(moved);
        // One message, readable when it differs.
        EXPECT_EQ(messages().join(QLatin1Char('\n')).toStdString(),
                  QStringLiteral("The GUI application \"%1\" could not be loaded.\r\nThe component library \"%2\" "
                                 "cannot be loaded from \"%3\", the folder it was moved to, until Korrin starts "
                                 "again: Korrin loaded it before from \"%4\", which is no longer there, and could "
                                 "make no copy of it in \"%3\" (%5). Start Korrin again to load it from \"%3\".\r\n"
                                 "The current application stays loaded.")
                      .arg(QDir::toNativeSeparators(moved), moved, after, before, QLatin1String(c.reason))
                      .toStdString());
        QWidget* board = shown("frmBlendStation");
        ASSERT_NE(board, nullptr);
        int clicks = 0;
        QObject::connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectChanged, board,
                         [&clicks](std::shared_ptr<IAppObject>, std::shared_ptr<repProperty>, const QString&) {
                             ++clicks;
                         });
        QTest::mouseClick(board->findChild<QPushButton*>(), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        QFile::setPermissions(after, writable);
    }
}

TEST_F(PluginWrittenOverInPlaceTest, ALibraryLoadedFromItsOwnFileIsRefusedOnceWrittenOverInPlace)
{
    // Its folder takes no copy of it (its name is as long as a name may
    // be), so it is loaded from its own file; unloaded, another build is
    // written over it in place. Loaded again, it is refused, naming why and
    // what to do, rather than handed out as the earlier load, which now
    // reads the new bytes. That load's clean-up at the end of the process
    // would run them too (a file cut short loses even the pages its load
    // wrote: the limit the user's docs tell of), so the program runs in a
    // process of its own, started again from this test, that ends without
    // it; a crash on the way is its end by a signal.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refusedOnceWrittenOver = [this] {
        const QString library =
            path(QStringLiteral("own/") + QString(250, QLatin1Char('L')) + QStringLiteral(".so"));
        const QString descriptor = QFileInfo(library).absolutePath() + QLatin1Char('/')
                                   + QFileInfo(library).completeBaseName() + QStringLiteral(".xml");
        place(built(QStringLiteral("rebuilt/WritesBeside.so")), library);
        load(library);
        if (!messages().isEmpty() || answer() != library.toStdString()) {
            std::fprintf(stderr, "not loaded: %s\n", qPrintable(messages().join(QLatin1Char('\n'))));
            return false;
        }
        unload();
        writeOver(built(QStringLiteral("TestPlugin.so")), library);
        load(library);
        const QString expected =
            QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe component library \"%2\" could "
                           "not be loaded: it was written over in place while Korrin held it, and no copy of it "
                           "could be made in its folder (File name too long). Start Korrin again to load it.")
                .arg(QDir::toNativeSeparators(descriptor), library);
        if (messages() != QStringList{expected} || application()->FuncLibs() != 0) {
            std::fprintf(stderr, "told: %s\n", qPrintable(messages().join(QLatin1Char('\n'))));
            return false;
        }
        return !::testing::Test::HasFailure();
    };
    EXPECT_EXIT(std::_Exit(refusedOnceWrittenOver() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace korrin::test
