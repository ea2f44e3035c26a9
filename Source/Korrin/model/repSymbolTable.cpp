#include "repSymbolTable.h"

#include "ChartHooks.h"
#include "IContentOwner.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "ItemIndex.h"
#include "ItemNames.h"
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

} // namespace

repSymbolTable::repSymbolTable(const repSymbolTable& other)
{
    *this = other;
}

repSymbolTable& repSymbolTable::operator=(const repSymbolTable& other)
{
    if (this == &other)
        return *this;
    // The copy holds the very variables the table holds: those not made
    // yet are made in the table first.
    other.makeAllDeferred();
    m_byChart = other.m_byChart;
    m_foundEntries = other.m_foundEntries;
    m_idDense = other.m_idDense;
    m_denseTop = other.m_denseTop;
    m_idCounts = other.m_idCounts;
    m_unusedIDs = other.m_unusedIDs;
    m_topID = other.m_topID;
    m_live = other.m_live;
    m_uncounted = other.m_uncounted;
    m_nextOrder = other.m_nextOrder;
    m_ordered = other.m_ordered;
    m_asideChart = other.m_asideChart;
    m_aside = other.m_aside;
    m_asideBefore = other.m_asideBefore;
    m_deferredCharts = other.m_deferredCharts;
    // The maker stays the table's own: one installed works on the table it
    // was installed in (it sets variables aside there). None is being made.
    return *this;
}

bool repSymbolTable::AddVariable(const std::shared_ptr<repVariable>& variable)
{
    if (!variable)
        return false;
    if (!m_asideChart.isEmpty() && SameText(variable->LSCIDText(), m_asideChart)) {
        m_aside.push_back(variable);
        return true;
    }
    appendEntry(entriesFor(variable->LSCIDText()), variable);
    return true;
}

void repSymbolTable::appendEntry(ChartEntries& entries, std::shared_ptr<repVariable> variable)
{
    // A variable appended to deferred entries follows them made.
    makeDeferred(entries, variable->LSCIDText());
    // A list counts all its IDs or none.
    if (entries.uncounted)
        countUncounted();
    countID(variable->ID(), 1);
    if (entries.empty()) {
        entries.first = m_nextOrder;
    } else if (!entries.orders.empty() || entries.first + entries.size() != m_nextOrder) {
        entries.writeOrders();
        entries.orders.push_back(m_nextOrder);
    }
    ++m_nextOrder;
    entries.variables.push_back(std::move(variable));
    ++m_live;
    orderChanged();
}

// Inlined: it stands in every copy's way into the table.
[[gnu::always_inline]] inline void repSymbolTable::listUncounted(ChartEntries& entries)
{
    relistIfCopied();
    // Listings passed over are dropped once they are most of the list: a
    // play-out that never reads the counts lists no more than that.
    auto& lists = m_uncounted.lists;
    if (lists.size() >= 64 && lists.size() > 2 * m_uncounted.live)
        std::erase_if(lists, [](const auto& listed) { return listed.first->uncounted != listed.second; });
    entries.uncounted = m_uncounted.next++;
    lists.emplace_back(&entries, entries.uncounted);
    ++m_uncounted.live;
}

bool repSymbolTable::takeWholeList(std::vector<std::shared_ptr<repVariable>>& variables)
{
    if (variables.empty() || !variables.front())
        return false;
    const QString& chartID = variables.front()->LSCIDText();
    if (!m_asideChart.isEmpty() && SameText(chartID, m_asideChart))
        return false;
    for (const auto& variable : variables) {
        // Mostly the very text the first holds.
        if (!variable
            || !(SameHeldText(variable->LSCIDText(), chartID) || SameText(variable->LSCIDText(), chartID)))
            return false;
    }
    ChartEntries& entries = entriesFor(chartID);
    if (!entries.empty())
        return false;
    // The list's storage becomes the chart's, and the chart's emptied
    // storage the list's: the variables take their places in table order
    // one after another, as appending them one by one would give them.
    // Their IDs are counted when the counts are next read, if they are
    // still here then.
    const std::size_t count = variables.size();
    entries.variables.swap(variables);
    entries.first = m_nextOrder;
    m_nextOrder += count;
    listUncounted(entries);
    m_live += static_cast<int>(count);
    orderChanged();
    return true;
}

