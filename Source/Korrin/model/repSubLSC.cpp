/*
 * Keeps one construct of a chart (a subchart, a prechart, or the if/then or else half of a branch)
 * with its participating instances and the marker that ends it. An else works on the participants
 * of the if/then it links to as its previous brother, so adding, asking, pruning and placing
 * locations are passed on to that one. Participants spread outward: one added to a construct is
 * offered to its owner too, and pruning also goes from the inner construct to the outer. Kind,
 * owner and brother steer all this, so loading and cloning set them before they add the first
 * participant.
 */
#include "repSubLSC.h"

#include "ChartHooks.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubChartEnd.h"

#include "ChartXml.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

repLSC* repSubLSC::RootLSC() const
{
    return m_RootLSC;
}

void repSubLSC::SetRootLSC(repLSC* chart)
{
    m_RootLSC = chart;
}

std::shared_ptr<repSubLSC> repSubLSC::New()
{
    // The end's back-link needs a shared pointer to the construct, which does not exist until the
    // constructor has returned. A construct made without this function has an end that does not
    // know its owner.
    auto construct = std::make_shared<repSubLSC>();
    construct->m_ChartEnd->SetOwnerSubLSC(construct);
    return construct;
}

repSubLSC::repSubLSC() : m_ChartEnd(std::make_shared<repSubChartEnd>()) {}

repSubLSC::repSubLSC(WithoutEnd, CopyMemory::Blocks* blocks)
    : m_participants(CopyMemory::Allocator<WeakLink<repInstance>>(blocks))
{
}

void repSubLSC::GiveEndIfNone()
{
    // A cloned construct may already have received its copied end through repSubChartEnd::Clone,
    // and that one must stay. A fresh end starts with display order 0.
    if (m_ChartEnd)
        return;
    m_ChartEnd = std::make_shared<repSubChartEnd>();
    m_ChartEnd->SetOwnerSubLSC(shared_from_this());
}

repSubLSC::~repSubLSC() = default;

void repSubLSC::SetIsSubchart(bool v)
{
    // The flag has meaning for a plain subchart alone; for other kinds the call is ignored, so the
    // kind has to be set first.
    if (m_Kind == LSCKind::SubChart)
        m_IsSubchart = v;
}

std::shared_ptr<repSubChartEnd> repSubLSC::GetConstructEnd() const
{
    // An if/then with an else ends where the else ends. With the if/then at 4, its own marker at
    // 6, the else at 7 and the else's marker at 10, both halves answer with the marker at 10.
    switch (m_Kind) {
    case LSCKind::IfThen: {
        auto elseConstruct = m_RootLSC ? m_RootLSC->GetElseSubLSC(*this) : nullptr;
        return elseConstruct ? elseConstruct->ChartEnd() : m_ChartEnd;
    }
    case LSCKind::SubChart:
    case LSCKind::Else:
    case LSCKind::PreChart:
        return m_ChartEnd;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Participants

int repSubLSC::elseParticipants() const
{
    // An else whose brother link is empty falls back on its own list.
    if (auto ifThen = PrevBrotherLSC())
        return ifThen->Participants();
    return Instances();
}

std::shared_ptr<repInstance> repSubLSC::Participant(int index) const
{
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            return ifThen->Participant(index);
    }
    return Instance(index);
}

const repInstance* repSubLSC::elseParticipantAt(int index) const
{
    if (auto ifThen = PrevBrotherLSC())
        return ifThen->ParticipantAt(index);
    if (index < 1 || index > Instances())
        return nullptr;
    return m_participants[static_cast<std::size_t>(index - 1)].get();
}

std::shared_ptr<repInstance> repSubLSC::Instance(int index) const
{
    // Indexes start at 1: with three participants, 1 to 3 are valid and 0 or 4 gives null. A valid
    // index can also give null, because the links are weak and the instance may be gone, so
    // callers test each result.
    if (index < 1 || index > Instances())
        return nullptr;
    return m_participants[static_cast<std::size_t>(index - 1)].lock();
}

bool repSubLSC::InstanceParticipates(const repInstance& instance) const
{
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            return ifThen->InstanceParticipates(instance);
    }
    // Instances are matched by their ID text and not by address, so a different object with the
    // same ID counts as the same participant. Dead links are skipped.
    for (const auto& link : m_participants) {
        const repInstance* participant = link.get();
        if (participant && participant->SameIDText(instance))
            return true;
    }
    return false;
}

