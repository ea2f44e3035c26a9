// The engine's search of a chart for the minimal messages an event starts
// it with, and the records of those starts.
#include "utlExecUtils.h"

#include "CopyShow.h"
#include "LentVector.h"
#include "clsLSCCut.h"
#include "clsVarBindings.h"
#include "utlCutHandler.h"
#include "utlLSCHandler.h"
#include "model/ChartHooks.h"
#include "model/ChartSpares.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

namespace korrin {

namespace {

repSymbolTable& execSymbolTable()
{
    return ChartHooks::Get().SymbolTable();
}

} // namespace

// ---------------------------------------------------------------------------
// clsMinMessageData

clsMinMessageData::~clsMinMessageData()
{
    ReleaseVariables();
}

std::vector<std::shared_ptr<repVariable>> clsMinMessageData::TakeVariables()
{
    return std::exchange(m_variables, {});
}

namespace {

// The lists given back, all empty: a few, as a step seldom opens more
// copies at once than it starts.
std::vector<std::vector<std::shared_ptr<repVariable>>>& givenBackLists()
{
    static std::vector<std::vector<std::shared_ptr<repVariable>>> lists;
    return lists;
}

constexpr std::size_t kListsKept = 4;

} // namespace

std::vector<std::shared_ptr<repVariable>> clsMinMessageData::VariableList()
{
    auto& lists = givenBackLists();
    if (lists.empty())
        return {};
    std::vector<std::shared_ptr<repVariable>> list = std::move(lists.back());
    lists.pop_back();
    return list;
}

void clsMinMessageData::GiveBack(std::vector<std::shared_ptr<repVariable>>&& list)
{
    auto& lists = givenBackLists();
    if (list.capacity() == 0 || lists.size() >= kListsKept)
        return;
    list.clear();
    lists.push_back(std::move(list));
}

namespace {

// The records let go of, each empty: a few, as for the lists above.
std::vector<std::unique_ptr<clsMinMessageData>>& recycledRecords()
{
    static std::vector<std::unique_ptr<clsMinMessageData>> records;
    return records;
}

constexpr std::size_t kRecordsKept = 4;

} // namespace

std::unique_ptr<clsMinMessageData> clsMinMessageData::Make()
{
    auto& records = recycledRecords();
    if (records.empty())
        return std::make_unique<clsMinMessageData>();
    std::unique_ptr<clsMinMessageData> record = std::move(records.back());
    records.pop_back();
    return record;
}

void clsMinMessageData::Recycle(std::unique_ptr<clsMinMessageData>& record)
{
    if (!record)
        return;
    auto& records = recycledRecords();
    if (records.size() >= kRecordsKept) {
        record.reset();
        return;
    }
    // In the order the members go when the record is dropped.
    clsMinMessageData& r = *record;
    r.ReleaseVariables();
    r.m_message.reset();
    r.m_lsc.reset();
    r.m_cut.reset();
    r.m_source = nullptr;
    r.m_cutInPlaceAt = 0;
    r.m_charge = Charge::Shares;
    records.push_back(std::move(record));
}

void clsMinMessageData::ReleaseVariables()
{
    if (m_variables.empty())
        return;
    execSymbolTable().DeleteVariableObjects(m_variables);
    m_variables.clear();
}

std::vector<std::unique_ptr<clsMinMessageData>> utlExecUtils::MinimalMsgInChart(const repLSC& lsc,
                                                                                const repMessage& msg, int evnt,
                                                                                clsVarBindings* context,
                                                                                const clsLSCCut* keptStart)
{
    std::vector<std::unique_ptr<clsMinMessageData>> result;
    MinimalMsgInChart(lsc, msg, evnt, context, keptStart, result);
    return result;
}

void utlExecUtils::MinimalMsgInChart(const repLSC& lsc, const repMessage& msg, int evnt, clsVarBindings* context,
                                     const clsLSCCut* keptStart,
                                     std::vector<std::unique_ptr<clsMinMessageData>>& result)
{
    startsInChart(lsc, nullptr, msg, evnt, context, keptStart, result);
}

void utlExecUtils::ListedStartsInChart(const std::shared_ptr<repLSC>& listed, const repMessage& msg, int evnt,
                                       clsVarBindings* context, const clsLSCCut* keptStart,
                                       std::vector<std::unique_ptr<clsMinMessageData>>& records)
{
    if (!listed) {
        records.clear();
        return;
    }
    startsInChart(*listed, &listed, msg, evnt, context, keptStart, records);
}

std::unique_ptr<clsMinMessageData> utlExecUtils::sharedStart(clsSharedChart& shared, const ILSCElement& candidate,
                                                             const repMessage& msg, int evnt,
                                                             clsVarBindings* context, const clsLSCCut& cut)
{
    repLSC& chart = shared.Chart();
    // The clone's element of the candidate's ID: mostly at the candidate's
    // own place, as the clone keeps the chart's order. Read in place: the
    // shared chart holds it, and the record holds it without a share.
    const int id = candidate.ID();
    const ILSCElement* element = nullptr;
    // An element's ID is its chart's alone.
    const int order = candidate.DisplayOrder();
    if (const ILSCElement* at = order >= 1 && order <= chart.Elements() ? chart.ElementPtr(order) : nullptr;
        at && at->ID() == id) {
        element = at;
    } else {
        for (int d = 1; d <= chart.Elements() && !element; ++d) {
            const ILSCElement* each = chart.ElementPtr(d);
            if (each && each->ID() == id)
                element = each;
        }
    }
    if (!element || element->Kind() != LSCKind::Message)
        return nullptr;
    auto* message = static_cast<repMessage*>(const_cast<ILSCElement*>(element));
    // A cut a copy on the chart left is carried again, keeping the shares
    // it holds of the chart's locations; else a new one is made.
    std::shared_ptr<clsLSCCut> start = shared.TakeCut();
    bool inPlace = false;
    bool carried;
    if (start) {
        carried = start->RenewCarried(chart, cut, &inPlace);
    } else {
        start = std::make_shared<clsLSCCut>();
        carried = start->SetCarriedCut(chart, cut, &inPlace);
    }
    unsigned long long inPlaceAt = 0;
    if (carried) {
        if (inPlace)
            inPlaceAt = start->Version();
    } else {
        start = utlCutHandler::StartCut(chart);
    }
    std::shared_ptr<clsLSCCut> found;
    bool success = false;
    if (utlCutHandler::StandsBefore(*start, *message, evnt)) {
        found = start;
        success = true;
    } else {
        // No window shows the chart.
        m_cutHandler->GetNextCut(context, start, *message, evnt, found, success, nullptr, false);
    }
    if (!success || !found)
        return nullptr;
    const bool atStart = found == start;
    auto record = clsMinMessageData::Make();
    record->SetCut(std::move(found));
    record->SetLSC(shared.Unowned());
    record->SetMessage(std::shared_ptr<ILSCElement>(std::shared_ptr<ILSCElement>(), message));
    record->SetSharedChart(shared);
    if (atStart)
        record->SetCutInPlaceAt(inPlaceAt);
    return record;
}

void utlExecUtils::startsInChart(const repLSC& lsc, const std::shared_ptr<repLSC>* listed, const repMessage& msg,
                                 int evnt, clsVarBindings* context, const clsLSCCut* keptStart,
                                 std::vector<std::unique_ptr<clsMinMessageData>>& result)
{
    result.clear();
    auto& chart = const_cast<repLSC&>(lsc);
    std::shared_ptr<clsLSCCut> made;
    if (!keptStart)
        made = utlCutHandler::StartCut(chart);
    const clsLSCCut& cut = keptStart ? *keptStart : *made;
    // The candidates go into the vector kept for them (a search made while
    // another has it makes its own), emptied when the search is done so it
    // holds no element between searches. The chart holds them while the
    // clones are made (cloning only reads it): they are read in place.
    LentVector<const ILSCElement*> kept(m_startCandidates, m_startCandidatesHeld);
    std::vector<const ILSCElement*>& candidates = *kept;
    FindUnifiableMsg(lsc, msg, evnt, context, cut, false, 1, candidates);
    repSymbolTable& table = execSymbolTable();
    clsSharedChart* shared = nullptr;
    for (const ILSCElement* candidate : candidates) {
        // Only a message the start cut may reach is worth a clone: most
        // candidates lie deeper in the chart. The search finds messages
        // only, and only a message answers the kind Message.
        const auto* original = candidate && candidate->Kind() == LSCKind::Message
            ? static_cast<const repMessage*>(candidate)
            : nullptr;
        if (original && original->RootLSC() && original->RootLSC()->OrigID() == chart.OrigID()
            && !utlCutHandler::MayReach(cut, *original, evnt))
            continue;
        // While play-out shows no charts, a copy of a listed plain chart
        // opens on the chart's shared chart, worked out at the first
        // candidate worth a start. (With charts shown, a copy of a chart
        // that is not shown has its state written on its chart as it
        // closes: it keeps a chart of its own.)
        if (listed) {
            if (!shared && clsSharedCharts::Enabled() && !m_showCharts) {
                shared = m_sharedCharts.Of(*listed);
                if (shared && !shared->Plain())
                    shared = nullptr;
            }
            listed = nullptr;
        }
        if (shared) {
            if (auto record = sharedStart(*shared, *candidate, msg, evnt, context, cut))
                result.push_back(std::move(record));
            continue;
        }
        bool numberFree = true;
        const QString& id = TemporaryChartID(&numberFree);
        // The clones of one search, and the live copy later made from one of
        // them, take the same chart ID, and a clone reuses the table's
        // variables of its ID. So the temporary chart's variables stay out
        // of the table: its elements keep them, the next clone and the live
        // copy get their own, and no stale value can shadow the live copy's.
        // With every copy number held, the ID is that of another chart
        // (play-out's own copy of its first chart, or a live copy), whose
        // variables the clone would share and the search could set: the
        // clone keeps variables of its own aside then too.
        const bool fresh = !numberFree || !table.HasLSCVariables(id);
        std::shared_ptr<repLSC> clone;
        std::vector<std::shared_ptr<repVariable>> owned = clsMinMessageData::VariableList();
        if (fresh) {
            // A spare copy of the chart, set back to what a clone would be
            // with its constants bound (the spare's reset binds them as
            // BindConstants binds a clone's), serves as the clone when there
            // is one.
            clone = ChartSpares::Reuse(lsc, id, owned);
            if (!clone) {
                // The table holds none of its ID: the clone's variables are
                // kept aside as it makes them and never enter it.
                clone = utlLSCHandler::CloneAside(lsc, id, table, owned);
                if (!clone)
                    continue;
                clone = ChartSpares::Keep(std::move(clone), lsc, owned);
            }
        } else {
            const std::size_t before = table.LSCVariables(id).size();
            clone = lsc.Clone(id);
            if (!clone)
                continue;
            // The clone's own variables: those it just added under its ID.
            owned = table.LSCVariables(id);
            owned.erase(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(before));
            utlLSCHandler::BindConstants(*clone);
            table.DeleteVariableObjects(owned);
        }
        auto cloneElement = clone->GetElemByID(candidate->ID());
        auto cloneMessage = cloneElement && cloneElement->Kind() == LSCKind::Message
            ? std::static_pointer_cast<repMessage>(std::move(cloneElement))
            : nullptr;
        std::shared_ptr<clsLSCCut> found;
        bool success = false;
        // Whether the cut found is the start itself: the search went past
        // no element, so it ran no assignment and left no loop (the clone
        // stands as it was made, its constants bound).
        bool atStart = false;
        // The version at which the start cut stood in place on the clone.
        unsigned long long inPlaceAt = 0;
        if (cloneMessage) {
            // The clone has the chart's shape, so its start cut is the
            // chart's, read on the clone's lifelines; it is made afresh
            // only when a lifeline of the clone stands apart.
            // The cut kept with a spare is made anew rather than another
            // made, keeping the shares it holds of the locations it takes
            // again.
            auto start = ChartSpares::TakeCut(clone);
            bool inPlace = false;
            bool carried;
            if (start) {
                carried = start->RenewCarried(*clone, cut, &inPlace);
            } else {
                start = std::make_shared<clsLSCCut>();
                carried = start->SetCarriedCut(*clone, cut, &inPlace);
            }
            if (carried) {
                if (inPlace)
                    inPlaceAt = start->Version();
            } else {
                start = utlCutHandler::StartCut(*clone);
            }
            // Mostly the message is next from the start: the search would
            // find the start itself.
            if (utlCutHandler::StandsBefore(*start, *cloneMessage, evnt)) {
                found = start;
                success = true;
            } else {
                m_cutHandler->GetNextCut(context, start, *cloneMessage, evnt, found, success, nullptr,
                                         CopyShow(this, clone.get()).Shown());
            }
            atStart = found == start;
        }
        if (!success || !found)
            continue;
        // The record takes the shares over.
        auto record = clsMinMessageData::Make();
        record->SetCut(std::move(found));
        record->SetLSC(std::move(clone));
        record->SetMessage(std::move(cloneMessage));
        record->SetOwnedVariables(std::move(owned));
        // A clone that found variables of its ID already in the table
        // shares them: a live copy then clones it again to get its own.
        record->SetOwnsAllVariables(fresh);
        if (fresh && atStart)
            record->SetSource(&lsc);
        // A cut found past the start was made apart (its version is its
        // own); the clone stands as the search left it until a copy takes
        // it over.
        if (atStart)
            record->SetCutInPlaceAt(inPlaceAt);
        result.push_back(std::move(record));
    }
}

} // namespace korrin
