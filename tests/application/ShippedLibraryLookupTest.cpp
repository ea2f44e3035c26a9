// Where a library that a file names by path is read from: where the path
// leads, and for a relative path that leads nowhere, the file of its name
// among the program's own plug-ins (the build's plugins/ beside bin/), and
// nowhere else.
#include "ComponentLoader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

TEST(ShippedLibraryLookupTest, ARelativePathThatLeadsNowhereFindsTheProgramsFileOfItsName)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("work/libs")));
    QFile local(QStringLiteral("work/libs/Kit.xml"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    const QString shipped
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins/ShapeKit.xml"));
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();

    const struct {
        const char* named;
        QString found;
    } cases[] = {
        {"work/libs/Kit.xml", QStringLiteral("work/libs/Kit.xml")},
        {"work\\libs\\Kit.xml", QStringLiteral("work/libs/Kit.xml")},
        {"../../plugins/ShapeKit.xml", shipped},
        {"..\\..\\plugins\\ShapeKit.xml", shipped},
        {"ShapeKit.xml", shipped},
        // An absolute path is never looked for elsewhere.
        {"/nowhere/plugins/ShapeKit.xml", QStringLiteral("/nowhere/plugins/ShapeKit.xml")},
        {"C:\\Korrin\\plugins\\ShapeKit.xml", QStringLiteral("C:\\Korrin\\plugins\\ShapeKit.xml")},
        {"\\plugins\\ShapeKit.xml", QStringLiteral("\\plugins\\ShapeKit.xml")},
        // Nothing of the name, or no name at all.
        {"../../plugins/NoSuchKit.xml", QStringLiteral("../../plugins/NoSuchKit.xml")},
        {"../plugins/..", QStringLiteral("../plugins/..")},
        {"missing/", QStringLiteral("missing/")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComponentLoader::LocateShippedFile(QString::fromLatin1(c.named)), c.found) << c.named;
    QDir::setCurrent(before);
}

} // namespace
} // namespace korrin::test
