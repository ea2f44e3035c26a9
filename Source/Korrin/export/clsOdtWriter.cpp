/*
 * Turns a clsSpecDocument into an OpenDocument text file, built in memory and then saved. Write
 * calls Package, which zips the XML parts made by the other methods. ContentXml walks the blocks
 * and refers to styles by name: AutomaticStyles defines those for run formats and page breaks,
 * StylesXml the fixed ones, so a name changed in one place must be changed in the others. The
 * contents table and the headings find each other through bookmarks numbered in reading order.
 */
#include "clsOdtWriter.h"

#include "clsSpecDocument.h"

#include "XmlUtil.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <QBuffer>
#include <QXmlStreamWriter>

#include <map>
#include <tuple>

namespace korrin {

namespace {

// Used both for the mimetype entry and for the manifest's root entry, which have to agree.
const char* const kMimeType = "application/vnd.oasis.opendocument.text";
const QString kOdfVersion = QStringLiteral("1.2");

// Names of the document's styles as the file spells them; the display names
// ("Heading 1", "Contents 1") are what the word processor shows.
QString headingStyle(int level)
{
    // ODF style names cannot hold a blank, so it is spelled _20_.
    return QStringLiteral("Heading_20_%1").arg(level);
}
QString contentsStyle(int level)
{
    return QStringLiteral("Contents_20_%1").arg(level);
}

// The text area of an A4 page with 2 cm margins is 17 cm wide; the
// contents' page numbers stand at its right edge (tab positions count
// from the paragraph's indent).
constexpr double kTextWidthCm = 17.0;
constexpr double kContentsIndentCm = 0.5;

QString cm(double value)
{
    // QString::number ignores the user's locale, so the decimal sign is a point as the format
    // requires: 0.5 becomes 0.50cm.
    return QString::number(value, 'f', 2) + QStringLiteral("cm");
}

// Builds one XML part as a string. Calls must follow the nesting of the elements, and attributes
// must come straight after the element they belong to, before any text or child.
class OdfXml {
public:
    OdfXml() : m_xml(&m_text)
    {
        // Automatic line breaks and indents would become white space inside paragraphs.
        m_xml.setAutoFormatting(false);
        m_xml.writeStartDocument(QStringLiteral("1.0"));
    }

    QXmlStreamWriter& xml() { return m_xml; }

    void start(const QString& name) { m_xml.writeStartElement(name); }
    void end() { m_xml.writeEndElement(); }
    void attr(const QString& name, const QString& value) { m_xml.writeAttribute(name, value); }
    // An empty element stays open for attributes until the next item is written. The attr calls
    // after it therefore still reach it, and it must not be matched by an end().
    void empty(const QString& name) { m_xml.writeEmptyElement(name); }

