// Tips: the tip layout's force rule and its end, the tip window's sizes in
// twips, the property-values window of an object, and the jump-start tips
// of the assembled program.
#include "DiagramTestSupport.h"
#include "TestSupport.h"

#include "application/clsLayout.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/ui/DialogRunner.h"
#include "application/utlConfigHandler.h"
#include "diagram/clsRectangle.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/dlgTranslation.h"
#include "diagram/ui/frmToolTip.h"
#include "diagram/ui/utlObjectTipHandler.h"
#include "diagram/utlTipPositioner.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace korrin::test {
namespace {

// The test and the positioner share each rectangle: LayoutTips moves it in place, so the tests
// read the new position through the pointer they already hold.
std::shared_ptr<clsRectangle> Rect(double left, double top, double width, double height)
{
    auto r = std::make_shared<clsRectangle>();
    r->SetLeft(left);
    r->SetTop(top);
    r->SetWidth(width);
    r->SetHeight(height);
    return r;
}

// All four comparisons are strict, so tips that only share an edge do not count as overlapping:
// spans 0 to 1000 and 1000 to 2000 are apart.
bool Overlap(const clsRectangle& a, const clsRectangle& b)
{
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}

// A lone tip has nothing to overlap, so the layout ends after one pass. In that pass a tip away
// from its object covers only part of the distance: of the 300 units between 700 and 1000 it moves
// 20.
TEST(TipPositionerTest, SingleTipsStayOrDriftToTheirObject)
{
    struct Case {
        const char* what;
        double tipLeft;
        double left;
    };
    // Object at (1000, 1000); a 600 x 200 tip whose bottom-left corner is
    // there, or 300 to the left of it.
    const Case cases[] = {{"on its object", 1000, 1000}, {"300 left", 700, 720}};
    for (const Case& c : cases) {
        // A fresh positioner for each case keeps the slots of the case before out of the layout.
        utlTipPositioner positioner;
        positioner.SetObjRect(1, Rect(1000, 1000, 0, 0));
        auto tip = Rect(c.tipLeft, 800, 600, 200);
        // The slot number ties a tip to its object, so both calls use 1.
        positioner.SetTipRect(1, tip);
        EXPECT_EQ(positioner.LayoutTips(), 1) << c.what;
        EXPECT_DOUBLE_EQ(tip->Left(), c.left) << c.what;
        EXPECT_DOUBLE_EQ(tip->Top(), 800) << c.what;
        EXPECT_DOUBLE_EQ(tip->Width(), 600) << c.what;
    }
    // No tips: nothing to do.
    utlTipPositioner empty;
    EXPECT_EQ(empty.LayoutTips(), 0);
}

TEST(TipPositionerTest, OverlappingTipsArePushedApartUntilNoneOverlap)
{
    // Two 1000 x 300 tips, the second 500 to the right, both on their objects.
    utlTipPositioner positioner;
    // Each tip's bottom, 700 + 300 = 1000, meets its object's top at the same left edge. Neither
    // is drawn towards its object at the start, so the push alone separates them.
    auto left = Rect(0, 700, 1000, 300);
    auto right = Rect(500, 700, 1000, 300);
    positioner.SetObjRect(1, Rect(0, 1000, 0, 0));
    positioner.SetObjRect(2, Rect(500, 1000, 0, 0));
    positioner.SetTipRect(1, left);
    positioner.SetTipRect(2, right);
    const int passes = positioner.LayoutTips();
    // More than one pass shows that an overlap makes the layout run again. Staying below the bound
    // shows that it stopped because the tips had parted and not because it ran out of passes.
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, utlTipPositioner::kMaxPasses);
    EXPECT_FALSE(Overlap(*left, *right));
    EXPECT_DOUBLE_EQ(left->Top(), 700); // same height: pushed sideways only
    EXPECT_EQ(positioner.TipRect(1), left);
    // ClearPositions empties the slots and keeps the count.
    positioner.ClearPositions();
    EXPECT_EQ(positioner.TipRect(1), nullptr);
    EXPECT_EQ(positioner.Count(), 2);
}

