// Writing a worksheet's cells as an .xlsx file, through the writer module
// that lies beside the library holding this code.
#pragma once

#include "WorkbookReader.h"

namespace sheetreporter {

// Writes `cells` to `path` (overwriting it): numbers as numbers, any other
// text as a text. Throws SpreadsheetError on failure.
void WriteXlsx(const QString& path, const CellMap& cells);

} // namespace sheetreporter
