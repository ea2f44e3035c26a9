/*
 * Checks the reading, look-up, conversion, writing and saving of XML against exact expected values
 * and error texts. Documents come from literals through parse or LoadText, are built node by node,
 * or are written as raw bytes into a QTemporaryDir and read with LoadFile. A load reports through
 * a LoadResult, whose error names the cause; SaveDocument, SaveText and ForEachChildElement
 * instead return a text that is empty on success. The nesting and attribute limits are tried at
 * the last accepted value and one beyond it. The tests share no state, only helpers, so they can
 * run in any order.
 */
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace korrin::xml;

namespace {

// Loads a literal that is expected to be well formed. The check is an EXPECT because a gtest
// ASSERT returns without a value and cannot stand in a function that returns one; after a failed
// load the caller therefore goes on with whatever document the result holds.
QDomDocument parse(const char* text)
{
    LoadResult r = LoadText(QString::fromUtf8(text));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.document;
}

} // namespace

TEST(XmlUtil, FirstDescendantIsDepthFirstAndExcludesTheParent)
{
    // The nested <ID> of the first child comes before the later direct <ID>:
    // this is why an item's own elements must be written before nested ones.
    QDomDocument doc = parse("<ID><A><ID>1</ID></A><ID>2</ID><B><C><Name>deep</Name></C></B></ID>");
    // The root is itself called ID, so a look-up that counted its starting element would return
    // the text of the whole tree here instead of "1".
    QDomElement root = doc.documentElement();
    EXPECT_EQ(DescendantText(root, "ID"), "1");
    EXPECT_EQ(DescendantText(root, "Name"), "deep");
    EXPECT_TRUE(FirstDescendant(root, "Missing").isNull());
    // The fallback is given only when no such element exists; the same look-up without one is not
    // checked here.
    EXPECT_EQ(DescendantText(root, "Missing", "fallback"), "fallback");
    // The walk stays below its start.
    QDomElement a = FirstDescendant(root, "A");
    // Name exists, but under B, a sibling of A. A walk that climbed back past its start and went
    // on to the next sibling would find it.
    EXPECT_TRUE(FirstDescendant(a, "Name").isNull());
    EXPECT_FALSE(HasDescendant(a, "B"));
}

TEST(XmlUtil, FirstDescendantHandlesDeepNesting)
{
    // Built in memory: a text this deep is refused by the loaders.
    QDomDocument doc;
    QDomNode parent = doc.appendChild(doc.createElement("N"));
    // The count starts at 1 because the outermost N is already in place, which makes 5000 levels
    // in all. appendChild returns the node it added, so parent moves one level down each time.
    for (int i = 1; i < 5000; ++i)
        parent = parent.appendChild(doc.createElement("N"));
    parent.appendChild(doc.createElement("Leaf")).appendChild(doc.createTextNode("x"));
    // The look-up starts at the document node and has to pass all 5000 levels to reach Leaf, so a
    // walk must cope with depth far beyond what loaded texts have.
    EXPECT_EQ(DescendantText(doc, "Leaf"), "x");
}

