#include "model/SpecificationCheck.h"
#include "model/SpecificationCheckParts.h"

#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "model/ChartHooks.h"
#include "model/ConstructRefs.h"
#include "model/IForbidden.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/NumberTexts.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repScenarioRec.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace korrin {

namespace spec_check {

// The most iterations a loop's count may give: play-out counts them in 16
// bits and reads a larger count as this many.
constexpr int kMaxLoopCount = 32767;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The IDs of one list met so far, in list order, each with the name of the
// item that has it.
class IdRegister {
public:
    explicit IdRegister(int expected) { m_names.reserve(expected); }
    // The name of the earlier item with the ID, or nullopt when it is the
    // first with it.
    std::optional<QString> Enter(const QString& id, const QString& name)
    {
        const auto it = m_names.constFind(id);
        if (it != m_names.constEnd())
            return it.value();
        m_names.insert(id, name);
        return std::nullopt;
    }

private:
    QHash<QString, QString> m_names;
};

QString sharedID(const char* kinds, const QString& first, const QString& second, const QString& id)
{
    return QStringLiteral("The %1 %2 and %3 have the same ID %4.")
        .arg(QLatin1String(kinds), quoted(first), quoted(second), id);
}

// `what` has the LSC ID `number`, which play-out keeps for itself. (Texts
// from the file go in with one arg call, so that a "%1" in them stays as
// it is.)
QString runTimeChartNumber(const QString& what, int number)
{
    return QStringLiteral("%1 %2, but LSC IDs from %3 up are kept for the copies that play-out makes.")
        .arg(what, QString::number(number), QString::number(repSpecification::kFirstRunTimeChart));
}

// The chart number of a chart ID, or nullopt for an ID of another kind.
std::optional<int> chartNumber(const QString& id)
{
    if (repRepository::ElemType(id) != elem_type::kChart)
        return std::nullopt;
    return repRepository::RevRepIndex(elem_type::kChart, id);
}

QString useCasesRefusal(const repSpecification& specification)
{
    IdRegister useCases(specification.UseCases());
    int charts = 0;
    for (int u = 1; u <= specification.UseCases(); ++u)
        charts += specification.UseCase(u)->LSCs();
    IdRegister chartIDs(charts);
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        const QString number = QString::number(repRepository::RevRepIndex(elem_type::kUseCase, useCase->ID()));
        if (const auto earlier = useCases.Enter(useCase->ID(), useCase->Name()))
            return sharedID("use cases", *earlier, useCase->Name(), number);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const repLSC& chart = *useCase->LSC(c);
            const int n = chartNumber(chart.IDText()).value_or(0);
            if (const auto earlier = chartIDs.Enter(chart.IDText(), chart.Name()))
                return sharedID("LSCs", *earlier, chart.Name(), QString::number(n));
            if (n >= repSpecification::kFirstRunTimeChart)
                return runTimeChartNumber(QStringLiteral("The LSC %1 has the ID").arg(quoted(chart.Name())), n);
        }
    }
    return QString();
}

QString variablesRefusal(const repSymbolTable& table)
{
    for (int i = 1; i <= table.Variables(); ++i) {
        const auto variable = table.Variable(i);
        if (!variable)
            continue;
        const std::optional<int> n = chartNumber(variable->LSCIDText());
        if (n && *n >= repSpecification::kFirstRunTimeChart)
            return runTimeChartNumber(QStringLiteral("The variable %1 (ID %2) belongs to the LSC with the ID")
                                          .arg(quoted(variable->Name()), QString::number(variable->ID())),
                                      *n);
    }
    return QString();
}

