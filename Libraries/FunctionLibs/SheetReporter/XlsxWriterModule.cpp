// The .xlsx writer of SheetReporter, in a module of its own: libxlsxwriter
// zips through the system's minizip, whose function names the workbook
// reader's QuaZip also exports. The module is loaded with its own libraries
// bound first (see XlsxWriter.cpp), so each finds its own zip code.
#include "ContractTypes.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PutError(char* error, int size, const char* text)
{
    if (error && size > 0)
        std::snprintf(error, static_cast<size_t>(size), "%s", text);
}

} // namespace

// Writes `count` cells into the first worksheet of a new workbook at `path`
// (UTF-8). Rows and columns count from 1; a cell whose `isNumber` is set
// holds `numbers[i]`, any other the UTF-8 text `texts[i]`. Returns 0, or -1
// with a message in `error`.
extern "C" KORRIN_PLUGIN_EXPORT int KorrinWriteXlsx(const char* path, int count, const int* rows, const int* cols,
                                                    const unsigned char* isNumber, const double* numbers,
                                                    const char* const* texts, char* error, int errorSize)
{
    lxw_workbook* workbook = workbook_new(path);
    if (!workbook) {
        PutError(error, errorSize, "cannot create the workbook");
        return -1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_error status = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int i = 0; i < count && status == LXW_NO_ERROR; ++i) {
        const auto row = static_cast<lxw_row_t>(rows[i] - 1);
        const auto col = static_cast<lxw_col_t>(cols[i] - 1);
        if (isNumber[i])
            status = worksheet_write_number(sheet, row, col, numbers[i], nullptr);
        else
            status = worksheet_write_string(sheet, row, col, texts[i], nullptr);
    }
    // Closing writes the file and frees the workbook, also after an error.
    const lxw_error closed = workbook_close(workbook);
    if (status != LXW_NO_ERROR) {
        PutError(error, errorSize, lxw_strerror(status));
        return -1;
    }
    if (closed != LXW_NO_ERROR) {
        PutError(error, errorSize, lxw_strerror(closed));
        return -1;
    }
    return 0;
}
