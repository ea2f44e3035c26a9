// A number keeps its meaning in every file that names it: the
// specification and the run file record what each number meant when they
// were written (model/ItemNames.h), and a file read after a move follows
// its items; a run the program holds follows every move the program makes.
//
// The work: the user's Colour is Display's property 2, named by the chart
// Paint and by a run. The panel's author then rebuilds the panel, whose
// description gives Display the property Blink under 2, so that Open
// Workspace moves Colour to 3.
#include "ApplicationChangeProgram.h"
#include "TextFiles.h"

#include "application/repProperty.h"
#include "application/repUser.h"
#include "model/repMessage.h"
#include "model/ChartHooks.h"
#include "model/ItemNames.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QAction>
#include <QFile>

namespace korrin::test {
namespace {

const QString kRebuiltBlink = QStringLiteral(
    "<Property><Name>Blink</Name><ID>2</ID><Type>Text</Type><Default>False</Default>"
    "<Synchronous>False</Synchronous><Original>True</Original><Prefix></Prefix><InOnly>False</InOnly>"
    "<CanBeChangedExternally>False</CanBeChangedExternally><Affects>Self</Affects>"
    "<ENGIsStandard>False</ENGIsStandard><ENGMapsTo></ENGMapsTo><ENGConversionToString></ENGConversionToString>"
    "<ENGConversionFromString></ENGConversionFromString><ENG_VBUpdateProperty></ENG_VBUpdateProperty>"
    "</Property>");

class ItemNamesThroughTheProgram : public ApplicationChangeThroughTheProgram {
protected:
    // Describe's words of what the chart's member references name now.
    static QStringList namedBy(const QString& chart)
    {
        QStringList named;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.user == QStringLiteral("LSC ") + chart && use.ref.kind == AppItemKind::Property)
                named << app()->Describe(use.ref);
        return named;
    }
    static std::shared_ptr<IAppObject> display() { return guiObjectNamed(QStringLiteral("Display")); }
    static clsRun& run() { return Singletons::Get<mgrRunManager>().Run(); }
    static bool specificationChanged()
    {
        return Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Specification);
    }
    void openWorkspace()
    {
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.ews")));
        menu("mnuFileOpenWorkspace");
    }
    // An event of the User setting Display's property of that number.
    static std::shared_ptr<clsRunEvent> userSets(int number, const QString& value)
    {
        auto event = std::make_shared<clsRunEvent>();
        event->SetFromObj(Singletons::Get<repRepository>().User());
        event->SetToObj(display());
        event->SetToProperty(display()->GetPropertyByID(number));
        event->SetValue(value);
        return event;
    }

    // The panel opened from the test's folder, Colour added as Display's
    // property 2, the chart Paint on it and the workspace saved as work.
    void buildWork()
    {
        m_plugin = path(QStringLiteral("BlendStation.so"));
        m_description = path(QStringLiteral("appBlendStation.xml"));
        ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("BlendStation.so")), m_plugin));
        WriteText(m_description, ReadText(pluginPath(QStringLiteral("appBlendStation.xml"))));
        prompts->Clear();
        prompts->EnqueueText(m_plugin);
        prompts->Enqueue(MsgResult::Yes);
        menu("mnuFileOpenUserApp");
        ASSERT_NE(display(), nullptr);
        ASSERT_EQ(addProperty(*display(), QStringLiteral("Colour"))->ID(), 2);
        const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Paint"));
        ASSERT_NE(chart, nullptr);
        addCondition(*chart, display(), 2);
        ASSERT_EQ(namedBy(QStringLiteral("Paint")), QStringList{QStringLiteral("property Colour")});
        ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("work")));
    }
    // The panel's description gives Display the property Blink under 2.
    void rebuildPanel()
    {
        QString text = ReadText(m_description);
        const qsizetype at =
            text.indexOf(QStringLiteral("</Property>"), text.indexOf(QStringLiteral("<ENGName>Display</ENGName>")));
        ASSERT_GT(at, 0);
        text.insert(at + qsizetype(QStringLiteral("</Property>").size()), kRebuiltBlink);
        WriteText(m_description, text);
    }
    // The Run Manager's run Night, one event of the User setting Colour
    // (Display's 2) to Red, saved as night.xml.
    void saveRunNight()
    {
        run().SetName(QStringLiteral("Night"));
        ASSERT_TRUE(run().AddRunEvent(userSets(2, QStringLiteral("Red"))));
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("night.xml")));
        ASSERT_TRUE(Singletons::Get<mgrRunManager>().SaveRun());
    }
    // Open Workspace under the rebuilt panel: Colour takes 3.
    void openMoved()
    {
        openWorkspace();
        ASSERT_NE(display(), nullptr);
        ASSERT_EQ(display()->GetPropertyByID(2)->Name(), QStringLiteral("Blink"));
        ASSERT_EQ(display()->GetPropertyByID(3)->Name(), QStringLiteral("Colour"));
        ASSERT_EQ(namedBy(QStringLiteral("Paint")), QStringList{QStringLiteral("property Colour")});
    }

    QString m_plugin;
    QString m_description;
};

