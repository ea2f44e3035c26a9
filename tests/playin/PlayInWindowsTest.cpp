// The assistant windows, the loop dialog, the New Value dialog, the function
// picker and the rendered property menu. With KORRIN_SCREENSHOT_DIR set,
// each window is saved there as a picture.
#include "PlayInTestSupport.h"

#include "application/clsTree.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlHType.h"
#include "model/ElementKinds.h"
#include "model/repSubChartEnd.h"
#include "model/repVariable.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/LoopChoice.h"
#include "playin/ui/PlayInUi.h"
#include "playin/ui/dlgLoop.h"
#include "playin/ui/dlgSetFunction.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/ui/frmLoopAssistant.h"
#include "playin/ui/frmPopMenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace korrin::test {
namespace {

// Shows the widget itself before grabbing it, so with the variable set the widget stays visible
// after the call. Checks that follow must therefore hold whether or not the widget was shown here.
// The folder has to exist already, because saving does not create it.
void Shot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    // Lets pending layout and paint events run first, so the picture shows the finished window.
    QCoreApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Runs the shared play-in fixture with real windows in place of its fake assistants. The tests
// drive the recorder directly, without the main window or the toolbar, and then click in whatever
// window appears.
class PlayInWindowsTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        // The base fixture installs a fake assistant factory, so the real windows have to be
        // installed after it. In the other order the fakes would win and OpenWindow would find no
        // assistant.
        PlayInFixture::SetUp();
        PlayInUi::Install(nullptr); // the real assistant windows
    }
    void TearDown() override
    {
        // The base class releases the managers and clears the assistant factory before the user
        // interface is uninstalled. It also flushes deferred deletions, but windows can still be
        // queued for deletion after that, hence the second flush below.
        PlayInFixture::TearDown();
        PlayInUi::Uninstall();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Follows one if-then-else from its first window to its end. The else part takes the place of the
// if part on the construct stack instead of nesting in it: a single close at the end brings the
// level from 1 straight to 0.
TEST_F(PlayInWindowsTest, TheConditionAssistantOffersElseOnlyForAnIfPart)
{
    Recorder().InsertIfThen();
    auto* ifWindow = OpenWindow<frmCondAssistant>();
    ASSERT_NE(ifWindow, nullptr);
    EXPECT_EQ(ifWindow->windowTitle(), QStringLiteral("Condition Assistant - Level: 1"));
    EXPECT_TRUE(ifWindow->ElseButton()->isEnabled());
    Shot(*ifWindow, "playin-condition-assistant");
    QTest::mouseClick(ifWindow->ElseButton(), Qt::LeftButton);
    // No event loop runs between these steps, so windows waiting for deletion are destroyed only
    // by this explicit flush. Do not use ifWindow after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* elseWindow = OpenWindow<frmCondAssistant>();
    ASSERT_NE(elseWindow, nullptr);
    EXPECT_FALSE(elseWindow->ElseButton()->isEnabled());
    EXPECT_EQ(Stack().CurrentSubLSC()->Kind(), LSCKind::Else);
    // The close box ends the else part as "END IF" does.
    elseWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    EXPECT_EQ(OpenWindow<frmCondAssistant>(), nullptr);
    // Each entry is kind@row in display order. The third, fourth and fifth elements all sit on row
    // 3 and the sixth on row 4, so an element's place in the chart and its row are different
    // numbers.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "4@3", "10@3", "5@3", "10@4"}));
}

// The assistant writes to the model on each choice, without waiting for the end button. The count
// goes from "?" for dynamic to empty for fixed, then follows the typed text to "12".
TEST_F(PlayInWindowsTest, TheLoopAssistantWritesTheCountAsItIsChosen)
{
    Recorder().InsertLoop(false);
    auto* window = OpenWindow<frmLoopAssistant>();
    ASSERT_NE(window, nullptr);
    // Holding the loop here keeps it readable after the end button has taken it off the stack.
    const auto loop = Stack().CurrentSubLSC();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Loop: 1"));
    EXPECT_TRUE(window->Choice()->Unbound()->isChecked());
    EXPECT_FALSE(window->Choice()->Text()->isEnabled());
    Shot(*window, "playin-loop-assistant");

    QTest::mouseClick(window->Choice()->Dynamic(), Qt::LeftButton);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("?"));
    QTest::mouseClick(window->Choice()->Fixed(), Qt::LeftButton);
    EXPECT_TRUE(window->Choice()->Text()->isEnabled());
    // Switching to fixed replaces the earlier "?" at once. The text field is still empty, so the
    // count is empty too until something is typed.
    EXPECT_EQ(loop->LoopTimes(), QString());
    QTest::keyClicks(window->Choice()->Text(), QStringLiteral("12"));
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("12"));

    // A name becomes a variable of the chart under that name.
    window->Choice()->Text()->setText(QStringLiteral("Rounds"));
    // The name replaced "12" in one step, and the checks come after the loop has ended. They cover
    // what the finished loop keeps: the name as its count, and a variable of that name in the
    // symbol table.
    QTest::mouseClick(window->EndButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("Rounds"));
    ASSERT_NE(Table().GetVariableByName(*lsc, QStringLiteral("Rounds")), nullptr);
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    EXPECT_EQ(OpenWindow<frmLoopAssistant>(), nullptr);
}

