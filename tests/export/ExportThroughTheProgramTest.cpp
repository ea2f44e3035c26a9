// Translation and export in the assembled program, on the OvenShop sample
// workspace opened through the File menu: Tools > Translate LSC, the
// chart's Properties, Tools > Create Word Specification, the explorer's
// Convert To Belgian and Tools > Event Log ... with its Save.
#include "AssembledProgram.h"
#include "ExportTestSupport.h"

#include "export/utlEnglishTranslator.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/utlIExplorerHandler.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QAbstractButton>
#include <QDir>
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
    EXPECT_EQ(shown.toStdString(),
              "Whenever:\n"
              "    the picLight_1 Reds\n"
              "Then:\n"
              "    If the Temperature of the Thermo_1=100\n"
              "        then continue, otherwise abort!.");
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
    EXPECT_TRUE(translation.startsWith(QStringLiteral("Whenever:\n    the picLight_1 Reds\nThen:")));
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
    EXPECT_EQ(messages(), QStringList{"Specification created."});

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
    EXPECT_TRUE(xml.contains(QStringLiteral("the picLight_1 Reds")));
    content.close();
    zip.close();

    // The next dialog proposes the document just written.
    prompts->Clear();
    prompts->EnqueueCancel();
    menu("mnuToolsWordSpec");
    EXPECT_EQ(prompts->Last().text, QFileInfo(document).absoluteFilePath());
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

TEST_F(ExportThroughTheProgramTest, ConvertToBelgianWritesTheChartFile)
{
    popup(kChart, "pmnuLSCBelgian");
    const QString file = chart(kChart)->Name() + QStringLiteral(".xml");
    EXPECT_EQ(messages(), QStringList{"Converted LSC to file " + file});
    QFile written(path(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("<ActivatedChart name=\"Red only when hot\" type=\"universal\"><BasicChart><Instance "))
        << text.left(120).toStdString();
    EXPECT_TRUE(text.endsWith("</RestrictedEvents></ActivatedChart>"));
}

TEST_F(ExportThroughTheProgramTest, EventLogShowsTheGraphAndSavesIt)
{
    explorer().DoubleClick(explorer().Node(kChart));
    QString shown;
    onDialog = [&shown](QDialog& dialog) {
        auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("rtbGraph"));
        ASSERT_NE(box, nullptr);
        shown = box->toPlainText();
        press(dialog, "cmdSave");
    };
    menu("mnuToolsEventLog");
    EXPECT_EQ(dialogs, QStringList{"Partial Order Graph"});
    const QString saved = path(chart(kChart)->Name() + QStringLiteral("_POGraph.txt"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), shown);
    // The prechart's start, the message's send and receive, the prechart's
    // end and the condition.
    EXPECT_EQ(shown.toStdString(), "5 6\n1/1 2/1 \n3/1 2/1 0/-1 \n3/1 0/-1 1/-1 \n4/1 1/-1 2/-1 \n3/-1 \n");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The partial-order graph was saved to file %1.")
                                          .arg(QDir::toNativeSeparators(QFileInfo(saved).absoluteFilePath()))});
}

} // namespace
} // namespace korrin::test