// The workspace saved in one of its two files after a move: the extension
// alone (the specification's question at Exit answered No), or the
// specification alone with a new chart Glow on Blink (the extension's
// question answered No). After a new start, Open Workspace names Colour
// from Paint, and Blink from Glow.
TEST_F(ItemNamesThroughTheProgram, AWorkspaceSavedInOneOfItsFilesAfterAMoveKeepsWhatEachChartNamed)
{
    for (const char* saved : {"mnuFileSaveAppExt", "mnuFileSaveSpec"}) {
        SCOPED_TRACE(saved);
        const bool specification = QByteArray(saved) == "mnuFileSaveSpec";
        if (specification) {
            ASSERT_TRUE(quit());
            start();
            for (const char* file : {"BlendStation.so", "appBlendStation.xml", "work.ews", "work.ext", "work.xml"})
                QFile::remove(path(QLatin1String(file)));
        }
        ASSERT_NO_FATAL_FAILURE(buildWork());
        ASSERT_NO_FATAL_FAILURE(rebuildPanel());
        ASSERT_NO_FATAL_FAILURE(openMoved());
        EXPECT_TRUE(specificationChanged());
        if (specification) {
            const std::shared_ptr<repLSC> glow = newChartNamed(QStringLiteral("Glow"));
            ASSERT_NE(glow, nullptr);
            addCondition(*glow, display(), 2);
            ASSERT_EQ(namedBy(QStringLiteral("Glow")), QStringList{QStringLiteral("property Blink")});
        }
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        menu(saved);
        // Exit's question about the other file answered No.
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        prompts->Enqueue(MsgResult::No);
        ASSERT_TRUE(quit());
        start();
        openWorkspace();
        EXPECT_EQ(namedBy(QStringLiteral("Paint")), QStringList{QStringLiteral("property Colour")})
            << messages().join(QLatin1Char('|')).toStdString();
        if (specification) {
            EXPECT_EQ(namedBy(QStringLiteral("Glow")), QStringList{QStringLiteral("property Blink")});
        }
    }
}

// File > Open Specification of the workspace's own file after the move,
// its question about the specification in memory answered No: the file
// read names Colour, not Blink, and counts as changed (its number moved).
// An older copy added with Add Specification names Colour too.
TEST_F(ItemNamesThroughTheProgram, TheWorkspacesOwnFileOpenedOrAnOlderCopyAddedAfterAMoveNamesWhatItNamed)
{
    ASSERT_NO_FATAL_FAILURE(buildWork());
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("work.xml")), path(QStringLiteral("older.xml"))));
    ASSERT_NO_FATAL_FAILURE(rebuildPanel());
    ASSERT_NO_FATAL_FAILURE(openMoved());

    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the specification in memory is not saved
    prompts->EnqueueText(path(QStringLiteral("work.xml")));
    menu("mnuFileOpenUserSpec");
    EXPECT_EQ(namedBy(QStringLiteral("Paint")), QStringList{QStringLiteral("property Colour")})
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(specificationChanged());

    const std::size_t charts = spec()->AllLSCs().size();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("older.xml")));
    prompts->Enqueue(MsgResult::Ok);
    menu("mnuFileAddSpec");
    ASSERT_EQ(spec()->AllLSCs().size(), charts + 1);
    // The work's Paint and the copy's, each on Colour.
    ASSERT_EQ(spec()->AllLSCs().back()->Name(), QStringLiteral("Paint"));
    EXPECT_EQ(namedBy(QStringLiteral("Paint")),
              QStringList({QStringLiteral("property Colour"), QStringLiteral("property Colour")}))
        << messages().join(QLatin1Char('|')).toStdString();
}

