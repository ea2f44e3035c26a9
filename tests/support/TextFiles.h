// Test files as UTF-8 text, and documents made from text.
#pragma once

#include "PrintTexts.h"

#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <ostream>


namespace korrin::test {

// A file's text; a test that reads a file that cannot be read fails.
inline QString ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A file's bytes as they stand; a test that reads a file that cannot be
// read fails.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// Compares a text line by line with the record kept in a file, naming the
// first line that differs; with KORRIN_RECORD_PLAYOUT=1 in the environment
// it writes the text as the new record instead.
inline void CompareWithRecord(const QString& path, const QString& text)
{
    if (qEnvironmentVariable("KORRIN_RECORD_PLAYOUT") == QLatin1String("1")) {
        WriteText(path, text);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = text.split(QLatin1Char('\n'));
    for (int line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        ASSERT_EQ(actual.value(line).toStdString(), expected.value(line).toStdString())
            << "line " << line + 1 << " of " << path.toStdString();
    }
}

// The document of an XML text, which must load.
inline QDomDocument Document(const QString& text)
{
    const xml::LoadResult loaded = xml::LoadText(text);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    return loaded.document;
}

} // namespace korrin::test
