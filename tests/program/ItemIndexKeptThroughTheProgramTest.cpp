// The index of what names an application item keeps each part of the work
// between questions and reads again only the parts that changed: in the
// assembled program, after every way the work changes (the open of a
// workspace, play-in's recording, an element's Delete in its chart window,
// Copy, Paste, a chart's Delete, a jump start recorded, play-out's start and
// stop, a run recorded, Add Specification), the next question (the one
// every delete and new number asks) sees what the change added or took
// away, answers what reading the whole work afresh answers, and reads no
// more parts than the change touched. The same holds after the doors that
// change the application under the work (an object or class made in the
// explorer, a property added, the class box, a library loaded and its
// Unload refused, Open GUI Application, a default assumption recorded from
// the panel, a chart's Delete).
#include "IndexLines.h"
#include "ExplorerItemsProgram.h"

#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/ui/dlgAppObject.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "playin/ui/frmAssumption.h"
#include "shell/mgrWorkspaceMgr.h"

#include "application/ui/frmConfiguration.h"
#include "core/ItemHolders.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "model/ChartHooks.h"
#include "model/ItemIndex.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"
#include "core/mgrEnvironmentMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace korrin::test {
namespace {

class ItemIndexKeptThroughTheProgram : public TwoSampleChartsProgram {
protected:
    // The question every delete and new number asks, and how many parts it
    // read.
    std::vector<AppItemUse> ask(long long& read)
    {
        const long long before = ItemIndex::PartsRead();
        std::vector<AppItemUse> uses = ChartHooks::Get().ItemUses();
        read = ItemIndex::PartsRead() - before;
        return uses;
    }
    // The uses whose user starts with `user`.
    static int usedBy(const std::vector<AppItemUse>& uses, const QString& user)
    {
        return static_cast<int>(
            std::count_if(uses.begin(), uses.end(), [&](const AppItemUse& use) { return use.user.startsWith(user); }));
    }
    // What a full reading reads: every chart, the variables, the jump
    // starts, the default assumptions and every holder.
    static long long allParts()
    {
        return static_cast<long long>(spec()->AllLSCs().size()) + 3
            + static_cast<long long>(ItemHolders::All().size());
    }
    static void closeJumpStartWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<frmConfiguration*>(w); shown && shown->isVisible())
                if (auto* close = shown->findChild<QAbstractButton*>(QStringLiteral("cmdClose")))
                    close->click();
    }
    static QToolButton* runButton(QWidget& manager, const char* name)
    {
        return manager.findChild<QToolButton*>(QLatin1String(name));
    }
};

