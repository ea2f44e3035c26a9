// The generated files of the composer tools.
//
// A marked file's generated part stands between two marker lines,
// "// //start engine code" and "// //end engine code", each a line of its
// own. The part is replaced in place; everything outside it is kept, and
// stubs are added after it only when they are missing. Lines are compared
// whole (blanks around them aside), so one marker never stands for another
// that merely contains it.
//
// A file written whole instead begins with the tool's sign line (SignLine);
// an existing file without it is another file that bears the name, and is
// not written over.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korrin::composer {

class MarkedFile {
public:
    static const QString kStartMarker;
    static const QString kEndMarker;

    // The file `fileName` as it stands (`text`; a null text for a file that
    // does not exist yet). Fails, with `error` naming the file and the
    // reason, for an existing file without the marker lines (another file
    // bears the name; it is not one `tool` wrote) or with marker lines out
    // of order or repeated.
    static std::optional<MarkedFile> Read(const QString& tool, const QString& fileName, const QString& text,
                                          QString& error);

    // Puts `block` (the lines between the markers) in place of the generated
    // part; a new file gets it, with its markers, at the top.
    void SetBlock(const QStringList& block);
    // Whether one of the file's lines is `line`.
    bool HasLine(const QString& line) const;
    // The file's lines outside the generated part, joined by "\n".
    QString Outside() const;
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

// The first line of a file `tool` writes whole, behind the comment mark
// ("//" or "#").
QString SignLine(const QString& tool, const QString& comment);

// Why the existing file `fileName` (`text`; null when there is none) may
// not be written anew by `tool`: its first line is not `signLine`. Empty
// when it may.
QString SignProblem(const QString& tool, const QString& fileName, const QString& text, const QString& signLine);

} // namespace korrin::composer
