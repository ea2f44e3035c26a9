#include "repSymbolTable.h"

#include "ChartHooks.h"
#include "IContentOwner.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMessage.h"
#include "repCondition.h"
#include "repSubLSC.h"
#include "repRepository.h"
#include "repVariable.h"

#include "PromptService.h"
#include "RecordMemory.h"
#include "TextKeys.h"
#include "XmlUtil.h"
#include "application/repApplication.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace korrin {

namespace {

const QString kTitle = QStringLiteral("Symbol Table");

// IDs below this are always counted by position (all a saved table may use).
constexpr std::size_t kDenseFloor = repSymbolTable::kMaxVariableID + 1;
// The largest list an emptied chart entry keeps its room for.
constexpr std::size_t kSpareCapacity = 256;

} // namespace

bool repSymbolTable::AddVariable(const std::shared_ptr<repVariable>& variable)
{
    if (!variable)
        return false;
    if (!m_asideChart.isEmpty() && SameText(variable->LSCIDText(), m_asideChart)) {
        m_aside.push_back(variable);
        return true;
    }
    entriesFor(variable->LSCIDText()).push_back({variable.get(), m_slots.size()});
    m_slots.push_back(variable);
    countID(variable->ID(), 1);
    ++m_live;
    return true;
}

void repSymbolTable::AddVariables(const std::vector<std::shared_ptr<repVariable>>& variables)
{
    addVariables(variables);
}

void repSymbolTable::AddVariables(std::vector<std::shared_ptr<repVariable>>&& variables)
{
    addVariables(std::move(variables));
}

template <class List>
void repSymbolTable::addVariables(List&& variables)
{
    // A list handed over gives up each share as the table takes it; the
    // variable object itself, and so the text read from it below, stays.
    constexpr bool handedOver = !std::is_const_v<std::remove_reference_t<List>> && std::is_rvalue_reference_v<List&&>;
    const auto take = [](auto& variable) -> decltype(auto) {
        if constexpr (handedOver)
            return std::move(variable);
        else
            return static_cast<const std::shared_ptr<repVariable>&>(variable);
    };
    // Room made ahead grows the lists as appending one by one would, never
    // to the exact size: the table takes variables all play-out long.
    const auto makeRoom = [](auto& list, std::size_t more) {
        const std::size_t needed = list.size() + more;
        if (needed > list.capacity())
            list.reserve(std::max(needed, 2 * list.capacity()));
    };
    makeRoom(m_slots, variables.size());
    // The entries of the chart the last variable entered, found again only
    // when a variable names another chart.
    ChartEntries* entries = nullptr;
    // Read where the variable that found them holds it: the table (or, for
    // a shared list, the caller) keeps that variable alive.
    const QString* entriesChart = nullptr;
    for (auto& variable : variables) {
        if (!variable)
            continue;
        const QString& chartID = variable->LSCIDText();
        if (!m_asideChart.isEmpty() && chartID == m_asideChart) {
            m_aside.push_back(take(variable));
            continue;
        }
        if (!entries || !SameText(chartID, *entriesChart)) {
            entries = &entriesFor(chartID);
            makeRoom(*entries, variables.size());
            entriesChart = &chartID;
        }
        entries->push_back({variable.get(), m_slots.size()});
        // The ID is read before the share may be handed over.
        const int id = variable->ID();
        m_slots.push_back(take(variable));
        countID(id, 1);
        ++m_live;
    }
    if constexpr (handedOver)
        variables.clear();
}

void repSymbolTable::CleanSymbolTable()
{
    m_slots.clear();
    m_byChart.clear();
    m_foundEntries.Clear();
    m_idDense.clear();
    m_denseTop = -1;
    m_idCounts.clear();
    m_unusedIDs.clear();
    m_topID = 0;
    m_live = 0;
}

repSymbolTable::ChartEntries& repSymbolTable::entriesFor(const QString& chartID)
{
    if (ChartEntries* found = findEntries(chartID))
        return *found;
    return m_byChart[chartID];
}

