// Translation and export in the assembled program, on the OvenShop sample
// workspace opened through the File menu: Tools > Translate LSC, the
// chart's Properties, Tools > Create Word Specification, the explorer's
// Convert To Belgian and Tools > Event Log ... with its legend and Save.
#include "AssembledProgram.h"
#include "ExportTestSupport.h"
#include "WidgetDriving.h"

#include "export/utlEnglishTranslator.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/utlIExplorerHandler.h"
#include "playin/ui/frmLoopAssistant.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

namespace korrin::test {
namespace {

const QString kChart = QStringLiteral("ID6105"); // "Red only when hot": a prechart and a condition

class ExportThroughTheProgramTest : public AssembledProgram {
protected:
    void SetUp() override
    {
        AssembledProgram::SetUp();
        utlIExplorerHandler::SetUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile() + QStringLiteral(" after %1 messages").arg(messages().size());
            return true;
        });
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop.ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        // The export lands in the current folder, which the open dialog
        // moved to the sample's: back to the test's own.
        QDir::setCurrent(path(QStringLiteral(".")));
        prompts->Clear();
    }
    void TearDown() override
    {
        utlIExplorerHandler::SetUrlOpener(nullptr);
        AssembledProgram::TearDown();
    }

    static std::shared_ptr<repLSC> chart(const QString& id)
    {
        return Singletons::Get<repRepository>().Specification()->GetLSCByID(id);
    }

    // With KORRIN_SHOT_DIR set, a picture of the screen goes there once the
    // window system has drawn what is shown.
    static void shoot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("KORRIN_SHOT_DIR");
        QScreen* screen = QGuiApplication::primaryScreen();
        if (shots.isEmpty() || !screen)
            return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 800)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        screen->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }

    // The item of the pop-up menu of the explorer node with `key`.
    QAction* popupItem(const QString& key, const char* item)
    {
        QTreeWidgetItem* node = explorer().Node(key);
        if (!node)
            return nullptr;
        explorer().TreeNodeClick(node);
        QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
        return menu ? menu->findChild<QAction*>(QLatin1String(item)) : nullptr;
    }

    QStringList opened; // files handed to the desktop, with the messages shown before
    // Files the program writes on its own go to the test's folder.
    WorkingFolderScope folders{path(QStringLiteral(".")), path(QStringLiteral("user"))};
};

TEST_F(ExportThroughTheProgramTest, TranslateLSCShowsTheCurrentChartAsProse)
{
    // No current chart: nothing.
    menu("mnuToolsTranslate");
    EXPECT_TRUE(dialogs.isEmpty());

    explorer().DoubleClick(explorer().Node(kChart));
    QString shown;
    onDialog = [&shown](QDialog& dialog) {
        auto* box = dialog.findChild<QTextEdit*>();
        ASSERT_NE(box, nullptr);
        shown = box->toPlainText();
    };
    menu("mnuToolsTranslate");
    EXPECT_EQ(dialogs, QStringList{"Natural Language Description"});
    // A colour is no verb: the lamp is set to it. The hot condition's
    // exclamation mark takes no full stop after it.
    EXPECT_EQ(shown.toStdString(),
              "Whenever:\n"
              "    the picLight_1 sets its Color to Red\n"
              "Then:\n"
              "    If the Temperature of the Thermo_1=100\n"
              "        then continue, otherwise abort!");
}

// The window is as large as its text and its title need: the whole title
// shows.
TEST_F(ExportThroughTheProgramTest, TheTranslationWindowFitsItsTitleAndText)
{
    explorer().DoubleClick(explorer().Node(kChart));
    QSize size;
    int titleWidth = 0;
    int widest = 0;
    onDialog = [&](QDialog& dialog) {
        size = dialog.size();
        titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(dialog.windowTitle());
        auto* box = dialog.findChild<QTextEdit*>();
        ASSERT_NE(box, nullptr);
        for (const QString& line : box->toPlainText().split('\n'))
            widest = std::max(widest, QFontMetrics(box->font()).horizontalAdvance(line));
        EXPECT_EQ(box->geometry().right() + 1, dialog.width());
        shoot(QStringLiteral("translate-lsc"));
    };
    menu("mnuToolsTranslate");
    EXPECT_GT(size.width(), titleWidth + 100);
    EXPECT_GT(size.width(), widest);
    EXPECT_GE(size.height(), 5 * QFontMetrics(QApplication::font()).lineSpacing());
}

