// Loading documents: the document built from a GuardedStream, with the
// children of streamed lists left in the source until a reader walks them.
#include "XmlUtil.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace korrin::xml {

namespace {

// The target of the processing instruction that marks a streamed list in a
// built document: "<state> <list>". Instructions of this target in the
// input are dropped, so a file cannot pose as a streamed list.
const QString kListMark = QStringLiteral("korrin-streamed-list");

// Builds nodes from a stream's tokens under an open node, keeping text that
// is the only content of an element (blanks included) and dropping white
// space beside child elements, as the writers write no such space.
class DomBuilder {
public:
    DomBuilder(QDomDocument& doc, QDomNode under) : m_doc(doc) { m_open.push_back({std::move(under), false, {}}); }

    // The element of the current start tag, appended and left open.
    QDomElement Start(const QXmlStreamReader& r)
    {
        QDomElement e = m_doc.createElement(r.qualifiedName().toString());
        for (const QXmlStreamAttribute& a : r.attributes())
            e.setAttribute(a.qualifiedName().toString(), a.value().toString());
        Open& parent = m_open.back();
        if (!parent.hasElementChild) {
            parent.hasElementChild = true;
            for (QDomNode& blank : parent.blanks)
                parent.node.removeChild(blank);
            parent.blanks.clear();
        }
        parent.node.appendChild(e);
        m_open.push_back({e, false, {}});
        return e;
    }

    void End() { m_open.pop_back(); }
    // Open elements below the node the builder started under.
    int OpenElements() const { return static_cast<int>(m_open.size()) - 1; }

