// The panel PanelComposer generated for its sample project, in the
// assembled program: opened through File > Open GUI Application..., its
// description read, and the user's click and slider move on it played out
// and recorded as the panel reported them.
#include "ProgramTestSupport.h"

#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "core/mgrEnvironmentMgr.h"

#include <QSlider>
#include <QTest>

#include <vector>

namespace korrin::test {
namespace {

class GeneratedPanelThroughTheProgramTest : public ProgramTest {
protected:
    // A control of the shown panel Dimmer.
    template <class W>
    static W* dimmerControl(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Dimmer") && w->isVisible())
                return w->findChild<W*>(name);
        return nullptr;
    }
};

TEST_F(GeneratedPanelThroughTheProgramTest, TheGeneratedPanelOpensAndItsUserEventsArePlayedOut)
{
    prompts->EnqueueText(pluginPath(QStringLiteral("Dimmer.so")));
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(app()->GUIObjects(), 7);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(app()->GUIObject(4)->strName(), "Dial");

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    runs.StartRecording();
    auto* on = dimmerControl<QPushButton>(QStringLiteral("btnOn"));
    ASSERT_NE(on, nullptr) << "the panel is not shown";
    QTest::mouseClick(on, Qt::LeftButton);
    auto* slider = dimmerControl<QSlider>(QStringLiteral("sldLevel"));
    ASSERT_NE(slider, nullptr);
    QTest::keyClick(slider, Qt::Key_Right);
    runs.StopRecording();

    std::vector<std::string> performed;
    for (int i = 1; i <= runs.Run().RunEvents(); ++i)
        performed.push_back(runs.Run().RunEvent(i)->ListLine().toStdString());
    EXPECT_EQ(performed,
              (std::vector<std::string>{"User -- Press(Click) --> On (Snd)", "User -- Value(1) --> Dial (Snd)"}));
    button("Stop");
}

} // namespace
} // namespace korrin::test
