// repLSC: deleting elements, constructs, instances and notes, with the
// cascades the chart's structure needs.
#include "repLSC.h"

#include "ElementKinds.h"
#include "ElementRemovals.h"
#include "IForbidden.h"
#include "OperationHolds.h"
#include "SpecificationUses.h"
#include "ILSCElement.h"
#include "clsCursor.h"
#include "clsLSCAssumption.h"
#include "repAbsInstance.h"
#include "repAssignment.h"
#include "repCondition.h"
#include "repInstance.h"
#include "repMessage.h"
#include "repNote.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin {

namespace {

const QString kIllegalOperation = QStringLiteral("Illegal Operation");

} // namespace

void repLSC::DeleteGraphicElem(const std::shared_ptr<IgrpElem>& g, bool redraw)
{
    if (!g)
        return;
    // Play-out plays the charts as they stand.
    if (SpecificationUses::Refused(SpecificationUses::ElementRemovalRefusal()))
        return;
    // What operations in progress hold in the chart lets go of what goes.
    OperationHolds::DeleteScope holds(*this);
    const int kind = g->GrpKind();
    switch (kind) {
    case GrpKind::Condition: {
        auto condition = std::dynamic_pointer_cast<repCondition>(g);
        if (!condition)
            return;
        if (condition->Forbidden()) {
            deleteForbiddenElement(condition);
            break;
        }
        auto previous = m_elements.Item(condition->DisplayOrder() - 1);
        if (previous && previous->ElemKind() == ElementKind::IfThen) {
            Prompts::Warning(QStringLiteral("Can't delete first condition in an If construct."), kIllegalOperation);
            return;
        }
        DeleteElement(condition);
        break;
    }
    case GrpKind::Instance:
        if (auto inst = std::dynamic_pointer_cast<repInstance>(g))
            DeleteInstance(*inst);
        break;
    case GrpKind::AbstractInstance:
        if (auto absInstance = std::dynamic_pointer_cast<repAbsInstance>(g))
            DeleteAbsInstance(*absInstance);
        break;
    case GrpKind::Note:
        if (auto note = std::dynamic_pointer_cast<repNote>(g))
            DeleteNote(*note);
        break;
    case GrpKind::Assumption:
        // The assumption itself stays in the specification.
        m_DefaultAssumption.reset();
        break;
    case GrpKind::Message: {
        auto message = std::dynamic_pointer_cast<repMessage>(g);
        if (!message)
            return;
        if (message->Forbidden())
            deleteForbiddenElement(message);
        else
            DeleteElement(message);
        break;
    }
    case GrpKind::SubChart:
    case GrpKind::SubChartEnd:
    case GrpKind::Assignment:
        if (auto element = std::dynamic_pointer_cast<ILSCElement>(g))
            DeleteElement(element);
        break;
    default:
        // The cursor, locations, internal objects and the forbidden header
        // offer no Delete.
        return;
    }
    if (redraw)
        NotifyLSCUpdated();
}

void repLSC::DeleteElement(const std::shared_ptr<ILSCElement>& element, const std::shared_ptr<ILSCElement>& initiator)
{
    if (!element)
        return;
    OperationHolds::DeleteScope holds(*this);
    const auto by = initiator ? initiator : element;
    switch (element->ElemKind()) {
    case ElementKind::Message:
    case ElementKind::Condition:
    case ElementKind::Assignment:
        deleteSimpleElement(element, by);
        break;
    case ElementKind::SubChart:
    case ElementKind::Else:
    case ElementKind::PreChart:
        deleteConstruct(std::dynamic_pointer_cast<repSubLSC>(element), by);
        break;
    case ElementKind::IfThen: {
        auto ifThen = std::dynamic_pointer_cast<repSubLSC>(element);
        if (!ifThen)
            return;
        if (auto elseConstruct = GetElseSubLSC(*ifThen))
            deleteConstruct(elseConstruct, elseConstruct);
        deleteConstruct(ifThen, by);
        break;
    }
    default:
        Prompts::Get().MessageBox(QStringLiteral("Delete of this type is not yet supported"), MsgButtons::Ok,
                                  MsgIcon::None, QCoreApplication::applicationName());
        break;
    }
}

