/*
 * Drives the options dialog through its named child controls and checks what reaches the shared
 * options object. Each test opens a dialog on the options held by mgrOptionsMgr, edits boxes and
 * flags by object name, then ends with OK, Cancel, Escape or the close box. Edits stay in the
 * controls until OK, except that a step of the area intensity applies at once and recolours open
 * chart windows. The options and the remembered tab live in singletons, so they outlast a dialog
 * and must be released between tests.
 */
#include "TestSupport.h"
#include "core/IChartWindow.h"
#include "core/Singletons.h"
#include "clsChartStub.h"
#include "core/clsChartWindowRegistry.h"
#include "core/clsOptions.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/UpDownControl.h"
#include "shell/ui/dlgOptions.h"
#include "shell/ui/frmMain.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace korrin;

namespace {

// Every test starts and ends without singletons, so options, remembered tab and play mode cannot
// leak from one test into the next.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Singletons::Release(); }
    void TearDown() override
    {
        // The dialog was given a pointer to the options of a singleton, so it has to go before the
        // singletons do.
        dialog.reset();
        Singletons::Release();
    }

    // Asks the manager anew on each call, so after Singletons::Release() it reaches a fresh
    // options object. Don't keep the reference across a release.
    clsOptions& options() { return Singletons::Get<mgrOptionsMgr>().Options(); }

    // Replaces the dialog of an earlier call, which is destroyed here, so references and control
    // pointers taken from it become invalid. The options are set before the dialog is shown, and
    // control() needs this call first because it searches the current dialog.
    dlgOptions& open()
    {
        dialog = std::make_unique<dlgOptions>();
        dialog->SetOptions(&options());
        dialog->show();
        return *dialog;
    }

    // Finds a control by type and object name. A wrong name or type is recorded as a failure but
    // still returns null, since a fatal gtest assertion cannot be used in a function that returns
    // a value. Tests that go on to dereference the result would then crash.
    template <class T>
    T* control(const char* name)
    {
        T* c = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }
    QRadioButton* option(const char* name) { return control<QRadioButton>(name); }
    void clickOK() { control<QPushButton>("cmdOK")->click(); }
    void clickCancel() { control<QPushButton>("cmdCancel")->click(); }

    std::unique_ptr<dlgOptions> dialog;
    // Records the messages shown during a test, so that a refused OK can be checked by count, icon
    // and text.
    test::PromptScope prompts;
};

} // namespace

