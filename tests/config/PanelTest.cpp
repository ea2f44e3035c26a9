// A jump start on the BlendStation panel: applied, highlighted and cleared
// through the GUI binding, seen on the panel's own controls.
#include "ConfigTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace korrin::test {
namespace {

// Takes one configuration through utlConfigHandler and checks the result on live widgets: values
// are gathered, applied, captured back, highlighted and cleared. The static helpers search the
// application's top-level widgets anew at each call, so no widget pointer is kept between steps.
class PanelTest : public ConfigFixture {
protected:
    static QWidget* Panel()
    {
        // A hidden window of the same name is passed over, so the answer is null until the GUI has
        // been shown.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmBlendStation" && w->isVisible())
                return w;
        return nullptr;
    }
    template <class W = QWidget>
    static W* Child(const char* name)
    {
        QWidget* panel = Panel();
        return panel ? panel->findChild<W*>(name) : nullptr;
    }
    static QColor Frame(const char* name) { return Child(name)->palette().color(QPalette::Window); }
    void TearDown() override
    {
        Singletons::Get<mgrGuiMgr>().TerminateGUI();
        ConfigFixture::TearDown();
        // A DeferredDelete event otherwise waits for an event loop, so it is delivered by hand to
        // keep widgets queued for deletion out of a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PanelTest, AJumpStartIsAppliedHighlightedAndClearedOnThePanel)
{
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    ASSERT_TRUE(gui.LoadGUI(QStringLiteral("BlendStation"), AppModel()));
    gui.ShowGUI();
    ASSERT_TRUE(Panel());
    // Display (object 2) shows its property 1; Square_2 (object 5) its caption, property 2.
    const auto display = App().GetGuiObjectByID(QStringLiteral("ID1002"));
    const auto square = App().GetGuiObjectByID(QStringLiteral("ID1005"));
    ASSERT_TRUE(display && square);

    utlConfigHandler handler;
    repConfiguration jump;
    handler.UpdatePropertyValue(jump, display, display->GetPropertyByID(1), QStringLiteral("O to play"));
    handler.UpdatePropertyValue(jump, square, square->GetPropertyByID(2), QStringLiteral("X"));
    handler.SetAppConfiguration(jump);
    EXPECT_EQ(Child<QLabel>("Display")->text(), "O to play");
    EXPECT_EQ(Child<QPushButton>("Square_2")->text(), "X");

    // Captured back from the panel.
    const auto snapshot = handler.GetCurrentAppConfiguration(App());
    EXPECT_EQ(snapshot->GetObjConfig(*square)->GetPropConfig(*square->GetPropertyByID(2))->Value(), "X");

    // Taken before any highlight, so the later checks hold whatever colour the palette gives.
    const QColor background = Panel()->palette().color(QPalette::Window);
    handler.HighlightConfiguration(jump, true);
    EXPECT_EQ(Frame("e_n_g_tSquare_2"), QColor(255, 0, 0));
    // Square_3 has no value in jump, so its frame must keep the background.
    EXPECT_EQ(Frame("e_n_g_tSquare_3"), background);
    handler.HighlightConfiguration(jump, false);
    EXPECT_EQ(Frame("e_n_g_tSquare_2"), background);
    // Highlighted again so that ClearApplication has a colour to remove; without this the next
    // check would pass on the frame restored just above.
    handler.HighlightConfiguration(jump, true);
    handler.ClearApplication(App());
    EXPECT_EQ(Frame("e_n_g_tSquare_2"), background);
    EXPECT_TRUE(Warnings().isEmpty());
}

} // namespace
} // namespace korrin::test