void repLSC::lowerCursor(int displayOrder, bool forbiddenList)
{
    if (cursor().IsForbidden() == forbiddenList && cursor().DisplayOrder() >= displayOrder)
        cursor().SetDisplayOrder(cursor().DisplayOrder() - 1);
}

void repLSC::dropOrPruneOwner(const std::shared_ptr<repSubLSC>& owner, bool deleteWhenEmpty)
{
    auto end = owner->ChartEnd();
    // A construct whose end marker is not in the chart yet is still being
    // recorded into: emptied, it stays for what is recorded next.
    const bool open = !end || !OperationHolds::InChart(*this, *end);
    const bool empty = !open && end->Position() == owner->Position() + 1;
    // An if-then that keeps its else stays: deleting it would leave the else
    // without its if-then.
    const bool keepsElse = owner->ElemKind() == ElementKind::IfThen && GetElseSubLSC(*owner);
    if (empty && deleteWhenEmpty && !keepsElse)
        deleteConstruct(owner, owner);
    else
        owner->DeleteUselessInstances();
}

namespace {

// Whether the element at display order d stands on the row of the one
// before it (an if-then's first condition, an else): its row stays when it
// goes.
bool SharesRowAbove(const LSCSlotList<ILSCElement>& list, int d, const ILSCElement& element)
{
    const ILSCElement* before = d > 1 ? list.ItemPtr(d - 1) : nullptr;
    return before && before->Position() == element.Position();
}

// Removes the slot of the element with the ID; later elements move one slot
// back and up by the row it took alone. False when the list has no such
// element.
bool RemoveOne(LSCSlotList<ILSCElement>& list, int id)
{
    const int count = list.Count();
    for (int d = 1; d <= count; ++d) {
        auto e = list.Item(d);
        if (!e || e->ID() != id)
            continue;
        const int rows = SharesRowAbove(list, d, *e) ? 0 : 1;
        for (int i = d; i < count; ++i) {
            auto moved = list.Item(i + 1);
            if (moved) {
                moved->SetDisplayOrder(i);
                moved->SetPosition(moved->Position() - rows);
            }
            list.Set(i, moved);
        }
        list.Set(count, nullptr);
        list.SetCount(count - 1);
        ElementRemovals::Note();
        return true;
    }
    return false;
}

} // namespace

void repLSC::deleteSimpleElement(std::shared_ptr<ILSCElement> element, std::shared_ptr<ILSCElement> initiator)
{
    if (!RemoveOne(m_elements, element->ID()))
        return;
    element->RemoveElemLocations();
    lowerCursor(element->DisplayOrder());
    auto owner = element->OwnerSubLSC();
    if (owner && initiator->ID() == element->ID())
        dropOrPruneOwner(owner, owner->ElemKind() != ElementKind::PreChart);
}

void repLSC::deleteForbiddenElement(std::shared_ptr<ILSCElement> element)
{
    if (!RemoveOne(m_forbiddens, element->ID()))
        return;
    lowerCursor(element->DisplayOrder(), true);
}

