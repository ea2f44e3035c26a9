// What the checker-driver tests share: a program folder, a per-user folder
// (whose SmartPlayOut folder is the checks' working folder) and a checker
// folder in a temporary folder, a short poll interval, the fake translation front with one chart
// in scope, and a watcher that acts after each poll of a driver's wait,
// playing the other machine or the user. FakeCheckerFiles.h writes the
// scripts and answers.
#pragma once

#include "FakeCheckerFiles.h"
#include "FakeTranslation.h"
#include "SmvTestSupport.h"

#include "StepsProgress.h"
#include "TestSupport.h"
#include "modelcheck/utlCheckerDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace korrin::test {

class DriverFixture : public SmvFixture {
protected:
    void SetUp() override
    {
        SmvFixture::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        for (const char* folder : {"program", "checker", "user/SmartPlayOut"})
            ASSERT_TRUE(QDir(m_temp.path()).mkpath(QLatin1String(folder)));
        m_folders = std::make_unique<WorkingFolderScope>(Program(), Temp(QStringLiteral("user")));
        m_defaultInterval = utlCheckerDriver::SetPollInterval(5);
        front = std::make_shared<FakeTranslation>();
        front->charts = 1;
        front->active = QStringLiteral("active_Heat = 1 ");
        front->precharts = QStringLiteral("| loc_Heat_P = 2");
        front->events = {QStringLiteral("Mode_High_ID0001_ID1001_s"), QStringLiteral("Color_Green_ID1001_ID1002_s"),
                         QStringLiteral("_Tick_ID0003_ID0003_s")};
    }
    void TearDown() override
    {
        utlCheckerDriver::SetPollInterval(m_defaultInterval);
        m_folders.reset();
        SmvFixture::TearDown();
    }

    QString Temp(const QString& name) const { return QDir(m_temp.path()).filePath(name); }
    // The program's folder, which the checks never write, and this
    // program's folder of their working files in the per-user folder.
    QString Program() const { return Temp(QStringLiteral("program")); }
    QString Work() const { return utlCheckerDriver::UserFolder(); }
    QString Checker() const { return Temp(QStringLiteral("checker")); }
    QString InWork(const QString& name) const { return QDir(Work()).filePath(name); }
    QString InChecker(const QString& name) const { return QDir(Checker()).filePath(name); }
    // Where a checker on this computer takes its inputs, runs its scripts
    // and leaves its answers: the per-user exchange folder.
    static QString Exchange() { return utlCheckerDriver::LocalExchangeFolder(); }
    static QString InExchange(const QString& name) { return QDir(Exchange()).filePath(name); }
    static QString Fixture(const QString& name) { return QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name); }

    // Calls `act` with the poll's number (from 1) after each poll of the
    // driver's wait.
    static void Watch(utlCheckerDriver& driver, std::function<void(int)> act)
    {
        auto polls = std::make_shared<int>(0);
        QObject::connect(&driver, &utlCheckerDriver::Polled, &driver,
                         [polls, act = std::move(act)] { act(++*polls); });
    }

    // The message boxes shown, their texts in order.
    QStringList Shown()
    {
        QStringList shown;
        for (const PromptRecord& record : m_prompts->Records())
            shown << record.text;
        return shown;
    }
    // The progress dialog's calls after its captions.
    QStringList Progress() const
    {
        QStringList calls = front->progress.Calls();
        while (!calls.isEmpty() && calls.first().startsWith(QLatin1String("AddStep ")))
            calls.removeFirst();
        return calls;
    }
    static QStringList Finished(int steps)
    {
        QStringList calls{QStringLiteral("Start")};
        for (int i = 0; i < steps; ++i)
            calls << QStringLiteral("FinishStep 1");
        return calls;
    }

    // The poll interval the drivers have when no test changed it.
    int DefaultInterval() const { return m_defaultInterval; }

    std::shared_ptr<FakeTranslation> front;

private:
    QTemporaryDir m_temp;
    std::unique_ptr<WorkingFolderScope> m_folders;
    int m_defaultInterval = 0;
};

} // namespace korrin::test