QString listsRefusal(const repSpecification& specification)
{
    IdRegister jumpStarts(specification.InitConfs());
    for (int i = 1; i <= specification.InitConfs(); ++i) {
        const auto jumpStart = specification.InitConf(i);
        if (const auto earlier = jumpStarts.Enter(jumpStart->ID(), jumpStart->Name()))
            return sharedID("jump starts", *earlier, jumpStart->Name(), jumpStart->ID());
    }
    IdRegister assumptions(specification.Assumptions());
    for (int i = 1; i <= specification.Assumptions(); ++i) {
        const auto assumption = specification.Assumption(i);
        if (const auto earlier = assumptions.Enter(assumption->ID(), assumption->Name()))
            return sharedID("default assumptions", *earlier, assumption->Name(), assumption->ID());
    }
    IdRegister records(specification.ScenarioRecs());
    for (int i = 1; i <= specification.ScenarioRecs(); ++i) {
        const auto record = specification.ScenarioRec(i);
        if (const auto earlier = records.Enter(record->ID(), record->Name()))
            return sharedID("scenario records", *earlier, record->Name(),
                            QString::number(repRepository::RevRepIndex(elem_type::kScenarioRecord, record->ID())));
    }
    return QString();
}

// --- one chart ----------------------------------------------------------------

// What an element is called in a refusal: "message", "loop", "forbidden
// condition" and so on.
QString kindName(const ILSCElement& element, bool forbidden)
{
    QString name;
    switch (element.ElemKind()) {
    case ElementKind::Message:
        name = QStringLiteral("message");
        break;
    case ElementKind::Condition:
        name = QStringLiteral("condition");
        break;
    case ElementKind::Assignment:
        name = QStringLiteral("assignment");
        break;
    case ElementKind::SubChart:
        name = static_cast<const repSubLSC&>(element).IsSubchart() ? QStringLiteral("subchart") : QStringLiteral("loop");
        break;
    case ElementKind::IfThen:
        name = QStringLiteral("if-then");
        break;
    case ElementKind::Else:
        name = QStringLiteral("else");
        break;
    case ElementKind::PreChart:
        name = QStringLiteral("prechart");
        break;
    case ElementKind::SubChartEnd:
        name = QStringLiteral("end marker");
        break;
    default:
        name = QStringLiteral("element");
        break;
    }
    return forbidden ? QStringLiteral("forbidden ") + name : name;
}

// Instances and elements share one space of IDs within a chart.
class ChartIds {
public:
    explicit ChartIds(const repLSC& chart) { m_kinds.reserve(chart.Instances() + chart.Elements() + chart.Forbiddens()); }
    // The refusal when the ID is taken already; empty otherwise.
    QString Enter(int id, const QString& kind)
    {
        const auto it = m_kinds.constFind(id);
        if (it == m_kinds.constEnd()) {
            m_kinds.insert(id, kind);
            return QString();
        }
        if (it.value() == kind)
            return QStringLiteral("two %1s have the same ID %2.").arg(kind).arg(id);
        return QStringLiteral("the %1 and the %2 have the same ID %3.").arg(it.value(), kind).arg(id);
    }

private:
    QHash<int, QString> m_kinds;
};

// Whether play-out, to match the message, reads its value from a variable
// or a function term that the message lacks. A message that sets a
// property is matched by its value (the property counts whether or not the
// application at hand has it); a forbidden message that forbids every
// message, or every message between its objects, is matched without it, and
// so is a message of the Clock.
bool lacksValueHolder(const repMessage& message, bool forbidden)
{
    const bool setsProperty = message.ToPropertyPtr() || !message.UnresolvedToProperty().isEmpty();
    if (!setsProperty || message.VariableRef() || message.FuncInfoPtr())
        return false;
    if (forbidden
        && (message.ForbiddenLevel() == ForbiddenLevel::AllMessages
            || message.ForbiddenLevel() == ForbiddenLevel::BetweenObjects))
        return false;
    const repInstance* sender = message.FromInstPtr();
    return !(sender && sender->FixedAppObject() == FixedObject::Clock);
}

QString messageRefusal(const repMessage& message, bool forbidden)
{
    const QString what = QStringLiteral("the %1 %2").arg(kindName(message, forbidden), QString::number(message.ID()));
    if (!message.UnresolvedFromInst().isEmpty())
        return QStringLiteral("%1 is sent by the instance %2, which the LSC does not hold.")
            .arg(what, message.UnresolvedFromInst());
    if (!message.UnresolvedToInst().isEmpty())
        return QStringLiteral("%1 is received by the instance %2, which the LSC does not hold.")
            .arg(what, message.UnresolvedToInst());
    // A symbolic message's value is its variable's or its function term's:
    // without either it has none. (A constant needs neither: see
    // GiveConstantsVariables.)
    if (message.Symbolic() && lacksValueHolder(message, forbidden)) {
        if (!message.UnresolvedVarID().isEmpty())
            return QStringLiteral("%1 names the variable %2, which the LSC does not have.")
                .arg(what, message.UnresolvedVarID());
        return QStringLiteral("%1 sets a property but has neither a variable nor a function term for its value.")
            .arg(what);
    }
    return QString();
}