// A colleague's specification added after their extension was merged:
// the colleague's Shade (their Display's 2) and the user's Colour (the
// user's 2) are both kept, and the colleague's chart Tint names Shade.
TEST_F(ItemNamesThroughTheProgram, AColleaguesSpecificationAddedAfterTheirExtensionNamesTheirItems)
{
    openSamplePanel();
    ASSERT_EQ(addProperty(*display(), QStringLiteral("Shade"))->ID(), 2);
    const std::shared_ptr<repLSC> tint = newChartNamed(QStringLiteral("Tint"));
    ASSERT_NE(tint, nullptr);
    addCondition(*tint, display(), 2);
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("colleague")));
    prompts->Clear();
    ASSERT_TRUE(quit());

    start();
    openSamplePanel();
    ASSERT_EQ(addProperty(*display(), QStringLiteral("Colour"))->ID(), 2);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("colleague.ext")));
    menu("mnuFileOpenAppExt");
    // Both are kept, on two numbers (which side takes the new one is the
    // merge's to say).
    QStringList kept;
    for (int number : {2, 3})
        if (const auto property = display()->GetPropertyByID(number))
            kept << property->Name();
    kept.sort();
    ASSERT_EQ(kept, QStringList({QStringLiteral("Colour"), QStringLiteral("Shade")}));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("colleague.xml")));
    prompts->Enqueue(MsgResult::Ok);
    menu("mnuFileAddSpec");
    ASSERT_FALSE(spec()->AllLSCs().empty());
    EXPECT_EQ(namedBy(spec()->AllLSCs().back()->Name()), QStringList{QStringLiteral("property Shade")})
        << messages().join(QLatin1Char('|')).toStdString();
}

// A run held in the Run Manager, saved, and a run the External Event
// Manager received, each naming Colour: Open Workspace under the rebuilt
// panel takes both to Colour's new number, one warning each names the
// run, and the Run Manager's run counts as changed.
TEST_F(ItemNamesThroughTheProgram, HeldRunsFollowAMoveAndSayWhatFollowed)
{
    ASSERT_NO_FATAL_FAILURE(buildWork());
    ASSERT_NO_FATAL_FAILURE(saveRunNight());
    ASSERT_FALSE(Singletons::Get<mgrRunManager>().RunUnsaved());
    mgrExternalEventMgr& external = Singletons::Get<mgrExternalEventMgr>();
    external.ReceivedRunBegins();
    ASSERT_TRUE(external.ReceivedRun().AddRunEvent(userSets(2, QStringLiteral("Blue"))));
    ASSERT_NO_FATAL_FAILURE(rebuildPanel());

    openWorkspace();
    ASSERT_EQ(display()->GetPropertyByID(3)->Name(), QStringLiteral("Colour"));
    for (clsRun* held : {&run(), &external.ReceivedRun()}) {
        ASSERT_EQ(held->RunEvents(), 1);
        const std::shared_ptr<repProperty> property = held->RunEvent(1)->ToProperty();
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->Name(), QStringLiteral("Colour"));
        EXPECT_EQ(property->ID(), 3);
        EXPECT_EQ(property, display()->GetPropertyByID(3));
    }
    EXPECT_TRUE(Singletons::Get<mgrRunManager>().RunUnsaved());
    const QString moved = QStringLiteral("the property Colour of GUI object Display, now 3 (event 1)");
    EXPECT_TRUE(messages().contains(mgrRunManager::FollowedText(QStringLiteral("The run Night"), {moved})
                                    + QStringLiteral("\nThe run counts as changed until it is saved.")))
        << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().contains(
        mgrRunManager::FollowedText(QStringLiteral("The run the External Event Manager received"), {moved})))
        << messages().join(QLatin1Char('|')).toStdString();
}

// Another workspace of the same panel whose extension gives Display's 2 to
// Glow: the held run does not re-target to Glow (its event keeps Colour, and
// its replay is refused naming why), and the specification the workspace
// names, which recorded Colour under 2, keeps the reference and names it in
// one message.
TEST_F(ItemNamesThroughTheProgram, AnotherWorkspaceGivingTheNumberToAnotherItemDoesNotRetargetAHeldRun)
{
    ASSERT_NO_FATAL_FAILURE(buildWork());
    ASSERT_NO_FATAL_FAILURE(saveRunNight());
    const QString extension = ReadText(path(QStringLiteral("work.ext")));
    ASSERT_TRUE(extension.contains(QStringLiteral("<Name>Colour</Name>")));
    WriteText(path(QStringLiteral("other.ext")),
              QString(extension).replace(QStringLiteral("<Name>Colour</Name>"), QStringLiteral("<Name>Glow</Name>")));
    WriteText(path(QStringLiteral("other.ews")), ReadText(path(QStringLiteral("work.ews")))
                                                     .replace(QStringLiteral("work.ext"), QStringLiteral("other.ext")));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("other.ews")));
    menu("mnuFileOpenWorkspace");
    ASSERT_EQ(display()->GetPropertyByID(2)->Name(), QStringLiteral("Glow"));
    const std::shared_ptr<repProperty> held = run().RunEvent(1)->ToProperty();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Name(), QStringLiteral("Colour"));
    EXPECT_NE(held, display()->GetPropertyByID(2));
    const QString why = QStringLiteral("written for the property Colour of GUI object Display; the property Glow "
                                       "holds the number now");
    const QString refusal = Singletons::Get<mgrRunManager>().RebindRun(QStringLiteral("played"));
    EXPECT_TRUE(refusal.contains(why)) << refusal.toStdString();
    bool told = false;
    for (const QString& message : messages())
        told = told || message.contains(QStringLiteral("LSC Paint: property 2 of ") + display()->ID() + QStringLiteral(", ") + why);
    EXPECT_TRUE(told) << messages().join(QLatin1Char('|')).toStdString();
}