// The first pass's shifts, checked against the rule for each overlap kind.
TEST(TipPositionerTest, PushDependsOnTheGapByOverlapKind)
{
    struct Case {
        const char* what;
        double x2, y2;   // second tip's corner; both tips 100 x 100
        double push;     // the push on the second tip along the centre line
    };
    // Each nonzero push is 225 divided by the gap between the nearest edges or corners, with an
    // overlap counted as a gap of 5. Overlapping gives 225 / 5 = 45; tips at 0 and 400, each 100
    // wide, leave 300 and give 0.75; the diagonal gap of 100 both ways is about 141.4 and gives
    // about 1.59.
    const Case cases[] = {
        {"overlapping", 50, 50, 45},                 // gap 5
        {"one above the other", 0, 300, 225.0 / 200}, // gap 200
        {"side by side", 400, 0, 225.0 / 300},       // gap 300
        {"diagonal", 200, 200, 225.0 / std::hypot(100, 100)},
        {"far apart", 800, 0, 0},                    // gap 700: no push
    };
    for (const Case& c : cases) {
        utlTipPositioner positioner;
        auto a = Rect(0, 0, 100, 100);
        auto b = Rect(c.x2, c.y2, 100, 100);
        // Objects at the tips' bottom-left corners: no attraction.
        positioner.SetObjRect(1, Rect(0, 100, 0, 0));
        positioner.SetObjRect(2, Rect(c.x2, c.y2 + 100, 0, 0));
        positioner.SetTipRect(1, a);
        positioner.SetTipRect(2, b);
        const double cx = c.x2, cy = c.y2;
        // Both tips have the same size, so the offset between their corners is also the offset
        // between their centres. Dividing cx and cy by this length splits the push into its two
        // directions.
        const double d = std::max(5.0, std::hypot(cx, cy));
        positioner.LayoutTips();
        // The label is compared as a std::string because comparing the char pointers would compare
        // addresses and not the text. The overlapping case takes further passes, so its final
        // position is not the shift of a single push.
        if (c.push == 0 || std::string(c.what) != "overlapping") {
            // One pass (no overlap at its start): the shift is the push.
            EXPECT_NEAR(b->Left() - c.x2, c.push * cx / d, 1e-9) << c.what;
            EXPECT_NEAR(b->Top() - c.y2, c.push * cy / d, 1e-9) << c.what;
            // The first tip takes the same push the other way: side by side, it ends at -0.75 and
            // the second at 400.75.
            EXPECT_NEAR(a->Left(), -c.push * cx / d, 1e-9) << c.what;
        } else {
            EXPECT_FALSE(Overlap(*a, *b)) << c.what;
        }
    }
}

// Both centres lie at (50, 50), so the line between them has no length and gives the push no
// direction. The tips stay on top of each other, and only the pass bound ends the layout.
TEST(TipPositionerTest, CoincidingTipsEndAfterTheBound)
{
    utlTipPositioner positioner;
    auto a = Rect(0, 0, 100, 100);
    auto b = Rect(0, 0, 100, 100);
    positioner.SetObjRect(1, Rect(0, 100, 0, 0));
    positioner.SetObjRect(2, Rect(0, 100, 0, 0));
    positioner.SetTipRect(1, a);
    positioner.SetTipRect(2, b);
    EXPECT_EQ(positioner.LayoutTips(), utlTipPositioner::kMaxPasses);
    // Dividing by the zero distance would make the position infinite or not a number; this check
    // tells that apart from an ordinary shift.
    EXPECT_TRUE(std::isfinite(a->Left()));
    EXPECT_DOUBLE_EQ(a->Left(), 0);
    // The plain-rectangle form used by the jump-start tips.
    std::vector<QRectF> objects{QRectF(1000, 1000, 0, 0)};
    std::vector<QRectF> tips{QRectF(700, 800, 600, 200)};
    utlTipPositioner::LayoutRects(objects, tips);
    // These are the numbers of the 300-left case, 700 to 720, so both forms are held to the same
    // rule. The new position is written back into the tips vector.
    EXPECT_DOUBLE_EQ(tips[0].left(), 720);
}

// TEST_F needs a class of this name. The positioner tests above do without a fixture because they
// work on rectangles alone.
class TipWindowTest : public DiagramFixture {};

