// SheetReporter's function library class: charts start or open a
// spreadsheet report, write values into its cells and close it while they
// are played out.
//
// The held application, workbook and worksheet are shared by every object of
// the library and kept between calls: idle -> NewReport or OpenReport ->
// report open -> AddData ... -> CloseCurReport -> idle. A call that fails
// half-way drops what it created, so the library is idle again; closing
// saves the report first, never over an existing file.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"
#include "IFunctionLib.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sheetreporter {

class ISpreadsheetApp;

using SpreadsheetFactory = std::function<std::unique_ptr<ISpreadsheetApp>()>;

class clsFuncs : public IFunctionLib {
public:
    std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;

    // "NewReport", "OpenReport", "CloseCurReport", "AddData"; any other name
    // answers "Not implemented".
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

    // "True" when a report is open afterwards (or was already), else
    // "False" with nothing held.
    std::string NewReport();
    std::string OpenReport(const std::string& FileName);
    // Saves the report (a new one as Report_<yyyyMMdd_hhmmss>.xlsx in the
    // current folder, an opened one beside its file with the time stamp
    // added to its name), quits the application and drops the report:
    // "True". A save that fails answers "False" and keeps the report open.
    std::string CloseCurReport();
    // Writes Value into the cell at Row and Col (16-bit whole numbers) of
    // the held worksheet: "True", or the empty text on any failure.
    std::string AddData(const std::string& Row, const std::string& Col, const std::string& Value);

    // The application the library creates; by default this program's own.
    // Tests hand in a recording one. An empty factory restores the default.
    static void SetSpreadsheetFactory(SpreadsheetFactory factory);
    // The name the report would be saved under now (see CloseCurReport),
    // for a workbook opened from `openedFrom` (empty for a new report).
    static std::string SaveName(const std::string& openedFrom, const std::string& stamp);
    // True while a report is held.
    static bool ReportOpen();
};

} // namespace sheetreporter
