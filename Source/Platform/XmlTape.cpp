/*
 * Turns a parser's tokens into one run of bytes and reads them back in the same order. Record
 * writes a kind byte and then the fields of that kind through the put helpers, and Cursor::Next
 * takes the same fields in the same order, so a change to one side needs the matching change in
 * the other. Nothing in the bytes marks where a token begins, so a cursor must start at a position
 * that End() gave between two tokens. Names are stored as numbers into the tape's list, which the
 * cursor points into, so the tape must outlive it.
 */
#include "XmlTape.h"

#include <cstring>
#include <iterator>

namespace korrin::xml {

// The recording is a string of bytes: a token is its kind, then its fields.
// Numbers are written seven bits a byte, lowest first, the top bit telling
// that another byte follows. A name is its number in the name list; a text
// is its length times two, plus one when its characters are UTF-16, then
// the characters (one byte each in Latin-1, else two).

void TokenTape::putNumber(std::uint64_t n)
{
    // 300 is written as 0xAC (its low seven bits, 44, with the top bit set) and then 0x02; a
    // number below 128 takes one byte.
    while (n >= 0x80) {
        m_bytes.push_back(static_cast<char>(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    m_bytes.push_back(static_cast<char>(n));
}

void TokenTape::putText(QStringView text)
{
    const char16_t* units = text.utf16();
    const auto size = static_cast<std::size_t>(text.size());
    // The units are OR-ed together, so one comparison tells whether any of them is above 0xFF. "é"
    // (0xE9) gives the header 2 and one byte; "€" (0x20AC) gives the header 3 and two bytes.
    char16_t all = 0;
    for (std::size_t i = 0; i < size; ++i)
        all |= units[i];
    const bool wide = all > 0xFF;
    putNumber(std::uint64_t(size) * 2 + (wide ? 1 : 0));
    const std::size_t at = m_bytes.size();
    if (wide) {
        m_bytes.resize(at + size * 2);
        std::memcpy(m_bytes.data() + at, units, size * 2);
    } else {
        m_bytes.resize(at + size);
        char* out = m_bytes.data() + at;
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<char>(units[i]);
    }
}

void TokenTape::putName(QStringView name)
{
    const qsizetype size = name.size();
    // "id" gives 2 * 31 + 105 * 7 + 100 = 897, slot 1 of 64. Names of equal length, first and last
    // character share a slot, so the name itself is compared before the slot is believed.
    const std::size_t slot =
        size == 0 ? 0 : (std::size_t(size) * 31 + name[0].unicode() * 7 + name[size - 1].unicode()) % std::size(m_recent);
    if (const std::uint32_t recent = m_recent[slot]; recent != 0 && QStringView(m_names[recent - 1]) == name) {
        putNumber(recent - 1);
        return;
    }
    std::uint32_t number = 0;
    if (const auto found = m_nameIndex.constFind(name); found != m_nameIndex.constEnd()) {
        number = found.value();
    } else {
        number = static_cast<std::uint32_t>(m_names.size());
        m_names.push_back(name.toString());
        // The key must view the stored copy, since the characters behind the argument belong to
        // the caller.
        m_nameIndex.insert(QStringView(m_names.back()), number);
    }
    m_recent[slot] = number + 1;
    putNumber(number);
}

void TokenTape::Record(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement: {
        putKind(Kind::Start);
        putName(reader.qualifiedName());
        const QXmlStreamAttributes attributes = reader.attributes();
        putNumber(static_cast<std::uint64_t>(attributes.size()));
        for (const QXmlStreamAttribute& a : attributes) {
            putName(a.qualifiedName());
            putText(a.value());
        }
        break;
    }
    case QXmlStreamReader::EndElement:
        putKind(Kind::End);
        break;
    case QXmlStreamReader::Characters:
        // CDATA is asked for first, so a section of blanks alone is still recorded as CData and
        // not as Blank.
        putKind(reader.isCDATA() ? Kind::CData : reader.isWhitespace() ? Kind::Blank : Kind::Characters);
        putText(reader.text());
        break;
    case QXmlStreamReader::Comment:
        putKind(Kind::Comment);
        putText(reader.text());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        putKind(Kind::Instruction);
        putName(reader.processingInstructionTarget());
        putText(reader.processingInstructionData());
        break;
    case QXmlStreamReader::EntityReference:
        putKind(Kind::EntityReference);
        putName(reader.name());
        break;
    // No byte is written here, so End() stays where it was.
    default:
        break;
    }
}

std::uint64_t TokenTape::Cursor::number()
{
    const std::vector<char>& bytes = m_tape.m_bytes;
    std::uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[m_at++]);
        n |= std::uint64_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return n;
    }
}

QString TokenTape::Cursor::text()
{
    const std::uint64_t header = number();
    const auto size = static_cast<qsizetype>(header / 2);
    const char* from = m_tape.m_bytes.data() + m_at;
    if (header & 1) {
        QString out(size, Qt::Uninitialized);
        // Copied bytewise because the characters may start at an odd offset, where they could not
        // be read as char16_t in place.
        std::memcpy(out.data(), from, static_cast<std::size_t>(size) * 2);
        m_at += static_cast<std::size_t>(size) * 2;
        return out;
    }
    m_at += static_cast<std::size_t>(size);
    if (size == 0 || size > kShortText)
        return QString::fromLatin1(from, size);
    std::size_t hash = static_cast<std::size_t>(size);
    for (qsizetype i = 0; i < size; ++i)
        hash = hash * 31 + static_cast<unsigned char>(from[i]);
    QString& recent = m_recent[hash % kRecentTexts];
    // Read without detaching: the text is shared with the nodes made of it.
    const QChar* kept = recent.constData();
    bool same = recent.size() == size;
    for (qsizetype i = 0; same && i < size; ++i)
        same = kept[i].unicode() == static_cast<unsigned char>(from[i]);
    // A different text in the slot is replaced; strings returned from it earlier keep their own
    // characters.
    if (!same)
        recent = QString::fromLatin1(from, size);
    return recent;
}

TokenTape::Kind TokenTape::Cursor::Next()
{
    // The end is not checked here: ask AtEnd() before each call. Fields that a kind does not carry
    // keep the values of an earlier token, so after End, Name() is not the name of the element
    // closed.
    const auto kind = static_cast<Kind>(m_tape.m_bytes[m_at++]);
    switch (kind) {
    case Kind::Start: {
        m_name = &m_tape.m_names[number()];
        const std::uint64_t count = number();
        m_attributes.clear();
        for (std::uint64_t i = 0; i < count; ++i) {
            // The name is read in a statement of its own because both calls advance the cursor and
            // the name's number stands before the value.
            const QString* name = &m_tape.m_names[number()];
            m_attributes.emplace_back(name, text());
        }
        break;
    }
    case Kind::End:
        break;
    case Kind::Characters:
    case Kind::Blank:
    case Kind::CData:
    case Kind::Comment:
        m_text = text();
        break;
    case Kind::Instruction:
        m_name = &m_tape.m_names[number()];
        m_text = text();
        break;
    case Kind::EntityReference:
        m_name = &m_tape.m_names[number()];
        break;
    }
    return kind;
}

} // namespace korrin::xml
