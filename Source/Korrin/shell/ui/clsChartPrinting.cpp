#include "clsChartPrinting.h"

#include "ChartPrintout.h"
#include "dlgPageSetup.h"
#include "dlgPrintPreview.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "model/repLSC.h"
#include "FileNames.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace korrin {

namespace {

// Sets the page layout on the printer; where the printer cannot print as
// close to the edge as asked, the margins become the least it can.
void applyPageLayout(QPrinter& printer, const QPageLayout& layout)
{
    if (printer.setPageLayout(layout))
        return;
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
    const QMarginsF least = printer.pageLayout().minimumMargins();
    const QMarginsF wanted = layout.margins(printer.pageLayout().units());
    printer.setPageMargins(QMarginsF(std::max(least.left(), wanted.left()), std::max(least.top(), wanted.top()),
                                     std::max(least.right(), wanted.right()),
                                     std::max(least.bottom(), wanted.bottom())),
                           printer.pageLayout().units());
}

// Read and write as the process's file-creation mask allows.
QFile::Permissions permissionsOfNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions permissions;
    const std::pair<mode_t, QFile::Permission> bits[] = {
        {S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner}, {S_IRGRP, QFile::ReadGroup},
        {S_IWGRP, QFile::WriteGroup}, {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

bool printerWritesFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QString printFailure(const QString& chartName, const QString& where, const QString& reason)
{
    return QStringLiteral("The chart \"%1\" could not be printed %2.\n%3").arg(chartName, where, reason);
}

QString toFile(const QString& file)
{
    return QStringLiteral("to the file \"%1\"").arg(QDir::toNativeSeparators(file));
}

// The print dialog tests the file chosen for "Print to File" by opening it
// for writing before it accepts, which on a named pipe waits for a reader
// that never comes, and asks itself whether to overwrite a file that is
// there. The file goes through the save check first, as the user presses
// Print: a file no save may write (a pipe, a device, a folder, a file of
// the open work) is refused with one warning, and the dialog stays open for
// another name; the dialog's own test follows only for a file that passed.
void checkChosenFileFirst(QPrintDialog& dialog, const QString& chartName)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !name)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name, chartName] {
        if (name->isEnabled()) {
            const QString file = name->text();
            if (const xml::SaveTarget target = xml::ResolveSaveTarget(file); !target.ok()) {
                Prompts::Warning(printFailure(chartName, toFile(file), target.refusal), dialog_layout::MessageTitle());
                return;
            }
        }
        if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields"))
            dialog.accept();
    });
}

// Whether `file` holds the whole document the PDF printer wrote: it ends
// with "%%EOF", and the offset after its last "startxref" is where its
// cross-reference table ("xref") starts. The printer does not report a
// write the system cut short (a full device, the file-size limit); the file
// then lacks its end, or the parts before the table are not all there.
bool wholePdf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const qint64 tailSize = std::min<qint64>(size, 1024);
    if (!f.seek(size - tailSize))
        return false;
    const QByteArray tail = f.read(tailSize);
    if (!tail.trimmed().endsWith("%%EOF"))
        return false;
    const QByteArray keyword("startxref");
    const qsizetype at = tail.lastIndexOf(keyword);
    if (at < 0)
        return false;
    const QByteArray after = tail.mid(at + keyword.size()).trimmed();
    bool ok = false;
    const qint64 offset = after.left(after.indexOf('\n')).trimmed().toLongLong(&ok);
    return ok && offset >= 0 && offset + 4 <= size && f.seek(offset) && f.read(4) == "xref";
}

// Why the printer's file `written`, which stands for `target`, came out
// short: the process's file-size limit when the file reached it, a full
// device when the folder has no room left; as the save helper says it.
QString shortFileReason(const QString& written, const QString& target)
{
    int errorNumber = 0;
    rlimit limit{};
    const qint64 size = QFileInfo(written).size();
    struct statvfs room {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(size) >= limit.rlim_cur)
        errorNumber = EFBIG;
    else if (::statvfs(QFile::encodeName(QFileInfo(written).absolutePath()).constData(), &room) == 0
             && (::geteuid() == 0 ? room.f_bfree : room.f_bavail) == 0)
        errorNumber = ENOSPC;
    return xml::SaveFailure(target, QFileDevice::WriteError, errorNumber, QString());
}

} // namespace

clsChartPrinting::clsChartPrinting(QWidget* owner) : m_owner(owner) {}

clsChartPrinting::~clsChartPrinting() = default;

QPrinter& clsChartPrinting::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A chart printed up to the sheet's edge may be cut: 10 mm of
        // margin all round, as far as the printer allows.
        const QPageLayout start = m_printer->pageLayout();
        applyPageLayout(*m_printer, QPageLayout(start.pageSize(), start.orientation(), QMarginsF(10, 10, 10, 10),
                                                QPageLayout::Millimeter));
    }
    return *m_printer;
}

