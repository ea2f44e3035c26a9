// The repairs the loader makes to what older files and older writers left:
// free IDs, lifelines that are gone, owners, ends' rows, preCharts' places
// and constants' variables, each told in a line of its own.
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

using namespace spec_check;

namespace {

// The concrete element behind the interface takes the ID.
bool setElementID(ILSCElement& element, int id)
{
    if (auto* message = dynamic_cast<repMessage*>(&element))
        message->SetID(id);
    else if (auto* condition = dynamic_cast<repCondition*>(&element))
        condition->SetID(id);
    else if (auto* assignment = dynamic_cast<repAssignment*>(&element))
        assignment->SetID(id);
    else if (auto* construct = dynamic_cast<repSubLSC*>(&element))
        construct->SetID(id);
    else if (auto* end = dynamic_cast<repSubChartEnd*>(&element))
        end->SetID(id);
    else
        return false;
    return true;
}

// The IDs of a chart's instances and elements, and the next one free.
class TakenIds {
public:
    void Take(int id)
    {
        m_taken.insert(id);
        m_largest = std::max(m_largest, id);
    }
    // The ID above every ID taken, as the editor gives its next one, while
    // that leaves the chart's last ID free: the editor warns at every save
    // of a chart that holds it. Else the smallest free one; 0 when none is
    // left.
    int Next()
    {
        if (const int above = std::max(m_largest + 1, 1); above < repLSC::kMaxElemID)
            return above;
        for (int id = 1; id <= repLSC::kMaxElemID; ++id) {
            if (!m_taken.contains(id))
                return id;
        }
        return 0;
    }

private:
    QSet<int> m_taken;
    int m_largest = 0;
};

std::vector<SpecificationCheck::Repair> giveElementsFreeIDs(repLSC& chart)
{
    QHash<int, int> lines;
    TakenIds taken;
    for (int c = 1; c <= chart.Instances(); ++c) {
        if (const repInstance* instance = chart.InstancePtr(c)) {
            ++lines[instance->ID()];
            taken.Take(instance->ID());
        }
    }
    if (lines.isEmpty())
        return {};
    QHash<int, int> elements;
    std::vector<ILSCElement*> sharing;
    for (int d = 1; d <= chart.Elements(); ++d) {
        ILSCElement* element = chart.ElementPtr(d);
        if (!element)
            continue;
        ++elements[element->ID()];
        taken.Take(element->ID());
        if (lines.contains(element->ID()))
            sharing.push_back(element);
    }
    if (sharing.empty())
        return {};
    QSet<int> forbidden;
    for (int d = 1; d <= chart.Forbiddens(); ++d) {
        if (const ILSCElement* element = chart.ForbiddenPtr(d)) {
            forbidden.insert(element->ID());
            taken.Take(element->ID());
        }
    }
    std::vector<SpecificationCheck::Repair> given;
    for (ILSCElement* element : sharing) {
        const int id = element->ID();
        if (lines.value(id) != 1 || elements.value(id) != 1 || forbidden.contains(id))
            continue;
        const int free = taken.Next();
        if (free == 0 || !setElementID(*element, free))
            continue;
        taken.Take(free);
        // The element's locations were resolved when the chart was read;
        // they name it by its new ID from now on.
        for (int c = 1; c <= chart.Instances(); ++c) {
            const repInstance* instance = chart.InstancePtr(c);
            for (int l = 1; instance && l <= instance->Locations(); ++l) {
                const auto& location = instance->LocationRef(l);
                if (location->LocationKind() == repInstLocation::kElement && location->LSCElemPtr() == element)
                    location->SetLSCElemID(free);
            }
        }
        given.push_back({&chart, QStringLiteral("the %1 %2 now has the ID %3.")
                                     .arg(kindName(*element, false), QString::number(id), QString::number(free))});
    }
    if (!given.empty()) {
        // Each line finds its locations by element ID afresh.
        for (int c = 1; c <= chart.Instances(); ++c) {
            if (repInstance* instance = chart.InstancePtr(c))
                instance->CompleteLoadingLocations(chart);
        }
    }
    return given;
}

// The ID an entry of an instance list names, when it is written as the
// program writes an instance's ID.
std::optional<int> writtenInstanceID(const QString& text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id < 1 || id > repLSC::kMaxElemID || text != QString::number(id))
        return std::nullopt;
    return id;
}

// "the instance 6" or "the instances 6, 9".
QString instancesText(const QStringList& entries)
{
    return (entries.size() == 1 ? QStringLiteral("the instance ") : QStringLiteral("the instances "))
        + entries.join(QStringLiteral(", "));
}

