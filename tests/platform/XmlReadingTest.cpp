// Reading documents in one pass: the children of streamed lists built from
// what the loader recorded, the index that answers first-descendant look-ups
// below one element, and the fast readings of texts and numbers. Each must
// give what the plain reading gives.
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

using namespace korrin::xml;

namespace {

// The children of the first <Items> of the document, each as its text.
QStringList itemsAsBuilt(const QDomDocument& doc)
{
    QStringList out;
    for (const QDomElement& e : ChildElements(FirstDescendant(doc, QStringLiteral("Items"))))
        out << ElementText(e);
    return out;
}

QStringList itemsAsStreamed(const LoadResult& r)
{
    QStringList out;
    const QString error = ForEachChildElement(FirstDescendant(r.document, QStringLiteral("Items")),
                                              [&out](const QDomElement& e) {
                                                  out << ElementText(e);
                                                  return QString();
                                              });
    EXPECT_EQ(error, QString());
    return out;
}

QString numbered(int count, const QString& pattern)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += pattern.arg(i % 300);
    return out;
}

} // namespace

TEST(XmlReading, StreamedChildrenAreBuiltAsTheWholeDocumentHoldsThem)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // a character beyond 16 bits
    const QString cases[] = {
        QStringLiteral("<E>1</E><E>True</E><E/><E></E>"),
        // Attributes, in order, with what their values escape.
        QStringLiteral("<E b=\"2\" a='x &amp; &lt;y&gt; &quot;'><F c=\"\"/></E>"),
        // Text of every kind: references, CDATA, comments, instructions.
        QStringLiteral("<E>a&#x41;&amp;b<![CDATA[<not markup>]]><!-- note --><?pi some data?>c</E>"),
        // An instruction posing as a streamed list's mark is no part of it.
        QStringLiteral("<E><?korrin-streamed-list 1 0?><F>x</F></E>"),
        // Blanks: kept as an element's only content, dropped beside child
        // elements, and nothing between the items of the list.
        QStringLiteral("\n  <E> </E>\n  <E>\t\n</E> <E> <F/> <G> x </G> </E>\n"),
        // Characters beyond Latin-1, a pair of surrogates, long texts.
        QStringLiteral("<E>") + QString::fromUtf8("\xCE\xA9 \xC3\xA9") + pair + QStringLiteral("</E><E>")
            + QString(40, QLatin1Char('x')) + QStringLiteral("</E><E n='") + pair + QStringLiteral("'/>"),
        // A list of the same name inside an item is part of the item.
        QStringLiteral("<E><Items><E>inner</E></Items></E><E>after</E>"),
        // Many short values, alike and different, deep and shallow.
        numbered(700, QStringLiteral("<E><V>%1</V><B>True</B><D><D><V>%1</V></D></D></E>")),
    };
    QTemporaryDir dir;
    for (const QString& items : cases) {
        const QString text = QStringLiteral("<Root><ID>7</ID><Items>") + items + QStringLiteral("</Items></Root>");
        const LoadResult whole = LoadText(text);
        ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
        const QStringList expected = itemsAsBuilt(whole.document);
        ASSERT_FALSE(expected.isEmpty()) << text.toStdString();

        const QString path = dir.filePath(QStringLiteral("items.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        for (const LoadResult& streamed : {LoadText(text, {QStringLiteral("Items")}),
                                           LoadFile(path, kAnyXmlFile, {QStringLiteral("Items")})}) {
            ASSERT_TRUE(streamed.ok()) << streamed.error.toStdString();
            EXPECT_TRUE(ChildElements(FirstDescendant(streamed.document, QStringLiteral("Items"))).empty());
            EXPECT_EQ(DescendantText(streamed.document, QStringLiteral("ID")), QStringLiteral("7"));
            EXPECT_EQ(itemsAsStreamed(streamed), expected) << text.toStdString();
        }
    }
}

TEST(XmlReading, AChildChangedByItsReaderLeavesTheNextReadingAsItWas)
{
    // Items built from one recording share their short texts: a reader that
    // changes what it was handed changes its own copy alone.
    const LoadResult r = LoadText(QStringLiteral("<R><Items><E>on</E><E>on</E></Items></R>"), {QStringLiteral("Items")});
    ASSERT_TRUE(r.ok());
    const QDomElement items = FirstDescendant(r.document, QStringLiteral("Items"));
    QStringList seen;
    const auto read = [&seen](const QDomElement& e) {
        seen << e.text();
        e.firstChild().setNodeValue(QStringLiteral("changed"));
        return QString();
    };
    EXPECT_EQ(ForEachChildElement(items, read), QString());
    EXPECT_EQ(ForEachChildElement(items, read), QString());
    EXPECT_EQ(seen, (QStringList{"on", "on", "on", "on"}));
}

TEST(XmlReading, ErrorsInsideAStreamedListAreTheLoadersOwn)
{
    // A fault in a list is found when the text is loaded, and told as it is
    // told without streaming.
    const QString faults[] = {
        QStringLiteral("<Root><Items><E>1</E><E>2</F></Items></Root>"),
        QStringLiteral("<Root><Items><E>1</E>\n<E a='1' a='2'/></Items></Root>"),
        QStringLiteral("<Root><Items><E>1</E><E>"),
    };
    for (const QString& text : faults) {
        const LoadResult whole = LoadText(text);
        const LoadResult streamed = LoadText(text, {QStringLiteral("Items")});
        EXPECT_FALSE(whole.ok());
        EXPECT_EQ(streamed.error, whole.error) << text.toStdString();
        EXPECT_TRUE(streamed.document.isNull());
    }
}

