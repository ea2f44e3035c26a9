// A plug-in's author at work, in the assembled program: a library written,
// built, loaded with the explorer's "Load Function Library", unloaded,
// built again in place or in another folder, mended after a refusal and
// loaded again, all while Korrin runs. The plug-in finds itself where it
// lies, a rebuilt plug-in runs its new code or the user is told why not,
// and a refusal is never remembered past the mending of its cause.
#include "AssembledProgram.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"

#include "CallText.h"
#include "EchoDescriptor.h"

#include <QDir>
#include <QFile>

namespace korrin::test {
namespace {

class PluginAuthorsCycleTest : public AssembledProgram {
protected:
    static std::shared_ptr<repApplication> application() { return Singletons::Get<repRepository>().Application(); }
    // A build of a test plug-in or helper, by its path in the plug-in folder.
    static QString built(const QString& file)
    {
        return QDir::cleanPath(QStringLiteral(KORRIN_TEST_PLUGIN_DIR "/") + file);
    }
    // Puts a copy of `from` at `to`, replacing what is there as a build
    // does (a new file); `from` empty leaves nothing there, "empty" an empty
    // file.
    static void place(const QString& from, const QString& to)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        QFile::remove(to);
        if (from.isEmpty())
            return;
        if (from == QLatin1String("empty")) {
            QFile file(to);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            return;
        }
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
    // The path of the descriptor of `library`: beside it, its title with
    // .xml.
    static QString descriptorOf(const QString& library)
    {
        return QFileInfo(library).absolutePath() + QLatin1Char('/') + QFileInfo(library).completeBaseName()
               + QStringLiteral(".xml");
    }
    // The descriptor of the library beside it: its class clsFuncs and the
    // one function Echo. The descriptor's path.
    static QString describe(const QString& library)
    {
        const QString file = descriptorOf(library);
        WriteEchoDescriptor(file, QFileInfo(library).completeBaseName());
        return file;
    }
    // "Load Function Library" with the descriptor beside `library`.
    void load(const QString& library)
    {
        prompts->Clear();
        prompts->EnqueueText(describe(library));
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    }
    // The answer of the one library loaded, which is then unloaded.
    QString answerAndUnload()
    {
        if (application()->FuncLibs() != 1)
            return QStringLiteral("(%1 libraries loaded)").arg(application()->FuncLibs());
        const std::shared_ptr<repFuncLib> library = application()->FuncLib(1);
        const QString answer =
            library->ApplyImpFunction(QString::fromStdString(korrin::contract::WriteFunctionInfo("Echo", {})));
        prompts->Enqueue(MsgResult::Yes);
        popup(library->ID(), "pmnuImpFuncUnload");
        EXPECT_EQ(application()->FuncLibs(), 0);
        return answer;
    }
    static QString refused(const QString& library, const QString& reason)
    {
        return QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe component library \"%2\" "
                              "could not be loaded: %3")
            .arg(QDir::toNativeSeparators(descriptorOf(library)), library, reason);
    }
};

TEST_F(PluginAuthorsCycleTest, APluginFindsItselfWhereItLiesAndWhatItWritesBesideItselfStaysThere)
{
    // Its function writes a file beside the path dladdr gives for it, and
    // answers that path. The file is there once Korrin ended, beside the
    // library; so it is after the library was built again in place and
    // loaded again.
    const QString library = path(QStringLiteral("mine/Writes.so"));
    const QString written = path(QStringLiteral("mine/Written.txt"));
    const QString folder = QFileInfo(library).absolutePath();
    const struct {
        const char* what;
        QString toldAs; // the path the system tells the plug-in
    } loads[] = {
        {"loaded", library},
        {"built again in place and loaded again", folder + QStringLiteral("/./Writes.so")},
    };
    for (const auto& step : loads) {
        SCOPED_TRACE(step.what);
        if (!window())
            start();
        place(built(QStringLiteral("rebuilt/WritesBeside.so")), library);
        QFile::remove(written);
        load(library);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(answerAndUnload(), step.toldAs);
        prompts->Enqueue(MsgResult::No); // the work is not saved
        ASSERT_TRUE(quit());
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing beside " << library.toStdString();
        EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("written beside %1\n").arg(step.toldAs));
    }
}