repSymbolTable::ChartEntries* repSymbolTable::findEntries(const QString& chartID) const
{
    FoundEntries& memo = m_foundEntries.SlotFor(chartID);
    if (memo.entries && memo.chartID.isSharedWith(chartID) && SameHeldText(memo.chartID, chartID))
        return memo.entries;
    const auto it = m_byChart.find(chartID);
    if (it == m_byChart.end())
        return nullptr;
    // The memo holds the text itself: its storage is not given to another
    // text while kept, and a text held twice is copied before either one
    // changes.
    memo.chartID = chartID;
    memo.entries = &it->second;
    return memo.entries;
}

void repSymbolTable::dropEntries(ChartEntries& entries)
{
    // The chart keeps its entry, empty, which every lookup takes for none:
    // a copy's chart ID comes back for a later copy, whose variables then
    // enter where the last one's left. Chart IDs are few (a thousand at
    // most), and so are the entries kept.
    if (entries.capacity() > kSpareCapacity)
        ChartEntries().swap(entries);
    else
        entries.clear();
}

int* repSymbolTable::idCount(int id, bool make)
{
    if (id >= 0) {
        const auto at = static_cast<std::size_t>(id);
        if (at < m_idDense.size())
            return &m_idDense[at];
        const std::size_t had = m_idDense.size();
        if (make && at < std::max(kDenseFloor, 2 * had)) {
            m_idDense.resize(std::max({at + 1, 2 * had, std::size_t{64}}));
            // The map's IDs the positions now cover move over to them.
            auto moving = m_idCounts.lower_bound(static_cast<int>(had));
            while (moving != m_idCounts.end() && static_cast<std::size_t>(moving->first) < m_idDense.size()) {
                m_idDense[static_cast<std::size_t>(moving->first)] = moving->second;
                m_denseTop = std::max(m_denseTop, moving->first);
                moving = m_idCounts.erase(moving);
            }
            return &m_idDense[at];
        }
    }
    if (make)
        return &m_idCounts[id];
    const auto found = m_idCounts.find(id);
    return found == m_idCounts.end() ? nullptr : &found->second;
}

int repSymbolTable::largestID() const
{
    int largest = std::max(0, m_denseTop);
    if (!m_idCounts.empty())
        largest = std::max(largest, m_idCounts.rbegin()->first);
    return largest;
}

void repSymbolTable::countIDChange(int id, int delta)
{
    int* count = idCount(id, delta > 0);
    const bool wasUnused = !count || *count <= 0;
    const int after = (count ? *count : 0) + delta;
    const bool unused = after <= 0;
    if (id >= 0 && static_cast<std::size_t>(id) < m_idDense.size()) {
        m_idDense[static_cast<std::size_t>(id)] = unused ? 0 : after;
        if (!unused && id > m_denseTop)
            m_denseTop = id;
        while (m_denseTop >= 0 && m_idDense[static_cast<std::size_t>(m_denseTop)] == 0)
            --m_denseTop;
    } else if (unused) {
        m_idCounts.erase(id);
    } else {
        *count = after;
    }
    if (id < 1 || wasUnused == unused)
        return;
    if (!unused && id > m_topID) {
        // Every ID between the highest so far and this one is free.
        for (int free = m_topID + 1; free < id && free <= kMaxVariableID; ++free)
            m_unusedIDs.insert(free);
        m_topID = id;
        return;
    }
    if (id > kMaxVariableID)
        return;
    if (unused)
        m_unusedIDs.insert(id);
    else
        m_unusedIDs.erase(id);
}

int repSymbolTable::lowestFreeID() const
{
    if (!m_unusedIDs.empty())
        return *m_unusedIDs.begin();
    return m_topID < kMaxVariableID ? m_topID + 1 : 0;
}

void repSymbolTable::ChangeVariableID(repVariable& variable, int id)
{
    countID(variable.ID(), -1);
    variable.SetID(id);
    countID(id, 1);
}

const repSymbolTable::ChartEntries* repSymbolTable::entriesOf(const QString& chartID) const
{
    return findEntries(chartID);
}

