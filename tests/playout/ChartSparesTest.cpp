// The spare copies of charts (model/ChartSpares.h): a copy that play-out
// closed and that is set back for the next copy of its chart must be, in
// everything that can be read of it, what a fresh copy of the chart is.
//
// Specifications are played through many whole copies (the interacting
// benchmark's charts with loops, strict charts, forbidden elements and
// cascades; generated specifications with if-then-else, hot and cold
// conditions, symbolic messages and instances), then for each chart with a
// spare the spare set back and a fresh copy are read into texts (every
// field of the chart, its lines and their locations, each element of each
// kind, the conditions' sections and the variables in the order made),
// which must be equal. The cases where a copy must not become a spare
// follow: a holder of the chart or of one of its parts, a listener to it,
// and a chart changed since its copy was made.
#include "PlayoutTestSupport.h"

#include "GeneratedSpecs.h"
#include "InteractingCharts.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/ChartHooks.h"
#include "model/ChartSpares.h"
#include "model/clsAssumptionList.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlLSCExecHandler.h"
#include "playout/utlLSCHandler.h"

#include <QDomDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace korrin::test {
namespace {

// Every variable of a copy by its place in the list the copy made.
QString variableText(const std::shared_ptr<repVariable>& variable,
                     const std::vector<std::shared_ptr<repVariable>>& made)
{
    if (!variable)
        return QStringLiteral("none");
    int place = -1;
    for (std::size_t k = 0; k < made.size(); ++k) {
        if (made[k] == variable)
            place = static_cast<int>(k);
    }
    QString text;
    QTextStream out(&text);
    out << "var@" << place << '{' << variable->ID() << ' ' << variable->LSCID() << ' ' << variable->Name() << " ="
        << variable->Value() << " type " << variable->AppType().get() << " const " << variable->IsConstant()
        << " bound " << variable->IsBound() << '}';
    return text;
}

int constructID(const std::shared_ptr<repSubLSC>& construct)
{
    return construct ? construct->ID() : -1;
}

QString lineText(const repInstance* line)
{
    return line ? QStringLiteral("%1@%2").arg(line->ID()).arg(line->Position()) : QStringLiteral("-");
}

// What can be read of a copy and its variables, as a text.
QString fingerprint(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& made)
{
    QString text;
    QTextStream out(&text);
    out << "chart " << chart.ID() << " orig " << chart.OrigID() << " name " << chart.Name() << " desc "
        << chart.Description() << " state " << chart.ExecState() << " mode " << chart.Mode() << " trace "
        << chart.TraceKind() << " participates " << chart.ParticipateInExecution() << " shown "
        << chart.ShowInExecution() << " traced " << chart.IsTraced() << " strict " << chart.IsStrict()
        << " forbiddenShown " << chart.ShowForbidden() << " frame " << chart.FrameRectangle().get() << " cut "
        << chart.Cut().get() << " assumption " << chart.DefaultAssumption().get() << " loading " << chart.IsLoading()
        << " growing " << chart.Growing() << " capacity " << chart.ElementCapacity() << " notes " << chart.Notes()
        << " abstract " << chart.AbsInstances() << " lifelines " << chart.LifelineChanges() << " forbiddenList "
        << chart.ForbiddenListVersion() << " symbolic " << chart.HasSymbolicInstances() << '\n';
    for (int c = 1; c <= chart.Instances(); ++c) {
        const repInstance* line = chart.InstancePtr(c);
        if (!line) {
            out << " line " << c << " none\n";
            continue;
        }
        out << " line " << c << ' ' << line->ID() << ' ' << line->IDText() << " object " << line->AppObjectID() << ' '
            << line->AppObjectPtr() << " pos " << line->Position() << " symbolic " << line->Symbolic() << " quant "
            << line->Quantification() << " mark " << line->ExecMode() << " binding " << line->BindingCondition().get()
            << " forbiddenObjects " << line->ForbiddenObjects() << " chart " << (line->LSC() == &chart) << '\n';
        for (int i = 1; i <= line->Locations(); ++i) {
            const auto& location = line->LocationRef(i);
            const ILSCElement* element = location->LSCElemPtr();
            out << "  location " << i << " kind " << location->LocationKind() << " temp " << location->Temperature()
                << " order " << location->Order() << " elemID " << location->LSCElemID() << " elem "
                << (element ? element->DisplayOrder() : -1) << ' ' << (element ? element->Kind() : -1) << " line "
                << (location->InstancePtr() == line) << '\n';
        }
    }
    for (const bool main : {true, false}) {
        const int count = main ? chart.Elements() : chart.Forbiddens();
        for (int d = 1; d <= count; ++d) {
            const auto element = main ? chart.Element(d) : chart.Forbidden(d);
            out << (main ? " element " : " forbidden ") << d;
            if (!element) {
                out << " none\n";
                continue;
            }
            out << " kind " << element->Kind() << " id " << element->ID() << " order " << element->DisplayOrder()
                << " pos " << element->Position() << " mark " << element->ExecMode() << " owner "
                << constructID(element->OwnerSubLSC()) << " lines " << element->Instances();
            for (int k = 1; k <= element->Instances(); ++k)
                out << ' ' << lineText(element->Instance(k).get());
            if (const auto* message = dynamic_cast<const repMessage*>(element.get())) {
                out << " from " << lineText(message->FromInstPtr()) << " to " << lineText(message->ToInstPtr())
                    << " property " << message->ToPropertyPtr() << " kind " << message->MessageKind() << " label "
                    << message->Label() << " stored " << message->StoredValue() << " value "
                    << message->MessageValue() << " temp " << message->Temperature() << " symbolic "
                    << message->Symbolic() << " forbidden " << message->Forbidden() << ' ' << message->ForbiddenLevel()
                    << ' ' << message->ForbiddenScope() << ' ' << constructID(message->ForbiddenSubchart())
                    << " break " << message->BreakPoint() << " root " << (message->RootLSC() == &chart) << " func "
                    << message->FuncInfo().get() << " method " << message->MethodInfoPtr() << ' '
                    << variableText(message->Variable(), made);
            } else if (const auto* condition = dynamic_cast<const repCondition*>(element.get())) {
                out << " label " << condition->Label() << " temp " << condition->Temperature() << " symbolic "
                    << condition->Symbolic() << " assumption " << condition->UseAssumption() << " forbidden "
                    << condition->Forbidden() << ' ' << condition->ForbiddenLevel() << ' '
                    << condition->ForbiddenScope() << ' ' << constructID(condition->ForbiddenSubchart()) << " break "
                    << condition->BreakPoint() << " root " << (condition->RootLSC() == &chart);
                if (const auto& expression = condition->Expression()) {
                    out << " expression " << expression->ID() << " sections " << expression->Sections();
                    for (const auto& section : expression->SectionList()) {
                        const auto number = section->ValueWholeNumber();
                        out << "\n  section " << section->ID() << " value " << section->Value() << " number "
                            << (number ? *number : -1e300) << " object " << section->AppObject().get() << " kind "
                            << section->SectionKind() << " rhs " << section->RHSKind() << " op "
                            << section->Operator() << " showObject " << section->ShowObjectName() << " showClass "
                            << section->ShowClassName() << " property " << section->AppProperty().get() << " func "
                            << section->FunctionInfo().get() << " p " << section->SelectProbability() << " lhs "
                            << variableText(section->LHSVariable(), made) << " rhs "
                            << variableText(section->RHSVariable(), made) << " kept " << section->Kept().valid;
                    }
                }
            } else if (const auto* construct = dynamic_cast<const repSubLSC*>(element.get())) {
                const auto end = construct->ChartEnd();
                out << " name " << construct->Name() << " desc " << construct->Description() << " loop "
                    << construct->LoopTimes() << " subchart " << construct->IsSubchart() << " iterations "
                    << construct->MaxIterations() << ' ' << construct->ActualIterations() << ' '
                    << construct->CurIteration() << " askAtEnd " << construct->AskAtEnd() << " active "
                    << construct->IsActive() << " highlighted " << construct->Highlighted() << " end "
                    << (end ? end->DisplayOrder() : -1) << " endOwner " << (end && end->OwnerPtr() == construct)
                    << " brother " << constructID(construct->PrevBrotherLSC()) << " root "
                    << (construct->RootLSC() == &chart);
            } else if (const auto* end = dynamic_cast<const repSubChartEnd*>(element.get())) {
                out << " endOf " << (end->OwnerPtr() ? end->OwnerPtr()->DisplayOrder() : -1);
            }
            out << '\n';
        }
    }
    out << " variables " << made.size();
    for (const auto& variable : made)
        out << ' ' << variableText(variable, made);
    out << '\n';
    return text;
}

// A fresh copy of `chart` under `id` as play-out's search makes it, with
// its variables kept out of the symbol table and its constants bound.
std::shared_ptr<repLSC> freshCopy(const repLSC& chart, const QString& id, std::vector<std::shared_ptr<repVariable>>& made)
{
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    table.SetAside(id);
    auto copy = chart.Clone(id);
    made = table.TakeSetAside();
    utlLSCHandler::BindConstants(*copy, made);
    return copy;
}

// A copy of `chart` under `id` as play-out's search keeps it: its
// variables kept out of the symbol table, the copy offered as a spare of
// `chart` when it goes.
std::shared_ptr<repLSC> keptCopy(const repLSC& chart, const QString& id)
{
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    table.SetAside(id);
    auto clone = chart.Clone(id);
    const auto made = table.TakeSetAside();
    return ChartSpares::Keep(std::move(clone), chart, made);
}

// A spare of `chart` set back under `id` (null when none is kept), its
// variables bound as the search takes it: by the spare's own reset.
std::shared_ptr<repLSC> spareCopy(const repLSC& chart, const QString& id, std::vector<std::shared_ptr<repVariable>>& made)
{
    return ChartSpares::Reuse(chart, id, made);
}

// The spare of `chart` kept now, set back under `id`, reads as a fresh copy
// of `chart` under that ID.
void expectSpareReadsAsFresh(const repLSC& chart, const QString& id)
{
    std::vector<std::shared_ptr<repVariable>> made;
    const auto reused = spareCopy(chart, id, made);
    ASSERT_NE(reused, nullptr);
    std::vector<std::shared_ptr<repVariable>> freshMade;
    const auto fresh = freshCopy(chart, id, freshMade);
    EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*fresh, freshMade).toStdString());
}

class ChartSparesTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        ChartSpares::DropAll();
    }
    void TearDown() override
    {
        ChartSpares::DropAll();
        PlayoutFixture::TearDown();
    }

    // Starts play-out on the specification's charts.
    void startPlayOut(bool shown = false)
    {
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        Singletons::Get<mgrExecutionMgr>().InitExecution();
        Singletons::Get<mgrExecutionMgr>().ExecUtils().SetShowCharts(shown);
        // The record of steps holds every message played, and with it the
        // copy's chart stays out of reach: without it, most copies that
        // close become spares.
        Singletons::Get<mgrExecutionMgr>().ExecHandler().SetKeepSteps(false);
    }

    // Starts play-out on `count` interacting charts with their panel,
    // hidden unless `shown`.
    std::vector<std::shared_ptr<repLSC>> startInteracting(int count, bool shown = false)
    {
        bench::AddInteractingPanel(*Singletons::Get<repRepository>().Application());
        auto charts = bench::InteractingCharts(count);
        bench::AddToSpecification(charts);
        startPlayOut(shown);
        return charts;
    }

    // Puts into the specification `charts` interacting charts with their
    // panel, or (`charts` 0) the generated specification of `seed` with
    // its panel, with no spares kept; the user's presses of `events`
    // events, as (object ID, value).
    std::vector<std::pair<QString, QString>> loadCharts(int charts, int seed, int events)
    {
        ChartSpares::DropAll();
        std::vector<std::shared_ptr<repLSC>> made;
        std::vector<std::pair<QString, QString>> presses;
        if (charts) {
            bench::AddInteractingPanel(*Singletons::Get<repRepository>().Application());
            made = bench::InteractingCharts(charts);
            for (int e = 0; e < events; ++e)
                presses.emplace_back(bench::InteractingPress(e), QStringLiteral("p"));
        } else {
            generated::SpecGenerator generator(static_cast<std::uint32_t>(seed));
            generated::AddPanel(*Singletons::Get<repRepository>().Application(), generator.Units());
            const generated::GeneratedSpec spec = generator.Make(events);
            made = spec.charts;
            for (const generated::UserEvent& event : spec.events)
                presses.emplace_back(generated::ButtonID(event.button), event.value);
        }
        bench::AddToSpecification(made);
        return presses;
    }

    void press(const QString& objectID, const QString& value)
    {
        const auto object = bench::PanelObject(objectID);
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(object, object->GetPropertyByID(1), value);
    }

    // For each chart play-out starts copies of that has a spare: the spare set back
    // reads as a fresh copy. The number of charts compared.
    int compareSpares()
    {
        int compared = 0;
        clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        for (int u = 1; u <= registry.UnivLSCs(); ++u) {
            const auto chart = registry.UnivLSC(u);
            const QString id = registry.NewCopyLSCID();
            std::vector<std::shared_ptr<repVariable>> spareMade;
            const auto spare = spareCopy(*chart, id, spareMade);
            if (!spare)
                continue;
            ++compared;
            const QString reused = fingerprint(*spare, spareMade);
            std::vector<std::shared_ptr<repVariable>> freshMade;
            const auto fresh = freshCopy(*chart, id, freshMade);
            EXPECT_EQ(reused.toStdString(), fingerprint(*fresh, freshMade).toStdString()) << chart->Name().toStdString();
        }
        return compared;
    }
};

TEST_F(ChartSparesTest, ASpareSetBackReadsAsAFreshCopy)
{
    struct Case {
        const char* name;
        int charts;   // interacting charts, 0 for a generated specification
        int seed;     // of the generated specification
        int events;
        bool shown;   // the charts are shown (closed copies marked where they stopped)
    };
    const Case cases[] = {
        // Hidden copies of these plain charts run on one shared chart each
        // and make no spares: the charts are shown, a hundred of them.
        {"interacting charts: loops, strict charts, forbidden elements, cascades", 100, 0, 40, true},
        {"interacting charts shown", 10, 0, 40, true},
        {"generated specification 3", 0, 3, 24, false},
        {"generated specification 5", 0, 5, 24, false},
        {"generated specification 8", 0, 8, 24, true},
        {"generated specification 13", 0, 13, 24, false},
        {"generated specification 21", 0, 21, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            PlayoutFixture::TearDown();
            PlayoutFixture::SetUp();
        }
        const auto events = loadCharts(c.charts, c.seed, c.events);
        startPlayOut(c.shown);
        int compared = 0;
        for (const auto& [object, value] : events) {
            press(object, value);
            // Midway and at the end: the spares of the copies closed so far.
            compared += compareSpares();
        }
        EXPECT_GT(compared, 0) << "no copy became a spare; copies opened "
                               << Singletons::Get<mgrStatisticsMgr>().CopiesOpened() << ", spares " << ChartSpares::Spares();
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    }
}