TEST_F(TipWindowTest, TipWindowsAreSizedToTheirTextInTwips)
{
    frmToolTip tip;
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    tip.SetTipLabel(QStringLiteral("Lamp:\r\n--on = 1;\r\n--level = 5"));
    // Measuring with the label's own font lets the expected size follow whatever font the platform
    // supplies.
    const QFontMetrics metrics(tip.Label()->font());
    const double tx = mgrObjectMapMgr::TwipsPerPixelX();
    const double ty = mgrObjectMapMgr::TwipsPerPixelY();
    // The longest line sets the width and the number of lines the height. Pixels are turned into
    // twips and rounded before the fixed 100 is added: 60 pixels at 15 twips each would give 900 +
    // 100 = 1000.
    EXPECT_EQ(tip.TipWidth(), RoundInteger(metrics.horizontalAdvance(QStringLiteral("--level = 5")) * tx) + 100);
    EXPECT_EQ(tip.TipHeight(), RoundInteger(3 * metrics.height() * ty) + 100);
    tip.ShowTip(1500, 3000);
    EXPECT_TRUE(tip.isVisible());
    // Tip sizes and the position given to ShowTip are in twips, while Qt's geometry is in pixels,
    // so each value is converted before it is compared.
    EXPECT_EQ(tip.width(), frmToolTip::ToPixelsX(tip.TipWidth()));
    EXPECT_EQ(tip.height(), frmToolTip::ToPixelsY(tip.TipHeight()));
    EXPECT_EQ(tip.pos(), QPoint(frmToolTip::ToPixelsX(1500), frmToolTip::ToPixelsY(3000)));
    // A picture is saved only when the environment variable names a folder; otherwise the test
    // writes no file.
    if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
        tip.grab().save(shots + QStringLiteral("/tip.png"));
    tip.HideTip();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipWindowTest, PropertyValuesWindowShowsOneLinePerProperty)
{
    auto object = std::make_shared<repInternalObject>();
    object->SetID(QStringLiteral("ID2009"));
    object->SetName(QStringLiteral("Box"));
    for (int i = 1; i <= 2; ++i) {
        auto property = std::make_shared<repProperty>();
        // The property ID is the key under which the values are set below, so 1 stands for "on"
        // and 2 for "level".
        property->SetID(i);
        property->SetName(i == 1 ? QStringLiteral("on") : QStringLiteral("level"));
        ASSERT_TRUE(object->AddProperty(property));
    }
    object->SetPropertyValue(1, QStringLiteral("1"));
    object->SetPropertyValue(2, QStringLiteral("5"));
    Singletons::Get<repRepository>().Application()->AddIntObject(object);
    EXPECT_EQ(utlObjectTipHandler::PropertiesText(*object), QStringLiteral("on = 1\r\nlevel = 5"));
    QString title;
    QString text;
    {
        // The handler receives the dialog that ShowObjectProperties runs and closes it. Title and
        // text are copied out here so that they can be checked after the call has returned.
        DialogRunner::HandlerScope answer([&](QDialog& dialog) {
            title = dialog.windowTitle();
            // The static_cast makes no check at run time, so this handler relies on the dialog
            // being a dlgTranslation.
            text = static_cast<dlgTranslation&>(dialog).Text();
            if (const QString shots = qEnvironmentVariable("KORRIN_DIAGRAM_SHOTS"); !shots.isEmpty())
                dialog.grab().save(shots + QStringLiteral("/property-values.png"));
            dialog.close();
        });
        utlObjectTipHandler().ShowObjectProperties(*object);
    }
    EXPECT_EQ(title, QStringLiteral("Property Values"));
    // PropertiesText joins the lines with a carriage return and a line feed; read back from the
    // window, they are separated by a line feed alone.
    EXPECT_EQ(text, QStringLiteral("on = 1\nlevel = 5"));
}

// The assembled program installs the tip window and the tip layout for the
// jump-start tips.
TEST_F(TipWindowTest, TheProgramShowsJumpStartTipsInTipWindows)
{
    MainModule::Main();
    // A QPointer becomes null when its window is destroyed, which is what the last check of this
    // test relies on.
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    const int before = static_cast<int>(QApplication::topLevelWidgets().size());
    repConfiguration configuration;
    utlConfigHandler handler;
    auto property = std::make_shared<repProperty>();
    property->SetID(1);
    property->SetName(QStringLiteral("on"));
    auto object = std::make_shared<repInternalObject>();
    object->SetID(QStringLiteral("ID2010"));
    object->SetName(QStringLiteral("Box"));
    ASSERT_TRUE(object->AddProperty(property));
    Singletons::Get<repRepository>().Application()->AddIntObject(object);
    handler.UpdatePropertyValue(configuration, object, property, QStringLiteral("=1"));
    handler.ShowConfigurationTips(configuration);
    frmToolTip* shown = nullptr;
    // ShowConfigurationTips hands back no window, so the tip is searched for among all top-level
    // widgets. The cast gives null for other kinds of window, and the visibility check passes over
    // hidden tips.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* tip = qobject_cast<frmToolTip*>(w); tip && tip->isVisible())
            shown = tip;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Label()->text().startsWith(QStringLiteral("Box:")));
    EXPECT_GT(static_cast<int>(QApplication::topLevelWidgets().size()), before);
    handler.HideConfigurationTips();
    {
        // The work changed: its changes are not kept.
        PromptScope closing;
        // The answer is queued before close() because the question is asked while close() runs.
        closing->Enqueue(MsgResult::No);
        frame->close();
    }
    // Deletions put off with deleteLater wait for an event loop, and none runs here. Sending the
    // DeferredDelete events by hand, with null for every receiver, destroys the window before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

} // namespace
} // namespace korrin::test
