// Generate code in the tool started through its start-up routine, with the
// library's source grown past the process's file-size limit: the warning
// names the file and the reason, the file keeps what it held, and once the
// limit is lifted the same command writes it.
#include "RoutineTestSupport.h"
#include "ToolWindowProgram.h"

#include "DialogAnswers.h"
#include "SaveLimits.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/ui/RoutineModule.h"
#include "RoutineComposer/ui/frmRoutineComposer.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

namespace korrin::routinecomposer::test {
namespace {

class GenerateLibraryPastTheLimitTest : public korrin::test::ToolWindowProgram<RoutineModule, frmRoutineComposer> {
protected:
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GenerateLibraryPastTheLimitTest, AFileLargerThanTheLimitIsNamedWithTheReasonAndKeepsWhatItHeld)
{
    const QString descriptor = dir.filePath(QStringLiteral("BakeKit.xml"));
    WriteText(descriptor, ReadText(SampleFile(QStringLiteral("BakeKit.xml"))));
    prompts->EnqueueFiles({BakeryDescription()});
    menu("LoadTypes");
    prompts->EnqueueText(descriptor);
    menu("LoadXML");
    ASSERT_EQ(window->Session().DescriptorPath(), QFileInfo(descriptor).absoluteFilePath());
    prompts->Clear();
    menu("GenCode");
    ASSERT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();

    // The source as an earlier generation left it: its generated part
    // empty, so the code generated now is larger.
    const QString source = dir.filePath(LibraryCode::kSourceFile);
    const QString full = ReadText(source);
    const QString startMarker = QStringLiteral("// //start engine code\n");
    const qsizetype start = full.indexOf(startMarker);
    const qsizetype end = full.indexOf(QStringLiteral("// //end engine code"));
    ASSERT_TRUE(start >= 0 && end > start) << full.toStdString();
    WriteText(source, full.left(start + startMarker.size()) + full.mid(end));
    const QByteArray old = bytesOf(source);
    ASSERT_LT(old.size(), full.toUtf8().size());
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    prompts->Clear();
    {
        // As large as the old file may grow, no larger.
        korrin::test::FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
        menu("GenCode");
    }
    EXPECT_EQ(Messages(*prompts),
              QStringList{QStringLiteral("The library's code was not generated.\r\n%1: the file would be larger than "
                                         "the system allows (the file-size limit)")
                              .arg(source)});
    EXPECT_EQ(bytesOf(source), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);

    // Without the limit the same command writes the generated part.
    prompts->Clear();
    menu("GenCode");
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ReadText(source), full);
}

} // namespace
} // namespace korrin::routinecomposer::test
