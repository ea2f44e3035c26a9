// repLSC: finding instances, notes, elements and constructs by their IDs and
// objects, with the indexes that keep a large chart's lookups cheap.
#include "repLSC.h"

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repCondition.h"
#include "repInstance.h"
#include "repNote.h"
#include "repSubLSC.h"

#include "application/repClass.h"

#include <algorithm>

namespace korrin {

const std::shared_ptr<repInstance>& repLSC::InstanceRefByID(int id) const
{
    // The last match, from the end; the slots are read without taking a
    // share (a copy is made by looking up every instance of every message).
    for (int i = m_instances.Count(); i >= 1; --i) {
        const repInstance* inst = m_instances.ItemPtr(i);
        if (inst && inst->ID() == id)
            return m_instances.ItemRef(i);
    }
    return m_instances.ItemRef(0);
}

const std::shared_ptr<repInstance>& repLSC::CopiedLineRef(const repInstance& line) const
{
    // No other line has the ID, so the line of the column that has it is
    // the last (and only) one that does.
    if (m_copiedLinesOwnIDs && line.Position() <= m_instances.Count()) {
        const std::shared_ptr<repInstance>& at = m_instances.ItemRef(line.Position());
        if (at && at->ID() == line.ID())
            return at;
    }
    return InstanceRefByID(line.ID());
}

const repLSC::InstanceIndex& repLSC::instanceIndex() const
{
    InstanceIndex& index = m_instanceIndex;
    if (index.listVersion == m_instances.Version() && index.changes == m_instanceChanges)
        return index;
    index.concrete.clear();
    index.symbolic = false;
    for (auto& asked : index.asked)
        asked = InstanceIndex::Asked{};
    for (int i = 1; i <= m_instances.Count(); ++i) {
        const auto inst = m_instances.Item(i);
        if (!inst)
            continue;
        if (inst->Symbolic())
            index.symbolic = true;
        else
            index.concrete[inst->AppObjectID()] = i;
    }
    index.listVersion = m_instances.Version();
    index.changes = m_instanceChanges;
    return index;
}

int repLSC::concreteSlot(const QString& appObjectID) const
{
    // A chart of a few lifelines is searched directly, from its last
    // instance: cheaper than the index, which every fresh copy of a chart
    // would build first.
    const int count = m_instances.Count();
    if (count <= kDirectSearchInstances) {
        // A chart searched again at the same count of lifeline changes (a
        // participating chart is asked for the objects of every event that
        // may start it) answers from what it found for the same characters.
        const qsizetype size = appObjectID.size();
        const bool keepable = size > 0 && size <= kSlotAnswerChars;
        const unsigned long long lifelines = LifelineChanges();
        const QChar* asked = appObjectID.constData();
        if (keepable && m_searchedLifelines == lifelines) {
            for (const SlotAnswer& answer : m_slotAnswers) {
                if (answer.lifelines == lifelines && answer.size == size
                    && std::equal(asked, asked + size, answer.chars.begin()))
                    return answer.slot;
            }
        }
        int found = 0;
        for (int i = count; i >= 1; --i) {
            const repInstance* each = m_instances.ItemPtr(i);
            if (each && !each->Symbolic() && SameText(each->AppObjectIDText(), appObjectID)) {
                found = i;
                break;
            }
        }
        if (keepable) {
            if (m_searchedLifelines == lifelines && ownsEveryLifeline(lifelines)) {
                SlotAnswer& answer = m_slotAnswers[m_nextSlotAnswer++ % m_slotAnswers.size()];
                answer.lifelines = lifelines;
                answer.size = static_cast<int>(size);
                answer.slot = found;
                std::copy_n(asked, size, answer.chars.begin());
            }
            m_searchedLifelines = lifelines;
        }
        return found;
    }
    instanceIndex();
    InstanceIndex& index = m_instanceIndex;
    int slot = -1;
    for (const auto& asked : index.asked) {
        if (!asked.id.isNull() && SameHeldText(asked.id, appObjectID)) {
            slot = asked.slot;
            break;
        }
    }
    if (slot < 0) {
        const auto it = index.concrete.find(appObjectID);
        slot = it == index.concrete.end() ? 0 : it->second;
        if (!appObjectID.isNull()) {
            index.asked[index.nextAsked] = InstanceIndex::Asked{appObjectID, slot};
            index.nextAsked = 1 - index.nextAsked;
        }
    }
    if (slot == 0)
        return 0;
    const repInstance* inst = m_instances.ItemPtr(slot);
    if (inst && !inst->Symbolic() && SameText(inst->AppObjectIDText(), appObjectID))
        return slot;
    // An instance changed without the chart hearing of it: search afresh.
    m_instanceIndex.listVersion = ~0ULL;
    int found = 0;
    for (int i = 1; i <= m_instances.Count(); ++i) {
        const repInstance* each = m_instances.ItemPtr(i);
        if (each && !each->Symbolic() && SameText(each->AppObjectIDText(), appObjectID))
            found = i;
    }
    return found;
}

bool repLSC::ownsEveryLifeline(unsigned long long lifelines) const
{
    if (m_ownLifelines == lifelines)
        return true;
    for (int i = 1; i <= m_instances.Count(); ++i) {
        const repInstance* each = m_instances.ItemPtr(i);
        if (each && each->LSC() != this)
            return false;
    }
    m_ownLifelines = lifelines;
    return true;
}

std::shared_ptr<repInstance> repLSC::GetInstanceByAppObjID(const QString& appObjectID) const
{
    const int slot = concreteSlot(appObjectID);
    return slot ? m_instances.Item(slot) : nullptr;
}

const repInstance* repLSC::ConcreteInstanceOf(const QString& appObjectID) const
{
    const int slot = concreteSlot(appObjectID);
    return slot ? m_instances.ItemPtr(slot) : nullptr;
}

bool repLSC::HasSymbolicInstances() const
{
    return instanceIndex().symbolic;
}

std::shared_ptr<repInstance> repLSC::GetSymbolicInstanceByAppObjID(const QString& appObjectID) const
{
    std::shared_ptr<repInstance> found;
    for (int i = 1; i <= m_instances.Count(); ++i) {
        auto inst = m_instances.Item(i);
        if (inst && inst->Symbolic() && inst->AppObjectID() == appObjectID)
            found = inst;
    }
    return found;
}

std::vector<std::shared_ptr<repInstance>> repLSC::GetInstancesByClassID(const QString& classID) const
{
    std::vector<std::shared_ptr<repInstance>> found;
    for (int i = 1; i <= m_instances.Count(); ++i) {
        auto inst = m_instances.Item(i);
        if (!inst || !inst->Symbolic())
            continue;
        auto cls = inst->ObjectClass();
        if (cls && cls->ID() == classID)
            found.push_back(inst);
    }
    return found;
}

std::shared_ptr<repNote> repLSC::GetNoteByID(int id) const
{
    for (int i = 1; i <= m_notes.Count(); ++i) {
        auto note = m_notes.Item(i);
        if (note && note->ID() == id)
            return note;
    }
    return nullptr;
}

std::shared_ptr<ILSCElement> repLSC::GetElemByID(int id) const
{
    for (int i = 1; i <= m_elements.Count(); ++i) {
        const ILSCElement* e = m_elements.ItemPtr(i);
        if (e && e->ID() == id)
            return m_elements.Item(i);
    }
    return nullptr;
}

std::shared_ptr<ILSCElement> repLSC::GetForbiddenByID(int id) const
{
    for (int i = 1; i <= m_forbiddens.Count(); ++i) {
        const ILSCElement* e = m_forbiddens.ItemPtr(i);
        if (e && e->ID() == id)
            return m_forbiddens.Item(i);
    }
    return nullptr;
}

const std::vector<repCondition*>& repLSC::ForbiddenConditions() const
{
    ForbiddenCondIndex& index = m_forbiddenConds;
    if (index.listVersion == m_forbiddens.Version())
        return index.conditions;
    index.conditions.clear();
    for (int i = 1; i <= m_forbiddens.Count(); ++i) {
        const auto element = m_forbiddens.Item(i);
        if (!element || element->Kind() != LSCKind::Condition)
            continue;
        if (auto* condition = dynamic_cast<repCondition*>(element.get()))
            index.conditions.push_back(condition);
    }
    index.listVersion = m_forbiddens.Version();
    return index.conditions;
}

repSubLSC* repLSC::SubLSCPtrByID(int id) const
{
    // The slots GetSubLSCByID reads, in the same order.
    for (int d = 1; d <= m_elements.Capacity(); ++d) {
        ILSCElement* e = m_elements.ItemPtr(d);
        // Only a construct answers a construct's kind.
        if (e && IsSubLSC(e->Kind()) && e->ID() == id)
            return static_cast<repSubLSC*>(e);
    }
    return nullptr;
}

void repLSC::LinkCopiedSubLSC(WeakLink<repSubLSC>& link, int id) const
{
    // Every construct is made by a shared pointer (repSubLSC::New, its
    // Clone), which the chart's list shares: its own weak reference has the
    // list's pointer's owner and address, so the link is the one made from
    // GetSubLSCByID's answer.
    if (repSubLSC* construct = SubLSCPtrByID(id))
        link.LinkTo(*construct);
}

std::shared_ptr<repSubLSC> repLSC::GetSubLSCByID(int id) const
{
    // Every slot up to the capacity, whatever the count: a chart being read
    // has constructs beyond its count, and a large chart has constructs
    // beyond display order 100 whose contents must find them when the chart
    // is read or copied.
    for (int d = 1; d <= m_elements.Capacity(); ++d) {
        const ILSCElement* e = m_elements.ItemPtr(d);
        // Only a construct answers a construct's kind.
        if (e && IsSubLSC(e->Kind()) && e->ID() == id)
            return std::static_pointer_cast<repSubLSC>(m_elements.Item(d));
    }
    return nullptr;
}

std::shared_ptr<repSubLSC> repLSC::GetElseSubLSC(const repSubLSC& ifThen) const
{
    for (int d = 1; d <= m_elements.Count(); ++d) {
        auto e = m_elements.Item(d);
        if (!e || !IsSubLSC(e->Kind()))
            continue;
        auto sub = std::dynamic_pointer_cast<repSubLSC>(e);
        auto brother = sub ? sub->PrevBrotherLSC() : nullptr;
        if (brother && brother->ID() == ifThen.ID())
            return sub;
    }
    return nullptr;
}

} // namespace korrin