TEST_F(ExportThroughTheProgramTest, ThePropertiesDialogTogglesTheTranslation)
{
    QStringList captions;
    QString translation;
    onDialog = [&](QDialog& dialog) {
        auto* toggle = dialog.findChild<QAbstractButton*>(QStringLiteral("cmdTranslate"));
        ASSERT_NE(toggle, nullptr);
        captions << toggle->text();
        toggle->click();
        captions << toggle->text();
        translation = dialog.findChild<QTextEdit*>(QStringLiteral("rtbTranslation"))->toPlainText();
        toggle->click();
        captions << toggle->text();
    };
    popup(kChart, "pmnuLSCProperties");
    EXPECT_EQ(captions, (QStringList{"Translate to Natural Language >>", "Hide Translation >>",
                                     "Translate to Natural Language >>"}));
    EXPECT_EQ(translation, utlEnglishTranslator().TranslateToEnglish(*chart(kChart)).replace("\r\n", "\n"));
    EXPECT_TRUE(translation.startsWith(QStringLiteral("Whenever:\n    the picLight_1 sets its Color to Red\nThen:")));
}

TEST_F(ExportThroughTheProgramTest, CreateWordSpecificationWritesOpensAndThenSaysSo)
{
    // Cancel writes nothing and says nothing; the dialog proposes the
    // workspace's name.
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    ASSERT_EQ(fileDialogs(), QStringList{"Save Word Specification"});
    EXPECT_EQ(QFileInfo(prompts->Last().text).fileName(), QStringLiteral("OvenShop.odt"));
    EXPECT_EQ(prompts->Last().extra, QStringLiteral("OpenDocument Text (*.odt)|*.odt"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // A name typed without its suffix gets it; the document is written,
    // handed to the desktop, and only then the message comes.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("Oven")));
    menu("mnuToolsWordSpec");
    const QString document = path(QStringLiteral("Oven.odt"));
    ASSERT_TRUE(QFileInfo::exists(document));
    EXPECT_EQ(opened, QStringList{QFileInfo(document).absoluteFilePath() + " after 0 messages"});
    EXPECT_EQ(messages(), QStringList{"Specification created: " + QDir::toNativeSeparators(QFileInfo(document).absoluteFilePath())});

    // It is the specification's document: a container with the word
    // processor's parts, headed by the sample's use case and charts.
    QuaZip zip(document);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    EXPECT_EQ(zip.getFileNameList().first(), QStringLiteral("mimetype"));
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("content.xml")));
    QuaZipFile content(&zip);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(content.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("Based on: OvenShop.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Use Case: Baking")));
    EXPECT_TRUE(xml.contains(QStringLiteral("LSC: Red only when hot")));
    EXPECT_TRUE(xml.contains(QStringLiteral("the picLight_1 sets its Color to Red")));
    EXPECT_TRUE(xml.contains(QStringLiteral("This file was created automatically by Korrin.")));
    EXPECT_FALSE(xml.contains(QStringLiteral("abort!.")));
    content.close();
    zip.close();

    // The next dialog proposes the document just written.
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    EXPECT_EQ(prompts->Last().text, QFileInfo(document).absoluteFilePath());
}

// A subchart play-in closed as soon as it opened holds nothing: the
// document leaves it out rather than "Repeat the following for 1 times:."
// A subchart that holds a message reads as the loop it is, run once.
TEST_F(ExportThroughTheProgramTest, TheWordSpecificationLeavesAnEmptySubchartOut)
{
    const auto red = chart(kChart);
    ASSERT_NE(red, nullptr);
    explorer().DoubleClick(explorer().Node(kChart));
    button("PlayIn");
    const int before = red->Elements();
    menu("mnuSpecSubchart");
    auto* assistant = ShownWindow<frmLoopAssistant>();
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->windowTitle(), QStringLiteral("Subchart"));
    auto* end = assistant->findChild<QAbstractButton*>(QStringLiteral("cmdEndLoop"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->text(), QStringLiteral("End Subchart"));
    end->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button("Stop");
    ASSERT_EQ(red->Elements(), before + 2);
    const QString translation = utlEnglishTranslator().TranslateToEnglish(*red);
    EXPECT_FALSE(translation.contains(QStringLiteral("Repeat the following"))) << translation.toStdString();

    prompts->EnqueueText(path(QStringLiteral("Oven.odt")));
    menu("mnuToolsWordSpec");
    QuaZip zip(path(QStringLiteral("Oven.odt")));
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("content.xml")));
    QuaZipFile content(&zip);
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(content.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("LSC: Red only when hot")));
    EXPECT_TRUE(xml.contains(QStringLiteral("then continue, otherwise abort!")));
    EXPECT_FALSE(xml.contains(QStringLiteral(":.")));
    EXPECT_FALSE(xml.contains(QStringLiteral("Repeat the following for 1 times")));
}