// A time section is decided from its time variable alone: one that names
// no variable of the chart, or none at all, could never be decided.
QString timeSectionsRefusal(const repCondition& condition, bool forbidden)
{
    const auto& expression = condition.Expression();
    if (!expression)
        return QString();
    for (const auto& section : expression->SectionList()) {
        if (!section || section->SectionKind() != repCondSection::kTime || section->LHSVariable())
            continue;
        const QString what =
            QStringLiteral("the %1 %2").arg(kindName(condition, forbidden), QString::number(condition.ID()));
        if (section->UnresolvedLHSVarID().isEmpty())
            return QStringLiteral("%1 has a time constraint without a time variable.").arg(what);
        return QStringLiteral("%1 measures time from the variable %2, which the LSC does not have.")
            .arg(what, section->UnresolvedLHSVarID());
    }
    return QString();
}

QString loopRefusal(const repSubLSC& construct)
{
    const std::optional<double> count = numbers::WholeNumberOf(construct.LoopTimesText().trimmed());
    if (!count || (*count >= 0 && *count <= kMaxLoopCount))
        return QString();
    return QStringLiteral("the %1 %2 is to run %3 times; a loop runs 0 to %4 times.")
        .arg(kindName(construct, false), QString::number(construct.ID()), construct.LoopTimesText().trimmed(),
             QString::number(kMaxLoopCount));
}

// The entries of the element's instance list that named no instance of its
// chart when it was read; nullptr for a kind without a list.
const QStringList* unresolvedInstances(const ILSCElement& element)
{
    switch (element.ElemKind()) {
    case ElementKind::SubChart:
    case ElementKind::IfThen:
    case ElementKind::Else:
    case ElementKind::PreChart:
        return &static_cast<const repSubLSC&>(element).UnresolvedInstances();
    case ElementKind::Condition: {
        const auto* condition = dynamic_cast<const repCondition*>(&element);
        return condition ? &condition->UnresolvedInstances() : nullptr;
    }
    case ElementKind::Assignment: {
        const auto* assignment = dynamic_cast<const repAssignment*>(&element);
        return assignment ? &assignment->UnresolvedInstances() : nullptr;
    }
    default:
        return nullptr;
    }
}

// An entry of an instance list as a refusal shows it.
QString entryText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("\"\"") : text;
}

// The construct references the element was read with that named no
// construct of its chart; nullptr for a kind that holds none, and when each
// named one. The check may mend them.
UnresolvedConstructRefs* unresolvedConstructs(const ILSCElement& element)
{
    switch (element.ElemKind()) {
    case ElementKind::SubChart:
    case ElementKind::IfThen:
    case ElementKind::Else:
    case ElementKind::PreChart:
        return static_cast<const repSubLSC&>(element).UnresolvedConstructs();
    case ElementKind::Message: {
        const auto* message = dynamic_cast<const repMessage*>(&element);
        return message ? message->UnresolvedConstructs() : nullptr;
    }
    case ElementKind::Condition: {
        const auto* condition = dynamic_cast<const repCondition*>(&element);
        return condition ? condition->UnresolvedConstructs() : nullptr;
    }
    case ElementKind::Assignment: {
        const auto* assignment = dynamic_cast<const repAssignment*>(&element);
        return assignment ? assignment->UnresolvedConstructs() : nullptr;
    }
    default:
        return nullptr;
    }
}

