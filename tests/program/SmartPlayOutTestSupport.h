// What the end-to-end tests of smart play-out share: the program's working
// folder (where the checks write their model files) in the test's
// temporary folder as "work", the OvenShop sample (or another) opened
// through File > Open Workspace with Tools > Options... > Smart Play-Out >
// "Play-out using Model Checking" turned on, its panel's controls and
// values, station 2 set to High as the user does it, charts traced through
// Tools > Execution Configuration..., whether a progress dialog is still
// shown, and a new start of the program.
//
// The test's executable defines KORRIN_TEST_SAMPLES_DIR and depends on
// korrin_samples and OvenShop (and the other samples it opens).
#pragma once

#include "ProgramTestSupport.h"
#include "QtStepsProgress.h"
#include "TestSupport.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repRepository.h"
#include "core/mgrOptionsMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace korrin::test {

class SmartPlayOutProgramTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work"))));
        m_workingFolder = std::make_unique<WorkingFolderScope>(path(QStringLiteral("work")), path(QStringLiteral("user")));
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        m_workingFolder.reset();
    }

    // The first property's value of the panel object with the ID.
    static QString ValueOf(const QString& objectID)
    {
        const auto object = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(objectID);
        return object ? utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1)) : QString();
    }
    static QWidget* PanelControl(const QString& name)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* control = top->findChild<QWidget*>(name))
                return control;
        return nullptr;
    }

    // A progress dialog still on the screen.
    static bool ProgressShown()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmStepsProgress*>(top) && top->isVisible())
                return true;
        return false;
    }

    // File > Exit, dropping the work, and a new start.
    void Restart()
    {
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        ASSERT_TRUE(quit());
        prompts->Clear();
        start();
    }

    // File > Open Workspace on the OvenShop sample, then Tools > Options...
    // > Smart Play-Out: "Play-out using Model Checking"; charts close
    // without waiting.
    void OpenOvenShopWithModelChecking() { OpenSampleWithModelChecking(QStringLiteral("OvenShop")); }
    // The same with the sample of that title.
    void OpenSampleWithModelChecking(const QString& title)
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/%1/%1.ews").arg(title));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        onDialog = [](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            ASSERT_NE(tabs, nullptr);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String("Smart Play-Out"))
                    tabs->setCurrentIndex(i);
            auto* smart = dialog.findChild<QCheckBox*>(QStringLiteral("chkPlayOutMC"));
            auto* pause = dialog.findChild<QCheckBox*>(QStringLiteral("chkPauseAtChartEnd"));
            ASSERT_TRUE(smart && pause);
            ASSERT_FALSE(smart->isChecked());
            smart->click();
            pause->setChecked(false);
            press(dialog, "cmdOK");
        };
        menu("mnuToolsOptions");
        onDialog = nullptr;
        ASSERT_TRUE(Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck());
    }

    // Station 2's switch goes to High, as the user's End key puts it.
    void SetStation2High()
    {
        PressOnStation2(Qt::Key_End);
        ASSERT_EQ(ValueOf(QStringLiteral("ID1005")), "High");
    }
    // Station 2's switch goes back to its lowest setting (the Home key).
    void SetStation2Low() { PressOnStation2(Qt::Key_Home); }
    static void PressOnStation2(Qt::Key key)
    {
        auto* station2 = PanelControl(QStringLiteral("Switch3_1"));
        ASSERT_NE(station2, nullptr);
        auto* slider = station2->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        QTest::keyClick(slider, key);
    }

    // Tools > Execution Configuration...: the charts named as the dialog
    // lists them are traced.
    void Trace(const QStringList& charts)
    {
        onDialog = [charts](QDialog& dialog) {
            auto* allRegist = dialog.findChild<QListWidget*>(QStringLiteral("lstAllRegist"));
            ASSERT_NE(allRegist, nullptr);
            for (const QString& chart : charts) {
                const auto found = allRegist->findItems(chart, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << chart.toStdString();
                allRegist->setCurrentItem(found.first());
                press(dialog, "cmdToRegist");
            }
            press(dialog, "cmdClose");
        };
        menu("mnuToolsExecConf");
        onDialog = nullptr;
    }

private:
    std::unique_ptr<WorkingFolderScope> m_workingFolder;
};

} // namespace korrin::test
