// Generate code in the tool started through its start-up routine, with a
// generated file grown past the process's file-size limit: the warning
// names the file and the reason, the file keeps what it held, and once the
// limit is lifted the same command writes it.
#include "ComposerTestSupport.h"
#include "ToolWindowProgram.h"
#include "DialogAnswers.h"
#include "SaveLimits.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/ui/ComposerModule.h"
#include "PanelComposer/ui/frmComposer.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

namespace korrin::panelcomposer::test {
namespace {

class GenerateCodePastTheLimitTest : public korrin::test::ToolWindowProgram<ComposerModule, frmComposer> {
protected:
    void prepare() override
    {
        const QDir sample(FixtureProjectFolder());
        for (const QString& name : sample.entryList(QDir::Files))
            WriteText(dir.filePath(name), ReadText(sample.filePath(name)));
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GenerateCodePastTheLimitTest, AFileLargerThanTheLimitIsNamedWithTheReasonAndKeepsWhatItHeld)
{
    // The engine's source as an earlier generation left it: its generated
    // part empty, so the code generated now is larger.
    const QString engine = dir.filePath(QStringLiteral("Dimmer_engine.cpp"));
    const QString full = ReadText(engine);
    const qsizetype start = full.indexOf(QStringLiteral("// //start engine code\n"));
    const qsizetype end = full.indexOf(QStringLiteral("// //end engine code"));
    ASSERT_TRUE(start >= 0 && end > start);
    const qsizetype afterStart = start + QStringLiteral("// //start engine code\n").size();
    WriteText(engine, full.left(afterStart) + full.mid(end));
    const QByteArray old = bytesOf(engine);
    ASSERT_LT(old.size(), full.toUtf8().size());

    prompts->EnqueueText(dir.filePath(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(dir.filePath(QStringLiteral("appDimmer.xml")));
    menu("LoadXML");
    ASSERT_EQ(window->Session().Application()->GUIObjects(), 7);
    prompts->Clear();
    {
        // As large as the old file may grow, no larger.
        korrin::test::FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
        menu("GenerateCode");
    }
    EXPECT_EQ(Messages(*prompts),
              QStringList{QStringLiteral("The code was generated only in part: the file %1 could not be written.\r\n"
                                         "%2: the file would be larger than the system allows (the file-size limit)")
                              .arg(QDir::toNativeSeparators(engine), engine)});
    EXPECT_EQ(bytesOf(engine), old);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Dimmer_engine.cpp*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Dimmer_engine.cpp")});

    // Without the limit the same command writes the generated part.
    prompts->Clear();
    menu("GenerateCode");
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReadText(engine), full);
}

} // namespace
} // namespace korrin::panelcomposer::test