QString constructRefsRefusal(const ILSCElement& element, bool forbidden)
{
    const UnresolvedConstructRefs* refs = unresolvedConstructs(element);
    if (!refs || !refs->Any())
        return QString();
    const QString what = QStringLiteral("the %1 %2").arg(kindName(element, forbidden), QString::number(element.ID()));
    if (refs->owner)
        return QStringLiteral("%1 belongs to the construct %2, which the LSC does not hold.")
            .arg(what, entryText(*refs->owner));
    if (refs->ifThen)
        return QStringLiteral("%1 follows the if-then %2, which the LSC does not hold.").arg(what, entryText(*refs->ifThen));
    return QStringLiteral("%1 is scoped to the construct %2, which the LSC does not hold.")
        .arg(what, entryText(*refs->scope));
}

QString elementRefusal(const ILSCElement& element, bool forbidden)
{
    if (QString problem = constructRefsRefusal(element, forbidden); !problem.isEmpty())
        return problem;
    if (const QStringList* unresolved = unresolvedInstances(element); unresolved && !unresolved->isEmpty())
        return QStringLiteral("the %1 %2 spans the instance %3, which the LSC does not hold.")
            .arg(kindName(element, forbidden), QString::number(element.ID()), entryText(unresolved->first()));
    switch (element.ElemKind()) {
    case ElementKind::Message: {
        const auto* message = dynamic_cast<const repMessage*>(&element);
        return message ? messageRefusal(*message, forbidden) : QString();
    }
    case ElementKind::Condition: {
        const auto* condition = dynamic_cast<const repCondition*>(&element);
        return condition ? timeSectionsRefusal(*condition, forbidden) : QString();
    }
    case ElementKind::SubChart:
        return loopRefusal(static_cast<const repSubLSC&>(element));
    default:
        return QString();
    }
}

// The prechart is the LSC's first element: play-out, play-in and the
// drawing know it there alone.
QString preChartRefusal(const repLSC& chart)
{
    for (int d = 2; d <= chart.Elements(); ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        if (element && element->ElemKind() == ElementKind::PreChart)
            return QStringLiteral("the prechart %1 stands at %2 in the LSC's order; a prechart is the LSC's first "
                                  "element.")
                .arg(QString::number(element->ID()), QString::number(d));
    }
    return QString();
}

QString chartProblem(const repLSC& chart)
{
    ChartIds ids(chart);
    for (int c = 1; c <= chart.Instances(); ++c) {
        if (const repInstance* instance = chart.InstancePtr(c)) {
            if (QString problem = ids.Enter(instance->ID(), QStringLiteral("instance")); !problem.isEmpty())
                return problem;
        }
    }
    for (const bool forbidden : {false, true}) {
        const int count = forbidden ? chart.Forbiddens() : chart.Elements();
        for (int d = 1; d <= count; ++d) {
            const ILSCElement* element = forbidden ? chart.ForbiddenPtr(d) : chart.ElementPtr(d);
            if (!element)
                continue;
            if (QString problem = ids.Enter(element->ID(), kindName(*element, forbidden)); !problem.isEmpty())
                return problem;
            if (QString problem = elementRefusal(*element, forbidden); !problem.isEmpty())
                return problem;
        }
    }
    if (QString problem = preChartRefusal(chart); !problem.isEmpty())
        return problem;
    // Every element location found its element when the chart was read.
    for (int c = 1; c <= chart.Instances(); ++c) {
        const repInstance* instance = chart.InstancePtr(c);
        for (int l = 1; instance && l <= instance->Locations(); ++l) {
            const repInstLocation& location = *instance->LocationRef(l);
            if (location.LocationKind() == repInstLocation::kElement && !location.LSCElemPtr())
                return QStringLiteral("the instance %1 has a location on the element %2, which the LSC does not hold.")
                    .arg(instance->IDText(), QString::number(location.LSCElemID()));
        }
    }
    return QString();
}

QString chartLabel(const repLSC& chart)
{
    return QStringLiteral("LSC %1 (ID %2)")
        .arg(quoted(chart.Name()), QString::number(chartNumber(chart.IDText()).value_or(0)));
}

