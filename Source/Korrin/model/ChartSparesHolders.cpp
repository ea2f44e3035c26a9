// Who holds a spare's parts: the counts of their holders, and whether
// those that could be reached while the spare waited are held as Clone
// left them.
#include "ChartSpares.h"
#include "ChartSparesEntry.h"

#include "ILSCElement.h"
#include "repInstLocation.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMessage.h"

namespace korrin {

const std::shared_ptr<repInstLocation>* ChartSpares::firstLocation(const repLSC& chart)
{
    const repInstance* line = chart.m_instances.ItemPtr(1);
    return line && !line->m_locations.empty() ? &line->m_locations.front() : nullptr;
}

const std::shared_ptr<repInstLocation>* ChartSpares::cutOwning(const Entry& entry)
{
    return entry.cutShares ? firstLocation(*entry.chart) : nullptr;
}

bool ChartSpares::countHolders(const Entry& entry, std::vector<long>& elementCounts, std::vector<long>& counts)
{
    elementCounts.clear();
    counts.clear();
    // Every count is noted, elements' and lines' apart from the others'.
    struct Noted {
        std::vector<long>& elements;
        std::vector<long>& others;
        bool element(long count, const ILSCElement*)
        {
            elements.push_back(count);
            return true;
        }
        bool line(long count, const repInstance*)
        {
            elements.push_back(count);
            return true;
        }
        bool part(long count)
        {
            others.push_back(count);
            return true;
        }
    } noted{elementCounts, counts};
    return walkHolders(entry, noted);
}

bool ChartSpares::heldUnchanged(const Entry& entry)
{
    // Only the parts held elsewhere when the copy was shelved, and what they
    // lead to, can be reached while it waits: the chart is held by the
    // entry alone and its parts guard reads null, and letGo took every
    // link of a held part to a part not held (its chart, lines and
    // constructs; a held line's locations keep only held elements). A held
    // message leads to its variable, a held line to its locations, and
    // neither leads further into the copy. Every other part was counted as
    // Clone left it when the copy was shelved, and what cannot be reached
    // keeps its holders: countHolders would count those parts as they were
    // and find them as Clone left them. So the held messages, the held
    // lines with their locations, and the variables are counted here, as
    // countHolders counts them; a held element of another kind (a construct
    // leads to its end marker, a condition to its expression) has the whole
    // copy counted instead.
    // Only the places held are visited (the entry lists them in order):
    // the elements' first, then the lines'.
    const repLSC& chart = *entry.chart;
    const std::size_t mainCount = static_cast<std::size_t>(chart.m_elements.Count());
    const std::size_t firstLine = mainCount + static_cast<std::size_t>(chart.m_forbiddens.Count());
    const std::size_t lines = static_cast<std::size_t>(chart.m_instances.Count());
    if (entry.counts.size() < lines + entry.variables.size())
        return false;
    const std::size_t lineCounts = entry.counts.size() - entry.variables.size() - lines;
    // Asked once, for the first line held.
    const std::shared_ptr<repInstLocation>* cutOwner = nullptr;
    bool cutOwnerKnown = false;
    for (const std::size_t at : entry.held) {
        if (at >= entry.elementCounts.size())
            return false;
        if (at < firstLine) {
            const std::shared_ptr<ILSCElement>& element = at < mainCount
                ? chart.m_elements.ItemRef(static_cast<int>(at) + 1)
                : chart.m_forbiddens.ItemRef(static_cast<int>(at - mainCount) + 1);
            if (element.use_count() != entry.elementCounts[at] || !element || element->Kind() != LSCKind::Message)
                return false;
            const auto& message = static_cast<const repMessage&>(*element);
            if (message.m_FuncInfo || message.m_MethodInfo)
                return false;
            continue;
        }
        const std::size_t c = at - firstLine;
        if (c >= lines)
            return false;
        const std::shared_ptr<repInstance>& line = chart.m_instances.ItemRef(static_cast<int>(c) + 1);
        if (line.use_count() != entry.elementCounts[at] || !line || line->m_BindingCondition)
            return false;
        if (!cutOwnerKnown) {
            cutOwner = cutOwning(entry);
            cutOwnerKnown = true;
        }
        if (locationHolders(entry, *line, cutOwner) != entry.counts[lineCounts + c])
            return false;
    }
    const std::size_t variableCounts = lineCounts + lines;
    for (std::size_t k = 0; k < entry.variables.size(); ++k) {
        if (entry.variables[k].use_count() != entry.counts[variableCounts + k])
            return false;
    }
    return true;
}

} // namespace korrin
