// Loading documents: the document built from a GuardedStream in one pass,
// with the children of streamed lists recorded rather than built until a
// reader walks them.
#include "XmlUtil.h"

#include "XmlTape.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace korrin::xml {

namespace {

// The target of the processing instruction that marks a streamed list in a
// built document: "<state> <list>". Instructions of this target in the
// input are dropped, so a file cannot pose as a streamed list.
const QString kListMark = QStringLiteral("korrin-streamed-list");

// Builds nodes under an open node, keeping text that is the only content of
// an element (blanks included) and dropping white space beside child
// elements, as the writers write no such space. Fed by a parser's tokens or
// by a recording of them alike.
class DomBuilder {
public:
    DomBuilder(QDomDocument& doc, QDomNode under) : m_doc(doc)
    {
        m_open.reserve(16);
        m_open.push_back({std::move(under), false, {}});
    }

    // A new element, appended and left open.
    QDomElement Start(const QString& name)
    {
        QDomElement e = m_doc.createElement(name);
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

    // The element of the parser's current start tag, with its attributes.
    QDomElement Start(const QXmlStreamReader& r)
    {
        QDomElement e = Start(r.qualifiedName().toString());
        const QXmlStreamAttributes attributes = r.attributes();
        for (const QXmlStreamAttribute& a : attributes)
            e.setAttribute(a.qualifiedName().toString(), a.value().toString());
        return e;
    }

    void End() { m_open.pop_back(); }
    // Open elements below the node the builder started under.
    int OpenElements() const { return static_cast<int>(m_open.size()) - 1; }

    void Text(const QString& text) { m_open.back().node.appendChild(m_doc.createTextNode(text)); }
    void Blank(const QString& text)
    {
        Open& top = m_open.back();
        if (top.node.isElement() && !top.hasElementChild)
            top.blanks.push_back(top.node.appendChild(m_doc.createTextNode(text)));
    }
    void CData(const QString& text) { m_open.back().node.appendChild(m_doc.createCDATASection(text)); }
    void Comment(const QString& text) { m_open.back().node.appendChild(m_doc.createComment(text)); }
    void Instruction(const QString& target, const QString& data)
    {
        if (target != kListMark)
            m_open.back().node.appendChild(m_doc.createProcessingInstruction(target, data));
    }
    void EntityReference(const QString& name) { m_open.back().node.appendChild(m_doc.createEntityReference(name)); }

    // Any parser token but a start or end tag.
    void Add(const QXmlStreamReader& r, QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::Characters:
            if (r.isCDATA())
                CData(r.text().toString());
            else if (!r.isWhitespace())
                Text(r.text().toString());
            else
                Blank(r.text().toString());
            break;
        case QXmlStreamReader::Comment:
            Comment(r.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            Instruction(r.processingInstructionTarget().toString(), r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            EntityReference(r.name().toString());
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

// The element whose start token the cursor just read, with all it holds, as
// the document element of a document of its own.
QDomDocument buildElement(TokenTape::Cursor& tokens)
{
    QDomDocument doc = newDocument();
    DomBuilder builder(doc, doc);
    const auto start = [&builder, &tokens] {
        QDomElement e = builder.Start(tokens.Name());
        for (const auto& [name, value] : tokens.Attributes())
            e.setAttribute(*name, value);
    };
    start();
    for (;;) {
        switch (tokens.Next()) {
        case TokenTape::Kind::Start:
            start();
            break;
        case TokenTape::Kind::End:
            builder.End();
            if (builder.OpenElements() == 0)
                return doc;
            break;
        case TokenTape::Kind::Characters:
            builder.Text(tokens.Text());
            break;
        case TokenTape::Kind::Blank:
            builder.Blank(tokens.Text());
            break;
        case TokenTape::Kind::CData:
            builder.CData(tokens.Text());
            break;
        case TokenTape::Kind::Comment:
            builder.Comment(tokens.Text());
            break;
        case TokenTape::Kind::Instruction:
            builder.Instruction(tokens.Name(), tokens.Text());
            break;
        case TokenTape::Kind::EntityReference:
            builder.EntityReference(tokens.Name());
            break;
        }
    }
}

std::map<int, StreamedLists*>& liveLists()
{
    static std::map<int, StreamedLists*> lists;
    return lists;
}

} // namespace

// The streamed lists of a loaded document: their children as the parser
// read them, recorded while the file was parsed, so that walking a list
// builds its children without parsing the text again. The lists are
// numbered in the order their start tags stand in the source.
struct StreamedLists {
    StreamedLists()
    {
        static int lastID = 0;
        id = ++lastID;
        liveLists()[id] = this;
    }
    ~StreamedLists() { liveLists().erase(id); }
    StreamedLists(const StreamedLists&) = delete;
    StreamedLists& operator=(const StreamedLists&) = delete;

    // Records the children of the list whose start tag the stream just
    // read, up to its end tag; false at an error of the stream. Between the
    // children only their start tags count: the rest is not an item.
    bool Record(GuardedStream& in)
    {
        const int depth = in.Depth();
        const std::size_t from = tape.End();
        for (;;) {
            const QXmlStreamReader::TokenType token = in.ReadNext();
            if (token == QXmlStreamReader::Invalid)
                return false;
            const int at = in.Depth();
            if (token == QXmlStreamReader::EndElement && at == depth) {
                lists.emplace_back(from, tape.End());
                return true;
            }
            if (at == depth && token != QXmlStreamReader::StartElement)
                continue;
            // Instructions posing as a streamed list's mark are dropped.
            if (token == QXmlStreamReader::ProcessingInstruction
                && in.Reader().processingInstructionTarget() == kListMark)
                continue;
            tape.Record(in.Reader(), token);
        }
    }

    QString ForEach(int index, const std::function<QString(const QDomElement&)>& each) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= lists.size())
            return QStringLiteral("The list is missing from its file.");
        const auto& [from, to] = lists[static_cast<std::size_t>(index)];
        TokenTape::Cursor tokens(tape, from, to);
        while (!tokens.AtEnd()) {
            // Each child starts with its start tag.
            tokens.Next();
            const QDomDocument child = buildElement(tokens);
            if (QString error = each(child.documentElement()); !error.isEmpty())
                return error;
        }
        return QString();
    }

    int id = 0;
    TokenTape tape;
    // Where each list's children stand on the tape.
    std::vector<std::pair<std::size_t, std::size_t>> lists;
};

namespace {

// The whole document, each outermost list named in `lists` left empty but
// for its mark. `size` is the size of the text, in bytes or characters: the
// recording of the lists is about as large at most.
LoadResult build(GuardedStream in, const QStringList& lists, qsizetype size)
{
    LoadResult r;
    QDomDocument doc = newDocument();
    DomBuilder builder(doc, doc);
    std::shared_ptr<StreamedLists> state;
    if (!lists.isEmpty())
        state = std::make_shared<StreamedLists>();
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
            if (state && lists.contains(in.Reader().qualifiedName())) {
                if (state->lists.empty())
                    state->tape.Reserve(static_cast<std::size_t>(size));
                e.appendChild(doc.createProcessingInstruction(
                    kListMark, QStringLiteral("%1 %2").arg(state->id).arg(state->lists.size())));
                builder.End();
                if (!state->Record(in)) {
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
    if (state && !state->lists.empty())
        r.streamed = std::move(state);
    return r;
}

} // namespace

LoadResult LoadText(const QString& text, const QStringList& streamedLists)
{
    return build(GuardedStream(text, QStringLiteral("XML text")), streamedLists, text.size());
}

LoadResult LoadUtf8(const QByteArray& bytes, const QString& source)
{
    return build(GuardedStream(bytes, GuardedStream::Encoding::Utf8Only, source), {}, bytes.size());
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
    return build(GuardedStream(data, GuardedStream::Encoding::Declared, path), streamedLists, data.size());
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
