// The one way the program parses XML it did not write itself: a
// QXmlStreamReader that is handed the text piece by piece, decoded, checked
// ahead of the parser and bounded in depth, so that no input makes the
// parser's time grow faster than the text or its memory grow with the text.
//
// - Each piece is checked by XmlMarkupCheck before the parser sees it: an
//   element with more than kMaxAttributes attributes, or a document type
//   with declarations of its own, is refused before it is parsed.
// - A start tag nested deeper than kMaxNestingDepth is refused when it is
//   read, before anything below it is.
// - The text is decoded here, so what the parser sees is always text and
//   never the bytes: a file is read in the encoding it declares (a
//   byte-order mark, else the XML declaration, else UTF-8); a peer's text is
//   UTF-8 whatever it declares, and a declaration of another encoding is
//   refused; text already decoded keeps its characters whatever it declares.
// Errors name the source, the line and the column.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

namespace korrin::xml {

// The deepest element nesting a loaded document may have. No file of the
// program comes near it; a deeper text is refused before anything below the
// limit is built.
inline constexpr int kMaxNestingDepth = 500;
// The most attributes one element may have.
inline constexpr int kMaxAttributes = 64;

class GuardedStream {
public:
    enum class Encoding {
        Declared, // a file: the byte-order mark, else the declaration, else UTF-8
        Utf8Only, // a peer's text: UTF-8, a declaration of another encoding refused
    };

    GuardedStream(const QByteArray& bytes, Encoding encoding, const QString& source);
    // Text already decoded: any encoding it declares is ignored.
    GuardedStream(const QString& text, const QString& source);
    ~GuardedStream();
    GuardedStream(GuardedStream&&) noexcept;
    GuardedStream& operator=(GuardedStream&&) noexcept;

    // The next token, as QXmlStreamReader::readNext gives it; Invalid at an
    // error (Error() tells) and after the end.
    QXmlStreamReader::TokenType ReadNext();
    // The parser, for the current token's name, text and attributes.
    const QXmlStreamReader& Reader() const;
    bool AtEnd() const;
    bool HasError() const;
    // "source: line L, column C: reason"; empty without an error.
    QString Error() const;
    // Stops the stream with a reason of the caller's at the current position.
    void Refuse(const QString& reason);
    // The number of open elements, the current start tag included.
    int Depth() const;
    QString Source() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace korrin::xml
