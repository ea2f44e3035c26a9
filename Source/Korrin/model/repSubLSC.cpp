#include "repSubLSC.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubChartEnd.h"

#include "PromptService.h"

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
    auto construct = std::make_shared<repSubLSC>();
    construct->m_ChartEnd->SetOwnerSubLSC(construct);
    return construct;
}

repSubLSC::repSubLSC() : m_ChartEnd(std::make_shared<repSubChartEnd>()) {}

repSubLSC::~repSubLSC() = default;

void repSubLSC::SetIsSubchart(bool v)
{
    if (m_Kind == LSCKind::SubChart)
        m_IsSubchart = v;
}

std::shared_ptr<repSubChartEnd> repSubLSC::GetConstructEnd() const
{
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

int repSubLSC::Participants() const
{
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            return ifThen->Participants();
    }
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

std::shared_ptr<repInstance> repSubLSC::Instance(int index) const
{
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
    for (const auto& weak : m_participants) {
        auto participant = weak.lock();
        if (participant && participant->IDText() == instance.IDText())
            return true;
    }
    return false;
}

void repSubLSC::AddInstance(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return;
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            ifThen->AddInstance(instance);
        return;
    }
    if (InstanceParticipates(*instance))
        return;
    if (Instances() >= kMaxParticipants) {
        Prompts::Warning(QStringLiteral("A subchart cannot span more than %1 instances.").arg(kMaxParticipants),
                         QStringLiteral("Illegal Operation"));
        return;
    }
    m_participants.push_back(instance);
    if (auto owner = OwnerSubLSC())
        owner->AddInstance(instance);
}

void repSubLSC::DeleteInstance(const repInstance& instance)
{
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
        auto participant = it->lock();
        if (participant && participant->IDText() == instance.IDText()) {
            m_participants.erase(it);
            return;
        }
    }
}

void repSubLSC::AddElemInstances(const ILSCElement& element)
{
    switch (element.Kind()) {
    case LSCKind::Message:
    case LSCKind::Condition:
    case LSCKind::Assignment:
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
    if (m_Kind == LSCKind::Else) {
        if (auto ifThen = PrevBrotherLSC())
            ifThen->DeleteUselessInstances();
        return;
    }
    std::vector<std::shared_ptr<repInstance>> unused;
    for (const auto& weak : m_participants)
        unused.push_back(weak.lock());

    std::shared_ptr<repSubLSC> elseConstruct;
    if (m_Kind == LSCKind::IfThen && m_RootLSC)
        elseConstruct = m_RootLSC->GetElseSubLSC(*this);
    if (m_RootLSC) {
        const auto& end = elseConstruct ? elseConstruct->ChartEnd() : m_ChartEnd;
        const int last = end ? end->DisplayOrder() - 1 : m_DisplayOrder;
        for (int d = m_DisplayOrder + 1; d <= last; ++d) {
            auto element = m_RootLSC->Element(d);
            if (!element || repLSC::IsSubLSC(element->Kind()))
                continue;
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
        removeLocationsOf(*instance, true);
    }
    if (auto owner = OwnerSubLSC())
        owner->DeleteUselessInstances();
}

void repSubLSC::removeLocationsOf(repInstance& instance, bool withElse) const
{
    instance.DeleteLocation(*this);
    if (m_ChartEnd)
        instance.DeleteLocation(*m_ChartEnd);
    if (!withElse || m_Kind != LSCKind::IfThen || !m_RootLSC)
        return;
    if (auto elseConstruct = m_RootLSC->GetElseSubLSC(*this)) {
        instance.DeleteLocation(*elseConstruct);
        if (elseConstruct->ChartEnd())
            instance.DeleteLocation(*elseConstruct->ChartEnd());
    }
}

int repSubLSC::SubLSCLevel() const
{
    auto owner = OwnerSubLSC();
    return owner ? owner->SubLSCLevel() + 1 : 1;
}

void repSubLSC::EnlargeSubLSC(int rows)
{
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
    auto copy = New();
    copy->m_RootLSC = &target;
    if (auto owner = OwnerSubLSC())
        copy->m_OwnerSubLSC = target.GetSubLSCByID(owner->ID());
    if (auto brother = PrevBrotherLSC())
        copy->m_PrevBrotherLSC = target.GetSubLSCByID(brother->ID());
    copy->m_ID = m_ID;
    copy->m_Name = m_Name;
    copy->m_Description = m_Description;
    copy->m_Position = m_Position;
    copy->SetKind(m_Kind);
    copy->m_LoopTimes = m_LoopTimes;
    copy->SetIsSubchart(m_IsSubchart);
    copy->m_DisplayOrder = m_DisplayOrder;
    for (int i = 1; i <= Instances(); ++i) {
        if (auto participant = Instance(i))
            copy->AddInstance(target.GetInstanceByID(participant->ID()));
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

} // namespace korrin