void repSymbolTable::SetDeferredMaker(DeferredMaker maker)
{
    m_deferredMaker = std::move(maker);
}

void repSymbolTable::AddDeferredVariables(const QString& chartID,
                                          const std::vector<std::shared_ptr<repVariable>>& source)
{
    if (source.empty())
        return;
    ChartEntries& entries = entriesFor(chartID);
    if (!entries.empty() || (!m_asideChart.isEmpty() && SameText(chartID, m_asideChart))) {
        // Not a chart without variables: its variables enter made, after
        // those it has, as they would have entered.
        addVariables(makeVariables(chartID, source, true));
        return;
    }
    // Kept as a list taken whole is: its places follow one another, and its
    // IDs (those of `source`) are counted when the counts are next read.
    entries.deferred = &source;
    entries.first = m_nextOrder;
    m_nextOrder += source.size();
    listUncounted(entries);
    m_live += static_cast<int>(source.size());
    ++m_deferredCharts;
    orderChanged();
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::makeVariables(
    const QString& chartID, const std::vector<std::shared_ptr<repVariable>>& source, bool byMaker) const
{
    std::vector<std::shared_ptr<repVariable>> made;
    if (byMaker && m_deferredMaker) {
        // The maker sets aside the variables of the chart it clones: a
        // chart set aside meanwhile (a read in the middle of a clone) is
        // kept apart for it and set aside again after. Only a table changed
        // through AddDeferredVariables holds deferred entries (a copy holds
        // none), so the table read is not a const object.
        auto& table = const_cast<repSymbolTable&>(*this);
        struct KeptAside {
            explicit KeptAside(repSymbolTable& kept)
                : table(kept), chartID(std::exchange(kept.m_asideChart, QString())),
                  variables(std::exchange(kept.m_aside, {}))
            {
            }
            KeptAside(const KeptAside&) = delete;
            KeptAside& operator=(const KeptAside&) = delete;
            ~KeptAside()
            {
                table.m_asideChart = std::move(chartID);
                table.m_aside = std::move(variables);
            }
            repSymbolTable& table;
            QString chartID;
            std::vector<std::shared_ptr<repVariable>> variables;
        } kept(table);
        // The maker is handed a text of its own: the one read may be held
        // where the maker's work could reach.
        const QString id = chartID;
        made = m_deferredMaker(id);
    }
    // A list that does not answer the deferred one (another count, ID or
    // chart) is not taken: the table stays as it counted.
    bool matches = made.size() == source.size();
    for (std::size_t k = 0; matches && k < made.size(); ++k) {
        matches = made[k] && made[k]->ID() == source[k]->ID() && SameText(made[k]->LSCIDText(), chartID);
    }
    if (!matches) {
        made.clear();
        made.reserve(source.size());
        for (const auto& variable : source)
            made.push_back(std::make_shared<repVariable>(*variable, chartID));
    }
    return made;
}

void repSymbolTable::makeEntries(ChartEntries& entries, const QString& chartID) const
{
    const std::vector<std::shared_ptr<repVariable>>* const source = entries.deferred;
    auto& table = const_cast<repSymbolTable&>(*this);
    // The entries stand deferred while the maker runs (their IDs count as
    // before), and are found again where they stood: the map's entries
    // stay in place as others are added. Should the maker read them
    // itself, that read makes them as copies instead of calling it again,
    // and what it answers then is dropped.
    const bool reentered = std::find(m_making.begin(), m_making.end(), &entries) != m_making.end();
    struct Making {
        explicit Making(std::vector<const ChartEntries*>& making, const ChartEntries& entries) : list(making)
        {
            list.push_back(&entries);
        }
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;
        ~Making() { list.pop_back(); }
        std::vector<const ChartEntries*>& list;
    };
    std::vector<std::shared_ptr<repVariable>> made;
    {
        const Making making(table.m_making, entries);
        made = makeVariables(chartID, *source, !reentered);
    }
    if (entries.deferred != source)
        return;
    // They take the places kept, as the list taken whole would have; their
    // IDs are those counted (or to be counted) for the deferred list.
    entries.variables = std::move(made);
    entries.deferred = nullptr;
    --table.m_deferredCharts;
    table.orderChanged();
}

void repSymbolTable::makeAllDeferred() const
{
    if (m_deferredCharts == 0)
        return;
    // Gathered first, in table order, and made one by one: no walk over the
    // map stands while a maker runs.
    std::vector<std::pair<ChartEntries*, QString>> deferred;
    deferred.reserve(m_deferredCharts);
    for (auto& [chartID, entries] : m_byChart) {
        if (entries.deferred)
            deferred.emplace_back(&entries, chartID);
    }
    std::sort(deferred.begin(), deferred.end(), [](const auto& a, const auto& b) {
        const ChartEntries& entriesA = *a.first;
        const ChartEntries& entriesB = *b.first;
        return entriesA.first < entriesB.first;
    });
    for (auto& [entries, chartID] : deferred)
        makeDeferred(*entries, chartID);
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
    if constexpr (handedOver) {
        // A new copy's variables, all of its chart: taken as one list.
        if (takeWholeList(variables))
            return;
    }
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
            makeRoom(entries->variables, variables.size());
            entriesChart = &chartID;
        }
        appendEntry(*entries, take(variable));
    }
    if constexpr (handedOver)
        variables.clear();
}

