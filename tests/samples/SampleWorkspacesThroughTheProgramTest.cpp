// The sample workspaces in the assembled program, as a user meets them:
// each opens with its panel over the main window's work area and draws
// every chart; a workspace saved in another folder finds its specification
// again, a workspace whose specification cannot be opened changes nothing,
// opening another workspace closes the chart windows of the one before,
// and an opened workspace asks to save its specification on exit only once
// the specification was changed. The index of item references kept from
// each sample's open answers what reading its whole work afresh answers. With KORRIN_SHOT_DIR set, pictures of the screen and of every
// chart window go there.
#include "IndexLines.h"
#include "AssembledProgram.h"

#include "XmlUtil.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "core/ItemHolders.h"
#include "model/ItemIndex.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "shell/ui/clsFileCommands.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/mgrWorkspaceMgr.h"
#include "SettingsStore.h"
#include "diagram/ui/QtBoard.h"
#include "diagram/ui/frmDiagram.h"
#include "application/mgrGuiMgr.h"

#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QWindow>
#include <QFileInfo>
#include <QTextEdit>

namespace korrin::test {
namespace {

class SampleWorkspacesThroughTheProgram : public AssembledProgram {
protected:
    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }
    static const clsWorkSpace& workspace() { return Singletons::Get<mgrWorkspaceMgr>().Workspace(); }

    // The sample's workspace and specification copied into `folder` of the
    // test's folder; returns the copied workspace.
    QString copiedSample(const QString& title, const QString& folder)
    {
        QDir(path(QString())).mkpath(folder);
        const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/") + title + QLatin1Char('/');
        for (const QString& suffix : {QStringLiteral(".ews"), QStringLiteral(".xml")})
            EXPECT_TRUE(QFile::copy(from + title + suffix, path(folder + QLatin1Char('/') + title + suffix)));
        return path(folder + QLatin1Char('/') + title + QStringLiteral(".ews"));
    }

    // File > Open Workspace... on `file`.
    void openWorkspace(const QString& file)
    {
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
    }

    static QStringList chartNames()
    {
        QStringList names;
        for (int u = 1; u <= spec()->UseCases(); ++u)
            for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c)
                names << spec()->UseCase(u)->LSC(c)->Name();
        return names;
    }

    // Double-clicks the chart's node in the explorer.
    void openChart(const std::shared_ptr<repLSC>& chart)
    {
        QTreeWidgetItem* node = explorer().Node(chart->ID());
        ASSERT_NE(node, nullptr) << chart->Name().toStdString();
        explorer().DoubleClick(node);
    }

