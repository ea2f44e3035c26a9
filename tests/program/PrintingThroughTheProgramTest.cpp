// File > Properties, Page Setup..., Print Preview and Print..., and Edit >
// Cut, Copy and Paste, through the assembled program: what they are
// enabled on, the chart printed to a PDF file through the print dialog, the
// preview's pages against the printed ones, and the clipboard commands on a
// focused field of another window.
#include "PrintedPages.h"
#include "PrintDialogDriving.h"
#include "ProgramTestSupport.h"

#include "model/LSCChartSeam.h"
#include "runs/ui/frmExternalManager.h"
#include "shell/ui/ChartPrintout.h"
#include "shell/ui/clsChartPrinting.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/dlgPrintPreview.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace korrin::test {
namespace {

const QString kChartID = QStringLiteral("ID6103"); // BlendStation's "The first move"

class PrintingThroughTheProgramTest : public ProgramTest {
protected:
    // Opens the sample workspace and the chart's window, the active one.
    std::shared_ptr<repLSC> openChart()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        const std::shared_ptr<repLSC> chart = spec()->GetLSCByID(kChartID);
        EXPECT_NE(chart, nullptr);
        explorer().DoubleClick(explorer().Node(kChartID));
        EXPECT_EQ(window()->OpenDiagramCount(), 1);
        return chart;
    }

    bool enabled(const char* control) const { return window()->MenuAction(QLatin1String(control))->isEnabled(); }
    QList<bool> chartCommands() const
    {
        return {enabled("mnuFileProperties"), enabled("mnuFilePageSetup"), enabled("mnuFilePrintPreview"),
                enabled("mnuFilePrint")};
    }

    // In the print dialog: prints to the PDF file `file` with its Print
    // button, as the user chooses "Print to File (PDF)" and types a name.
    void printToPdf(QDialog& dialog, const QString& file)
    {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
        QString proposed;
        PrintToPdf(dialog, file, &proposed);
        proposedFiles << proposed;
    }

    // The output files the print dialog proposed, in order.
    QStringList proposedFiles;

    // The pages the session's printer takes for the chart.
    int expectedPages(repLSC& chart)
    {
        QPrinter& printer = window()->Commands().Printing().Printer();
        return static_cast<int>(chart_printout::PageTiles(chart_printout::Picture(chart).size(),
                                                          QSizeF(printer.width(), printer.height()),
                                                          printer.resolution())
                                    .size());
    }
};

TEST_F(PrintingThroughTheProgramTest, TheChartCommandsAreEnabledWhileAChartWindowIsActive)
{
    const QList<bool> none{false, false, false, false};
    const QList<bool> all{true, true, true, true};
    EXPECT_EQ(chartCommands(), none);
    // Without a chart window the commands show no dialog.
    window()->Commands().MenuClick(QStringLiteral("mnuFilePrint"));
    window()->Commands().MenuClick(QStringLiteral("mnuFilePageSetup"));
    EXPECT_TRUE(dialogs.isEmpty());

    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chartCommands(), all);
    // A window of a copy that play-out runs prints, but its properties are
    // the chart's in the explorer.
    const std::shared_ptr<repLSC> copy = chart->Clone(QStringLiteral("ID6999"));
    window()->OpenLSCDiagram(LSCChartSeam::For(copy), false);
    ASSERT_EQ(window()->OpenDiagramCount(), 2);
    EXPECT_EQ(chartCommands(), (QList<bool>{false, true, true, true}));
    menu("mnuWindowCloseAll");
    EXPECT_EQ(window()->OpenDiagramCount(), 0);
    EXPECT_EQ(chartCommands(), none);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(PrintingThroughTheProgramTest, PrintWritesTheOpenChartToAPdfFileOnThePagesTheSetupGives)
{
    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);

    // One page holds the chart at its drawn size.
    const QString onePage = path(QStringLiteral("one page.pdf"));
    onDialog = [&](QDialog& d) { printToPdf(d, onePage); };
    menu("mnuFilePrint");
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Print")});
    EXPECT_EQ(PdfPageCount(onePage), 1);
    EXPECT_EQ(PdfImageCount(onePage), 0); // lines and text, no picture
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".pdf")),
              QStringList{QStringLiteral("one page.pdf")});

    // Margins that leave 50 x 77 mm of an A4 sheet: the chart goes across
    // pages, and the setup is kept for the next print.
    onDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        auto* size = d.findChild<QComboBox*>(QStringLiteral("cboPaperSize"));
        ASSERT_NE(size, nullptr);
        size->setCurrentIndex(size->findText(QPageSize::name(QPageSize::A4)));
        for (const auto& [box, mm] : {std::pair{"txtLeft", 80.0}, {"txtRight", 80.0}, {"txtTop", 110.0},
                                      {"txtBottom", 110.0}})
            d.findChild<QDoubleSpinBox*>(QLatin1String(box))->setValue(mm);
        press(d, "cmdOK");
    };
    menu("mnuFilePageSetup");
    const int pages = expectedPages(*chart);
    EXPECT_GT(pages, 2);
    const QString manyPages = path(QStringLiteral("many pages.pdf"));
    onDialog = [&](QDialog& d) { printToPdf(d, manyPages); };
    menu("mnuFilePrint");
    EXPECT_EQ(PdfPageCount(manyPages), pages);
    EXPECT_EQ(PdfImageCount(manyPages), 0);
    // The dialog proposed a file named after the chart, at first in the home
    // folder, then in the folder printed to last.
    EXPECT_EQ(proposedFiles, (QStringList{QDir::home().filePath(QStringLiteral("The first move.pdf")),
                                          path(QStringLiteral("The first move.pdf"))}));

    // Cancelling the print dialog prints nothing.
    const QString cancelled = path(QStringLiteral("cancelled.pdf"));
    onDialog = [](QDialog& d) { d.reject(); };
    menu("mnuFilePrint");
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

