// The text of a model being written. The model writer makes one for each
// model it writes and hands it to every routine that writes part of it; the
// writers of next-state blocks (spoSMVTrans) are made with the text they
// append to, so the blocks come out in the order in which the writer calls
// for them. The text is built in memory, as the UTF-8 the file holds (a
// model of a hundred charts runs to megabytes), and saved once by whoever
// made it.
//
// Lines end in LF. Clause lines inside a "case" block are indented by
// kClauseIndent (the checkers ignore leading white space).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korrin {

class spoModelText {
public:
    static constexpr const char* kClauseIndent = "    ";

    QString Text() const { return QString::fromUtf8(m_bytes); }
    // The text as UTF-8.
    const QByteArray& Bytes() const { return m_bytes; }
    // Appends the line and its line end.
    void AddLine(const QString& line);
    // Appends the lines, each with its line end.
    void Write(const QStringList& lines);
    // Appends text already made of whole lines, as UTF-8.
    void WriteBytes(const QByteArray& lines);
    // The line as a clause line of a block.
    static QString Clause(const QString& line) { return QLatin1String(kClauseIndent) + line; }

private:
    void grow(qsizetype more);

    QByteArray m_bytes;
};

} // namespace korrin
