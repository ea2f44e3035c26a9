// The texts of a PDF file that Qt's printer wrote, read back for the
// printing tests: each text object (BT ... ET) of the file's content streams
// as one string, its glyph codes read through the ToUnicode map of the font
// it is set in. Qt writes fonts as Type0 fonts with two-byte codes and a
// ToUnicode map of bfchar and bfrange entries, and compresses streams with
// Flate; this reader knows that much and no more. Ligatures are decomposed
// (NFKC) and tabs read as blanks, as a reader's search sees them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace korrin::test {

namespace pdf_text {

struct Object {
    QByteArray dictionary;
    QByteArray stream; // inflated
};

inline QByteArray Inflate(const QByteArray& deflated)
{
    // qUncompress takes the expected size first; it grows the buffer when
    // the guess is short.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(deflated.size() * 8 + 1024), framed.data());
    return qUncompress(framed + deflated);
}

inline QHash<int, Object> Objects(const QByteArray& file)
{
    QHash<int, Object> objects;
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(file);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray body = m.captured(2).toLatin1();
        Object o;
        const qsizetype start = body.indexOf("stream");
        if (start < 0) {
            o.dictionary = body;
        } else {
            o.dictionary = body.left(start);
            qsizetype from = start + 6;
            if (body.mid(from, 2) == "\r\n")
                from += 2;
            else if (body.at(from) == '\n')
                ++from;
            QByteArray data = body.mid(from, body.lastIndexOf("endstream") - from);
            if (o.dictionary.contains("/FlateDecode")) {
                const QByteArray inflated = Inflate(data);
                // The stream may carry a line break before "endstream".
                data = inflated.isEmpty() ? Inflate(data.chopped(1)) : inflated;
            }
            o.stream = data;
        }
        objects.insert(m.captured(1).toInt(), o);
    }
    return objects;
}

inline QString Utf16(const QByteArray& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s += QChar(static_cast<char16_t>((static_cast<uchar>(bytes[i]) << 8) | static_cast<uchar>(bytes[i + 1])));
    return s;
}

// The code -> text map of a ToUnicode stream.
inline QHash<int, QString> ToUnicode(const QByteArray& cmap)
{
    QHash<int, QString> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (auto it = chars.globalMatch(text); it.hasNext();)
        for (auto p = pair.globalMatch(it.next().captured(1)); p.hasNext();) {
            const QRegularExpressionMatch m = p.next();
            map.insert(m.captured(1).toInt(nullptr, 16), Utf16(m.captured(2).toLatin1()));
        }
    static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto it = ranges.globalMatch(text); it.hasNext();)
        for (auto r = range.globalMatch(it.next().captured(1)); r.hasNext();) {
            const QRegularExpressionMatch m = r.next();
            const int low = m.captured(1).toInt(nullptr, 16);
            const int high = m.captured(2).toInt(nullptr, 16);
            if (!m.captured(3).isEmpty()) {
                const QString first = Utf16(m.captured(3).toLatin1());
                for (int code = low; code <= high && !first.isEmpty(); ++code)
                    map.insert(code, first.left(first.size() - 1) + QChar(first.back().unicode() + (code - low)));
            } else {
                int code = low;
                for (auto h = hex.globalMatch(m.captured(4)); h.hasNext() && code <= high; ++code)
                    map.insert(code, Utf16(h.next().captured(1).toLatin1()));
            }
        }
    return map;
}

} // namespace pdf_text

// The text objects of the file's content streams, in the order written.
inline QStringList PdfTexts(const QString& path)
{
    using namespace pdf_text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QHash<int, Object> objects = Objects(file.readAll());

    // The fonts by the names the resources give them.
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression fontName(QStringLiteral("/(\\w+) (\\d+) 0 R"));
    static const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    QHash<QString, QHash<int, QString>> fonts;
    QList<int> contentStreams;
    for (const Object& o : objects) {
        const QString dictionary = QString::fromLatin1(o.dictionary);
        if (const qsizetype at = dictionary.indexOf(QStringLiteral("/Font <<")); at >= 0) {
            const QString inner = dictionary.mid(at + 8, dictionary.indexOf(QStringLiteral(">>"), at) - at - 8);
            for (auto it = fontName.globalMatch(inner); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const Object font = objects.value(m.captured(2).toInt());
                const QRegularExpressionMatch map = toUnicode.match(QString::fromLatin1(font.dictionary));
                if (map.hasMatch())
                    fonts.insert(m.captured(1), ToUnicode(objects.value(map.captured(1).toInt()).stream));
            }
        }
        if (const QRegularExpressionMatch m = contents.match(dictionary); m.hasMatch())
            contentStreams << m.captured(1).toInt();
    }

    QStringList texts;
    static const QRegularExpression block(QStringLiteral("\\bBT\\b(.*?)\\bET\\b"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression operation(
        QStringLiteral("/(\\w+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f\\s]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f\\s]*)>"));
    for (int number : contentStreams) {
        const QString content = QString::fromLatin1(objects.value(number).stream);
        for (auto b = block.globalMatch(content); b.hasNext();) {
            QString text;
            QHash<int, QString> font;
            const auto show = [&](QString codes) {
                codes.remove(QRegularExpression(QStringLiteral("\\s")));
                for (qsizetype i = 0; i + 3 < codes.size(); i += 4)
                    text += font.value(codes.mid(i, 4).toInt(nullptr, 16));
            };
            for (auto op = operation.globalMatch(b.next().captured(1)); op.hasNext();) {
                const QRegularExpressionMatch m = op.next();
                if (!m.captured(1).isEmpty())
                    font = fonts.value(m.captured(1));
                else if (m.capturedStart(2) >= 0)
                    show(m.captured(2));
                else
                    for (auto h = hex.globalMatch(m.captured(3)); h.hasNext();)
                        show(h.next().captured(1));
            }
            texts << text.normalized(QString::NormalizationForm_KC).replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
    }
    return texts;
}

} // namespace korrin::test
