// A compact recording of the tokens a parser read, to be read back in order
// later without parsing the text again: the loader records the children of
// streamed lists while it parses a file, and builds each child from the
// recording when a reader walks the list.
//
// Names are kept once each; a text is kept as Latin-1 when every character
// fits, else as UTF-16, so the recording stays near the size of the text.
#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <QHash>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

namespace korrin::xml {

class TokenTape {
public:
    enum class Kind : std::uint8_t {
        Start,           // Name(), then Attributes()
        End,
        Characters,      // Text(): text that is not white space alone
        Blank,           // Text(): white space alone
        CData,           // Text()
        Comment,         // Text()
        Instruction,     // Name(): the target; Text(): the data
        EntityReference, // Name()
    };

    // Records the reader's current token. Tokens outside an element (the
    // document's start and end, a document type) are not recorded.
    void Record(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token);
    // Where the next token recorded will stand.
    std::size_t End() const { return m_bytes.size(); }
    // Room for a recording of about `bytes` bytes, taken before the first
    // token: a recording that grows by steps holds two copies of itself at
    // each step, while room never written to costs no memory.
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

    // Reads the tokens recorded between two positions, in order.
    class Cursor {
    public:
        Cursor(const TokenTape& tape, std::size_t from, std::size_t to) : m_tape(tape), m_at(from), m_to(to) {}
        bool AtEnd() const { return m_at >= m_to; }
        // The next token's kind; its fields are read into the cursor.
        Kind Next();
        const QString& Name() const { return *m_name; }
        const QString& Text() const { return m_text; }
        const std::vector<std::pair<const QString*, QString>>& Attributes() const { return m_attributes; }

    private:
        std::uint64_t number();
        QString text();

        // Short texts read lately, by a few of their characters: values
        // repeat ("True", "0"), and a repeated one shares its characters.
        static constexpr std::size_t kRecentTexts = 128;
        static constexpr qsizetype kShortText = 16;
        QString m_recent[kRecentTexts];

        const TokenTape& m_tape;
        std::size_t m_at;
        std::size_t m_to;
        const QString* m_name = nullptr;
        QString m_text;
        std::vector<std::pair<const QString*, QString>> m_attributes;
    };

private:
    void putNumber(std::uint64_t n);
    void putText(QStringView text);
    void putName(QStringView name);
    void putKind(Kind kind) { m_bytes.push_back(static_cast<char>(kind)); }

    std::vector<char> m_bytes;
    std::vector<QString> m_names;
    // Views of the names above (a moved QString keeps its characters).
    QHash<QStringView, std::uint32_t> m_nameIndex;
    // The numbers of names met lately, by a few of their characters (one
    // more than the number; 0 for none): most tags repeat a name met a
    // moment ago.
    std::uint32_t m_recent[64] = {};
};

} // namespace korrin::xml
