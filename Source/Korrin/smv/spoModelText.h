// The text of a model being written. The model writer opens one while it
// writes a model; every writer of next-state blocks (spoSMVTrans) appends
// its lines to the text that is open, so the blocks come out in the order
// in which the writer calls for them. The text is built in memory and saved
// once by whoever opened it.
//
// Lines end in LF. Clause lines inside a "case" block are indented by
// kClauseIndent (the checkers ignore leading white space).
#pragma once

#include <QString>
#include <QStringList>

namespace korrin {

class spoModelText {
public:
    static constexpr const char* kClauseIndent = "    ";

    const QString& Text() const { return m_text; }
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
    // The line as a clause line of a block.
    static QString Clause(const QString& line) { return QLatin1String(kClauseIndent) + line; }

private:
    QString m_text;
};

} // namespace korrin
