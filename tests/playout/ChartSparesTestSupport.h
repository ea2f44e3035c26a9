// The fixture of the spare copies' tests: a copy read into a text with
// every field of the chart, its lines and their locations, each element of
// each kind, the conditions' sections and the variables in the order made;
// fresh, kept and spare copies made as play-out's search makes them; and
// the specifications played through many whole copies. The helpers stand
// in a namespace of their own: other tests have helpers of the same names.
#pragma once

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

namespace korrin::test::chart_spares {

// Every variable of a copy by its place in the list the copy made.
inline QString variableText(const std::shared_ptr<repVariable>& variable,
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

inline int constructID(const std::shared_ptr<repSubLSC>& construct)
{
    return construct ? construct->ID() : -1;
}

inline QString lineText(const repInstance* line)
{
    return line ? QStringLiteral("%1@%2").arg(line->ID()).arg(line->Position()) : QStringLiteral("-");
}

// What can be read of a copy and its variables, as a text.
inline QString fingerprint(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& made)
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
inline std::shared_ptr<repLSC> freshCopy(const repLSC& chart, const QString& id, std::vector<std::shared_ptr<repVariable>>& made)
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
inline std::shared_ptr<repLSC> keptCopy(const repLSC& chart, const QString& id)
{
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    table.SetAside(id);
    auto clone = chart.Clone(id);
    const auto made = table.TakeSetAside();
    return ChartSpares::Keep(std::move(clone), chart, made);
}

// A spare of `chart` set back under `id` (null when none is kept), its
// variables bound as the search takes it: by the spare's own reset.
inline std::shared_ptr<repLSC> spareCopy(const repLSC& chart, const QString& id, std::vector<std::shared_ptr<repVariable>>& made)
{
    return ChartSpares::Reuse(chart, id, made);
}

// The spare of `chart` kept now, set back under `id`, reads as a fresh copy
// of `chart` under that ID.
inline void expectSpareReadsAsFresh(const repLSC& chart, const QString& id)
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

} // namespace korrin::test::chart_spares
