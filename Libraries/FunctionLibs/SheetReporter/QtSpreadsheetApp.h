// The spreadsheet application of this program: workbooks held in memory, one
// worksheet each, shown in a table window while the application is visible,
// written as .xlsx files, and opened from the active sheet of an existing
// .xlsx file.
#pragma once

#include "ISpreadsheetApp.h"
#include "WorkbookReader.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QTableWidget;

namespace sheetreporter {

class MemoryWorksheet : public IWorksheet {
public:
    explicit MemoryWorksheet(std::function<void()> changed);
    void SetCell(int row, int col, const QString& value) override;
    const CellMap& Cells() const { return m_cells; }
    void Load(CellMap cells) { m_cells = std::move(cells); }

private:
    CellMap m_cells;
    std::function<void()> m_changed;
};

class MemoryWorkbook : public IWorkbook {
public:
    MemoryWorkbook(QString fullName, std::function<void()> changed);
    IWorksheet* FirstWorksheet() override { return &m_sheet; }
    IWorksheet* ActiveSheet() override { return &m_sheet; }
    QString FullName() const override { return m_fullName; }
    void SaveAs(const QString& path) override;
    MemoryWorksheet& Sheet() { return m_sheet; }

private:
    QString m_fullName;
    MemoryWorksheet m_sheet;
};

class QtSpreadsheetApp : public ISpreadsheetApp {
public:
    QtSpreadsheetApp();
    ~QtSpreadsheetApp() override;

    void SetVisible(bool visible) override;
    IWorkbook* AddWorkbook() override;
    IWorkbook* OpenWorkbook(const QString& fileName) override;
    void Quit() override;

    // The window that shows the last workbook; null while hidden.
    QTableWidget* Window() const { return m_window.data(); }

private:
    void Refresh();

    std::vector<std::unique_ptr<MemoryWorkbook>> m_workbooks;
    bool m_visible = false;
    QPointer<QTableWidget> m_window;
};

} // namespace sheetreporter