// Nests an if-then in a subchart. A subchart is inserted through the same call as a loop, with
// true as the argument, and uses the same window class with the count choice hidden.
TEST_F(PlayInWindowsTest, ASubchartAssistantOffersOnlyItsEndAndNestingHidesTheOuterWindow)
{
    Recorder().InsertLoop(true);
    auto* outer = OpenWindow<frmLoopAssistant>();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->windowTitle(), QStringLiteral("Subchart"));
    EXPECT_EQ(outer->EndButton()->text(), QStringLiteral("End Subchart"));
    // isVisibleTo asks whether the control would show if its window did, so the result does not
    // depend on the window being on screen.
    EXPECT_FALSE(outer->Choice()->isVisibleTo(outer));
    Shot(*outer, "playin-subchart-assistant");

    Recorder().InsertIfThen();
    // The outer window is only hidden, not destroyed, which is why the same pointer can be checked
    // and closed further down.
    EXPECT_FALSE(outer->isVisible());
    auto* inner = OpenWindow<frmCondAssistant>();
    ASSERT_NE(inner, nullptr);
    // The subchart counts as level 1, so the if-then inside it is level 2.
    EXPECT_EQ(inner->windowTitle(), QStringLiteral("Condition Assistant - Level: 2"));
    QTest::mouseClick(inner->EndIfButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Ending the inner construct takes the stack back to the subchart, whose window must come back
    // or the user could not end it.
    EXPECT_TRUE(outer->isVisible());
    // Closing the subchart's window ends it; its count stays "1".
    outer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    // A fresh chart already holds two elements, so the first construct inserted is element 3.
    EXPECT_EQ(lsc->Element(3)->Kind(), LSCKind::SubChart);
}

// Opens the dialog three times on one loop and tells the runs apart by a counter. Cancel leaves
// the count at "*", OK writes "5", and closing after choosing dynamic leaves "5".
TEST_F(PlayInWindowsTest, TheLoopDialogWritesOnOkOnlyAndASubchartOffersCancel)
{
    Recorder().InsertLoop(false);
    const auto loop = Stack().CurrentSubLSC();
    // The loop is ended first, so the dialog edits a finished construct and not the one still
    // being recorded.
    Recorder().EndLoop();
    int runs = 0;
    // The handler acts as the user while ShowProperties runs. The cast to a reference throws if
    // some other dialog appears, so a wrong dialog fails the test.
    DialogRunner::HandlerScope scope([&runs](QDialog& d) {
        auto& dialog = dynamic_cast<dlgLoop&>(d);
        ++runs;
        if (runs == 1) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Loop Properties"));
            EXPECT_EQ(dialog.IdField()->text(), QStringLiteral("3"));
            EXPECT_FALSE(dialog.IdField()->isEnabled());
            Shot(dialog, "playin-loop-dialog");
            QTest::mouseClick(dialog.Choice()->Fixed(), Qt::LeftButton);
            dialog.Choice()->Text()->setText(QStringLiteral("5"));
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        } else if (runs == 2) {
            QTest::mouseClick(dialog.Choice()->Fixed(), Qt::LeftButton);
            dialog.Choice()->Text()->setText(QStringLiteral("5"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        } else {
            // The close box means Cancel.
            QTest::mouseClick(dialog.Choice()->Dynamic(), Qt::LeftButton);
            dialog.close();
        }
    });
    dlgLoop::ShowProperties(loop);
    // "*" is the count of a new, unbound loop. Finding it here shows that the 5 entered before
    // Cancel was dropped.
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("*"));
    dlgLoop::ShowProperties(loop);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("5"));
    dlgLoop::ShowProperties(loop);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("5"));

    Recorder().InsertLoop(true);
    const auto subchart = Stack().CurrentSubLSC();
    // Installed while the first handler is still in scope, and has to take over from it: the first
    // one would treat this as a fourth run and click in the dialog.
    DialogRunner::HandlerScope subchartScope([](QDialog& d) {
        auto& dialog = dynamic_cast<dlgLoop&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Subchart Properties"));
        EXPECT_FALSE(dialog.OkButton()->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Choice()->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.CancelButton()->isVisibleTo(&dialog));
    });
    dlgLoop::ShowProperties(subchart);
    EXPECT_EQ(subchart->LoopTimes(), QStringLiteral("1"));
}

