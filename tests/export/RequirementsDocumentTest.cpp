// The requirements document: the document built from a fixture
// specification (several use cases, charts with and without description
// and prechart), and the OpenDocument file written from it, read back with
// QuaZip and parsed part by part.
#include "ExportTestSupport.h"

#include "export/clsOdtWriter.h"
#include "export/clsSpecDocument.h"
#include "export/utlEnglishTranslator.h"
#include "export/utlWordSpecHandler.h"

#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

// Checks the requirements document in two stages. A fixture specification is put into the shared
// repository and turned into a block document, which Dump flattens to one line per block for
// comparison. The same specification is then written as an .odt file, reopened as a zip archive,
// and its XML parts are parsed and reduced to outlines, style properties and links. Small lookup
// helpers return null elements or empty strings when something is absent, so a missing part shows
// up as a failed comparison. The fixture must be filled before the document is built, since the
// document is made from the repository's content.
const QString kTitle = QStringLiteral("Behavioral Requirements Specification");
// Expected twice: after the ^ mark in the Dump lines, and as the body of the single note in the
// written file.
const QString kFootnote = QStringLiteral("This file was created automatically by Korrin.");

class RequirementsDocumentTest : public ExportFixture {
protected:
    // Asks the repository on each call, so the use cases added by the fixture and the
    // specification handed to the document builder come from the same place.
    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }

    // Makes a use case and adds it to the repository's specification before returning it, so
    // charts are added to a use case that already belongs there. Number 1 gives the ID "ID5001".
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::shared_ptr<repUseCase> useCase(int number, const QString& name, const QString& description)
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID%1").arg(5000 + number));
        useCase->SetName(name);
        useCase->SetDescription(description);
        EXPECT_TRUE(spec()->AddUseCase(useCase));
        return useCase;
    }

    // Brewing (described): a chart with prechart and description, a chart
    // without either; Cleaning: no charts; Idle: an empty chart.
    void fixtureSpecification()
    {
        // The \r\n in the description matters: the expected document has two paragraphs for it,
        // "Making coffee." and "Two cups at most.", after the "Description: " line.
        auto brewing = useCase(1, QStringLiteral("Brewing"), QStringLiteral("Making coffee.\r\nTwo cups at most."));
        auto press = UniversalChart(1);
        press->SetName(QStringLiteral("Start on press"));
        press->SetDescription(QStringLiteral("When the user clicks."));
        auto u = Inst(*press, kUserID), c = Inst(*press, controller->ID()), m = Inst(*press, motor->ID());
        // This message belongs to the prechart and is expected under "Whenever:"; the messages
        // added after it go to the main chart and are expected under "Then:".
        InPrechart(*press, [&] { PropMsg(*press, u, c, click, QStringLiteral("click")); });
        CallMsg(*press, c, m);
        // Begin and End must enclose the repeated message. Its sentence is expected with eight
        // blanks, one step deeper than the "Repeat the following" line with four.
        Begin(*press, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("3"));
        PropMsg(*press, m, c, speed, QStringLiteral("10"));
        End(*press);
        ASSERT_TRUE(brewing->AddLSC(press));
        auto plain = NumberedChart(2);
        plain->SetName(QStringLiteral("Plain"));
        // Without a prechart the translation has neither "Whenever:" nor "Then:", and its sentence
        // starts without indentation. The check on the next line makes sure that this case is
        // really the one being tested.
        plain->DeleteElement(plain->PreChart(), nullptr);
        ASSERT_EQ(plain->PreChart(), nullptr);
        auto l = Inst(*plain, light->ID()), c2 = Inst(*plain, controller->ID());
        PropMsg(*plain, l, c2, state, QStringLiteral("blink"));
        ASSERT_TRUE(brewing->AddLSC(plain));
        // A use case with no description and no charts still gets its heading and the "Scenarios:"
        // heading, but no "Description: " line.
        useCase(2, QStringLiteral("Cleaning"), QString());
        auto idle = useCase(3, QStringLiteral("Idle"), QString());
        // A chart without any messages: its whole translation is expected to be a single full
        // stop.
        auto empty = PlainChart();
        empty->SetID(QStringLiteral("ID6003"));
        empty->SetName(QStringLiteral("Empty"));
        ASSERT_TRUE(idle->AddLSC(empty));
    }

    // One line per block: its kind, and the text of each run with its
    // format.
    static QStringList Dump(const clsSpecDocument& document)
    {
        // Turns the block document into comparable lines. Only paragraphs show their runs;
        // headings are reduced to level and text, so run formats inside a heading are not compared
        // here.
        QStringList out;
        for (const clsSpecDocument::Block& block : document.Blocks()) {
            // The continue statements go on to the next block, while the break for a paragraph
            // leaves the switch and reaches the code that writes the runs.
            switch (block.kind) {
            case clsSpecDocument::BlockKind::TableOfContents:
                out << QStringLiteral("[contents]");
                continue;
            case clsSpecDocument::BlockKind::PageBreak:
                out << QStringLiteral("[page break]");
                continue;
            case clsSpecDocument::BlockKind::Heading:
                out << QStringLiteral("H%1 ").arg(block.level) + block.Text();
                continue;
            case clsSpecDocument::BlockKind::Paragraph:
                break;
            }
            QString line = block.centred ? QStringLiteral("centred ") : QString();
            // The bars make blanks and empty runs visible: a paragraph with one empty run gives
            // "||", whereas one without runs gives an empty line.
            for (const clsSpecDocument::Run& run : block.runs) {
                // Braces appear only when a format is set. A bold, underlined run of 18 points
                // starts with "{bu18}"; a run with points 0 and neither bold nor underline has no
                // braces at all.
                if (run.bold || run.underline || run.points)
                    line += QStringLiteral("{%1%2%3}")
                                .arg(run.bold ? QStringLiteral("b") : QString(),
                                     run.underline ? QStringLiteral("u") : QString(),
                                     run.points ? QString::number(run.points) : QString());
                line += QLatin1Char('|') + run.text + QLatin1Char('|');
                if (!run.footnote.isEmpty())
                    line += QStringLiteral("^") + run.footnote;
            }
            out << line;
        }
        return out;
    }

    // A fixed time passed to the builder and the writer, so that the expected text does not depend
    // on when the test runs.
    static QDateTime Noon() { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)); }
    // Formatted with the system locale, as the document's own date line is expected to be; a
    // literal date here would match on some machines and fail on others.
    static QString CreatedOn() { return QStringLiteral("Created on ") + QLocale::system().toString(Noon(), QLocale::ShortFormat); }
};

