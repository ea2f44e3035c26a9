// A press on the sample panel, in the assembled program, reaches exactly
// one of the listeners of panel input, chosen by what the program is doing:
// nobody with no play mode, the recorder in play-in, the engine in
// play-out, and an open editor (the Condition Form, the default-assumption
// editor) whatever the mode. What each listener does is what the user sees:
// a message recorded into the chart, events played (the run recorder lists
// them), a line in the editor.
#include "ProgramTestSupport.h"

#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/repAssumption.h"
#include "playin/clsAssumptionEditor.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmAssumption.h"
#include "playin/ui/frmConditionForm.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/mgrRunManager.h"

#include <QListWidget>
#include <QTest>

namespace korrin::test {
namespace {

enum class Mode { None, PlayIn, PlayOut };
enum class Editor { None, Condition, Assumption };

struct Case {
    const char* name;
    Mode mode;
    Editor editor;
    // What the press did: a message recorded into the chart, events played
    // by the engine, a line added to the open editor.
    bool recorded;
    bool played;
    bool editorLine;
};

class PanelInputThroughTheProgramTest : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PanelInputThroughTheProgramTest, APanelPressReachesTheListenersOfTheMoment)
{
    const Case& c = GetParam();
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();

    if (c.mode == Mode::PlayIn) {
        button("PlayIn");
        ASSERT_EQ(environment.PlayMode(), mgrEnvironmentMgr::kPlayIn);
    } else if (c.mode == Mode::PlayOut) {
        button("PlayOut");
        ASSERT_EQ(environment.PlayMode(), mgrEnvironmentMgr::kPlayOut);
    } else {
        ASSERT_EQ(environment.PlayMode(), mgrEnvironmentMgr::kIdle);
    }

    frmConditionForm* form = nullptr;
    frmAssumption* assumption = nullptr;
    if (c.editor == Editor::Condition) {
        menu("mnuSpecCondAssertion");
        form = shownWindow<frmConditionForm>();
        ASSERT_NE(form, nullptr);
    } else if (c.editor == Editor::Assumption) {
        popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
        assumption = shownWindow<frmAssumption>();
        ASSERT_NE(assumption, nullptr);
    }
    const int elements = chart->Elements();

    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    runs.StartRecording();
    PlayoutMessages shown;
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    runs.StopRecording();

    EXPECT_EQ(chart->Elements() > elements, c.recorded) << chart->Elements() << " elements, " << elements << " before";
    EXPECT_EQ(runs.Run().RunEvents() > 0, c.played) << runs.Run().RunEvents() << " events played";
    int lines = 0;
    if (form)
        lines = form->SectionList()->count();
    if (assumption)
        lines = static_cast<int>(assumption->Editor().Lines().size());
    EXPECT_EQ(lines > 0, c.editorLine) << lines << " lines";

    if (assumption)
        assumption->CloseButton()->click();
    if (form)
        form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PanelInputThroughTheProgramTest,
    ::testing::Values(
        // name, mode, editor, recorded, played, editor line
        Case{"NoModeNobody", Mode::None, Editor::None, false, false, false},
        Case{"PlayInTheRecorder", Mode::PlayIn, Editor::None, true, false, false},
        Case{"PlayOutTheEngine", Mode::PlayOut, Editor::None, false, true, false},
        Case{"PlayInTheConditionForm", Mode::PlayIn, Editor::Condition, false, false, true},
        Case{"NoModeTheAssumptionEditor", Mode::None, Editor::Assumption, false, false, true},
        Case{"PlayInTheAssumptionEditor", Mode::PlayIn, Editor::Assumption, false, false, true},
        Case{"PlayOutTheEngineAndTheAssumptionEditor", Mode::PlayOut, Editor::Assumption, false, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korrin::test