TEST_F(ItemIndexKeptThroughTheProgram, EachChangeOfTheWorkIsSeenByTheNextQuestionWhichReadsOnlyWhatChanged)
{
    // Opening the workspace reads each chart once, as the loader takes it:
    // the first question reads the other parts, and no chart. (Nothing kept
    // from an earlier work counts.)
    ItemIndex::Forget();
    ASSERT_NO_FATAL_FAILURE(openSampleCharts());
    long long read = 0;
    std::vector<AppItemUse> uses = ask(read);
    EXPECT_EQ(read, allParts() - static_cast<long long>(spec()->AllLSCs().size()));
    EXPECT_GT(usedBy(uses, QStringLiteral("LSC ") + first->Name()), 0);
    EXPECT_EQ(IndexLines(uses), IndexLines(ItemIndex::UsesReadAfresh()));

    // Each step changes the work through a door of the program; `seen`
    // tells that the next question sees the change; `parts` is the most
    // parts it may read.
    QString pastedName;
    int before = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool(const std::vector<AppItemUse>&)> seen;
        long long parts;
    };
    const QString secondUser = QStringLiteral("LSC ") + second->Name();
    const Step steps[] = {
        {"play-in records a press of Start into the chart it shows",
         [&] {
             before = usedBy(ask(read), secondUser);
             button("PlayIn");
             QPushButton* start = panelButton(QStringLiteral("Start"));
             ASSERT_NE(start, nullptr);
             QTest::mouseClick(start, Qt::LeftButton);
             button("Stop");
         },
         [&](const std::vector<AppItemUse>& now) { return usedBy(now, secondUser) > before; }, 2},
        {"the recorded message's Delete in its chart window",
         [&] {
             before = usedBy(ask(read), secondUser);
             std::shared_ptr<repMessage> last;
             for (int d = 1; d <= second->Elements(); ++d)
                 if (auto message = std::dynamic_pointer_cast<repMessage>(second->Element(d)))
                     last = message;
             ASSERT_NE(last, nullptr);
             prompts->Clear();
             prompts->Enqueue(MsgResult::Yes);
             ChooseInElementMenu(*secondWindow, last, "pmnuGrpElemDelete");
         },
         [&](const std::vector<AppItemUse>& now) { return usedBy(now, secondUser) < before; }, 2},
        {"Copy of a chart",
         [&] { popup(first->ID(), "pmnuLSCCopy"); },
         [](const std::vector<AppItemUse>& now) {
             return std::any_of(now.begin(), now.end(),
                                [](const AppItemUse& use) { return use.user.endsWith(QLatin1String("on the clipboard")); });
         },
         1},
        {"Paste LSC into the chart's use case",
         [&] {
             const std::shared_ptr<repUseCase> useCase = spec()->UseCase(1);
             popup(useCase->ID(), "pmnuUseCasePasteLSC");
             pastedName = useCase->LSC(useCase->LSCs())->Name();
         },
         [&](const std::vector<AppItemUse>& now) { return usedBy(now, QStringLiteral("LSC ") + pastedName) > 0; }, 3},
        {"Delete of the pasted chart",
         [&] {
             prompts->Clear();
             prompts->Enqueue(MsgResult::Yes);
             popup(chartNamed(pastedName)->ID(), "pmnuLSCDelete");
             ASSERT_EQ(chartNamed(pastedName), nullptr);
         },
         [&](const std::vector<AppItemUse>& now) { return usedBy(now, QStringLiteral("LSC ") + pastedName) == 0; }, 1},
        {"a jump start recording a value typed for a panel object",
         [&] {
             popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
             const std::shared_ptr<IAppObject> object = app()->GUIObject(1);
             typeValueFor(object, *object->AppProperty(1), QStringLiteral("3"));
             closeJumpStartWindows();
         },
         [](const std::vector<AppItemUse>& now) { return usedBy(now, QStringLiteral("Jump Start ")) > 0; }, 1},
        {"play-out's start",
         [&] {
             prompts->Clear();
             prompts->Enqueue(MsgResult::Yes); // the chart windows close first
             button("PlayOut");
             ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
         },
         [](const std::vector<AppItemUse>& now) {
             return std::any_of(now.begin(), now.end(), [](const AppItemUse& use) {
                 return use.user.endsWith(QLatin1String("in the Execution Configuration"));
             });
         },
         2},
        {"a run recorded from the Run Manager",
         [&] {
             menu("mnuToolsRunMgr");
             auto* manager = dynamic_cast<frmRunManager*>(Singletons::Get<mgrRunManager>().Window());
             ASSERT_NE(manager, nullptr);
             runButton(*manager, "cmdRecord")->click();
             // Play-out's texts at a chart's end are confirmed as they show.
             const PlayoutMessages confirmed;
             QTest::mouseClick(panelButton(QStringLiteral("Start")), Qt::LeftButton);
             runButton(*manager, "cmdStop")->click();
             ASSERT_GT(Singletons::Get<mgrRunManager>().Run().RunEvents(), 0);
         },
         [](const std::vector<AppItemUse>& now) { return usedBy(now, QStringLiteral("Run ")) > 0; }, 1},
        {"play-out's stop",
         [&] { button("Stop"); },
         [](const std::vector<AppItemUse>& now) {
             return std::none_of(now.begin(), now.end(), [](const AppItemUse& use) {
                 return use.user.endsWith(QLatin1String("in the Execution Configuration"));
             });
         },
         1},
        {"Add Specification of the sample's file",
         [&] {
             before = static_cast<int>(spec()->AllLSCs().size());
             prompts->Clear();
             prompts->EnqueueText(path(QStringLiteral("blend/BlendStation.xml")));
             menu("mnuFileAddSpec");
             ASSERT_GT(static_cast<int>(spec()->AllLSCs().size()), before);
         },
         [&](const std::vector<AppItemUse>& now) {
             const auto charts = spec()->AllLSCs();
             return usedBy(now, QStringLiteral("LSC ") + charts.back()->Name()) > 0;
         },
         // The charts added, the variables, the jump starts and the
         // default assumptions.
         -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_FALSE(HasFatalFailure());
        uses = ask(read);
        EXPECT_TRUE(step.seen(uses));
        EXPECT_EQ(IndexLines(uses), IndexLines(ItemIndex::UsesReadAfresh()));
        const long long most =
            step.parts >= 0 ? step.parts : static_cast<long long>(spec()->AllLSCs().size()) - before + 3;
        EXPECT_LE(read, most);
        EXPECT_LT(read, allParts());
        // Asked again with nothing changed, it reads nothing.
        ask(read);
        EXPECT_EQ(read, 0);
    }
}


// The doors that change what the application gives under the work: after
// each, the next question answers what reading the whole work afresh
// answers, and the one after it reads nothing again.
class ItemIndexKeptUnderApplicationChanges : public ExplorerItemsProgram {
protected:
    // An assignment of the chart computed by the library's function.
    static void addCall(repLSC& chart, const std::shared_ptr<repImpFunc>& function)
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(function);
        for (int i = 1; i <= 2; ++i) {
            auto variable = spec()->SymbolTable().GetNewVariable(chart);
            variable->SetValue(QString::number(i + 2));
            variable->SetIsConstant(true);
            term->SetParam(i, variable);
        }
        auto assignment = std::make_shared<repAssignment>();
        assignment->SetID(chart.GetNewElemID());
        assignment->SetDisplayOrder(chart.GetNextDisplayOrder());
        assignment->SetAssignmentKind(repAssignment::kFunction);
        assignment->SetVariable(spec()->SymbolTable().GetNewVariable(chart));
        assignment->SetFuncInfo(term);
        assignment->AddInstance(chart.Instance(1));
        chart.AddElement(assignment, false);
    }
    static QList<frmAssumption*> assumptionWindows()
    {
        QList<frmAssumption*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<frmAssumption*>(w); window && window->isVisible())
                shown << window;
        return shown;
    }
};