void repSymbolTable::removeEntry(ChartEntries& entries, std::size_t index)
{
    const Entry entry = entries[index];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    // The ID is read while the slot still holds the variable.
    countID(entry.variable->ID(), -1);
    m_slots[entry.slot].reset();
    --m_live;
}

void repSymbolTable::compact() const
{
    if (m_slots.size() == static_cast<std::size_t>(m_live))
        return;
    // Each chart's entries stand in table order and keep it: only their
    // places move down over the holes. The live variables before the first
    // hole stay where they are; only the places from it on are numbered
    // again.
    std::size_t first = 0;
    while (first < m_slots.size() && m_slots[first])
        ++first;
    std::vector<std::size_t> moved(m_slots.size() - first);
    std::size_t kept = first;
    for (std::size_t i = first; i < m_slots.size(); ++i) {
        if (m_slots[i]) {
            moved[i - first] = kept;
            m_slots[kept++] = std::move(m_slots[i]);
        }
    }
    m_slots.resize(kept);
    for (auto& [chartID, entries] : m_byChart) {
        for (Entry& entry : entries) {
            if (entry.slot >= first)
                entry.slot = moved[entry.slot - first];
        }
    }
}

void repSymbolTable::compactIfSparse()
{
    const std::size_t holes = m_slots.size() - static_cast<std::size_t>(m_live);
    if (holes > 1024 && holes > static_cast<std::size_t>(m_live))
        compact();
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::live() const
{
    std::vector<std::shared_ptr<repVariable>> out;
    out.reserve(static_cast<std::size_t>(m_live));
    for (const auto& v : m_slots) {
        if (v)
            out.push_back(v);
    }
    return out;
}

void repSymbolTable::DeleteVariable(const repVariable& variable)
{
    ChartEntries* const found = findEntries(variable.LSCIDText());
    if (!found)
        return;
    ChartEntries& entries = *found;
    // The first of the chart's variables with the ID. When no other
    // variable of the table has the ID, it is the only one: looked for from
    // the end, where the variable just added (a played tick's) stands.
    const int* counted = idCount(variable.ID(), false);
    if (counted && *counted == 1) {
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i].variable->ID() == variable.ID()) {
                removeEntry(entries, i);
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].variable->ID() == variable.ID()) {
                removeEntry(entries, i);
                break;
            }
        }
    }
    if (entries.empty())
        dropEntries(entries);
    compactIfSparse();
}

void repSymbolTable::DeleteLSCVariables(const repLSC& chart)
{
    ChartEntries* const entries = findEntries(chart.IDText());
    if (!entries)
        return;
    for (const Entry& entry : *entries) {
        // The ID is read while the slot still holds the variable.
        countID(entry.variable->ID(), -1);
        m_slots[entry.slot].reset();
        --m_live;
    }
    dropEntries(*entries);
    // Holes at the end of the table stand before no variable: dropped, the
    // live variables keep their places and order, and the next one added
    // still comes after them all (a copy's variables, the last entered,
    // mostly leave with it).
    while (!m_slots.empty() && !m_slots.back())
        m_slots.pop_back();
    compactIfSparse();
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
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].variable == variable.get()) {
                removeEntry(entries, i);
                break;
            }
        }
        if (entries.empty())
            dropEntries(entries);
    }
    compactIfSparse();
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::LSCVariables(const QString& chartID) const
{
    std::vector<std::shared_ptr<repVariable>> out;
    if (const ChartEntries* entries = entriesOf(chartID)) {
        out.reserve(entries->size());
        for (const Entry& entry : *entries)
            out.push_back(m_slots[entry.slot]);
    }
    return out;
}

std::shared_ptr<repVariable> repSymbolTable::Variable(int index) const
{
    if (index < 1 || index > Variables())
        return nullptr;
    compact();
    return m_slots[static_cast<std::size_t>(index - 1)];
}

