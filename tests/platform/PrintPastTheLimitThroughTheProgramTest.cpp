// File > Print... of a chart to a PDF file in the assembled program, under
// a file-size limit the chart's pages pass: the printer's file is cut
// short without a word from the printer, so the program finds it short,
// keeps the file it would have replaced as it was and warns, naming the
// file and the reason; once the limit is lifted the same command prints.
#include "PrintDialogDriving.h"
#include "PrintTexts.h"
#include "SampleChartProgram.h"
#include "SaveLimits.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace korrin::test {
namespace {

class PrintPastTheLimitTest : public SampleChartProgram {
protected:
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
    onDialog = [&](QDialog& d) { PrintToPdfOverwriting(d, whole); };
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
    onDialog = [&](QDialog& d) { PrintToPdfOverwriting(d, target); };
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