void repSubLSC::AddInstance(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return;
    // The brother and the owner are reached without taking shares: a
    // copy's constructs take their participants so, and adding one
    // releases no construct.
    if (m_Kind == LSCKind::Else) {
        // An else never stores the instance itself. Without a brother the instance is dropped.
        if (repSubLSC* ifThen = m_PrevBrotherLSC.get())
            ifThen->AddInstance(instance);
        return;
    }
    // Besides refusing duplicates, this ends the climb through the owners: the first construct
    // that already has the instance does not pass it on.
    if (InstanceParticipates(*instance))
        return;
    if (Instances() >= kMaxParticipants) {
        Prompts::Warning(QStringLiteral("A subchart cannot span more than %1 instances.").arg(kMaxParticipants),
                         QStringLiteral("Illegal Operation"));
        return;
    }
    m_participants.emplace_back() = instance;
    // The owner must list whatever its nested constructs list. If an instance is added at level 3
    // and only level 1 has it, levels 3 and 2 store it and level 1 stops the climb.
    if (repSubLSC* owner = m_OwnerSubLSC.get())
        owner->AddInstance(instance);
}

void repSubLSC::DeleteInstance(const repInstance& instance)
{
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
        auto participant = it->lock();
        if (participant && participant->IDText() == instance.IDText()) {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough
            // because AddInstance refuses a second entry with the same ID.
            m_participants.erase(it);
            return;
        }
    }
}

void repSubLSC::AddElemInstances(const ILSCElement& element)
{
    switch (element.ElemKind()) {
    case ElementKind::Message:
    case ElementKind::Condition:
    case ElementKind::Assignment:
        // A message lists its sender, then its receiver.
        for (int i = 1; i <= element.Instances(); ++i)
            AddInstance(element.Instance(i));
        break;
    default:
        break;
    }
}

void repSubLSC::DeleteUselessInstances()
{
    // Whether an instance is still needed depends on both halves of the branch, so the if/then
    // decides for the two together.
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            ifThen->DeleteUselessInstances();
        return;
    }
    // Every participant starts as a candidate for removal, and the scan below clears those still
    // in use. The shared pointers also keep the instances alive while they are taken out of the
    // list.
    std::vector<std::shared_ptr<repInstance>> unused;
    for (const auto& weak : m_participants)
        unused.push_back(weak.lock());

    std::shared_ptr<repSubLSC> elseConstruct;
    if (m_Kind == LSCKind::IfThen && m_RootLSC)
        elseConstruct = m_RootLSC->GetElseSubLSC(*this);
    if (m_RootLSC) {
        const auto& end = elseConstruct ? elseConstruct->ChartEnd() : m_ChartEnd;
        // Still being recorded into (its end marker not in the chart yet):
        // what it owns is not known by its range, and it keeps its
        // participants until it is closed.
        if (!end || end->DisplayOrder() <= m_DisplayOrder || m_RootLSC->Element(end->DisplayOrder()) != end) {
            if (auto owner = OwnerSubLSC())
                owner->DeleteUselessInstances();
            return;
        }
        // The range lies strictly between the construct and its last end. With the if/then at 4
        // and the else's end at 10, elements 5 to 9 are examined.
        const int last = end->DisplayOrder() - 1;
        for (int d = m_DisplayOrder + 1; d <= last; ++d) {
            auto element = m_RootLSC->Element(d);
            // The else must be skipped: it answers InstanceParticipates with this construct's own
            // list, which would make every candidate look used. End markers in the range do no
            // harm, as they always answer false.
            if (!element || element->ElemKind() == ElementKind::Else)
                continue;
            // A nested construct's participants stay the owner's, as
            // reading the chart gives them (each construct's participants
            // join its owner's); it is pruned before its owner.
            for (auto& candidate : unused) {
                if (candidate && element->InstanceParticipates(*candidate))
                    candidate.reset();
            }
        }
    }
    for (const auto& instance : unused) {
        if (!instance)
            continue;
        DeleteInstance(*instance);
        // The else's markers go too, because the instance has left both halves.
        removeLocationsOf(*instance, true);
    }
    // The owner comes last: a nested construct counts as a user of its participants, so the owner
    // can drop an instance only after the inner one has.
    if (auto owner = OwnerSubLSC())
        owner->DeleteUselessInstances();
}

