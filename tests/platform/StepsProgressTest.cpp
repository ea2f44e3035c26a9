// The step-list progress dialog: the headless form records what a check
// does with it; the Qt form shows each step's state, is made when first
// started, keeps going modeless and turns Cancel and its close box into a
// request the check reads.
#include "QtStepsProgress.h"
#include "StepsProgress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace korrin;

TEST(StepsProgress, TheBuiltInDialogRecordsEveryCallAndAPressOfCancel)
{
    const auto previous = StepsProgressDialogs::Install(nullptr);
    std::unique_ptr<IStepsProgress> dialog = StepsProgressDialogs::Create();
    auto* recording = dynamic_cast<RecordingStepsProgress*>(dialog.get());
    ASSERT_NE(recording, nullptr);
    dialog->AddStep(QStringLiteral("Computing charts closure"));
    dialog->AddStep(QStringLiteral("Running model checker"));
    dialog->Start();
    EXPECT_FALSE(dialog->Cancelled());
    dialog->FinishStep(IStepsProgress::kSucceeded);
    recording->PressCancel();
    EXPECT_TRUE(dialog->Cancelled());
    dialog->FinishStep(IStepsProgress::kFailed);
    dialog->End();
    EXPECT_EQ(recording->Calls(),
              (QStringList{"AddStep Computing charts closure", "AddStep Running model checker", "Start",
                           "FinishStep 1", "FinishStep 2", "End"}));
    StepsProgressDialogs::Install(previous);
}

TEST(StepsProgress, AnInstalledFactoryMakesTheDialogs)
{
    int made = 0;
    const auto previous = StepsProgressDialogs::Install([&made] {
        ++made;
        return std::make_unique<QtStepsProgress>(nullptr, QStringLiteral("Model Checking"));
    });
    EXPECT_NE(dynamic_cast<QtStepsProgress*>(StepsProgressDialogs::Create().get()), nullptr);
    EXPECT_EQ(made, 1);
    StepsProgressDialogs::Install(previous);
    EXPECT_NE(dynamic_cast<RecordingStepsProgress*>(StepsProgressDialogs::Create().get()), nullptr);
}

TEST(StepsProgress, CancelShownCancelsTheDialogsShownNowAsTheirCancelDoes)
{
    // A dialog shown (started, not ended) is cancelled; one not started
    // yet, one ended and one gone are not touched.
    RecordingStepsProgress shown;
    RecordingStepsProgress notStarted;
    RecordingStepsProgress ended;
    QtStepsProgress qtShown(nullptr, QStringLiteral("Model Checking"));
    qtShown.AddStep(QStringLiteral("Running model checker"));
    shown.Start();
    ended.Start();
    ended.End();
    qtShown.Start();
    {
        RecordingStepsProgress gone;
        gone.Start();
    }
    StepsProgressDialogs::CancelShown();
    EXPECT_TRUE(shown.Cancelled());
    EXPECT_FALSE(notStarted.Cancelled());
    EXPECT_FALSE(ended.Cancelled());
    EXPECT_TRUE(qtShown.Cancelled());
    ASSERT_NE(qtShown.Window(), nullptr);
    auto* cancel = qtShown.Window()->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    qtShown.End();
}

TEST(StepsProgress, TheQtDialogShowsEachStepsStateFromItsFirstStartToItsEnd)
{
    QtStepsProgress dialog(nullptr, QStringLiteral("Model Checking"));
    dialog.AddStep(QStringLiteral("Computing charts closure"));
    dialog.AddStep(QStringLiteral("Translating to SMV"));
    dialog.AddStep(QStringLiteral("Running model checker"));
    // No window before the first start.
    EXPECT_EQ(dialog.Window(), nullptr);
    dialog.Start();
    frmStepsProgress* window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Model Checking");
    const auto states = [&] {
        QStringList texts;
        for (int row = 0; row < window->Rows(); ++row)
            texts << window->State(row);
        return texts;
    };
    EXPECT_EQ(states(), (QStringList{"Running", "", ""}));
    dialog.FinishStep(IStepsProgress::kSucceeded);
    EXPECT_EQ(states(), (QStringList{"Done", "Running", ""}));
    dialog.FinishStep(IStepsProgress::kFailed);
    EXPECT_EQ(states(), (QStringList{"Done", "Failed", "Running"}));
    // A step added while it runs joins the list.
    dialog.AddStep(QStringLiteral("Building result run"));
    dialog.FinishStep(IStepsProgress::kSucceeded);
    dialog.FinishStep(IStepsProgress::kSucceeded);
    dialog.FinishStep(IStepsProgress::kSucceeded);
    EXPECT_EQ(states(), (QStringList{"Done", "Failed", "Done", "Done"}));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblStep4"))->text(), "Building result run");

    // Cancel is a request the check reads.
    EXPECT_FALSE(dialog.Cancelled());
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(cancel->isEnabled());
    dialog.End();
    EXPECT_EQ(dialog.Window(), nullptr);

    // Started again, it is a fresh run; its close box cancels too.
    dialog.Start();
    EXPECT_FALSE(dialog.Cancelled());
    dialog.Window()->close();
    EXPECT_TRUE(dialog.Cancelled());
    dialog.End();
}