// An end marker that does not end the construct open at its place, an else
// that is not an if-then's, a forbidden element scoped to the prechart as
// to a subchart. A construct play-in is still recording has its end
// marker outside the order and passes.
QString constructShapeProblem(const repLSC& chart)
{
    // A construct play-in records into has its end marker outside the
    // order until it is closed; any other construct has its end in it.
    const auto recorded = [&chart](const repSubLSC& construct) {
        const repSubChartEnd* end = construct.ChartEndPtr();
        return (!end || chart.ElementPtr(end->DisplayOrder()) != end) && ChartHooks::Get().IsSubLSCActive(construct);
    };
    std::vector<const repSubLSC*> open;
    for (int d = 1; d <= chart.Elements(); ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        if (!element)
            continue;
        if (element->ElemKind() == ElementKind::SubChartEnd) {
            const std::shared_ptr<repSubLSC> ended = element->OwnerSubLSC();
            // Constructs still being recorded, whose ends are not in the
            // order, close with their enclosing ones.
            while (!open.empty() && open.back() != ended.get() && recorded(*open.back()))
                open.pop_back();
            if (!ended || open.empty() || open.back() != ended.get()) {
                const QString which =
                    ended ? QStringLiteral("the end of the %1 %2").arg(kindName(*ended, false), QString::number(ended->ID()))
                          : QStringLiteral("the end marker %1").arg(element->ID());
                return QStringLiteral("%1 at display order %2 does not end the construct open there.").arg(which).arg(d);
            }
            open.pop_back();
            continue;
        }
        if (!LSCKind::IsSubLSCKind(element->ElemKind()))
            continue;
        const auto* construct = static_cast<const repSubLSC*>(element);
        if (construct->Kind() == LSCKind::Else) {
            const std::shared_ptr<repSubLSC> ifThen = construct->PrevBrotherLSC();
            const QString what = QStringLiteral("the else %1").arg(construct->ID());
            if (ifThen && ifThen->Kind() != LSCKind::IfThen)
                return QStringLiteral("%1 follows the %2 %3, which is not an if-then.")
                    .arg(what, kindName(*ifThen, false), QString::number(ifThen->ID()));
            const repSubChartEnd* end = ifThen ? ifThen->ChartEndPtr() : nullptr;
            if (ifThen && (!end || end->DisplayOrder() + 1 != construct->DisplayOrder()))
                return QStringLiteral("%1 does not stand right after the end of its if-then %2.")
                    .arg(what, QString::number(ifThen->ID()));
        }
        open.push_back(construct);
    }
    for (const repSubLSC* construct : open)
        if (!recorded(*construct))
            return QStringLiteral("the %1 %2 has no end in the LSC.")
                .arg(kindName(*construct, false), QString::number(construct->ID()));
    for (int d = 1; d <= chart.Forbiddens(); ++d) {
        const ILSCElement* element = chart.ForbiddenPtr(d);
        const auto* forbidden = dynamic_cast<const IForbidden*>(element);
        if (!forbidden || forbidden->ForbiddenScope() != ForbiddenScope::SubChart)
            continue;
        if (const auto scope = forbidden->ForbiddenSubchart(); scope && scope->Kind() == LSCKind::PreChart)
            return QStringLiteral("the %1 %2 is scoped to the prechart %3 as to a subchart; its scope is the "
                                  "Prechart.")
                .arg(kindName(*element, true), QString::number(element->ID()), QString::number(scope->ID()));
    }
    return QString();
}

} // namespace spec_check

using namespace spec_check;

QString SpecificationCheck::RepairLine(const Repair& repair)
{
    return (repair.chart ? chartLabel(*repair.chart) : QStringLiteral("LSC")) + QStringLiteral(": ") + repair.what;
}

QString SpecificationCheck::ChartRefusal(const repLSC& chart)
{
    QString problem = chartProblem(chart);
    if (problem.isEmpty())
        problem = constructShapeProblem(chart);
    if (problem.isEmpty())
        return problem;
    return chartLabel(chart) + QStringLiteral(": ") + problem;
}

QString SpecificationCheck::Refusal(const repSpecification& specification)
{
    QString refusal = useCasesRefusal(specification);
    if (refusal.isEmpty())
        refusal = variablesRefusal(specification.SymbolTable());
    if (refusal.isEmpty())
        refusal = listsRefusal(specification);
    for (int u = 1; refusal.isEmpty() && u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; refusal.isEmpty() && c <= useCase->LSCs(); ++c)
            refusal = ChartRefusal(*useCase->LSC(c));
    }
    return refusal;
}

} // namespace korrin
