// Reads the cell values of a workbook file's active sheet: the container is
// opened with QuaZip and its parts read with QXmlStreamReader. Shared
// strings, inline strings, formula strings, numbers and truth values are
// read; numbers come back as the plug-ins' number texts.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace sheetreporter {

// Row and column, both from 1.
using CellKey = std::pair<int, int>;
using CellMap = std::map<CellKey, QString>;

// The cells of the active sheet, or nullopt (with `error` set) when the
// file is no workbook this reader understands or its active sheet is no
// worksheet.
std::optional<CellMap> ReadActiveSheetCells(const QString& path, QString* error = nullptr);

// "C2" as row 2, column 3; nullopt for anything else.
std::optional<CellKey> ParseCellReference(const QString& reference);

} // namespace sheetreporter