TEST_F(PrintingThroughTheProgramTest, PrintPreviewShowsThePagesThatPrintPrints)
{
    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);
    onDialog = [](QDialog& d) {
        for (const auto& [box, mm] : {std::pair{"txtLeft", 70.0}, {"txtRight", 70.0}})
            d.findChild<QDoubleSpinBox*>(QLatin1String(box))->setValue(mm);
        press(d, "cmdOK");
    };
    menu("mnuFilePageSetup");
    const int pages = expectedPages(*chart);
    EXPECT_GT(pages, 1);

    dialogs.clear();
    const QString printed = path(QStringLiteral("from the preview.pdf"));
    int previewPages = -1;
    int darkPixels = 0;
    QString pageText;
    onDialog = [&](QDialog& d) {
        if (auto* preview = qobject_cast<dlgPrintPreview*>(&d)) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Preview - ") + chart->Name());
            previewPages = preview->PageCount();
            pageText = preview->PageText();
            darkPixels = DarkPixels(preview->Preview()->grab().toImage());
            press(d, "cmdPrint"); // the print dialog, then the pages
            EXPECT_FALSE(d.isVisible()); // printed: the preview closed
            return;
        }
        printToPdf(d, printed);
    };
    menu("mnuFilePrintPreview");
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("Print Preview - ") + chart->Name(), QStringLiteral("Print")}));
    EXPECT_EQ(previewPages, pages);
    EXPECT_EQ(pageText, QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_GT(darkPixels, 0);
    EXPECT_EQ(PdfPageCount(printed), pages);
}

TEST_F(PrintingThroughTheProgramTest, PrintingToAFileThatCannotBeWrittenSaysSo)
{
    openChart();
    // The print dialog accepts a file in a folder that is replaced by a
    // file before the pages are written.
    ASSERT_TRUE(QDir(path(QString())).mkdir(QStringLiteral("out")));
    const QString target = path(QStringLiteral("out/chart.pdf"));
    onDialog = [&](QDialog& d) {
        printToPdf(d, target);
        ASSERT_TRUE(QDir(path(QString())).rmdir(QStringLiteral("out")));
        ASSERT_TRUE(FileInPlaceOfFolder(path(QStringLiteral("out"))));
    };
    menu("mnuFilePrint");
    EXPECT_FALSE(QFileInfo(target).exists());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("The chart \"The first move\" could not be printed to the file \"%1\".\n"
                                                 "Choose a file in a folder you can write to.")
                                      .arg(QDir::toNativeSeparators(target)));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
}

TEST_F(PrintingThroughTheProgramTest, PropertiesEditsTheChartOfTheActiveWindow)
{
    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);
    onDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("LSC Properties"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), QStringLiteral("The first move"));
        d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("The opening move"));
        press(d, "cmdOK");
    };
    menu("mnuFileProperties");
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("LSC Properties")});
    EXPECT_EQ(chart->Name(), QStringLiteral("The opening move"));
    EXPECT_EQ(explorer().Node(kChartID)->text(0), QStringLiteral("The opening move"));
    // The chart's window shows the new name.
    ASSERT_EQ(window()->ChartArea()->subWindowList().size(), 1);
    const QString title = window()->ChartArea()->subWindowList().first()->windowTitle();
    EXPECT_EQ(title, QStringLiteral("The opening move(%1)").arg(kChartID));
}

TEST_F(PrintingThroughTheProgramTest, CutCopyAndPasteActOnTheFocusedFieldOfAnotherWindow)
{
    const auto editCommands = [this] {
        return QList<bool>{enabled("mnuEditCut"), enabled("mnuEditCopy"), enabled("mnuEditPaste")};
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    EXPECT_EQ(editCommands(), (QList<bool>{false, false, false}));

    menu("mnuToolsExternalMgr");
    frmExternalManager* manager = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmExternalManager*>(w); m && m->isVisible())
            manager = m;
    ASSERT_NE(manager, nullptr);
    manager->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(manager));
    // The address is typed for a client.
    auto* client = manager->findChild<QRadioButton*>(QStringLiteral("optClient"));
    ASSERT_NE(client, nullptr);
    client->click();
    auto* address = manager->findChild<QLineEdit*>(QStringLiteral("txtIPAddr"));
    ASSERT_NE(address, nullptr);
    address->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), address);
    address->setText(QStringLiteral("10.0.0.7"));
    address->deselect();
    // Nothing selected: only Paste.
    EXPECT_EQ(editCommands(), (QList<bool>{false, false, true}));

    address->selectAll();
    EXPECT_EQ(editCommands(), (QList<bool>{true, true, true}));
    menu("mnuEditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10.0.0.7"));
    menu("mnuEditCut");
    EXPECT_TRUE(address->text().isEmpty());
    EXPECT_EQ(editCommands(), (QList<bool>{false, false, true}));
    menu("mnuEditPaste");
    menu("mnuEditPaste");
    EXPECT_EQ(address->text(), QStringLiteral("10.0.0.710.0.0.7"));

    // With the clipboard empty there is nothing to paste.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(editCommands(), (QList<bool>{false, false, false}));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
    manager->close();
}

} // namespace
} // namespace korrin::test
