// The execution configuration dialog, opened as the execution manager opens
// it and driven with QTest: moving charts between the lists, ticks, the
// search order, what Close writes to the charts and the registry, the close
// box that applies nothing, a chart deleted while the dialog is open, and
// the refusal while the engine is busy.
#include "PlayoutTestSupport.h"

#include "application/ui/DialogRunner.h"
#include "playout/clsLSCCopy.h"
#include "playout/ui/dlgExecutionConfig.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace korrin::test {
namespace {

class ExecutionConfigTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        dlgExecutionConfig::Install();
        // A participates, B does not, E is existential and traced.
        m_a = Chart(1, "A");
        m_b = Chart(2, "B");
        m_b->SetParticipateInExecution(false);
        m_e = Chart(3, "E", true);
        m_e->SetIsTraced(true);
        m_e->SetShowInExecution(false);
        m_useCase = UseCase(1, {m_a, m_b, m_e});
    }
    void TearDown() override
    {
        mgrExecutionMgr::SetConfigurationDialog(nullptr);
        PlayoutFixture::TearDown();
    }

    static QListWidget* List(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QListWidget*>(QLatin1String(name));
    }
    // "text" of every entry, "+" after a ticked and "-" after an unticked
    // checkable one.
    static QStringList Entries(QListWidget* list)
    {
        QStringList out;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            QString text = item->text();
            if (item->flags() & Qt::ItemIsUserCheckable)
                text += item->checkState() == Qt::Checked ? "+" : "-";
            out << text;
        }
        return out;
    }
    static void Click(QDialog& dialog, const char* button)
    {
        auto* b = dialog.findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void Select(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
    }
    static QStringList Names(clsRunningCopies& registry, int which)
    {
        QStringList out;
        const int count = which == 0 ? registry.OrigLSCs() : which == 1 ? registry.UnivLSCs() : registry.RegistLSCs();
        for (int i = 1; i <= count; ++i) {
            const auto chart = which == 0 ? registry.OrigLSC(i) : which == 1 ? registry.UnivLSC(i) : registry.RegistLSC(i);
            out << chart->Name();
        }
        return out;
    }

    std::shared_ptr<repLSC> m_a, m_b, m_e;
    std::shared_ptr<repUseCase> m_useCase;
};