// A run file recorded before the move, opened with Run > Open after it:
// its event names Colour, and its replay sets Colour on the panel's
// Display, not Blink.
TEST_F(ItemNamesThroughTheProgram, ARunFileRecordedBeforeAMoveOpensAndReplaysWhatItRecorded)
{
    ASSERT_NO_FATAL_FAILURE(buildWork());
    ASSERT_NO_FATAL_FAILURE(saveRunNight());
    run().Clean();
    ASSERT_NO_FATAL_FAILURE(rebuildPanel());
    ASSERT_NO_FATAL_FAILURE(openMoved());

    menu("mnuToolsRunMgr");
    auto* manager = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
    ASSERT_NE(manager, nullptr);
    auto* open = manager->findChild<QAction*>(QStringLiteral("mnuRunOpen"));
    ASSERT_NE(open, nullptr);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("night.xml")));
    open->trigger();
    ASSERT_EQ(run().RunEvents(), 1);
    ASSERT_NE(run().RunEvent(1)->ToProperty(), nullptr);
    EXPECT_EQ(run().RunEvent(1)->ToProperty(), display()->GetPropertyByID(3));
    // The run differs from its file: its number followed.
    EXPECT_TRUE(Singletons::Get<mgrRunManager>().RunUnsaved());

    // The replay plays the event into the panel: Colour takes its value.
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    ASSERT_EQ(runs.RebindRun(QStringLiteral("played")), QString());
    runs.InitExecution();
    EXPECT_TRUE(runs.InjectEvent(1, false, false));
    const std::shared_ptr<repLSC> played = runs.PlayedLSC();
    ASSERT_NE(played, nullptr);
    QStringList properties;
    for (int e = 1; e <= played->Elements(); ++e)
        if (const auto message = std::dynamic_pointer_cast<repMessage>(played->Element(e)); message
            && message->ToProperty())
            properties << message->ToProperty()->Name();
    EXPECT_EQ(properties, QStringList{QStringLiteral("Colour")});
    runs.EndExecution();
}

// A number whose item is gone while another item holds it now: Colour
// renamed Hue after the specification and the run file were saved. Open
// Specification and Run > Open keep the reference as read (it names Hue)
// and say so in one message each, naming the chart or the event.
TEST_F(ItemNamesThroughTheProgram, ANumberWhoseItemIsGoneIsKeptAndToldWithWhatNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(buildWork());
    ASSERT_NO_FATAL_FAILURE(saveRunNight());
    run().Clean();
    display()->GetPropertyByID(2)->SetName(QStringLiteral("Hue"));
    const QString why = QStringLiteral(
        "property 2 of %1, written for the property Colour of GUI object Display; the property Hue holds the "
        "number now").arg(display()->ID());

    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    prompts->EnqueueText(path(QStringLiteral("work.xml")));
    menu("mnuFileOpenUserSpec");
    EXPECT_EQ(namedBy(QStringLiteral("Paint")), QStringList{QStringLiteral("property Hue")});
    // The rename made the specification's record differ from its file: its
    // save was asked first.
    ASSERT_EQ(messages().size(), 2) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().last().endsWith(QStringLiteral("check what it names:\r\nLSC Paint: ") + why))
        << messages().last().toStdString();

    menu("mnuToolsRunMgr");
    auto* manager = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
    ASSERT_NE(manager, nullptr);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("night.xml")));
    manager->findChild<QAction*>(QStringLiteral("mnuRunOpen"))->trigger();
    ASSERT_EQ(run().RunEvents(), 1);
    EXPECT_EQ(run().RunEvent(1)->ToProperty(), display()->GetPropertyByID(2));
    ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("check what it names:\nEvent 1: ") + why))
        << messages().first().toStdString();
}

} // namespace
} // namespace korrin::test
