#include "XmlUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace korrin::xml {

QDomElement FirstDescendant(const QDomNode& parent, const QString& name)
{
    // Iterative pre-order walk: deep files must not exhaust the stack.
    QDomNode n = parent.firstChild();
    while (!n.isNull()) {
        if (n.isElement() && n.toElement().tagName() == name)
            return n.toElement();
        if (n.isElement() && n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n.nextSibling().isNull()) {
            n = n.parentNode();
            if (n == parent)
                return {};
        }
        if (!n.isNull())
            n = n.nextSibling();
    }
    return {};
}

QString DescendantText(const QDomNode& parent, const QString& name, const QString& fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    return e.isNull() ? fallback : e.text();
}

bool HasDescendant(const QDomNode& parent, const QString& name)
{
    return !FirstDescendant(parent, name).isNull();
}

std::vector<QDomElement> ChildElements(const QDomNode& parent)
{
    std::vector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out.push_back(e);
    return out;
}

std::optional<bool> ParseBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = ParseDouble(t))
        return *n != 0.0;
    return std::nullopt;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> ParseInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> ParseDouble(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString NumberText(long long value)
{
    return QString::number(value);
}

bool DescendantBool(const QDomNode& parent, const QString& name, bool fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    if (e.isNull())
        return fallback;
    return ParseBool(e.text()).value_or(fallback);
}

int DescendantInt(const QDomNode& parent, const QString& name, int fallback)
{
    const QDomElement e = FirstDescendant(parent, name);
    if (e.isNull())
        return fallback;
    return ParseInt(e.text()).value_or(fallback);
}

QDomElement AppendText(QDomDocument& doc, QDomNode& parent, const QString& name,
                       const QString& text)
{
    QDomElement e = doc.createElement(name);
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

QDomElement AppendBool(QDomDocument& doc, QDomNode& parent, const QString& name, bool value)
{
    return AppendText(doc, parent, name, BoolText(value));
}

QDomElement AppendNumber(QDomDocument& doc, QDomNode& parent, const QString& name,
                         long long value)
{
    return AppendText(doc, parent, name, NumberText(value));
}

namespace {

// One streaming pass over the text: an error text when its elements nest
// deeper than kMaxNestingDepth. Other faults are left to the document
// parser, which reports them.
QString checkDepth(const QByteArray& data, const QString& source)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxNestingDepth)
                return QStringLiteral("%1: line %2, column %3: the elements are nested deeper than %4 levels")
                    .arg(source)
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber())
                    .arg(kMaxNestingDepth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

LoadResult parse(const QByteArray& data, const QString& source)
{
    LoadResult r;
    r.error = checkDepth(data, source);
    if (!r.error.isEmpty())
        return r;
    QString message;
    int line = 0;
    int column = 0;
    if (!r.document.setContent(data, &message, &line, &column)) {
        r.document = QDomDocument();
        r.error = QStringLiteral("%1: line %2, column %3: %4")
                      .arg(source)
                      .arg(line)
                      .arg(column)
                      .arg(message);
    } else if (r.document.documentElement().isNull()) {
        r.error = source + QStringLiteral(": the document has no element");
    }
    return r;
}

} // namespace

LoadResult LoadText(const QString& text)
{
    return parse(text.toUtf8(), QStringLiteral("XML text"));
}

LoadResult LoadFile(const QString& path)
{
    LoadResult r;
    // A device or a pipe could be endless or block for ever: only regular
    // files are read, and only up to the limit.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        r.error = path + QStringLiteral(": not a regular file");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = path + QStringLiteral(": ") + f.errorString();
        return r;
    }
    const QString tooLarge = QStringLiteral("%1: the file is larger than %2 MB").arg(path).arg(kMaxFileSize / (1024 * 1024));
    if (f.size() > kMaxFileSize) {
        r.error = tooLarge;
        return r;
    }
    // Read in pieces, so that memory follows the file and not the limit,
    // and a file that grows while it is read still stops at the limit.
    QByteArray data;
    data.reserve(f.size());
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = f.read(piece, sizeof piece);
        if (n < 0) {
            r.error = path + QStringLiteral(": ") + f.errorString();
            return r;
        }
        if (n == 0)
            break;
        if (data.size() + n > kMaxFileSize) {
            r.error = tooLarge;
            return r;
        }
        data.append(piece, n);
    }
    return parse(data, path);
}

QString DocumentText(const QDomDocument& doc)
{
    return doc.toString(-1);
}

QString ElementText(const QDomElement& element)
{
    QString out;
    QTextStream stream(&out);
    element.save(stream, -1);
    return out;
}

QString SaveText(const QString& path, const QString& text)
{
    return SaveBytes(path, text.toUtf8());
}

QString SaveBytes(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return path + QStringLiteral(": ") + f.errorString();
    if (f.write(data) != data.size()) {
        const QString error = path + QStringLiteral(": ") + f.errorString();
        f.cancelWriting();
        return error;
    }
    if (!f.commit())
        return path + QStringLiteral(": ") + f.errorString();
    return {};
}

QString SaveDocument(const QString& path, const QDomDocument& doc)
{
    return SaveText(path, DocumentText(doc));
}

} // namespace korrin::xml
