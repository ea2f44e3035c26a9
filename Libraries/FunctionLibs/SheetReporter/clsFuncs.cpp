/*
 * Carries out text commands on one spreadsheet report that is held for the whole library.
 * ApplyFunction parses a call and passes it to the method of that name; NewReport and OpenReport
 * both go through StartReport, AddData writes into the held worksheet, and CloseCurReport saves,
 * quits and drops everything. The held application pointer is the state: set means a report is
 * open, null means idle. Exceptions are caught here and turned into answer texts or a status.
 */
#include "clsFuncs.h"

#include "ISpreadsheetApp.h"
#include "NumberText.h"
#include "QtSpreadsheetApp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace sheetreporter {

using korrin::contract::Status;

namespace {

// The module-level references, shared by every clsFuncs object.
struct HeldReport {
    // Owns what the two raw pointers below refer to, so they must be cleared whenever it quits or
    // is reset.
    std::unique_ptr<ISpreadsheetApp> app;
    IWorkbook* workbook = nullptr;
    IWorksheet* worksheet = nullptr;
    // Not part of a report: it stays set when a report is closed or dropped.
    SpreadsheetFactory factory;
};

HeldReport& Held()
{
    static HeldReport held;
    return held;
}

// The remembered texts that AddData compares its arguments with; nothing
// sets them, so only three empty arguments match.
const std::string kLastRow;
const std::string kLastCol;
const std::string kLastValue;

std::unique_ptr<ISpreadsheetApp> CreateSpreadsheet()
{
    if (Held().factory)
        return Held().factory();
    return std::make_unique<QtSpreadsheetApp>();
}

// Quits an application this call created and drops everything, so a failed
// start leaves the library idle. A failing quit changes nothing of that.
void DropHeld() noexcept
{
    HeldReport& held = Held();
    if (held.app) {
        try {
            held.app->Quit();
        } catch (...) {
        }
    }
    held.worksheet = nullptr;
    held.workbook = nullptr;
    held.app.reset();
}

// Starts a report: creates and shows the application, then `open` gives the
// workbook and the worksheet. Any failure drops what was created.
template <class Open>
std::string StartReport(Open&& open)
{
    HeldReport& held = Held();
    // An open report is kept as it is; OpenReport then ignores its file name and still answers
    // "True".
    if (held.app)
        return "True";
    try {
        held.app = CreateSpreadsheet();
        if (!held.app)
            throw SpreadsheetError("No spreadsheet application");
        held.app->SetVisible(true);
        // `open` fills the held pointers directly, so one that was set before a throw is cleared
        // again by DropHeld.
        open(*held.app, held.workbook, held.worksheet);
        if (!held.workbook || !held.worksheet)
            throw SpreadsheetError("No worksheet");
        return "True";
    } catch (const std::exception& e) {
        qWarning("SheetReporter: %s", e.what());
    } catch (...) {
    }
    DropHeld();
    return "False";
}

// A name beside `wanted` that no file has yet: "name.xlsx", else
// "name_2.xlsx", "name_3.xlsx" ...
QString FreeName(const QString& wanted)
{
    const QFileInfo info(wanted);
    if (!info.exists())
        return wanted;
    for (int n = 2;; ++n) {
        // Only the last suffix is split off: a taken "Q1.final.xlsx" gives "Q1.final_2.xlsx".
        const QString candidate
            = info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

std::optional<korrin::contract::FuncInfoType> clsFuncs::FunctionInfo(const std::string& FuncXML) const
{
    return korrin::contract::FunctionInfo(FuncXML);
}

Status clsFuncs::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    try {
        const std::optional<korrin::contract::FuncInfoType> call = FunctionInfo(XMLFuncData);
        if (!call)
            return Status::Failed;
        const std::string& name = call->FuncName;
        // The arguments of a call are read from index 1 on.
        const auto& p = call->Params;
        std::string value;
        if (name == "NewReport")
            value = NewReport();
        else if (name == "OpenReport")
            value = OpenReport(p[1]);
        else if (name == "CloseCurReport")
            value = CloseCurReport();
        else if (name == "AddData")
            value = AddData(p[1], p[2], p[3]);
        else
            value = "Not implemented";
        // Assigned only after the call has returned, so `result` is untouched when the status is
        // Failed. A "False" or "Not implemented" answer still counts as Ok.
        result = std::move(value);
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

std::string clsFuncs::NewReport()
{
    return StartReport([](ISpreadsheetApp& app, IWorkbook*& workbook, IWorksheet*& worksheet) {
        workbook = app.AddWorkbook();
        if (!workbook)
            throw SpreadsheetError("No workbook");
        worksheet = workbook->FirstWorksheet();
    });
}

std::string clsFuncs::OpenReport(const std::string& FileName)
{
    return StartReport([&](ISpreadsheetApp& app, IWorkbook*& workbook, IWorksheet*& worksheet) {
        workbook = app.OpenWorkbook(QString::fromStdString(FileName));
        if (!workbook)
            throw SpreadsheetError("No workbook");
        // The sheet that was active when the file was saved, not necessarily the first;
        // StartReport rejects a null one.
        worksheet = workbook->ActiveSheet();
    });
}

std::string clsFuncs::CloseCurReport()
{
    HeldReport& held = Held();
    if (!held.app)
        return "True";
    try {
        // Saving has to come before Quit, which discards the workbooks.
        if (held.workbook) {
            const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")).toStdString();
            // The stamp counts in whole seconds, so two saves within one second can want the same
            // name; FreeName then adds a number.
            const QString path
                = FreeName(QString::fromStdString(SaveName(held.workbook->FullName().toStdString(), stamp)));
            held.workbook->SaveAs(path);
        }
    } catch (const std::exception& e) {
        // The report stays open, so nothing written is lost.
        qWarning("SheetReporter: %s", e.what());
        return "False";
    } catch (...) {
        return "False";
    }
    // The file is saved by now, so a failing quit still drops the report and leaves the library
    // idle; only the answer becomes "False".
    bool quit = true;
    try {
        held.app->Quit();
    } catch (...) {
        quit = false;
    }
    held.worksheet = nullptr;
    held.workbook = nullptr;
    held.app.reset();
    return quit ? "True" : "False";
}

std::string clsFuncs::AddData(const std::string& Row, const std::string& Col, const std::string& Value)
{
    if (Row == kLastRow && Col == kLastCol && Value == kLastValue)
        return "True";
    try {
        // The 16-bit type limits rows to 32767, although a worksheet holds more.
        const std::optional<std::int16_t> row = korrin::contract::ParseInteger16(Row);
        const std::optional<std::int16_t> col = korrin::contract::ParseInteger16(Col);
        IWorksheet* sheet = Held().worksheet;
        if (!row || !col || !sheet)
            return std::string();
        // Row or column 0 passes the checks above; MemoryWorksheet then throws, and the answer is
        // the empty text.
        sheet->SetCell(*row, *col, QString::fromStdString(Value));
        return "True";
    } catch (const std::exception& e) {
        qWarning("SheetReporter: %s", e.what());
    } catch (...) {
    }
    return std::string();
}

void clsFuncs::SetSpreadsheetFactory(SpreadsheetFactory factory)
{
    // Takes effect at the next start; a report already open keeps its application.
    Held().factory = std::move(factory);
}

std::string clsFuncs::SaveName(const std::string& openedFrom, const std::string& stamp)
{
    const QString time = QString::fromStdString(stamp);
    if (openedFrom.empty())
        return QDir::current().filePath(QStringLiteral("Report_%1.xlsx").arg(time)).toStdString();
    const QFileInfo file(QString::fromStdString(openedFrom));
    // The ending is .xlsx whatever the opened file had: "/data/sales.xlsm" with the stamp "S"
    // gives "/data/sales_S.xlsx".
    return file.dir().filePath(QStringLiteral("%1_%2.xlsx").arg(file.completeBaseName(), time)).toStdString();
}

bool clsFuncs::ReportOpen()
{
    return static_cast<bool>(Held().app);
}

} // namespace sheetreporter
