// The checker's answer taken past the process's file-size limit in the
// assembled program, with the OvenShop sample and a fake "CMU - PC" checker:
// a user event in Play Out runs the check, the limit falls while it waits,
// and the answer, larger than the limit, is not taken. The warning names
// the run file and the reason, the run file of an earlier check keeps what
// it held, and play-out goes on by itself.
#include "FakeCheckerFiles.h"
#include "SaveLimits.h"
#include "SmartPlayOutTestSupport.h"

#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "playout/IModelCheckManager.h"

#include <QLineEdit>
#include <QRadioButton>

#include <optional>

namespace korrin::test {
namespace {

class CheckerAnswerPastTheLimitTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        m_interval = utlCheckerDriver::SetPollInterval(5);
        SmartPlayOutProgramTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(checker()));
        // The limit falls at the check's first poll, once the checker runs.
        const ModelCheckers::Factory wired = ModelCheckers::Install(nullptr);
        ASSERT_TRUE(wired);
        ModelCheckers::Install([this, wired] {
            std::shared_ptr<IModelCheckManager> manager = wired();
            auto* checks = dynamic_cast<utlMCManager*>(manager.get());
            if (auto* driver = checks ? dynamic_cast<utlCheckerDriver*>(checks->ActiveModelChecker()) : nullptr)
                QObject::connect(driver, &utlCheckerDriver::Polled, driver, [this] {
                    ++polls;
                    if (!limit)
                        limit.emplace(kLimit);
                });
            return manager;
        });
    }
    void TearDown() override
    {
        limit.reset();
        SmartPlayOutProgramTest::TearDown();
        utlCheckerDriver::SetPollInterval(m_interval);
    }

    QString checker() const { return path(QStringLiteral("checker")); }
    static QString fixture(const QString& name) { return QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name); }

    // Tools > Options... > Smart Play-Out: "CMU - PC" in the checker folder.
    void chooseChecker()
    {
        onDialog = [this](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            ASSERT_NE(tabs, nullptr);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String("Smart Play-Out"))
                    tabs->setCurrentIndex(i);
            auto* option = dialog.findChild<QRadioButton*>(QStringLiteral("optCMUPC"));
            auto* folder = dialog.findChild<QLineEdit*>(QStringLiteral("txtCMUPC"));
            ASSERT_TRUE(option && folder);
            option->click();
            folder->setText(checker());
            press(dialog, "cmdOK");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
    }

    // Smaller than the answer, larger than the run file left before.
    static constexpr rlim_t kLimit = 100;
    std::optional<FileSizeLimit> limit;
    int polls = 0;

private:
    int m_interval = 0;
};

TEST_F(CheckerAnswerPastTheLimitTest, AnAnswerLargerThanTheLimitIsNotTakenAndTheRunFileStays)
{
    const QString answer = fixture(QStringLiteral("superstep.out"));
    ASSERT_GT(QFileInfo(answer).size(), qint64(kLimit));
    FakeScript(checker(), QStringLiteral("RunSMVPC.sh"), answer, QStringLiteral("Run.txt"));
    FakeScript(checker(), QStringLiteral("sim.sh"), fixture(QStringLiteral("superstep_run.xml")),
               QStringLiteral("Run.xml"));
    const QString run = QDir(utlCheckerDriver::UserFolder()).filePath(QStringLiteral("Run.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(run).absolutePath()));
    const QString old = QStringLiteral("the run of an earlier check");
    Write(run, old);

    OpenOvenShopWithModelChecking();
    chooseChecker();
    button("PlayOut");
    {
        PlayoutMessages confirmed;
        SetStation2High();
    }
    limit.reset();
    EXPECT_GT(polls, 0);
    const QString taken = QDir(utlCheckerDriver::LocalExchangeFolder()).filePath(QStringLiteral("Run.txt"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The model checker's answer %1 could not be copied to %2.\r\n%3: "
                                                     "the file would be larger than the system allows (the file-size "
                                                     "limit)")
                                          .arg(QDir::toNativeSeparators(taken), QDir::toNativeSeparators(run), run)});
    EXPECT_EQ(Read(run), old);
    // The answer stays where the checker left it; the simulation never ran.
    EXPECT_EQ(Read(taken), Read(answer));
    EXPECT_EQ(RanIn(utlCheckerDriver::LocalExchangeFolder(), QStringLiteral("sim.sh")), QString());
    EXPECT_FALSE(ProgressShown());
    // Play-out went on by itself.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    button("Stop");
}

} // namespace
} // namespace korrin::test
