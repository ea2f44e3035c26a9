// The views left open draw the work as each command leaves it: after Open
// Workspace, Open Application Extension, Open GUI Application and a
// member's change through its dialog, the Internal Objects Map and the
// chart windows that stay show what View > Refresh then draws, not the
// application that was.
#include "ApplicationChangeProgram.h"
#include "ViewPictures.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repInternalObject.h"
#include "application/ui/dlgAppObject.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/frmDiagram.h"
#include "diagram/ui/frmObjectMap.h"
#include "playin/mgrSequenceMgr.h"
#include "model/LSCChartSeam.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QFile>
#include <QLineEdit>

#include <map>

namespace korrin::test {
namespace {

class ViewsFollowTheWork : public ApplicationChangeThroughTheProgram {
protected:
    static QString fileText(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static bool writeText(const QString& file, const QString& text)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }
    static frmObjectMap* map() { return dynamic_cast<frmObjectMap*>(Singletons::Get<mgrObjectMapMgr>().ObjectMap()); }
    std::vector<frmDiagram*> chartWindows() const
    {
        std::vector<frmDiagram*> shown;
        for (IChartWindow* w : window()->OpenDiagrams().Windows())
            if (auto* diagram = dynamic_cast<frmDiagram*>(w); diagram && diagram->isVisible())
                shown.push_back(diagram);
        return shown;
    }

    // What the map and each chart window open show now, by the view's
    // title.
    std::map<QString, QStringList> pictures() const
    {
        std::map<QString, QStringList> shown;
        if (frmObjectMap* m = map(); m && m->isVisible())
            shown[m->windowTitle()] = DrawnFigures(m->Board());
        for (frmDiagram* w : chartWindows())
            shown[w->windowTitle()] = DrawnFigures(w->Board());
        return shown;
    }

    // Every file dialog of a door answered with `file`, the question of
    // unsaved work (if any) No and the door's question (if any) Yes.
    void giveDoor(const char* control, const QString& file)
    {
        prompts->Clear();
        if (Singletons::Get<mgrWorkspaceMgr>().AnyModified())
            prompts->Enqueue(MsgResult::No);
        if (!file.isEmpty())
            prompts->EnqueueText(file);
        prompts->Enqueue(MsgResult::Yes);
        menu(control);
        prompts->Clear();
    }

    // The sample panel with the internal object Pump (property Level) and
    // the chart "Fill", whose condition names it.
    struct PumpAndFill {
        std::shared_ptr<repInternalObject> pump;
        std::shared_ptr<repLSC> chart;
    };
    PumpAndFill openPumpAndFill()
    {
        openSamplePanel();
        PumpAndFill made{addObject(QStringLiteral("Pump")), nullptr};
        if (!made.pump)
            return made;
        addProperty(*made.pump, QStringLiteral("Level"));
        made.chart = newChartNamed(QStringLiteral("Fill"));
        if (made.chart)
            addCondition(*made.chart, made.pump, 1);
        return made;
    }
};

// A work whose extension holds the internal object Pump, shown in the map
// and named by the chart "Fill", whose window is open and current. Each
// door changes what the map shows: a workspace whose extension names the
// same object Tank, an extension that adds Tank, and the GUI application
// again (its question answered Yes), which takes the extension's objects
// away. After each, every view open shows what View > Refresh draws: its
// picture is the application as it now stands.
TEST_F(ViewsFollowTheWork, TheMapAndTheChartWindowsDrawTheWorkAsEachDoorLeavesIt)
{
    const PumpAndFill made = openPumpAndFill();
    const std::shared_ptr<repInternalObject>& pump = made.pump;
    const std::shared_ptr<repLSC>& chart = made.chart;
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(chart, nullptr);
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("pump")));
    // The same work, its object named Tank.
    const QString extension = fileText(path(QStringLiteral("pump.ext")));
    ASSERT_TRUE(extension.contains(QStringLiteral("<Name>Pump</Name>")));
    ASSERT_TRUE(writeText(path(QStringLiteral("tank.ext")),
                          QString(extension).replace(QStringLiteral("<Name>Pump</Name>"), QStringLiteral("<Name>Tank</Name>"))));
    const QString workspace = fileText(path(QStringLiteral("pump.ews")));
    ASSERT_TRUE(workspace.contains(QStringLiteral("pump.ext")));
    ASSERT_TRUE(writeText(path(QStringLiteral("tank.ews")),
                          QString(workspace).replace(QStringLiteral("pump.ext"), QStringLiteral("tank.ext"))));
    // An extension with Pump and Tank, saved as the user saves one.
    ASSERT_NE(addObject(QStringLiteral("Tank")), nullptr);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("both.ext")));
    menu("mnuFileSaveAppExtAs");
    ASSERT_TRUE(fileText(path(QStringLiteral("both.ext"))).contains(QStringLiteral("<Name>Tank</Name>")));

    const struct Door {
        const char* control;
        QString file;
        QStringList shown; // the names the map shows after it
        QStringList gone;  // and those it does not
    } doors[] = {
        {"mnuFileOpenWorkspace", path(QStringLiteral("tank.ews")), {QStringLiteral("Tank")}, {QStringLiteral("Pump")}},
        {"mnuFileOpenAppExt", path(QStringLiteral("both.ext")), {QStringLiteral("Pump"), QStringLiteral("Tank")}, {}},
        {"mnuFileOpenUserApp", pluginPath(QStringLiteral("BlendStation.so")), {},
         {QStringLiteral("Pump"), QStringLiteral("Tank")}},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.control);
        // The work with Pump, the map and the chart's window open, drawn as
        // View > Refresh draws them.
        giveDoor("mnuFileOpenWorkspace", path(QStringLiteral("pump.ews")));
        const std::shared_ptr<repLSC> fill = chartNamed(QStringLiteral("Fill"));
        ASSERT_NE(fill, nullptr);
        popup(fill->ID(), "pmnuLSCDiagram");
        ASSERT_EQ(chartWindows().size(), 1u);
        ASSERT_EQ(LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()), fill);
        if (!map() || !map()->isVisible())
            menu("mnuViewIntObj");
        ASSERT_NE(map(), nullptr);
        ASSERT_TRUE(map()->isVisible());
        menu("mnuViewRefresh");
        ASSERT_TRUE(DrawnTexts(map()->Board()).contains(QStringLiteral("Pump")));
        ASSERT_FALSE(DrawnTexts(map()->Board()).contains(QStringLiteral("Tank")));

        giveDoor(door.control, door.file);
        ASSERT_TRUE(map()->isVisible());
        const std::map<QString, QStringList> shown = pictures();
        const QStringList texts = DrawnTexts(map()->Board());
        menu("mnuViewRefresh");
        const std::map<QString, QStringList> refreshed = pictures();
        EXPECT_EQ(shown.size(), refreshed.size());
        for (const auto& [view, picture] : refreshed) {
            const auto kept = shown.find(view);
            ASSERT_NE(kept, shown.end()) << view.toStdString();
            EXPECT_EQ(kept->second, picture) << view.toStdString() << " is not drawn as View > Refresh draws it";
        }
        for (const QString& name : door.shown)
            EXPECT_TRUE(texts.contains(name)) << name.toStdString() << " in " << texts.join(QLatin1Char(',')).toStdString();
        for (const QString& name : door.gone)
            EXPECT_FALSE(texts.contains(name)) << name.toStdString() << " in " << texts.join(QLatin1Char(',')).toStdString();
    }
}