// Compares the whole sequence of blocks, so a missing, additional or moved block fails the test.
// Use cases and their charts are expected in the order the fixture added them.
TEST_F(RequirementsDocumentTest, TheDocumentFollowsTheSpecificationsOrder)
{
    fixtureSpecification();
    const clsSpecDocument document = utlWordSpecHandler::SpecificationDocument(*spec(), "Coffee.xml", Noon());
    EXPECT_EQ(Std(Dump(document)), Std
              (QStringList{
                  "centred {bu18}|" + kTitle + "|",
                  "centred {b12}|Based on: Coffee.xml|",
                  "centred {b12}|" + CreatedOn() + "|^" + kFootnote,
                  "[contents]",
                  "[page break]",
                  "H1 Use Case: Brewing",
                  "|Description: |",
                  "|Making coffee.|",
                  "|Two cups at most.|",
                  "||",
                  "H2 Scenarios:",
                  "H3 LSC: Start on press",
                  "|Description: |",
                  "|When the user clicks.|",
                  "||",
                  "|Whenever:|",
                  "|    the user clicks the Controller|",
                  "|Then:|",
                  "|    the Controller sends Start() to the Motor.|",
                  "|    Repeat the following for 3 times:|",
                  "|        the Motor sets its Speed to 10.|",
                  "H3 LSC: Plain",
                  "||",
                  "|the Light blinks.|",
                  "H1 Use Case: Cleaning",
                  "H2 Scenarios:",
                  "H1 Use Case: Idle",
                  "H2 Scenarios:",
                  "H3 LSC: Empty",
                  "|.|",
              }));
}

// With no use cases and no file name, "Based on: " keeps its trailing blank, and the contents and
// the page break are still present although no heading follows.
TEST_F(RequirementsDocumentTest, AnEmptySpecificationGivesTheTitleBlockTheContentsAndThePageBreak)
{
    const clsSpecDocument document = utlWordSpecHandler::SpecificationDocument(*spec(), QString(), Noon());
    EXPECT_EQ(Std(Dump(document)), Std (QStringList{"centred {bu18}|" + kTitle + "|", "centred {b12}|Based on: |",
                                           "centred {b12}|" + CreatedOn() + "|^" + kFootnote, "[contents]",
                                           "[page break]"}));
}