void repSymbolTable::SetAside(const QString& chartID)
{
    m_asideChart = chartID;
    m_aside.clear();
    // As many as the last chart set aside: a search sets aside one chart's
    // variables after another's, mostly alike in number.
    m_aside.reserve(m_asideBefore);
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::TakeSetAside()
{
    m_asideChart.clear();
    if (!m_aside.empty())
        m_asideBefore = m_aside.size();
    return std::exchange(m_aside, {});
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByID(const repLSC& chart, int id) const
{
    if (!m_asideChart.isEmpty() && SameText(chart.IDText(), m_asideChart)) {
        // The table holds none of the chart's variables: the last set aside
        // with the ID answers, as the last of the chart's entries would.
        for (auto it = m_aside.rbegin(); it != m_aside.rend(); ++it) {
            if ((*it)->ID() == id)
                return *it;
        }
        return nullptr;
    }
    const ChartEntries* entries = entriesOf(chart.IDText());
    if (!entries)
        return nullptr;
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        if (it->variable->ID() == id)
            return m_slots[it->slot];
    }
    return nullptr;
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByName(const repLSC& chart, const QString& name) const
{
    if (const ChartEntries* entries = entriesOf(chart.IDText())) {
        for (const Entry& entry : *entries) {
            if (entry.variable->IsNamed(name))
                return m_slots[entry.slot];
        }
    }
    return nullptr;
}

std::shared_ptr<repVariable> repSymbolTable::GetNewVariable(const repLSC& chart)
{
    const int largest = largestID();
    int id = largest + 1;
    if (largest >= kMaxVariableID) {
        // IDs stay within 16 bits: reuse the lowest one no variable has.
        id = lowestFreeID();
        // A played chart holds a variable per event for as long as play-out
        // lasts; its variables are never saved, so its IDs go on.
        if (id == 0 && chart.Growing())
            id = largest + 1;
        if (id == 0) {
            Prompts::Warning(QStringLiteral("The symbol table has no free variable ID left (the largest is %1).")
                                 .arg(kMaxVariableID),
                             kTitle);
            return nullptr;
        }
    }
    // A growing chart keeps its variables for as long as it lasts.
    auto variable = chart.Growing() ? RecordMemory::Make<repVariable>() : std::make_shared<repVariable>();
    variable->SetID(id);
    variable->SetLSCID(chart.ID());
    variable->SetNumberedName(id);
    variable->SetValue(QStringLiteral("0"));
    variable->SetAppType(
        Singletons::Get<repRepository>().Application()->GetAppTypeByName(QStringLiteral("EngineVariant"), true));
    AddVariable(variable);
    return variable;
}

QString repSymbolTable::LoadXML(const QDomElement& element, const repApplication& app)
{
    const QDomElement variables = xml::FirstDescendant(element, QStringLiteral("Variables"));
    if (variables.isNull())
        return QString();
    std::vector<std::shared_ptr<repVariable>> read;
    const QString error = xml::ForEachChildElement(variables, [&read, &app](const QDomElement& child) {
        auto variable = std::make_shared<repVariable>();
        const QString problem = variable->LoadXML(child, app);
        if (problem.isEmpty())
            read.push_back(variable);
        return problem;
    });
    if (!error.isEmpty())
        return error;
    for (const auto& variable : read)
        AddVariable(variable);
    return QString();
}

QDomElement repSymbolTable::SaveXML(QDomDocument& doc) const
{
    QDomElement table = doc.createElement(QStringLiteral("SymbolTable"));
    QDomElement variables = doc.createElement(QStringLiteral("Variables"));
    table.appendChild(variables);
    for (const auto& v : live())
        variables.appendChild(v->SaveXML(doc));
    return table;
}

std::shared_ptr<repLSC> repSymbolTable::GetLSCByID(const QString& chartID, QString* suffix)
{
    for (const auto& source : ChartHooks::Get().ChartSources) {
        if (!source.find)
            continue;
        if (auto chart = source.find(chartID)) {
            if (suffix)
                *suffix = source.suffix;
            return chart;
        }
    }
    if (suffix)
        *suffix = QStringLiteral("(p)");
    return nullptr;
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