void repLSC::deleteConstruct(std::shared_ptr<repSubLSC> construct, std::shared_ptr<ILSCElement> initiator)
{
    if (!construct)
        return;
    const int d = construct->DisplayOrder();
    auto start = m_elements.Item(d);
    if (!start || start->ID() != construct->ID())
        return; // not in this chart's main order
    construct->RemoveElemLocations();

    // Contents, nested constructs with theirs.
    for (auto next = m_elements.Item(d + 1); next;) {
        auto owner = next->OwnerSubLSC();
        if (!owner || owner->ID() != construct->ID() || next->ElemKind() == ElementKind::SubChartEnd)
            break;
        DeleteElement(next, initiator);
        auto after = m_elements.Item(d + 1);
        if (after == next)
            break; // refused: stop rather than loop
        next = after;
    }

    // Forbidden elements scoped to the construct.
    for (int f = m_forbiddens.Count(); f >= 1; --f) {
        auto forbidden = std::dynamic_pointer_cast<IForbidden>(m_forbiddens.Item(f));
        auto scope = forbidden ? forbidden->ForbiddenSubchart() : nullptr;
        if (scope && scope->ID() == construct->ID())
            deleteForbiddenElement(m_forbiddens.Item(f));
    }

    // The start and its end marker leave; later elements move two slots
    // back and up by the rows the start took alone.
    auto end = construct->ChartEnd();
    const bool endFollows = end && m_elements.Item(d + 1) == end;
    const int removed = endFollows ? 2 : 1;
    const int endOrder = endFollows ? d + 1 : d;
    // An else takes the row of the end above it: that row stays.
    const int rows = std::max(0, construct->VerticalSpace() - (SharesRowAbove(m_elements, d, *construct) ? 1 : 0));
    const int count = m_elements.Count();
    for (int i = d; i <= count - removed; ++i) {
        auto moved = m_elements.Item(i + removed);
        if (moved) {
            moved->SetDisplayOrder(i);
            moved->SetPosition(moved->Position() - rows);
        }
        m_elements.Set(i, moved);
    }
    for (int i = count - removed + 1; i <= count; ++i)
        m_elements.Set(i, nullptr);
    m_elements.SetCount(count - removed);
    ElementRemovals::Note();

    lowerCursor(d);
    if (endFollows)
        lowerCursor(endOrder);

    // Nothing of the chart names the construct any more: no lifeline keeps
    // a location on it or its end marker, and an element outside its range
    // that took it for its owner (an element placed before a construct
    // opened meanwhile) belongs to the construct's owner instead.
    forgetConstruct(*construct, end);

    if (construct->ElemKind() == ElementKind::Else) {
        if (auto ifThen = construct->PrevBrotherLSC())
            ifThen->DeleteUselessInstances();
    }
    auto owner = construct->OwnerSubLSC();
    if (owner && initiator->ID() == construct->ID())
        dropOrPruneOwner(owner, true);
}

void repLSC::forgetConstruct(const repSubLSC& construct, const std::shared_ptr<repSubChartEnd>& end)
{
    for (int c = 1; c <= m_instances.Count(); ++c) {
        if (auto inst = m_instances.Item(c)) {
            inst->DeleteLocation(construct);
            if (end)
                inst->DeleteLocation(*end);
        }
    }
    const auto reown = [&construct](const std::shared_ptr<ILSCElement>& e) {
        if (!e)
            return;
        const auto owner = e->OwnerSubLSC();
        if (owner && owner.get() == &construct)
            e->SetOwnerSubLSC(construct.OwnerSubLSC());
    };
    for (int d = 1; d <= m_elements.Count(); ++d)
        reown(m_elements.Item(d));
    for (int d = 1; d <= m_forbiddens.Count(); ++d)
        reown(m_forbiddens.Item(d));
}

