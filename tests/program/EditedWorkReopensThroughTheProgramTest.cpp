// What the chart editors make can be opened again: the loop assistant and
// the loop dialog refuse a number of iterations that no loop can run,
// "Unify Variables" refuses a selection whose messages lie in different
// charts, and Message Properties refuses a variable picked in another
// chart's window. In each case the user edits in the assembled program, saves the
// specification and opens it again with File > Open Specification, which
// takes it without a message.
#include "TwoSampleChartsProgram.h"

#include "diagram/GrpLSC.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/SpecificationCheck.h"
#include "model/repSubLSC.h"
#include "playin/LoopCount.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/ctlRefFunc.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/LoopChoice.h"
#include "playin/ui/dlgLoop.h"
#include "playin/ui/frmLoopAssistant.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace korrin::test {
namespace {

// Numbers that read as counts no loop can run, each typed as a user may.
const char* const kCountsOutOfRange[] = {"-5", "1e20", "40000", "32767.5", "123456789"};

class EditedWorkReopensThroughTheProgram : public TwoSampleChartsProgram {
protected:
    // The chart window's element menu on `element`, then `item` (a pop-up
    // menu cannot be clicked headless: the right press is what the window
    // hears, the choice its item's trigger).
    static void choose(frmDiagram& diagram, const std::shared_ptr<IgrpElem>& element, const char* item)
    {
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(element);
        diagram.OpenElementMenu(QPoint(), false);
        QAction* action = clsElementMenu::Current()->Item(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(clsElementMenu::Current()->IsItemVisible(QLatin1String(item))) << item;
        action->trigger();
    }

    // File > Save Specification As, then File > Open Specification on the
    // same file (the work is saved, so nothing is asked before the file
    // dialog): it opens without a message and takes the place of the work.
    void saveAndReopen(const QString& name)
    {
        const QString file = path(name);
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        const std::vector<std::shared_ptr<repLSC>> before = spec()->AllLSCs();
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Open Specification")});
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        // The charts are the file's, read anew.
        const std::vector<std::shared_ptr<repLSC>> after = spec()->AllLSCs();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& chart : after)
            EXPECT_EQ(std::find(before.begin(), before.end(), chart), before.end()) << "the file was not opened";
    }

    // The first loop of the chart.
    static std::shared_ptr<repSubLSC> loopOf(const repLSC& chart)
    {
        for (int d = 1; d <= chart.Elements(); ++d)
            if (auto loop = std::dynamic_pointer_cast<repSubLSC>(chart.Element(d));
                loop && loop->Kind() == LSCKind::SubChart && !loop->IsSubchart())
                return loop;
        return nullptr;
    }
};

TEST_F(EditedWorkReopensThroughTheProgram, ALoopCountNoLoopCanRunIsRefusedInTheAssistantAndTheDialog)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(QStringLiteral("Counted"));
    button("PlayIn");

    // Edit > Loop from the toolbar, a press of Start inside it, then "N:".
    button("Loop");
    const QPointer<frmLoopAssistant> assistant = shownWindow<frmLoopAssistant>();
    ASSERT_FALSE(assistant.isNull());
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    const std::shared_ptr<repSubLSC> loop = loopOf(*chart);
    ASSERT_NE(loop, nullptr);
    QTest::mouseClick(assistant->Choice()->Fixed(), Qt::LeftButton);
    const int variables = spec()->SymbolTable().Variables();