// Without an application for .odt files the document is still written, and
// one message says where it is and that nothing could open it.
TEST_F(ExportThroughTheProgramTest, WithoutAWordProcessorOneMessageNamesTheSavedFile)
{
    utlIExplorerHandler::SetUrlOpener([](const QUrl&) { return false; });
    prompts->EnqueueText(path(QStringLiteral("Oven.odt")));
    menu("mnuToolsWordSpec");
    const QString document = QDir::toNativeSeparators(QFileInfo(path(QStringLiteral("Oven.odt"))).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Oven.odt"))));
    EXPECT_EQ(messages(), QStringList{"Specification created: " + document
                                      + "\r\n\r\nNo application to open .odt files was found; open the file "
                                        "with a word processor."});
}

TEST_F(ExportThroughTheProgramTest, AFailedWordSpecificationWarnsAndRemembersNothing)
{
    const QString missing = path(QStringLiteral("no such folder/Oven.odt"));
    prompts->EnqueueText(missing);
    menu("mnuToolsWordSpec");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("The file %1 could not be saved.").arg(QDir::toNativeSeparators(missing))))
        << messages().first().toStdString();
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The failed name is not proposed again.
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    EXPECT_EQ(QFileInfo(prompts->Last().text).fileName(), QStringLiteral("OvenShop.odt"));

    // Nor does the document take the place of a file of the work.
    prompts->Clear();
    const QString workspaceFile = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop.ews");
    const QByteArray before = [&] {
        QFile f(workspaceFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    prompts->EnqueueText(workspaceFile);
    menu("mnuToolsWordSpec");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("it is the file of the workspace")))
        << messages().first().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    QFile after(workspaceFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(ExportThroughTheProgramTest, ConvertToBelgianWritesTheChartFileBesideTheWorkspace)
{
    // A copy of the sample, so that the export lands in the test's folder.
    QDir().mkpath(path(QStringLiteral("work")));
    for (const char* suffix : {".ews", ".xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop") + suffix,
                                path(QStringLiteral("work/OvenShop") + suffix)));
    prompts->EnqueueText(path(QStringLiteral("work/OvenShop.ews")));
    menu("mnuFileOpenWorkspace");
    prompts->Clear();
    // The current folder is elsewhere: the file still goes beside the
    // workspace.
    QDir::setCurrent(path(QStringLiteral(".")));

    // The item keeps its text; its tips say what it does.
    QAction* item = popupItem(kChart, "pmnuLSCBelgian");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(QString(item->text()).remove('&'), QStringLiteral("Convert To Belgian"));
    const QString tip =
        QStringLiteral("Exports the chart to a file in the outside XML chart format, in the workspace's folder");
    EXPECT_EQ(item->toolTip(), tip);
    EXPECT_EQ(item->statusTip(), tip);

    popup(kChart, "pmnuLSCBelgian");
    const QString file = path(QStringLiteral("work/") + chart(kChart)->Name() + QStringLiteral(".xml"));
    EXPECT_EQ(messages(), QStringList{"Converted LSC to file " + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())});
    EXPECT_FALSE(QFileInfo::exists(path(chart(kChart)->Name() + QStringLiteral(".xml"))));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("<ActivatedChart name=\"Red only when hot\" type=\"universal\"><BasicChart><Instance "))
        << text.left(120).toStdString();
    EXPECT_TRUE(text.endsWith("</RestrictedEvents></ActivatedChart>"));
}

TEST_F(ExportThroughTheProgramTest, EventLogShowsTheGraphWithItsLegendAndAsksWhereToSave)
{
    explorer().DoubleClick(explorer().Node(kChart));
    QString shown;
    const QString saved = path(QStringLiteral("graph.txt"));
    onDialog = [&](QDialog& dialog) {
        auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("rtbGraph"));
        ASSERT_NE(box, nullptr);
        shown = box->toPlainText();
        shoot(QStringLiteral("event-log"));
        // Cancel first: nothing is written; then a name.
        prompts->EnqueueCancel();
        press(dialog, "cmdSave");
        prompts->EnqueueText(saved);
        press(dialog, "cmdSave");
    };
    menu("mnuToolsEventLog");
    EXPECT_EQ(dialogs, QStringList{"Partial Order Graph"});
    ASSERT_EQ(fileDialogs(), (QStringList{"Save Partial Order Graph", "Save Partial Order Graph"}));
    // The dialog proposes the chart's name in the current folder.
    EXPECT_FALSE(QFileInfo::exists(path(chart(kChart)->Name() + QStringLiteral("_POGraph.txt"))));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), shown);
    // The prechart's start, the message's send and receive, the prechart's
    // end and the condition; then the legend that names them.
    EXPECT_EQ(shown.toStdString(), "5 6\n1/1 2/1 \n3/1 2/1 0/-1 \n3/1 0/-1 1/-1 \n4/1 1/-1 2/-1 \n3/-1 \n"
                                   "\n"
                                   "Events:\n"
                                   "0: start of the prechart\n"
                                   "1: sent: the picLight_1 sets its Color to Red\n"
                                   "2: received: the picLight_1 sets its Color to Red\n"
                                   "3: end of the prechart\n"
                                   "4: condition: the Temperature of the Thermo_1=100\n");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The partial-order graph was saved to file %1.")
                                          .arg(QDir::toNativeSeparators(QFileInfo(saved).absoluteFilePath()))});
}

} // namespace
} // namespace korrin::test
