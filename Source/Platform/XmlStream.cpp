/*
 * Feeds an XML text to QXmlStreamReader in checked pieces and hands its tokens on. ReadNext
 * settles the encoding on its first call, then keeps the parser supplied: nextPiece decodes and
 * tests the surrogates, feed passes the piece through the markup check and only then to the
 * parser. The first error recorded stays, and makes each later ReadNext return Invalid. Once the
 * parser reports the end of the document, checkTrailing goes over the input it was not given.
 */
#include "XmlStream.h"

#include "XmlMarkupCheck.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <optional>

namespace korrin::xml {

namespace {

// The parser is handed the text in pieces of this many characters, and is
// kept at least this far ahead of where it reads: it takes the end of what
// it was given after the document element for the end of the text.
constexpr qsizetype kPiece = 64 * 1024;

// Both spellings count in whatever case, "UTF8" as well as "Utf-8". An empty name does not, so
// callers test for it apart.
bool isUtf8Name(const QByteArray& name)
{
    const QByteArray n = name.toLower();
    return n == "utf-8" || n == "utf8";
}

// The encoding named by an XML declaration at the very start of the bytes;
// empty when there is none or it names none.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    // A declaration that does not close by byte 1024 counts as none, and start then takes the text
    // as UTF-8.
    if (end < 0 || end > 1024)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    // Steps over the eight letters of "encoding". With encoding = 'latin1' the spaces around the
    // equals sign are skipped, the single quote becomes the closing mark to look for, and latin1
    // is returned.
    at += 8;
    auto skipSpace = [&declaration, &at] {
        while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' || declaration[at] == '\n'
                                           || declaration[at] == '\r'))
            ++at;
    };
    skipSpace();
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    skipSpace();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at++];
    const qsizetype close = declaration.indexOf(quote, at);
    if (close < 0)
        return {};
    return declaration.mid(at, close - at);
}

// Whether a unit of the text is a surrogate (U+D800 to U+DFFF), looked at
// four units at a time: a unit is one when its top five bits are 11011.
bool holdsSurrogate(const char16_t* units, qsizetype size)
{
    // Each constant repeats one 16-bit value four times, so the order in which the machine lays
    // the units in the word makes no difference.
    constexpr std::uint64_t kTop = 0xF800F800F800F800ULL;
    constexpr std::uint64_t kSurrogate = 0xD800D800D800D800ULL;
    constexpr std::uint64_t kOnes = 0x0001000100010001ULL;
    constexpr std::uint64_t kHigh = 0x8000800080008000ULL;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint64_t word = 0;
        // Copied rather than read through a cast pointer, as the units need not lie on an
        // eight-byte boundary.
        std::memcpy(&word, units + i, sizeof word);
        // A unit of `z` is zero exactly where a surrogate stands.
        const std::uint64_t z = (word & kTop) ^ kSurrogate;
        // Taking 1 from a zero unit sets its top bit, and ~z keeps that bit only where it was
        // clear before. For U+D83D z is 0, which gives 0x8000; for 'A' z is 0xD800, which gives 0.
        // A borrow out of a zero unit can only add to a hit that is already there.
        if (((z - kOnes) & ~z & kHigh) != 0)
            return true;
    }
    // Up to three units are left when the size is no multiple of four.
    for (; i < size; ++i) {
        if ((units[i] & 0xF800) == 0xD800)
            return true;
    }
    return false;
}

} // namespace

struct GuardedStream::Private {
    // As the document builder of QDom reads by default: prefixes are part
    // of the names, and declaring them is not required.
    Private() { reader.setNamespaceProcessing(false); }

    QByteArray bytes;
    QString text;
    // Tells which of `bytes` and `text` holds the input; `position` counts in the units of that
    // one.
    bool isText = false;
    Encoding encoding = Encoding::Declared;
    QString source;