    for (const char* typed : kCountsOutOfRange) {
        SCOPED_TRACE(typed);
        const QString count = QString::fromLatin1(typed);
        assistant->Choice()->Text()->clear();
        QTest::keyClicks(assistant->Choice()->Text(), count);
        // What the loop holds while the user types opens again.
        EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
        prompts->Clear();
        QTest::mouseClick(assistant->EndButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages(), QStringList{loop_count::OutOfRangeText(count)});
        // The loop stays open with its assistant, for correction.
        ASSERT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);
        ASSERT_FALSE(assistant.isNull());
        EXPECT_EQ(shownWindow<frmLoopAssistant>(), assistant.data());
        EXPECT_EQ(assistant->Choice()->Text()->text(), count);
        EXPECT_NE(loop->LoopTimes(), count);
        EXPECT_EQ(spec()->SymbolTable().Variables(), variables);
    }
    assistant->Choice()->Text()->clear();
    QTest::keyClicks(assistant->Choice()->Text(), QStringLiteral("7"));
    prompts->Clear();
    QTest::mouseClick(assistant->EndButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 0);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("7"));
    button("Stop");

    // The loop's Properties from its element menu: each count out of range
    // is refused and the dialog stays open; then a name, which becomes a
    // variable of the chart.
    frmDiagram* diagram = diagramOf(*chart);
    ASSERT_NE(diagram, nullptr);
    QStringList shown;
    onDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<dlgLoop*>(&d);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->Choice()->Fixed(), Qt::LeftButton);
        for (const char* typed : kCountsOutOfRange) {
            prompts->Clear();
            dialog->Choice()->Text()->setText(QString::fromLatin1(typed));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            shown << messages();
            EXPECT_TRUE(dialog->isVisible()) << typed;
            EXPECT_EQ(loop->LoopTimes(), QStringLiteral("7")) << typed;
        }
        prompts->Clear();
        dialog->Choice()->Text()->setText(QStringLiteral("Rounds"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(dialog->isVisible());
    };
    choose(*diagram, loop, "pmnuGrpElemProperties");
    onDialog = nullptr;
    QStringList expected;
    for (const char* typed : kCountsOutOfRange)
        expected << loop_count::OutOfRangeText(QString::fromLatin1(typed));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("Rounds"));
    EXPECT_NE(spec()->SymbolTable().GetVariableByName(*chart, QStringLiteral("Rounds")), nullptr);
    EXPECT_EQ(spec()->SymbolTable().Variables(), variables + 1);

    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("counted.xml")));
    const std::shared_ptr<repLSC> reopened = chartNamed(QStringLiteral("Counted"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(loopOf(*reopened), nullptr);
    EXPECT_EQ(loopOf(*reopened)->LoopTimes(), QStringLiteral("Rounds"));
}

TEST_F(EditedWorkReopensThroughTheProgram, UnifyingMessagesOfTwoChartsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(openSampleCharts());

    // The User's click in the first chart (element 5) and the Display's
    // "X played" in the second (element 7), made symbolic.
    const auto click = std::dynamic_pointer_cast<repMessage>(first->GetElemByID(5));
    const auto played = std::dynamic_pointer_cast<repMessage>(second->GetElemByID(7));
    ASSERT_TRUE(click && played);
    ASSERT_TRUE(click->Variable() && played->Variable());
    const auto clickVariable = click->Variable();
    const auto playedVariable = played->Variable();
    choose(*secondWindow, played, "pmnuGrpElemSymbolic");
    ASSERT_TRUE(played->Symbolic());

    // A click on the first, a Ctrl click on the second in its own window;
    // "Unify Variables" from the first one's menu.
    ASSERT_NO_FATAL_FAILURE(this->click(*firstWindow, *click));
    ASSERT_NO_FATAL_FAILURE(this->click(*secondWindow, *played, Qt::ControlModifier));
    ASSERT_EQ(Singletons::Get<mgrMultiSelectMgr>().SelectedElements(), 2);
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    choose(*firstWindow, click, "pmnuGrpElemUnify");
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "The selected elements can not be unified because they belong to different LSCs!")});
    EXPECT_EQ(click->Variable(), clickVariable);
    EXPECT_EQ(played->Variable(), playedVariable);
    EXPECT_EQ(SpecificationCheck::Refusal(*spec()), QString());

    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("unified.xml")));
    const std::shared_ptr<repLSC> reopened = chartNamed(QStringLiteral("A square takes a mark"));
    ASSERT_NE(reopened, nullptr);
    const auto reread = std::dynamic_pointer_cast<repMessage>(reopened->GetElemByID(7));
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->Symbolic());
    ASSERT_NE(reread->Variable(), nullptr);
    EXPECT_EQ(reread->Variable()->Name(), playedVariable->Name());
}

TEST_F(EditedWorkReopensThroughTheProgram, AMessageTakesNoVariableOfAnotherChart)
{
    ASSERT_NO_FATAL_FAILURE(openSampleCharts());
    // The Display's "X played" in the second chart (element 7), made
    // symbolic in its Message Properties; its variable picked "<From LSC>"
    // with a click on the User's click in the first chart's window.
    const auto played = std::dynamic_pointer_cast<repMessage>(second->GetElemByID(7));
    const auto foreign = std::dynamic_pointer_cast<repMessage>(first->GetElemByID(5));
    const auto own = std::dynamic_pointer_cast<repMessage>(second->GetElemByID(5));
    ASSERT_TRUE(played && foreign && own);
    ASSERT_TRUE(played->Variable() && foreign->Variable() && own->Variable());
    const auto playedVariable = played->Variable();
    choose(*secondWindow, played, "pmnuGrpElemProperties");
    QPointer<dlgMessage> dialog;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<dlgMessage*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_FALSE(dialog.isNull());
    dialog->findChild<QCheckBox*>(QStringLiteral("chkSymbolic"))->setChecked(true);
    // "<From LSC>" in the variable's list, then a click on an element of a
    // chart window (made from within the wait the pick starts).
    const auto pick = [&](frmDiagram& diagram, const repMessage& element) {
        ctlRefFunc* reference = dialog->RefFunc();
        QTest::mouseClick(reference->VarOption(), Qt::LeftButton);
        QListWidget* list = reference->VarList();
        ASSERT_TRUE(list->isVisible());
        QMetaObject::invokeMethod(
            qApp, [&] { this->click(diagram, element); }, Qt::QueuedConnection);
        const QRect row = list->visualItemRect(list->item(ctlRefFunc::kVarRowFromLSC));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    };

    ASSERT_NO_FATAL_FAILURE(pick(*firstWindow, *foreign));
    ASSERT_EQ(dialog->ChosenVariable(), foreign->Variable());
    prompts->Clear();
    press(*dialog, "cmdOK");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The variable \"%1\" belongs to another LSC: a message can use "
                                                     "only the variables of its own LSC.")
                                          .arg(foreign->Variable()->Name())});
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(played->Variable(), playedVariable);
    EXPECT_FALSE(played->Symbolic());

    // A variable of its own chart is taken.
    ASSERT_NO_FATAL_FAILURE(pick(*secondWindow, *own));
    prompts->Clear();
    press(*dialog, "cmdOK");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(played->Variable(), own->Variable());
    EXPECT_TRUE(played->Symbolic());

    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("picked.xml")));
    const std::shared_ptr<repLSC> reopened = chartNamed(QStringLiteral("A square takes a mark"));
    ASSERT_NE(reopened, nullptr);
    const auto reread = std::dynamic_pointer_cast<repMessage>(reopened->GetElemByID(7));
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->Symbolic());
    ASSERT_NE(reread->Variable(), nullptr);
    EXPECT_EQ(reread->Variable()->Name(), own->Variable()->Name());
}

} // namespace
} // namespace korrin::test