TEST_F(ItemIndexKeptUnderApplicationChanges, EachDoorThatChangesTheApplicationIsSeenByTheNextQuestion)
{
    openSamplePanel();
    std::shared_ptr<repInternalObject> tank;
    std::shared_ptr<repInternalObject> gauge;
    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repFuncLib> kit;
    struct Step {
        const char* what;
        std::function<void()> change;
        // Whether the step adds or takes away references the work names.
        bool changes;
    };
    const Step steps[] = {
        {"Add Internal Object, twice, and Add Class in the explorer",
         [&] {
             tank = addObject(QStringLiteral("Tank"));
             gauge = addObject(QStringLiteral("Gauge"));
             ASSERT_NE(addClass(QStringLiteral("Valve")), nullptr);
             ASSERT_TRUE(tank && gauge);
         },
         false},
        {"a property of the object and a chart's condition on it",
         [&] {
             addProperty(*tank, QStringLiteral("Level"));
             chart = newChart();
             ASSERT_NE(chart, nullptr);
             chart->AddNewInstance(QStringLiteral("ID0001"), 0);
             addCondition(*chart, tank, 1);
         },
         true},
        {"the class box refused: the chart names the object's own property",
         [&] {
             prompts->Clear();
             setClassInDialog(*tank, QStringLiteral("Valve"));
             ASSERT_EQ(messages().size(), 1);
             ASSERT_EQ(tank->Class(), nullptr);
         },
         false},
        {"the class box taken by an object no chart names",
         [&] {
             prompts->Clear();
             setClassInDialog(*gauge, QStringLiteral("Valve"));
             ASSERT_NE(gauge->Class(), nullptr);
         },
         false},
        {"Load Function Library and a call of its function",
         [&] {
             prompts->Clear();
             prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
             popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
             ASSERT_EQ(app()->FuncLibs(), 1);
             kit = app()->FuncLib(1);
             addCall(*chart, kit->GetImpFuncByID(4));
         },
         true},
        {"Unload Function Library refused while the chart calls it",
         [&] {
             deleteFromExplorer(kit->ID(), "pmnuImpFuncUnload");
             ASSERT_EQ(app()->GetFuncLibByName(QStringLiteral("NumberKit")), kit);
         },
         false},
        {"a default assumption recorded from the panel",
         [&] {
             popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
             ASSERT_EQ(assumptionWindows().size(), 1);
             QPushButton* start = panelButton(QStringLiteral("Start"));
             ASSERT_NE(start, nullptr);
             QTest::mouseClick(start, Qt::LeftButton);
             assumptionWindows().front()->CloseButton()->click();
             ASSERT_EQ(spec()->Assumptions(), 1);
         },
         true},
        {"Open GUI Application of the same panel: the objects made and the library go",
         [&] {
             Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
             prompts->Clear();
             prompts->EnqueueText(pluginPath(QStringLiteral("BlendStation.so")));
             prompts->Enqueue(MsgResult::Yes);
             menu("mnuFileOpenUserApp");
             ASSERT_EQ(app()->GetIntObjectByID(tank->ID()), nullptr);
             ASSERT_EQ(app()->GetFuncLibByName(QStringLiteral("NumberKit")), nullptr);
         },
         false},
        {"the library loaded again",
         [&] {
             prompts->Clear();
             prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
             popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
             ASSERT_NE(app()->GetFuncLibByName(QStringLiteral("NumberKit")), nullptr);
         },
         false},
        {"the chart's Delete in the explorer",
         [&] {
             deleteFromExplorer(chart->ID(), "pmnuLSCDelete");
             ASSERT_EQ(chartNamed(chart->Name()), nullptr);
         },
         true},
    };
    long long read = 0;
    std::vector<std::string> previous = IndexLines(ItemIndex::UsesReadAfresh());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<AppItemUse> uses = ChartHooks::Get().ItemUses();
        EXPECT_EQ(IndexLines(uses), IndexLines(ItemIndex::UsesReadAfresh()));
        read = ItemIndex::PartsRead();
        EXPECT_EQ(IndexLines(ChartHooks::Get().ItemUses()), IndexLines(uses));
        EXPECT_EQ(ItemIndex::PartsRead(), read) << "read again with nothing changed";
        if (step.changes) {
            EXPECT_NE(IndexLines(uses), previous);
        }
        previous = IndexLines(uses);
    }
}

} // namespace
} // namespace korrin::test
