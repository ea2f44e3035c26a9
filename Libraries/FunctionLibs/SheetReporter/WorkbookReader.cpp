/*
 * Turns the active sheet of an .xlsx container into a map from row and column to text.
 * ReadActiveSheetCells follows a chain of parts: the workbook part gives the sheet ids and the
 * active tab, the relationships part turns the active id into a path, and the sheet part holds the
 * cells. The shared strings are loaded before the cells, because a shared-string cell carries just
 * an index into them. Each part passes through ReadPart, which checks its markup before
 * QXmlStreamReader sees it. Failures come back as nullopt, with a message when the caller asked
 * for one.
 */
#include "WorkbookReader.h"

#include "NumberText.h"
#include "XmlMarkupCheck.h"

#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>

#include <vector>

namespace sheetreporter {

namespace {

// The sheet's id attribute is looked up by this namespace and not by a prefix, since a file may
// bind any prefix to it.
const char kRelationshipsNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// One part of the container, whole; nullopt when it is missing, or when
// its markup is refused before any parser reads it (an element with more
// attributes than any part has, or a document type of its own), which
// `refusal` then tells.
std::optional<QByteArray> ReadPart(QuaZip& zip, const QString& name, QString* refusal = nullptr)
{
    if (!zip.setCurrentFile(name))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    file.close();
    // This is asked after close, because closing is when the zip library compares the checksum of
    // the data read.
    if (file.getZipError() != UNZ_OK)
        return std::nullopt;
    korrin::contract::XmlMarkupCheck<char> check;
    if (!check.Feed(data.constData(), static_cast<std::size_t>(data.size()))) {
        // The text is set only for refused markup. Callers rely on this: nullopt with an empty
        // `refusal` means that the part is missing or unreadable.
        if (refusal)
            *refusal = QStringLiteral("%1: line %2: %3")
                           .arg(name)
                           .arg(check.Line())
                           .arg(QString::fromStdString(check.Refusal()));
        return std::nullopt;
    }
    return data;
}

// The texts of the shared-string table, each the joined runs of one item.
std::vector<QString> ReadSharedStrings(const QByteArray& xml)
{
    std::vector<QString> strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (inItem && reader.name() == QLatin1String("t")) {
                current += reader.readElementText();
            } else if (inItem && reader.name() == QLatin1String("rPh")) {
                reader.skipCurrentElement(); // phonetic hints are no part of the text
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            // An item without text is added too, because cells refer to the strings by position
            // and a gap would shift all later indexes.
            strings.push_back(current);
            inItem = false;
        }
    }
    return strings;
}

// Brings a stored number into the common number text by parsing and formatting it again; when
// either step gives nothing, the stored text is kept as it is.
QString NumberCellText(const QString& raw)
{
    const std::optional<double> value = korrin::contract::ParseNumber(raw.toStdString());
    if (!value)
        return raw;
    const std::optional<std::string> text = korrin::contract::FormatNumber(*value);
    return text ? QString::fromStdString(*text) : raw;
}

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

std::optional<CellKey> ParseCellReference(const QString& reference)
{
    int col = 0;
    int i = 0;
    while (i < reference.size() && reference[i] >= QLatin1Char('A') && reference[i] <= QLatin1Char('Z')) {
        // Letters count as digits from 1 to 26: in "AB12", A gives 1 and B gives 1 * 26 + 2 = 28,
        // so the result is row 12, column 28.
        col = col * 26 + (reference[i].unicode() - 'A' + 1);
        // Testing inside the loop ends a long run of letters before `col` can overflow. "XFD"
        // gives exactly 16384 and is the last column accepted.
        if (col > 16384)
            return std::nullopt;
        ++i;
    }
    // Either no capital letter came first, as in "12" or "c2", or nothing follows the letters, as
    // in "C".
    if (i == 0 || i == reference.size())
        return std::nullopt;
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    // toInt also takes a sign or leading blanks, so the first character after the letters must
    // itself be a digit; otherwise "A+5" would pass as row 5.
    if (!ok || row < 1 || !reference[i].isDigit())
        return std::nullopt;
    return CellKey{row, col};
}

std::optional<CellMap> ReadActiveSheetCells(const QString& path, QString* error)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        Fail(error, QStringLiteral("Not a workbook container"));
        return std::nullopt;
    }
    QString refused;
    const std::optional<QByteArray> workbook = ReadPart(zip, QStringLiteral("xl/workbook.xml"), &refused);
    // The second part is read only when the first was not refused, so the first refusal is the one
    // reported.
    const std::optional<QByteArray> relations =
        refused.isEmpty() ? ReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &refused) : std::nullopt;
    if (!workbook || !relations) {
        Fail(error, refused.isEmpty() ? QStringLiteral("The workbook part is missing") : refused);
        return std::nullopt;
    }

    // The sheets in order and the active one.
    std::vector<QString> sheetIds;
    // The tab is an index from 0 into `sheetIds`; a workbook that names no active tab uses its
    // first sheet.
    int activeTab = 0;
    {
        QXmlStreamReader reader(*workbook);
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("workbookView")) {
                const QString tab = reader.attributes().value(QLatin1String("activeTab")).toString();
                if (!tab.isEmpty())
                    activeTab = tab.toInt();
            } else if (reader.name() == QLatin1String("sheet")) {
                // A sheet without an id still adds an empty entry, so that positions keep matching
                // the tab index.
                sheetIds.push_back(reader.attributes().value(QLatin1String(kRelationshipsNs), QLatin1String("id")).toString());
            }
        }
        if (reader.hasError()) {
            Fail(error, QStringLiteral("The workbook part is not well-formed"));
            return std::nullopt;
        }
    }
    // This also catches a workbook without sheets, where tab 0 is not below the size 0.
    if (activeTab < 0 || activeTab >= static_cast<int>(sheetIds.size())) {
        Fail(error, QStringLiteral("The workbook has no active sheet"));
        return std::nullopt;
    }
    const QString activeId = sheetIds[static_cast<size_t>(activeTab)];

    QString target;
    {
        QXmlStreamReader reader(*relations);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")
                && reader.attributes().value(QLatin1String("Id")) == activeId) {
                // The active tab may be something other than a grid of cells, such as a chart
                // sheet, whose relationship type has another ending.
                if (!reader.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/worksheet"))) {
                    Fail(error, QStringLiteral("The active sheet is no worksheet"));
                    return std::nullopt;
                }
                target = reader.attributes().value(QLatin1String("Target")).toString();
            }
        }
    }
    if (target.isEmpty()) {
        Fail(error, QStringLiteral("The active sheet is missing"));
        return std::nullopt;
    }
    // A relative target counts from the folder of the workbook part: "worksheets/sheet1.xml"
    // becomes "xl/worksheets/sheet1.xml". An absolute one loses its leading slash, as names in the
    // container have none.
    const QString sheetPath = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    const std::optional<QByteArray> sheet = ReadPart(zip, sheetPath, &refused);
    if (!sheet) {
        Fail(error, refused.isEmpty() ? QStringLiteral("The active sheet is missing") : refused);
        return std::nullopt;
    }
    std::vector<QString> shared;
    // A workbook need not have this part, so its absence leaves the table empty; only refused
    // markup ends the reading. `refused` is still empty here, since every earlier refusal has
    // returned.
    if (const std::optional<QByteArray> strings = ReadPart(zip, QStringLiteral("xl/sharedStrings.xml"), &refused))
        shared = ReadSharedStrings(*strings);
    else if (!refused.isEmpty()) {
        Fail(error, refused);
        return std::nullopt;
    }

    CellMap cells;
    QXmlStreamReader reader(*sheet);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("c"))
            continue;
        // Reference and type are copied now, because the attributes are gone once the reader moves
        // on to the cell's content.
        const std::optional<CellKey> key = ParseCellReference(reader.attributes().value(QLatin1String("r")).toString());
        const QString type = reader.attributes().value(QLatin1String("t")).toString();
        QString raw;
        QString inlineText;
        bool hasValue = false;
        // Reads up to the end of this cell. Inline text may come in several runs, which are
        // joined; other elements, such as a formula, are passed over. The atEnd test stops the
        // loop on broken markup.
        while (!(reader.isEndElement() && reader.name() == QLatin1String("c")) && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
                raw = reader.readElementText();
                hasValue = true;
            } else if (reader.isStartElement() && reader.name() == QLatin1String("t")) {
                inlineText += reader.readElementText();
                hasValue = true;
            }
        }
        // A cell that carries only formatting has no value and gets no entry.
        if (!key || !hasValue)
            continue;
        QString value;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = raw.toInt(&ok);
            // An index outside the table drops this one cell and not the whole sheet.
            if (!ok || index < 0 || index >= static_cast<int>(shared.size()))
                continue;
            value = shared[static_cast<size_t>(index)];
        } else if (type == QLatin1String("inlineStr")) {
            value = inlineText;
        } else if (type == QLatin1String("b")) {
            value = raw == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            value = raw;
        } else {
            // Cells without a type land here, as a number is the default in the format.
            value = NumberCellText(raw);
        }
        cells[*key] = value;
    }
    // Tested after the loop, so a sheet that breaks off halfway yields an error and not part of
    // its cells.
    if (reader.hasError()) {
        Fail(error, QStringLiteral("The sheet is not well-formed"));
        return std::nullopt;
    }
    return cells;
}

} // namespace sheetreporter
