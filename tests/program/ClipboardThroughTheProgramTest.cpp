// Edit > Cut, Copy and Paste in the assembled program across its windows:
// the main window's Edit menu, reached with the mouse from a tool window
// (which activates the main window), acts on the text field that had the
// focus there; a click or a key in the main window, on a chart window or the
// explorer, ends that, as it does today for charts.
#include "ProgramTestSupport.h"

#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmExternalManager.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace korrin::test {
namespace {

class ClipboardThroughTheProgramTest : public ProgramTest {
protected:
    bool enabled(const char* control) { return window()->MenuAction(QLatin1String(control))->isEnabled(); }
    QList<bool> editCommands() { return {enabled("mnuEditCut"), enabled("mnuEditCopy"), enabled("mnuEditPaste")}; }

    // The main window becomes the active window, as a click on its menu bar
    // makes it; the focus goes to a widget of its own. (A tool window the
    // main window owns counts it as active already: the wait is for the
    // application's active window.)
    void activateMainWindow() { activate(window()); }
    static void activate(QWidget* shown)
    {
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    }
};

// A tool window and the text field in it that the user types into.
struct ToolField {
    const char* name;
    std::function<QWidget*()> open; // opens the window, returns it
    const char* field;
};

TEST_F(ClipboardThroughTheProgramTest, TheEditMenuActsOnTheToolWindowsFieldAfterTheMainWindowIsActivated)
{
    const ToolField tools[] = {
        {"External Event Manager",
         [this]() -> QWidget* {
             menu("mnuToolsExternalMgr");
             frmExternalManager* manager = frmExternalManager::Current();
             if (manager)
                 manager->findChild<QRadioButton*>(QStringLiteral("optClient"))->click(); // the address is typed
             return manager;
         },
         "txtIPAddr"},
        {"Run Manager",
         [this]() -> QWidget* {
             menu("mnuToolsRunMgr");
             return dynamic_cast<QWidget*>(Singletons::Get<mgrRunManager>().Window());
         },
         "txtSteps"},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const ToolField& tool : tools) {
        SCOPED_TRACE(tool.name);
        QWidget* shown = tool.open();
        ASSERT_NE(shown, nullptr);
        activate(shown);
        auto* field = shown->findChild<QLineEdit*>(QLatin1String(tool.field));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled());
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        field->setText(QStringLiteral("1234"));
        field->selectAll();
        clipboard->setText(QStringLiteral("kept"));

        // The Edit menu is chosen with the mouse: the main window is active
        // now, and the field no longer has the focus.
        activateMainWindow();
        ASSERT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(editCommands(), (QList<bool>{true, true, true}));
        menu("mnuEditCopy");
        EXPECT_EQ(clipboard->text(), QStringLiteral("1234"));
        menu("mnuEditCut");
        EXPECT_TRUE(field->text().isEmpty());
        menu("mnuEditPaste");
        menu("mnuEditPaste");
        EXPECT_EQ(field->text(), QStringLiteral("12341234"));

        // A click in the main window (here on the explorer) makes it the
        // window worked in: nothing to cut, copy or paste there.
        field->selectAll();
        QTest::mouseClick(window()->TreeView()->viewport(), Qt::LeftButton);
        EXPECT_EQ(editCommands(), (QList<bool>{false, false, false}));

        // Back in the tool window, the field has the focus again.
        activate(shown);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(editCommands(), (QList<bool>{true, true, true}));

        // Closed, its field is acted on no more.
        activateMainWindow();
        EXPECT_EQ(editCommands(), (QList<bool>{true, true, true}));
        shown->close();
        EXPECT_EQ(editCommands(), (QList<bool>{false, false, false}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ClipboardThroughTheProgramTest, AChartWindowWorkedInLeavesTheClipboardAsItIs)
{
    ASSERT_NE(newChart(), nullptr);
    ASSERT_EQ(window()->ChartArea()->subWindowList().size(), 1);
    QMdiSubWindow* chart = window()->ChartArea()->subWindowList().first();

    menu("mnuToolsExternalMgr");
    frmExternalManager* manager = frmExternalManager::Current();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QRadioButton*>(QStringLiteral("optClient"))->click();
    activate(manager);
    auto* address = manager->findChild<QLineEdit*>(QStringLiteral("txtIPAddr"));
    address->setFocus();
    address->setText(QStringLiteral("10.0.0.7"));
    address->selectAll();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));

    // The user clicks on the chart and presses Ctrl+C there, or comes back
    // to the main window by keys and presses it: the chart is what is worked
    // in, and the address stays off the clipboard.
    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"click on the chart", [&] { QTest::mouseClick(chart->widget(), Qt::LeftButton, {}, QPoint(20, 20)); }},
        {"keys only", [] {}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        activate(manager);
        ASSERT_EQ(QApplication::focusWidget(), address);
        activateMainWindow();
        way.act();
        QTest::keyClick(window(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
        EXPECT_EQ(editCommands(), (QList<bool>{false, false, false}));
        EXPECT_EQ(address->text(), QStringLiteral("10.0.0.7"));
    }
    manager->close();
}

} // namespace
} // namespace korrin::test
