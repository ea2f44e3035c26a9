/*
 * Saves a cell map as an .xlsx file by handing it to a separately loaded module through a plain C
 * function. LoadWriter finds that function on first use, and WriteXlsx lays the cells out as
 * parallel arrays for it. A failed load or a nonzero result becomes a SpreadsheetError.
 */
#include "XlsxWriter.h"

#include "ISpreadsheetApp.h"
#include "LibraryFolder.h"
#include "NumberText.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <vector>

namespace sheetreporter {

namespace {

using WriteFunction = int (*)(const char*, int, const int*, const int*, const unsigned char*, const double*,
                              const char* const*, char*, int);

// Only its address is used, to find the folder of the library that contains it.
const char kWriterAnchor = 0;

// The module's write function, loaded once. Its own libraries are bound
// ahead of the program's, so libxlsxwriter finds the system's minizip and
// not QuaZip's functions of the same names.
WriteFunction LoadWriter(QString& error)
{
    static WriteFunction function = nullptr;
    static QString loadError;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered too: later calls give the same error
        // without trying again.
        tried = true;
        const QString path = QDir(korrin::panel::LibraryFolder(&kWriterAnchor)).filePath(QStringLiteral("SheetReporterXlsx.so"));
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a save. The
        // module is never closed, as the function pointer is kept.
        void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (!module) {
            const char* message = dlerror();
            loadError = QStringLiteral("Cannot load the workbook writer: %1").arg(QString::fromLocal8Bit(message ? message : ""));
        } else {
            function = reinterpret_cast<WriteFunction>(dlsym(module, "KorrinWriteXlsx"));
            if (!function)
                loadError = QStringLiteral("The workbook writer has no write function");
        }
    }
    error = loadError;
    return function;
}

} // namespace

void WriteXlsx(const QString& path, const CellMap& cells)
{
    QString error;
    const WriteFunction write = LoadWriter(error);
    if (!write)
        throw SpreadsheetError(error.toStdString());
    std::vector<int> rows;
    std::vector<int> cols;
    std::vector<unsigned char> isNumber;
    std::vector<double> numbers;
    std::vector<QByteArray> texts;
    for (const auto& [key, value] : cells) {
        rows.push_back(key.first);
        cols.push_back(key.second);
        // Index i means the same cell in all arrays. A value that is no number gets the flag 0 and
        // an unused 0.0.
        const std::optional<double> number = korrin::contract::ParseNumber(value.toStdString());
        isNumber.push_back(number ? 1 : 0);
        numbers.push_back(number.value_or(0.0));
        texts.push_back(value.toUtf8());
    }
    // These point into the buffers of `texts`, which must stay unchanged until the write returns.
    std::vector<const char*> textPointers;
    for (const QByteArray& t : texts)
        textPointers.push_back(t.constData());
    char message[256] = {};
    const QByteArray file = QFile::encodeName(path);
    if (write(file.constData(), static_cast<int>(rows.size()), rows.data(), cols.data(), isNumber.data(),
              numbers.data(), textPointers.data(), message, sizeof message)
        != 0)
        throw SpreadsheetError("Cannot write " + path.toStdString() + ": " + message);
}

} // namespace sheetreporter