TEST_F(PluginAuthorsCycleTest, APluginBuiltAgainInPlaceTwentyTimesInOneRunFindsItselfInItsFolderEveryTime)
{
    // Built again in place, loaded, called and unloaded, twenty times in one
    // run: each build is told a path to the library in its own folder, and
    // what the last one wrote beside itself is there once Korrin ended.
    const QString library = path(QStringLiteral("day/Writes.so"));
    const QString written = path(QStringLiteral("day/Written.txt"));
    QString toldLast;
    for (int build = 1; build <= 20; ++build) {
        SCOPED_TRACE("build " + std::to_string(build));
        place(built(QStringLiteral("rebuilt/WritesBeside.so")), library);
        QFile::remove(written);
        load(library);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        toldLast = answerAndUnload();
        EXPECT_EQ(QDir::cleanPath(toldLast), library) << toldLast.toStdString();
        EXPECT_TRUE(QFile::exists(written));
    }
    prompts->Enqueue(MsgResult::No); // the work is not saved
    ASSERT_TRUE(quit());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing beside " << library.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("written beside %1\n").arg(toldLast));
}

TEST_F(PluginAuthorsCycleTest, APluginMovedToAnotherFolderAfterItsLoadFindsItselfInItsNewFolderOrTheUserIsTold)
{
    // Loaded, called and unloaded from one folder, then moved and loaded
    // from its new place: it is told a path in its new folder, writes there
    // once Korrin ended, and its new folder holds nothing Korrin put there.
    // Where its new folder takes no copy of it (here its name is as long as
    // a name may be), the user is told, by name, that it stays loaded from
    // its old place, which it is told and writes to.
    const QString longTitle = QString(250, QLatin1Char('L'));
    struct Case {
        const char* what;
        const char* from; // the library's folder at its first load
        const char* to;   // its folder once moved
        bool wholeFolder; // the folder renamed, rather than the file moved
        QString title;
        bool stays; // loaded from its old place, the user told so
    };
    const Case cases[] = {
        {"the file moved to another folder", "left", "moved", false, QStringLiteral("Writes"), false},
        {"its folder renamed", "old name", "new name", true, QStringLiteral("Writes"), false},
        {"moved, with no room for a name beside it", "long left", "long moved", false, longTitle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!window())
            start();
        const QString from = path(QLatin1String(c.from));
        const QString to = path(QLatin1String(c.to));
        const QString name = c.title + QStringLiteral(".so");
        place(built(QStringLiteral("rebuilt/WritesBeside.so")), from + QLatin1Char('/') + name);
        load(from + QLatin1Char('/') + name);
        EXPECT_EQ(answerAndUnload(), from + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::remove(from + QStringLiteral("/Written.txt")));
        if (c.wholeFolder) {
            ASSERT_TRUE(QDir().rename(from, to));
        } else {
            ASSERT_TRUE(QDir().mkpath(to));
            ASSERT_TRUE(QFile::rename(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
        }
        load(to + QLatin1Char('/') + name);
        const QString folder = c.stays ? from : to;
        if (c.stays) {
            EXPECT_EQ(messages(),
                      QStringList{QStringLiteral("The component library \"%1/%3\" was loaded before from \"%2/%3\" and "
                                                 "stays loaded from there until Korrin starts again: it finds itself, "
                                                 "and writes beside itself, there. No copy of it could be made in its "
                                                 "new folder (File name too long).")
                                      .arg(to, from, name)});
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        }
        const QString told = answerAndUnload();
        EXPECT_EQ(QFileInfo(told).absolutePath(), folder) << told.toStdString();
        prompts->Enqueue(MsgResult::No); // the work is not saved
        ASSERT_TRUE(quit());
        QFile file(folder + QStringLiteral("/Written.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing in " << folder.toStdString();
        EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("written beside %1\n").arg(told));
        QStringList kept{name, c.title + QStringLiteral(".xml")};
        if (!c.stays)
            kept << QStringLiteral("Written.txt");
        EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    }
}

TEST_F(PluginAuthorsCycleTest, AHelperBuiltAgainAloneUnderALoadedPluginIsNamedAndLoadsOnceBuiltBack)
{
    // The plug-in in plugins/, its helper libsolehelper in lib/ beside it,
    // as its author installs them. Loaded, called and unloaded; then only
    // the helper is built again, the plug-in's own file untouched: written
    // over in place (and back, before anything calls the helper, whose
    // mapped pages read the file), or as a new file.
    const QString plugin = path(QStringLiteral("sole/plugins/Rebuilt.so"));
    const QString helper = path(QStringLiteral("sole/lib/libsolehelper.so"));
    const auto helperBuild = [](const char* variant) {
        return built(QStringLiteral("rebuilt/%1/libsolehelper.so").arg(QLatin1String(variant)));
    };
    place(built(QStringLiteral("rebuilt/SoleHelperUser.so")), plugin);
    const QString changed =
        refused(plugin, QStringLiteral("the library \"%1\" it depends on has changed since Korrin loaded it, and "
                                       "Korrin cannot load a library again while it runs. Start Korrin again to "
                                       "load it.")
                            .arg(helper));
    const struct {
        const char* what;
        const char* helperBuild; // placed in lib/ before the load
        bool inPlace;            // written over the file there, rather than a new file
        QString refusal;         // empty: loaded, answering "sole plug-in, first helper"
    } steps[] = {
        {"first built", "sole-first", false, {}},
        {"the helper alone written over in place with another build", "sole-second", true, changed},
        {"the helper written back in place as it was", "sole-first", true, {}},
        {"the helper alone built again", "sole-second", false, changed},
        {"the helper built back as it was", "sole-first", false, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.inPlace) {
            QFile from(helperBuild(step.helperBuild));
            QFile to(helper);
            ASSERT_TRUE(from.open(QIODevice::ReadOnly));
            ASSERT_TRUE(to.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
            ASSERT_EQ(to.write(from.readAll()), from.size());
        } else {
            place(helperBuild(step.helperBuild), helper);
        }
        load(plugin);
        if (!step.refusal.isEmpty()) {
            EXPECT_EQ(messages(), QStringList{step.refusal});
            EXPECT_EQ(application()->FuncLibs(), 0);
            if (application()->FuncLibs() != 0)
                ADD_FAILURE() << "loaded, answering " << answerAndUnload().toStdString();
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(answerAndUnload(), QStringLiteral("sole plug-in, first helper"));
        }
    }
}

TEST_F(PluginAuthorsCycleTest, ARebuiltPluginRunsItsNewCodeOrTheUserIsToldWhichHelperNeedsARestart)
{
    // The plug-in Rebuilt answers through its helper librebuilthelper, laid
    // out as its author installs it: plugins/Rebuilt.so and
    // lib/librebuilthelper.so. Loaded, unloaded, built again and loaded
    // again, in order, in the same run of Korrin.
    const auto plugin = [this](const char* folder) {
        return path(QLatin1String(folder) + QStringLiteral("/plugins/Rebuilt.so"));
    };
    const auto helperOf = [this](const char* folder) {
        return path(QLatin1String(folder) + QStringLiteral("/lib/librebuilthelper.so"));
    };
    const QString held = helperOf("one");
    struct Step {
        const char* what;
        const char* folder;
        const char* pluginBuild; // in the plug-in folder
        const char* helperBuild; // first, second, "" (none), "empty", or null: left as it is
        QString expected;        // the answer, or the refusal's reason
        bool refused;
    };
    const Step steps[] = {
        {"first built", "one", "rebuilt/RebuiltFirst.so", "first", QStringLiteral("first plug-in, first helper"), false},
        {"the plug-in built again in place", "one", "rebuilt/RebuiltSecond.so", nullptr,
         QStringLiteral("second plug-in, first helper"), false},
        {"built again in place calling what nothing defines", "one", "CallsMissing.so", nullptr,
         plugin("one") + QStringLiteral(": undefined symbol: korrin_test_missing_routine"), true},
        {"the plug-in and its helper built again in place", "one", "rebuilt/RebuiltFirst.so", "second",
         QStringLiteral("the library \"%1\" it depends on has changed since Korrin loaded it, and Korrin cannot load "
                        "a library again while it runs. Start Korrin again to load it.")
             .arg(held),
         true},
        {"built in another folder with another helper", "two", "rebuilt/RebuiltSecond.so", "second",
         QStringLiteral("it depends on the library \"%1\", but Korrin holds another library of that name, \"%2\", and "
                        "cannot load a second one while it runs. Start Korrin again to load it.")
             .arg(helperOf("two"), held),
         true},
        {"built in another folder with a copy of the helper Korrin holds", "three", "rebuilt/RebuiltSecond.so", "first",
         QStringLiteral("second plug-in, first helper"), false},
        {"copied to another folder without its helper", "four", "rebuilt/RebuiltSecond.so", "",
         QStringLiteral("librebuilthelper.so: cannot open shared object file: No such file or directory"), true},
        {"copied to another folder with a broken helper", "five", "rebuilt/RebuiltSecond.so", "empty",
         path(QStringLiteral("five/plugins")) + QStringLiteral("/../lib/librebuilthelper.so: file too short"), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        place(built(QLatin1String(step.pluginBuild)), plugin(step.folder));
        if (step.helperBuild) {
            const QString helper = QLatin1String(step.helperBuild);
            place(helper.isEmpty() || helper == QLatin1String("empty")
                      ? helper
                      : built(QStringLiteral("rebuilt/") + helper + QStringLiteral("/librebuilthelper.so")),
                  helperOf(step.folder));
        }
        load(plugin(step.folder));
        if (step.refused) {
            EXPECT_EQ(messages(), QStringList{refused(plugin(step.folder), step.expected)});
            EXPECT_EQ(application()->FuncLibs(), 0);
            if (application()->FuncLibs() != 0)
                ADD_FAILURE() << "loaded, answering " << answerAndUnload().toStdString();
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(answerAndUnload(), step.expected);
        }
    }
}

TEST_F(PluginAuthorsCycleTest, ALibraryRefusedAtItsTrialLoadsOnceMendedWithoutARestart)
{
    struct Case {
        const char* what;
        QString library;
        std::function<void()> breakIt;
        std::function<void()> mend;
        const char* threw; // what its start-up threw while broken
        const char* answer;
    };
    const QString lock = path(QStringLiteral("locks/Locks.lock"));
    const QString needs = path(QStringLiteral("needs/plugins/NeedsStartUpHelper.so"));
    const QString helper = path(QStringLiteral("needs/lib/libstartuphelper.so"));
    const Case cases[] = {
        {"a file its start-up takes is held", path(QStringLiteral("locks/Locks.so")),
         [&] {
             place(built(QStringLiteral("LocksAtStart.so")), path(QStringLiteral("locks/Locks.so")));
             place(QStringLiteral("empty"), lock);
         },
         [&] { ASSERT_TRUE(QFile::remove(lock)); }, "the lock is held", "started"},
        {"its helper library's start-up throws", needs,
         [&] {
             place(built(QStringLiteral("rebuilt/NeedsStartUpHelper.so")), needs);
             place(built(QStringLiteral("rebuilt/throws/libstartuphelper.so")), helper);
         },
         [&] { place(built(QStringLiteral("rebuilt/sound/libstartuphelper.so")), helper); },
         "the helper's start-up went wrong", "sound helper"},
    };
    qputenv("KORRIN_TEST_LOCK_FILE", QFile::encodeName(lock));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        for (int time = 1; time <= 2; ++time) { // asked again unmended, refused again
            load(c.library);
            EXPECT_EQ(messages(), QStringList{refused(c.library, QStringLiteral("its start-up code threw an "
                                                                                "exception (%1).")
                                                                     .arg(QLatin1String(c.threw)))})
                << "time " << time;
            EXPECT_EQ(application()->FuncLibs(), 0);
        }
        c.mend();
        load(c.library);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(answerAndUnload(), QLatin1String(c.answer));
    }
    qunsetenv("KORRIN_TEST_LOCK_FILE");
}

TEST_F(PluginAuthorsCycleTest, LoadFunctionLibraryNamesTheFileAndTheReasonOfEveryRefusal)
{
    const QString untold = path(QStringLiteral("Untold.so"));
    place(built(QStringLiteral("UntoldContract.so")), untold);
    const QString absent = path(QStringLiteral("Absent.so"));
    const struct {
        const char* what;
        QString library;
        QString reason; // after the descriptor's line
    } cases[] = {
        {"a library that tells no contract version", untold,
         QStringLiteral("The component library \"%1\" does not tell which version of RoutineContract it was built "
                        "against; Korrin takes RoutineContract 1.0 only. Build it again against this Korrin.")
             .arg(untold)},
        {"a library that is not there", absent, QStringLiteral("The component library \"Absent\" was not found.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.library);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\n%2")
                                              .arg(QDir::toNativeSeparators(descriptorOf(c.library)), c.reason)});
        EXPECT_EQ(application()->FuncLibs(), 0);
    }
}

} // namespace
} // namespace korrin::test
