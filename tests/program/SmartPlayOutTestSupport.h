// What the end-to-end tests of smart play-out share: the OvenShop sample
// (or another) opened through File > Open Workspace with Tools > Options... > Smart
// Play-Out > "Play-out using Model Checking" turned on, its panel's
// controls and values, station 2 set to High as the user does it, and
// charts traced through Tools > Execution Configuration....
//
// The test's executable defines KORRIN_TEST_SAMPLES_DIR and depends on
// korrin_samples and OvenShop (and the other samples it opens).
#pragma once

#include "ProgramTestSupport.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repRepository.h"
#include "shell/mgrOptionsMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace korrin::test {

class SmartPlayOutProgramTest : public ProgramTest {
protected:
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
        auto* station2 = PanelControl(QStringLiteral("Switch3_1"));
        ASSERT_NE(station2, nullptr);
        auto* slider = station2->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        QTest::keyClick(slider, Qt::Key_End);
        ASSERT_EQ(ValueOf(QStringLiteral("ID1005")), "High");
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
};

} // namespace korrin::test
