// The main window's commands that reach other parts of the program: the file
// routines, the explorer, the tools and their managers, Help and the web
// browser, and the commands refused while the engine is busy.
#include "MainCommandsTestSupport.h"

// Goes through the commands that mostly just pass a request on, and checks each at the place where
// it arrives: a recorder, a counter, a manager's state or the frame.
TEST_F(MainCommandsTest, CommandsReachTheirManagers)
{
    RecordingFileCommands files;
    commands->SetFileCommands(&files);
    // Listed in the same order as the routine names expected below, so one comparison checks both
    // the pairing and that each item makes a single call.
    const char* fileItems[] = {"mnuFileOpenUserApp", "mnuFileOpenAppExt",   "mnuFileOpenUserSpec",
                               "mnuFileAddSpec",     "mnuFileOpenWorkspace", "mnuFileSaveSpec",
                               "mnuFileSaveSpecAs",  "mnuFileSaveAppExt",    "mnuFileSaveAppExtAs",
                               "mnuFileSaveWorkspace", "mnuFileSaveWorkspaceAs"};
    for (const char* c : fileItems)
        commands->MenuClick(QLatin1String(c));
    EXPECT_EQ(files.calls, (QStringList{"OpenUserApp", "OpenAppExt", "OpenUserSpec", "AddSpec", "OpenWorkspace",
                                        "SaveSpec", "SaveSpecAs", "SaveAppExt", "SaveAppExtAs", "SaveWorkspace",
                                        "SaveWorkspaceAs"}));

    // Pairs a menu item with the command name that the browser manager is expected to have
    // received last.
    const struct {
        const char* control;
        const char* command;
    } explorer[] = {{"mnuNewIntObject", "newInternalObject"},
                    {"mnuNewUseCase", "newUseCase"},
                    {"mnuNewScenarioRec", "newScenarioRec"},
                    {"mnuViewSymTab", "ShowSymbolTable"},
                    {"mnuViewProperties", "ViewNodeProperties"}};
    for (const auto& e : explorer) {
        commands->MenuClick(QLatin1String(e.control));
        EXPECT_EQ(Singletons::Get<mgrBrowserMgr>().LastCommand(), QLatin1String(e.command)) << e.control;
    }

    prompts->Clear();
    // Without a current chart the trace refuses with its message.
    commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
    ASSERT_FALSE(prompts->Records().empty());
    EXPECT_EQ(prompts->Last().text, mgrChartTraceMgr::NoChartText());
    // From here on no command of this test may show a message. The check in the last line looks
    // back over everything after this point.
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsRunMgr"));
    commands->MenuClick(QStringLiteral("mnuToolsExternalMgr"));
    int statistics = 0;
    mgrStatisticsMgr::SetDialog([&](mgrStatisticsMgr&) { ++statistics; });
    commands->MenuClick(QStringLiteral("mnuViewStatistics"));
    // Taken out again at once, because the lambda refers to a local counter and TearDown does not
    // clear this hook.
    mgrStatisticsMgr::SetDialog(nullptr);
    commands->MenuClick(QStringLiteral("mnuToolsExecConf"));
    EXPECT_EQ(runWindows, 1);
    // The external event manager has no window to count, so the session that it now holds shows
    // that it was reached.
    EXPECT_NE(Singletons::Get<mgrExternalEventMgr>().Session(), nullptr);
    EXPECT_EQ(statistics, 1);
    EXPECT_EQ(configurations, 1);

    // Removes the calls of the eleven file items, so that the comparison below sees the Word
    // command alone.
    files.calls.clear();
    commands->MenuClick(QStringLiteral("mnuToolsWordSpec"));
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("CreateWordSpecification")});

    // The chart commands need a current chart of the model: the graph and
    // the translation are shown for one (here a numbered chart holding its
    // prechart), not for a chart window of another kind.
    QStringList graphs;
    // Notes the element ID of each node in place of drawing the graph. Nodes are numbered from 1,
    // so the loop includes graph.Nodes() itself.
    clsMainCommands::SetGraphDialog([&graphs](const clsPartOrderGraph& graph) {
        for (int n = 1; n <= graph.Nodes(); ++n)
            graphs << QString::number(graph.Node(n)->Element()->ID());
    });
    QStringList translations;
    // Receives the dialogs shown while it is in scope, so none waits for a user. The title, a
    // colon and the text of the box are joined into one string for each dialog.
    DialogRunner::HandlerScope shownDialogs([&translations](QDialog& dialog) {
        translations << dialog.windowTitle() + QLatin1Char(':');
        if (auto* box = dialog.findChild<QTextEdit*>())
            translations.last() += box->toPlainText();
    });
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    // The clicks before had no current chart, and those after have only the stub. In both cases
    // the commands must quietly do nothing.
    openChart(1);
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    EXPECT_TRUE(graphs.isEmpty());
    EXPECT_TRUE(translations.isEmpty());
    auto chart = std::make_shared<repLSC>();
    // Numbers the chart from 1. The chart takes 1 and its prechart 2, which are the two IDs
    // expected in the graph.
    chart->InitSelf(1);
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(chart));
    commands->MenuClick(QStringLiteral("mnuToolsEventLog"));
    commands->MenuClick(QStringLiteral("mnuToolsTranslate"));
    clsMainCommands::SetGraphDialog(nullptr);
    EXPECT_EQ(graphs, (QStringList{"1", "2"}));
    // One dialog in all. The title, the added colon and the box's text follow each other without a
    // space, and as nothing was entered in the chart, nothing stands after Whenever and Then.
    EXPECT_EQ(translations, QStringList{QStringLiteral("Natural Language Description:Whenever:\nThen:.")});

    // Options open the dialog on the live options.
    clsOptions* shown = nullptr;
    mgrOptionsMgr::SetOptionsDialog([&shown](clsOptions& o) { shown = &o; });
    commands->MenuClick(QStringLiteral("mnuToolsOptions"));
    // Compares addresses, not values: the dialog must work on the manager's own object, because
    // changes made to a copy would be lost.
    EXPECT_EQ(shown, &Singletons::Get<mgrOptionsMgr>().Options());

    // Window and frame commands.
    commands->MenuClick(QStringLiteral("mnuWindowCascade"));
    commands->MenuClick(QStringLiteral("mnuWindowTileHorizontal"));
    commands->MenuClick(QStringLiteral("mnuWindowTileVertical"));
    // The frame gets a kind for each layout: 0 for cascade, 1 for horizontal tiles and 2 for
    // vertical tiles.
    EXPECT_EQ(frame.arranged, (QList<int>{0, 1, 2}));
    commands->MenuClick(QStringLiteral("mnuWindowCloseAll"));
    EXPECT_EQ(frame.closeAll, 1);
    commands->MenuClick(QStringLiteral("mnuFileExit"));
    EXPECT_EQ(frame.closed, 1);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(MainCommandsTest, HelpCommands)
{
    QList<QUrl> opened;
    // Catches the addresses in place of the desktop. Returning true reports that the address was
    // opened, so no warning follows.
    utlIExplorerHandler::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Asked twice, to show that the message comes each time and not only at the first request.
    // After pass i there are i + 1 records.
    for (int i = 0; i < 2; ++i) {
        commands->MenuClick(QStringLiteral("mnuHelpSearchForHelpOn"));
        ASSERT_EQ(prompts->Records().size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(prompts->Last().text,
                  QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Information);
        EXPECT_EQ(prompts->Last().title, kTitle);
    }
    EXPECT_TRUE(opened.isEmpty());

    // Each user guide opens one more window.
    commands->MenuClick(QStringLiteral("mnuHelpUserGuide"));
    commands->MenuClick(QStringLiteral("mnuHelpUserGuide"));
    // Two clicks give two requests: the guide is not remembered as already open.
    ASSERT_EQ(opened.size(), 2);
    // The guide must be a file on this machine, whose path depends on where the program lies. That
    // is why only the end of the path is compared.
    EXPECT_TRUE(opened.at(0).isLocalFile());
    EXPECT_TRUE(opened.at(0).toLocalFile().endsWith(QStringLiteral("/User Guide/UserGuide.html")));
    // The guide ships beside the program.
    EXPECT_TRUE(QFileInfo::exists(opened.at(0).toLocalFile())) << opened.at(0).toLocalFile().toStdString();
    // Korrin Online opens the product's web site.
    EXPECT_TRUE(item("mnuHelpOnline").enabled);
    commands->MenuClick(QStringLiteral("mnuHelpOnline"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.at(2), QUrl(QStringLiteral("https://www.korrin.org/")));
    commands->MenuClick(QStringLiteral("mnuHelpAbout"));
    EXPECT_EQ(frame.about, 1);
    // Still the two messages from the loop above, so the guide, the web site and the About box
    // were opened without any.
    EXPECT_EQ(prompts->Records().size(), 2u);
}

TEST(WebBrowserTest, OnlyWebMailAndDocumentAddressesOpen)
{
    const struct {
        const char* address;
        const char* opened; // empty: refused
    } cases[] = {
        {"http://example.org/a?b=1", "http://example.org/a?b=1"},
        {"https://example.org/", "https://example.org/"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"www.example.org/x", "http://www.example.org/x"},
        {"/tmp/spec notes.pdf", "file:///tmp/spec notes.pdf"},
        {"C:\\Docs\\a.pdf", "file:///C:/Docs/a.pdf"},
        {"file:///tmp/b.html", "file:///tmp/b.html"},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/file", ""},
        {"smb://server/share", ""},
        {"http://", ""},
        {"", ""},
        {"/tmp/run.sh", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"file:///tmp/launcher.desktop", ""},
        {"/bin/sh", ""},
        {"/tmp", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = utlIExplorerHandler::ToSafeUrl(QString::fromUtf8(c.address));
        // True unless the expected text is empty, since the first character of an empty text is
        // the terminating zero.
        if (*c.opened) {
            // Stops here if the address was refused, as comparing the text of an invalid URL would
            // say nothing more.
            ASSERT_TRUE(url.isValid()) << c.address;
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.opened)) << c.address;
        } else {
            EXPECT_FALSE(url.isValid()) << c.address << " -> " << url.toString().toStdString();
        }
    }

    // A refused address is reported and never handed on.
    test::PromptScope prompts;
    QList<QUrl> opened;
    utlIExplorerHandler::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    utlIExplorerHandler().OpenIExplorer(QStringLiteral("javascript:alert(1)"));
    // The opener would have accepted the address, so an empty list shows that the refusal came
    // before it was called.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // The message repeats the address, so that the user can see which one was meant.
    EXPECT_TRUE(prompts->Last().text.contains(QStringLiteral("javascript:alert(1)")));
    // A desktop that cannot open it is reported the same way.
    utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return false; });
    utlIExplorerHandler().OpenIExplorer(QStringLiteral("https://example.org/"));
    // The address is a valid one this time, and it is the opener's answer false that leads to the
    // second message.
    EXPECT_EQ(prompts->Records().size(), 2u);
    // This test has no fixture whose TearDown would clear the static hook, so it does so itself.
    utlIExplorerHandler::SetUrlOpener(nullptr);
}

