// A generated file whose generated part stands between two marker lines,
// "// //start engine code" and "// //end engine code", each a line of its
// own. The part is replaced in place; everything outside it is kept, and
// stubs are added after it, each under its own marker line, only when that
// line is missing. Lines are compared whole (blanks around them aside), so
// one marker never stands for another that merely contains it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korrin::panelcomposer {

class MarkedFile {
public:
    static const QString kStartMarker;
    static const QString kEndMarker;

    // The file `fileName` as it stands (`text`; a null text for a file that
    // does not exist yet). Fails, with `error` naming the file and the
    // reason, for an existing file without the marker lines (another file
    // bears the name) or with marker lines out of order or repeated.
    static std::optional<MarkedFile> Read(const QString& fileName, const QString& text, QString& error);

    // Puts `block` (the lines between the markers) in place of the generated
    // part; a new file gets it, with its markers, at the top.
    void SetBlock(const QStringList& block);
    // Whether one of the file's lines is `line`.
    bool HasLine(const QString& line) const;
    // Inserts lines after the end marker, after those inserted before.
    void AddAfterBlock(const QStringList& lines);

    // The file's text, with the line breaks it had (new files: '\n').
    QString Text() const;

private:
    MarkedFile() = default;

    QStringList m_lines;
    int m_start = -1;
    int m_end = -1;
    int m_insertAt = 0;
    QString m_newline = QStringLiteral("\n");
    bool m_finalNewline = true;
};

} // namespace korrin::panelcomposer
