// File > Save Specification in the assembled program under a file-size
// limit the specification has grown past: the save fails with a warning
// that names the file and the reason, the file keeps what it held, and the
// program, which ignores the limit's signal from start-up, goes on; once the
// limit is lifted the same command saves.
#include "AssembledProgram.h"
#include "PrintTexts.h"
#include "SaveLimits.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>

#include <csignal>

namespace korrin::test {
namespace {

class SaveThroughTheProgramTest : public AssembledProgram {
protected:
    void SetUp() override
    {
        // The program starts with the signal's default handling, as from a
        // shell: only its own start-up may ignore it.
        ::sigaction(SIGXFSZ, nullptr, &m_signal);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &byDefault, nullptr);
        AssembledProgram::SetUp();
    }
    void TearDown() override
    {
        AssembledProgram::TearDown();
        ::sigaction(SIGXFSZ, &m_signal, nullptr);
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    struct sigaction m_signal {};
};

TEST_F(SaveThroughTheProgramTest, ASavePastTheFileSizeLimitFailsWithItsReasonAndKeepsTheFile)
{
    struct sigaction started {};
    ::sigaction(SIGXFSZ, nullptr, &started);
    ASSERT_EQ(started.sa_handler, SIG_IGN) << "a save past the file-size limit would end the program";

    const QString file = path(QStringLiteral("Spec.xml"));
    prompts->EnqueueText(file);
    menu("mnuFileSaveSpecAs");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QByteArray saved = bytesOf(file);
    ASSERT_FALSE(saved.isEmpty());

    // A new use case makes the specification larger than the file it was
    // saved to, which is as large as the limit lets a file grow.
    onDialog = [](QDialog& dialog) {
        if (auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("cmdOK")))
            ok->click();
    };
    menu("mnuNewUseCase");
    onDialog = nullptr;
    {
        FileSizeLimit limit(static_cast<rlim_t>(saved.size()), false);
        ASSERT_TRUE(limit.Active()) << limit.Problem().toStdString();
        menu("mnuFileSaveSpec");
    }
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The file %1 could not be saved.\r\n%2: the file would be larger "
                                                     "than the system allows (the file-size limit)")
                                          .arg(QDir::toNativeSeparators(file), file)});
    EXPECT_EQ(bytesOf(file), saved);
    EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("Spec.xml*")}, QDir::Files),
              QStringList{QStringLiteral("Spec.xml")});

    // Without the limit the same command saves the larger specification.
    prompts->Clear();
    menu("mnuFileSaveSpec");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(bytesOf(file).size(), saved.size());
}

} // namespace
} // namespace korrin::test