void repSymbolTable::relistUncounted()
{
    m_uncounted.lists.clear();
    m_uncounted.live = 0;
    for (auto& [chartID, entries] : m_byChart) {
        if (entries.uncounted != 0) {
            m_uncounted.lists.emplace_back(&entries, entries.uncounted);
            ++m_uncounted.live;
        }
    }
    m_uncounted.copied = false;
}

void repSymbolTable::countUncounted()
{
    relistIfCopied();
    for (const auto& [entries, listed] : m_uncounted.lists) {
        if (entries->uncounted != listed)
            continue;
        for (const auto& variable : entries->counted())
            countID(variable->ID(), 1);
        entries->uncounted = 0;
    }
    m_uncounted.lists.clear();
    m_uncounted.live = 0;
}

std::vector<std::shared_ptr<repVariable>> repSymbolTable::LSCVariables(const QString& chartID) const
{
    std::vector<std::shared_ptr<repVariable>> out;
    if (const ChartEntries* entries = madeEntries(chartID))
        out = entries->variables;
    return out;
}

std::shared_ptr<repVariable> repSymbolTable::Variable(int index) const
{
    if (index < 1 || index > Variables())
        return nullptr;
    const auto& list = ordered();
    const auto at = static_cast<std::size_t>(index - 1);
    return at < list.size() ? *list[at] : nullptr;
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
    const ChartEntries* entries = madeEntries(chart.IDText());
    if (!entries)
        return nullptr;
    for (auto it = entries->variables.rbegin(); it != entries->variables.rend(); ++it) {
        if ((*it)->ID() == id)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByName(const repLSC& chart, const QString& name) const
{
    return GetVariableByName(chart.IDText(), name);
}

std::shared_ptr<repVariable> repSymbolTable::GetVariableByName(const QString& chartID, const QString& name) const
{
    if (const ChartEntries* entries = madeEntries(chartID)) {
        for (const auto& variable : entries->variables) {
            if (variable->IsNamed(name))
                return variable;
        }
    }
    return nullptr;
}

std::shared_ptr<repVariable> repSymbolTable::GetNewVariable(const repLSC& chart)
{
    countTaken();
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
    const QString error = xml::ForEachChildElement(variables, [&read, &app](const QDomElement& element) {
        // What the file's record of names finds under another number now is
        // followed first.
        const QDomElement child = ItemNames::ReadScope::Followed(element);
        // What the variable names is noted for the load's report.
        ItemIndex::NoteRead(child);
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

} // namespace korrin