TEST_F(ChartSparesTest, ACopyHeldOrWatchedOrOfAChangedChartIsNotReused)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const repLSC& chart = *charts[1];
    // A copy of the chart as play-out's search keeps it.
    const auto kept = [&](const QString& id) {
        table.SetAside(id);
        auto copy = chart.Clone(id);
        const auto made = table.TakeSetAside();
        return ChartSpares::Keep(std::move(copy), chart, made);
    };
    ASSERT_NE(dynamic_cast<const repSubLSC*>(chart.ElementPtr(1)), nullptr);
    ASSERT_NE(dynamic_cast<const repMessage*>(chart.ElementPtr(2)), nullptr);
    const QString id = QStringLiteral("LSC900");
    struct Case {
        const char* name;
        // Done while the copy is held; returns what is kept past its last
        // share (null: nothing).
        std::function<std::shared_ptr<void>(const std::shared_ptr<repLSC>&)> hold;
        bool kept;        // the copy waits as a spare when it goes
        bool ask;         // a copy is asked for while that is still kept
        bool whileHeld;   // and the spare is taken then (else it waits)
        bool afterwards;  // a copy asked for once it is let go is the spare
    };
    const auto element = [](int d) {
        return [d](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Element(d)); };
    };
    const Case cases[] = {
        {"nothing kept", [](const std::shared_ptr<repLSC>&) { return std::shared_ptr<void>(); }, true, true, true, true},
        {"a message kept", element(2), true, true, false, true},
        {"a message kept for a while", element(2), true, false, false, true},
        {"a construct kept for a while", element(1), true, false, false, true},
        {"a line kept for a while",
         [](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Instance(1)); }, true, false,
         false, true},
        {"a location kept",
         [](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Instance(1)->Location(1)); },
         false, true, false, false},
        {"a variable kept",
         [](const std::shared_ptr<repLSC>& copy) {
             for (int d = 1; d <= copy->Elements(); ++d) {
                 if (const auto message = std::dynamic_pointer_cast<repMessage>(copy->Element(d));
                     message && message->Variable())
                     return std::shared_ptr<void>(message->Variable());
             }
             return std::shared_ptr<void>();
         },
         false, true, false, false},
        {"the chart's cut kept",
         [](const std::shared_ptr<repLSC>& copy) {
             auto cut = std::make_shared<clsLSCCut>();
             cut->SetInitialCut(*copy);
             copy->SetCut(cut);
             return std::shared_ptr<void>(cut);
         },
         false, true, false, false},
        {"a window listening",
         [](const std::shared_ptr<repLSC>& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(copy.get(), &repLSC::LSCUpdated, listener.get(), [] {});
             return std::shared_ptr<void>(listener);
         },
         false, true, false, false},
        {"a line bound to an object",
         [](const std::shared_ptr<repLSC>& copy) {
             copy->InstancesChanged();
             return std::shared_ptr<void>();
         },
         true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::shared_ptr<void> held;
        {
            const auto copy = kept(id);
            held = c.hold(copy);
        }
        EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
        std::vector<std::shared_ptr<repVariable>> made;
        bool taken = false;
        if (c.ask) {
            taken = ChartSpares::Reuse(chart, id, made) != nullptr;
            EXPECT_EQ(taken, c.whileHeld);
        }
        held.reset();
        if (!taken)
            taken = ChartSpares::Reuse(chart, id, made) != nullptr;
        EXPECT_EQ(taken, c.afterwards);
    }

    // An element or a line held past its chart reads alike whether its
    // chart was kept as a spare or went: no chart, no lines, no construct,
    // no elements at the line's locations but those held too.
    const auto heldElement = [](const std::shared_ptr<ILSCElement>& element) {
        QString text;
        QTextStream out(&text);
        out << element->ID() << " owner " << constructID(element->OwnerSubLSC()) << " lines " << element->Instances();
        for (int k = 1; k <= element->Instances(); ++k)
            out << ' ' << lineText(element->Instance(k).get());
        if (const auto* message = dynamic_cast<const repMessage*>(element.get()))
            out << " root " << message->RootLSC() << " forbidden " << constructID(message->ForbiddenSubchart());
        if (const auto* construct = dynamic_cast<const repSubLSC*>(element.get()))
            out << " root " << construct->RootLSC() << " brother " << constructID(construct->PrevBrotherLSC())
                << " end " << (construct->ChartEnd() ? construct->ChartEnd()->OwnerPtr() == construct : false);
        return text;
    };
    const auto heldLine = [](const std::shared_ptr<repInstance>& line, const std::shared_ptr<ILSCElement>& element) {
        QString text;
        QTextStream out(&text);
        out << line->ID() << " chart " << line->LSC() << " locations " << line->Locations();
        for (int i = 1; i <= line->Locations(); ++i) {
            const auto& location = line->LocationRef(i);
            const ILSCElement* at = location->LSCElemPtr();
            out << ' ' << location->Order() << ':' << (at ? (at == element.get() ? "held" : "other") : "none") << ':'
                << (location->InstancePtr() == line.get());
        }
        return text;
    };
    const repLSC& looping = *charts[0];
    for (int d = 1; d <= looping.Elements(); ++d) {
        SCOPED_TRACE(d);
        ChartSpares::DropAll();
        std::shared_ptr<ILSCElement> fromSpare;
        std::shared_ptr<ILSCElement> fromGone;
        std::shared_ptr<repInstance> lineFromSpare;
        std::shared_ptr<repInstance> lineFromGone;
        {
            table.SetAside(id);
            auto copy = looping.Clone(id);
            table.TakeSetAside();
            const std::shared_ptr<repLSC> spare = keptCopy(looping, id);
            fromSpare = spare->Element(d);
            fromGone = copy->Element(d);
            lineFromSpare = spare->Instance(1 + d % spare->Instances());
            lineFromGone = copy->Instance(1 + d % copy->Instances());
        }
        EXPECT_EQ(ChartSpares::Spares(), 1u);
        EXPECT_EQ(heldElement(fromSpare).toStdString(), heldElement(fromGone).toStdString());
        EXPECT_EQ(heldLine(lineFromSpare, fromSpare).toStdString(), heldLine(lineFromGone, fromGone).toStdString());
    }

    // The chart changed since its copy was made: the spare is dropped.
    ChartSpares::DropAll();
    kept(id).reset();
    ASSERT_EQ(ChartSpares::Spares(), 1u);
    charts[1]->InstancesChanged();
    std::vector<std::shared_ptr<repVariable>> made;
    EXPECT_EQ(ChartSpares::Reuse(chart, id, made), nullptr);
    EXPECT_EQ(ChartSpares::Spares(), 0u);

    // A field of the chart's element changed: the spare takes it over.
    ChartSpares::DropAll();
    kept(id).reset();
    ASSERT_EQ(ChartSpares::Spares(), 1u);
    auto* message = dynamic_cast<repMessage*>(charts[1]->ElementPtr(2));
    ASSERT_NE(message, nullptr);
    message->SetTemperature(message->Temperature() == 1 ? 2 : 1);
    const auto reused = ChartSpares::Reuse(chart, id, made);
    ASSERT_NE(reused, nullptr);
    std::vector<std::shared_ptr<repVariable>> freshMade;
    EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*freshCopy(chart, id, freshMade), freshMade).toStdString());
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// Every field play-out changes on a copy's chart and its parts, changed on
// a copy that then goes: the spare set back reads as a fresh copy.
TEST_F(ChartSparesTest, WhatPlayOutChangesOnACopyIsSetBack)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC901");
    const auto each = [](repLSC& copy, const std::function<void(ILSCElement&)>& change) {
        for (const bool main : {true, false}) {
            for (int d = 1; d <= (main ? copy.Elements() : copy.Forbiddens()); ++d) {
                if (ILSCElement* element = main ? copy.ElementPtr(d) : copy.Forbidden(d).get())
                    change(*element);
            }
        }
    };
    struct Case {
        const char* name;
        std::function<void(repLSC&)> change;
    };
    const Case cases[] = {
        {"the chart's state, name and flags",
         [](repLSC& copy) {
             copy.SetExecState(4);
             copy.SetName(copy.Name() + QStringLiteral("(LSC77)"));
             copy.SetShowForbidden(!copy.ShowForbidden());
             copy.SetIsTraced(true);
             copy.SetID(QStringLiteral("LSC77"));
         }},
        {"the chart's cut",
         [](repLSC& copy) {
             auto cut = std::make_shared<clsLSCCut>();
             cut->SetInitialCut(copy);
             copy.SetCut(cut);
         }},
        {"every mark",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) { element.SetExecMode(Code(ExecMark::NextStep)); });
             for (int c = 1; c <= copy.Instances(); ++c)
                 copy.InstancePtr(c)->SetMark(ExecMark::Received);
         }},
        {"the loops' iterations",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* loop = dynamic_cast<repSubLSC*>(&element)) {
                     loop->SetIsActive(true);
                     loop->SetCurIteration(2);
                     loop->SetMaxIterations(3);
                     loop->SetActualIterations(1);
                     loop->SetAskAtEnd(true);
                     loop->SetHighlighted(1);
                 }
             });
         }},
        {"the variables' values and bindings, and the messages' values",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element)) {
                     if (const auto& variable = message->VariableRef()) {
                         variable->SetValue(QStringLiteral("played"));
                         variable->SetIsBound(!variable->IsBound());
                     }
                     message->ReComputeValue();
                     message->SetSymbolic(!message->Symbolic());
                 }
             });
         }},
        {"the variables' names, types and constancy",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element)) {
                     if (const auto& variable = message->VariableRef()) {
                         variable->SetNumberedName(9);
                         variable->SetAppType(nullptr);
                         variable->SetIsConstant(!variable->IsConstant());
                         variable->SetLSCID(QStringLiteral("LSC77"));
                     }
                 }
             });
         }},
        // A text over fixed characters has no storage, as a null text has
        // none: one of other characters, or none where the chart's has
        // some, is set back all the same.
        {"texts over fixed characters, and null texts",
         [&each](repLSC& copy) {
             copy.SetDescription(QStringLiteral("played"));
             copy.SetOrigID(QString());
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element))
                     message->SetLabel(message->StoredValue().isNull() ? QStringLiteral("played") : QString());
                 if (auto* construct = dynamic_cast<repSubLSC*>(&element)) {
                     construct->SetLoopTimes(construct->LoopTimes().isNull() ? QStringLiteral("9") : QString());
                     construct->SetName(QStringLiteral("played"));
                     construct->SetDescription(QStringLiteral("played"));
                 }
             });
         }},
        {"the conditions' sections",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* condition = dynamic_cast<repCondition*>(&element); condition && condition->Expression()) {
                     for (const auto& section : condition->Expression()->SectionList()) {
                         section->SetValue(QStringLiteral("7"));
                         section->SetShowClassName(true);
                         section->Kept().valid = true;
                         if (section->LHSVariable())
                             section->LHSVariable()->SetValue(QStringLiteral("7"));
                     }
                 }
             });
         }},
    };
    for (const auto& chart : {charts[0], charts[3], charts[4]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            {
                const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                c.change(*copy);
            }
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            expectSpareReadsAsFresh(*chart, id);
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A spare set back once and handed out again comes back, as it goes a
// second time, as a fresh copy: what that copy's life changed is set back,
// the links of its parts held elsewhere are made again, and a change of its
// chart since it was last set back is taken over. A copy whose lines
// changed is not set back.
TEST_F(ChartSparesTest, ASpareSetBackAgainReadsAsAFreshCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC906");
    // Every location of `chart`'s lines.
    const auto locations = [](const repLSC& chart) {
        std::vector<repInstLocation*> all;
        for (int c = 1; c <= chart.Instances(); ++c) {
            const repInstance* line = chart.InstancePtr(c);
            for (int i = 1; i <= line->Locations(); ++i)
                all.push_back(line->LocationRef(i).get());
        }
        return all;
    };
    const auto flip = [](repInstLocation* location) { location->SetTemperature(location->Temperature() == 1 ? 2 : 1); };
    // The variables of `chart`'s messages, each once, in the order of its
    // elements.
    const auto messageVariables = [](const repLSC& chart) {
        std::vector<std::shared_ptr<repVariable>> all;
        for (int d = 1; d <= chart.Elements(); ++d) {
            const auto* message = dynamic_cast<const repMessage*>(chart.ElementPtr(d));
            if (message && message->VariableRef()
                && std::find(all.begin(), all.end(), message->VariableRef()) == all.end())
                all.push_back(message->VariableRef());
        }
        return all;
    };
    // The chart's variables whose IDs were changed, with the IDs they had.
    std::vector<std::pair<std::shared_ptr<repVariable>, int>> renumbered;
    const auto renumber = [&renumbered](const std::shared_ptr<repVariable>& variable, int id) {
        renumbered.emplace_back(variable, variable->ID());
        variable->SetID(id);
    };
    const auto undoRenumbering = [&renumbered](repLSC&) {
        for (auto it = renumbered.rbegin(); it != renumbered.rend(); ++it)
            it->first->SetID(it->second);
        renumbered.clear();
    };
    // Whether the case's change could be made on the chart at hand (a
    // change it cannot make leaves the spare to be set back), and how many
    // charts took a change that must keep the spare from being set back.
    bool changed = true;
    int sharedVariables = 0;
    // The ID the chart's first line had before it was given another.
    QString movedLineID;
    const auto flipQuantification = [](repInstance& line) {
        line.SetQuantification(line.Quantification() == repInstance::kUniversal ? repInstance::kExistential
                                                                                 : repInstance::kUniversal);
    };
    // The construct given another kind, and the kind it had.
    repSubLSC* reKinded = nullptr;
    int reKindedFrom = 0;
    const auto reKind = [&](repLSC& chart) {
        for (int d = 1; d <= chart.Elements() && !reKinded; ++d) {
            reKinded = dynamic_cast<repSubLSC*>(chart.ElementPtr(d));
            if (reKinded) {
                reKindedFrom = reKinded->Kind();
                reKinded->SetKind(reKindedFrom == LSCKind::SubChart ? LSCKind::PreChart : LSCKind::SubChart);
            }
        }
        changed = reKinded != nullptr;
        return std::vector<std::shared_ptr<void>>{};
    };
    const auto undoReKind = [&](repLSC&) {
        if (reKinded)
            reKinded->SetKind(reKindedFrom);
        reKinded = nullptr;
    };
    // The chart's message moved to another line, and the line it came from.
    repMessage* movedMessage = nullptr;
    std::shared_ptr<repInstance> movedFrom;
    struct Case {
        const char* name;
        // Done on the copy in its second life, or on its chart; what it
        // returns is held past the copy's going and let go before the
        // spare is asked for.
        std::function<std::vector<std::shared_ptr<void>>(repLSC& copy, repLSC& chart)> change;
        // Undoes a change of the chart once the spare was compared.
        std::function<void(repLSC& chart)> undo;
        bool setBack;
    };
    const Case cases[] = {
        {"nothing changed", [](repLSC&, repLSC&) { return std::vector<std::shared_ptr<void>>{}; }, nullptr, true},
        {"every location's temperature on the copy",
         [&](repLSC& copy, repLSC&) {
             for (repInstLocation* location : locations(copy))
                 flip(location);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, true},
        {"every location's temperature on the chart",
         [&](repLSC&, repLSC& chart) {
             for (repInstLocation* location : locations(chart))
                 flip(location);
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) {
             for (repInstLocation* location : locations(chart))
                 flip(location);
         },
         true},
        {"a location's temperature on the chart, loaded again",
         [&](repLSC&, repLSC& chart) {
             repInstLocation* location = locations(chart).front();
             QDomDocument doc;
             const QDomElement saved = location->SaveXML(doc);
             saved.firstChildElement(QStringLiteral("Temperature"))
                 .firstChild()
                 .setNodeValue(QString::number(location->Temperature() == 1 ? 2 : 1));
             EXPECT_TRUE(location->LoadXML(saved, chart.Instance(1)).isEmpty());
             location->CompleteLoading(chart);
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { flip(locations(chart).front()); }, true},
        {"every mark",
         [](repLSC& copy, repLSC&) {
             for (int d = 1; d <= copy.Elements(); ++d)
                 copy.ElementPtr(d)->SetExecMode(Code(ExecMark::NextStep));
             for (int c = 1; c <= copy.Instances(); ++c)
                 copy.InstancePtr(c)->SetMark(ExecMark::Received);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, true},
        {"a line held as the copy went",
         [](repLSC& copy, repLSC&) { return std::vector<std::shared_ptr<void>>{copy.Instance(1)}; }, nullptr, true},
        {"every element and no line held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.push_back(copy.Element(d));
             return held;
         },
         nullptr, true},
        // A part links to its chart through the copy's parts guard as Clone
        // makes it; one linked by address has that link taken as the copy
        // goes and made again as the spare is set back.
        {"every element linked to the copy by address and held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 ILSCElement* element = copy.ElementPtr(d);
                 if (auto* message = dynamic_cast<repMessage*>(element))
                     message->SetRootLSC(&copy);
                 else if (auto* condition = dynamic_cast<repCondition*>(element))
                     condition->SetRootLSC(&copy);
                 else if (auto* construct = dynamic_cast<repSubLSC*>(element))
                     construct->SetRootLSC(&copy);
                 held.push_back(copy.Element(d));
             }
             return held;
         },
         nullptr, true},
        {"a message held as the copy went, whose chart's message comes from another line since",
         [&](repLSC& copy, repLSC& chart) {
             std::vector<std::shared_ptr<void>> held;
             for (int d = 1; d <= chart.Elements(); ++d) {
                 auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(d));
                 if (!message || !message->FromInstPtr() || chart.Instances() < 2)
                     continue;
                 held.push_back(copy.Element(d));
                 movedMessage = message;
                 movedFrom = message->FromInst();
                 message->SetFromInst(chart.Instance(chart.InstancePtr(1) == movedFrom.get() ? 2 : 1));
                 break;
             }
             return held;
         },
         [&](repLSC&) {
             if (movedMessage)
                 movedMessage->SetFromInst(movedFrom);
             movedMessage = nullptr;
             movedFrom.reset();
         },
         true},
        {"every line and element held as the copy went",
         [](repLSC& copy, repLSC&) {
             std::vector<std::shared_ptr<void>> held;
             for (int c = 1; c <= copy.Instances(); ++c)
                 held.push_back(copy.Instance(c));
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.push_back(copy.Element(d));
             return held;
         },
         nullptr, true},
        {"the chart's variables given new IDs, the same remainder by 64",
         [&](repLSC&, repLSC& chart) {
             const auto variables = messageVariables(chart);
             for (std::size_t k = 0; k < variables.size(); ++k)
                 renumber(variables[k], 6400 + 64 * static_cast<int>(k));
             return std::vector<std::shared_ptr<void>>{};
         },
         undoRenumbering, true},
        {"a message's variable on the chart given the ID of an earlier message's",
         [&](repLSC&, repLSC& chart) {
             const auto variables = messageVariables(chart);
             changed = variables.size() >= 2;
             if (changed) {
                 renumber(variables.back(), variables.front()->ID());
                 ++sharedVariables;
             }
             return std::vector<std::shared_ptr<void>>{};
         },
         undoRenumbering, false},
        {"a line of the copy bound to an object",
         [](repLSC& copy, repLSC&) {
             copy.InstancesChanged();
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        // A line's own fields are checked again only after one of its
        // chart's lines had one written.
        {"a line of the copy moved to another column",
         [](repLSC& copy, repLSC&) {
             copy.InstancePtr(1)->SetPosition(copy.Instances() + 5);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        {"a line of the copy given a forbidden object",
         [&](repLSC& copy, repLSC&) {
             const std::shared_ptr<IAppObject> object = copy.InstancePtr(1)->AppObject();
             changed = object != nullptr;
             if (changed)
                 copy.InstancePtr(1)->AddForbiddenObject(object);
             return std::vector<std::shared_ptr<void>>{};
         },
         nullptr, false},
        {"a line of the chart given another ID",
         [&](repLSC&, repLSC& chart) {
             movedLineID = chart.InstancePtr(1)->IDText();
             chart.InstancePtr(1)->SetID(QStringLiteral("9999"));
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { chart.InstancePtr(1)->SetID(movedLineID); }, false},
        // An element's kind is asked of it only until a reset passed every
        // check; a construct's kind, its own field, is read every time.
        {"a construct of the copy given another kind",
         [&](repLSC& copy, repLSC&) {
             auto held = reKind(copy);
             reKinded = nullptr;
             return held;
         },
         nullptr, false},
        {"a construct of the chart given another kind", [&](repLSC&, repLSC& chart) { return reKind(chart); },
         undoReKind, false},
        {"a line of the chart given the other quantification",
         [&](repLSC&, repLSC& chart) {
             flipQuantification(*chart.InstancePtr(1));
             return std::vector<std::shared_ptr<void>>{};
         },
         [&](repLSC& chart) { flipQuantification(*chart.InstancePtr(1)); }, true},
    };
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            keptCopy(*chart, id).reset();
            // The first life's spare is set back and goes again.
            // A copy goes after the list of the variables it made.
            std::vector<std::shared_ptr<repVariable>> made;
            auto copy = spareCopy(*chart, id, made);
            ASSERT_NE(copy, nullptr);
            made.clear();
            copy.reset();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            copy = spareCopy(*chart, id, made);
            ASSERT_NE(copy, nullptr);
            changed = true;
            std::vector<std::shared_ptr<void>> held = c.change(*copy, *chart);
            made.clear();
            copy.reset();
            held.clear();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            const auto reused = spareCopy(*chart, id, made);
            EXPECT_EQ(reused != nullptr, c.setBack || !changed);
            if (reused) {
                std::vector<std::shared_ptr<repVariable>> freshMade;
                EXPECT_EQ(fingerprint(*reused, made).toStdString(),
                          fingerprint(*freshCopy(*chart, id, freshMade), freshMade).toStdString());
            }
            if (c.undo)
                c.undo(*chart);
        }
    }
    EXPECT_GT(sharedVariables, 0);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message's value set back is the one a fresh copy's message takes: a
// plain message with a variable takes the variable's value, whatever text
// it held; a symbolic message, or one without a variable, the text of the
// chart's message.
TEST_F(ChartSparesTest, AMessageValueIsSetBackAsAFreshCopyTakesIt)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC902");
    repLSC& chart = *charts[0];
    std::vector<repMessage*> messages;
    int withVariable = 0;
    for (int d = 1; d <= chart.Elements(); ++d) {
        if (auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(d))) {
            messages.push_back(message);
            withVariable += message->VariableRef() ? 1 : 0;
        }
    }
    ASSERT_GT(withVariable, 0);
    ASSERT_LT(withVariable, static_cast<int>(messages.size()));
    struct Case {
        const char* name;
        bool symbolic;        // the chart's messages
        const char* variable; // the value of the chart's variables
    };
    const Case cases[] = {
        {"plain messages, their stored texts apart from their variables' values", false, "chart"},
        {"symbolic messages, their stored texts apart from their variables' values", true, "chart"},
        {"plain messages, variables of the copy's played value", false, "played"},
        {"symbolic messages, variables of the copy's played value", true, "played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        for (repMessage* message : messages) {
            message->SetSymbolic(c.symbolic);
            message->SetLabel(QStringLiteral("stored"));
            if (const auto& variable = message->VariableRef())
                variable->SetValue(QString::fromLatin1(c.variable));
        }
        {
            const std::shared_ptr<repLSC> copy = keptCopy(chart, id);
            for (int d = 1; d <= copy->Elements(); ++d) {
                if (auto* message = dynamic_cast<repMessage*>(copy->ElementPtr(d))) {
                    message->SetLabel(QStringLiteral("played"));
                    if (const auto& variable = message->VariableRef())
                        variable->SetValue(QStringLiteral("played"));
                }
            }
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        expectSpareReadsAsFresh(chart, id);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A spare is set back with its variables bound as play-out binds a fresh
// copy's before it searches it (the copy made, then BindConstants over its
// variables): constants, and the value of every message unless the message
// is symbolic and its property's type symbolic, in the main area or the
// forbidden one, whichever parts share the variable and in whatever order.
// Each chart's one copy has every variable's flag and value turned over
// while it is out; the spare set back then reads as the fresh copy bound,
// and the variable each case names has the flag the case gives. A chart
// with a method call keeps no spare: its copies are made afresh and bound
// by BindConstants, which binds its parameters by their types. A variable
// the table holds under the copy's ID for another chart is left unbound.
TEST_F(ChartSparesTest, ASpareSetBackIsBoundAsAFreshCopyIsBound)
{
    startInteracting(1);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const QString id = QStringLiteral("LSC904");
    // The display's Value takes symbolic values, the button's exact ones.
    const QString symbolicObject = bench::InteractingDisplayID(0);
    const QString exactObject = bench::InteractingButtonID(0);
    auto symbolicType = std::make_shared<repType>();
    symbolicType->SetIsSymbolic(true);
    bench::PanelObject(symbolicObject)->GetPropertyByID(1)->SetAppType(symbolicType);
    bench::PanelObject(exactObject)->GetPropertyByID(1)->SetAppType(std::make_shared<repType>());
    // The lamp's Switch(a of the symbolic type, b of an exact one).
    auto switchMethod = std::make_shared<repMethod>();
    switchMethod->SetID(1);
    switchMethod->SetName(QStringLiteral("Switch"));
    switchMethod->SetParams(2);
    switchMethod->SetParamType(1, symbolicType);
    switchMethod->SetParamType(2, std::make_shared<repType>());
    bench::PanelObject(bench::kInteractingLampID)->AddMethod(switchMethod);
    // A constant of another chart under the copy's ID, unbound.
    auto other = std::make_shared<repLSC>();
    other->SetID(id);
    auto otherConstant = table.GetNewVariable(*other);
    otherConstant->SetIsConstant(true);
    otherConstant->SetIsBound(false);

    using bench::ChartWriter;
    // A variable of the chart, unbound unless `bound`.
    const auto variable = [](ChartWriter& w, bool constant, bool bound = false) {
        auto made = ChartHooks::Get().SymbolTable().GetNewVariable(w.chart());
        made->SetValue(QStringLiteral("v%1").arg(made->ID()));
        made->SetIsConstant(constant);
        made->SetIsBound(bound);
        return made;
    };
    // A message from the User setting the object's Value to the variable's.
    const auto message = [](ChartWriter& w, const QString& objectID, const std::shared_ptr<repVariable>& value,
                            bool symbolic) { w.setVariable(bench::kUserID, objectID, value)->SetSymbolic(symbolic); };
    // A condition reading the variable.
    const auto condition = [&exactObject](ChartWriter& w, const std::shared_ptr<repVariable>& read) {
        const auto made = w.condition(exactObject, QStringLiteral("1"), Temperature::Cold);
        const auto section = made->Expression()->Section(1);
        section->SetSectionKind(repCondSection::kVariable);
        section->SetLHSVariable(read);
    };
    // A call of the lamp's Switch with the parameters.
    const auto call = [&switchMethod](ChartWriter& w, const std::shared_ptr<repVariable>& a,
                                      const std::shared_ptr<repVariable>& b) {
        auto made = std::make_shared<repMessage>();
        made->InitSelf(w.chart(), repMessage::kMethodCall, w.inst(bench::kUserID), w.inst(bench::kInteractingLampID),
                       nullptr, QString());
        auto info = std::make_shared<repMethodInfo>();
        info->SetAppObject(bench::PanelObject(bench::kInteractingLampID));
        info->SetMethod(switchMethod);
        info->SetParam(1, a);
        info->SetParam(2, b);
        made->SetMethodInfo(info);
        made->SetSymbolic(true);
        w.chart().AddElement(made, true);
    };
    using Build = std::function<std::shared_ptr<repVariable>(ChartWriter&)>;
    struct Case {
        const char* name;
        // Builds the chart; answers the variable whose flag is checked.
        Build build;
        bool bound;
        bool kept = true;
    };
    const Case cases[] = {
        {"a constant on a symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, true);
             message(w, symbolicObject, v, true);
             return v;
         },
         true},
        {"a constant only a condition reads",
         [&](ChartWriter& w) {
             auto v = variable(w, true);
             message(w, symbolicObject, variable(w, false), true);
             condition(w, v);
             return v;
         },
         true},
        {"a variable only a condition reads",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             condition(w, v);
             return v;
         },
         false},
        {"a plain message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, false);
             return v;
         },
         true},
        {"a symbolic message of an exact type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             return v;
         },
         false},
        {"a symbolic message of a symbolic type, bound in the chart",
         [&](ChartWriter& w) {
             auto v = variable(w, false, true);
             message(w, symbolicObject, v, true);
             return v;
         },
         true},
        {"a forbidden symbolic message of an exact type",
         [&](ChartWriter& w) {
             message(w, symbolicObject, variable(w, false), true);
             w.toForbidden();
             auto v = variable(w, false);
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a forbidden symbolic message of a symbolic type",
         [&](ChartWriter& w) {
             message(w, exactObject, variable(w, false), false);
             w.toForbidden();
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             return v;
         },
         false},
        {"read by a condition, then a plain message's value",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, variable(w, false), true);
             condition(w, v);
             message(w, exactObject, v, false);
             return v;
         },
         true},
        {"a value that may stay free, then a plain message's",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             message(w, exactObject, v, false);
             return v;
         },
         true},
        {"a plain message's value, then one that may stay free, then a condition's",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, v, false);
             message(w, symbolicObject, v, true);
             condition(w, v);
             return v;
         },
         true},
        {"free in the main area, bound by a forbidden message",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, symbolicObject, v, true);
             w.toForbidden();
             message(w, exactObject, v, true);
             return v;
         },
         true},
        {"a method call's parameter of an exact type (no spare)",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             call(w, variable(w, false), v);
             return v;
         },
         true, false},
        {"a method call's parameter of a symbolic type (no spare)",
         [&](ChartWriter& w) {
             auto v = variable(w, false);
             message(w, exactObject, variable(w, false), false);
             call(w, v, variable(w, false));
             return v;
         },
         false, false},
    };
    int number = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        ++number;
        ChartWriter writer(number, QStringLiteral("Bound%1").arg(number));
        const auto checked = c.build(writer);
        const auto chart = writer.take();
        // The copy's variable of the checked one's ID.
        const auto copied = [&checked](const std::vector<std::shared_ptr<repVariable>>& made) {
            for (const auto& each : made) {
                if (each->ID() == checked->ID())
                    return each;
            }
            return std::shared_ptr<repVariable>();
        };
        {
            // The copy goes after its list of variables, as play-out's do.
            std::shared_ptr<repLSC> copy;
            table.SetAside(id);
            auto clone = chart->Clone(id);
            const auto made = table.TakeSetAside();
            ASSERT_NE(copied(made), nullptr);
            copy = ChartSpares::Keep(std::move(clone), *chart, made);
            for (const auto& each : made) {
                each->SetIsBound(!each->IsBound());
                each->SetValue(QStringLiteral("played"));
            }
        }
        ASSERT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
        std::vector<std::shared_ptr<repVariable>> made;
        const auto reused = ChartSpares::Reuse(*chart, id, made);
        ASSERT_EQ(reused != nullptr, c.kept);
        std::vector<std::shared_ptr<repVariable>> freshMade;
        const auto fresh = freshCopy(*chart, id, freshMade);
        ASSERT_NE(copied(freshMade), nullptr);
        EXPECT_EQ(copied(freshMade)->IsBound(), c.bound);
        if (reused) {
            ASSERT_NE(copied(made), nullptr);
            EXPECT_EQ(copied(made)->IsBound(), c.bound);
            EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*fresh, freshMade).toStdString());
        }
        EXPECT_FALSE(otherConstant->IsBound());
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A copy shelved while some of its elements or lines were held elsewhere
// (as the record of steps holds the messages played) had those parts' links
// taken as the chart's going would take them, and the others left: it
// waits while any of them is held, and once the parts are let go, the
// spare set back reads as a fresh copy, whichever parts were held.
TEST_F(ChartSparesTest, ASpareWhosePartsWereHeldReadsAsAFreshCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC902");
    using Held = std::vector<std::shared_ptr<void>>;
    // The parts of a copy held for case `k`; empty when the copy has no
    // such part.
    struct Case {
        const char* name;
        std::function<Held(repLSC&, int)> hold;
    };
    const auto element = [](repLSC& copy, int k) -> std::shared_ptr<ILSCElement> {
        return k <= copy.Elements() ? copy.Element(k) : nullptr;
    };
    const Case cases[] = {
        {"an element",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             return held ? Held{held} : Held{};
         }},
        {"a forbidden element",
         [](repLSC& copy, int k) {
             const auto held = k <= copy.Forbiddens() ? copy.Forbidden(k) : nullptr;
             return held ? Held{held} : Held{};
         }},
        {"a line",
         [](repLSC& copy, int k) { return k <= copy.Instances() ? Held{copy.Instance(k)} : Held{}; }},
        {"an element and the lines it is on",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             if (!held)
                 return Held{};
             Held parts{held};
             for (int l = 1; l <= held->Instances(); ++l) {
                 if (auto line = held->Instance(l))
                     parts.push_back(line);
             }
             return parts;
         }},
        {"an element and the construct it is in",
         [&element](repLSC& copy, int k) {
             const auto held = element(copy, k);
             if (!held)
                 return Held{};
             Held parts{held};
             if (auto owner = held->OwnerSubLSC())
                 parts.push_back(owner);
             return parts;
         }},
        {"every other element and line",
         [](repLSC& copy, int k) {
             if (k > 2)
                 return Held{};
             Held parts;
             for (int d = k; d <= copy.Elements(); d += 2)
                 parts.push_back(copy.Element(d));
             for (int c = k; c <= copy.Instances(); c += 2)
                 parts.push_back(copy.Instance(c));
             return parts;
         }},
    };
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(k));
                ChartSpares::DropAll();
                Held held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.hold(*copy, k);
                    for (int d = 1; d <= copy->Elements(); ++d) {
                        if (ILSCElement* each = copy->ElementPtr(d))
                            each->SetExecMode(Code(ExecMark::NextStep));
                    }
                }
                if (held.empty())
                    break;
                ASSERT_EQ(ChartSpares::Spares(), 1u);
                std::vector<std::shared_ptr<repVariable>> made;
                EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
                // Let go one after another, from the first: the spare waits
                // while any of them is still held.
                while (held.size() > 1) {
                    held.erase(held.begin());
                    EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr) << held.size() << " still held";
                }
                held.clear();
                expectSpareReadsAsFresh(*chart, id);
            }
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A copy is kept as it goes only when each of its parts is held as Clone
// left it: a condition's expression or any of its sections, a line's
// locations or a variable held elsewhere as it goes let it go, wherever in
// the copy that part comes; an element or line held elsewhere leaves it
// waiting. Every part of each kind is tried in turn.
TEST_F(ChartSparesTest, APartHeldAsTheCopyGoesDecidesWhetherItIsKept)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC906");
    // The `k`th part of a kind in the copy (null past the last), and
    // whether a copy holding it as it goes is kept.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(repLSC&, int)> part;
        bool kept;
    };
    const auto sections = [](repLSC& copy) {
        std::vector<std::shared_ptr<void>> found;
        for (int d = 1; d <= copy.Elements(); ++d) {
            const auto condition = std::dynamic_pointer_cast<repCondition>(copy.Element(d));
            if (condition && condition->Expression()) {
                for (const auto& section : condition->Expression()->SectionList())
                    found.push_back(section);
            }
        }
        return found;
    };
    const auto nth = [](const std::vector<std::shared_ptr<void>>& parts, int k) {
        return k <= static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(k - 1)] : nullptr;
    };
    const Case cases[] = {
        {"a condition's expression",
         [&nth](repLSC& copy, int k) {
             std::vector<std::shared_ptr<void>> found;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 const auto condition = std::dynamic_pointer_cast<repCondition>(copy.Element(d));
                 if (condition && condition->Expression())
                     found.push_back(condition->Expression());
             }
             return nth(found, k);
         },
         false},
        {"a condition's section", [&](repLSC& copy, int k) { return nth(sections(copy), k); }, false},
        {"a line's locations",
         [](repLSC& copy, int k) -> std::shared_ptr<void> {
             return k <= copy.Instances() && copy.Instance(k)->Locations() > 0 ? copy.Instance(k)->Location(1)
                                                                              : nullptr;
         },
         false},
        {"a variable",
         [&nth](repLSC& copy, int k) {
             std::vector<std::shared_ptr<void>> found;
             for (int d = 1; d <= copy.Elements(); ++d) {
                 if (const auto message = std::dynamic_pointer_cast<repMessage>(copy.Element(d));
                     message && message->Variable())
                     found.push_back(message->Variable());
             }
             return nth(found, k);
         },
         false},
        {"an element", [](repLSC& copy, int k) -> std::shared_ptr<void> { return k <= copy.Elements() ? copy.Element(k) : nullptr; },
         true},
        {"a line", [](repLSC& copy, int k) -> std::shared_ptr<void> { return k <= copy.Instances() ? copy.Instance(k) : nullptr; },
         true},
    };
    for (const Case& c : cases) {
        int tried = 0;
        for (const auto& chart : charts) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(k));
                ChartSpares::DropAll();
                std::shared_ptr<void> held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.part(*copy, k);
                }
                if (!held)
                    break;
                ++tried;
                EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
                held.reset();
                std::vector<std::shared_ptr<repVariable>> made;
                EXPECT_EQ(ChartSpares::Reuse(*chart, id, made) != nullptr, c.kept);
            }
        }
        EXPECT_GT(tried, 0) << c.name;
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// What a part held past the copy's shelving leads to (a held message's
// variable, a held line's locations, a held condition's sections, a held
// construct's end marker) may be taken by its holder while the copy waits:
// the spare is not set back while any of that is still held, and reads as
// a fresh copy once it is let go.
TEST_F(ChartSparesTest, WhatAHeldPartLeadsToKeepsTheSpareWaiting)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC903");
    struct Held {
        std::shared_ptr<ILSCElement> element;
        std::shared_ptr<repInstance> line;
    };
    struct Case {
        const char* name;
        // The part of the copy held as it is shelved (none when the copy
        // has no such part), and what its holder takes through it then.
        std::function<Held(repLSC&)> pick;
        std::function<std::shared_ptr<void>(const Held&)> reach;
    };
    const auto firstElement = [](repLSC& copy, const std::function<bool(const std::shared_ptr<ILSCElement>&)>& fits) {
        for (int d = 1; d <= copy.Elements(); ++d) {
            if (auto element = copy.Element(d); element && fits(element))
                return Held{element, nullptr};
        }
        return Held{};
    };
    const auto sectionOf = [](const Held& held) -> std::shared_ptr<repCondSection> {
        const auto condition = std::dynamic_pointer_cast<repCondition>(held.element);
        if (!condition || !condition->Expression() || condition->Expression()->SectionList().empty())
            return nullptr;
        return condition->Expression()->SectionList().front();
    };
    const auto variableOf = [](const Held& held) -> std::shared_ptr<repVariable> {
        const auto message = std::dynamic_pointer_cast<repMessage>(held.element);
        return message ? message->Variable() : nullptr;
    };
    const auto endOf = [](const Held& held) -> std::shared_ptr<repSubChartEnd> {
        const auto construct = std::dynamic_pointer_cast<repSubLSC>(held.element);
        return construct ? construct->ChartEnd() : nullptr;
    };
    const Case cases[] = {
        {"a message's variable",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return variableOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return variableOf(held); }},
        {"a line's location",
         [](repLSC& copy) {
             for (int c = 1; c <= copy.Instances(); ++c) {
                 if (copy.Instance(c)->Locations() > 1)
                     return Held{nullptr, copy.Instance(c)};
             }
             return Held{};
         },
         [](const Held& held) -> std::shared_ptr<void> { return held.line->LocationRef(2); }},
        {"a condition's section",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return sectionOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return sectionOf(held); }},
        {"a construct's end",
         [&](repLSC& copy) { return firstElement(copy, [&](const auto& e) { return endOf(Held{e, nullptr}) != nullptr; }); },
         [&](const Held& held) -> std::shared_ptr<void> { return endOf(held); }},
    };
    for (const Case& c : cases) {
        int found = 0;
        for (const auto& chart : charts) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            Held held;
            {
                const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                held = c.pick(*copy);
            }
            if (!held.element && !held.line)
                continue;
            ++found;
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            auto taken = c.reach(held);
            ASSERT_NE(taken, nullptr);
            held = Held{};
            std::vector<std::shared_ptr<repVariable>> made;
            EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
            taken.reset();
            expectSpareReadsAsFresh(*chart, id);
        }
        EXPECT_GT(found, 0) << c.name;
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A chart's spares are found from the chart itself: a chart made where one
// went (at the same address) finds none of the spares of the one that went,
// a copy let go after its chart went is not kept, and a chart whose spares
// were dropped keeps new ones and finds them.
// A copy with something listening to one of its signals as it goes is not
// kept; one whose listeners all went or were disconnected before it went
// is.
TEST_F(ChartSparesTest, ACopyIsKeptOnlyWhenNothingListensAsItGoes)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC902");
    struct Case {
        const char* name;
        // Done while the copy is held; returns what is kept past its last
        // share (null: nothing).
        std::function<std::shared_ptr<QObject>(repLSC&)> listen;
        bool kept;
    };
    const Case cases[] = {
        {"nothing listening", [](repLSC&) { return std::shared_ptr<QObject>(); }, true},
        {"a listener to its centring",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &repLSC::LSCCentered, listener.get(), [] {});
             return listener;
         },
         false},
        {"a watcher of its going",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &QObject::destroyed, listener.get(), [] {});
             return listener;
         },
         false},
        {"a listener to its centring, disconnected",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             const auto connection = QObject::connect(&copy, &repLSC::LSCCentered, listener.get(), [] {});
             QObject::disconnect(connection);
             return listener;
         },
         true},
        {"a watcher of its going that went first",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &QObject::destroyed, listener.get(), [] {});
             return std::shared_ptr<QObject>();
         },
         true},
    };
    // Each case on a copy made afresh, and on a spare handed out again
    // after a case that kept it.
    for (const bool again : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (again ? " (spare handed out again)" : ""));
            ChartSpares::DropAll();
            std::vector<std::shared_ptr<repVariable>> made;
            if (again) {
                std::shared_ptr<repLSC> first;
                {
                    table.SetAside(id);
                    auto clone = chart.Clone(id);
                    const auto firstMade = table.TakeSetAside();
                    first = ChartSpares::Keep(std::move(clone), chart, firstMade);
                }
                first.reset();
                ASSERT_EQ(ChartSpares::Spares(), 1u);
            }
            std::shared_ptr<QObject> listener;
            {
                std::shared_ptr<repLSC> copy = again ? ChartSpares::Reuse(chart, id, made) : nullptr;
                // The variables handed out are held by the copy's parts alone,
                // as play-out leaves them.
                made.clear();
                if (!copy) {
                    ASSERT_FALSE(again);
                    table.SetAside(id);
                    auto clone = chart.Clone(id);
                    copy = ChartSpares::Keep(std::move(clone), chart, table.TakeSetAside());
                }
                listener = c.listen(*copy);
            }
            EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
            EXPECT_EQ(ChartSpares::Reuse(chart, id, made) != nullptr, c.kept);
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A spare whose shape no longer matches its chart's (a part of the copy
// changed while it was out, or the chart's element moved since the copy was
// made) is not set back: it goes, and the next copy is made afresh.
TEST_F(ChartSparesTest, ASpareOfAnotherShapeThanItsChartIsNotSetBack)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC903");
    ASSERT_NE(dynamic_cast<const repSubLSC*>(chart.ElementPtr(1)), nullptr);
    ASSERT_NE(dynamic_cast<const repMessage*>(chart.ElementPtr(2)), nullptr);
    // The locations of `copy` at its element `d`.
    const auto locationsAt = [](repLSC& copy, int d) {
        std::vector<repInstLocation*> at;
        for (int c = 1; c <= copy.Instances(); ++c) {
            const repInstance* line = copy.InstancePtr(c);
            for (int i = 1; i <= line->Locations(); ++i) {
                if (line->LocationRef(i)->LSCElemPtr() == copy.ElementPtr(d))
                    at.push_back(line->LocationRef(i).get());
            }
        }
        return at;
    };
    struct Case {
        const char* name;
        // Done on the copy (or its chart) while the copy is out.
        std::function<void(repLSC& copy)> change;
        // Undoes a change of the chart once the spare was asked for.
        std::function<void()> undo;
        bool setBack;
    };
    auto* message = static_cast<repMessage*>(chart.ElementPtr(2));
    const Case cases[] = {
        {"nothing changed", [](repLSC&) {}, nullptr, true},
        {"a message's ID on the copy",
         [](repLSC& copy) {
             auto* copied = static_cast<repMessage*>(copy.ElementPtr(2));
             copied->SetID(copied->ID() + 1000);
         },
         nullptr, false},
        {"a message's ID and its locations' on the copy",
         [&locationsAt](repLSC& copy) {
             auto* copied = static_cast<repMessage*>(copy.ElementPtr(2));
             for (repInstLocation* location : locationsAt(copy, 2))
                 location->SetLSCElemID(copied->ID() + 1000);
             copied->SetID(copied->ID() + 1000);
         },
         nullptr, false},
        {"the element a location of the copy is on",
         [&locationsAt](repLSC& copy) {
             const auto at = locationsAt(copy, 2);
             ASSERT_FALSE(at.empty());
             at.front()->SetLSCElem(copy.Element(1));
         },
         nullptr, false},
        {"the place of the chart's message",
         [message](repLSC&) { message->SetDisplayOrder(1); }, [message] { message->SetDisplayOrder(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        {
            table.SetAside(id);
            auto clone = chart.Clone(id);
            const auto copy = ChartSpares::Keep(std::move(clone), chart, table.TakeSetAside());
            c.change(*copy);
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        std::vector<std::shared_ptr<repVariable>> made;
        const auto reused = ChartSpares::Reuse(chart, id, made);
        EXPECT_EQ(reused != nullptr, c.setBack);
        EXPECT_EQ(ChartSpares::Spares(), 0u);
        if (c.undo)
            c.undo();
        if (reused) {
            std::vector<std::shared_ptr<repVariable>> freshMade;
            EXPECT_EQ(fingerprint(*reused, made).toStdString(),
                      fingerprint(*freshCopy(chart, id, freshMade), freshMade).toStdString());
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message held as its copy went is linked again, as the spare is set
// back, to the lines its chart's message names then, which may be others
// than those it was on.
TEST_F(ChartSparesTest, AHeldMessageIsLinkedAgainToTheLinesItsChartNames)
{
    const auto charts = startInteracting(5);
    repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC904");
    auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(2));
    ASSERT_NE(message, nullptr);
    ASSERT_GE(chart.Instances(), 2);
    const std::shared_ptr<repInstance> from = message->FromInst();
    const std::shared_ptr<repInstance> to = message->ToInst();
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // A line of the chart other than `line`.
    const auto other = [&chart](const std::shared_ptr<repInstance>& line) {
        return chart.Instance(chart.InstancePtr(1) == line.get() ? 2 : 1);
    };
    struct Case {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
    };
    const Case cases[] = {
        {"on the lines it was on", from, to},
        {"from another line", other(from), to},
        {"to another line", from, other(to)},
        {"between the lines it was on, the other way", to, from},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::shared_ptr<ILSCElement> held;
        {
            const std::shared_ptr<repLSC> copy = keptCopy(chart, id);
            held = copy->Element(2);
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        const auto* heldMessage = static_cast<const repMessage*>(held.get());
        EXPECT_EQ(heldMessage->FromInstPtr(), nullptr);
        EXPECT_EQ(heldMessage->ToInstPtr(), nullptr);
        held.reset();
        message->SetFromInst(c.from);
        message->SetToInst(c.to);
        expectSpareReadsAsFresh(chart, id);
        message->SetFromInst(from);
        message->SetToInst(to);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// While a spare waits, a part held past its shelving reads what it would
// read had the copy's chart gone: a held element keeps its links to the
// lines and constructs held too and loses every other, and a held line's
// locations keep only the held elements. Held lines and held elements are
// mixed in every way here, so a link kept or lost for the wrong kind of
// part shows.
TEST_F(ChartSparesTest, AHeldPartKeepsOnlyItsLinksToOtherHeldParts)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC905");
    struct Held {
        std::vector<std::shared_ptr<ILSCElement>> elements;
        std::vector<std::shared_ptr<repInstance>> lines;
    };
    // The parts held past the shelving for the message `message` of the
    // copy.
    struct Case {
        const char* name;
        std::function<Held(repLSC&, const std::shared_ptr<repMessage>&)> hold;
    };
    const Case cases[] = {
        {"the message alone", [](repLSC&, const auto& message) { return Held{{message}, {}}; }},
        {"the message and the line it is from",
         [](repLSC&, const auto& message) { return Held{{message}, {message->FromInst()}}; }},
        {"the message and the line it goes to",
         [](repLSC&, const auto& message) { return Held{{message}, {message->ToInst()}}; }},
        {"the message and both its lines",
         [](repLSC&, const auto& message) { return Held{{message}, {message->FromInst(), message->ToInst()}}; }},
        {"the message and its construct",
         [](repLSC&, const auto& message) {
             Held held{{message}, {}};
             if (auto owner = message->OwnerSubLSC())
                 held.elements.push_back(owner);
             return held;
         }},
        {"the line the message is from, alone",
         [](repLSC&, const auto& message) { return Held{{}, {message->FromInst()}}; }},
        {"the message, its construct, and every line",
         [](repLSC& copy, const auto& message) {
             Held held{{message}, {}};
             if (auto owner = message->OwnerSubLSC())
                 held.elements.push_back(owner);
             for (int c = 1; c <= copy.Instances(); ++c)
                 held.lines.push_back(copy.Instance(c));
             return held;
         }},
        {"every element and no line",
         [](repLSC& copy, const auto&) {
             Held held;
             for (int d = 1; d <= copy.Elements(); ++d)
                 held.elements.push_back(copy.Element(d));
             return held;
         }},
    };
    int constructs = 0;
    int compared = 0;
    for (const auto& chart : charts) {
        for (const Case& c : cases) {
            for (int d = 1; d <= chart->Elements(); ++d) {
                if (!dynamic_cast<const repMessage*>(chart->ElementPtr(d)))
                    continue;
                SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name + " " + std::to_string(d));
                ChartSpares::DropAll();
                Held held;
                {
                    const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                    held = c.hold(*copy, std::static_pointer_cast<repMessage>(copy->Element(d)));
                }
                ASSERT_EQ(ChartSpares::Spares(), 1u);
                const auto isHeld = [&held](const void* part) {
                    for (const auto& element : held.elements) {
                        if (element.get() == part)
                            return true;
                    }
                    for (const auto& line : held.lines) {
                        if (line.get() == part)
                            return true;
                    }
                    return false;
                };
                for (const auto& element : held.elements) {
                    const auto owner = element->OwnerSubLSC();
                    EXPECT_TRUE(!owner || isHeld(owner.get()));
                    if (const auto* message = dynamic_cast<const repMessage*>(element.get())) {
                        EXPECT_EQ(message->RootLSC(), nullptr);
                        EXPECT_TRUE(!message->FromInstPtr() || isHeld(message->FromInstPtr()));
                        EXPECT_TRUE(!message->ToInstPtr() || isHeld(message->ToInstPtr()));
                        const auto forbidden = message->ForbiddenSubchart();
                        EXPECT_TRUE(!forbidden || isHeld(forbidden.get()));
                        constructs += owner != nullptr;
                    }
                }
                // What each held part still reaches, from the original's
                // links: every link to a held part stays.
                for (const auto& element : held.elements) {
                    const auto* message = dynamic_cast<const repMessage*>(element.get());
                    const auto* original = message ? dynamic_cast<const repMessage*>(chart->ElementPtr(message->DisplayOrder())) : nullptr;
                    if (!original)
                        continue;
                    for (const auto& line : held.lines) {
                        if (original->FromInstPtr() && line->Position() == original->FromInstPtr()->Position()) {
                            EXPECT_EQ(message->FromInstPtr(), line.get());
                        }
                        if (original->ToInstPtr() && line->Position() == original->ToInstPtr()->Position()) {
                            EXPECT_EQ(message->ToInstPtr(), line.get());
                        }
                    }
                }
                for (const auto& line : held.lines) {
                    EXPECT_EQ(line->LSC(), nullptr);
                    for (int i = 1; i <= line->Locations(); ++i) {
                        const ILSCElement* element = line->LocationRef(i)->LSCElemPtr();
                        EXPECT_TRUE(!element || isHeld(element));
                        const auto& originalLocation = chart->InstancePtr(line->Position())->LocationRef(i);
                        const ILSCElement* originalElement = originalLocation->LSCElemPtr();
                        for (const auto& heldElement : held.elements) {
                            if (originalElement && heldElement->DisplayOrder() == originalElement->DisplayOrder()
                                && originalElement == chart->ElementPtr(originalElement->DisplayOrder())) {
                                EXPECT_EQ(element, heldElement.get());
                            }
                        }
                    }
                }
                held = Held{};
                expectSpareReadsAsFresh(*chart, id);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    EXPECT_GT(constructs, 0);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

TEST_F(ChartSparesTest, AChartFindsOnlyItsOwnSpares)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const QString id = QStringLiteral("LSC900");
    QDomDocument doc;
    const QDomElement saved = charts[0]->SaveXML(doc);
    const clsAssumptionList assumptions;
    // The charts are read into one room in turn, so that each is made where
    // the one before went.
    alignas(repLSC) unsigned char room[sizeof(repLSC)];
    const auto make = [&] {
        auto* chart = new (room) repLSC();
        EXPECT_EQ(chart->LoadXML(saved, *Singletons::Get<repRepository>().Application(), assumptions), QString());
        return chart;
    };
    const auto copyOf = [&](const repLSC& chart) {
        table.SetAside(id);
        auto copy = chart.Clone(id);
        const auto made = table.TakeSetAside();
        return ChartSpares::Keep(std::move(copy), chart, made);
    };
    enum class Then { Goes, CopyOutGoes, SparesDropped };
    struct Case {
        const char* name;
        Then then;
        std::size_t sparesBefore; // kept once the second chart's copy went
    };
    const Case cases[] = {
        {"the chart goes while its spare waits", Then::Goes, 1},
        {"the chart goes while its copy is out", Then::CopyOutGoes, 0},
        {"the chart's spares are dropped", Then::SparesDropped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        repLSC* chart = make();
        std::shared_ptr<repLSC> out = copyOf(*chart);
        std::vector<std::shared_ptr<repVariable>> made;
        if (c.then != Then::CopyOutGoes)
            out.reset();
        if (c.then == Then::SparesDropped) {
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            ChartSpares::DropAll();
        } else {
            chart->~repLSC();
            chart = make();
            ASSERT_EQ(static_cast<void*>(chart), static_cast<void*>(room));
        }
        // The copy of the chart that went is let go now: it goes.
        out.reset();
        EXPECT_EQ(ChartSpares::Spares(), c.sparesBefore);
        EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
        // The chart there now keeps a spare of its own, and finds it; the
        // spare of a chart that went is dropped as the first is kept.
        copyOf(*chart).reset();
        EXPECT_EQ(ChartSpares::Spares(), 1u);
        expectSpareReadsAsFresh(*chart, id);
        EXPECT_EQ(ChartSpares::Spares(), 0u);
        ChartSpares::DropAll();
        chart->~repLSC();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// The cut of a copy kept as a spare is kept with it, emptied, and the next
// copy of the chart starts from it made anew: it reads as a cut just made,
// and carried onto the copy it stands as a new cut carried there would,
// whether renewed first or renewed and carried in one (holding on to the
// locations it takes again). A cut watched as its copy goes is not kept
// (and nobody is told).
TEST_F(ChartSparesTest, TheCutKeptWithASpareIsMadeAnewForTheNextCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC907");
    const repLSC& chart = *charts[0];
    struct Case {
        const char* name;
        int moves;       // of the copy's cut past its messages, in order
        bool keeps;      // the copy's cut keeps answers, and was asked one
        bool watched;    // the copy's cut is watched as the copy goes
        bool inOne;      // renewed and carried in one (RenewCarried)
    };
    const Case cases[] = {
        {"at the chart's start", 0, false, false, false},
        {"moved past a message, keeping answers", 1, true, false, false},
        {"moved past two messages", 2, false, false, false},
        {"watched as the copy goes", 1, true, true, false},
        {"at the chart's start, renewed as carried", 0, false, false, true},
        {"moved past a message, keeping answers, renewed as carried", 1, true, false, true},
        {"moved past two messages, renewed as carried", 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        auto copy = keptCopy(chart, id);
        ASSERT_NE(copy, nullptr);
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(*copy);
        cut->SetKeepsAnswers(c.keeps);
        std::vector<const repMessage*> messages;
        for (int d = 1; d <= copy->Elements(); ++d) {
            if (const auto* message = dynamic_cast<const repMessage*>(copy->Element(d).get()))
                messages.push_back(message);
        }
        ASSERT_GE(messages.size(), static_cast<std::size_t>(c.moves));
        if (c.keeps)
            cut->MessageActor(*messages.front());
        for (int m = 0; m < c.moves; ++m)
            cut->Advance(*messages[static_cast<std::size_t>(m)]);
        bool watching = true;
        if (c.watched)
            cut->Watch(watching);
        const clsLSCCut* shelved = cut.get();
        copy->SetCut(cut);
        cut.reset();
        copy.reset();
        ASSERT_EQ(ChartSpares::Spares(), 1u);

        std::vector<std::shared_ptr<repVariable>> made;
        const auto spare = spareCopy(chart, id, made);
        ASSERT_NE(spare, nullptr);
        const auto justMade = std::make_shared<clsLSCCut>();
        const auto taken = ChartSpares::TakeCut(spare);
        EXPECT_TRUE(watching);
        ASSERT_EQ(taken != nullptr, !c.watched);
        if (!taken)
            continue;
        EXPECT_EQ(taken.get(), shelved);
        // Carried onto the copy from where the chart's copy stood, it stands
        // as a new cut carried there does.
        std::optional<clsLSCCut> start;
        std::optional<clsLSCCut> fresh;
        const auto carriedFrom = [&] {
            start.emplace();
            start->SetInitialCut(*spare);
            for (int m = 0; m < c.moves; ++m)
                start->Advance(*spare->GetElemByID(messages[static_cast<std::size_t>(m)]->ID()));
            fresh.emplace();
        };
        const auto expectCarried = [&] {
            EXPECT_EQ(taken->LSC(), spare.get());
            ASSERT_EQ(taken->Locations(), fresh->Locations());
            for (int i = 1; i <= fresh->Locations(); ++i)
                EXPECT_EQ(taken->Location(i), fresh->Location(i)) << "slot " << i;
            EXPECT_EQ(taken->MovedSlotsSince(justMade->Version()), ~0ULL);
            EXPECT_EQ(taken->Temperature(), fresh->Temperature());
        };
        if (c.inOne) {
            carriedFrom();
            // As a cut just made after `justMade` and carried: a later
            // version, nothing kept, keeping none, nothing watched.
            bool inPlace = false;
            bool freshInPlace = true;
            EXPECT_EQ(taken->RenewCarried(*spare, *start, &inPlace), fresh->SetCarriedCut(*spare, *start, &freshInPlace));
            EXPECT_EQ(inPlace, freshInPlace);
            EXPECT_GT(taken->Version(), justMade->Version());
            EXPECT_FALSE(taken->KeepsAnswers());
            EXPECT_TRUE(taken->Unwatched());
            expectCarried();
            EXPECT_EQ(ChartSpares::TakeCut(spare), nullptr);
            continue;
        }
        taken->Renew();
        // As a cut just made after `justMade`: the next version, nothing
        // read, nothing kept, nothing watched.
        EXPECT_EQ(taken->Version(), justMade->Version() + 1);
        EXPECT_EQ(taken->LSC(), nullptr);
        EXPECT_EQ(taken->Locations(), 0);
        EXPECT_FALSE(taken->KeepsAnswers());
        EXPECT_TRUE(taken->Unwatched());
        EXPECT_EQ(taken.use_count(), 1);
        // Taken once.
        EXPECT_EQ(ChartSpares::TakeCut(spare), nullptr);
        carriedFrom();
        EXPECT_EQ(taken->SetCarriedCut(*spare, *start), fresh->SetCarriedCut(*spare, *start));
        expectCarried();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message whose IDs name nothing in the application keeps their texts
// (and saves them): each copy set back again and again saves its messages
// as a fresh copy does.
TEST_F(ChartSparesTest, AMessagesTextsOfUnknownIDsAreAFreshCopys)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC900");
    const clsAssumptionList assumptions;
    // The messages of a copy as they are saved.
    const auto messagesSaved = [](const repLSC& chart) {
        QString text;
        QTextStream out(&text);
        for (int d = 1; d <= chart.Elements(); ++d) {
            const auto element = chart.Element(d);
            if (const auto* message = dynamic_cast<const repMessage*>(element.get())) {
                QDomDocument doc;
                doc.appendChild(message->SaveXML(doc));
                out << doc.toString();
            }
        }
        return text;
    };
    struct Case {
        const char* name;
        const char* field; // the first message's field given an unknown ID
        const char* text;
    };
    const Case cases[] = {
        {"no unknown ID", nullptr, nullptr},
        {"an unknown property", "ToProperty", "999"},
        {"an unknown variable", "VarID", "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        QDomDocument doc;
        QDomElement saved = charts[0]->SaveXML(doc);
        if (c.field) {
            QDomElement field = saved.elementsByTagName(QString::fromLatin1(c.field)).item(0).toElement();
            ASSERT_FALSE(field.isNull());
            while (field.hasChildNodes())
                field.removeChild(field.firstChild());
            field.appendChild(doc.createTextNode(QString::fromLatin1(c.text)));
        }
        repLSC chart;
        ASSERT_EQ(chart.LoadXML(saved, *Singletons::Get<repRepository>().Application(), assumptions), QString());
        if (c.field) {
            ASSERT_TRUE(messagesSaved(chart).contains(QString::fromLatin1(c.text)));
        }
        keptCopy(chart, id).reset();
        // Set back three times: the first reset finds the copy as Clone
        // made it, the later ones as the reset before left it.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            std::vector<std::shared_ptr<repVariable>> made;
            auto reused = spareCopy(chart, id, made);
            ASSERT_NE(reused, nullptr);
            std::vector<std::shared_ptr<repVariable>> freshMade;
            const auto fresh = freshCopy(chart, id, freshMade);
            EXPECT_EQ(messagesSaved(*reused).toStdString(), messagesSaved(*fresh).toStdString());
            EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*fresh, freshMade).toStdString());
            // Let go as play-out lets go of it: kept again.
            made.clear();
            reused.reset();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
        }
        ChartSpares::DropAll();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// Many copies of the charts out at once, more than the room kept for the
// shares handed out, let go in one order or another and handed out again,
// some set back from spares: each share is its copy's own, each copy goes
// or is kept as it goes, and the spares set back read as fresh copies.
TEST_F(ChartSparesTest, ManyCopiesOutAtOnceEachGoAsTheirOwn)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC904");
    enum class Order { AsMade, Reversed, Interleaved };
    struct Case {
        const char* name;
        int copies; // out at once, for each of the charts in turn
        Order order;
    };
    const Case cases[] = {
        {"a few, let go as made", 6, Order::AsMade},
        {"a few, let go last first", 6, Order::Reversed},
        {"many, let go as made", 150, Order::AsMade},
        {"many, let go last first", 150, Order::Reversed},
        {"many, let go every other first", 150, Order::Interleaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::vector<std::shared_ptr<repLSC>> out;
        const auto letGo = [&] {
            const std::size_t n = out.size();
            for (std::size_t k = 0; k < n; ++k) {
                std::size_t at = k;
                if (c.order == Order::Reversed)
                    at = n - 1 - k;
                else if (c.order == Order::Interleaved)
                    at = k < (n + 1) / 2 ? 2 * k : 2 * (k - (n + 1) / 2) + 1;
                ASSERT_EQ(out[at].use_count(), 1);
                out[at].reset();
            }
            out.clear();
        };
        for (int round = 0; round < 2; ++round) {
            for (const auto& chart : charts) {
                for (int k = 0; k < c.copies; ++k) {
                    std::vector<std::shared_ptr<repVariable>> variables;
                    auto copy = spareCopy(*chart, id, variables);
                    if (copy) {
                        // Set back from a spare (the second round's first
                        // copies): as a fresh copy.
                        EXPECT_EQ(round, 1);
                        std::vector<std::shared_ptr<repVariable>> freshMade;
                        EXPECT_EQ(fingerprint(*copy, variables).toStdString(),
                                  fingerprint(*freshCopy(*chart, id, freshMade), freshMade).toStdString());
                    } else {
                        copy = keptCopy(*chart, id);
                    }
                    out.push_back(std::move(copy));
                }
            }
            // Every copy out is its own, behind a share of its own.
            for (std::size_t k = 0; k < out.size(); ++k) {
                ASSERT_EQ(out[k].use_count(), 1);
                for (std::size_t j = 0; j < k; ++j)
                    ASSERT_NE(out[j].get(), out[k].get());
            }
            EXPECT_EQ(ChartSpares::Spares(), 0u);
            letGo();
            // Two of each chart's copies are kept; the others went.
            EXPECT_EQ(ChartSpares::Spares(), 2 * charts.size());
        }
        for (const auto& chart : charts)
            expectSpareReadsAsFresh(*chart, id);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

TEST_F(ChartSparesTest, EndingPlayOutDropsEverySpare)
{
    // Shown: hidden copies of these plain charts make no spares (they run
    // on one shared chart each).
    startInteracting(10, true);
    for (int e = 0; e < 20; ++e)
        press(bench::InteractingPress(e), QStringLiteral("p"));
    ASSERT_GT(ChartSpares::Spares(), 0u);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
    EXPECT_EQ(ChartSpares::Spares(), 0u);
}

TEST_F(ChartSparesTest, EveryCopyKeepsItsChartsIDAndNumberThroughOpeningSplitsSparesAndClosing)
{
    // Copies open on fresh clones and on spares set back, split off bound
    // copies (symbolic instances) and close: after every event each listed
    // copy's own chart ID and number are its chart's, the registry finds the
    // copy by that ID, and the next copy chart ID the registry offers
    // follows the numbers still held by the charts listed (so every copy
    // that closed gave back the number it held). The charts are shown: a
    // hidden copy of a plain chart runs on a chart shared with others,
    // which has an ID of its own.
    struct Case {
        const char* name;
        int charts; // interacting charts, 0 for a generated specification
        int seed;
        int events;
    };
    const Case cases[] = {
        {"interacting charts", 10, 0, 40},
        {"generated specification 3", 0, 3, 24},
        {"generated specification 5", 0, 5, 24},
        {"generated specification 13", 0, 13, 24},
        {"generated specification 21", 0, 21, 24},
    };
    const auto numberOf = [](const repLSC& chart) { return repRepository::RevRepIndex(elem_type::kChart, chart.ID()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            PlayoutFixture::TearDown();
            PlayoutFixture::SetUp();
        }
        const auto events = loadCharts(c.charts, c.seed, c.events);
        startPlayOut(true);
        const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        int seen = 0;
        for (const auto& [object, value] : events) {
            press(object, value);
            std::set<int> held;
            const auto checkCopy = [&](const clsLSCCopy& copy, bool traced) {
                ASSERT_TRUE(copy.ChartOf());
                const repLSC& chart = *copy.ChartOf();
                EXPECT_EQ(copy.ChartID(), chart.ID());
                EXPECT_EQ(copy.ChartNumber(), numberOf(chart)) << chart.ID().toStdString();
                const auto found = traced ? registry.GetTracedCopyByLSCID(copy.ChartID())
                                          : registry.GetLSCCopyByLSCID(copy.ChartID());
                EXPECT_EQ(found.get(), &chart) << chart.ID().toStdString();
                held.insert(numberOf(chart));
                ++seen;
            };
            for (int i = 1; i <= registry.Copies(); ++i)
                checkCopy(*registry.Copy(i), false);
            for (int i = 1; i <= registry.TracedCopies(); ++i)
                checkCopy(*registry.TracedCopy(i), true);
            for (int i = 1; i <= registry.UnivLSCs(); ++i)
                held.insert(numberOf(*registry.UnivLSC(i)));
            for (int i = 1; i <= registry.RegistLSCs(); ++i)
                held.insert(numberOf(*registry.RegistLSC(i)));
            int next = std::max(clsRunningCopies::kFirstCopyChart - 1, held.empty() ? 0 : *held.rbegin()) + 1;
            if (next >= clsRunningCopies::kFirstPlayedChart) {
                next = clsRunningCopies::kFirstCopyChart;
                while (held.contains(next))
                    ++next;
            }
            EXPECT_EQ(registry.NewCopyLSCID(), repRepository::RepIndex(elem_type::kChart, next));
        }
        EXPECT_GT(seen, 0);
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    }
}

} // namespace
} // namespace korrin::test
