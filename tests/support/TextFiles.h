// Test files as UTF-8 text, and documents made from text.
#pragma once

#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <ostream>

// Texts show as texts in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace korrin::test {

// A file's text; a test that reads a file that cannot be read fails.
inline QString ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

inline void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// The document of an XML text, which must load.
inline QDomDocument Document(const QString& text)
{
    const xml::LoadResult loaded = xml::LoadText(text);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    return loaded.document;
}

} // namespace korrin::test