// The OvenShop sample with its first chart's window open, File > Open GUI
// Application of the Dimmer answered Yes: the chart now names the Dimmer's
// objects, and its window draws them as View > Refresh does.
TEST_F(ViewsFollowTheWork, AChartWindowDrawsTheNewPanelsObjectsAfterOpenGuiApplication)
{
    QDir(path(QString())).mkpath(QStringLiteral("oven"));
    const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop.");
    const QString to = path(QStringLiteral("oven/OvenShop."));
    for (const char* suffix : {"ews", "xml"})
        ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
    giveDoor("mnuFileOpenWorkspace", to + QStringLiteral("ews"));
    const std::shared_ptr<repLSC> chart = chartNamed(QStringLiteral("The main switch turns the light on"));
    ASSERT_NE(chart, nullptr);
    popup(chart->ID(), "pmnuLSCDiagram");
    ASSERT_EQ(chartWindows().size(), 1u);
    frmDiagram* diagram = chartWindows().front();
    const QStringList before = DrawnTexts(diagram->Board());

    giveDoor("mnuFileOpenUserApp", pluginPath(QStringLiteral("Dimmer.so")));
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LibraryFile().endsWith(QStringLiteral("Dimmer.so")));
    ASSERT_EQ(chartWindows().size(), 1u);
    ASSERT_EQ(LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()), chart);
    const QStringList shown = DrawnFigures(diagram->Board());
    const QStringList shownTexts = DrawnTexts(diagram->Board());
    menu("mnuViewRefresh");
    EXPECT_EQ(shown, DrawnFigures(diagram->Board()));
    // The names it drew are the Dimmer's, not the oven's.
    EXPECT_NE(shownTexts, before) << shownTexts.join(QLatin1Char(',')).toStdString();
}

// A member's change through its dialog: the object Pump renamed Tank in
// the explorer's Properties while the map and the window of a chart that
// names it are open. Both draw Tank as the dialog closes, as View > Refresh
// draws them.
TEST_F(ViewsFollowTheWork, AnObjectRenamedInItsDialogIsDrawnSoByTheMapAndTheChartWindow)
{
    const PumpAndFill made = openPumpAndFill();
    const std::shared_ptr<repInternalObject>& pump = made.pump;
    const std::shared_ptr<repLSC>& chart = made.chart;
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(chart, nullptr);
    popup(chart->ID(), "pmnuLSCDiagram");
    ASSERT_EQ(chartWindows().size(), 1u);
    menu("mnuViewIntObj");
    ASSERT_TRUE(map() && map()->isVisible());
    frmDiagram* diagram = chartWindows().front();
    ASSERT_TRUE(DrawnTexts(diagram->Board()).contains(QStringLiteral("Pump")));

    onDialog = [](QDialog& d) {
        if (!qobject_cast<dlgAppObject*>(&d))
            return;
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Tank"));
        press(d, "OKButton");
    };
    popup(pump->ID(), "pmnuObjectProperties");
    onDialog = nullptr;
    ASSERT_EQ(pump->strName(), QStringLiteral("Tank"));

    const std::map<QString, QStringList> shown = pictures();
    for (frmDiagram* w : chartWindows())
        EXPECT_TRUE(DrawnTexts(w->Board()).contains(QStringLiteral("Tank"))) << w->windowTitle().toStdString();
    EXPECT_TRUE(DrawnTexts(map()->Board()).contains(QStringLiteral("Tank")));
    menu("mnuViewRefresh");
    EXPECT_EQ(shown, pictures());
}

} // namespace
} // namespace korrin::test