    // Starts the program when it is not running and opens the sample's
    // workspace from its own folder, where its files are.
    void openSample(const QString& name)
    {
        if (!window())
            start();
        prompts->Clear();
        QDir::setCurrent(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/") + name);
        openWorkspace(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/") + name + QLatin1Char('/') + name + QStringLiteral(".ews"));
    }

    static constexpr const char* kSamples[] = {"SpeedKeeper", "OvenShop", "LineDialer", "BlendStation",
                                               "StateToy",    "Reckoner", "Handset"};

    static QString elementText(const QString& file, const QString& element)
    {
        const xml::LoadResult loaded = xml::LoadFile(file);
        return loaded.ok() ? xml::FirstDescendant(loaded.document, element).text() : QStringLiteral("<unreadable>");
    }
};

TEST_F(SampleWorkspacesThroughTheProgram, EachSampleShowsItsPanelOverTheWorkAreaAndDrawsEveryChart)
{
    const QString shots = qEnvironmentVariable("KORRIN_SHOT_DIR");
    const auto save = [&shots](const QImage& image, const QString& name) {
        if (!shots.isEmpty())
            image.save(QDir(shots).filePath(name + QStringLiteral(".png")));
    };
    for (const char* title : kSamples) {
        SCOPED_TRACE(title);
        const QString name = QString::fromLatin1(title);
        // The panels' first placement: nothing remembered of an earlier one.
        SettingsStore::Delete(QStringLiteral("Korrin"), QStringLiteral("Windows"), QString());
        openSample(name);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        QCoreApplication::processEvents();
        QMdiArea* area = window()->ChartArea();
        const QRect work(area->mapToGlobal(QPoint(0, 0)), area->size());
        QWidget* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != window() && w->windowTitle() != QLatin1String("Korrin") && !w->inherits("QMenu"))
                panel = w;
        ASSERT_NE(panel, nullptr) << "no panel shown";
        // Over the work area where it fits there, else whole on the screen.
        // Read from the panel's window, which the window system may not yet
        // have told the widget about.
        ASSERT_NE(panel->windowHandle(), nullptr);
        const QRect placed(panel->windowHandle()->framePosition(), panel->frameGeometry().size());
        const QRect screenArea = panel->screen()->availableGeometry();
        const bool fits = placed.width() <= work.width() && placed.height() <= work.height();
        EXPECT_TRUE(fits ? work.contains(placed.topLeft()) : screenArea.contains(placed))
            << panel->windowTitle().toStdString() << " at " << placed.x() << "," << placed.y();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // A window system draws the panel a moment after it shows.
            for (QElapsedTimer waited; !shots.isEmpty() && (!waited.isValid() || waited.elapsed() < 800);) {
                if (!waited.isValid())
                    waited.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            save(screen->grabWindow(0).toImage(), name + QStringLiteral("-panel"));
        }

        for (int u = 1; u <= spec()->UseCases(); ++u) {
            for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c) {
                const auto chart = spec()->UseCase(u)->LSC(c);
                openChart(chart);
                auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Find(chart->ID()));
                ASSERT_NE(diagram, nullptr) << chart->Name().toStdString();
                EXPECT_EQ(LSCChartSeam::ChartOf(diagram->LSC()), chart);
                diagram->RefreshPicture();
                save(diagram->Board().Image().copy(0, 0, 900, 700),
                     name + QStringLiteral("-chart-") + QString::number(u) + QLatin1Char('-') + QString::number(c));
            }
        }
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Enqueue(MsgResult::No);
        ASSERT_TRUE(quit());
        QDir::setCurrent(path(QString()));
    }
}

// Tools > Translate LSC on every chart of every sample: English sentences,
// with a verb where the value (a state, a number) cannot be one.
// The index keeps each chart of a sample as the open read it (no chart is
// written for the first question after the open), and answers what
// reading the whole work afresh answers: the references the open takes
// are those the writers write, function terms of the samples' libraries
// included.
TEST_F(SampleWorkspacesThroughTheProgram, EachSamplesIndexFromItsOpenAnswersAsItsWorkReadAfresh)
{
    for (const char* sample : kSamples) {
        SCOPED_TRACE(sample);
        ItemIndex::Forget();
        openSample(QString::fromLatin1(sample));
        ASSERT_FALSE(spec()->AllLSCs().empty());
        const long long before = ItemIndex::PartsRead();
        const std::vector<AppItemUse> uses = ItemIndex::Uses();
        // The variables, the jump starts, the default assumptions and the
        // holders.
        EXPECT_EQ(ItemIndex::PartsRead() - before, 3 + static_cast<long long>(ItemHolders::All().size()));
        EXPECT_FALSE(uses.empty());
        EXPECT_EQ(IndexLines(uses), IndexLines(ItemIndex::UsesReadAfresh()));
    }
}

