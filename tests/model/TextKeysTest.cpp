#include "model/TextKeys.h"

#include <gtest/gtest.h>

#include <unordered_map>

using namespace korrin;

namespace {

// SameText answers exactly as QString's ==, and equal texts hash alike
// whatever their storage.
TEST(TextKeysTest, SameTextAndTheHashAgreeWithTheTextsEquality)
{
    const QString texts[] = {QString(),
                             QStringLiteral(""),
                             QStringLiteral("ID1001"),
                             QString::fromLatin1("ID1001"),
                             QStringLiteral("ID1002"),
                             QStringLiteral("ID100"),
                             QStringLiteral("id1001"),
                             QStringLiteral("ID6001_3"),
                             QString::fromUtf8("ID1001\u0131"),
                             QString::fromUtf8("ID1001\u0130"),
                             QStringLiteral("ID1001 ")};
    const TextKeyHash hash;
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            SCOPED_TRACE((a + QLatin1Char('|') + b).toStdString());
            EXPECT_EQ(SameText(a, b), a == b);
            EXPECT_EQ(TextKeyEqual()(a, b), a == b);
            if (a == b) {
                EXPECT_EQ(hash(a), hash(b));
            }
        }
        const QString copy = a; // the same storage
        EXPECT_TRUE(SameText(a, copy));
    }
    // A map keyed with them finds each text by any equal text.
    std::unordered_map<QString, int, TextKeyHash, TextKeyEqual> map;
    map[QStringLiteral("ID1001")] = 1;
    map[QStringLiteral("ID1002")] = 2;
    EXPECT_EQ(map.at(QString::fromLatin1("ID1001")), 1);
    EXPECT_EQ(map.at(QString::fromLatin1("ID1002")), 2);
    EXPECT_EQ(map.count(QString::fromLatin1("ID100")), 0u);
}

// A table numbers texts from 1 in the order they first come, finds each by
// any equal text, and keeps a text's first number.
TEST(TextKeysTest, TableNumbersTextsInOrderAndKeepsTheirFirstNumber)
{
    TextKeyTable table;
    EXPECT_EQ(table.NumberOrAdd(QStringLiteral("ID1001")), 1);
    EXPECT_EQ(table.NumberOrAdd(QStringLiteral("x")), 2);
    EXPECT_EQ(table.NumberOrAdd(QString::fromLatin1("ID1001")), 1);
    EXPECT_EQ(table.NumberOrAdd(QString()), 3);
    EXPECT_EQ(table.NumberOrAdd(QStringLiteral("")), 3); // null and empty are one text
    table.insert(QStringLiteral("x"), 7);
    table.insert(QStringLiteral("y"), 7);
    EXPECT_EQ(table.value(QString::fromLatin1("x")), 2);
    EXPECT_EQ(table.value(QString::fromLatin1("y")), 7);
    EXPECT_EQ(table.value(QStringLiteral("X")), 0);
    EXPECT_EQ(table.value(QStringLiteral("X"), -1), -1);
    EXPECT_TRUE(table.contains(QString::fromLatin1("ID1001")));
    EXPECT_FALSE(table.contains(QStringLiteral("ID100")));
    EXPECT_EQ(table.size(), 4);
    table.clear();
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.NumberOrAdd(QStringLiteral("y")), 1);
}

} // namespace