TEST(XmlUtil, TextsNestedTooDeeplyAreRefusedBeforeTheDocumentIsBuilt)
{
    const auto nested = [](int depth) {
        // A depth of 2 gives <N><N></N></N>: well formed at any depth, so depth is the only ground
        // for refusing it. Each level costs seven characters.
        return QString("<N>").repeated(depth) + QString("</N>").repeated(depth);
    };
    // The limit itself is still accepted; one level more is refused.
    EXPECT_TRUE(LoadText(nested(kMaxNestingDepth)).ok());
    const LoadResult deep = LoadText(nested(kMaxNestingDepth + 1));
    EXPECT_FALSE(deep.ok());
    EXPECT_TRUE(deep.error.contains("nested deeper than")) << deep.error.toStdString();
    // Two hundred thousand levels (1.4 MB): refused at once, not after minutes.
    const LoadResult huge = LoadText(nested(200000));
    EXPECT_FALSE(huge.ok());

    QTemporaryDir dir;
    const QString path = dir.filePath("deep.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(nested(kMaxNestingDepth + 1).toUtf8());
    f.close();
    const LoadResult file = LoadFile(path);
    EXPECT_FALSE(file.ok());
    // Errors of a file load begin with the path, so that a user can tell which file was at fault.
    EXPECT_TRUE(file.error.startsWith(path)) << file.error.toStdString();
}

TEST(XmlUtil, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    // A device that never ends, a pipe that blocks until a writer comes,
    // and a folder: each is refused at once with its name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    // The pipe must exist before this loop, or it would be refused merely as a missing file. A
    // loader that opened these paths before checking their kind would hang on the pipe or read
    // /dev/zero without end, and the test would not finish.
    for (const QString& path : {QString("/dev/zero"), dir.filePath("pipe"), dir.path()}) {
        const LoadResult r = LoadFile(path);
        EXPECT_FALSE(r.ok()) << path.toStdString();
        EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    }
    // A link to a regular file is read.
    const QString target = dir.filePath("a.xml");
    QFile f(target);
    // The file has to be written and closed before it is loaded through the link, since QFile
    // buffers its writes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<A/>");
    f.close();
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.xml")));
    EXPECT_TRUE(LoadFile(dir.filePath("link.xml")).ok());
}

TEST(XmlUtil, FilesBeyondTheSizeLimitAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A sparse file: the size is there without writing the bytes.
    ASSERT_TRUE(f.resize(kMaxFileSize + 1));
    f.close();
    const LoadResult r = LoadFile(path);
    EXPECT_FALSE(r.ok());
    // The file is one byte over the limit and holds no XML, so the message also shows that size is
    // what it was refused for, not a parse error.
    EXPECT_TRUE(r.error.contains(path) && r.error.contains("larger than")) << r.error.toStdString();
}

TEST(XmlUtil, ChildElementsSkipCommentsAndText)
{
    QDomDocument doc = parse("<List><!-- note -->text<Item>1</Item> <Other>2</Other><Item>3</Item></List>");
    const std::vector<QDomElement> items = ChildElements(doc.documentElement());
    // An ASSERT, because the lines below index the vector and would read past its end if fewer
    // elements came back.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text(), "1");
    // Elements of every name are returned, in document order; only comments and text are left out.
    EXPECT_EQ(items[1].tagName(), "Other");
    EXPECT_EQ(items[2].text(), "3");
}

TEST(XmlUtil, BooleanTexts)
{
    // An expected value of nullopt means the text is no boolean at all, which callers must be able
    // to tell from false.
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    // Words match in any letter case. Numbers count as true unless they are zero, with blanks
    // around them ignored: " 7 " and "-1" are true, "0.0" is false. Other words and the empty text
    // give no value.
    const Case cases[] = {
        {"True", true},   {"true", true},  {"TRUE", true}, {"False", false}, {"fALSE", false},
        {"0", false},     {"1", true},     {"-1", true},   {" 7 ", true},    {"0.0", false},
        {"yes", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBool(c.text), c.expected) << "text: '" << c.text << "'";
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(XmlUtil, NumbersAndFallbacks)
{
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("4x"), std::nullopt);
    EXPECT_EQ(ParseInt(""), std::nullopt);
    QDomDocument doc = parse("<R><N>12</N><B>false</B><Bad>x</Bad></R>");
    EXPECT_EQ(DescendantInt(doc, "N", -1), 12);
    // An element that is present but unreadable as a number gives the fallback, just as a missing
    // one does.
    EXPECT_EQ(DescendantInt(doc, "Bad", -1), -1);
    EXPECT_EQ(DescendantInt(doc, "Missing", 5), 5);
    // The fallback is the opposite of the stored value, so a result of false can only have come
    // from the element.
    EXPECT_FALSE(DescendantBool(doc, "B", true));
    EXPECT_TRUE(DescendantBool(doc, "Missing", true));
}

TEST(XmlUtil, WritingProducesExactlyTheDocumentText)
{
    QDomDocument doc;
    QDomElement root = doc.createElement("Root");
    doc.appendChild(root);
    AppendText(doc, root, "Name", "a < b & c");
    AppendBool(doc, root, "Flag", true);
    AppendNumber(doc, root, "Count", 3);
    AppendText(doc, root, "Empty", "");
    // The comparison is exact: no declaration, no indentation, no final line break, elements in
    // the order they were appended, and an empty text written as <Empty/>.
    EXPECT_EQ(DocumentText(doc),
              "<Root><Name>a &lt; b &amp; c</Name><Flag>True</Flag><Count>3</Count><Empty/></Root>");
    EXPECT_EQ(ElementText(root.firstChildElement("Flag")), "<Flag>True</Flag>");
}

TEST(XmlUtil, LoadErrorsNameTheSourceAndLine)
{
    LoadResult bad = LoadText("<A><B></A>");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error.contains("line 1")) << bad.error.toStdString();
    // A failed load hands out no partly built tree, even though <A> was opened before the fault.
    EXPECT_TRUE(bad.document.documentElement().isNull());

    LoadResult empty = LoadText("");
    EXPECT_FALSE(empty.ok());

    LoadResult missing = LoadFile("/nonexistent/folder/file.xml");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains("/nonexistent/folder/file.xml"));
}