TEST_F(SampleWorkspacesThroughTheProgram, EveryChartOfEverySampleTranslatesIntoEnglish)
{
    QStringList translations;
    for (const char* title : kSamples) {
        SCOPED_TRACE(title);
        const QString name = QString::fromLatin1(title);
        openSample(name);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        for (int u = 1; u <= spec()->UseCases(); ++u) {
            for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c) {
                const auto chart = spec()->UseCase(u)->LSC(c);
                openChart(chart);
                QString shown;
                onDialog = [&shown](QDialog& dialog) {
                    if (auto* box = dialog.findChild<QTextEdit*>())
                        shown = box->toPlainText();
                };
                menu("mnuToolsTranslate");
                onDialog = nullptr;
                translations << name + QStringLiteral(" / ") + chart->Name() + QLatin1Char(':') << shown;
            }
        }
        prompts->Enqueue(MsgResult::No);
        ASSERT_TRUE(quit());
        QDir::setCurrent(path(QString()));
    }
    const QString expected = QStringLiteral(R"(SpeedKeeper / Switching on shows the speed:
Whenever:
    the user sets the ctlSwitch to On
Then:
    the pbSpeed sets its Speed to 50.
SpeedKeeper / Braking stops the car:
Whenever:
    the user clicks the cmdBreak
Then:
    the pbSpeed sets its Speed to 0.
SpeedKeeper / Gas speeds up:

the user clicks the cmdGas,
the pbSpeed sets its Speed to 60.
OvenShop / The main switch turns the light on:
Whenever:
    the user sets the Switch to On
Then:
    the Light sets its State to On.
OvenShop / A station set to High raises its thermometer:
Whenever:
    the user sets the Switch3_0 to High
Then:
    the Thermo_0 sets its Temperature to 200,
    the picLight_0 sets its Color to Red.
OvenShop / The switch goes off:
Whenever:
    the user sets the Switch to Off
Then:
    the Light sets its State to Off.
OvenShop / Station 2 heats and shows red:
Whenever:
    the user sets the Switch3_1 to High
Then:
    the picLight_1 sets its Color to Red,
    the Thermo_1 sets its Temperature to 100.
OvenShop / Red only when hot:
Whenever:
    the picLight_1 sets its Color to Red
Then:
    If the Temperature of the Thermo_1=100
        then continue, otherwise abort!
OvenShop / Warming up a station:

the user sets the Switch to On,
the Light sets its State to On,
the user sets the Switch3_1 to Med,
the Thermo_1 sets its Temperature to 120.
LineDialer / Dialling shows the digit:
Whenever:
    the user sets the Digit of the Phone_0 to 5
Then:
    the Channel_0 sets its Text to 5.
LineDialer / Calling lights the channel:
Whenever:
    the user sets the Operation of the Phone_0 to Call
Then:
    the Channel_0 sets its Color to Green,
    the Phone_1 sets its Display to Ringing.
LineDialer / Hanging up frees the channel:
Whenever:
    the user sets the Operation of the Phone_0 to Hang
Then:
    the Channel_0 sets its Color to White.
LineDialer / A call is answered:

the user sets the Operation of the Phone_0 to Call,
the Channel_0 sets its Color to Green,
the user sets the Operation of the Phone_1 to Answer,
the Channel_0 sets its Color to Blue.
BlendStation / Start begins the game:
Whenever:
    the user clicks the Start
Then:
    the Display sets its Caption to Your move.
BlendStation / A square takes a mark:
Whenever:
    the user clicks the Square_0
Then:
    the Display sets its Caption to X played.
BlendStation / The first move:

the user clicks the Start,
the Display sets its Caption to Your move,
the user clicks the Square_4,
the Display sets its Caption to X played.
StateToy / A one moves to q1:
Whenever:
    the user sets the UserControl11 to 1
Then:
    the Label1 sets its Caption to q1,
    the Check1 sets its Value to True.
StateToy / A zero moves to q0:
Whenever:
    the user sets the UserControl11 to 0
Then:
    the Label1 sets its Caption to q0,
    the Check1 sets its Value to False.
StateToy / Accepting 10:

the user sets the UserControl11 to 1,
the Check1 sets its Value to True,
the user sets the UserControl11 to 0,
the Check1 sets its Value to False.
Reckoner / The switch powers the calculator:
Whenever:
    the user sets the Switch to On
Then:
    the Light sets its State to On,
    the Display sets its Power to On.
Reckoner / Switching off darkens it:
Whenever:
    the user sets the Switch to Off
Then:
    the Light sets its State to Off,
    the Display sets its Power to Off.
Reckoner / Clear shows zero:
Whenever:
    the user clicks the Clr
Then:
    the Display sets its Text to 0.
Reckoner / A key appends its digit:
Whenever:
    the user sets the Keypad to 3
Then:
    the Display sets its Text to 123.
Reckoner / The slider places the circle:
Whenever:
    the user sets the Slider to 50
Then:
    the Cross sets its X to 50,
    the Cross sets its Radius to 1.
Reckoner / Typing a seven:

the user sets the Switch to On,
the Display sets its Power to On,
the user sets the Keypad to 7,
the Display sets its Text to 7.
Handset / Power shows the time:
Whenever:
    the user clicks the Power
Then:
    the Display sets its Mode to Time.
Handset / Send rings out:
Whenever:
    the user clicks the Send
Then:
    the Speaker sets its Ring to Out,
    the Display sets its Mode to Number.
Handset / End falls silent:
Whenever:
    the user clicks the End
Then:
    the Speaker sets its Ring to Silent.
Handset / Opening the cover to dial:

the user opens the Cover,
the Display sets its Mode to Number,
the user sets the Keypad to 5,
the Display sets its Number to 5.)");
    EXPECT_EQ(translations.join(QLatin1Char('\n')).toStdString(), expected.toStdString());
}