// The entries of the construct's unresolved list that name `id`, dropped.
QStringList dropEntries(repSubLSC& construct, int id)
{
    QStringList dropped;
    for (const QString& text : construct.UnresolvedInstances()) {
        if (writtenInstanceID(text) == id)
            dropped << text;
    }
    for (const QString& text : dropped)
        construct.DropUnresolvedInstance(text);
    return dropped;
}

// Calls `visit` with each construct around the assignment, innermost
// first, an else's if-then in its place (an else's entries stand in its
// if-then's list); stops when `visit` answers false.
template <class Visit>
void forConstructsAround(const repAssignment& assignment, Visit visit)
{
    std::shared_ptr<repSubLSC> owner = assignment.OwnerSubLSC();
    for (int hops = 0; owner && hops < repSubLSC::kMaxOwnerHops; ++hops) {
        if (owner->Kind() == LSCKind::Else && owner->PrevBrotherLSC())
            owner = owner->PrevBrotherLSC();
        if (!visit(*owner))
            return;
        owner = owner->OwnerSubLSC();
    }
}

// Whether the assignment's entry `text` has the shape the program left
// when a lifeline was deleted while the Assignment dialog held it: every
// construct around the assignment took the entry from it (an else's stands
// in its if-then's list), as placing the assignment made them.
bool leftByDeletedLifeline(const repAssignment& assignment, const QString& text)
{
    if (const UnresolvedConstructRefs* refs = assignment.UnresolvedConstructs(); refs && refs->owner)
        return false;
    bool everyOne = true;
    forConstructsAround(assignment, [&](const repSubLSC& construct) {
        everyOne = construct.UnresolvedInstances().contains(text);
        return everyOne;
    });
    return everyOne;
}

std::vector<SpecificationCheck::Repair> dropMissingLifelines(repLSC& chart)
{
    // The elements that lost entries, in the order first met, with them.
    std::vector<std::pair<const ILSCElement*, QStringList>> lost;
    auto note = [&lost](const ILSCElement& element, const QStringList& entries) {
        for (auto& [held, texts] : lost) {
            if (held == &element) {
                texts << entries;
                return;
            }
        }
        lost.emplace_back(&element, entries);
    };
    for (int d = 1; d <= chart.Elements(); ++d) {
        ILSCElement* element = chart.ElementPtr(d);
        auto* assignment = element && element->ElemKind() == ElementKind::Assignment
                               ? dynamic_cast<repAssignment*>(element)
                               : nullptr;
        if (!assignment || assignment->UnresolvedInstances().isEmpty())
            continue;
        const QStringList entries = assignment->UnresolvedInstances();
        for (const QString& text : entries) {
            const std::optional<int> id = writtenInstanceID(text);
            if (!id || !leftByDeletedLifeline(*assignment, text))
                continue;
            assignment->DropUnresolvedInstance(text);
            note(*assignment, {text});
            // The constructs around the assignment took the entry from it;
            // an else hands its entries to its if-then.
            forConstructsAround(*assignment, [&](repSubLSC& construct) {
                if (const QStringList dropped = dropEntries(construct, *id); !dropped.isEmpty())
                    note(construct, dropped);
                return true;
            });
        }
    }
    std::vector<SpecificationCheck::Repair> repairs;
    for (const auto& [element, entries] : lost) {
        QString what = QStringLiteral("the %1 %2 no longer spans %3, which the LSC does not hold.")
                           .arg(kindName(*element, false), QString::number(element->ID()), instancesText(entries));
        if (element->ElemKind() == ElementKind::Assignment && element->Instances() == 0)
            what += QStringLiteral(" It spans no lifeline now.");
        repairs.push_back({&chart, what});
    }
    return repairs;
}

// The innermost construct whose range (its start to its own end marker)
// holds the display order `d` of the main order, other than `self`;
// nullptr when none does.
std::shared_ptr<repSubLSC> constructAround(const repLSC& chart, int d, const ILSCElement& self)
{
    const repSubLSC* found = nullptr;
    for (int i = 1; i < d; ++i) {
        const ILSCElement* element = chart.ElementPtr(i);
        const auto* construct =
            element && LSCKind::IsSubLSCKind(element->ElemKind()) ? dynamic_cast<const repSubLSC*>(element) : nullptr;
        if (!construct || construct == &self)
            continue;
        if (const repSubChartEnd* end = construct->ChartEndPtr(); end && end->DisplayOrder() > d)
            found = construct; // a later start lies inside an earlier one
    }
    return found ? chart.GetSubLSCByID(found->ID()) : nullptr;
}