TEST(XmlUtil, SaveRoundTripsUtf8AndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    QDomDocument doc;
    QDomElement root = doc.createElement("Spec");
    doc.appendChild(root);
    AppendText(doc, root, "Name", QString::fromUtf8("Grüße \xE2\x82\xAC"));
    // An empty text means the save succeeded; anything else is the message for the user.
    ASSERT_EQ(SaveDocument(path, doc), QString());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares raw bytes, so that a mistake made alike in writing and reading cannot hide. The
    // literal is split after \x9F because a hex escape takes every hex digit that follows, and the
    // "e" would become part of it.
    EXPECT_EQ(f.readAll(), QByteArray("<Spec><Name>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC</Name></Spec>"));
    f.close();

    LoadResult back = LoadFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(DescendantText(back.document, "Name"), QString::fromUtf8("Grüße \xE2\x82\xAC"));

    // A text no reader would open again is not written, and the earlier
    // file is untouched.
    QDomElement name = root.firstChildElement("Name");
    // QDom handles share their node, so this changes the text inside doc itself. The DOM accepts
    // the bell character; it is the save that has to refuse it.
    name.firstChild().setNodeValue(QStringLiteral("bell \x07"));
    EXPECT_EQ(SaveDocument(path, doc),
              path + ": the text holds the character U+0007, which no XML file can hold; nothing was written.");
    // Loads from disk again, since the document in memory now holds the refused text.
    EXPECT_EQ(DescendantText(LoadFile(path).document, "Name"), QString::fromUtf8("Grüße \xE2\x82\xAC"));

    // A save into a folder that does not exist fails with a message and the
    // earlier file is untouched.
    EXPECT_FALSE(SaveText(dir.filePath("no/such/folder/doc.xml"), "x").isEmpty());
    // Saving over a folder fails too and leaves nothing half-written.
    EXPECT_FALSE(SaveText(dir.path(), "x").isEmpty());
    EXPECT_TRUE(LoadFile(path).ok());
}

namespace {

// Returns the path of the written file. The QFile closes when it goes out of scope, which flushes
// the bytes before a caller can load them. Opening for writing empties an existing file, so one
// name can be used repeatedly.
QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// For a count of 2 this gives " a0='0' a1='1'". The names differ because a repeated attribute is
// an error of its own, and the leading blank lets the text follow directly on "<A".
QString attributes(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(" a%1='%1'").arg(i);
    return out;
}

} // namespace

TEST(XmlUtil, TextThatIsAnElementsOnlyContentIsKeptAsItStands)
{
    // Values of blanks only, in any form, read back as written; white space
    // beside child elements (indentation) is no value.
    QDomDocument doc = parse("<R>\n  <V> </V><T>\t</T><N>\n</N><C><![CDATA[ ]]></C><CR>a&#13;b</CR>"
                             "<Mixed> <E/> </Mixed><Both>x <!-- c --> </Both>\n</R>");
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(DescendantText(root, "V"), " ");
    EXPECT_EQ(DescendantText(root, "T"), "\t");
    EXPECT_EQ(DescendantText(root, "N"), "\n");
    EXPECT_EQ(DescendantText(root, "C"), " ");
    // The carriage return is written as a reference because XML turns a literal one into a line
    // feed on reading.
    EXPECT_EQ(DescendantText(root, "CR"), "a\rb");
    EXPECT_EQ(ElementText(FirstDescendant(root, "Mixed")), "<Mixed><E/></Mixed>");
    // The comment splits the text in two, "x " and " ", and both parts are kept since Both has no
    // child elements; joined they end in two blanks.
    EXPECT_EQ(DescendantText(root, "Both"), "x  ");
    EXPECT_EQ(ChildElements(root).size(), 7u);
    EXPECT_TRUE(root.firstChild().isElement()); // no text before the first child
}

