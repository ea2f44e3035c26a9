// A model checker's answer text, read line by line: lines end with LF or
// CR LF and come without their line end, so closing lines and patterns are
// compared on the text alone. Only a regular file of at most
// xml::kMaxFileSize bytes is read: a device or a pipe could be endless.
//
// The static helpers are the rules the readers of the answer share:
// patterns of pieces in order, state headers and "name = value" lines.
#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

#include <initializer_list>

namespace korrin {

class clsCounterExampleText {
public:
    // False when the file is missing, not a regular file, too large or
    // cannot be opened.
    bool Open(const QString& path);
    // Whether the file holds no byte at all.
    bool IsEmpty() const { return m_size == 0; }
    bool AtEnd() const { return m_file.atEnd(); }
    // The next line without its line end; empty at the end.
    QString ReadLine();

    // Whether the line holds the pieces in this order, letter case exact:
    // the pattern "*specification*is false*" is {"specification", "is false"}.
    static bool Matches(QStringView line, std::initializer_list<QStringView> pieces);
    // A false verdict: "specification ... is false" (CMU SMV's wording, and
    // NuSMV's for a SPEC) or "invariant ... is false" (NuSMV's for an
    // INVARSPEC).
    static bool IsFalseVerdict(QStringView line);
    // The line that closes a counter-example: exactly "-- ### end of the
    // execution sequence ###" (the bundled checker's) or "###", blanks
    // around it aside. No line of a state can be either, whatever the
    // names of the model hold: a state line assigns a value to a name.
    static bool IsClosingLine(QStringView line);
    // A line that starts with "State" or "state", or NuSMV's header
    // "-> State: 1.2 <-" after any blanks.
    static bool IsStateHeader(QStringView line);
    // A line "name = value": split at its first " = ", both sides trimmed.
    // False for a line without " = ".
    static bool SplitAssignment(const QString& line, QString& name, QString& value);

private:
    QFile m_file;
    qint64 m_size = 0;
};

} // namespace korrin
