#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace korrin::xml;

namespace {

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
    QDomElement root = doc.documentElement();
    EXPECT_EQ(DescendantText(root, "ID"), "1");
    EXPECT_EQ(DescendantText(root, "Name"), "deep");
    EXPECT_TRUE(FirstDescendant(root, "Missing").isNull());
    EXPECT_EQ(DescendantText(root, "Missing", "fallback"), "fallback");
    // The walk stays below its start.
    QDomElement a = FirstDescendant(root, "A");
    EXPECT_TRUE(FirstDescendant(a, "Name").isNull());
    EXPECT_FALSE(HasDescendant(a, "B"));
}

TEST(XmlUtil, FirstDescendantHandlesDeepNesting)
{
    // Built in memory: a text this deep is refused by the loaders.
    QDomDocument doc;
    QDomNode parent = doc.appendChild(doc.createElement("N"));
    for (int i = 1; i < 5000; ++i)
        parent = parent.appendChild(doc.createElement("N"));
    parent.appendChild(doc.createElement("Leaf")).appendChild(doc.createTextNode("x"));
    EXPECT_EQ(DescendantText(doc, "Leaf"), "x");
}

TEST(XmlUtil, TextsNestedTooDeeplyAreRefusedBeforeTheDocumentIsBuilt)
{
    const auto nested = [](int depth) {
        return QString("<N>").repeated(depth) + QString("</N>").repeated(depth);
    };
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
    EXPECT_TRUE(file.error.startsWith(path)) << file.error.toStdString();
}

TEST(XmlUtil, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    // A device that never ends, a pipe that blocks until a writer comes,
    // and a folder: each is refused at once with its name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    for (const QString& path : {QString("/dev/zero"), dir.filePath("pipe"), dir.path()}) {
        const LoadResult r = LoadFile(path);
        EXPECT_FALSE(r.ok()) << path.toStdString();
        EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    }
    // A link to a regular file is read.
    const QString target = dir.filePath("a.xml");
    QFile f(target);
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
    EXPECT_TRUE(r.error.contains(path) && r.error.contains("larger than")) << r.error.toStdString();
}

TEST(XmlUtil, ChildElementsSkipCommentsAndText)
{
    QDomDocument doc = parse("<List><!-- note -->text<Item>1</Item> <Other>2</Other><Item>3</Item></List>");
    const std::vector<QDomElement> items = ChildElements(doc.documentElement());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text(), "1");
    EXPECT_EQ(items[1].tagName(), "Other");
    EXPECT_EQ(items[2].text(), "3");
}

TEST(XmlUtil, BooleanTexts)
{
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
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
    EXPECT_EQ(DescendantInt(doc, "Bad", -1), -1);
    EXPECT_EQ(DescendantInt(doc, "Missing", 5), 5);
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
    EXPECT_EQ(DocumentText(doc),
              "<Root><Name>a &lt; b &amp; c</Name><Flag>True</Flag><Count>3</Count><Empty/></Root>");
    EXPECT_EQ(ElementText(root.firstChildElement("Flag")), "<Flag>True</Flag>");
}

TEST(XmlUtil, LoadErrorsNameTheSourceAndLine)
{
    LoadResult bad = LoadText("<A><B></A>");
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error.contains("line 1")) << bad.error.toStdString();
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
    ASSERT_EQ(SaveDocument(path, doc), QString());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<Spec><Name>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC</Name></Spec>"));
    f.close();

    LoadResult back = LoadFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(DescendantText(back.document, "Name"), QString::fromUtf8("Grüße \xE2\x82\xAC"));

    // A save into a folder that does not exist fails with a message and the
    // earlier file is untouched.
    EXPECT_FALSE(SaveText(dir.filePath("no/such/folder/doc.xml"), "x").isEmpty());
    // Saving over a folder fails too and leaves nothing half-written.
    EXPECT_FALSE(SaveText(dir.path(), "x").isEmpty());
    EXPECT_TRUE(LoadFile(path).ok());
}