    bool started = false;
    std::optional<QStringDecoder> decoder;
    QString encodingName;
    qsizetype position = 0; // the next unread byte, or character of `text`
    qsizetype fed = 0;      // characters handed to the parser
    QChar heldHighSurrogate;
    QXmlStreamReader reader;
    contract::XmlMarkupCheck<char16_t> check{kMaxAttributes};
    int depth = 0;
    // Set at an end tag, so that Depth still counts the closing element while the caller looks at
    // it. A caller that notes the depth at a start tag can thus know the matching end tag by the
    // same depth, as the recording of streamed lists does.
    bool closeOnNext = false;
    bool trailingChecked = false;
    QString error;

    qsizetype inputSize() const { return isText ? text.size() : bytes.size(); }
    bool inputLeft() const { return position < inputSize() || !heldHighSurrogate.isNull(); }

    // Keeps the first reason and drops later ones, so a general message cannot replace a more
    // exact one.
    void fail(qint64 line, qint64 column, const QString& reason)
    {
        if (error.isEmpty())
            error = QStringLiteral("%1: line %2, column %3: %4").arg(source).arg(line).arg(column).arg(reason);
    }
    // The position is the parser's own; the markup check brings its own line and column through
    // fail instead.
    void failHere(const QString& reason) { fail(reader.lineNumber(), reader.columnNumber(), reason); }

    void start();
    QString nextPiece();
    bool feed();
    void checkTrailing();
};

void GuardedStream::Private::start()
{
    started = true;
    if (isText)
        return;
    // A byte order mark, or a first '<' laid out as UTF-16 or UTF-32, settles the encoding, and
    // the declaration is then not consulted.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    const QByteArray declared = marked ? QByteArray() : declaredEncoding(bytes);
    if (encoding == Encoding::Utf8Only) {
        if ((marked && *marked != QStringConverter::Utf8) || (!declared.isEmpty() && !isUtf8Name(declared))) {
            fail(1, 1,
                 QStringLiteral("the text declares the encoding %1; it must be UTF-8")
                     .arg(marked ? QString::fromLatin1(QStringConverter::nameForEncoding(*marked))
                                 : QString::fromLatin1(declared)));
            return;
        }
        decoder.emplace(QStringConverter::Utf8);
    } else if (marked) {
        decoder.emplace(*marked);
    } else if (!declared.isEmpty() && !isUtf8Name(declared)) {
        decoder.emplace(declared.constData());
        // A name Qt has no converter for leaves the decoder invalid; it must be refused before
        // nextPiece decodes with it.
        if (!decoder->isValid()) {
            fail(1, 1, QStringLiteral("the encoding %1 is not one the program reads").arg(QString::fromLatin1(declared)));
            return;
        }
    } else {
        decoder.emplace(QStringConverter::Utf8);
    }
    encodingName = marked ? QString::fromLatin1(QStringConverter::nameForEncoding(*marked))
                          : (declared.isEmpty() || isUtf8Name(declared) ? QStringLiteral("UTF-8")
                                                                        : QString::fromLatin1(declared));
}