TEST(XmlReading, AnIndexAnswersAsTheWalkDoes)
{
    const LoadResult r = LoadText(QStringLiteral(
        "<M><ID>1</ID><A><ID>nested</ID><Deep><X>d</X></Deep></A><X>direct</X><B/><B>second</B>"
        "<C><!-- c --><D>text<E>e</E></D></C><Last>l</Last></M>"));
    ASSERT_TRUE(r.ok());
    const QDomElement root = r.document.documentElement();
    const QDomElement a = FirstDescendant(root, QStringLiteral("A"));
    const QStringList names = {"ID", "A", "Deep", "X", "B", "C", "D", "E", "Last", "M", "Missing", ""};
    const auto answers = [&names](const QDomNode& under) {
        QStringList out;
        for (const QString& name : names) {
            const QDomElement found = FirstDescendant(under, name);
            out << (found.isNull() ? QStringLiteral("-") : ElementText(found));
        }
        return out;
    };
    const QStringList plainRoot = answers(root);
    const QStringList plainA = answers(a);
    const QStringList plainDocument = answers(r.document);
    EXPECT_EQ(plainRoot[0], "<ID>1</ID>");
    EXPECT_EQ(plainRoot[3], "<X>d</X>");
    {
        const DescendantIndex fields(root);
        EXPECT_EQ(answers(root), plainRoot);
        EXPECT_EQ(answers(a), plainA);
        {
            // An index below another answers for its own element; the outer
            // one still answers for the root.
            const DescendantIndex inner(a);
            EXPECT_EQ(answers(a), plainA);
            EXPECT_EQ(answers(root), plainRoot);
            EXPECT_EQ(DescendantIndex::Of(a), &inner);
            EXPECT_EQ(DescendantIndex::Of(root), &fields);
        }
        EXPECT_EQ(DescendantIndex::Of(a), nullptr);
        // Look-ups below another node walk as ever.
        EXPECT_EQ(answers(r.document), plainDocument);
    }
    EXPECT_EQ(DescendantIndex::Of(root), nullptr);
    EXPECT_EQ(answers(root), plainRoot);
}

TEST(XmlReading, TextOfIsWhatTheElementsTextIs)
{
    const LoadResult r = LoadText(QStringLiteral(
        "<R><A>plain</A><B/><C><![CDATA[x<y]]></C><D>a<!-- c -->b</D><E>a<F>b</F>c</E><G><F>only</F></G>"
        "<H>&amp;x</H><I> </I></R>"));
    ASSERT_TRUE(r.ok());
    for (const QDomElement& e : ChildElements(r.document.documentElement())) {
        EXPECT_EQ(TextOf(e), e.text()) << e.tagName().toStdString();
        EXPECT_EQ(TextOf(e).isNull(), e.text().isNull()) << e.tagName().toStdString();
    }
}

TEST(XmlReading, NumbersAreReadAsQtReadsThem)
{
    const QString texts[] = {
        "0", "7", "-0", "+5", "-32768", "32767", "007", " 12", "12 ", "\t-3\n", "", " ", "-", "+", "--1", "+-1",
        "1.5", "1e3", "0x10", "12a", "a12", QString::fromUtf8("\xD9\xA3"), "2147483647", "2147483648", "-2147483648",
        "-2147483649", "999999999999999999", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "123456789012345678901"};
    for (const QString& text : texts) {
        bool ok = false;
        const long long qt = text.trimmed().toLongLong(&ok, 10);
        const std::optional<long long> read = ParseLongLong(text);
        EXPECT_EQ(read.has_value(), ok) << text.toStdString();
        if (ok && read) {
            EXPECT_EQ(*read, qt) << text.toStdString();
        }
        bool intOk = false;
        const int qtInt = text.trimmed().toInt(&intOk, 10);
        const std::optional<int> readInt = ParseInt(text);
        EXPECT_EQ(readInt.has_value(), intOk) << text.toStdString();
        if (intOk && readInt) {
            EXPECT_EQ(*readInt, qtInt) << text.toStdString();
        }
    }
}

TEST(XmlReading, ALoneSurrogateIsRefusedWhereverItStands)
{
    // The text is searched for surrogates several units at a time: a lone
    // one at any place of a group, and at a piece's end, is still found,
    // and a pair anywhere is read.
    for (int before = 0; before < 9; ++before) {
        const QString lead = QStringLiteral("<a>") + QString(before, QLatin1Char('x'));
        for (const QChar lone : {QChar(0xD800), QChar(0xDFFF)}) {
            const LoadResult r = LoadText(lead + lone + QStringLiteral("</a>"));
            EXPECT_TRUE(r.error.contains(QStringLiteral("lone surrogate"))) << before << ": " << r.error.toStdString();
        }
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
        const LoadResult r = LoadText(lead + pair + QStringLiteral("</a>"));
        ASSERT_TRUE(r.ok()) << before << ": " << r.error.toStdString();
        EXPECT_EQ(r.document.documentElement().text(), QString(before, QLatin1Char('x')) + pair);
    }
    const QString atEnd = QStringLiteral("<a>") + QString(64 * 1024 - 4, QLatin1Char('x')) + QChar(0xDBFF);
    EXPECT_TRUE(LoadText(atEnd + QStringLiteral("</a>")).error.contains(QStringLiteral("lone surrogate")));
}