// Uses a fresh dialog for each kind of type. An enumeration offers a fixed list, a tree type shows
// the tree instead of the list, and a string leaves only the text field to fill in.
TEST_F(PlayInWindowsTest, TheNewValueDialogPreparesEachKindOfType)
{
    auto colours = std::make_shared<repType>();
    colours->SetKind(type_kind::kEnum);
    colours->AddValue(QStringLiteral("Red"));
    colours->AddValue(QStringLiteral("Green"));
    dlgSetNewVal enumDialog;
    enumDialog.SetType(colours);
    EXPECT_EQ(enumDialog.Header()->text(), QStringLiteral("Pick a value:"));
    // The first value is selected from the start, so OK gives a valid answer without any click.
    // The read-only field keeps the answer within the listed values.
    EXPECT_EQ(enumDialog.NewVal(), QStringLiteral("Red"));
    EXPECT_EQ(enumDialog.ReturnedValue(), 1);
    EXPECT_TRUE(enumDialog.ValueBox()->isReadOnly());
    EXPECT_FALSE(enumDialog.TreeControl()->isVisibleTo(&enumDialog));
    Shot(enumDialog, "playin-new-value-enum");

    // A preset variable, then a pick: a value again.
    const auto variable = Table().GetNewVariable(*lsc);
    variable->SetValue(QStringLiteral("7"));
    enumDialog.SetVariable(variable);
    // The returned value tells the caller what kind of answer it got: 3 for a variable, 1 for a
    // plain value. NewVal gives the variable's value, here "7", not its name.
    EXPECT_EQ(enumDialog.ReturnedValue(), 3);
    EXPECT_EQ(enumDialog.NewVal(), QStringLiteral("7"));
    EXPECT_FALSE(enumDialog.ValueOption()->isChecked());
    // Rows count from 0, so row 1 is Green. Picking from the list has to drop the variable, or the
    // answer would still be marked as 3.
    enumDialog.ValueList()->setCurrentRow(1);
    EXPECT_EQ(enumDialog.NewVal(), QStringLiteral("Green"));
    EXPECT_EQ(enumDialog.ReturnedValue(), 1);
    EXPECT_TRUE(enumDialog.ValueOption()->isChecked());

    auto places = std::make_shared<repType>();
    places->SetKind(type_kind::kTree);
    auto tree = std::make_shared<clsTree>();
    tree->SetTreeName(QStringLiteral("World"));
    tree->AddNode(QStringLiteral("Europe"), QStringLiteral("World"));
    places->SetTree(tree);
    dlgSetNewVal treeDialog;
    treeDialog.SetType(places);
    EXPECT_FALSE(treeDialog.ValueList()->isVisibleTo(&treeDialog));
    EXPECT_TRUE(treeDialog.TreeControl()->isVisibleTo(&treeDialog));
    // Emits the tree's signal directly, which tests the dialog's reaction without having to hit a
    // node with the mouse. The root's own name is accepted as a value.
    emit treeDialog.TreeControl()->ValueClicked(QStringLiteral("World"));
    EXPECT_EQ(treeDialog.NewVal(), QStringLiteral("World"));

    auto text = std::make_shared<repType>();
    text->SetKind(type_kind::kString);
    dlgSetNewVal textDialog;
    textDialog.SetType(text);
    EXPECT_FALSE(textDialog.ValueList()->isEnabled());
    EXPECT_EQ(textDialog.ValueList()->count(), 0);
    EXPECT_FALSE(textDialog.ValueBox()->isReadOnly());

    // OK and Cancel end it with Finished; the close box means Cancel.
    QSignalSpy finished(&textDialog, &dlgSetNewVal::Finished);
    textDialog.show();
    QTest::keyClicks(textDialog.ValueBox(), QStringLiteral("hello"));
    QTest::mouseClick(textDialog.OkButton(), Qt::LeftButton);
    // Exactly one signal is expected; a second would hand the same answer to the caller twice.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(textDialog.Canceled());
    EXPECT_EQ(textDialog.NewVal(), QStringLiteral("hello"));
    // A new dialog is needed because the first has already finished with OK.
    dlgSetNewVal closed;
    QSignalSpy closedFinished(&closed, &dlgSetNewVal::Finished);
    closed.show();
    closed.close();
    EXPECT_EQ(closedFinished.count(), 1);
    EXPECT_TRUE(closed.Canceled());
}

