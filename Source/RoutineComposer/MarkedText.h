// A generated source file whose generated part stands between two marker
// lines, "// //start engine code" and "// //end engine code", each a line
// of its own. The part is replaced in place and everything outside it is
// kept; new text may be added right after it. Marker lines are compared
// whole (blanks around them aside).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korrin::routinecomposer {

class MarkedText {
public:
    static const QString kStartMarker;
    static const QString kEndMarker;

    // The file's text as it stands; a null text for a file not written
    // yet. Fails, with `error` saying why, for a text without the two
    // marker lines (another file bears the name) or with them repeated or
    // out of order.
    static std::optional<MarkedText> Read(const QString& text, QString& error);

    // Puts `block` (the lines between the markers) in place of the
    // generated part; a new file gets it, with its markers, at the top.
    void SetBlock(const QStringList& block);
    // The file's text outside the generated part, lines joined by "\n".
    QString Outside() const;
    // Inserts lines right after the end marker, after those inserted
    // there before.
    void AddAfterBlock(const QStringList& lines);

    // The file's text, with the line breaks it had (a new file's "\n").
    QString Text() const;

private:
    MarkedText() = default;

    QStringList m_lines;
    int m_start = -1;
    int m_end = -1;
    int m_insertAt = 0;
    QString m_newline = QStringLiteral("\n");
    bool m_finalNewline = true;
};

} // namespace korrin::routinecomposer
