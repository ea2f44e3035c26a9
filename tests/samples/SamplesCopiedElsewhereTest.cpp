// The samples folder copied away from the program, as a user copies it to
// work on: every workspace opens without a message, and the libraries that
// Reckoner's extension names relative to the installed samples
// (../../plugins/) are found among the program's own plug-ins, as is the
// plug-in of BakeKit's descriptor. A library that is nowhere gives one
// message naming the file and the reason.
#include "AssembledProgram.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDirIterator>
#include <QFile>

namespace korrin::test {
namespace {

class SamplesCopiedElsewhere : public AssembledProgram {
protected:
    // The build's samples folder copied whole to `folder` of the test's
    // folder, where no plugins/ folder lies two levels up.
    QString copySamples(const QString& folder)
    {
        const QDir from(QStringLiteral(KORRIN_TEST_SAMPLES_DIR));
        const QString to = path(folder);
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString copy = QDir(to).filePath(from.relativeFilePath(file));
            EXPECT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
            EXPECT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(to).filePath(QStringLiteral("Reckoner/../../plugins"))));
        return to;
    }

    void openWorkspace(const QString& file)
    {
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
    }

    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }

    static QStringList libraryNames()
    {
        QStringList names;
        for (int i = 1; i <= app()->FuncLibs(); ++i)
            names << app()->FuncLib(i)->Name();
        return names;
    }
};

TEST_F(SamplesCopiedElsewhere, EveryWorkspaceOpensAndReckonerFindsItsLibraries)
{
    const QString samples = copySamples(QStringLiteral("copied/samples"));
    const QStringList workspaces = QDir(samples).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int opened = 0;
    for (const QString& folder : workspaces) {
        const QString workspace = QDir(samples).filePath(folder + QLatin1Char('/') + folder + QStringLiteral(".ews"));
        if (!QFileInfo::exists(workspace))
            continue; // a library's or a composer project's sources
        prompts->Clear();
        openWorkspace(workspace);
        ++opened;
        EXPECT_TRUE(messages().isEmpty()) << folder.toStdString() << ": " << messages().join('\n').toStdString();
        EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile(), workspace);
        EXPECT_GT(Singletons::Get<repRepository>().Specification()->UseCases(), 0) << folder.toStdString();
        if (folder != QLatin1String("Reckoner"))
            continue;
        EXPECT_EQ(libraryNames(), (QStringList{QStringLiteral("GUIApp"), QStringLiteral("ShapeKit"),
                                               QStringLiteral("AngleKit")}));
        // Each answers its calls, and keeps the name the extension gave it,
        // so the extension saved again reads as it did.
        const std::shared_ptr<repFuncLib> shapes = app()->GetFuncLibByName(QStringLiteral("ShapeKit"));
        const std::shared_ptr<repFuncLib> angles = app()->GetFuncLibByName(QStringLiteral("AngleKit"));
        ASSERT_NE(shapes, nullptr);
        ASSERT_NE(angles, nullptr);
        EXPECT_NE(shapes->Component(), nullptr);
        EXPECT_NE(angles->Component(), nullptr);
        EXPECT_EQ(shapes->XMLFile(), QStringLiteral("../../plugins/ShapeKit.xml"));
        EXPECT_EQ(angles->XMLFile(), QStringLiteral("../../plugins/AngleKit.xml"));
    }
    EXPECT_GE(opened, 7);

    // BakeKit's descriptor in the copy names its plug-in file by name only:
    // loaded over OvenShop, it finds the plug-in among the program's.
    prompts->Clear();
    openWorkspace(QDir(samples).filePath(QStringLiteral("OvenShop/OvenShop.ews")));
    prompts->EnqueueText(QDir(samples).filePath(QStringLiteral("BakeKit/BakeKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    const std::shared_ptr<repFuncLib> bakery = app()->GetFuncLibByName(QStringLiteral("BakeKit"));
    ASSERT_NE(bakery, nullptr);
    EXPECT_NE(bakery->Component(), nullptr);
}

TEST_F(SamplesCopiedElsewhere, ALibraryFoundNowhereIsNamedWithTheReason)
{
    const QString samples = copySamples(QStringLiteral("copied/samples"));
    const QString extension = QDir(samples).filePath(QStringLiteral("Reckoner/Reckoner.ext"));
    QFile file(extension);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Application_Extension><Classes/><GUI_Objects/><Internal_Objects/><Func_Libs>"
               "<XMLFile>../../plugins/ShapeKit.xml</XMLFile><XMLFile>../../plugins/NoSuchKit.xml</XMLFile>"
               "</Func_Libs><Types/></Application_Extension>");
    file.close();

    openWorkspace(QDir(samples).filePath(QStringLiteral("Reckoner/Reckoner.ews")));
    const QString missing = QDir::cleanPath(QDir(samples).filePath(QStringLiteral("../plugins/NoSuchKit.xml")));
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(messages().first(), QStringLiteral("Error in loading the XML file!\r\n%1: No such file or directory\r\n"
                                                 "The program's plug-in folder holds no file of that name either.")
                                      .arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // The rest of the extension was read.
    EXPECT_EQ(libraryNames(), (QStringList{QStringLiteral("GUIApp"), QStringLiteral("ShapeKit")}));

    // A library that is where the extension says but cannot be read is
    // named with the reason, and not looked for among the program's.
    const QString broken = QDir(samples).filePath(QStringLiteral("Reckoner/Broken.xml"));
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("<Function_Library><LibName>Broken");
    brokenFile.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Application_Extension><Func_Libs><XMLFile>Broken.xml</XMLFile></Func_Libs></Application_Extension>");
    file.close();
    prompts->Clear();
    openWorkspace(QDir(samples).filePath(QStringLiteral("Reckoner/Reckoner.ews")));
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error in loading the XML file!\r\n%1:")
                                                  .arg(QDir::toNativeSeparators(broken))))
        << messages().first().toStdString();
    EXPECT_FALSE(messages().first().contains(QStringLiteral("plug-in"))) << messages().first().toStdString();
    EXPECT_EQ(libraryNames(), QStringList{QStringLiteral("GUIApp")});
}

} // namespace
} // namespace korrin::test
