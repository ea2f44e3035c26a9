// Chart Trace holds the chart it traces and follows its constructs, in the
// assembled program on the test plug-in's panel (a Lamp and a Fan, and the
// function Report by which the panel tells a change). From Tools > Trace
// Chart ... until Close, the explorer's Delete of the traced chart or of its
// use case and LSC Properties > Existential or Universal are refused, the
// refusal naming Chart Trace; another chart and its use case may be
// deleted, and the trace lets go of it. Charts recorded through play-in are
// traced by the
// window's buttons: after a then-part of its condition alone the else part
// is skipped, also from the cursor at the then-part's end, and an empty loop
// at the end of an outer loop of 2 lets the outer loop run twice.
#include "AssembledProgram.h"

#include "CallText.h"
#include "LampFanPanel.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repUseCase.h"
#include "shell/ui/mgrBrowserMgr.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmLoopAssistant.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korrin::test {
namespace {

class TraceHoldsItsChartThroughTheProgram : public AssembledProgram {
protected:
    void SetUp() override
    {
        AssembledProgram::SetUp();
        QFile description(path(QStringLiteral("TestPlugin.xml")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write(kLampFanPanel);
        description.close();
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                         Singletons::Get<repRepository>().Application()));
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    }
    static repSpecification& spec() { return *Singletons::Get<repRepository>().Specification(); }
    template <class W>
    static W* shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    static mgrChartTraceMgr& trace() { return Singletons::Get<mgrChartTraceMgr>(); }
    static void click(QWidget& window, const char* name)
    {
        auto* b = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The panel tells that the Lamp ("1") or the Fan ("2") took a value.
    static void report(const char* object, const char* value)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {object, "1", value})));
        QCoreApplication::processEvents();
    }
    // Edit > New > Use Case "Room" with the chart "Airing" (added through
    // the use case's menu), its window open.
    std::shared_ptr<repLSC> newChart()
    {
        onDialog = [](QDialog& d) {
            for (const char* name : {"cmdOK", "OKButton"})
                if (auto* ok = d.findChild<QAbstractButton*>(QLatin1String(name))) {
                    ok->click();
                    return;
                }
        };
        menu("mnuNewUseCase");
        if (spec().UseCases() < 1)
            return nullptr;
        useCase = spec().UseCase(spec().UseCases());
        popup(useCase->ID(), "pmnuAddLSC");
        onDialog = nullptr;
        if (useCase->LSCs() < 1)
            return nullptr;
        const auto chart = useCase->LSC(useCase->LSCs());
        explorer().DoubleClick(explorer().Node(chart->ID()));
        return chart;
    }
    // Play In on the chart's window, `record`, then Stop.
    void playIn(const std::function<void()>& record)
    {
        button("PlayIn");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
        record();
        button("Stop");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    }
    // If-Then: the Condition Form takes the Lamp's value as its condition.
    void ifThen(const char* lamp)
    {
        button("IfThen");
        frmConditionForm* form = shown<frmConditionForm>();
        ASSERT_NE(form, nullptr);
        report("1", lamp);
        QTest::mouseClick(form->OkButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(shown<frmCondAssistant>(), nullptr);
    }
    void assistantButton(bool elsePart)
    {
        frmCondAssistant* assistant = shown<frmCondAssistant>();
        ASSERT_NE(assistant, nullptr);
        QTest::mouseClick(elsePart ? assistant->ElseButton() : assistant->EndIfButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void endLoop()
    {
        frmLoopAssistant* assistant = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmLoopAssistant*>(w); a && a->isVisible())
                assistant = a; // the innermost loop's opened last
        ASSERT_NE(assistant, nullptr);
        QTest::mouseClick(assistant->EndButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Tools > Trace Chart ... on the chart in its window.
    dlgChartTrace* traceIt(const std::shared_ptr<repLSC>& chart)
    {
        explorer().DoubleClick(explorer().Node(chart->ID()));
        menu("mnuToolsTraceChart");
        EXPECT_EQ(trace().CurrentLSC(), chart);
        return shown<dlgChartTrace>();
    }
    // The Fan's value the message traced last sets; "-" for another element.
    static QString tracedFan()
    {
        const auto chart = trace().CurrentLSC();
        const auto msg = chart ? std::dynamic_pointer_cast<repMessage>(chart->Element(trace().CurPos())) : nullptr;
        if (!msg || !msg->ToInst() || msg->ToInst()->AppObjectID() != QLatin1String("ID1002"))
            return QStringLiteral("-");
        return msg->MessageValue();
    }
    static std::shared_ptr<repSubLSC> construct(const repLSC& chart, int kind, int nth = 1)
    {
        for (int d = 1; d <= chart.Elements(); ++d)
            if (chart.Element(d)->Kind() == kind && --nth == 0)
                return std::dynamic_pointer_cast<repSubLSC>(chart.Element(d));
        return nullptr;
    }

    std::shared_ptr<repUseCase> useCase;
};

TEST_F(TraceHoldsItsChartThroughTheProgram, TheTracedChartIsNeitherDeletedNorGivenAnotherKindUntilClose)
{
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NO_FATAL_FAILURE(playIn([] { report("2", "fast"); }));
    ASSERT_NE(chart->PreChart(), nullptr);
    dlgChartTrace* window = traceIt(chart);
    ASSERT_NE(window, nullptr);
    const QString closeFirst = QStringLiteral("\r\nClose Chart Trace first.");
    const QString chartRefused =
        QStringLiteral("The LSC \"%1\" cannot be deleted while Chart Trace traces it.").arg(chart->Name()) + closeFirst;
    const QString kindRefused =
        QStringLiteral("The kind of the LSC \"%1\" cannot be changed while Chart Trace traces it.").arg(chart->Name())
        + closeFirst;
    const auto setKind = [this, &chart](const char* option) {
        onDialog = [option](QDialog& d) {
            auto* choice = d.findChild<QRadioButton*>(QLatin1String(option));
            ASSERT_NE(choice, nullptr) << option;
            choice->setChecked(true);
            d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        };
        popup(chart->ID(), "pmnuLSCProperties");
        onDialog = nullptr;
    };
    const QString useCaseRefused =
        QStringLiteral("The use case \"%1\" cannot be deleted while Chart Trace traces its LSC \"%2\".")
            .arg(useCase->Name(), chart->Name())
        + closeFirst;
    struct Door {
        std::string name;
        std::function<void()> open;
        QString refusal;
    };
    // Every Delete of the explorer's menus of the chart and of its use case,
    // as the menus offer them, and LSC Properties > Existential.
    std::vector<Door> doors;
    for (const auto& [key, refusal] : {std::pair{chart->ID(), chartRefused}, std::pair{useCase->ID(), useCaseRefused}}) {
        explorer().TreeNodeClick(explorer().Node(key));
        QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->objectName().endsWith(QLatin1String("Delete")))
                doors.push_back({action->objectName().toStdString(),
                                 [this, key = key, item = action->objectName().toLatin1()] { popup(key, item.constData()); },
                                 refusal});
    }
    ASSERT_GE(doors.size(), 2u);
    doors.push_back({"LSC Properties > Existential", [&] { setKind("optExistential"); }, kindRefused});
    // Before the first step and while it traces.
    for (const bool stepped : {false, true}) {
        if (stepped)
            click(*window, "cmdPlay");
        ASSERT_EQ(trace().IsTracing(), stepped);
        for (const Door& door : doors) {
            SCOPED_TRACE(door.name + (stepped ? ", tracing" : ", before the first step"));
            prompts->Clear();
            prompts->Enqueue(MsgResult::Yes);
            door.open();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(messages(), QStringList{door.refusal});
            EXPECT_EQ(spec().GetLSCByID(chart->ID()), chart);
            EXPECT_EQ(chart->Mode(), repLSC::kUniversal);
            EXPECT_NE(chart->PreChart(), nullptr);
            EXPECT_TRUE(window->isVisible());
        }
    }
    // The trace goes on to its end.
    prompts->Clear();
    click(*window, "cmdPlay");
    EXPECT_EQ(messages(), QStringList{mgrChartTraceMgr::TraceOverText()});

    // Closed, it holds the chart no more.
    click(*window, "cmdClose");
    prompts->Clear();
    setKind("optExistential");
    EXPECT_EQ(chart->Mode(), repLSC::kExistential);
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    popup(chart->ID(), "pmnuLSCDelete");
    EXPECT_EQ(spec().GetLSCByID(chart->ID()), nullptr);
}

// While Chart Trace traces one chart, the explorer's Delete of another
// chart, and of the use case holding it, is not refused: the chart goes,
// and play-out's lists, which the trace plays the universal charts by, no
// longer hold it. Before the first step the trace stays where it is; a
// trace under way starts again from the start, and says why.
TEST_F(TraceHoldsItsChartThroughTheProgram, AnotherChartMayBeDeletedWhileTheTraceHoldsItsOwn)
{
    const auto traced = newChart();
    ASSERT_NE(traced, nullptr);
    ASSERT_NO_FATAL_FAILURE(playIn([] { report("2", "fast"); }));
    struct Other {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repUseCase> useCase;
    };
    // One chart for each Delete, before and while it traces, each in a use
    // case of its own: "when the Lamp is on, the Fan runs slow".
    std::vector<Other> others;
    for (int i = 0; i < 4; ++i) {
        const auto chart = newChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_NO_FATAL_FAILURE(playIn([] {
            report("1", "on");
            report("2", "slow");
        }));
        others.push_back({chart, useCase});
    }
    dlgChartTrace* window = traceIt(traced);
    ASSERT_NE(window, nullptr);
    const clsRunningCopies& lists = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    const auto listed = [&lists](const repLSC& chart) {
        for (int i = 1; i <= lists.OrigLSCs(); ++i)
            if (lists.OrigLSC(i)->ID() == chart.ID())
                return true;
        for (int i = 1; i <= lists.UnivLSCs(); ++i)
            if (lists.UnivLSC(i)->OrigID() == chart.ID())
                return true;
        return false;
    };
    const struct {
        const char* name;
        bool stepped;
        bool wholeUseCase;
    } doors[] = {
        {"Delete of another LSC before the first step", false, false},
        {"Delete of another use case before the first step", false, true},
        {"Delete of another LSC while it traces", true, false},
        {"Delete of another use case while it traces", true, true},
    };
    for (std::size_t i = 0; i < std::size(doors); ++i) {
        const auto& door = doors[i];
        const Other& other = others[i];
        SCOPED_TRACE(door.name);
        if (door.stepped)
            click(*window, "cmdPlay");
        ASSERT_EQ(trace().IsTracing(), door.stepped);
        ASSERT_TRUE(listed(*other.chart));
        const QString name = other.chart->Name();
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes); // Are you sure ...?
        if (door.wholeUseCase)
            popup(other.useCase->ID(), "pmnuUseCaseDelete");
        else
            popup(other.chart->ID(), "pmnuLSCDelete");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(spec().GetLSCByID(other.chart->ID()), nullptr);
        EXPECT_TRUE(messages().filter(QStringLiteral("cannot be deleted")).isEmpty())
            << messages().join('|').toStdString();
        EXPECT_FALSE(listed(*other.chart));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(trace().CurrentLSC(), traced);
        EXPECT_FALSE(trace().IsTracing());
        EXPECT_EQ(messages().contains(mgrChartTraceMgr::OtherChartGoneText(name)), door.stepped)
            << messages().join('|').toStdString();
    }
    // The traced chart is still held, and the trace goes on to its end.
    prompts->Clear();
    popup(traced->ID(), "pmnuLSCDelete");
    EXPECT_EQ(spec().GetLSCByID(traced->ID()), traced);
    prompts->Clear();
    for (int steps = 0; steps < 5 && messages().isEmpty(); ++steps)
        click(*window, "cmdPlay");
    EXPECT_EQ(messages(), QStringList{mgrChartTraceMgr::TraceOverText()});
    click(*window, "cmdClose");
}

// If the Lamp is dim (it is), nothing; else the Fan runs fast; then the
// Fan runs slow.
TEST_F(TraceHoldsItsChartThroughTheProgram, AfterAThenPartOfItsConditionAloneTheElsePartIsSkipped)
{
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NO_FATAL_FAILURE(playIn([this] {
        ASSERT_NO_FATAL_FAILURE(ifThen("dim"));
        ASSERT_NO_FATAL_FAILURE(assistantButton(true));
        report("2", "fast");
        ASSERT_NO_FATAL_FAILURE(assistantButton(false));
        report("2", "slow");
    }));
    const auto ifPart = construct(*chart, LSCKind::IfThen);
    ASSERT_NE(ifPart, nullptr);
    ASSERT_NE(chart->GetElseSubLSC(*ifPart), nullptr);
    // The Lamp is dim on the panel.
    const auto lamp = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QStringLiteral("ID1001"));
    ASSERT_NE(lamp, nullptr);
    Singletons::Get<mgrGuiMgr>().SetGUIObject(*lamp, *lamp->GetPropertyByID(1), QStringLiteral("dim"));
    dlgChartTrace* window = traceIt(chart);
    ASSERT_NE(window, nullptr);

    // Trace Next Step from the start, then from the cursor standing at the
    // then-part's end.
    for (const bool fromCursor : {false, true}) {
        SCOPED_TRACE(fromCursor ? "Trace from Cursor" : "Trace Next Step");
        prompts->Clear();
        click(*window, "cmdBack");
        if (fromCursor) {
            chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            chart->Cursor()->SetDisplayOrder(ifPart->ChartEnd()->DisplayOrder());
            click(*window, "cmdFromCursor");
        } else {
            click(*window, "cmdPlay");
        }
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_EQ(tracedFan(), QStringLiteral("slow"));
    }
    click(*window, "cmdClose");
}

