// repSymbolTable: deleting variables, one by one, a chart's all, and those
// no element uses any more.
#include "repSymbolTable.h"

#include "ElementKinds.h"
#include "IContentOwner.h"
#include "ILSCElement.h"
#include "repCondition.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMessage.h"
#include "repSubLSC.h"
#include "repVariable.h"

#include <algorithm>

namespace korrin {

void repSymbolTable::DeleteVariable(const repVariable& variable)
{
    ChartEntries* const found = madeEntries(variable.LSCIDText());
    if (!found)
        return;
    ChartEntries& entries = *found;
    countTaken();
    // The first of the chart's variables with the ID. When no other
    // variable of the table has the ID, it is the only one: looked for from
    // the end, where the variable just added (a played tick's) stands.
    const int* counted = idCount(variable.ID(), false);
    if (counted && *counted == 1) {
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries.variables[i]->ID() == variable.ID()) {
                removeEntry(entries, i);
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries.variables[i]->ID() == variable.ID()) {
                removeEntry(entries, i);
                break;
            }
        }
    }
    if (entries.empty())
        dropEntries(entries);
}

void repSymbolTable::DeleteLSCVariables(const repLSC& chart)
{
    DeleteLSCVariables(chart.IDText());
}

void repSymbolTable::DeleteLSCVariables(const QString& chartID)
{
    ChartEntries* const entries = findEntries(chartID);
    if (!entries)
        return;
    if (entries->deferred) {
        dropDeferred(*entries);
        return;
    }
    if (entries->empty())
        return;
    if (entries->uncounted != 0) {
        // Never counted: its listing is passed over from now on.
        relistIfCopied();
        entries->uncounted = 0;
        --m_uncounted.live;
    } else {
        // The IDs are read while the list still holds the variables.
        for (const auto& variable : entries->variables)
            countID(variable->ID(), -1);
    }
    m_live -= static_cast<int>(entries->size());
    dropEntries(*entries);
    orderChanged();
}

void repSymbolTable::dropDeferred(ChartEntries& entries)
{
    // As a list taken whole leaves, its IDs read from the list the entries
    // would have copied.
    if (entries.uncounted != 0) {
        relistIfCopied();
        entries.uncounted = 0;
        --m_uncounted.live;
    } else {
        for (const auto& variable : *entries.deferred)
            countID(variable->ID(), -1);
    }
    m_live -= static_cast<int>(entries.deferred->size());
    entries.deferred = nullptr;
    --m_deferredCharts;
    dropEntries(entries);
    orderChanged();
}

void repSymbolTable::DeleteVariableObjects(const std::vector<std::shared_ptr<repVariable>>& variables)
{
    for (const auto& variable : variables) {
        if (!variable)
            continue;
        ChartEntries* const found = findEntries(variable->LSCIDText());
        if (!found)
            continue;
        ChartEntries& entries = *found;
        // Deferred entries hold no object yet, so none of these: the walk
        // over the made ones finds none then.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries.variables[i] == variable) {
                removeEntry(entries, i);
                break;
            }
        }
        if (entries.empty())
            dropEntries(entries);
    }
}

void repSymbolTable::DeleteUnusedVariables(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    std::vector<std::shared_ptr<repVariable>> unused = live();
    auto scan = [&unused](const std::shared_ptr<ILSCElement>& element) {
        if (!element || !element->IsVariableOwner())
            return;
        auto owner = std::dynamic_pointer_cast<IContentOwner>(element);
        if (!owner)
            return;
        std::erase_if(unused, [&owner](const auto& v) { return owner->UsesVariable(*v) != 0; });
    };
    for (const auto& chart : charts) {
        if (!chart)
            continue;
        for (int d = 1; d <= chart->Elements(); ++d)
            scan(chart->Element(d));
        for (int d = 1; d <= chart->Forbiddens(); ++d)
            scan(chart->Forbidden(d));
    }
    for (const auto& v : unused)
        DeleteVariable(*v);
}

namespace {

bool chartUses(const repLSC& chart, const repVariable& variable)
{
    const auto elementUses = [&variable](const std::shared_ptr<ILSCElement>& element) {
        if (!element)
            return false;
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element))
            return message->UsesVariableAnywhere(variable);
        if (const auto construct = std::dynamic_pointer_cast<repSubLSC>(element))
            return construct->ElemKind() == ElementKind::SubChart && construct->LoopTimes() == variable.Name();
        const auto owner = std::dynamic_pointer_cast<IContentOwner>(element);
        return element->IsVariableOwner() && owner && owner->UsesVariable(variable) != 0;
    };
    for (int d = 1; d <= chart.Elements(); ++d)
        if (elementUses(chart.Element(d)))
            return true;
    for (int d = 1; d <= chart.Forbiddens(); ++d)
        if (elementUses(chart.Forbidden(d)))
            return true;
    for (int i = 1; i <= chart.Instances(); ++i) {
        const auto instance = chart.Instance(i);
        if (instance && instance->BindingCondition() && instance->BindingCondition()->UsesVariable(variable) != 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::shared_ptr<repVariable>> repSymbolTable::UsedVariables(const repLSC& chart) const
{
    std::vector<std::shared_ptr<repVariable>> used = LSCVariables(chart.ID());
    std::erase_if(used, [&chart](const auto& v) { return !chartUses(chart, *v); });
    return used;
}

void repSymbolTable::DeleteVariablesNoLongerUsed(const repLSC& chart,
                                                 const std::vector<std::shared_ptr<repVariable>>& usedBefore)
{
    std::vector<std::shared_ptr<repVariable>> gone;
    for (const auto& v : usedBefore)
        if (v && v->LSCID() == chart.ID() && !chartUses(chart, *v))
            gone.push_back(v);
    DeleteVariableObjects(gone);
}

} // namespace korrin