void repLSC::DeleteInstance(const repInstance& instance)
{
    OperationHolds::DeleteScope holds(*this);
    const QString id = instance.IDText();
    auto carries = [&id](const ILSCElement& element) {
        for (int i = 1; i <= element.Instances(); ++i) {
            auto inst = element.Instance(i);
            if (inst && inst->IDText() == id)
                return true;
        }
        return false;
    };
    for (int d = 2; d <= m_elements.Count(); ++d) {
        auto e = m_elements.Item(d);
        auto previous = m_elements.Item(d - 1);
        if (e && previous && e->ElemKind() == ElementKind::Condition && previous->ElemKind() == ElementKind::IfThen
            && e->Instances() == 1 && carries(*e)) {
            Prompts::Warning(
                QStringLiteral("Can't delete the instance because removing it will delete the condition of an IF construct."),
                QCoreApplication::applicationName());
            return;
        }
    }

    // Keeps the instance alive while it leaves the chart.
    std::shared_ptr<repInstance> removed;
    const int count = m_instances.Count();
    for (int c = 1; c <= count && !removed; ++c) {
        auto inst = m_instances.Item(c);
        if (!inst || inst->IDText() != id)
            continue;
        removed = inst;
        for (int i = c; i < count; ++i)
            m_instances.Set(i, m_instances.Item(i + 1));
        m_instances.Set(count, nullptr);
        m_instances.SetCount(count - 1);
        ++s_lifelineCountChanges;
    }
    if (!removed)
        return;
    for (int c = 1; c <= m_instances.Count(); ++c) {
        auto inst = m_instances.Item(c);
        if (inst && inst->Position() > removed->Position())
            inst->SetPosition(inst->Position() - 1);
    }

    // The constructs that spanned the lifeline.
    std::vector<std::shared_ptr<repSubLSC>> spanned;
    // Main order. A deletion can take an enclosing construct with it and
    // move elements before the current place, so the walk starts over after
    // each deletion; elements already visited only drop the instance again,
    // which changes nothing.
    for (int d = 1; d <= m_elements.Count();) {
        auto e = m_elements.Item(d);
        bool deleted = false;
        if (!e) {
        } else if (e->ElemKind() == ElementKind::Message) {
            if (e->InstanceParticipates(*removed)) {
                DeleteElement(e);
                deleted = true;
            }
        } else if (auto condition = std::dynamic_pointer_cast<repCondition>(e)) {
            condition->DeleteInstance(*removed);
            if (condition->Instances() == 0) {
                DeleteElement(e);
                deleted = true;
            }
        } else if (auto assignment = std::dynamic_pointer_cast<repAssignment>(e)) {
            // The assignment stays; only its participant goes, so that a
            // later instance with the same ID is not taken for it.
            assignment->DeleteInstance(*removed);
        } else if (IsSubLSC(e->Kind())) {
            if (auto construct = std::dynamic_pointer_cast<repSubLSC>(e)) {
                if (construct->Participants() > 0 && carries(*construct))
                    spanned.push_back(construct);
                construct->DeleteInstance(*removed);
            }
        }
        d = deleted ? 1 : d + 1;
    }
    // A construct goes with the last element it held; one play-in still
    // records into (its end marker not in the chart) stays for what comes
    // next, but left spanning no lifeline it stands on none: it goes with
    // its last lifeline, with whatever it holds, and play-in lets go of it.
    for (auto it = spanned.rbegin(); it != spanned.rend(); ++it) {
        const std::shared_ptr<repSubLSC>& construct = *it;
        const auto end = construct->ChartEnd();
        const bool open = !end || m_elements.ItemPtr(end->DisplayOrder()) != end.get();
        if (open && construct->Participants() == 0 && construct->ElemKind() != ElementKind::PreChart
            && OperationHolds::InChart(*this, *construct))
            DeleteElement(construct);
    }

    // Forbidden list.
    for (int d = 1; d <= m_forbiddens.Count();) {
        auto e = m_forbiddens.Item(d);
        bool deleted = false;
        if (auto message = std::dynamic_pointer_cast<repMessage>(e)) {
            if (message->InstanceParticipates(*removed)) {
                deleteForbiddenElement(e);
                deleted = true;
            }
        } else if (auto condition = std::dynamic_pointer_cast<repCondition>(e)) {
            condition->DeleteInstance(*removed);
            if (condition->Instances() == 0) {
                deleteForbiddenElement(e);
                deleted = true;
            }
        }
        if (!deleted)
            ++d;
    }
}

void repLSC::DeleteNote(const repNote& note)
{
    const int count = m_notes.Count();
    for (int i = 1; i <= count; ++i) {
        auto item = m_notes.Item(i);
        if (!item || item->ID() != note.ID())
            continue;
        for (int j = i; j < count; ++j)
            m_notes.Set(j, m_notes.Item(j + 1));
        m_notes.Set(count, nullptr);
        m_notes.SetCount(count - 1);
        return;
    }
}

} // namespace korrin