// A loop run twice holding the Lamp on and an empty loop run once; then the
// Fan runs slow.
TEST_F(TraceHoldsItsChartThroughTheProgram, AnEmptyLoopAtTheEndOfAnOuterLoopLetsItRunItsIterations)
{
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NO_FATAL_FAILURE(playIn([this] {
        button("Loop");
        report("1", "on");
        button("Loop");
        ASSERT_NO_FATAL_FAILURE(endLoop());
        ASSERT_NO_FATAL_FAILURE(endLoop());
        report("2", "slow");
    }));
    const auto outer = construct(*chart, LSCKind::SubChart, 1);
    const auto inner = construct(*chart, LSCKind::SubChart, 2);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->OwnerSubLSC(), outer);
    ASSERT_EQ(inner->ChartEnd()->DisplayOrder(), inner->DisplayOrder() + 1);
    outer->SetLoopTimes(QStringLiteral("2"));
    inner->SetLoopTimes(QStringLiteral("1"));
    dlgChartTrace* window = traceIt(chart);
    ASSERT_NE(window, nullptr);

    // Each click stops at a loop's start or after a message: the Lamp's
    // message is traced once in each of the outer loop's two iterations.
    int lampSteps = 0;
    prompts->Clear();
    for (int click = 0; click < 12 && tracedFan() != QLatin1String("slow") && messages().isEmpty(); ++click) {
        this->click(*window, "cmdPlay");
        const auto e = chart->Element(trace().CurPos());
        if (e && e->Kind() == LSCKind::Message && tracedFan() == QLatin1String("-"))
            ++lampSteps;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(tracedFan(), QStringLiteral("slow"));
    EXPECT_EQ(lampSteps, 2);
    EXPECT_EQ(trace().StackTop(), 0);
    click(*window, "cmdClose");
}

} // namespace
} // namespace korrin::test
