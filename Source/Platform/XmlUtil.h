// Helpers over QDomDocument for the program's XML files.
//
// Readers take a value from the first descendant element of its name (a
// depth-first walk that stops at the first match), list items from child
// elements only (comments and text are not items), Booleans as "True" or
// "False" in any letter case or as a number. Writers produce exactly the
// document's text: no declaration and no whitespace unless the document
// holds them.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>
#include <vector>

namespace korrin::xml {

// The first element named `name` below `parent` (not `parent` itself), in
// document order; a null element when there is none.
QDomElement FirstDescendant(const QDomNode& parent, const QString& name);

// The text of the first descendant named `name`, or `fallback` when missing.
QString DescendantText(const QDomNode& parent, const QString& name,
                       const QString& fallback = QString());
bool HasDescendant(const QDomNode& parent, const QString& name);

// The child elements of `parent` in document order.
std::vector<QDomElement> ChildElements(const QDomNode& parent);

// "True"/"False" (any case) or a number (0 is False, any other True).
std::optional<bool> ParseBool(const QString& text);
QString BoolText(bool value);

// A decimal integer, surrounding spaces allowed.
std::optional<int> ParseInt(const QString& text);
std::optional<double> ParseDouble(const QString& text);
QString NumberText(long long value);

// Reading values from the first descendant of a name, with a fallback for a
// missing element or an unreadable text.
bool DescendantBool(const QDomNode& parent, const QString& name, bool fallback);
int DescendantInt(const QDomNode& parent, const QString& name, int fallback);

// Appends <name>text</name> to `parent` and returns the new element.
QDomElement AppendText(QDomDocument& doc, QDomNode& parent, const QString& name,
                       const QString& text);
QDomElement AppendBool(QDomDocument& doc, QDomNode& parent, const QString& name, bool value);
QDomElement AppendNumber(QDomDocument& doc, QDomNode& parent, const QString& name,
                         long long value);

// The deepest element nesting a loaded document may have. No file of the
// program comes near it; a deeper text is refused before the document is
// built, since building it takes time that grows with the square of the depth.
inline constexpr int kMaxNestingDepth = 500;
// The largest file LoadFile reads.
inline constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;

// The outcome of loading a document: the document, or an error text that
// names the file (or "text"), the line and the column.
struct LoadResult {
    QDomDocument document;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Both refuse a text nested deeper than kMaxNestingDepth. LoadFile reads
// only a regular file (not a device, pipe or folder) of at most
// kMaxFileSize bytes.
LoadResult LoadText(const QString& text);
LoadResult LoadFile(const QString& path);

// The document's text exactly as it stands (no indentation added).
QString DocumentText(const QDomDocument& doc);
QString ElementText(const QDomElement& element);

// Writes `text` to `path` as UTF-8 through a temporary file that replaces
// the target only when everything was written, so a failed save leaves the
// previous file intact. Returns an error text naming the file, empty on
// success. SaveBytes writes any content the same way.
QString SaveText(const QString& path, const QString& text);
QString SaveBytes(const QString& path, const QByteArray& data);
QString SaveDocument(const QString& path, const QDomDocument& doc);

} // namespace korrin::xml
