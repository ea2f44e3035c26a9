// File > Print... of a chart to a PDF file in the assembled program, under
// a file-size limit the chart's pages pass: the printer's file is cut
// short without a word from the printer, so the program finds it short,
// keeps the file it would have replaced as it was and warns, naming the
// file and the reason; once the limit is lifted the same command prints.
#include "AssembledProgram.h"
#include "PrintDialogDriving.h"
#include "PrintTexts.h"
#include "SaveLimits.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace korrin::test {
namespace {

class PrintPastTheLimitTest : public AssembledProgram {
protected:
    // The sample workspace with the window of its chart "The first move"
    // open and active.
    void openChart()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        const QString chart = QStringLiteral("ID6103");
        ASSERT_NE(Singletons::Get<repRepository>().Specification()->GetLSCByID(chart), nullptr);
        explorer().DoubleClick(explorer().Node(chart));
        ASSERT_EQ(window()->OpenDiagramCount(), 1);
    }

    // In the print dialog: "Print to File (PDF)" into `file`, then Print;
    // the dialog's question whether to overwrite a file that exists is
    // answered Yes.
    static void printToPdf(QDialog& dialog, const QString& file)
    {
        QTimer::singleShot(0, &dialog, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                        yes->click();
        });
        PrintToPdf(dialog, file);
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PrintPastTheLimitTest, APdfFileCutShortByTheLimitDoesNotReplaceTheFileAndIsNamedWithTheReason)
{
    openChart();
    // The chart's pages as a file without a limit: larger than the limit
    // set below.
    const QString whole = path(QStringLiteral("whole.pdf"));
    onDialog = [&](QDialog& d) { printToPdf(d, whole); };
    menu("mnuFilePrint");
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    constexpr rlim_t kLimit = 4096;
    ASSERT_GT(bytesOf(whole).size(), qsizetype(kLimit));

    const QString target = path(QStringLiteral("chart.pdf"));
    const QByteArray old = "%PDF- the chart printed before";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    onDialog = [&](QDialog& d) { printToPdf(d, target); };
    {
        FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
        menu("mnuFilePrint");
    }
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The chart \"The first move\" could not be printed to the file "
                                                     "\"%1\".\n%2: the file would be larger than the system allows "
                                                     "(the file-size limit)")
                                          .arg(QDir::toNativeSeparators(target), target)});
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_EQ(bytesOf(target), old);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".pdf")),
              (QStringList{QStringLiteral("chart.pdf"), QStringLiteral("whole.pdf")}));

    // Without the limit the same command prints the chart over it.
    prompts->Clear();
    menu("mnuFilePrint");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(bytesOf(target).size(), bytesOf(whole).size());
    EXPECT_TRUE(bytesOf(target).startsWith("%PDF-"));
}

} // namespace
} // namespace korrin::test