// Reads the .odt as a word processor would: the container's entries, then
// each XML part.
class OdtReader {
public:
    explicit OdtReader(const QString& path) : m_zip(path) {}

    // Must succeed before the other methods are used; the constructor merely stores the path.
    bool Open() { return m_zip.open(QuaZip::mdUnzip); }

    // Lists the names in the order of the archive's directory, which lets the test check that
    // mimetype comes first.
    QStringList Entries()
    {
        QStringList names;
        for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile())
            names << m_zip.getCurrentFileName();
        return names;
    }

    // The compression method of an entry (0 stored).
    int Method(const QString& name)
    {
        // Answers -1 for a missing entry or unreadable information, so absence cannot be mistaken
        // for method 0.
        QuaZipFileInfo64 info;
        if (!m_zip.setCurrentFile(name) || !m_zip.getCurrentFileInfo(&info))
            return -1;
        return info.method;
    }

    // Gives an empty array both for an entry that is missing or cannot be opened and for one that
    // is empty; in Parse either case ends as an XML error.
    QByteArray Read(const QString& name)
    {
        if (!m_zip.setCurrentFile(name))
            return {};
        // The QuaZipFile reads whatever entry is current in the archive, so setCurrentFile has to
        // come first.
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // The true argument turns on namespace processing, without which localName and attributeNS
    // would find nothing. A parse error is recorded with the part's name, and the test goes on
    // with the document as it stands.
    QDomDocument Parse(const QString& name)
    {
        QDomDocument document;
        QString error;
        EXPECT_TRUE(document.setContent(Read(name), true, &error)) << name.toStdString() << ": " << error.toStdString();
        return document;
    }

private:
    // One archive handle with one current entry, which Entries, Method and Read all move. Method
    // and Read select their entry by name first, so they work in any order.
    QuaZip m_zip;
};

// Attributes and styles are looked up by these namespace URIs, so the checks on them hold whatever
// prefixes the writer declares.
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr const char* kXlink = "http://www.w3.org/1999/xlink";

// The first child element with the local name of `qualified` ("text:p"):
// read with namespace processing, elements answer their local names.
QDomElement child(const QDomNode& parent, const QString& qualified)
{
    // Takes the part after the last colon: "text:p" becomes "p", and a name without a colon stays
    // whole. The prefix is not compared.
    const QString local = qualified.section(QLatin1Char(':'), -1);
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == local)
            return e;
    // A null element can be searched again and still gives null, so nested child calls need no
    // checks in between.
    return {};
}
// Searches forward from the element, which itself is not considered. Starting with child and
// repeating sibling until null visits the matching children of one parent in order.
QDomElement sibling(const QDomElement& element, const QString& qualified)
{
    const QString local = qualified.section(QLatin1Char(':'), -1);
    for (QDomElement e = element.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == local)
            return e;
    return {};
}

// An absent attribute gives an empty string, so comparing it with a non-empty value fails.
QString attr(const QDomElement& e, const char* ns, const char* name)
{
    return e.attributeNS(QLatin1String(ns), QLatin1String(name));
}

// The text a reader shows for a paragraph or heading: <text:s/> as blanks,
// tabs, line breaks; notes are left out.
QString shownText(const QDomNode& node)
{
    // Walks the nodes recursively and joins what they show. Indentation thus compares equal
    // whether written as plain blanks or as text:s elements.
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            text += child.nodeValue();
            continue;
        }
        const QDomElement e = child.toElement();
        // Elements of other namespaces have no special meaning here; only the text inside them
        // counts.
        if (e.namespaceURI() != QLatin1String(kText)) {
            text += shownText(e);
            continue;
        }
        // The count attribute is optional and stands for 1 when absent: a text:s with c="4" gives
        // four blanks.
        if (e.localName() == QLatin1String("s"))
            text += QString(e.hasAttributeNS(QLatin1String(kText), QStringLiteral("c"))
                                ? attr(e, kText, "c").toInt()
                                : 1,
                            QLatin1Char(' '));
        else if (e.localName() == QLatin1String("tab"))
            text += QLatin1Char('\t');
        else if (e.localName() == QLatin1String("line-break"))
            text += QLatin1Char('\n');
        else if (e.localName() != QLatin1String("note"))
            text += shownText(e);
    }
    return text;
}