QString GuardedStream::Private::nextPiece()
{
    QString piece;
    if (!heldHighSurrogate.isNull()) {
        piece += heldHighSurrogate;
        heldHighSurrogate = QChar();
    }
    if (isText) {
        piece += text.mid(position, kPiece);
        // mid stops at the end of the text by itself, but the position must not pass it, as it is
        // compared with the size below and in inputLeft.
        position = qMin(position + kPiece, text.size());
    } else {
        const qsizetype n = qMin(kPiece, bytes.size() - position);
        // The decoder keeps its state between calls, so a character whose bytes lie on both sides
        // of a cut is completed by the next piece.
        piece += decoder->decode(QByteArrayView(bytes.constData() + position, n));
        position += n;
        // A character cut off at the end is reported only when the decoder
        // meets the next byte: give it one.
        if (!decoder->hasError() && position == bytes.size()) {
            const QString probe = decoder->decode(QByteArrayView("\n", 1));
            Q_UNUSED(probe);
        }
        if (decoder->hasError()) {
            failHere(QStringLiteral("the text is not valid %1").arg(encodingName));
            // Callers tell a failure by `error`, not by the empty piece.
            return {};
        }
    }
    // A surrogate pair cut by the piece's end waits for the next piece.
    if (!piece.isEmpty() && piece.back().isHighSurrogate() && position < inputSize()) {
        // With a pair at characters 65535 and 65536 the first piece shrinks to 65535 characters
        // and the second begins with the high half. At the end of the input the half stays in the
        // piece, and the test below refuses it.
        heldHighSurrogate = piece.back();
        piece.chop(1);
    }
    // Most pieces hold no surrogate at all: looked for first, in one sweep.
    const bool surrogates = holdsSurrogate(reinterpret_cast<const char16_t*>(piece.constData()), piece.size());
    for (qsizetype i = 0; surrogates && i < piece.size(); ++i) {
        const QChar c = piece[i];
        // A high half needs a low one right after it, a low half a high one right before it. The
        // piece's ends can count as having no neighbour because split pairs were held back above.
        const bool paired = c.isHighSurrogate() ? i + 1 < piece.size() && piece[i + 1].isLowSurrogate()
                                                : !c.isLowSurrogate() || (i > 0 && piece[i - 1].isHighSurrogate());
        if (!paired) {
            failHere(QStringLiteral("the text holds a lone surrogate (U+%1)")
                         .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
            return {};
        }
    }
    return piece;
}

bool GuardedStream::Private::feed()
{
    if (!error.isEmpty() || !inputLeft())
        return false;
    const QString piece = nextPiece();
    if (!error.isEmpty())
        return false;
    // The check comes before addData, so the parser never receives a piece that was refused.
    if (!check.Feed(reinterpret_cast<const char16_t*>(piece.utf16()), static_cast<std::size_t>(piece.size()))) {
        fail(check.Line(), check.Column(), QString::fromStdString(check.Refusal()));
        return false;
    }
    reader.addData(piece);
    fed += piece.size();
    return true;
}

// After the document element only white space, comments and processing
// instructions may follow. The parser judges what it was given; what lies
// beyond it is looked at here, piece by piece.
void GuardedStream::Private::checkTrailing()
{
    trailingChecked = true;
    // Both variables outlive a piece, so a comment or instruction may run across a cut. `count`
    // tells how much of the comment's opening was met in Open, the dashes in a row in Comment, and
    // whether the last character was a question mark in Instruction.
    enum class In { Space, Open, Comment, Instruction } in = In::Space;
    int count = 0;
    while (error.isEmpty() && inputLeft()) {
        // Taken from nextPiece and not through feed, as the parser has finished; the encoding and
        // the surrogates are still judged.
        const QString piece = nextPiece();
        for (const QChar c : piece) {
            switch (in) {
            case In::Space:
                if (c == QLatin1Char('<')) {
                    in = In::Open;
                    count = 0;
                } else if (!c.isSpace()) {
                    failHere(QStringLiteral("Extra content at end of document."));
                    return;
                }
                break;
            case In::Open:
                // "<?" or "<!--".
                if (count == 0 && c == QLatin1Char('?')) {
                    in = In::Instruction;
                } else if (c == QLatin1Char('!') && count == 0) {
                    count = 1;
                } else if (c == QLatin1Char('-') && (count == 1 || count == 2)) {
                    // The '!' made the count 1 and two dashes take it to 3. It restarts at 0, so
                    // the dashes that open a comment cannot also close it.
                    if (++count == 3) {
                        in = In::Comment;
                        count = 0;
                    }
                } else {
                    failHere(QStringLiteral("Extra content at end of document."));
                    return;
                }
                break;
            case In::Comment:
                if (c == QLatin1Char('-'))
                    ++count;
                else if (c == QLatin1Char('>') && count >= 2)
                    in = In::Space;
                else
                    count = 0;
                break;
            case In::Instruction:
                // The question mark that opened the instruction does not count towards its close,
                // since `count` is still 0 after it.
                if (c == QLatin1Char('>') && count > 0)
                    in = In::Space;
                count = c == QLatin1Char('?') ? 1 : 0;
                break;
            }
        }
    }
    // Input that runs out inside a comment or an instruction, or right after a '<', is refused.
    if (error.isEmpty() && in != In::Space)
        failHere(QStringLiteral("Premature end of document."));
}

// Nothing is decoded here: a refused encoding shows at the first ReadNext.
GuardedStream::GuardedStream(const QByteArray& bytes, Encoding encoding, const QString& source)
    : d(std::make_unique<Private>())
{
    d->bytes = bytes;
    d->encoding = encoding;
    d->source = source;
}

GuardedStream::GuardedStream(const QString& text, const QString& source) : d(std::make_unique<Private>())
{
    d->text = text;
    d->isText = true;
    d->source = source;
}

// Defaulted here, where Private is a complete type that can be destroyed.
GuardedStream::~GuardedStream() = default;
// A stream that was moved from has no Private left, so it may only be destroyed or assigned to.
GuardedStream::GuardedStream(GuardedStream&&) noexcept = default;
GuardedStream& GuardedStream::operator=(GuardedStream&&) noexcept = default;

QXmlStreamReader::TokenType GuardedStream::ReadNext()
{
    if (!d->started)
        d->start();
    if (!d->error.isEmpty())
        return QXmlStreamReader::Invalid;
    // With b inside a, the depth reads 1 and 2 at the start tags, 2 at the end of b and 1 at the
    // end of a.
    if (d->closeOnNext) {
        d->closeOnNext = false;
        --d->depth;
    }
    for (;;) {
        // At the start 0 - 0 is below 65536, so one full piece is fed. With the parser at
        // character 1000 the lead is 64536, and a second piece follows if input is left.
        while (d->fed - d->reader.characterOffset() < kPiece && d->inputLeft() && d->feed()) {
        }
        if (!d->error.isEmpty())
            return QXmlStreamReader::Invalid;
        const QXmlStreamReader::TokenType token = d->reader.readNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            // The parser ran dry inside a token and goes on with it once more text is added. feed
            // returns false when the input is used up or when it failed itself; in the latter case
            // its error stands.
            if (d->reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && d->feed())
                continue;
            if (d->error.isEmpty())
                d->failHere(d->reader.errorString());
            return QXmlStreamReader::Invalid;
        case QXmlStreamReader::StartElement:
            // An element at exactly kMaxNestingDepth is still accepted; one inside it is refused.
            if (++d->depth > kMaxNestingDepth) {
                d->failHere(QStringLiteral("the elements are nested deeper than %1 levels").arg(kMaxNestingDepth));
                return QXmlStreamReader::Invalid;
            }
            return token;
        case QXmlStreamReader::EndElement:
            d->closeOnNext = true;
            return token;
        case QXmlStreamReader::EndDocument:
            if (!d->trailingChecked)
                d->checkTrailing();
            // The parser's end of document holds only if the rest of the input passed too.
            return d->error.isEmpty() ? token : QXmlStreamReader::Invalid;
        default:
            return token;
        }
    }
}

const QXmlStreamReader& GuardedStream::Reader() const
{
    // The caller reads the current token's name, text and attributes here, but only ReadNext may
    // advance the parser, or the depth and the supply of pieces would no longer match it.
    return d->reader;
}

bool GuardedStream::AtEnd() const
{
    // An error counts as the end, so a loop that runs until AtEnd stops at it.
    return !d->error.isEmpty() || d->reader.atEnd();
}

bool GuardedStream::HasError() const
{
    return !d->error.isEmpty();
}

QString GuardedStream::Error() const
{
    return d->error;
}

void GuardedStream::Refuse(const QString& reason)
{
    // Lets the caller record a reason of its own at the parser's position, after which ReadNext
    // returns Invalid; an earlier error keeps its place.
    d->failHere(reason);
}

int GuardedStream::Depth() const
{
    return d->depth;
}

QString GuardedStream::Source() const
{
    return d->source;
}

} // namespace korrin::xml