TEST_F(OptionsDialogTest, OpensOnTheLiveOptionsWithTheirValuesAndTheCheckerChoicesDisabled)
{
    dlgOptions& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Korrin Options"));
    // Fatal on purpose: the loop below asks for the title of six tabs.
    ASSERT_EQ(d.Tabs()->count(), 6);
    const QStringList tabs{"General", "Graphics", "Execution", "Debug", "Time", "Smart Play-Out"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.Tabs()->tabText(i), tabs.at(i));
    EXPECT_EQ(d.Tabs()->currentIndex(), 0);

    // The defaults.
    EXPECT_EQ(box("txtMsgSlope")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtMouseSense")->text(), QStringLiteral("6"));
    EXPECT_EQ(box("txtAreaDark")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtTimeUnitDuration")->text(), QStringLiteral("1000"));
    EXPECT_TRUE(check("chkShowLoopInfo")->isChecked());
    EXPECT_TRUE(check("chkPauseAtChartEnd")->isChecked());
    EXPECT_FALSE(check("chkPauseAtConditions")->isEnabled());
    EXPECT_FALSE(check("chkPauseAtAssignments")->isEnabled());
    // The checker's place is where PATH has it, never a path of another platform.
    // Without CMU SMV on PATH the program's own checker is chosen, in the
    // place of "CMU - PC".
    const QString smv = clsOptions::CheckerFolderOnPath({QStringLiteral("smv")});
    // The expected values follow the machine that runs the test. If smv is not found, the Unix box
    // is empty, the PC box holds ./TOOLS/SMV/ and optCMUPC is chosen; if it is found, both boxes
    // hold its folder and optCMUUnix is chosen.
    EXPECT_EQ(box("txtCMUUnix")->text(), smv);
    EXPECT_EQ(box("txtCMUPC")->text(), smv.isEmpty() ? QStringLiteral("./TOOLS/SMV/") : smv);
    EXPECT_EQ(option("optCMUUnix")->isChecked(), !smv.isEmpty());
    EXPECT_EQ(option("optCMUPC")->isChecked(), smv.isEmpty());
    for (const char* name : {"optTLVPC", "optTLVUnix", "optNuSMVPC"})
        EXPECT_FALSE(option(name)->isChecked()) << name;

    // Without model checking every checker choice is disabled; ticking it
    // enables them at once.
    for (const char* name : {"optCMUPC", "optCMUUnix", "optTLVPC", "optTLVUnix", "optNuSMVPC"})
        EXPECT_FALSE(option(name)->isEnabled()) << name;
    EXPECT_FALSE(box("txtNuSMVPC")->isEnabled());
    QTest::mouseClick(check("chkPlayOutMC"), Qt::LeftButton);
    EXPECT_TRUE(option("optNuSMVPC")->isEnabled());
    EXPECT_TRUE(box("txtNuSMVPC")->isEnabled());

    // Clicking a checker leaves it the only one chosen.
    option("optTLVPC")->click();
    EXPECT_TRUE(option("optTLVPC")->isChecked());
    EXPECT_FALSE(option("optCMUUnix")->isChecked());
}

TEST_F(OptionsDialogTest, SeveralCheckerFlagsShowTheLastInFillingOrderAndNoneShowsNone)
{
    // Filling order: CMU - PC, CMU - Unix, TLV - Unix, TLV - PC, NuSMV - PC.
    options().SetMCTLVUnix(true);
    // Three flags are now set, counting the CMU one from the defaults. TLV - PC is the last of
    // them in filling order, so its button wins, and OK then stores that single choice and clears
    // the others.
    options().SetMCTLVPC(true);
    open();
    EXPECT_TRUE(option("optTLVPC")->isChecked());
    EXPECT_FALSE(option("optTLVUnix")->isChecked());
    EXPECT_FALSE(option("optCMUUnix")->isChecked());
    clickOK();
    EXPECT_TRUE(options().MCTLVPC());
    EXPECT_FALSE(options().MCTLVUnix());
    EXPECT_FALSE(options().MCCmuUnix());

    // OK left this as the only checker flag, so clearing it leaves none and the dialog must not
    // fall back to a default choice.
    options().SetMCTLVPC(false);
    open();
    for (const char* name : {"optCMUPC", "optCMUUnix", "optTLVPC", "optTLVUnix", "optNuSMVPC"})
        EXPECT_FALSE(option(name)->isChecked()) << name;
}

TEST_F(OptionsDialogTest, OkWritesEveryControlBackAndRemembersTheTab)
{
    // The spy has to exist before OK is clicked, as it counts only signals emitted after its
    // construction.
    QSignalSpy mapRedrawn(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);
    dlgOptions& d = open();
    check("chkAddInstance")->setChecked(true);
    check("chkShowLSCCopyID")->setChecked(true);
    check("chkAutoTimeAdvance")->setChecked(true);
    check("chkViolatePrechart")->setChecked(false);
    box("txtMsgSlope")->setText(QStringLiteral("2"));
    box("txtGUIWidth")->setText(QStringLiteral("120"));
    box("txtAreaDark")->setText(QStringLiteral("70")); // beyond the arrows' range: stored as typed
    // A fraction is accepted and rounded to the nearest whole number: 250.6 is stored as 251.
    box("txtTimeUnitDuration")->setText(QStringLiteral("250.6"));
    box("txtTLVUnix")->setText(QStringLiteral("/opt/tlv"));
    d.Tabs()->setCurrentIndex(4);
    clickOK();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    const clsOptions& o = options();
    EXPECT_TRUE(o.AskBeforeAddInstance());
    EXPECT_TRUE(o.ShowLSCCopyID());
    EXPECT_TRUE(o.AutoTimeAdvance());
    EXPECT_FALSE(o.ViolatePrecharts());
    EXPECT_EQ(o.MessageSlope(), 2);
    EXPECT_EQ(o.GUIWidthInObjMap(), 120);
    EXPECT_EQ(o.AreaColorIntensity(), 70);
    EXPECT_EQ(o.TimeUnitDuration(), 251);
    EXPECT_EQ(o.TLVUnixLocation(), QStringLiteral("/opt/tlv"));
    // The checker chosen by default stays chosen.
    EXPECT_EQ(o.MCCmuPC(), clsOptions::CheckerFolderOnPath({QStringLiteral("smv")}).isEmpty());
    // Exactly one of the two CMU flags may be set, whichever the PATH of this machine selects.
    EXPECT_NE(o.MCCmuPC(), o.MCCmuUnix());
    EXPECT_EQ(mapRedrawn.count(), 1);
    EXPECT_EQ(Singletons::Get<mgrOptionsMgr>().CurrentTab(), 4);
    EXPECT_TRUE(prompts->Records().empty());

    // The next dialog opens on "Time"; Cancel after switching to "Debug"
    // keeps "Time" and stores no option.
    dlgOptions& again = open();
    EXPECT_EQ(again.Tabs()->currentIndex(), 4);
    again.Tabs()->setCurrentIndex(3);
    box("txtMsgSlope")->setText(QStringLiteral("1"));
    clickCancel();
    EXPECT_EQ(Singletons::Get<mgrOptionsMgr>().CurrentTab(), 4);
    EXPECT_EQ(options().MessageSlope(), 2);
    EXPECT_EQ(mapRedrawn.count(), 1);
}

TEST_F(OptionsDialogTest, TheCloseBoxAndEscapeCancel)
{
    // The second pass opens a new dialog on the same options, so anything stored by the first pass
    // would also show up there. The tab moved to 2 must not be remembered either.
    for (bool escape : {false, true}) {
        dlgOptions& d = open();
        d.Tabs()->setCurrentIndex(2);
        check("chkLogEvents")->setChecked(true);
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(options().LogEvents());
        EXPECT_EQ(Singletons::Get<mgrOptionsMgr>().CurrentTab(), 0);
    }
}

TEST_F(OptionsDialogTest, OkRefusesABoxThatHoldsNoNumberAndChangesNothing)
{
    // Each case names the box, the text typed, the label the warning must mention and the tab the
    // box is on. The last two texts are numbers, but 40000 and 1e9 lie beyond 32767, the top of a
    // signed 16-bit integer.
    const struct {
        const char* box;
        const char* text;
        const char* field;
        int tab;
    } cases[] = {
        {"txtMsgSlope", "", "Message line slope (deg)", 1},
        {"txtMouseSense", "abc", "Mouse Sensitivity", 1},
        {"txtGUIWidth", "40000", "Width of GUI Icon in Object Map", 1},
        {"txtTimeUnitDuration", "1e9", "Duration of one time unit (msec)", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        prompts->Clear();
        dlgOptions& d = open();
        // A box before the faulty one holds a good new value: it must not
        // be stored either.
        check("chkLogEvents")->setChecked(true);
        box("txtAreaDark")->setText(QStringLiteral("12"));
        box(c.box)->setText(QLatin1String(c.text));
        // Moves away from the faulty box, whose tab is 1 or 4, so that the tab check below proves
        // the refused OK brought its tab to the front.
        d.Tabs()->setCurrentIndex(0);
        clickOK();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        EXPECT_TRUE(prompts->Last().text.contains(QLatin1String(c.field))) << prompts->Last().text.toStdString();
        EXPECT_EQ(d.Tabs()->currentIndex(), c.tab);
        EXPECT_FALSE(options().LogEvents());
        EXPECT_EQ(options().AreaColorIntensity(), 0);
        // The dialog has switched tabs, but a refused OK does not remember the new one.
        EXPECT_EQ(Singletons::Get<mgrOptionsMgr>().CurrentTab(), 0);

        // Mended, OK goes through.
        box(c.box)->setText(QStringLiteral("7"));
        clickOK();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(options().LogEvents());
        EXPECT_EQ(options().AreaColorIntensity(), 12);
        // The OK above stored LogEvents, the intensity 12 and the tab. The next case expects all
        // three at their defaults, so it needs fresh singletons.
        Singletons::Release();
    }
}

TEST_F(OptionsDialogTest, ArrowsStepWithinTheirRangeAndOnlyTheAreaIntensityAppliesAtOnce)
{
    dlgOptions& d = open();
    auto* up1 = control<UpDownControl>("UpDown1");
    auto* up3 = control<UpDownControl>("UpDown3");
    ASSERT_TRUE(up1 && up3);
    up1->StepUp();
    up1->StepUp();
    up1->StepUp(); // stops at 2
    EXPECT_EQ(box("txtMsgSlope")->text(), QStringLiteral("2"));
    EXPECT_EQ(options().MessageSlope(), 0); // not before OK
    // The range of this arrow starts at 50 and it moves by 5. From 0 a step down lands on 50, and
    // the next step up gives 55.
    box("txtGUIWidth")->setText(QStringLiteral("0"));
    up3->StepDown(); // below the range: to the minimum
    EXPECT_EQ(box("txtGUIWidth")->text(), QStringLiteral("50"));
    up3->StepUp();
    EXPECT_EQ(box("txtGUIWidth")->text(), QStringLiteral("55"));
    box("txtGUIWidth")->setText(QStringLiteral("x"));
    EXPECT_FALSE(up3->StepUp()); // no number: the box stays as typed
    EXPECT_EQ(box("txtGUIWidth")->text(), QStringLiteral("x"));

    // Clicking the up arrow of the area intensity applies it at once and it
    // stays after Cancel.
    auto* up4 = control<UpDownControl>("UpDown4");
    ASSERT_NE(up4, nullptr);
    auto* arrow = up4->findChild<QWidget*>(QStringLiteral("up"));
    ASSERT_NE(arrow, nullptr);
    // Clicks the real arrow widget to cover the path a user takes; the recolouring test calls
    // StepUp() directly instead.
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(box("txtAreaDark")->text(), QStringLiteral("1"));
    EXPECT_EQ(options().AreaColorIntensity(), 1);
    // Typing applies nothing before OK.
    box("txtAreaDark")->setText(QStringLiteral("30"));
    EXPECT_EQ(options().AreaColorIntensity(), 1);
    d.reject();
    EXPECT_EQ(options().AreaColorIntensity(), 1);
}

TEST_F(OptionsDialogTest, SteppingTheAreaIntensityRecoloursTheOpenChartWindows)
{
    MainModule::Main();
    // A QPointer turns null by itself once the window is deleted, so it never dangles.
    QPointer<frmMain> frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    frame->OpenLSCDiagram(std::make_shared<clsChartStub>(QStringLiteral("ID6001"), QStringLiteral("LSC1")), true);
    // Mode and colours are set before the first colour check, which gives the white starting point
    // for intensity 0.
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
    frame->UpdateDiagramsColor();
    IChartWindow* window = frame->OpenDiagrams().Find(QStringLiteral("ID6001"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->AreaColor(), RGBColor(255, 255, 255));

    open();
    control<UpDownControl>("UpDown4")->StepUp();
    // One step of intensity takes one off red and green and leaves blue: 255, 255, 255 becomes
    // 254, 254, 255.
    EXPECT_EQ(window->AreaColor(), RGBColor(254, 254, 255));
    // OK does not recolour by itself.
    box("txtAreaDark")->setText(QStringLiteral("20"));
    clickOK();
    EXPECT_EQ(window->AreaColor(), RGBColor(254, 254, 255));
    dialog.reset();
    frame->close();
    // No event loop runs here, so deletions put off with deleteLater() are carried out by hand,
    // before TearDown releases the singletons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
