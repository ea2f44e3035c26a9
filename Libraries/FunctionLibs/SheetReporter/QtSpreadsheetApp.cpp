/*
 * Holds workbooks in memory and mirrors the newest one in a read-only table window. An edit
 * through SetCell changes the cell map and then runs a callback that leads to Refresh, which
 * rebuilds the table from the map, so the window keeps no data of its own. ReadActiveSheetCells
 * fills a workbook from a file, and WriteXlsx saves one. Only SetVisible makes a window; without
 * one, the workbooks work the same.
 */
#include "QtSpreadsheetApp.h"

#include "XlsxWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryFile>


#include <algorithm>

namespace sheetreporter {

namespace {

// The largest row and column a worksheet holds.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

} // namespace

MemoryWorksheet::MemoryWorksheet(std::function<void()> changed)
    : m_changed(std::move(changed))
{
}

void MemoryWorksheet::SetCell(int row, int col, const QString& value)
{
    // The check comes before any change, so a refused cell leaves the map and the window as they
    // were.
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol)
        throw SpreadsheetError("There is no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
    // An empty value removes the entry, so the cell is neither saved as an empty text nor counted
    // in the window's size.
    if (value.isEmpty())
        m_cells.erase({row, col});
    else
        m_cells[{row, col}] = value;
    if (m_changed)
        m_changed();
}

MemoryWorkbook::MemoryWorkbook(QString fullName, std::function<void()> changed)
    : m_fullName(std::move(fullName))
    , m_sheet(std::move(changed))
{
}

void MemoryWorkbook::SaveAs(const QString& path)
{
    const QFileInfo target(path);
    if (target.exists())
        throw SpreadsheetError(path.toStdString() + " exists already");
    // Written beside the target under a name of its own, then renamed, so
    // that neither a half-written file nor a file that appeared meanwhile is
    // left or replaced.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".report-XXXXXX.xlsx")));
    if (!part.open())
        throw SpreadsheetError("Cannot write in " + target.absolutePath().toStdString());
    part.close();
    WriteXlsx(part.fileName(), m_sheet.Cells());
    // QFile::rename does not replace an existing file, which covers a target created after the
    // check above. If it or the writer fails, the destructor of `part` deletes the temporary file.
    if (!QFile::rename(part.fileName(), target.absoluteFilePath()))
        throw SpreadsheetError("Cannot save " + path.toStdString());
    part.setAutoRemove(false);
}

QtSpreadsheetApp::QtSpreadsheetApp() = default;

QtSpreadsheetApp::~QtSpreadsheetApp()
{
    delete m_window.data();
}

void QtSpreadsheetApp::SetVisible(bool visible)
{
    m_visible = visible;
    if (!visible) {
        delete m_window.data();
        return;
    }
    // Without a widget application there is nothing to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!m_window) {
        m_window = new QTableWidget;
        m_window->setObjectName(QStringLiteral("SheetReporterWindow"));
        // Closing the window deletes it and turns the QPointer null; the workbooks stay, and
        // Refresh does nothing until SetVisible makes a new window.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_window->resize(640, 360);
    }
    Refresh();
    m_window->show();
}

IWorkbook* QtSpreadsheetApp::AddWorkbook()
{
    // The unique_ptr keeps the returned address valid when the vector grows.
    m_workbooks.push_back(std::make_unique<MemoryWorkbook>(QString(), [this] { Refresh(); }));
    Refresh();
    return m_workbooks.back().get();
}

IWorkbook* QtSpreadsheetApp::OpenWorkbook(const QString& fileName)
{
    QString error;
    std::optional<CellMap> cells = ReadActiveSheetCells(fileName, &error);
    if (!cells)
        throw SpreadsheetError("Cannot open " + fileName.toStdString() + ": " + error.toStdString());
    auto workbook = std::make_unique<MemoryWorkbook>(QFileInfo(fileName).absoluteFilePath(), [this] { Refresh(); });
    // Load runs no callback, so Refresh is called below, once this workbook is the last one.
    workbook->Sheet().Load(std::move(*cells));
    m_workbooks.push_back(std::move(workbook));
    Refresh();
    return m_workbooks.back().get();
}

void QtSpreadsheetApp::Quit()
{
    delete m_window.data();
    m_visible = false;
    m_workbooks.clear();
}

void QtSpreadsheetApp::Refresh()
{
    if (!m_window || m_workbooks.empty())
        return;
    MemoryWorkbook& workbook = *m_workbooks.back();
    const QString name = workbook.FullName().isEmpty() ? QStringLiteral("New report")
                                                       : QFileInfo(workbook.FullName()).fileName();
    m_window->setWindowTitle(QStringLiteral("Report - %1").arg(name));
    const CellMap& cells = workbook.Sheet().Cells();
    // The table has at least 20 rows and 8 columns: cells reaching row 35 and column 3 give 35 by
    // 8.
    int rows = 20;
    int cols = 8;
    for (const auto& [key, value] : cells) {
        rows = std::max(rows, key.first);
        cols = std::max(cols, key.second);
    }
    m_window->clearContents();
    m_window->setRowCount(std::min(rows, 10000));
    m_window->setColumnCount(std::min(cols, 500));
    // Columns are lettered as in a spreadsheet: A to Z, AA ...
    QStringList letters;
    for (int c = 1; c <= m_window->columnCount(); ++c) {
        QString name;
        // There is no zero digit, hence the n - 1: column 28 gives B, then n = 27 / 26 = 1 gives A
        // in front, so "AB".
        for (int n = c; n > 0; n = (n - 1) / 26)
            name.prepend(QChar(u'A' + (n - 1) % 26));
        letters << name;
    }
    m_window->setHorizontalHeaderLabels(letters);
    for (const auto& [key, value] : cells) {
        // Cells past the display limits are left out of the window only; they stay in the map and
        // are saved.
        if (key.first > m_window->rowCount() || key.second > m_window->columnCount())
            continue;
        m_window->setItem(key.first - 1, key.second - 1, new QTableWidgetItem(value));
    }
}

} // namespace sheetreporter