    // Any token but a start or end tag.
    void Add(const QXmlStreamReader& r, QXmlStreamReader::TokenType token)
    {
        Open& top = m_open.back();
        switch (token) {
        case QXmlStreamReader::Characters:
            if (r.isCDATA()) {
                top.node.appendChild(m_doc.createCDATASection(r.text().toString()));
            } else if (!r.isWhitespace()) {
                top.node.appendChild(m_doc.createTextNode(r.text().toString()));
            } else if (top.node.isElement() && !top.hasElementChild) {
                top.blanks.push_back(top.node.appendChild(m_doc.createTextNode(r.text().toString())));
            }
            break;
        case QXmlStreamReader::Comment:
            top.node.appendChild(m_doc.createComment(r.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (r.processingInstructionTarget() != kListMark)
                top.node.appendChild(m_doc.createProcessingInstruction(r.processingInstructionTarget().toString(),
                                                                       r.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            top.node.appendChild(m_doc.createEntityReference(r.name().toString()));
            break;
        default:
            break;
        }
    }

private:
    struct Open {
        QDomNode node;
        bool hasElementChild;
        std::vector<QDomNode> blanks;
    };
    QDomDocument& m_doc;
    std::vector<Open> m_open;
};

// An empty document that nodes can be appended to (a default-constructed
// one is null until its first node is created).
QDomDocument newDocument()
{
    return QDomDocument(QString());
}

// Reads on to the end of the element whose start tag was just read.
bool skipElement(GuardedStream& in)
{
    const int depth = in.Depth();
    for (;;) {
        const QXmlStreamReader::TokenType token = in.ReadNext();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement && in.Depth() == depth)
            return true;
    }
}

// The element whose start tag was just read, with all it holds, as the
// document element of a document of its own; null after an error.
QDomDocument buildElement(GuardedStream& in)
{
    QDomDocument doc = newDocument();
    DomBuilder builder(doc, doc);
    builder.Start(in.Reader());
    while (builder.OpenElements() > 0) {
        const QXmlStreamReader::TokenType token = in.ReadNext();
        if (token == QXmlStreamReader::Invalid)
            return QDomDocument();
        if (token == QXmlStreamReader::StartElement)
            builder.Start(in.Reader());
        else if (token == QXmlStreamReader::EndElement)
            builder.End();
        else
            builder.Add(in.Reader(), token);
    }
    return doc;
}

std::map<int, StreamedLists*>& liveLists()
{
    static std::map<int, StreamedLists*> lists;
    return lists;
}

} // namespace

// The source of a loaded document's streamed lists and a cursor over it.
// The lists are numbered in the order their start tags stand in the source.
struct StreamedLists {
    StreamedLists(GuardedStream stream, const QStringList& listNames) : cursor(std::move(stream)), names(listNames)
    {
        static int lastID = 0;
        id = ++lastID;
        liveLists()[id] = this;
    }
    ~StreamedLists() { liveLists().erase(id); }
    StreamedLists(const StreamedLists&) = delete;
    StreamedLists& operator=(const StreamedLists&) = delete;

    QString ForEach(int index, const std::function<QString(const QDomElement&)>& each)
    {
        // One cursor serves every list: a list is not walked from within
        // the walk of another.
        if (walking)
            return QStringLiteral("A list of the file is read while another is.");
        walking = true;
        const QString error = walk(index, each);
        walking = false;
        return error;
    }

    int id = 0;
    GuardedStream cursor;
    QStringList names;
    int passed = 0;
    bool walking = false;

private:
    QString walk(int index, const std::function<QString(const QDomElement&)>& each)
    {
        // The lists are read in file order; one earlier than the cursor
        // reads the source again from its start.
        if (passed > index) {
            cursor.Restart();
            passed = 0;
        }
        for (;;) {
            const QXmlStreamReader::TokenType token = cursor.ReadNext();
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                return cursor.HasError() ? cursor.Error() : QStringLiteral("The list is missing from its file.");
            if (token != QXmlStreamReader::StartElement || !names.contains(cursor.Reader().qualifiedName().toString()))
                continue;
            if (passed++ == index)
                break;
            if (!skipElement(cursor))
                return cursor.Error();
        }
        const int depth = cursor.Depth();
        for (;;) {
            const QXmlStreamReader::TokenType token = cursor.ReadNext();
            if (token == QXmlStreamReader::Invalid)
                return cursor.Error();
            if (token == QXmlStreamReader::EndElement && cursor.Depth() == depth)
                return QString();
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QDomDocument child = buildElement(cursor);
            if (cursor.HasError())
                return cursor.Error();
            if (const QString error = each(child.documentElement()); !error.isEmpty())
                return error;
        }
    }
};

namespace {

// The whole document, each outermost list named in `lists` left empty but
// for its mark.
LoadResult build(GuardedStream in, const QStringList& lists)
{
    LoadResult r;
    QDomDocument doc = newDocument();
    DomBuilder builder(doc, doc);
    int streamed = 0;
    std::shared_ptr<StreamedLists> state;
    if (!lists.isEmpty())
        state = std::make_shared<StreamedLists>(GuardedStream(QString(), QString()), lists);
    for (bool done = false; !done;) {
        const QXmlStreamReader::TokenType token = in.ReadNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            r.error = in.Error();
            return r;
        case QXmlStreamReader::EndDocument:
            done = true;
            break;
        case QXmlStreamReader::StartElement: {
            QDomElement e = builder.Start(in.Reader());
            if (state && lists.contains(in.Reader().qualifiedName().toString())) {
                e.appendChild(doc.createProcessingInstruction(kListMark, QStringLiteral("%1 %2").arg(state->id).arg(streamed++)));
                builder.End();
                if (!skipElement(in)) {
                    r.error = in.Error();
                    return r;
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            builder.End();
            break;
        default:
            builder.Add(in.Reader(), token);
            break;
        }
    }
    if (doc.documentElement().isNull()) {
        r.error = in.Source() + QStringLiteral(": the document has no element");
        return r;
    }
    r.document = doc;
    if (state && streamed > 0) {
        in.Restart();
        state->cursor = std::move(in);
        r.streamed = std::move(state);
    }
    return r;
}

} // namespace

LoadResult LoadText(const QString& text, const QStringList& streamedLists)
{
    return build(GuardedStream(text, QStringLiteral("XML text")), streamedLists);
}

LoadResult LoadUtf8(const QByteArray& bytes, const QString& source)
{
    return build(GuardedStream(bytes, GuardedStream::Encoding::Utf8Only, source), {});
}

LoadResult LoadFile(const QString& path, const FileLimit& limit, const QStringList& streamedLists)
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
    const QString tooLarge = QStringLiteral("%1: the file is larger than %2 MB, the limit for %3 files")
                                 .arg(path)
                                 .arg(limit.maxBytes / (1024 * 1024))
                                 .arg(QLatin1String(limit.kind));
    if (f.size() > limit.maxBytes) {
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
        if (data.size() + n > limit.maxBytes) {
            r.error = tooLarge;
            return r;
        }
        data.append(piece, n);
    }
    return build(GuardedStream(data, GuardedStream::Encoding::Declared, path), streamedLists);
}

QString ForEachChildElement(const QDomElement& list, const std::function<QString(const QDomElement&)>& each)
{
    const QDomNode first = list.firstChild();
    if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == kListMark) {
        const QStringList numbers = first.toProcessingInstruction().data().split(QLatin1Char(' '));
        const auto live = liveLists().find(numbers.value(0).toInt());
        if (numbers.size() != 2 || live == liveLists().end())
            return QStringLiteral("The list %1 can no longer be read from its file.").arg(list.tagName());
        return live->second->ForEach(numbers.value(1).toInt(), each);
    }
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (const QString error = each(e); !error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace korrin::xml