    // Call this right after starting the root element, with every prefix the part uses. The
    // element names carry their prefixes as plain text, so the writer does not add missing
    // declarations. A prefix absent from the table makes at() throw.
    void namespaces(std::initializer_list<const char*> prefixes)
    {
        static const std::map<QString, QString> uris = {
            {QStringLiteral("office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0")},
            {QStringLiteral("style"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0")},
            {QStringLiteral("text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0")},
            {QStringLiteral("fo"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")},
            {QStringLiteral("xlink"), QStringLiteral("http://www.w3.org/1999/xlink")},
            {QStringLiteral("dc"), QStringLiteral("http://purl.org/dc/elements/1.1/")},
            {QStringLiteral("meta"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0")},
            {QStringLiteral("manifest"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0")},
        };
        for (const char* prefix : prefixes)
            attr(QStringLiteral("xmlns:") + QLatin1String(prefix), uris.at(QLatin1String(prefix)));
    }

    // Text of a paragraph: a blank that follows a blank (or starts the
    // paragraph) would be collapsed by the reader, so it is written as
    // <text:s/>; tabs and line breaks are elements of their own.
    void text(const QString& value, bool& afterBlank)
    {
        // Characters gather in pending and surplus blanks in a count; the first surplus blank
        // flushes pending, so the two are never filled together. An a, two blanks and a b become
        // the a with a plain blank, one text:s element, then the b. afterBlank belongs to the
        // caller and carries over to its next call.
        QString pending;
        int blanks = 0;
        const auto flushBlanks = [&] {
            if (blanks == 0)
                return;
            m_xml.writeEmptyElement(QStringLiteral("text:s"));
            // Three blanks after a letter give one plain blank and one text:s with a count of 2.
            if (blanks > 1)
                m_xml.writeAttribute(QStringLiteral("text:c"), QString::number(blanks));
            blanks = 0;
        };
        const auto flushText = [&] {
            if (!pending.isEmpty())
                m_xml.writeCharacters(pending);
            pending.clear();
        };
        for (int i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == QLatin1Char(' ')) {
                if (afterBlank) {
                    flushText();
                    ++blanks;
                } else {
                    pending += c;
                    afterBlank = true;
                }
                continue;
            }
            flushText();
            flushBlanks();
            if (c == QLatin1Char('\t')) {
                m_xml.writeEmptyElement(QStringLiteral("text:tab"));
                afterBlank = false;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // CR LF makes one line break, as does a CR or an LF alone.
                if (c == QLatin1Char('\r') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                m_xml.writeEmptyElement(QStringLiteral("text:line-break"));
                // A blank at the start of the new line is then written as an element, as at the
                // start of a paragraph.
                afterBlank = true;
            } else {
                pending += c;
                afterBlank = false;
            }
        }
        // Writes what the loop still holds, such as the last word or trailing blanks.
        flushText();
        flushBlanks();
    }

    QString finish()
    {
        // Also closes any element that is still open.
        m_xml.writeEndDocument();
        return m_text;
    }

private:
    // Declared before m_xml, which writes into it: members are destroyed in reverse order, so the
    // string outlives the writer.
    QString m_text;
    QXmlStreamWriter m_xml;
};

// The automatic styles a document needs: one text style per distinct run
// format, and the paragraph styles that centre a paragraph or start a page.
class AutomaticStyles {
public:
    // Scans the whole document before anything is written, because the automatic styles stand
    // ahead of the text that uses them. Breaks in a row count as one, taken by the next paragraph
    // or heading.
    explicit AutomaticStyles(const clsSpecDocument& document)
    {
        bool breakPending = false;
        for (const clsSpecDocument::Block& block : document.Blocks()) {
            for (const clsSpecDocument::Run& run : block.runs) {
                // The size is read before the insertion, so the formats are named T1, T2 and so on
                // in order of first use.
                if (formatted(run) && !m_runStyles.count(key(run)))
                    m_runStyles.emplace(key(run), QStringLiteral("T%1").arg(m_runStyles.size() + 1));
            }
            if (block.kind == clsSpecDocument::BlockKind::PageBreak) {
                breakPending = true;
                continue;
            }
            // Gets no entry in m_pageStart. ContentXml advances its index for paragraphs and
            // headings alone, and the two walks must skip the same kinds of block.
            if (block.kind == clsSpecDocument::BlockKind::TableOfContents)
                continue;
            m_pageStart.push_back(breakPending ? &block : nullptr);
            breakPending = false;
        }
    }

    // A run with none of these needs no style of its own and takes the look of its paragraph;
    // points of 0 mean no size was set.
    static bool formatted(const clsSpecDocument::Run& run) { return run.bold || run.underline || run.points > 0; }

    QString runStyle(const clsSpecDocument::Run& run) const
    {
        // A plain run was never entered, and the empty name tells writeRuns to write no span.
        const auto found = m_runStyles.find(key(run));
        return found == m_runStyles.end() ? QString() : found->second;
    }

    // The style of a paragraph or heading; `pageStart` when a page break
    // stands before it.
    static QString blockStyle(const clsSpecDocument::Block& block, bool pageStart)
    {
        // A break is carried by the style of the block after it: a level 2 heading gets PB2
        // instead of Heading_20_2. Centring is not considered for headings.
        if (block.kind == clsSpecDocument::BlockKind::Heading)
            return pageStart ? QStringLiteral("PB%1").arg(block.level) : headingStyle(block.level);
        if (pageStart)
            return block.centred ? QStringLiteral("PB0C") : QStringLiteral("PB0");
        return block.centred ? QStringLiteral("P1") : QStringLiteral("Standard");
    }

    void write(OdfXml& out) const
    {
        out.start(QStringLiteral("office:automatic-styles"));
        // These fixed styles are written whether or not a block uses them.
        paragraph(out, QStringLiteral("P1"), QStringLiteral("Standard"), true, false);
        paragraph(out, QStringLiteral("PB0"), QStringLiteral("Standard"), false, true);
        paragraph(out, QStringLiteral("PB0C"), QStringLiteral("Standard"), true, true);
        // Styles exist for levels 1 to 3 only, here and in StylesXml, so a heading's level has to
        // lie in that range.
        for (int level = 1; level <= 3; ++level)
            paragraph(out, QStringLiteral("PB%1").arg(level), headingStyle(level), false, true);
        // m_runStyles is sorted by format; turning it round allows the styles to be written by
        // name.
        std::map<QString, Key> byName;
        for (const auto& [format, name] : m_runStyles)
            byName.emplace(name, format);
        // Counts numbers instead of walking the map, where T10 would come before T2. The names
        // have no gaps, so at() finds each one.
        for (int n = 1; n <= static_cast<int>(byName.size()); ++n) {
            const QString name = QStringLiteral("T%1").arg(n);
            const auto& [bold, underline, points] = byName.at(name);
            out.start(QStringLiteral("style:style"));
            out.attr(QStringLiteral("style:name"), name);
            out.attr(QStringLiteral("style:family"), QStringLiteral("text"));
            out.start(QStringLiteral("style:text-properties"));
            // Only what the run sets is written; the rest is inherited from the paragraph's style.
            if (points > 0)
                out.attr(QStringLiteral("fo:font-size"), QStringLiteral("%1pt").arg(points));
            if (bold)
                out.attr(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
            if (underline) {
                out.attr(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"));
                out.attr(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
                out.attr(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
            }
            out.end();
            out.end();
        }
        out.start(QStringLiteral("style:style"));
        // The section style named by the table of contents.
        out.attr(QStringLiteral("style:name"), QStringLiteral("Sect1"));
        out.attr(QStringLiteral("style:family"), QStringLiteral("section"));
        out.start(QStringLiteral("style:section-properties"));
        out.attr(QStringLiteral("style:editable"), QStringLiteral("false"));
        out.end();
        out.end();
        out.end();
    }

    // Whether a page break stands before the n-th paragraph or heading
    // (counted from 0 in reading order).
    bool pageStart(std::size_t index) const { return index < m_pageStart.size() && m_pageStart[index]; }

private:
    using Key = std::tuple<bool, bool, int>;
    // Runs that differ only in text or footnote share a key and thus a style.
    static Key key(const clsSpecDocument::Run& run) { return {run.bold, run.underline, run.points}; }

    // Writes a style that adds centring, a page break or both to its parent; everything else, such
    // as a heading's font, comes from the parent.
    static void paragraph(OdfXml& out, const QString& name, const QString& parent, bool centred, bool pageBreak)
    {
        out.start(QStringLiteral("style:style"));
        out.attr(QStringLiteral("style:name"), name);
        out.attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
        out.attr(QStringLiteral("style:parent-style-name"), parent);
        out.start(QStringLiteral("style:paragraph-properties"));
        if (centred)
            out.attr(QStringLiteral("fo:text-align"), QStringLiteral("center"));
        if (pageBreak)
            out.attr(QStringLiteral("fo:break-before"), QStringLiteral("page"));
        out.end();
        out.end();
    }

    // Format to style name, one entry for each distinct format.
    std::map<Key, QString> m_runStyles;
    // One entry per paragraph or heading, in reading order. The pointers serve as flags: they are
    // tested for null and not followed.
    std::vector<const clsSpecDocument::Block*> m_pageStart;
};

// Writes a block's runs into the element the caller has opened. The footnote counter belongs to
// the caller, so numbering goes on from block to block.
void writeRuns(OdfXml& out, const AutomaticStyles& styles, const clsSpecDocument::Block& block, int& footnotes)
{
    // Shared by all runs of the block: when one run ends with a blank and the next begins with
    // one, the second blank must still be written as an element.
    bool afterBlank = true;
    for (const clsSpecDocument::Run& run : block.runs) {
        const QString style = styles.runStyle(run);
        if (!style.isEmpty()) {
            out.start(QStringLiteral("text:span"));
            out.attr(QStringLiteral("text:style-name"), style);
        }
        out.text(run.text, afterBlank);
        if (!style.isEmpty())
            out.end();
        if (run.footnote.isEmpty())
            continue;
        // The note follows the closed span, so its mark does not take on the run's format. The
        // first note gets the ID ftn1 and the citation 1.
        ++footnotes;
        out.start(QStringLiteral("text:note"));
        out.attr(QStringLiteral("text:id"), QStringLiteral("ftn%1").arg(footnotes));
        out.attr(QStringLiteral("text:note-class"), QStringLiteral("footnote"));
        out.start(QStringLiteral("text:note-citation"));
        out.xml().writeCharacters(QString::number(footnotes));
        out.end();
        out.start(QStringLiteral("text:note-body"));
        out.start(QStringLiteral("text:p"));
        out.attr(QStringLiteral("text:style-name"), QStringLiteral("Footnote"));
        // The note's body is a paragraph of its own and tracks its blanks separately from the
        // surrounding text.
        bool noteBlank = true;
        out.text(run.footnote, noteBlank);
        out.end();
        out.end();
        out.end();
        // The note's mark now stands before the next run, so a blank that starts that run is an
        // ordinary one.
        afterBlank = false;
    }
}

// Writes the table in two halves: the source, with the templates from which the word processor
// rebuilds it, and the body, with the entries shown until then. Both must describe the same
// layout, or the table changes its look when it is updated.
void writeTableOfContents(OdfXml& out, const clsSpecDocument& document)
{
    out.start(QStringLiteral("text:table-of-content"));
    out.attr(QStringLiteral("text:style-name"), QStringLiteral("Sect1"));
    out.attr(QStringLiteral("text:protected"), QStringLiteral("true"));
    out.attr(QStringLiteral("text:name"), QStringLiteral("Table of Contents1"));
    out.start(QStringLiteral("text:table-of-content-source"));
    // Matches the three heading levels that have styles; the templates below cover the same three.
    out.attr(QStringLiteral("text:outline-level"), QStringLiteral("3"));
    out.attr(QStringLiteral("text:use-outline-level"), QStringLiteral("true"));
    out.attr(QStringLiteral("text:use-index-marks"), QStringLiteral("false"));
    out.empty(QStringLiteral("text:index-title-template"));
    out.attr(QStringLiteral("text:style-name"), QStringLiteral("Contents_20_Heading"));
    // The order of the parts is the order within an entry: link start, heading text, tab, page
    // number, link end. The entries in the body are built the same way.
    for (int level = 1; level <= 3; ++level) {
        out.start(QStringLiteral("text:table-of-content-entry-template"));
        out.attr(QStringLiteral("text:outline-level"), QString::number(level));
        out.attr(QStringLiteral("text:style-name"), contentsStyle(level));
        out.empty(QStringLiteral("text:index-entry-link-start"));
        out.attr(QStringLiteral("text:style-name"), QStringLiteral("Index_20_Link"));
        out.empty(QStringLiteral("text:index-entry-text"));
        out.empty(QStringLiteral("text:index-entry-tab-stop"));
        out.attr(QStringLiteral("style:type"), QStringLiteral("right"));
        out.attr(QStringLiteral("style:leader-char"), QStringLiteral("."));
        out.empty(QStringLiteral("text:index-entry-page-number"));
        out.empty(QStringLiteral("text:index-entry-link-end"));
        out.end();
    }
    out.end();

    // The entries as the word processor would fill them: each links to its
    // heading's bookmark; its page number is a page reference to that
    // bookmark, which the word processor computes as it lays the document
    // out (the program cannot know the pages, so it writes no number of
    // its own).
    out.start(QStringLiteral("text:index-body"));
    // Numbered from 1 like the headings counter in ContentXml. The links hold only if Headings()
    // lists the headings in the order in which Blocks() does.
    int heading = 0;
    for (const clsSpecDocument::Block* block : document.Headings()) {
        ++heading;
        out.start(QStringLiteral("text:p"));
        out.attr(QStringLiteral("text:style-name"), contentsStyle(block->level));
        out.start(QStringLiteral("text:a"));
        out.attr(QStringLiteral("xlink:type"), QStringLiteral("simple"));
        out.attr(QStringLiteral("xlink:href"), QLatin1Char('#') + clsOdtWriter::HeadingBookmark(heading));
        out.attr(QStringLiteral("text:style-name"), QStringLiteral("Index_20_Link"));
        out.attr(QStringLiteral("text:visited-style-name"), QStringLiteral("Index_20_Link"));
        bool afterBlank = true;
        out.text(block->Text(), afterBlank);
        out.empty(QStringLiteral("text:tab"));
        out.start(QStringLiteral("text:bookmark-ref"));
        out.attr(QStringLiteral("text:reference-format"), QStringLiteral("page"));
        out.attr(QStringLiteral("text:ref-name"), clsOdtWriter::HeadingBookmark(heading));
        out.end();
        out.end();
        out.end();
    }
    out.end();
    out.end();
}

// Opens a paragraph style and leaves it open: the caller adds further attributes first, then
// property elements, and closes it with end(). An empty display name, parent or class is left out.
void style(OdfXml& out, const QString& name, const QString& display, const QString& parent, const QString& cls)
{
    out.start(QStringLiteral("style:style"));
    out.attr(QStringLiteral("style:name"), name);
    if (!display.isEmpty())
        out.attr(QStringLiteral("style:display-name"), display);
    out.attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    if (!parent.isEmpty())
        out.attr(QStringLiteral("style:parent-style-name"), parent);
    if (!cls.isEmpty())
        out.attr(QStringLiteral("style:class"), cls);
}

void textProperties(OdfXml& out, int points, bool bold)
{
    // Being an empty element, it needs no end(), but the style's own attributes must all have been
    // written before it.
    out.empty(QStringLiteral("style:text-properties"));
    out.attr(QStringLiteral("fo:font-size"), QStringLiteral("%1pt").arg(points));
    if (bold)
        out.attr(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
}

// Writes one complete entry into the open archive. On failure it fills *error without testing the
// pointer, so callers must pass a valid one.
bool addEntry(QuaZip& zip, const QString& name, const QByteArray& data, bool stored, QString* error)
{
    QuaZipFile file(&zip);
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // A stored entry uses method 0 and level 0, which leaves its bytes uncompressed.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED,
                   stored ? 0 : Z_DEFAULT_COMPRESSION)) {
        *error = QStringLiteral("The document's part %1 could not be written (zip error %2).")
                     .arg(name)
                     .arg(file.getZipError());
        return false;
    }
    // A short write counts as a failure too.
    const bool written = file.write(data) == data.size();
    file.close();
    // Closing finishes the entry and can itself fail, so the zip error is read after close().
    if (!written || file.getZipError() != ZIP_OK) {
        *error = QStringLiteral("The document's part %1 could not be written (zip error %2).")
                     .arg(name)
                     .arg(file.getZipError());
        return false;
    }
    return true;
}

} // namespace

// Gives the name shared by a heading's bookmark and the contents entry that points to it; the
// third heading gets __RefHeading___Toc3. Both sides call this method, so they cannot drift apart.
QString clsOdtWriter::HeadingBookmark(int heading)
{
    return QStringLiteral("__RefHeading___Toc%1").arg(heading);
}

// Builds content.xml in the order the format demands, automatic styles first and then the body.
// The same document object feeds the style scan and the walk over the blocks, and it must not
// change between them.
QString clsOdtWriter::ContentXml(const clsSpecDocument& document)
{
    OdfXml out;
    out.start(QStringLiteral("office:document-content"));
    out.namespaces({"office", "style", "text", "fo", "xlink"});
    out.attr(QStringLiteral("office:version"), kOdfVersion);
    const AutomaticStyles styles(document);
    styles.write(out);
    out.start(QStringLiteral("office:body"));
    out.start(QStringLiteral("office:text"));
    // Both counters run through the whole document, which keeps note IDs and bookmark names
    // unique.
    int footnotes = 0;
    int headings = 0;
    // Position among paragraphs and headings alone, as in AutomaticStyles; it selects the
    // page-start flag.
    std::size_t index = 0;
    bool breakPending = false;
    for (const clsSpecDocument::Block& block : document.Blocks()) {
        switch (block.kind) {
        case clsSpecDocument::BlockKind::PageBreak:
            // Nothing is written here: the next paragraph or heading brings the break in its
            // style. This flag only serves the check after the loop.
            breakPending = true;
            break;
        case clsSpecDocument::BlockKind::TableOfContents:
            writeTableOfContents(out, document);
            break;
        case clsSpecDocument::BlockKind::Heading: {
            ++headings;
            out.start(QStringLiteral("text:h"));
            out.attr(QStringLiteral("text:style-name"), AutomaticStyles::blockStyle(block, styles.pageStart(index++)));
            out.attr(QStringLiteral("text:outline-level"), QString::number(block.level));
            // Start and end marks enclose the heading's runs, giving the contents entry a target
            // for its link and its page reference.
            out.empty(QStringLiteral("text:bookmark-start"));
            out.attr(QStringLiteral("text:name"), HeadingBookmark(headings));
            writeRuns(out, styles, block, footnotes);
            out.empty(QStringLiteral("text:bookmark-end"));
            out.attr(QStringLiteral("text:name"), HeadingBookmark(headings));
            out.end();
            breakPending = false;
            break;
        }
        case clsSpecDocument::BlockKind::Paragraph:
            out.start(QStringLiteral("text:p"));
            out.attr(QStringLiteral("text:style-name"), AutomaticStyles::blockStyle(block, styles.pageStart(index++)));
            writeRuns(out, styles, block, footnotes);
            out.end();
            breakPending = false;
            break;
        }
    }
    // A page break with nothing after it starts an empty last page.
    if (breakPending) {
        out.empty(QStringLiteral("text:p"));
        out.attr(QStringLiteral("text:style-name"), QStringLiteral("PB0"));
    }
    out.end();
    out.end();
    out.end();
    return out.finish();
}

// Builds styles.xml, which does not depend on the document. It defines the named styles that the
// content refers to, the footnote settings and the page.
QString clsOdtWriter::StylesXml()
{
    OdfXml out;
    out.start(QStringLiteral("office:document-styles"));
    out.namespaces({"office", "style", "text", "fo"});
    out.attr(QStringLiteral("office:version"), kOdfVersion);
    out.start(QStringLiteral("office:styles"));

    // The base for every paragraph style: 12 pt unless a style says otherwise.
    out.start(QStringLiteral("style:default-style"));
    out.attr(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    out.empty(QStringLiteral("style:paragraph-properties"));
    out.attr(QStringLiteral("style:writing-mode"), QStringLiteral("lr-tb"));
    textProperties(out, 12, false);
    out.end();

    // Has no parent and is itself the parent, directly or through others, of the remaining
    // paragraph styles.
    style(out, QStringLiteral("Standard"), QString(), QString(), QStringLiteral("text"));
    out.end();
    style(out, QStringLiteral("Heading"), QString(), QStringLiteral("Standard"), QStringLiteral("text"));
    // Pressing Enter at the end of a heading continues with body text. The attribute has to come
    // before the style's first child element.
    out.attr(QStringLiteral("style:next-style-name"), QStringLiteral("Standard"));
    out.empty(QStringLiteral("style:paragraph-properties"));
    out.attr(QStringLiteral("fo:margin-top"), cm(0.42));
    out.attr(QStringLiteral("fo:margin-bottom"), cm(0.21));
    // Keeps a heading from being left alone at the foot of a page.
    out.attr(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
    textProperties(out, 14, true);
    out.end();
    // Sizes for levels 1 to 3, read at level - 1; a further level needs another entry here.
    const int headingPoints[] = {16, 14, 13};
    for (int level = 1; level <= 3; ++level) {
        style(out, headingStyle(level), QStringLiteral("Heading %1").arg(level), QStringLiteral("Heading"),
              QStringLiteral("text"));
        out.attr(QStringLiteral("style:default-outline-level"), QString::number(level));
        out.attr(QStringLiteral("style:next-style-name"), QStringLiteral("Standard"));
        textProperties(out, headingPoints[level - 1], true);
        out.end();
    }
    style(out, QStringLiteral("Footnote"), QString(), QStringLiteral("Standard"), QStringLiteral("extra"));
    textProperties(out, 10, false);
    out.end();
    // Sets nothing itself and serves as the common parent of the contents styles.
    style(out, QStringLiteral("Index"), QString(), QStringLiteral("Standard"), QStringLiteral("index"));
    out.end();
    style(out, QStringLiteral("Contents_20_Heading"), QStringLiteral("Contents Heading"), QStringLiteral("Heading"),
          QStringLiteral("index"));
    out.end();
    for (int level = 1; level <= 3; ++level) {
        // Levels 1, 2 and 3 are indented by 0, 0.5 and 1 cm.
        const double indent = kContentsIndentCm * (level - 1);
        style(out, contentsStyle(level), QStringLiteral("Contents %1").arg(level), QStringLiteral("Index"),
              QStringLiteral("index"));
        out.start(QStringLiteral("style:paragraph-properties"));
        out.attr(QStringLiteral("fo:margin-left"), cm(indent));
        out.start(QStringLiteral("style:tab-stops"));
        out.empty(QStringLiteral("style:tab-stop"));
        // The position counts from the indent, so taking the indent off gives 17, 16.5 and 16 cm,
        // and the page numbers of all levels line up at the same right edge.
        out.attr(QStringLiteral("style:position"), cm(kTextWidthCm - indent));
        out.attr(QStringLiteral("style:type"), QStringLiteral("right"));
        out.attr(QStringLiteral("style:leader-style"), QStringLiteral("dotted"));
        out.attr(QStringLiteral("style:leader-text"), QStringLiteral("."));
        out.end();
        out.end();
        out.end();
    }
    // Character styles: the first is named by the contents entries, the other two by the footnote
    // settings below.
    for (const auto& [name, display] : {std::pair{"Index_20_Link", "Index Link"},
                                        std::pair{"Footnote_20_Symbol", "Footnote Symbol"},
                                        std::pair{"Footnote_20_anchor", "Footnote anchor"}}) {
        out.start(QStringLiteral("style:style"));
        out.attr(QStringLiteral("style:name"), QLatin1String(name));
        out.attr(QStringLiteral("style:display-name"), QLatin1String(display));
        out.attr(QStringLiteral("style:family"), QStringLiteral("text"));
        if (QLatin1String(name) == QLatin1String("Footnote_20_anchor")) {
            out.empty(QStringLiteral("style:text-properties"));
            // Raises the mark in the running text and shrinks it to 58 percent.
            out.attr(QStringLiteral("style:text-position"), QStringLiteral("super 58%"));
        }
        out.end();
    }

    // Headings carry outline levels but no numbers.
    out.start(QStringLiteral("text:outline-style"));
    out.attr(QStringLiteral("style:name"), QStringLiteral("Outline"));
    for (int level = 1; level <= 10; ++level) {
        out.empty(QStringLiteral("text:outline-level-style"));
        out.attr(QStringLiteral("text:level"), QString::number(level));
        out.attr(QStringLiteral("style:num-format"), QString());
    }
    out.end();
    out.empty(QStringLiteral("text:notes-configuration"));
    out.attr(QStringLiteral("text:note-class"), QStringLiteral("footnote"));
    // The first style is for the number inside the note, the second for the mark in the running
    // text.
    out.attr(QStringLiteral("text:citation-style-name"), QStringLiteral("Footnote_20_Symbol"));
    out.attr(QStringLiteral("text:citation-body-style-name"), QStringLiteral("Footnote_20_anchor"));
    out.attr(QStringLiteral("style:num-format"), QStringLiteral("1"));
    out.attr(QStringLiteral("text:start-value"), QStringLiteral("0"));
    out.attr(QStringLiteral("text:footnotes-position"), QStringLiteral("page"));
    // One numbering for the whole document, in line with the single counter writeRuns uses for its
    // citations.
    out.attr(QStringLiteral("text:start-numbering-at"), QStringLiteral("document"));
    out.end(); // office:styles

    out.start(QStringLiteral("office:automatic-styles"));
    out.start(QStringLiteral("style:page-layout"));
    // The master page below refers to this layout by its name.
    out.attr(QStringLiteral("style:name"), QStringLiteral("pm1"));
    out.empty(QStringLiteral("style:page-layout-properties"));
    out.attr(QStringLiteral("fo:page-width"), cm(21.0));
    out.attr(QStringLiteral("fo:page-height"), cm(29.7));
    out.attr(QStringLiteral("style:print-orientation"), QStringLiteral("portrait"));
    // All four margins come from the text width, (21 - 17) / 2 = 2 cm, so a change of kTextWidthCm
    // moves the margins and the contents' tab stops together.
    for (const char* side : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
        out.attr(QLatin1String(side), cm((21.0 - kTextWidthCm) / 2));
    out.end();
    out.end();
    out.start(QStringLiteral("office:master-styles"));
    out.empty(QStringLiteral("style:master-page"));
    out.attr(QStringLiteral("style:name"), QStringLiteral("Standard"));
    out.attr(QStringLiteral("style:page-layout-name"), QStringLiteral("pm1"));
    out.end();
    out.end();
    return out.finish();
}

// Takes the creation time from the caller instead of reading the clock, and writes it in ISO form
// as the element requires.
QString clsOdtWriter::MetaXml(const QDateTime& created)
{
    OdfXml out;
    out.start(QStringLiteral("office:document-meta"));
    out.namespaces({"office", "meta", "dc"});
    out.attr(QStringLiteral("office:version"), kOdfVersion);
    out.start(QStringLiteral("office:meta"));
    out.xml().writeTextElement(QStringLiteral("meta:generator"), QStringLiteral("Korrin"));
    out.xml().writeTextElement(QStringLiteral("dc:title"), QStringLiteral("Behavioral Requirements Specification"));
    out.xml().writeTextElement(QStringLiteral("meta:creation-date"), created.toString(Qt::ISODate));
    out.end();
    out.end();
    return out.finish();
}

// Lists the package's parts with their media types. A part added in Package needs an entry here as
// well; the mimetype entry and the manifest itself are not listed.
QString clsOdtWriter::ManifestXml()
{
    OdfXml out;
    out.start(QStringLiteral("manifest:manifest"));
    out.namespaces({"manifest"});
    out.attr(QStringLiteral("manifest:version"), kOdfVersion);
    const auto entry = [&out](const QString& path, const QString& type) {
        out.empty(QStringLiteral("manifest:file-entry"));
        out.attr(QStringLiteral("manifest:full-path"), path);
        // Of the entries, only the root, which stands for the whole package, carries a version.
        if (path == QLatin1String("/"))
            out.attr(QStringLiteral("manifest:version"), kOdfVersion);
        out.attr(QStringLiteral("manifest:media-type"), type);
    };
    entry(QStringLiteral("/"), QLatin1String(kMimeType));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"));
    out.end();
    return out.finish();
}

// Returns the finished archive, or an empty array with the reason in *error; a caller that does
// not want the reason may pass null.
QByteArray clsOdtWriter::Package(const clsSpecDocument& document, const QDateTime& created, QString* error)
{
    QString reason;
    QBuffer buffer;
    {
        // The inner block destroys the archive object before the buffer under it is read.
        QuaZip zip(&buffer);
        // The readers of this format want the sizes in each entry's own
        // header, and "mimetype" first and stored as it is.
        zip.setDataDescriptorWritingEnabled(false);
        if (!zip.open(QuaZip::mdCreate)) {
            reason = QStringLiteral("The document's container could not be made (zip error %1).").arg(zip.getZipError());
        } else {
            // The chain stops at the first failure, so reason names that part and the later ones
            // are not even built. The mimetype entry has to stay first.
            const bool ok = addEntry(zip, QStringLiteral("mimetype"), QByteArray(kMimeType), true, &reason)
                && addEntry(zip, QStringLiteral("content.xml"), ContentXml(document).toUtf8(), false, &reason)
                && addEntry(zip, QStringLiteral("styles.xml"), StylesXml().toUtf8(), false, &reason)
                && addEntry(zip, QStringLiteral("meta.xml"), MetaXml(created).toUtf8(), false, &reason)
                && addEntry(zip, QStringLiteral("META-INF/manifest.xml"), ManifestXml().toUtf8(), false, &reason);
            // Closing writes the archive's directory, so its outcome is known only afterwards. It
            // is checked only when all entries went in, which keeps an earlier reason from being
            // replaced.
            zip.close();
            if (ok && zip.getZipError() != ZIP_OK)
                reason = QStringLiteral("The document's container could not be completed (zip error %1).")
                             .arg(zip.getZipError());
        }
    }
    // An empty reason is the only sign of success, so every failing path above must set one.
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return {};
    }
    return buffer.data();
}

QString clsOdtWriter::Write(const QString& path, const clsSpecDocument& document, const QDateTime& created)
{
    QString error;
    const QByteArray data = Package(document, created, &error);
    // A finished archive is never empty, so no data means failure. The path is untouched at this
    // point: saving starts only once the whole package exists.
    if (data.isEmpty())
        return path + QStringLiteral(": ") + error;
    // The result of saving is handed to the caller as it is.
    return xml::SaveBytes(path, data);
}

} // namespace korrin