// Follows a choice from the object's menu through the dialog into the chart. The dialog does not
// block: the call that opens it returns, and the value stays pending until a button is clicked.
TEST_F(PlayInWindowsTest, AValueChosenInTheMenuGoesThroughTheNewValueDialogIntoTheChart)
{
    // The presenter stands in for the popup menu and returns the chosen entry at once, so nothing
    // waits for a mouse.
    mgrPropertyMenuMgr::SetPresenter(
        [](const PropertyMenu& menu) { return menu.Find(QStringLiteral("State")); });
    Recorder().mGUIMgr_ObjectRightClicked(lamp);
    auto* dialog = OpenWindow<dlgSetNewVal>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Singletons::Get<mgrPropertyMenuMgr>().ValuePending());
    Shot(*dialog, "playin-new-value-text");
    dialog->ValueBox()->setText(QStringLiteral("On"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "1@3"}));

    // A second choice while a dialog is open closes the first unanswered.
    Recorder().mGUIMgr_ObjectRightClicked(lamp);
    // QPointer becomes null when the dialog is destroyed, which a raw pointer could not show.
    QPointer<dlgSetNewVal> first = OpenWindow<dlgSetNewVal>();
    Recorder().mGUIMgr_ObjectRightClicked(lamp);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    auto* second = OpenWindow<dlgSetNewVal>();
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second->CancelButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still the three elements from the first part: neither the dialog that was replaced nor the
    // cancelled one recorded anything.
    EXPECT_EQ(lsc->Elements(), 3);
    EXPECT_EQ(OpenWindow<dlgSetNewVal>(), nullptr);
}

TEST_F(PlayInWindowsTest, TheFunctionPickerPreselectsByNumberAndRefusesNoChoice)
{
    auto application = Singletons::Get<repRepository>().Application();
    auto library = std::make_shared<repFuncLib>();
    library->SetName(QStringLiteral("Maths"));
    // Numbers that are not places in the library.
    for (auto [id, name] : {std::pair{7, "Add"}, std::pair{3, "Mul"}}) {
        auto function = std::make_shared<repImpFunc>();
        function->SetID(id);
        function->SetName(QString::fromLatin1(name));
        function->SetFuncLib(library);
        library->AddImpFunc(function);
    }
    ASSERT_TRUE(application->AddFuncLib(library));

    auto term = std::make_shared<repFunctionInfo>();
    term->SetFuncKind(repFunctionInfo::kImpFunc);
    // ImpFunc takes a place counted from 1, so 2 gives Mul. A picker that took the number 3 for a
    // place would look for a third function in a library of two and could not preselect Mul.
    term->SetImpFunc(library->ImpFunc(2)); // Mul, number 3
    int runs = 0;
    DialogRunner::HandlerScope scope([&runs](QDialog& d) {
        auto& dialog = dynamic_cast<dlgSetFunction&>(d);
        ++runs;
        if (runs == 1) {
            const int row = dialog.LibraryList()->currentRow();
            // A failed ASSERT leaves only this handler, not the whole test.
            ASSERT_GE(row, 0);
            EXPECT_EQ(dialog.LibraryList()->item(row)->text(), QStringLiteral("Maths"));
            ASSERT_NE(dialog.FunctionList()->currentItem(), nullptr);
            EXPECT_EQ(dialog.FunctionList()->currentItem()->text(), QStringLiteral("Mul"));
            Shot(dialog, "playin-function-picker");
            // Row 0 is Add, so OK has to replace Mul in the term that was passed in.
            dialog.FunctionList()->setCurrentRow(0);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        } else {
            // No function selected: refused, then cancelled.
            EXPECT_EQ(dialog.FunctionList()->currentRow(), -1);
            // With nothing selected, OK must keep the dialog open and leave a message. The handler
            // then has to cancel to end the run.
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        }
    });
    EXPECT_TRUE(dlgSetFunction::PickFunction(term));
    EXPECT_EQ(term->ImpFunc()->Name(), QStringLiteral("Add"));
    auto identity = std::make_shared<repFunctionInfo>();
    EXPECT_FALSE(dlgSetFunction::PickFunction(identity));
    // Cancel leaves the term as it was created, an identity.
    EXPECT_EQ(identity->FuncKind(), repFunctionInfo::kIdentity);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("No function was selected. Please select one or choose Cancel."));
}

TEST_F(PlayInWindowsTest, TheMenuShowsTheModelWithItsSubmenusAndSeparators)
{
    // Has to be set before the model is built, since Build works from the object as it is at that
    // moment.
    state->SetCanBeChangedExternally(true);
    const PropertyMenu model = PropertyMenu::Build(*lamp, mgrSequenceMgr::ObjectMenuSettings(), false);
    QMenu menu;
    // Fills an ordinary QMenu without popping it up, so its entries can be read without blocking.
    frmPopMenu::Fill(menu, model);
    QStringList captions;
    for (QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Only the top level is compared. A submenu counts as one entry under its own caption, so
    // changes inside a submenu do not show up here.
    EXPECT_EQ(captions, (QStringList{"State", "-", "Store", "-", "External Change", "-", "Call Other Object", "-",
                                     "Store Time", "Time Constraint...", "-", "Properties..."}));
    Shot(menu, "playin-property-menu");
}

} // namespace
} // namespace korrin::test