namespace korrin::test {
namespace {

// Two passes, one for each reason to refuse. Each tries the commands that would disturb the
// execution, then both ways to stop, and last lets the reason go and sees play-out end.
TEST_F(MainCommandsTest, CommandsThatChangeThePlayOutAreRefusedWhileTheEngineIsBusy)
{
    const QString warning = QStringLiteral("A message is being shown.\r\nConfirm the message and then proceed !");
    commands->TogglePlayMode(2);
    // The chart of the running execution. Finding the same pointer after an attempt proves that
    // the execution was neither ended nor replaced.
    auto current = played();
    ASSERT_NE(current, nullptr);

    // A busy engine and a waiting play-out message refuse alike.
    for (bool busyEngine : {true, false}) {
        SCOPED_TRACE(busyEngine ? "engine busy" : "message shown");
        // Optional, so that the scope exists only in the busy pass and can be ended by hand in the
        // middle of the loop body, before the final checks.
        std::optional<mgrExecutionMgr::BusyScope> busy;
        if (busyEngine)
            busy.emplace(execution());
        else
            Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(true);

        // The warning names what runs.
        const QString running =
            busyEngine ? mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::ReactionRunning) : warning;
        // The attempts share one body of checks. The last calls TogglePlayMode(0) directly, which
        // is refused, unlike the Stop button and the menu's Stop Play Out further down.
        const struct {
            const char* what;
            std::function<void()> act;
        } attempts[] = {
            {"satisfy", [this] { commands->MenuClick(QStringLiteral("mnuToolsSatAnyConf")); }},
            {"run manager", [this] { commands->MenuClick(QStringLiteral("mnuToolsRunMgr")); }},
            {"external manager", [this] { commands->MenuClick(QStringLiteral("mnuToolsExternalMgr")); }},
            {"execution configuration", [this] { commands->MenuClick(QStringLiteral("mnuToolsExecConf")); }},
            {"play-mode switch", [this] { commands->TogglePlayMode(0); }},
        };
        for (const auto& attempt : attempts) {
            SCOPED_TRACE(attempt.what);
            // Cleared before each attempt, so that exactly one record is expected: one warning and
            // no second one from a manager further on.
            prompts->Clear();
            attempt.act();
            ASSERT_EQ(prompts->Records().size(), 1u);
            EXPECT_EQ(prompts->Last().text, running);
            EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
            EXPECT_EQ(mode(), 2);
            EXPECT_EQ(played(), current);
        }
        // Stop is never refused: it asks what runs to end and leaves the
        // play mode as it is.
        prompts->Clear();
        commands->ButtonClick(QStringLiteral("Stop"));
        EXPECT_TRUE(prompts->Records().empty());
        // Stop only leaves a request while something runs. Ending() is now true, but the mode
        // stays 2 and the chart remains until what runs has finished.
        EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().Ending());
        EXPECT_EQ(mode(), 2);
        EXPECT_EQ(played(), current);
        execution().SetManual(false);
        // These counts cover the attempts above: neither the model checker nor a dialog, a window
        // or a session was reached behind a warning.
        EXPECT_TRUE(satisfied.empty());
        EXPECT_EQ(configurations, 0);
        EXPECT_EQ(runWindows, 0);
        EXPECT_EQ(Singletons::Get<mgrExternalEventMgr>().Session(), nullptr);
        // Neither is the menu's Stop Play Out: it ends what runs as the
        // toolbar's Stop does, and play-out stops once nothing runs.
        prompts->Clear();
        commands->MenuClick(QStringLiteral("mnuSpecPlayOut"));
        // The message text is streamed so that a failure shows which warning came up.
        EXPECT_TRUE(prompts->Records().empty()) << prompts->Last().text.toStdString();
        EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().Ending());
        EXPECT_EQ(mode(), 2);
        EXPECT_EQ(played(), current);
        execution().SetManual(false);
        // Both reasons are taken away, whichever of them this pass had set. The requested stop can
        // go through only when neither is left.
        Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(false);
        busy.reset();
        // Lets waiting events run. After this the stop asked for above has been carried out
        // without another click, and the mode is 0.
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts->Records().empty()) << prompts->Last().text.toStdString();
        EXPECT_EQ(mode(), 0);
        EXPECT_EQ(played(), nullptr);
        // The second pass needs a running play-out again. The new execution has a chart of its
        // own, so the pointer to compare with is renewed as well.
        commands->TogglePlayMode(2);
        current = played();
        ASSERT_NE(current, nullptr);
    }

    // Trace Chart is enabled only in idle; a busy engine refuses it there too.
    commands->TogglePlayMode(0);
    ASSERT_EQ(mode(), 0);
    {
        // Lives only to the end of this block, so the engine counts as done again for the trace
        // below.
        mgrExecutionMgr::BusyScope busy(execution());
        prompts->Clear();
        commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
        ASSERT_EQ(prompts->Records().size(), 1u);
        // The busy text and not the one about a missing chart, although no chart is current: the
        // engine is checked first.
        EXPECT_EQ(prompts->Last().text, mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::ReactionRunning));
    }

    // Once the engine is done, the commands work again (here the trace
    // finds no current chart).
    prompts->Clear();
    commands->MenuClick(QStringLiteral("mnuToolsTraceChart"));
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, mgrChartTraceMgr::NoChartText());
    commands->ButtonClick(QStringLiteral("PlayOut"));
    // Play-out starts as usual afterwards, so neither the refusals nor the earlier stop requests
    // have left anything behind that blocks it.
    EXPECT_EQ(mode(), 2);
    EXPECT_NE(played(), nullptr);
}

} // namespace
} // namespace korrin::test
