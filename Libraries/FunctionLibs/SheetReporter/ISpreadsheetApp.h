// The spreadsheet application that SheetReporter drives: create it, show
// it, add or open a workbook, take a worksheet, write a cell, save, quit.
// Every operation either succeeds or throws SpreadsheetError; the objects it
// hands out belong to the application and live until it quits.
#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

namespace sheetreporter {

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

class IWorksheet {
public:
    virtual ~IWorksheet() = default;
    // The cell at `row` and `col` (both from 1) receives `value`.
    virtual void SetCell(int row, int col, const QString& value) = 0;
};

class IWorkbook {
public:
    virtual ~IWorkbook() = default;
    // Item 1 of the worksheets.
    virtual IWorksheet* FirstWorksheet() = 0;
    // The active sheet, which must be a worksheet.
    virtual IWorksheet* ActiveSheet() = 0;
    // The file the workbook was opened from; empty for a new workbook.
    virtual QString FullName() const = 0;
    // Writes the workbook to `path`, which must not exist yet.
    virtual void SaveAs(const QString& path) = 0;
};

class ISpreadsheetApp {
public:
    virtual ~ISpreadsheetApp() = default;
    virtual void SetVisible(bool visible) = 0;
    // A new, empty workbook.
    virtual IWorkbook* AddWorkbook() = 0;
    // The workbook of an existing file.
    virtual IWorkbook* OpenWorkbook(const QString& fileName) = 0;
    // Ends the application without saving; its objects are gone after.
    virtual void Quit() = 0;
};

} // namespace sheetreporter