TEST_F(ExecutionConfigTest, CloseWritesTheFlagsAndTheListsAndReSortsLiveCopies)
{
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.InitExecution();
    clsRunningCopies& registry = execution.RunningCopies();
    // Live copies of A and B in the current order.
    for (const auto& chart : {m_a, m_b}) {
        auto copy = std::make_shared<clsLSCCopy>();
        ASSERT_TRUE(copy->InitSelf(*chart, registry.NewCopyLSCID(), nullptr));
        registry.AddCopy(copy);
    }

    bool shown = false;
    DialogRunner::HandlerScope scope([&](QDialog& dialog) {
        shown = true;
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), "Execution Configuration");
        auto* allUniv = List(dialog, "lstAllUniv");
        auto* univ = List(dialog, "lstUniv");
        auto* allRegist = List(dialog, "lstAllRegist");
        auto* regist = List(dialog, "lstRegist");
        auto* order = List(dialog, "lstOrder");
        EXPECT_EQ(Entries(allUniv), QStringList{"B"});
        EXPECT_EQ(Entries(univ), QStringList{"A+"});
        EXPECT_EQ(Entries(allRegist), (QStringList{"A (u)", "B (u)"}));
        EXPECT_EQ(Entries(regist), QStringList{"E (e)-"});
        EXPECT_EQ(Entries(order), (QStringList{"A", "B", "E"}));
        EXPECT_EQ(univ->item(0)->data(Qt::UserRole).toInt(), 1);
        // A look at the dialog (when asked for).
        if (const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !shots.isEmpty()) {
            dialog.show();
            QCoreApplication::processEvents();
            dialog.grab().save(shots + QStringLiteral("/execution-configuration.png"));
        }

        // "->" with nothing selected changes nothing; with B selected, B
        // goes in ticked; its tick is then cleared.
        allUniv->clearSelection();
        allUniv->setCurrentItem(nullptr);
        Click(dialog, "cmdToUniv");
        EXPECT_EQ(Entries(univ), QStringList{"A+"});
        Select(allUniv, 0);
        Click(dialog, "cmdToUniv");
        EXPECT_EQ(Entries(univ), (QStringList{"A+", "B+"}));
        EXPECT_TRUE(Entries(allUniv).isEmpty());
        univ->item(1)->setCheckState(Qt::Unchecked);

        // All charts traced, then E out again by a double click.
        Click(dialog, "cmdAllToRegist");
        EXPECT_EQ(Entries(regist), (QStringList{"E (e)-", "A (u)+", "B (u)+"}));
        const QRect first = regist->visualItemRect(regist->item(0));
        QTest::mouseClick(regist->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(regist->viewport(), Qt::LeftButton, {}, first.center());
        EXPECT_EQ(Entries(regist), (QStringList{"A (u)+", "B (u)+"}));
        EXPECT_EQ(Entries(allRegist), QStringList{"E (e)"});

        // Order: up on the first and down on the last change nothing; B up.
        Select(order, 0);
        Click(dialog, "udOrderUp");
        Select(order, 2);
        Click(dialog, "udOrderDown");
        EXPECT_EQ(Entries(order), (QStringList{"A", "B", "E"}));
        Select(order, 1);
        Click(dialog, "udOrderUp");
        EXPECT_EQ(Entries(order), (QStringList{"B", "A", "E"}));
        EXPECT_EQ(order->currentRow(), 0);

        // Nothing is written before Close.
        EXPECT_FALSE(m_b->ParticipateInExecution());
        Click(dialog, "cmdClose");
    });
    execution.SetExecutionConfiguration();
    ASSERT_TRUE(shown);

    EXPECT_TRUE(m_b->ParticipateInExecution());
    EXPECT_TRUE(m_a->IsTraced());
    EXPECT_TRUE(m_b->IsTraced());
    EXPECT_FALSE(m_e->IsTraced());
    // B's traced tick, written last, holds.
    EXPECT_TRUE(m_b->ShowInExecution());
    EXPECT_EQ(Names(registry, 0), (QStringList{"B", "A", "E"}));
    EXPECT_EQ(Names(registry, 1), (QStringList{"A", "B"}));
    EXPECT_EQ(Names(registry, 2), (QStringList{"A", "B"}));
    // The clones carry the flags just written.
    EXPECT_TRUE(registry.RegistLSC(2)->ShowInExecution());
    EXPECT_TRUE(registry.UnivLSC(2)->ParticipateInExecution());
    // The live copies stay and follow the new order.
    ASSERT_EQ(registry.Copies(), 2);
    EXPECT_EQ(registry.Copy(1)->LSC()->OrigID(), m_b->ID());
    EXPECT_EQ(registry.Copy(2)->LSC()->OrigID(), m_a->ID());
}

TEST_F(ExecutionConfigTest, ClosingByTheFrameAppliesNothing)
{
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    const QStringList order = Names(registry, 0);
    const QStringList univ = Names(registry, 1);
    const QStringList regist = Names(registry, 2);
    DialogRunner::HandlerScope scope([&](QDialog& dialog) {
        Click(dialog, "cmdAllToUniv");
        Click(dialog, "cmdAllFromRegist");
        auto* orderList = List(dialog, "lstOrder");
        Select(orderList, 2);
        Click(dialog, "udOrderUp");
        dialog.close();
    });
    Singletons::Get<mgrExecutionMgr>().SetExecutionConfiguration();
    EXPECT_FALSE(m_b->ParticipateInExecution());
    EXPECT_TRUE(m_e->IsTraced());
    EXPECT_EQ(Names(registry, 0), order);
    EXPECT_EQ(Names(registry, 1), univ);
    EXPECT_EQ(Names(registry, 2), regist);
}

TEST_F(ExecutionConfigTest, ACloseAfterAChartWasDeletedLeavesItOut)
{
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    DialogRunner::HandlerScope scope([&](QDialog& dialog) {
        // B goes while the dialog is open.
        m_useCase->DeleteLSC(*m_b, true);
        Click(dialog, "cmdClose");
    });
    Singletons::Get<mgrExecutionMgr>().SetExecutionConfiguration();
    EXPECT_EQ(Names(registry, 0), (QStringList{"A", "E"}));
    EXPECT_EQ(Names(registry, 1), QStringList{"A"});
    EXPECT_EQ(Names(registry, 2), QStringList{"E"});
}

TEST_F(ExecutionConfigTest, RefusedWhileTheEngineIsBusy)
{
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    bool shown = false;
    DialogRunner::HandlerScope scope([&](QDialog&) { shown = true; });
    {
        mgrExecutionMgr::BusyScope busy(execution);
        execution.SetExecutionConfiguration();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(Warnings(), QStringList{mgrExecutionMgr::BusyWarning()});
    execution.SetExecutionConfiguration();
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace korrin::test