void repSubLSC::removeLocationsOf(repInstance& instance, bool withElse) const
{
    instance.DeleteLocation(*this);
    if (m_ChartEnd)
        instance.DeleteLocation(*m_ChartEnd);
    // From here on, only the else belonging to an if/then is left to handle.
    if (!withElse || m_Kind != LSCKind::IfThen || !m_RootLSC)
        return;
    if (auto elseConstruct = m_RootLSC->GetElseSubLSC(*this)) {
        instance.DeleteLocation(*elseConstruct);
        if (elseConstruct->ChartEnd())
            instance.DeleteLocation(*elseConstruct->ChartEnd());
    }
}

QString repSubLSC::LoadXML(const QDomElement& element, repLSC& lsc)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    const QString what = QStringLiteral("subchart");
    QString error;
    QString name;
    QString description;
    int id = 0;
    int kind = 0;
    int displayOrder = 0;
    int position = 0;
    // Everything that can fail is read into locals, and the end into a new marker, before the
    // first member is assigned. An error therefore leaves the construct as it was.
    if (!chartxml::RequiredText(element, QStringLiteral("Name"), what, &name, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("ID"), what, &id, &error)
        || !chartxml::RequiredInt(element, QStringLiteral("Kind"), what, &kind, &error)
        || !chartxml::RequiredText(element, QStringLiteral("Description"), what, &description, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("DisplayOrder"), what, &displayOrder, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Position"), what, &position, &error))
        return error;
    // Only the kinds the program makes are read: any other would be dropped
    // by the next save, together with its end marker.
    if (kind != LSCKind::SubChart && kind != LSCKind::IfThen && kind != LSCKind::Else && kind != LSCKind::PreChart)
        return QStringLiteral("The subchart %1 of the LSC \"%2\" has the kind %3, which is not a subchart kind.")
            .arg(id)
            .arg(lsc.Name())
            .arg(kind);
    const QDomElement endElement = xml::FirstDescendant(element, QStringLiteral("SubChartEnd"));
    if (endElement.isNull())
        return QStringLiteral("The subchart %1 lacks its SubChartEnd.").arg(id);
    auto end = std::make_shared<repSubChartEnd>();
    // This needs the construct to be held by a shared pointer already.
    error = end->LoadXML(endElement, shared_from_this());
    if (!error.isEmpty())
        return QStringLiteral("Subchart %1: %2").arg(id).arg(error);

    m_Name = name;
    m_ID = id;
    m_Kind = kind;
    m_Description = description;
    m_DisplayOrder = displayOrder;
    m_Position = position;
    m_ChartEnd = end;
    m_LoopTimes = xml::DescendantText(element, QStringLiteral("LoopTimes"));
    m_IsSubchart = xml::DescendantBool(element, QStringLiteral("IsSubchart"), false);
    m_RootLSC = &lsc;
    const auto owner = chartxml::OptionalShort(element, QStringLiteral("OwnerSubLSC"));
    // The lookup finds only constructs the chart already knows at this moment. A reference that
    // finds none leaves the link empty, and its text is kept among the unresolved ones below.
    m_OwnerSubLSC = owner ? lsc.GetSubLSCByID(*owner) : nullptr;
    const auto brother = chartxml::OptionalShort(element, QStringLiteral("PrevBrotherLSC"));
    m_PrevBrotherLSC = brother ? lsc.GetSubLSCByID(*brother) : nullptr;
    m_unresolvedConstructs = UnresolvedConstructRefs::Held(
        {UnresolvedRefText(element, QStringLiteral("OwnerSubLSC"), m_OwnerSubLSC.get() != nullptr),
         UnresolvedRefText(element, QStringLiteral("PrevBrotherLSC"), m_PrevBrotherLSC.get() != nullptr), {}});
    m_participants.clear();
    m_unresolvedInstances.clear();
    const QDomElement list = xml::FirstDescendant(element, QStringLiteral("InstanceIDs"));
    if (!list.isNull()) {
        const int listed = list.childNodes().count();
        const auto ids = chartxml::DescendantsNamed(list, QStringLiteral("InstID"));
        // The number of child nodes caps how many IDs are read: with 3 child nodes and 5 InstID
        // elements at any depth below them, the first 3 are used.
        for (int i = 0; i < listed && i < static_cast<int>(ids.size()); ++i) {
            const QString text = ids[static_cast<std::size_t>(i)].text();
            const auto instanceID = xml::ParseInt(text);
            if (auto instance = instanceID ? lsc.GetInstanceByID(*instanceID) : nullptr)
                AddInstance(instance);
            // One the chart lacks is kept for the specification's check.
            else if (!m_unresolvedInstances.contains(text))
                m_unresolvedInstances << text;
        }
    }
    return QString();
}

QDomElement repSubLSC::SaveXML(QDomDocument& doc) const
{
    QDomElement construct = doc.createElement(QStringLiteral("SubLSC"));
    xml::AppendNumber(doc, construct, QStringLiteral("ID"), m_ID);
    xml::AppendNumber(doc, construct, QStringLiteral("Kind"), m_Kind);
    xml::AppendText(doc, construct, QStringLiteral("Name"), m_Name);
    xml::AppendText(doc, construct, QStringLiteral("Description"), m_Description);
    xml::AppendNumber(doc, construct, QStringLiteral("DisplayOrder"), m_DisplayOrder);
    xml::AppendNumber(doc, construct, QStringLiteral("Position"), m_Position);
    if (m_ChartEnd)
        construct.appendChild(m_ChartEnd->SaveXML(doc));
    // LoadXML treats both values as optional, and a missing IsSubchart reads as false, which suits
    // the other kinds.
    if (m_Kind == LSCKind::SubChart) {
        xml::AppendText(doc, construct, QStringLiteral("LoopTimes"), m_LoopTimes);
        xml::AppendBool(doc, construct, QStringLiteral("IsSubchart"), m_IsSubchart);
    }
    // Owner and brother are written as IDs, and left out when there is none.
    if (auto owner = OwnerSubLSC())
        xml::AppendNumber(doc, construct, QStringLiteral("OwnerSubLSC"), owner->ID());
    if (auto brother = PrevBrotherLSC())
        xml::AppendNumber(doc, construct, QStringLiteral("PrevBrotherLSC"), brother->ID());
    QDomElement list = xml::AppendText(doc, construct, QStringLiteral("InstanceIDs"), QString());
    // This writes the construct's own list, not the one Participants() answers with, and skips
    // instances that are gone.
    for (const auto& weak : m_participants) {
        if (auto participant = weak.lock())
            xml::AppendText(doc, list, QStringLiteral("InstID"), participant->IDText());
    }
    return construct;
}

int repSubLSC::SubLSCLevel() const
{
    auto owner = OwnerSubLSC();
    // The outermost construct has level 1, and one nested inside two others has level 3.
    return owner ? owner->SubLSCLevel() + 1 : 1;
}

void repSubLSC::EnlargeSubLSC(int rows)
{
    // An inactive construct stops the climb, so its owners are not enlarged either. With rows 2,
    // active nested ends at positions 12 and 15 move to 14 and 17.
    if (!ChartHooks::Get().IsSubLSCActive(*this))
        return;
    if (m_ChartEnd)
        m_ChartEnd->SetPosition(m_ChartEnd->Position() + rows);
    if (auto owner = OwnerSubLSC())
        owner->EnlargeSubLSC(rows);
}

// ---------------------------------------------------------------------------
// Element interface

int repSubLSC::VerticalSpace() const
{
    switch (m_Kind) {
    case LSCKind::IfThen:
    case LSCKind::Else:
    case LSCKind::PreChart:
        return 1;
    default:
        return 2;
    }
}

void repSubLSC::addIfThenLocations()
{
    auto self = shared_from_this();
    // Each participant gets the construct, its own end and, if there is an else, the end of that
    // else, in this order.
    auto elseConstruct = m_RootLSC ? m_RootLSC->GetElseSubLSC(*this) : nullptr;
    for (int i = 1; i <= Instances(); ++i) {
        auto instance = Instance(i);
        if (!instance)
            continue;
        instance->AddLocation(self);
        instance->AddLocation(m_ChartEnd);
        if (elseConstruct && elseConstruct->ChartEnd())
            instance->AddLocation(elseConstruct->ChartEnd());
    }
}

void repSubLSC::AddElemLocations()
{
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            ifThen->AddElemLocations();
        // The if/then goes on to the owner itself, so the else must not do so again.
        return;
    }
    if (m_Kind == LSCKind::IfThen) {
        addIfThenLocations();
    } else {
        auto self = shared_from_this();
        for (int i = 1; i <= Instances(); ++i) {
            auto instance = Instance(i);
            if (!instance)
                continue;
            instance->AddLocation(self);
            // A prechart's end gets no location, as in repSubChartEnd::AddElemLocations.
            if (m_Kind != LSCKind::PreChart)
                instance->AddLocation(m_ChartEnd);
        }
    }
    if (auto owner = OwnerSubLSC())
        owner->AddElemLocations();
}

