// The text of a model being written. The model writer opens one while it
// writes a model; every writer of next-state blocks (spoSMVTrans) appends
// its lines to the text that is open, so the blocks come out in the order
// in which the writer calls for them. The text is built in memory, as the
// UTF-8 the file holds (a model of a hundred charts runs to megabytes), and
// saved once by whoever opened it.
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
    void AddLine(const QString& line);

    // While an Open lives, Write appends to `text`; the text open before is
    // open again when it ends.
    class Open {
    public:
        explicit Open(spoModelText& text);
        ~Open();
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        spoModelText* m_previous;
    };

    // The open text; null when none is open.
    static spoModelText* Current();
    // Appends the lines to the open text. With none open nothing is kept,
    // and the slip is reported as an internal error.
    static void Write(const QStringList& lines);
    // Appends text already made of whole lines, as UTF-8.
    static void WriteBytes(const QByteArray& lines);
    // The line as a clause line of a block.
    static QString Clause(const QString& line) { return QLatin1String(kClauseIndent) + line; }

private:
    void grow(qsizetype more);

    QByteArray m_bytes;
};

} // namespace korrin