std::vector<SpecificationCheck::Repair> giveOwnersBack(repLSC& chart)
{
    std::vector<SpecificationCheck::Repair> given;
    for (int d = 1; d <= chart.Elements(); ++d) {
        ILSCElement* element = chart.ElementPtr(d);
        UnresolvedConstructRefs* refs = element ? unresolvedConstructs(*element) : nullptr;
        if (!refs || !refs->owner)
            continue;
        // Only an ID as the program writes one, of a construct gone from
        // the chart (its number may since name another element: the editor
        // gives the next element the number above the largest left);
        // anything else is left for Refusal.
        const QString text = *refs->owner;
        if (!writtenInstanceID(text))
            continue;
        const std::shared_ptr<repSubLSC> owner = constructAround(chart, d, *element);
        element->SetOwnerSubLSC(owner);
        refs->owner.reset();
        const QString now = owner ? QStringLiteral("the %1 %2 around it")
                                        .arg(kindName(*owner, false), QString::number(owner->ID()))
                                  : QStringLiteral("the LSC itself, as no construct stands around it");
        given.push_back({&chart, QStringLiteral("the %1 %2 now belongs to %3; the construct %4 it named is not in "
                                                "the LSC.")
                                     .arg(kindName(*element, false), QString::number(element->ID()), now, text)});
    }
    return given;
}

// --- constructs of the right kind and place ------------------------------------

// The repairs `give` makes in each chart, use case by use case.
template <class Give>
std::vector<SpecificationCheck::Repair> repairsOfEachChart(repSpecification& specification, Give give)
{
    std::vector<SpecificationCheck::Repair> given;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const std::vector<SpecificationCheck::Repair> chart = give(*useCase->LSC(c));
            given.insert(given.end(), chart.begin(), chart.end());
        }
    }
    return given;
}

// The construct an element's owner names: the one it resolved to, or the
// one of the chart its unresolved owner names as the program writes an ID
// (a construct read after the element: itself or a later one). Null when
// it names none of the chart's constructs.
std::shared_ptr<repSubLSC> namedOwner(const repLSC& chart, const ILSCElement& element)
{
    if (auto owner = element.OwnerSubLSC())
        return owner;
    const UnresolvedConstructRefs* refs = unresolvedConstructs(element);
    if (!refs || !refs->owner)
        return nullptr;
    const std::optional<int> id = writtenInstanceID(*refs->owner);
    return id ? chart.GetSubLSCByID(*id) : nullptr;
}

std::vector<SpecificationCheck::Repair> giveOwnersTheirPlaces(repLSC& chart)
{
    std::vector<SpecificationCheck::Repair> given;
    for (int d = 1; d <= chart.Elements(); ++d) {
        const std::shared_ptr<ILSCElement> element = chart.Element(d);
        // A prechart never has an owner: one that names a construct is no
        // shape Korrin writes, and the check refuses it.
        if (!element || element->ElemKind() == ElementKind::SubChartEnd || element->ElemKind() == ElementKind::PreChart)
            continue;
        const std::shared_ptr<repSubLSC> named = namedOwner(chart, *element);
        if (!named)
            continue;
        const std::shared_ptr<repSubLSC> owner = constructAround(chart, d, *element);
        if (named == owner)
            continue;
        element->SetOwnerSubLSC(owner);
        if (UnresolvedConstructRefs* refs = unresolvedConstructs(*element))
            refs->owner.reset();
        if (owner) {
            // Its lifelines join the construct, as placing it there does.
            owner->AddElemInstances(*element);
            element->AddElemLocations();
        }
        const QString now = owner ? QStringLiteral("the %1 %2 around it")
                                        .arg(kindName(*owner, false), QString::number(owner->ID()))
                                  : QStringLiteral("the LSC itself, as no construct stands around it");
        given.push_back({&chart, QStringLiteral("the %1 %2 now belongs to %3; the %4 %5 it named does not hold it.")
                                     .arg(kindName(*element, false), QString::number(element->ID()), now,
                                          kindName(*named, false), QString::number(named->ID()))});
    }
    return given;
}

