// A check that runs over XML text ahead of the parser, piece by piece, and
// refuses two kinds of markup before the parser reads them:
// - an element with more attributes than a bound: a parser compares every
//   attribute of an element with every other one, so its time grows with the
//   square of their number (80,000 attributes, a 789 KB text, take it about
//   twenty seconds); no element of the program's texts has more than a few;
// - a document type with declarations of its own (`<!DOCTYPE a [ ... ]>`):
//   its attribute defaults and entities add attributes and elements that
//   this check cannot see, and no text of the program holds one.
// The check looks only at the characters that delimit markup (< > = quotes
// ! ? - [ ]), so it works on UTF-8 bytes and on UTF-16 code units alike. Its
// time is linear in the text and its memory constant. It does not judge
// whether the text is well-formed: that is the parser's task, and a text the
// parser accepts is read here exactly as the parser reads it.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace korrin::contract {

// The most attributes one element may have.
inline constexpr int kMaxXmlAttributes = 64;

// Whether XML 1.0 can carry the character at all, as text or as a
// reference: not the control characters other than tab, line feed and
// carriage return, not a surrogate, not U+FFFE or U+FFFF.
constexpr bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

template <typename Char>
class XmlMarkupCheck {
public:
    explicit XmlMarkupCheck(int maxAttributes = kMaxXmlAttributes) : m_max(maxAttributes) {}

    // Checks the next piece of the text; false once something was refused
    // (then for every later piece too).
    bool Feed(const Char* text, std::size_t size)
    {
        // The common course of markup is followed here in runs: text up to
        // the next "<", an end tag up to its ">", a start tag's name up to
        // what ends it. Anything else goes one unit at a time through step,
        // which the runs agree with unit for unit.
        std::size_t i = 0;
        while (i < size && m_refusal.empty()) {
            std::size_t run = i;
            switch (m_state) {
            case State::Text:
                while (run < size && text[run] != Char('<') && text[run] != Char('\n'))
                    ++run;
                m_column += static_cast<long long>(run - i);
                i = run;
                if (i < size && text[i] == Char('<')) {
                    ++m_column;
                    m_state = State::Open;
                    m_markupLine = m_line;
                    m_markupColumn = m_column;
                    ++i;
                    continue;
                }
                break;
            case State::Open:
                if (text[i] == Char('/')) {
                    ++m_column;
                    m_state = State::Skip;
                    ++i;
                    continue;
                }
                if (text[i] != Char('!') && text[i] != Char('?')) {
                    // A start tag: its first unit is read as a part of it.
                    startTag();
                    continue;
                }
                break;
            case State::Skip:
                // Units above ">" (the letters of a name) are passed over
                // with a single comparison.
                while (run < size && (unit(text[run]) > '>' || (text[run] != Char('>') && text[run] != Char('\n'))))
                    ++run;
                m_column += static_cast<long long>(run - i);
                i = run;
                if (i < size && text[i] == Char('>')) {
                    ++m_column;
                    m_state = State::Text;
                    ++i;
                    continue;
                }
                break;
            case State::Tag:
                if (m_inName && m_quote == 0) {
                    while (run < size && !endsName(unit(text[run])))
                        ++run;
                    for (std::size_t k = i; k < run && m_nameUnits < kNameUnits; ++k)
                        m_nameUnit[m_nameUnits++] = unit(text[k]);
                    m_column += static_cast<long long>(run - i);
                    i = run;
                    if (i < size && text[i] == Char('>')) {
                        ++m_column;
                        m_inName = false;
                        m_state = State::Text;
                        ++i;
                        continue;
                    }
                }
                break;
            default:
                break;
            }
            if (i < size)
                step(unit(text[i++]));
        }
        return m_refusal.empty();
    }

    bool Refused() const { return !m_refusal.empty(); }
    // What was refused, as a sentence without line and column ("the element
    // <Run> has more than 64 attributes"); empty while nothing was.
    const std::string& Refusal() const { return m_refusal; }
    // Where the refused markup starts: line and column, both from 1.
    long long Line() const { return m_markupLine; }
    long long Column() const { return m_markupColumn; }

private:
    enum class State { Text, Open, Bang, Comment, CData, Instruction, Skip, Tag, DocType };