TEST(XmlUtil, FilesAreReadInTheEncodingTheyDeclareAndPeersTextsAsUtf8)
{
    QTemporaryDir dir;
    const QString e = QString::fromUtf8("\xC3\xA9");
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* refusal; // nullptr: read, and V holds "é"
    };
    // FF FE announces little-endian UTF-16. The units are then appended as they lie in memory,
    // which agrees with that mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QStringLiteral("<V>") + e + QStringLiteral("</V>"))
        utf16 += QByteArray::fromRawData(reinterpret_cast<const char*>(&c), 2);
    // The byte E9 is é in Latin-1, but in UTF-8 it opens a sequence of three bytes, so the same
    // byte is read under the declaration and refused without it. A lone C3 at the end likewise
    // lacks its second byte.
    const Case cases[] = {
        {"UTF-8 without declaration", "<V>\xC3\xA9</V>", nullptr},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF<V>\xC3\xA9</V>", nullptr},
        {"declared Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><V>\xE9</V>", nullptr},
        {"UTF-16 with byte-order mark", utf16, nullptr},
        {"an encoding nobody knows", "<?xml version='1.0' encoding='x-klingon'?><V/>", "x-klingon"},
        {"bytes that are not UTF-8", "<V>\xE9</V>", "not valid UTF-8"},
        {"a character cut off at the end", "<V/>\xC3", "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        const LoadResult r = LoadFile(writeFile(dir, "e.xml", c.bytes));
        if (!c.refusal) {
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
            EXPECT_EQ(r.document.documentElement().text(), e) << c.what;
        } else {
            EXPECT_TRUE(r.error.contains(QLatin1String(c.refusal))) << c.what << ": " << r.error.toStdString();
        }
    }
    // A peer's text is UTF-8 whatever it declares.
    const LoadResult latin = LoadUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><V>\xC3\xA9</V>", "event");
    // The bytes are valid UTF-8, so the refusal rests on the declaration alone. The next case
    // shows that a declared "utf-8" is accepted in lower case.
    EXPECT_TRUE(latin.error.contains("ISO-8859-1") && latin.error.contains("must be UTF-8")) << latin.error.toStdString();
    const LoadResult utf8 = LoadUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><V>\xC3\xA9</V>", "event");
    ASSERT_TRUE(utf8.ok()) << utf8.error.toStdString();
    EXPECT_EQ(utf8.document.documentElement().text(), e);
    // Text already decoded keeps its characters whatever it declares.
    const LoadResult text = LoadText(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><V>") + e
                                     + QStringLiteral("</V>"));
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.document.documentElement().text(), e);
}

TEST(XmlUtil, MarkupAParserWouldTakeLongOverIsRefusedBeforeItIsParsed)
{
    EXPECT_TRUE(LoadText("<A" + attributes(kMaxAttributes) + "/>").ok());
    struct Case {
        const char* what;
        QString text;
        const char* refusal;
    };
    const Case cases[] = {
        {"one attribute too many", "<R>\n<A" + attributes(kMaxAttributes + 1) + "/></R>",
         "XML text: line 2, column 1: the element <A> has more than 64 attributes"},
        {"eighty thousand attributes", "<A" + attributes(80000) + "/>", "has more than 64 attributes"},
        {"attribute defaults of a document type", "<!DOCTYPE a [<!ATTLIST a b CDATA 'x'>]><a/>",
         "declarations of its own"},
        {"entities of a document type", "<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>", "declarations of its own"},
        {"content after the document element", "<a/><b/>", "Extra content"},
        {"text far after the document element", "<a/>" + QString(100000, QLatin1Char(' ')) + "x", "Extra content"},
        {"a NUL character", QStringLiteral("<a>x") + QChar(0) + QStringLiteral("</a>"), "line 1"},
        {"a non-character", QStringLiteral("<a>x") + QChar(0xFFFE) + QStringLiteral("</a>"), "line 1"},
        {"a lone surrogate", QStringLiteral("<a>x") + QChar(0xD800) + QStringLiteral("y</a>"), "lone surrogate (U+D800)"},
    };
    for (const Case& c : cases) {
        const LoadResult r = LoadText(c.text);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.refusal))) << c.what << ": " << r.error.toStdString();
        EXPECT_TRUE(r.document.isNull()) << c.what;
    }
    // What may follow the document element, and a document type that
    // declares nothing.
    for (const QString& text : {QStringLiteral("<a/><!-- c --> <?pi x?>\n"), "<a/>" + QString(100000, QLatin1Char(' ')),
                                QStringLiteral("<!DOCTYPE a><a/>")})
        EXPECT_TRUE(LoadText(text).ok()) << text.left(40).toStdString();
}