std::vector<SpecificationCheck::Repair> giveEndsTheirRows(repLSC& chart)
{
    std::vector<SpecificationCheck::Repair> given;
    for (int d = 1; d <= chart.Elements(); ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        if (!element || !LSCKind::IsSubLSCKind(element->ElemKind()))
            continue;
        const auto* construct = static_cast<const repSubLSC*>(element);
        repSubChartEnd* end = construct->ChartEndPtr();
        if (!end || chart.ElementPtr(end->DisplayOrder()) != end || end->DisplayOrder() <= d
            || end->Position() >= construct->Position())
            continue;
        const ILSCElement* before = chart.ElementPtr(end->DisplayOrder() - 1);
        const int row = std::max(before ? before->Position() + 1 : 0, construct->Position() + 1);
        given.push_back({&chart, QStringLiteral("the end of the %1 %2 now stands on row %3, below what it holds; it "
                                                "stood on row %4.")
                                     .arg(kindName(*construct, false), QString::number(construct->ID()))
                                     .arg(row)
                                     .arg(end->Position())});
        end->SetPosition(row);
    }
    return given;
}

// A constant message without a variable gets one that holds its value, of
// its chart, as play-in records a value: the next ID of the table, the
// property's type.
bool giveConstantAVariable(repMessage& message, bool forbidden, const repLSC& chart, repSymbolTable& table)
{
    if (message.Symbolic() || !lacksValueHolder(message, forbidden))
        return true;
    const auto variable = table.GetNewVariable(chart);
    if (!variable)
        return false;
    variable->SetValue(message.StoredValue());
    if (const repProperty* property = message.ToPropertyPtr(); property && property->AppType())
        variable->SetAppType(property->AppType());
    message.SetVariable(variable);
    return true;
}

} // namespace

QString SpecificationCheck::GiveConstantsVariables(repSpecification& specification)
{
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const repLSC& chart = *useCase->LSC(c);
            for (const bool forbidden : {false, true}) {
                const int count = forbidden ? chart.Forbiddens() : chart.Elements();
                for (int d = 1; d <= count; ++d) {
                    ILSCElement* element = forbidden ? chart.ForbiddenPtr(d) : chart.ElementPtr(d);
                    auto* message = element && element->ElemKind() == ElementKind::Message
                                        ? dynamic_cast<repMessage*>(element)
                                        : nullptr;
                    if (message && !giveConstantAVariable(*message, forbidden, chart, specification.SymbolTable()))
                        return QStringLiteral("LSC %1 (ID %2): no variable is left for the value of the %3 %4.")
                            .arg(quoted(chart.Name()), QString::number(chartNumber(chart.IDText()).value_or(0)),
                                 kindName(*message, forbidden), QString::number(message->ID()));
                }
            }
        }
    }
    return QString();
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::GiveElementsFreeIDs(repSpecification& specification)
{
    std::vector<Repair> given;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const std::vector<Repair> chart = giveElementsFreeIDs(*useCase->LSC(c));
            given.insert(given.end(), chart.begin(), chart.end());
        }
    }
    return given;
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::DropMissingLifelines(repSpecification& specification)
{
    std::vector<Repair> dropped;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const std::vector<Repair> chart = dropMissingLifelines(*useCase->LSC(c));
            dropped.insert(dropped.end(), chart.begin(), chart.end());
        }
    }
    return dropped;
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::GiveOwnersTheirPlaces(repSpecification& specification)
{
    return repairsOfEachChart(specification, giveOwnersTheirPlaces);
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::GiveEndsTheirRows(repSpecification& specification)
{
    return repairsOfEachChart(specification, giveEndsTheirRows);
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::GiveOwnersBack(repSpecification& specification)
{
    std::vector<Repair> given;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const std::vector<Repair> chart = giveOwnersBack(*useCase->LSC(c));
            given.insert(given.end(), chart.begin(), chart.end());
        }
    }
    return given;
}

std::vector<SpecificationCheck::Repair> SpecificationCheck::RaisePreCharts(repSpecification& specification)
{
    std::vector<Repair> raised;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const auto useCase = specification.UseCase(u);
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            repLSC& chart = *useCase->LSC(c);
            if (const int above = chart.RaiseBuriedPreChart(); above > 0) {
                const auto prechart = chart.PreChart();
                raised.push_back({&chart, QStringLiteral("the prechart %1 is the first element again; the %2 that "
                                                         "stood above it now open%3 the prechart.")
                                              .arg(QString::number(prechart ? prechart->ID() : 0),
                                                   above == 1 ? QStringLiteral("element")
                                                              : QStringLiteral("%1 elements").arg(above),
                                                   above == 1 ? QStringLiteral("s") : QString())});
            }
            for (const int id : chart.DropLowerPreCharts())
                raised.push_back({&chart, QStringLiteral("the second prechart %1 is no prechart; what it held "
                                                         "stands in the main chart, as it was played.")
                                              .arg(id)});
        }
    }
    return raised;
}

} // namespace korrin