TEST_F(SampleWorkspacesThroughTheProgram, AWorkspaceSavedInAnotherFolderFindsItsSpecificationAgain)
{
    openWorkspace(copiedSample(QStringLiteral("BlendStation"), QStringLiteral("copy")));
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QStringList charts = chartNames();
    ASSERT_FALSE(charts.isEmpty());

    // Save Specification As... saves/spec.xml, then Save Workspace As...
    // saves/ws/myws (the dialog adds the suffix).
    QDir(path(QString())).mkpath(QStringLiteral("saves/ws"));
    prompts->EnqueueText(path(QStringLiteral("saves/spec.xml")));
    menu("mnuFileSaveSpecAs");
    prompts->EnqueueText(path(QStringLiteral("saves/ws/myws")));
    menu("mnuFileSaveWorkspaceAs");
    const QString saved = path(QStringLiteral("saves/ws/myws.ews"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    // A copy of the specification beside it, named without a folder.
    EXPECT_EQ(elementText(saved, QStringLiteral("SpecificationFile")), QStringLiteral("spec.xml"));
    // The one message says why the extension's dialog follows the workspace's.
    EXPECT_EQ(messages(), QStringList{clsFileCommands::ExtensionFileNotice()})
        << messages().join(QLatin1Char('\n')).toStdString();

    // A new start of the program opens it without a message.
    ASSERT_TRUE(quit());
    start();
    prompts->Clear();
    openWorkspace(saved);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chartNames(), charts);
    EXPECT_EQ(workspace().SpecificationPath(), path(QStringLiteral("saves/ws/spec.xml")));
    EXPECT_EQ(workspace().WorkspaceFile(), saved);
    EXPECT_EQ(window()->Caption(), QStringLiteral("myws.ews - Korrin"));

    // Saved again where it is, the workspace still names its files from
    // its own folder.
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(elementText(saved, QStringLiteral("SpecificationFile")), QStringLiteral("spec.xml"));
}

// A workspace written before Save Workspace As made copies names its
// specification in another folder ("../spec.xml"): it opens that file, and
// Save Workspace writes the work there and names it as before.
TEST_F(SampleWorkspacesThroughTheProgram, AWorkspaceNamingItsSpecificationInAnotherFolderOpensAndSavesAsBefore)
{
    const QString copied = copiedSample(QStringLiteral("BlendStation"), QStringLiteral("saves"));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("saves/BlendStation.xml")), path(QStringLiteral("saves/spec.xml"))));
    QDir(path(QString())).mkpath(QStringLiteral("saves/ws"));
    QFile sample(copied);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(sample.readAll());
    text.replace(QStringLiteral("<SpecificationFile>BlendStation.xml</SpecificationFile>"),
                 QStringLiteral("<SpecificationFile>../spec.xml</SpecificationFile>"));
    const QString old = path(QStringLiteral("saves/ws/old.ews"));
    ASSERT_TRUE(xml::SaveText(old, text).isEmpty());
    openWorkspace(old);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(chartNames().isEmpty());
    EXPECT_EQ(workspace().SpecificationPath(), path(QStringLiteral("saves/spec.xml")));
    EXPECT_EQ(workspace().WorkspaceFile(), old);
    prompts->Clear();
    prompts->EnqueueCancel(); // the extension's dialog
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(elementText(old, QStringLiteral("SpecificationFile")), QStringLiteral("../spec.xml"));
    EXPECT_EQ(QDir(path(QStringLiteral("saves/ws"))).entryList(QDir::Files), QStringList{QStringLiteral("old.ews")});
    const xml::LoadResult written = xml::LoadFile(path(QStringLiteral("saves/spec.xml")));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.document.documentElement().tagName(), QStringLiteral("Specification"));
    EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().AnyModified());
}