TEST(XmlUtil, EachKindOfFileHasItsOwnSizeLimit)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "run.xml", QByteArray("<Run>") + QByteArray(2 * 1024 * 1024, ' ') + "</Run>");
    EXPECT_TRUE(LoadFile(path).ok());
    // The file holds slightly over 2 MB, so it passes the general limit and fails only under the
    // limit given here, whose name and size both appear in the message.
    const LoadResult r = LoadFile(path, FileLimit{"run", 1024 * 1024});
    EXPECT_EQ(r.error, path + ": the file is larger than 1 MB, the limit for run files");
}

TEST(XmlUtil, StreamedListsAreReadChildByChildFromTheSource)
{
    const QString text = QStringLiteral(
        "<Run><ID>1</ID><Items><E>1</E><E><Items><E>inner</E></Items></E><E>3</E></Items>"
        "<Other><Items><E>x</E></Items></Other></Run>");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "s.xml", text.toUtf8());
    // The braced list keeps both results alive until the loop ends, which the streamed lists need:
    // they can be read only while their LoadResult is there.
    for (const LoadResult& r : {LoadText(text, {"Items"}), LoadFile(path, kAnyXmlFile, {"Items"})}) {
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        const QDomElement first = FirstDescendant(r.document, "Items");
        // Goes through Other because a look-up from the document would stop at the earlier Items.
        const QDomElement second = FirstDescendant(FirstDescendant(r.document, "Other"), "Items");
        // The built document holds the lists without their children.
        EXPECT_TRUE(ChildElements(first).empty());
        EXPECT_EQ(DescendantText(r.document, "ID"), "1");
        const auto texts = [](const QDomElement& list) {
            QStringList out;
            const QString error = ForEachChildElement(list, [&out](const QDomElement& e) {
                out << e.text();
                return QString();
            });
            EXPECT_EQ(error, QString());
            return out;
        };
        // In any order, and again; a list inside a streamed child is part of it.
        EXPECT_EQ(texts(second), QStringList{"x"});
        // The middle child contains a list of its own, and its text is that of everything inside
        // it, hence "inner" as one entry and not as a child of the outer list.
        EXPECT_EQ(texts(first), (QStringList{"1", "inner", "3"}));
        EXPECT_EQ(texts(first), (QStringList{"1", "inner", "3"}));
        // A reader's error stops the walk and comes back.
        int seen = 0;
        // The reader fails on the second of three children; the count of 2 below shows that the
        // third was never handed out.
        EXPECT_EQ(ForEachChildElement(first, [&seen](const QDomElement&) { return ++seen == 2 ? QString("stop") : QString(); }),
                  "stop");
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(texts(second), QStringList{"x"});
    }
    // A list of a document that is gone cannot be read; a list written in
    // the file with the mark is an ordinary list.
    QDomDocument orphan = LoadText(text, {"Items"}).document;
    // orphan still holds the tree, but the LoadResult it was copied from ended with its statement.
    // Reading must then report an error, since an empty result would look like a list without
    // children.
    EXPECT_FALSE(ForEachChildElement(FirstDescendant(orphan, "Items"), [](const QDomElement&) { return QString(); }).isEmpty());
    // The element is called L, so it is not among the streamed names, and the instruction in its
    // text must not make it one. ForEachChildElement then walks its ordinary children.
    const LoadResult posing = LoadText("<L><?korrin-streamed-list 1 0?><E>a</E></L>", {"Items"});
    ASSERT_TRUE(posing.ok());
    QStringList read;
    EXPECT_EQ(ForEachChildElement(posing.document.documentElement(), [&read](const QDomElement& e) {
                  read << e.text();
                  return QString();
              }),
              QString());
    EXPECT_EQ(read, QStringList{"a"});
}
