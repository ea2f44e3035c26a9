// View > Internal Objects Map in the assembled program opens where a tool
// window of the program opens: inside the screen's free area with its title
// bar on the screen (so the mouse can move it), clear of the main window's
// menu bar and toolbar (so View > Internal Objects Map, which hides it,
// stays in reach of the mouse), kept above the main window through the
// owner link rather than above every window. Hidden and shown again it
// keeps its place; a close box a window manager adds hides it as View >
// Internal Objects Map does. ctest runs it once more on a 1600x1000 screen with
// window frames (program_tests_ObjectMapOnAScreen1000High). With
// KORRIN_SCREENSHOT_DIR set, a picture of the screen goes there.
#include "AssembledProgram.h"
#include "ScreenShots.h"

#include "TopMost.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace korrin::test {
namespace {

class ObjectMapPlaceThroughTheProgramTest : public AssembledProgram {
protected:
    static QWidget* shownMap()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmObjectMap") && w->isVisible())
                return w;
        return nullptr;
    }
    // A widget's rectangle on the screen.
    static QRect onScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }
};

TEST_F(ObjectMapPlaceThroughTheProgramTest, TheMapOpensInsideTheScreenBelowTheMenuBarWithItsTitleBarOnTheScreen)
{
    // The main window stands where the window system put it, as it does
    // long before the user opens the map.
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QTest::qWait(300);
    menu("mnuViewIntObj");
    QWidget* map = shownMap();
    ASSERT_NE(map, nullptr);
    QCoreApplication::processEvents();
    SaveScreenShot(QStringLiteral("object-map-opened"));

    const QRect free = map->screen()->availableGeometry();
    const QRect frame = map->frameGeometry();
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    };
    SCOPED_TRACE("map " + text(frame) + " on " + text(free));
    // Inside the screen's free area, its title bar (above the client
    // area) on the screen.
    EXPECT_TRUE(free.contains(frame));
    EXPECT_GE(frame.top(), free.top());
    // Clear of the main window's menu bar and toolbar.
    const QRect menuBar = onScreen(*window()->menuBar());
    EXPECT_FALSE(frame.intersects(menuBar)) << "menu bar " << text(menuBar);
    for (const QToolBar* toolbar : window()->findChildren<QToolBar*>()) {
        if (toolbar->isVisible()) {
            EXPECT_FALSE(frame.intersects(onScreen(*toolbar))) << "toolbar " << text(onScreen(*toolbar));
        }
    }
    // A tool window of the main window, kept above it through the owner
    // link, not above other programs' windows.
    EXPECT_EQ(map->parentWidget(), window());
    EXPECT_TRUE(map->isWindow());
    EXPECT_TRUE(IsTopMost(map));
    EXPECT_FALSE(map->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // View > Internal Objects Map, in reach, hides it; shown again it is
    // where it was.
    menu("mnuViewIntObj");
    EXPECT_FALSE(map->isVisible());
    menu("mnuViewIntObj");
    ASSERT_EQ(shownMap(), map);
    QCoreApplication::processEvents();
    EXPECT_EQ(map->frameGeometry().topLeft(), frame.topLeft());
    EXPECT_TRUE(window()->MenuAction(QStringLiteral("mnuViewIntObj"))->isChecked());

    // A close box that a window manager adds hides it as the View item
    // does, and the item's check mark follows: one View click shows it.
    map->close();
    EXPECT_FALSE(map->isVisible());
    EXPECT_FALSE(window()->MenuAction(QStringLiteral("mnuViewIntObj"))->isChecked());
    menu("mnuViewIntObj");
    EXPECT_EQ(shownMap(), map);
}

} // namespace
} // namespace korrin::test