bool clsChartPrinting::PageSetup()
{
    QPrinter& printer = Printer();
    const std::optional<QPageLayout> layout = dlgPageSetup::Edit(printer.pageLayout(), m_owner);
    if (!layout)
        return false;
    applyPageLayout(printer, *layout);
    return true;
}

void clsChartPrinting::PrintPreview(repLSC& chart)
{
    const chart_printout::ChartPicture picture = chart_printout::Picture(chart);
    const QString name = chart.Name();
    dlgPrintPreview dialog(
        Printer(), [picture](QPrinter* printer) { chart_printout::Print(*printer, picture); }, m_owner);
    dialog.setWindowTitle(QStringLiteral("Print Preview - ") + name);
    dialog.SetPrintCommand([this, &picture, &name] { return printPicture(picture, name); });
    dialog.SetPageSetupCommand([this] { return PageSetup(); });
    DialogRunner::Exec(dialog);
}

bool clsChartPrinting::Print(repLSC& chart)
{
    return printPicture(chart_printout::Picture(chart), chart.Name());
}

bool clsChartPrinting::printPicture(const chart_printout::ChartPicture& picture, const QString& chartName)
{
    QPrinter& printer = Printer();
    printer.setDocName(chartName);
    // A file printer proposes a file named after the chart, in the folder
    // of the last file printed to (at first the home folder).
    if (printerWritesFile(printer)) {
        const QString last = printer.outputFileName();
        const QDir folder = last.isEmpty() ? QDir::home() : QFileInfo(last).absoluteDir();
        printer.setOutputFileName(
            folder.filePath(SafeFileName(chartName, QStringLiteral("chart")) + QStringLiteral(".pdf")));
    }
    QPrintDialog dialog(&printer, m_owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // The chart is printed whole: no page numbers, no selection.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    checkChosenFileFirst(dialog, chartName);
    DialogRunner::Exec(dialog);
    if (dialog.result() != QDialog::Accepted)
        return false;
    QString failure;
    if (paint(picture, failure) > 0)
        return true;
    const QString where = printerWritesFile(printer) ? toFile(printer.outputFileName())
                                                     : QStringLiteral("on the printer \"%1\"").arg(printer.printerName());
    const QString advice = !failure.isEmpty()            ? failure
                           : printerWritesFile(printer) ? QStringLiteral("Choose a file in a folder you can write to.")
                                                        : QStringLiteral("Check that the printer is ready.");
    Prompts::Warning(printFailure(chartName, where, advice), dialog_layout::MessageTitle());
    return false;
}

int clsChartPrinting::paint(const chart_printout::ChartPicture& picture, QString& failure)
{
    QPrinter& printer = Printer();
    if (!printerWritesFile(printer))
        return chart_printout::Print(printer, picture);
    const QString chosen = printer.outputFileName();
    if (chosen.isEmpty())
        return 0;
    // The file written is the one every save reaches: the end of the chosen
    // name's links (which stay links). The rename below would replace a
    // device, a pipe or a folder by the file, and a file of the open work
    // is no place for a printed chart: nothing is printed to one.
    const xml::SaveTarget resolved = xml::ResolveSaveTarget(chosen);
    if (!resolved.ok()) {
        failure = resolved.refusal;
        return 0;
    }
    const QString target = resolved.file;
    // The pages go to a temporary file beside the target, which takes the
    // target's place once they are all written: a failure leaves an
    // existing file as it was.
    const QFileInfo info(target);
    QTemporaryFile temporary(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temporary.open())
        return 0;
    temporary.close();
    // Printed by a PDF printer of its own with the session printer's
    // settings: a PDF printer whose file was cut short writes nothing whole
    // again (its engine drops every later write), and the session's
    // printer is to print the next chart.
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setResolution(printer.resolution());
    file.setFullPage(printer.fullPage());
    file.setPageLayout(printer.pageLayout());
    file.setDocName(printer.docName());
    file.setCreator(printer.creator());
    file.setColorMode(printer.colorMode());
    file.setFontEmbeddingEnabled(printer.fontEmbeddingEnabled());
    file.setPdfVersion(printer.pdfVersion());
    file.setOutputFileName(temporary.fileName());
    const int pages = chart_printout::Print(file, picture);
    if (pages == 0)
        return 0;
    // A file the system cut short does not take the target's place.
    if (!wholePdf(temporary.fileName())) {
        failure = shortFileReason(temporary.fileName(), chosen);
        return 0;
    }
    // A replaced file keeps its permissions; a new one gets those a file
    // written directly would have.
    const QFile::Permissions permissions = info.exists() ? QFile::permissions(target) : permissionsOfNewFile();
    QFile::setPermissions(temporary.fileName(), permissions);
    // Renaming replaces the target in one step.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData())
        != 0)
        return 0;
    temporary.setAutoRemove(false); // it is the target now
    return pages;
}

} // namespace korrin
