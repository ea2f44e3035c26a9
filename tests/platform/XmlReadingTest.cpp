// Reading documents in one pass: the children of streamed lists built from
// what the loader recorded must be what the plain reading gives.
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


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