// The elements of office:text in order: "p <style>: text", "h<level>:
// text", "contents".
QStringList bodyOutline(QDomDocument content)
{
    QStringList out;
    // Only the direct children of office:text are listed, so the paragraphs inside the contents
    // appear as the single line "contents". An element of another kind is listed by its tag name
    // and makes the comparison fail.
    const QDomElement body = child(child(content.documentElement(), "office:body"), "office:text");
    for (QDomElement e = body.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.localName() == QLatin1String("p"))
            out << QStringLiteral("p ") + attr(e, kText, "style-name") + QStringLiteral(": ") + shownText(e);
        else if (e.localName() == QLatin1String("h"))
            out << QStringLiteral("h%1 ").arg(attr(e, kText, "outline-level")) + attr(e, kText, "style-name")
                    + QStringLiteral(": ") + shownText(e);
        else if (e.localName() == QLatin1String("table-of-content"))
            out << QStringLiteral("contents");
        else
            out << e.tagName();
    }
    return out;
}

// An automatic or common style by name.
QDomElement styleNamed(QDomDocument document, const QString& name)
{
    // Searches the whole tree, wherever the style elements stand, and takes the first match. The
    // document is passed by value cheaply, as QDom copies share one tree.
    const QDomNodeList styles = document.elementsByTagNameNS(QLatin1String(kStyle), QStringLiteral("style"));
    for (int i = 0; i < styles.count(); ++i) {
        const QDomElement e = styles.at(i).toElement();
        if (attr(e, kStyle, "name") == name)
            return e;
    }
    return {};
}

// Reads an attribute of a style's property child. An unknown style, a missing child or a missing
// attribute all end as an empty string.
QString property(const QDomElement& style, const char* element, const char* ns, const char* name)
{
    return child(style, QLatin1String(element)).attributeNS(QLatin1String(ns), QLatin1String(name));
}