TEST_F(SampleWorkspacesThroughTheProgram, AWorkspaceWhoseSpecificationCannotBeOpenedChangesNothing)
{
    const QString good = copiedSample(QStringLiteral("BlendStation"), QStringLiteral("copy"));
    openWorkspace(good);
    const QStringList charts = chartNames();
    const QString caption = window()->Caption();
    prompts->Clear();

    // The same workspace moved to a folder without its specification, and
    // to one where the specification's name is a file of another kind.
    const struct {
        const char* folder;
        const char* specification; // the text at the specification's name, or none
        const char* reason;
    } cases[] = {
        {"moved", nullptr, ""},
        {"other", "<Workspace><Options/></Workspace>", "The root element is \"Workspace\", not \"Specification\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        prompts->Clear();
        const QString folder = QString::fromLatin1(c.folder);
        QDir(path(QString())).mkpath(folder);
        const QString moved = path(folder + QStringLiteral("/BlendStation.ews"));
        const QString specification = path(folder + QStringLiteral("/BlendStation.xml"));
        ASSERT_TRUE(QFile::copy(good, moved));
        if (c.specification)
            ASSERT_TRUE(xml::SaveText(specification, QString::fromLatin1(c.specification)).isEmpty());
        openWorkspace(moved);
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error Loading the XML Workspace file")));
        EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(specification)));
        EXPECT_TRUE(messages().first().endsWith(QString::fromLatin1(c.reason))) << messages().first().toStdString();
        EXPECT_EQ(window()->Caption(), caption);
        EXPECT_EQ(workspace().WorkspaceFile(), good);
        EXPECT_EQ(chartNames(), charts);
        EXPECT_NE(explorer().Node(spec()->UseCase(1)->LSC(1)->ID()), nullptr);
    }
}

TEST_F(SampleWorkspacesThroughTheProgram, AnOpenedWorkspaceAsksToSaveItsSpecificationOnlyOnceChanged)
{
    struct Case {
        const char* title;
        bool changed; // a chart renamed after the open
    };
    const Case cases[] = {
        {"BlendStation", false}, {"BlendStation", true}, {"OvenShop", false}, {"OvenShop", true}};
    int folder = 0;
    for (const Case& c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(title.toStdString() + (c.changed ? " changed" : " unchanged"));
        if (!window())
            start();
        prompts->Clear();
        openWorkspace(copiedSample(title, QStringLiteral("open%1").arg(++folder)));
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        if (c.changed) {
            const auto chart = spec()->UseCase(1)->LSC(1);
            chart->SetName(chart->Name() + QStringLiteral(" renamed"));
        }
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        EXPECT_TRUE(quit());
        if (c.changed)
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Save changes to the specification %1.xml?").arg(title)});
        else
            EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(SampleWorkspacesThroughTheProgram, AnotherWorkspaceClosesTheChartWindowsOfTheOneBefore)
{
    openWorkspace(copiedSample(QStringLiteral("BlendStation"), QStringLiteral("blend")));
    const auto useCase = spec()->UseCase(1);
    const std::shared_ptr<repLSC> old = useCase->LSC(1);
    for (int c = 1; c <= useCase->LSCs(); ++c)
        openChart(useCase->LSC(c));
    ASSERT_EQ(window()->OpenDiagramCount(), useCase->LSCs());

    if (Singletons::Get<mgrWorkspaceMgr>().AnyModified())
        prompts->Enqueue(MsgResult::No); // unsaved changes are dropped
    openWorkspace(copiedSample(QStringLiteral("SpeedKeeper"), QStringLiteral("speed")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window()->OpenDiagramCount(), 0);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);

    // The new specification's charts, under the IDs the old ones had, open
    // in windows of their own that draw them.
    const auto chart = spec()->UseCase(1)->LSC(1);
    openChart(chart);
    ASSERT_EQ(window()->OpenDiagramCount(), 1);
    IChartWindow* shown = window()->OpenDiagrams().Find(chart->ID());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(LSCChartSeam::ChartOf(shown->LSC()), chart);
    EXPECT_EQ(shown->LSC()->Name(), chart->Name());

    // A window stands for its chart, not for the ID alone: a chart that
    // still holds the ID another window shows takes that window's place.
    ASSERT_EQ(old->ID(), chart->ID());
    window()->OpenLSCDiagram(LSCChartSeam::For(old), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window()->OpenDiagramCount(), 1);
    EXPECT_EQ(LSCChartSeam::ChartOf(window()->OpenDiagrams().Find(chart->ID())->LSC()), old);
}

} // namespace
} // namespace korrin::test
