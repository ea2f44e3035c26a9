/*
 * Builds and edits a chart held in numbered slot lists: lifelines by column, main and forbidden
 * elements by display order, notes and abstract instances in the order added. Both kinds of
 * element go through insertInto, which settles the place, shifts what stands there, moves the
 * cursor and, for a main element, then enters it on its lifelines. Elements, forbidden elements
 * and lifelines share the ID count of GetNewElemID, which reserves nothing, so one must be added
 * before the next asks for its ID. The loading flag makes additions keep their stored places, and
 * the growing flag lifts the limits on lifelines and element IDs.
 */
#include "repLSC.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "OperationHolds.h"
#include "clsCursor.h"
#include "clsForbiddenHeader.h"
#include "repAbsInstance.h"
#include "repInstance.h"
#include "repCondition.h"
#include "repNote.h"
#include "repRepository.h"
#include "SpecificationUses.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include "InternalError.h"
#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/repClass.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <algorithm>

namespace korrin {

namespace {

const QString kIllegalOperation = QStringLiteral("Illegal Operation");

// Reports only; the caller must still return without adding. `what` is a plural noun that ends the
// sentence, and `capacity` is the list's present capacity, so the text stays right after
// MakeLarge.
void RefuseFull(const QString& what, int capacity)
{
    Prompts::Warning(QStringLiteral("The LSC cannot hold more than %1 %2.").arg(capacity).arg(what),
                     kIllegalOperation);
}

} // namespace

repLSC::repLSC() = default;

// The three lists named here take `blocks`, each with its starting capacity; notes and abstract
// instances are set up as in the default constructor.
repLSC::repLSC(CopyMemory::Blocks* blocks)
    : m_instances(kMaxInstances, blocks), m_elements(kMaxElements, blocks), m_forbiddens(kMaxForbiddens, blocks)
{
}

// Runs cursor() first for its side effect: the cursor is made on first use, so the pointer handed
// out is not empty.
std::shared_ptr<clsCursor> repLSC::Cursor() const
{
    cursor();
    return m_Cursor;
}

// Makes the cursor on the first call and links it back to this chart. The const_cast is needed
// because the cursor's link is to a chart it may change, while readers such as IsInPreChart ask
// for the cursor from const methods.
clsCursor& repLSC::cursor() const
{
    if (!m_Cursor) {
        m_Cursor = std::make_shared<clsCursor>();
        m_Cursor->SetLSC(const_cast<repLSC*>(this));
    }
    return *m_Cursor;
}

// Made on first use and linked back to the chart, in the same way as the cursor.
std::shared_ptr<clsForbiddenHeader> repLSC::ForbiddenHeader() const
{
    if (!m_ForbiddenHeader) {
        m_ForbiddenHeader = std::make_shared<clsForbiddenHeader>();
        m_ForbiddenHeader->SetLSC(const_cast<repLSC*>(this));
    }
    return m_ForbiddenHeader;
}

repLSC::~repLSC() = default;

// Participation in execution follows a real change from existential to universal. Setting
// universal on a chart that is already universal keeps the present choice, while setting
// existential clears it. The old mode is tested here, so m_Mode must be written last. The prechart
// is left alone; ChangeKind deals with it.
void repLSC::SetMode(int mode)
{
    if (mode == kUniversal && m_Mode == kExistential)
        m_ParticipateInExecution = true;
    else if (mode == kExistential)
        m_ParticipateInExecution = false;
    m_Mode = mode;
}

// The refusal is asked for before anything is written, so a false answer leaves mode and prechart
// as they were. Going existential also deletes the prechart; going universal does not add one
// here.
bool repLSC::ChangeKind(int mode)
{
    if (SpecificationUses::Refused(SpecificationUses::KindChangeRefusal(*this, mode)))
        return false;
    SetMode(mode);
    if (mode == kExistential)
        if (const std::shared_ptr<repSubLSC> pre = PreChart())
            DeleteElement(pre, nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// Instances

int repLSC::userColumn() const
{
    // Column of the User's exact lifeline, or 0 when there is none. Callers test for more than 0
    // before using it as a limit.
    for (int i = m_instances.Count(); i >= 1; --i) {
        auto inst = m_instances.Item(i);
        if (inst && !inst->Symbolic() && inst->FixedAppObject() == FixedObject::User)
            return inst->Position();
    }
    return 0;
}

// Symbolic lifelines do not count: they stand for any object of a class, so one may share its
// object ID with an exact lifeline.
bool repLSC::hasConcreteInstance(const QString& appObjectID) const
{
    for (int i = 1; i <= m_instances.Count(); ++i) {
        const repInstance* each = m_instances.ItemPtr(i);
        if (each && !each->Symbolic() && SameText(each->AppObjectIDText(), appObjectID))
            return true;
    }
    return false;
}

// Adds a lifeline at `column`, where 0 or less means no wish: just left of ENV, or at the end
// without one. Null, a second exact lifeline for an object, and a full list are refused with
// false. Outside loading, each lifeline's Position is kept equal to its slot, which
// RepositionInstance relies on.
bool repLSC::AddInstance(std::shared_ptr<repInstance> inst, int column)
{
    if (!inst)
        return false;
    // A scan, not the lookup by object: the lookup's index is built afresh
    // after every change of the instance list, so checking each instance a
    // clone or a loaded chart adds through it would build it once per
    // instance.
    if (!inst->Symbolic() && hasConcreteInstance(inst->AppObjectIDText())) {
        Prompts::Warning(QStringLiteral("This object is already in the LSC !"), kIllegalOperation);
        return false;
    }
    const int count = m_instances.Count();
    // A played chart is a record of what play-out, a replay or the link
    // played, not a chart the user draws: it takes a lifeline for every
    // object its events name.
    if (m_growing && count >= m_instances.Capacity())
        m_instances.SetCapacity(m_instances.Capacity() * 2);
    if (count >= m_instances.Capacity()) {
        RefuseFull(QStringLiteral("instances"), m_instances.Capacity());
        return false;
    }
    // A lifeline that already has a chart link keeps it.
    if (!inst->LSC())
        inst->SetLSC(this);
    // A loaded lifeline goes into the next slot with the Position it was read with; nothing is
    // shifted and no signal is raised. The count of lifeline changes is still raised, as on the
    // normal path.
    if (m_IsLoading) {
        m_instances.Set(count + 1, std::move(inst));
        m_instances.SetCount(count + 1);
        ++s_lifelineCountChanges;
        return true;
    }

    // Example with User 1, A 2, ENV 3: a request for 0 or 7 becomes 3 and pushes ENV to 4, and a
    // request for 1 becomes 2 because of the User. The ENV limit is applied before the User limit,
    // so with User 1 and ENV 2 a request for 1 still ends at 2, between them.
    int c = std::max(column, 0);
    if (inst->FixedAppObject() == FixedObject::User) {
        c = 1;
    } else {
        for (int i = count; i >= 1; --i) {
            auto env = m_instances.Item(i);
            if (env && !env->Symbolic() && env->FixedAppObject() == FixedObject::Env) {
                if (c >= env->Position() || c == 0)
                    c = env->Position();
                break;
            }
        }
        // The User keeps column 1: nothing enters at or left of it.
        const int user = userColumn();
        if (user > 0 && c >= 1 && c <= user)
            c = user + 1;
    }
    // A column still 0, or past the last lifeline, means appending.
    const int position = (c >= 1 && c <= count) ? c : count + 1;
    // Runs from the right so that each slot is copied onward before its left neighbour overwrites
    // it.
    for (int i = count; i >= position; --i) {
        auto moved = m_instances.Item(i);
        if (moved)
            moved->SetPosition(i + 1);
        m_instances.Set(i + 1, moved);
    }
    // The position must be set before the next line, which gives `inst` away.
    inst->SetPosition(position);
    m_instances.Set(position, std::move(inst));
    m_instances.SetCount(count + 1);
    ++s_lifelineCountChanges;
    emit LSCUpdated();
    return true;
}

// Makes a lifeline with a new ID and its default locations, then lets AddInstance choose the final
// column. Returns nullptr when no ID is left or AddInstance refuses, and the new lifeline is then
// dropped.
std::shared_ptr<repInstance> repLSC::AddNewInstance(const QString& appObjectID, int column)
{
    auto inst = std::make_shared<repInstance>();
    inst->InitSelf(*this, appObjectID);
    if (inst->ID() <= 0)
        return nullptr; // the chart's ID space is exhausted (already reported)
    if (!AddInstance(inst, column))
        return nullptr;
    return inst;
}

// Moves a lifeline to another column, shifting those in between by one. A move that is not allowed
// returns silently with nothing changed, since all the tests come before the first write.
void repLSC::RepositionInstance(const std::shared_ptr<repInstance>& inst, int column)
{
    if (!inst || column < 1 || column == inst->Position())
        return;
    const int old = inst->Position();
    // Relies on Position being the lifeline's slot: another chart's lifeline fails the comparison
    // even if its column exists here.
    if (m_instances.Item(old) != inst)
        return; // not an instance of this chart
    if (repRepository::IsUserOrEnv(inst->FixedAppObject()))
        return;
    // The moved lifeline must stay strictly between the User and ENV. With User 1, A 2, B 3, ENV
    // 4, B may go to 2, but 1 and 4 are turned down.
    for (int i = 1; i <= m_instances.Count(); ++i) {
        auto other = m_instances.Item(i);
        if (!other || other->Symbolic())
            continue;
        if (other->FixedAppObject() == FixedObject::Env && other->Position() <= column)
            return;
        if (other->FixedAppObject() == FixedObject::User && other->Position() >= column)
            return;
    }
    // Without ENV a column past the end means the last one: 9 in a chart of 5 lifelines becomes 5.
    const int target = std::min(column, m_instances.Count());
    if (target > old) {
        // Moving right closes the gap from the left: from 2 to 4, the lifelines at 3 and 4 go to 2
        // and 3. Moving left runs the opposite way, so in both cases a slot is read before it is
        // overwritten.
        for (int i = old + 1; i <= target; ++i) {
            auto moved = m_instances.Item(i);
            if (moved)
                moved->SetPosition(i - 1);
            m_instances.Set(i - 1, moved);
        }
    } else {
        for (int i = old - 1; i >= target; --i) {
            auto moved = m_instances.Item(i);
            if (moved)
                moved->SetPosition(i + 1);
            m_instances.Set(i + 1, moved);
        }
    }
    // By now the old slot may hold a neighbour, so `inst` must be the caller's own pointer and not
    // a reference to the list's slot.
    inst->SetPosition(target);
    m_instances.Set(target, inst);
    emit LSCUpdated();
}

// True means the object has a lifeline when the call returns, whether found or added. False means
// the user declined or the addition was refused.
bool repLSC::AddInstanceIfMissing(const IAppObject& obj)
{
    if (GetInstanceByAppObjID(obj.ID()))
        return true;
    // With the hook off, the lifeline is added without a question.
    if (ChartHooks::Get().AskBeforeAddInstance()) {
        const QString text = QStringLiteral("Instance ") + obj.strName()
            + QStringLiteral(" does not exist in the LSC. Would you like to add it ?");
        if (Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::None, QCoreApplication::applicationName())
            != MsgResult::Yes)
            return false;
    }
    return AddNewInstance(obj.ID(), 0) != nullptr;
}

// ---------------------------------------------------------------------------
// Notes and elements

bool repLSC::AddNote(const std::shared_ptr<repNote>& note, bool redraw)
{
    // With `redraw` false no signal is raised, which leaves the caller to announce the change.
    if (!note)
        return false;
    const int count = m_notes.Count();
    if (count >= m_notes.Capacity()) {
        RefuseFull(QStringLiteral("notes"), m_notes.Capacity());
        return false;
    }
    m_notes.Set(count + 1, note);
    m_notes.SetCount(count + 1);
    if (redraw)
        emit LSCUpdated();
    return true;
}

// ---------------------------------------------------------------------------
// Abstract instances

bool repLSC::AddAbsInstance(const std::shared_ptr<repAbsInstance>& absInstance)
{
    // One abstract instance per object. Unlike lifelines they have no column handling here: a new
    // one goes after the last.
    if (!absInstance)
        return false;
    if (GetAbsInstanceByAppObjID(absInstance->AppObjectID())) {
        Prompts::Warning(QStringLiteral("This object is already in the LSC !"), kIllegalOperation);
        return false;
    }
    const int count = m_absInstances.Count();
    if (count >= m_absInstances.Capacity()) {
        RefuseFull(QStringLiteral("abstract instances"), m_absInstances.Capacity());
        return false;
    }
    m_absInstances.Set(count + 1, absInstance);
    m_absInstances.SetCount(count + 1);
    emit LSCUpdated();
    return true;
}

// As with AddNewInstance, an ID of 0 or less means that no ID was left, and nothing is added.
std::shared_ptr<repAbsInstance> repLSC::AddNewAbsInstance(const QString& appObjectID)
{
    auto absInstance = std::make_shared<repAbsInstance>();
    absInstance->InitSelf(*this, appObjectID);
    if (absInstance->ID() <= 0)
        return nullptr; // the chart's ID space is exhausted (already reported)
    if (!AddAbsInstance(absInstance))
        return nullptr;
    return absInstance;
}

// Matches by ID text, not by address, so another object with the same ID also selects the entry.
// The first match is removed, and an unknown ID changes nothing. No update signal is raised here.
void repLSC::DeleteAbsInstance(const repAbsInstance& absInstance)
{
    const int count = m_absInstances.Count();
    for (int i = 1; i <= count; ++i) {
        // This share keeps the entry alive while its slot is overwritten, even when `absInstance`
        // refers to that same object.
        auto item = m_absInstances.Item(i);
        if (!item || item->IDText() != absInstance.IDText())
            continue;
        // Closes the gap, then empties the last slot before lowering the count, so that no stale
        // share stays behind the end.
        for (int j = i; j < count; ++j)
            m_absInstances.Set(j, m_absInstances.Item(j + 1));
        m_absInstances.Set(count, nullptr);
        m_absInstances.SetCount(count - 1);
        return;
    }
}

// The search does not stop at a match, so with duplicate IDs the last one is returned; nullptr
// when none matches.
std::shared_ptr<repAbsInstance> repLSC::GetAbsInstanceByID(int id) const
{
    std::shared_ptr<repAbsInstance> found;
    for (int i = 1; i <= m_absInstances.Count(); ++i) {
        auto item = m_absInstances.Item(i);
        if (item && item->ID() == id)
            found = item;
    }
    return found;
}

// As with the search by ID, the last match is returned.
std::shared_ptr<repAbsInstance> repLSC::GetAbsInstanceByAppObjID(const QString& appObjectID) const
{
    std::shared_ptr<repAbsInstance> found;
    for (int i = 1; i <= m_absInstances.Count(); ++i) {
        auto item = m_absInstances.Item(i);
        if (item && item->AppObjectID() == appObjectID)
            found = item;
    }
    return found;
}

// ---------------------------------------------------------------------------
// Elements

bool repLSC::AddElement(const std::shared_ptr<ILSCElement>& element, bool redraw)
{
    // The flag `true` selects the main order: construct ownership, the prechart rule and locations
    // on the lifelines apply there, and not to forbidden elements.
    return insertInto(m_elements, element, true, redraw);
}

bool repLSC::AddForbidden(const std::shared_ptr<ILSCElement>& element, bool redraw)
{
    return insertInto(m_forbiddens, element, false, redraw);
}


bool repLSC::insertInto(LSCSlotList<ILSCElement>& list, const std::shared_ptr<ILSCElement>& element,
                        bool mainOrder, bool redraw)
{
    // The element's DisplayOrder is the slot it asks for. Every refusal below comes before the
    // list is written, so on false the list is unchanged.
    if (!element)
        return false;
    // The texts of a refusal, made only when one is given: a chart's copy
    // adds every element through here.
    const auto what = [mainOrder] {
        return mainOrder ? QStringLiteral("elements") : QStringLiteral("forbidden elements");
    };
    if (list.Count() >= list.Capacity()) {
        RefuseFull(what(), list.Capacity());
        return false;
    }
    // An element's owner is the construct its place lies in. What play-in
    // records into a construct goes inside it, also from a place fixed
    // before (a dialog that stayed open while a construct was opened) or a
    // cursor that stands outside it; the cursor then follows the element.
    bool placedInside = false;
    // Precharts and end markers are left out: their makers set owner and row themselves, as
    // AddPreChart does. Loaded elements keep what was stored.
    const bool placing = mainOrder && !m_IsLoading && element->ElemKind() != ElementKind::SubChartEnd
        && element->ElemKind() != ElementKind::PreChart;
    if (placing) {
        int first = 0;
        int last = 0;
        const int d = element->DisplayOrder();
        const repSubLSC* recorded = recordedRange(first, last);
        // Only what goes into that construct (or one inside it) is kept
        // inside it.
        bool into = false;
        auto owner = recorded ? element->OwnerSubLSC() : nullptr;
        // The limit on hops ends the walk even if the chain of owners were to loop.
        for (int hops = 0; owner && hops < repSubLSC::kMaxOwnerHops && !into; ++hops) {
            into = owner.get() == recorded;
            owner = owner->OwnerSubLSC();
        }
        if (into && (d < first || d > last)) {
            // For a construct that takes slots 5 to 8, a wish for 12 becomes 8 and a wish for 3
            // becomes 5.
            const int inside = std::clamp(d, first, last);
            element->SetDisplayOrder(inside);
            // The row normally follows that of the element before: after row 6 comes 7. An Else,
            // or a Condition right after an IfThen, shares row 6 instead. This row lasts in a
            // growing chart; otherwise rowAt sets it again below.
            const auto previous = m_elements.Item(inside - 1);
            const bool sharesRow = previous
                && (element->Kind() == LSCKind::Else
                    || (element->Kind() == LSCKind::Condition && previous->ElemKind() == ElementKind::IfThen));
            element->SetPosition(!previous ? 2 : sharesRow ? previous->Position() : previous->Position() + 1);
            placedInside = true;
        }
    }
    if (mainOrder && !m_IsLoading && element->ElemKind() != ElementKind::PreChart)
        keepBelowPreChart(*element);
    // Read afresh, since both steps above may have changed the element's order.
    const int d = element->DisplayOrder();
    // An order outside the list is reported as an internal error, not as a full chart.
    if (!list.IsSlot(d)) {
        ReportInternalError(mainOrder ? QStringLiteral("AddElement") : QStringLiteral("AddForbidden"),
                            QStringLiteral("repLSC"),
                            QStringLiteral("Display order %1 lies outside 1 to %2.").arg(d).arg(list.Capacity()));
        return false;
    }
    // The run of elements from slot d moves one slot on, so the slot after
    // it must exist.
    const int runEnd = list.RunEnd(d);
    // With slots 4 to 6 filled and d = 4, the run ends at 6 and slot 7 must exist. A run end below
    // d means that slot d is free and nothing has to move.
    if (runEnd + 1 > list.Capacity()) {
        RefuseFull(what(), list.Capacity());
        return false;
    }

    if (placing) {
        // Before an element of a construct it joins that construct; after
        // the last one of an open construct, that construct; a prechart
        // always stays at the top level.
        const auto owner = placeOwner(d);
        // Owner and row are worked out while slot d still holds its old element, so this must stay
        // ahead of the shift. A new owner is also given the element's instances.
        if (owner != element->OwnerSubLSC()) {
            element->SetOwnerSubLSC(owner);
            if (owner)
                owner->AddElemInstances(*element);
        }
        // Its row follows its place too: a place fixed while the cursor
        // stood there (a dialog that stayed open while the cursor moved)
        // keeps the rows growing with the order. A record's rows are its
        // own.
        if (!m_growing)
            element->SetPosition(rowAt(d, element->Kind()));
    }
    list.SetCount(list.Count() + 1);
    if (runEnd >= d) {
        // Goes from the end of the run backwards so that nothing is overwritten, and keeps each
        // element's DisplayOrder equal to its slot.
        for (int i = runEnd; i >= d; --i) {
            auto moved = list.Item(i);
            moved->SetDisplayOrder(i + 1);
            list.Set(i + 1, moved);
        }
        // The cursor moves on with the shifted elements. For an element placed inside a construct
        // it is set outright further down, so shifting it here as well would be pointless.
        if (!placedInside)
            cursor().SetDisplayOrder(cursor().DisplayOrder() + 1);
        // The shifted elements now start at d + 1. Each moves down by the rows the new one takes:
        // with 2 rows, an element on row 5 goes to row 7.
        const int rows = element->VerticalSpace();
        for (int i = d + 1; i <= runEnd + 1; ++i) {
            auto moved = list.Item(i);
            moved->SetPosition(moved->Position() + rows);
        }
        // The places of elements being made below it move with the rest.
        if (!m_IsLoading)
            OperationHolds::ElementInserted(*this, *element, !mainOrder);
    } else if (!m_IsLoading && cursor().DisplayOrder() == d
               && cursor().PositionKind() == (mainOrder ? clsCursor::kMainBefore : clsCursor::kForbiddenBefore)) {
        // Appended where the cursor stood (before the end of the list, as
        // a deletion leaves it): the cursor stays after the element, as it
        // does when the element is inserted before others.
        cursor().SetDisplayOrder(d + 1);
    }
    list.Set(d, element);
    if (placing)
        coverRecordedContents();
    // The count already includes the new element. With 9 elements now and d = 9, slot 10 is past
    // the end and the cursor goes to the end; with d = 6 it stands before the element at 7.
    if (placedInside) {
        if (d + 1 > list.Count()) {
            cursor().SetPositionKind(clsCursor::kMainEnd);
        } else {
            cursor().SetPositionKind(clsCursor::kMainBefore);
            cursor().SetDisplayOrder(d + 1);
        }
    }
    // Must follow the shift, because a lifeline sorts its locations by display order. Loaded
    // lifelines bring their own locations, resolved later.
    if (mainOrder && !m_IsLoading)
        element->AddElemLocations();
    if (redraw)
        emit LSCUpdated();
    return true;
}

int repLSC::GetNewElemID() const
{
    // Gives one more than the largest ID in use, so gaps are not filled: 3, 7 and 9 give 10.
    // Nothing is reserved, and a second call before an addition gives the same number. Returns 0,
    // after a warning, when the IDs have run out.
    int largest = 0;
    // The lists track their largest ID once MakeGrowing has run, which spares a scan for each new
    // element of a long record.
    if (m_growing) {
        largest = std::max({m_elements.LargestID(), m_instances.LargestID(), m_forbiddens.LargestID()});
    } else {
        // Scans to the capacity and not to the count, because an element stands at its display
        // order and may lie past the count when slots before it are empty. Lifelines are packed,
        // so their count is enough.
        for (int d = 1; d <= m_elements.Capacity(); ++d) {
            if (auto e = m_elements.Item(d))
                largest = std::max(largest, e->ID());
        }
        for (int i = 1; i <= m_instances.Count(); ++i) {
            if (auto inst = m_instances.Item(i))
                largest = std::max(largest, inst->ID());
        }
        for (int d = 1; d <= m_forbiddens.Capacity(); ++d) {
            if (auto e = m_forbiddens.Item(d))
                largest = std::max(largest, e->ID());
        }
    }
    // A growing chart may go past the limit.
    if (largest >= kMaxElemID && !m_growing) {
        Prompts::Warning(QStringLiteral("The LSC has no free element ID left (the largest is %1).").arg(kMaxElemID),
                         kIllegalOperation);
        return 0;
    }
    return largest + 1;
}

int repLSC::GetNewNoteID() const
{
    // Notes are numbered apart from elements, so a note and an element may have the same ID.
    int largest = 0;
    for (int i = 1; i <= m_notes.Count(); ++i) {
        if (auto note = m_notes.Item(i))
            largest = std::max(largest, note->ID());
    }
    if (largest >= kMaxElemID) {
        Prompts::Warning(QStringLiteral("The LSC has no free note ID left (the largest is %1).").arg(kMaxElemID),
                         kIllegalOperation);
        return 0;
    }
    return largest + 1;
}

bool repLSC::IsSubLSC(int kind)
{
    return LSCKind::IsSubLSCKind(kind);
}

// ---------------------------------------------------------------------------
// Identity and the prechart

bool repLSC::InitSelf(int n)
{
    // A number out of range is refused before any field is written.
    if (n < 0 || n > kMaxChartNumber) {
        Prompts::Warning(QStringLiteral("The LSC number %1 lies outside 0 to %2; the LSC was not created.")
                             .arg(n)
                             .arg(kMaxChartNumber),
                         kIllegalOperation);
        return false;
    }
    // The original ID starts out equal to the ID, and number 12 gives the name "LSC12".
    m_ID = repRepository::RepIndex(elem_type::kChart, n);
    m_OrigID = m_ID;
    m_Name = QStringLiteral("LSC") + QString::number(n);
    m_IsStrict = true;
    m_TraceKind = kTraceExact;
    // Adds nothing when the chart's mode is existential.
    AddPreChart();
    return true;
}

// Puts a prechart start and its end marker in slots 1 and 2; elements already there move on
// through insertInto. Does nothing for an existential chart or one that has a prechart.
void repLSC::AddPreChart()
{
    if (PreChart() || m_Mode == kExistential)
        return;
    // Room for both is checked at once, so that a start is not added without its end.
    if (m_elements.Count() + 2 > m_elements.Capacity()) {
        RefuseFull(QStringLiteral("elements"), m_elements.Capacity());
        return;
    }
    auto prechart = repSubLSC::New();
    prechart->SetRootLSC(this);
    // The start and its end marker take two new IDs.
    const int startID = GetNewElemID();
    // GetNewElemID has already warned the user.
    if (startID <= 0)
        return;
    // The largest ID would be valid for the start but would leave none for the end marker, so the
    // pair is refused before either is added.
    if (startID >= kMaxElemID) {
        Prompts::Warning(QStringLiteral("The LSC has no free element ID left (the largest is %1).").arg(kMaxElemID),
                         kIllegalOperation);
        return;
    }
    prechart->SetID(startID);
    prechart->SetDisplayOrder(1);
    prechart->SetKind(LSCKind::PreChart);
    prechart->SetPosition(1);
    // The start must be in the list before the end marker asks for its ID, or both would get the
    // same one. With 9 as the largest ID they get 10 and 11.
    AddElement(prechart, false);

    auto end = prechart->ChartEnd();
    end->SetID(GetNewElemID());
    end->SetDisplayOrder(2);
    end->SetPosition(2);
    // Set by hand, since insertInto does not work out an owner for end markers.
    end->SetOwnerSubLSC(prechart);
    AddElement(end, true);
    // AddElement raises the signal alone; this call also marks the work as changed.
    NotifyLSCUpdated();
}

std::shared_ptr<repSubLSC> repLSC::PreChart() const
{
    // The kind was checked by PreChartPtr, which makes the cast valid.
    if (!PreChartPtr())
        return nullptr;
    // Only a construct answers the kind PreChart.
    return std::static_pointer_cast<repSubLSC>(m_elements.ItemRef(1));
}

// Looks at slot 1 alone, where AddPreChart puts the prechart and where it must stay to be found.
// The pointer is borrowed from the list.
const repSubLSC* repLSC::PreChartPtr() const
{
    if (m_elements.Count() == 0)
        return nullptr;
    const ILSCElement* first = m_elements.ItemPtr(1);
    if (!first || first->ElemKind() != ElementKind::PreChart)
        return nullptr;
    return static_cast<const repSubLSC*>(first);
}

// The end marker itself counts as inside: with the end at 4, order 4 is in the prechart and 5 is
// not. While the cursor stands among the forbidden elements the answer is false, as orders there
// belong to another list.
bool repLSC::IsInPreChart(int displayOrder) const
{
    if (cursor().IsForbidden())
        return false;
    const repSubLSC* prechart = PreChartPtr();
    const repSubChartEnd* end = prechart ? prechart->ChartEndPtr() : nullptr;
    return end && displayOrder <= end->DisplayOrder();
}

// Turns the chart into a record of play. The flag lets AddInstance double its capacity, lifts the
// ID limit and leaves recorded rows alone. The three lists must track their IDs from here on,
// because GetNewElemID then relies on their LargestID.
void repLSC::MakeGrowing()
{
    m_growing = true;
    m_elements.TrackIDs();
    m_instances.TrackIDs();
    m_forbiddens.TrackIDs();
}

// Raises the limit for main elements; forbidden elements and lifelines keep theirs.
void repLSC::MakeLarge()
{
    m_elements.SetCapacity(kMaxElementsLarge);
}

void repLSC::NotifyLSCUpdated()
{
    // However the chart changed (a command, play-in's recording, a played
    // step), the views read the work afresh.
    MarkWorkChanged();
    // Raising a signal nobody is connected to only costs its lookup.
    if (m_updatesWatched)
        emit LSCUpdated();
}

// Records that someone listens, which lets NotifyLSCUpdated skip the signal otherwise. The flags
// are not cleared here, so after a listener leaves the signal is still raised, at no more than its
// small cost.
void repLSC::connectNotify(const QMetaMethod& signal)
{
    static const QMetaMethod updated = QMetaMethod::fromSignal(&repLSC::LSCUpdated);
    if (signal == updated)
        m_updatesWatched = true;
    else
        m_otherSignalsWatched = true;
    QObject::connectNotify(signal);
}

// Passes the point on to the views as a signal; the chart itself does not change.
void repLSC::CenterLSCDiagram(int x, int y)
{
    emit LSCCentered(x, y);
}

// A changed selection is handled as a change of the chart, so the work is marked and the views
// read it again.
void repLSC::mSelectionMgr_SelectionUpdated()
{
    NotifyLSCUpdated();
}

} // namespace korrin