void repSubLSC::RemoveElemLocations()
{
    for (int i = 1; i <= Participants(); ++i) {
        if (auto instance = Participant(i))
            removeLocationsOf(*instance, false);
    }
}

std::shared_ptr<ILSCElement> repSubLSC::Clone(repLSC& target) const
{
    // No end marker yet: the chart's clone gives it one (see GiveEndIfNone).
    auto copy = CopyMemory::Make<repSubLSC>(target.PartBlocks(), WithoutEnd{}, target.PartBlocks());
    target.LinkPart(copy->m_RootLSC);
    // The constructs are read in place and linked in the target without
    // taking shares.
    if (const repSubLSC* owner = m_OwnerSubLSC.get())
        target.LinkCopiedSubLSC(copy->m_OwnerSubLSC, owner->ID());
    if (const repSubLSC* brother = m_PrevBrotherLSC.get())
        target.LinkCopiedSubLSC(copy->m_PrevBrotherLSC, brother->ID());
    copy->m_ID = m_ID;
    copy->m_Name = m_Name;
    copy->m_Description = m_Description;
    copy->m_Position = m_Position;
    // The kind must be set before SetIsSubchart, which ignores the flag for anything but a
    // subchart, and before the participants are added.
    copy->SetKind(m_Kind);
    copy->m_LoopTimes = m_LoopTimes;
    copy->SetIsSubchart(m_IsSubchart);
    copy->m_DisplayOrder = m_DisplayOrder;
    copy->m_participants.reserve(m_participants.size());
    for (const auto& link : m_participants) {
        if (const repInstance* participant = link.get())
            copy->AddInstance(target.CopiedLineRef(*participant));
    }
    return copy;
}

int repSubLSC::GrpKind() const
{
    return korrin::GrpKind::SubChart;
}

bool repSubLSC::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

bool repSubLSC::Encloses(const ILSCElement& element) const
{
    std::shared_ptr<repSubLSC> owner = element.OwnerSubLSC();
    // An end marker's owner is the construct it closes. Stepping out once more means that a
    // construct does not enclose its own end, just as it does not enclose itself.
    if (owner && element.ElemKind() == ElementKind::SubChartEnd)
        owner = owner->OwnerSubLSC();
    // The limit on hops makes the walk finish even if the owner links form a loop; past it the
    // answer is false.
    for (int hops = 0; owner && hops < kMaxOwnerHops; ++hops) {
        if (owner.get() == this)
            return true;
        owner = owner->OwnerSubLSC();
    }
    return false;
}

} // namespace korrin