    static bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // What ends an element's name in its start tag.
    static bool endsName(char32_t c) { return c <= '>' && (isSpace(c) || c == '/' || c == '>' || c == '='); }
    static char32_t unit(Char c) { return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c)); }

    void refuse(std::string text) { m_refusal = std::move(text); }

    // The element's name for the message: its first 40 units, kept as they
    // come and made into UTF-8 only for a refusal; m_nameUnits counts those kept.
    static constexpr int kNameUnits = 40;
    void keepNameUnit(char32_t c)
    {
        if (m_nameUnits < kNameUnits)
            m_nameUnit[m_nameUnits++] = c;
    }

    std::string name() const
    {
        std::string out;
        for (int i = 0; i < m_nameUnits; ++i) {
            const char32_t c = m_nameUnit[i];
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (sizeof(Char) == 1) {
                out += static_cast<char>(c); // a byte of UTF-8
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0xD800 || c > 0xDFFF) {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    void step(char32_t c)
    {
        if (c == '\n') {
            ++m_line;
            m_column = 0;
        } else {
            ++m_column;
        }
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                m_state = State::Open;
                m_markupLine = m_line;
                m_markupColumn = m_column;
            }
            break;
        case State::Open:
            if (c == '!') {
                m_state = State::Bang;
                m_bang.clear();
            } else if (c == '?') {
                m_state = State::Instruction;
                m_count = 0;
            } else if (c == '/') {
                m_state = State::Skip;
            } else {
                startTag();
                tag(c);
            }
            break;
        case State::Bang:
            bang(c);
            break;
        case State::Comment:
            closedByTwice('-', c); // "-->"
            break;
        case State::CData:
            closedByTwice(']', c); // "]]>"
            break;
        case State::Instruction:
            // Ends at "?>".
            if (c == '>' && m_count > 0)
                m_state = State::Text;
            m_count = c == '?' ? 1 : 0;
            break;
        case State::Skip:
            if (c == '>')
                m_state = State::Text;
            break;
        case State::Tag:
            tag(c);
            break;
        case State::DocType:
            if (m_quote != 0) {
                if (c == m_quote)
                    m_quote = 0;
            } else if (c == '"' || c == '\'') {
                m_quote = c;
            } else if (c == '[') {
                refuse("the document type holds declarations of its own, which the program does not read");
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        }
    }

    void startTag()
    {
        m_state = State::Tag;
        m_count = 0;
        m_quote = 0;
        m_nameUnits = 0;
        m_inName = true;
    }

    // A comment or CDATA section ends at `mark` twice (or more) and ">".
    void closedByTwice(char32_t mark, char32_t c)
    {
        if (c == mark)
            ++m_count;
        else if (c == '>' && m_count >= 2)
            m_state = State::Text;
        else
            m_count = 0;
    }

    // After "<!": a comment, a CDATA section, a document type, or another
    // declaration (which a parser refuses outside a document type).
    void bang(char32_t c)
    {
        m_bang += c < 0x80 ? static_cast<char>(c) : '\0';
        const std::string comment = "--";
        const std::string cdata = "[CDATA[";
        const std::string doctype = "DOCTYPE";
        if (m_bang == comment) {
            m_state = State::Comment;
            m_count = 0;
        } else if (m_bang == cdata) {
            m_state = State::CData;
            m_count = 0;
        } else if (m_bang == doctype) {
            m_state = State::DocType;
            m_quote = 0;
        } else if (comment.compare(0, m_bang.size(), m_bang) != 0 && cdata.compare(0, m_bang.size(), m_bang) != 0
                   && doctype.compare(0, m_bang.size(), m_bang) != 0) {
            m_state = c == '>' ? State::Text : State::Skip;
        }
    }

    // Inside a start tag: its name, then attributes, each with one "="
    // outside quoted values.
    void tag(char32_t c)
    {
        if (m_quote != 0) {
            if (c == m_quote)
                m_quote = 0;
            return;
        }
        if (m_inName) {
            if (!endsName(c)) {
                keepNameUnit(c);
                return;
            }
            m_inName = false;
        }
        if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '=') {
            if (++m_count > m_max)
                refuse("the element <" + name() + "> has more than " + std::to_string(m_max) + " attributes");
        } else if (c == '>') {
            m_state = State::Text;
        }
    }

    int m_max;
    State m_state = State::Text;
    int m_count = 0;
    char32_t m_quote = 0;
    bool m_inName = false;
    int m_nameUnits = 0;
    char32_t m_nameUnit[kNameUnits] = {};
    std::string m_bang;
    std::string m_refusal;
    long long m_line = 1;
    long long m_column = 0;
    long long m_markupLine = 1;
    long long m_markupColumn = 1;
};

} // namespace korrin::contract