TEST_F(RequirementsDocumentTest, TheFileOpensAsAnOpenDocumentText)
{
    fixtureSpecification();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Coffee.odt"));
    const clsSpecDocument document = utlWordSpecHandler::SpecificationDocument(*spec(), "Coffee.xml", Noon());
    // An empty result means success; otherwise the text describes the error, and printing it in
    // the failed assertion shows the cause.
    ASSERT_EQ(clsOdtWriter::Write(path, document, Noon()), QString());

    OdtReader odt(path);
    ASSERT_TRUE(odt.Open());
    // The order is part of the check: OpenDocument wants mimetype first and uncompressed, so that
    // the file type can be recognised from the leading bytes.
    EXPECT_EQ(Std(odt.Entries()), Std
              (QStringList{"mimetype", "content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"}));
    EXPECT_EQ(odt.Method(QStringLiteral("mimetype")), 0);
    EXPECT_EQ(odt.Read(QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    // The mimetype's data starts right after its local header.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A zip local header has 30 fixed bytes, then the name (8 bytes) and the data (39 bytes), 77
    // in all. Dropping the first 30 leaves 47 bytes of name and data, which match only if no extra
    // field lies between them.
    EXPECT_EQ(raw.read(38 + 39).mid(30), QByteArray("mimetypeapplication/vnd.oasis.opendocument.text").left(47));

    QDomDocument content = odt.Parse(QStringLiteral("content.xml"));
    QDomDocument styles = odt.Parse(QStringLiteral("styles.xml"));
    QDomDocument meta = odt.Parse(QStringLiteral("meta.xml"));
    QDomDocument manifest = odt.Parse(QStringLiteral("META-INF/manifest.xml"));
    EXPECT_EQ(meta.documentElement().localName(), QStringLiteral("document-meta"));
    EXPECT_EQ(manifest.elementsByTagNameNS(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"),
                                           QStringLiteral("file-entry"))
                  .count(),
              4);

    // Reading order: the title block, the contents, the first heading on a
    // new page, and the translations with their margins.
    EXPECT_EQ(Std(bodyOutline(content)), Std
              (QStringList{
                  "p P1: " + kTitle,
                  "p P1: Based on: Coffee.xml",
                  "p P1: " + CreatedOn(),
                  "contents",
                  "h1 PB1: Use Case: Brewing",
                  "p Standard: Description: ",
                  "p Standard: Making coffee.",
                  "p Standard: Two cups at most.",
                  "p Standard: ",
                  "h2 Heading_20_2: Scenarios:",
                  "h3 Heading_20_3: LSC: Start on press",
                  "p Standard: Description: ",
                  "p Standard: When the user clicks.",
                  "p Standard: ",
                  "p Standard: Whenever:",
                  "p Standard:     the user clicks the Controller",
                  "p Standard: Then:",
                  "p Standard:     the Controller sends Start() to the Motor.",
                  "p Standard:     Repeat the following for 3 times:",
                  "p Standard:         the Motor sets its Speed to 10.",
                  "h3 Heading_20_3: LSC: Plain",
                  "p Standard: ",
                  "p Standard: the Light blinks.",
                  "h1 Heading_20_1: Use Case: Cleaning",
                  "h2 Heading_20_2: Scenarios:",
                  "h1 Heading_20_1: Use Case: Idle",
                  "h2 Heading_20_2: Scenarios:",
                  "h3 Heading_20_3: LSC: Empty",
                  "p Standard: .",
              }));

    // The title block's formats and the footnote.
    const QDomElement centred = styleNamed(content, QStringLiteral("P1"));
    // P1 is the style that the outline shows on all three title lines, so one look at it covers
    // their centring.
    EXPECT_EQ(property(centred, "style:paragraph-properties", kFo, "text-align"), QStringLiteral("center"));
    // Elements are found in document order, so the first span is the one in the title. Its style
    // is found through the span's own attribute, which avoids fixing the generated name in the
    // test.
    const QDomElement title = content.elementsByTagNameNS(QLatin1String(kText), QStringLiteral("span")).at(0).toElement();
    const QDomElement titleStyle = styleNamed(content, attr(title, kText, "style-name"));
    EXPECT_EQ(property(titleStyle, "style:text-properties", kFo, "font-size"), QStringLiteral("18pt"));
    EXPECT_EQ(property(titleStyle, "style:text-properties", kFo, "font-weight"), QStringLiteral("bold"));
    EXPECT_EQ(property(titleStyle, "style:text-properties", kStyle, "text-underline-style"), QStringLiteral("solid"));
    const QDomNodeList notes = content.elementsByTagNameNS(QLatin1String(kText), QStringLiteral("note"));
    // Stops the test here if the count is wrong, as the checks below read the first note.
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(attr(notes.at(0).toElement(), kText, "note-class"), QStringLiteral("footnote"));
    // The outline leaves notes out, so the footnote's text has to be read separately from its
    // body.
    EXPECT_EQ(shownText(child(notes.at(0), "text:note-body")), kFootnote);
    // The note must be a direct child of the paragraph, not nested in a span.
    EXPECT_EQ(notes.at(0).parentNode().toElement().localName(), QStringLiteral("p"));

    // The page break stands before the first heading.
    EXPECT_EQ(property(styleNamed(content, QStringLiteral("PB1")), "style:paragraph-properties", kFo, "break-before"),
              QStringLiteral("page"));
    // The break is carried by a style derived from the normal level 1 heading, so "Use Case:
    // Brewing" remains a level 1 heading while the later ones use Heading_20_1 directly.
    EXPECT_EQ(attr(styleNamed(content, QStringLiteral("PB1")), kStyle, "parent-style-name"),
              QStringLiteral("Heading_20_1"));

    // The contents: a field over levels 1 to 3 with dot leaders to right
    // page numbers and links, filled with the headings in order, each
    // linking to its heading's bookmark.
    const QDomElement contents =
        content.elementsByTagNameNS(QLatin1String(kText), QStringLiteral("table-of-content")).at(0).toElement();
    const QDomElement source = child(contents, QStringLiteral("text:table-of-content-source"));
    EXPECT_EQ(attr(source, kText, "outline-level"), QStringLiteral("3"));
    // The checks inside the loop would pass unnoticed if no template were found, so the templates
    // are counted and compared with the three levels afterwards.
    int templates = 0;
    for (QDomElement t = child(source, QStringLiteral("text:table-of-content-entry-template")); !t.isNull();
         t = sibling(t, QStringLiteral("text:table-of-content-entry-template"))) {
        ++templates;
        // The order of the parts matters: the link has to open before the text and close after the
        // page number to cover the whole entry.
        QStringList parts;
        for (QDomElement p = t.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
            parts << p.localName();
        EXPECT_EQ(Std(parts), Std(QStringList{"index-entry-link-start", "index-entry-text", "index-entry-tab-stop",
                                      "index-entry-page-number", "index-entry-link-end"}));
        const QDomElement tab = child(t, QStringLiteral("text:index-entry-tab-stop"));
        EXPECT_EQ(attr(tab, kStyle, "type"), QStringLiteral("right"));
        EXPECT_EQ(attr(tab, kStyle, "leader-char"), QStringLiteral("."));
    }
    EXPECT_EQ(templates, 3);
    // Filled in step, one item per contents line, so that the bookmark at index i can later be
    // compared with heading i.
    QStringList entries;
    QStringList bookmarks;
    const QDomElement indexBody = child(contents, QStringLiteral("text:index-body"));
    for (QDomElement p = indexBody.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        const QDomElement link = child(p, QStringLiteral("text:a"));
        // Keeps what stands before the first tab, so "Use Case: Brewing" is compared without the
        // tab that leads to the page number.
        entries << attr(p, kText, "style-name") + QStringLiteral(": ") + shownText(link).section(QLatin1Char('\t'), 0, 0);
        bookmarks << attr(link, kXlink, "href");
        // After the tab, the page number: a page reference to the same
        // heading, which the word processor computes.
        const QDomElement page = child(link, QStringLiteral("text:bookmark-ref"));
        EXPECT_EQ(attr(page, kText, "reference-format"), QStringLiteral("page"));
        // The link target carries a leading #, while the reference names the bare bookmark, so the
        // sign is added before comparing.
        EXPECT_EQ(QLatin1Char('#') + attr(page, kText, "ref-name"), bookmarks.last());
        // Ending in the tab shows that the page reference holds no text of its own yet.
        EXPECT_TRUE(shownText(link).endsWith(QLatin1Char('\t'))) << shownText(link).toStdString();
    }
    EXPECT_EQ(Std(entries), Std(QStringList{"Contents_20_1: Use Case: Brewing", "Contents_20_2: Scenarios:",
                                    "Contents_20_3: LSC: Start on press", "Contents_20_3: LSC: Plain",
                                    "Contents_20_1: Use Case: Cleaning", "Contents_20_2: Scenarios:",
                                    "Contents_20_1: Use Case: Idle", "Contents_20_2: Scenarios:",
                                    "Contents_20_3: LSC: Empty"}));
    // The text "Scenarios:" occurs three times, so text alone cannot tell which heading an entry
    // leads to; the bookmark can.
    const QDomNodeList headings = content.elementsByTagNameNS(QLatin1String(kText), QStringLiteral("h"));
    // Equal counts are required before the loop, which uses one index for both lists.
    ASSERT_EQ(headings.count(), bookmarks.size());
    for (int i = 0; i < headings.count(); ++i) {
        const QDomElement mark = child(headings.at(i), QStringLiteral("text:bookmark-start"));
        EXPECT_EQ(QLatin1Char('#') + attr(mark, kText, "name"), bookmarks.at(i)) << i;
    }

    // The styles: the standard heading styles with their outline levels,
    // the contents' dotted right tab stops.
    for (int level = 1; level <= 3; ++level) {
        // The internal name writes the blank as _20_, its hexadecimal code; the display name
        // checked next has the real blank, as in "Heading 1".
        const QDomElement heading = styleNamed(styles, QStringLiteral("Heading_20_%1").arg(level));
        EXPECT_EQ(attr(heading, kStyle, "display-name"), QStringLiteral("Heading %1").arg(level));
        EXPECT_EQ(attr(heading, kStyle, "default-outline-level"), QString::number(level));
        const QDomElement entry = styleNamed(styles, QStringLiteral("Contents_20_%1").arg(level));
        EXPECT_EQ(attr(entry, kStyle, "display-name"), QStringLiteral("Contents %1").arg(level));
        // Goes down three levels; if one of them is missing, the element is null and both checks
        // below fail on empty strings.
        const QDomElement stop = child(
            child(child(entry, QStringLiteral("style:paragraph-properties")), QStringLiteral("style:tab-stops")),
            QStringLiteral("style:tab-stop"));
        EXPECT_EQ(attr(stop, kStyle, "type"), QStringLiteral("right"));
        EXPECT_EQ(attr(stop, kStyle, "leader-style"), QStringLiteral("dotted"));
    }
}

// Goes through CreateWordSpecification, which takes just the two names and answers with the error
// text.
TEST_F(RequirementsDocumentTest, AFailedWriteNamesTheFileAndLeavesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is never created, so the file cannot be opened for writing.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("no such folder/Coffee.odt"));
    const QString error = utlWordSpecHandler().CreateWordSpecification(path, QStringLiteral("Coffee.xml"));
    // Also fails for an empty result, so a write that reported success would be noticed.
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace korrin::test
