#include "repMessage.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "clsCursor.h"
#include "clsForbiddenHeader.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMethodInfo.h"
#include "repSubLSC.h"
#include "repVariable.h"

#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"

namespace korrin {

repLSC* repMessage::RootLSC() const
{
    return m_RootLSC;
}

void repMessage::SetRootLSC(repLSC* chart)
{
    m_RootLSC = chart;
}

repMessage::repMessage() = default;
repMessage::~repMessage() = default;

void repMessage::InitSelf(repLSC& chart, int kind, const std::shared_ptr<repInstance>& from,
                          const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                          const QString& value)
{
    const ChartHooks& hooks = ChartHooks::Get();
    m_ID = chart.GetNewElemID();
    m_RootLSC = &chart;
    m_DisplayOrder = chart.GetNextDisplayOrder();
    m_Position = chart.GetNextPosition(LSCKind::Message);
    m_FromInst = from;
    m_ToInst = to;
    m_ToProperty = property;
    m_Value = value;
    m_MessageKind = kind;
    m_Temperature = chart.IsInPreChart(m_DisplayOrder) ? korrin::Temperature::Cold : hooks.EditingTemperature();
    m_Symbolic = hooks.SymbolicMode();
    m_Forbidden = chart.Cursor()->IsForbidden();
    m_ForbiddenLevel = korrin::ForbiddenLevel::ThisElement;
    m_ForbiddenScope = korrin::ForbiddenScope::Chart;
    m_OwnerSubLSC = hooks.CurrentSubLSC();
    m_Variable.reset();
    m_MethodInfo.reset();
}

int repMessage::ForbiddenPosition() const
{
    const int header = m_RootLSC ? m_RootLSC->ForbiddenHeader()->Position() : 0;
    return header + m_Position;
}

int repMessage::DisplayPosition() const
{
    return m_Forbidden ? ForbiddenPosition() : m_Position;
}

void repMessage::SetForbiddenScope(int scope)
{
    m_ForbiddenScope = scope;
    if (scope == korrin::ForbiddenScope::PreChart)
        m_Temperature = korrin::Temperature::Cold;
}

bool repMessage::IsSelfMessage() const
{
    auto from = FromInst();
    auto to = ToInst();
    return from && to && from->IDText() == to->IDText();
}

bool repMessage::IsSynchronous() const
{
    if (IsSelfMessage())
        return true;
    if (m_ToProperty)
        return m_ToProperty->Synchronous();
    if (m_MethodInfo && m_MethodInfo->Method())
        return m_MethodInfo->Method()->Synchronous();
    return false;
}

bool repMessage::SymbolicLabel() const
{
    return (m_RootLSC && m_RootLSC->TraceKind() == repLSC::kTraceSymbolic) || m_Symbolic;
}

QString repMessage::Label() const
{
    if (m_Forbidden)
        return ChartHooks::Get().ForbiddenLabel(*this);
    return PlainLabel();
}

QString repMessage::PlainLabel() const
{
    QString start = m_ToProperty ? m_ToProperty->Prefix() : QString();
    const bool isDefault = m_ToProperty ? m_ToProperty->IsDefault() : true;
    if (!ChartHooks::Get().ShowMsgPrefix() || m_MessageKind != kPropertyChange)
        start.clear();
    if (!isDefault)
        start = start + QLatin1Char(' ') + m_ToProperty->Name();
    const QString open = start.isEmpty() ? QString() : QStringLiteral("(");
    const QString close = start.isEmpty() ? QString() : QStringLiteral(")");

    switch (m_MessageKind) {
    case kPropertyChange: {
        QString shown = m_Value;
        auto type = m_ToProperty ? m_ToProperty->AppType() : nullptr;
        if (SymbolicLabel() && type && type->IsSymbolic() && m_Variable)
            shown = m_Variable->Name();
        return start + open + shown + close;
    }
    case kMethodCall:
        return start + (m_MethodInfo ? m_MethodInfo->Label(SymbolicLabel()) : QString());
    case kLabel:
        return m_Value;
    default:
        return start;
    }
}

QString repMessage::MessageValue() const
{
    if (!SymbolicLabel())
        return m_Value;
    if (m_MethodInfo)
        return m_MethodInfo->Label(true);
    if (m_Variable)
        return m_Variable->Value();
    return m_Value;
}

void repMessage::ReComputeValue()
{
    if (m_Variable)
        m_Value = m_Variable->Value();
    else if (m_MethodInfo)
        m_Value = m_MethodInfo->Label(false);
}

bool repMessage::UsesVariableAnywhere(const repVariable& variable) const
{
    const bool own = m_Variable && m_Variable->ID() == variable.ID();
    const bool call = m_MethodInfo && m_MethodInfo->UsesVariable(variable);
    return own || call;
}

// ---------------------------------------------------------------------------
// ILSCElement

int repMessage::Kind() const
{
    return LSCKind::Message;
}

bool repMessage::InstanceParticipates(const repInstance& instance) const
{
    auto from = FromInst();
    auto to = ToInst();
    return (from && from->IDText() == instance.IDText()) || (to && to->IDText() == instance.IDText());
}

void repMessage::AddElemLocations()
{
    auto self = shared_from_this();
    if (auto from = FromInst())
        from->AddLocation(self);
    if (auto to = ToInst())
        to->AddLocation(self);
    if (auto owner = OwnerSubLSC())
        owner->AddElemLocations();
}

void repMessage::RemoveElemLocations()
{
    if (auto from = FromInst())
        from->DeleteLocation(*this);
    if (auto to = ToInst())
        to->DeleteLocation(*this);
}

std::shared_ptr<repInstance> repMessage::Instance(int index) const
{
    if (index == 1)
        return FromInst();
    if (index == 2)
        return ToInst();
    return nullptr;
}

std::shared_ptr<ILSCElement> repMessage::Clone(repLSC& target) const
{
    auto copy = std::make_shared<repMessage>();
    copy->m_ID = m_ID;
    if (auto from = FromInst())
        copy->m_FromInst = target.GetInstanceByID(from->ID());
    if (auto to = ToInst())
        copy->m_ToInst = target.GetInstanceByID(to->ID());
    copy->m_ToProperty = m_ToProperty;
    copy->m_MessageKind = m_MessageKind;
    copy->m_Position = m_Position;
    copy->m_Temperature = m_Temperature;
    copy->m_BreakPoint = m_BreakPoint;
    copy->m_DisplayOrder = m_DisplayOrder;
    if (auto owner = OwnerSubLSC())
        copy->m_OwnerSubLSC = target.GetSubLSCByID(owner->ID());
    copy->m_RootLSC = &target;
    if (m_Variable)
        copy->m_Variable = m_Variable->Clone(target);
    if (m_MethodInfo)
        copy->m_MethodInfo = m_MethodInfo->Clone(target);
    copy->m_Symbolic = m_Symbolic;
    copy->m_Forbidden = m_Forbidden;
    copy->m_ForbiddenLevel = m_ForbiddenLevel;
    copy->SetForbiddenScope(m_ForbiddenScope);
    if (auto sub = ForbiddenSubchart())
        copy->m_ForbiddenSubchart = target.GetSubLSCByID(sub->ID());
    // The stored text travels with the copy (a label message has nothing
    // else to recompute it from).
    copy->m_Value = m_Value;
    if (!copy->m_Symbolic)
        copy->ReComputeValue();
    return copy;
}

// ---------------------------------------------------------------------------
// IgrpElem

int repMessage::GrpKind() const
{
    return korrin::GrpKind::Message;
}

bool repMessage::SupportMenuOption(int option) const
{
    switch (option) {
    case MenuOption::Delete:
    case MenuOption::UnifyVariables:
    case MenuOption::SymbolicAndExact:
        return true;
    case MenuOption::ColdAndHot: {
        const bool inPreChart = m_RootLSC && m_RootLSC->IsInPreChart(m_DisplayOrder);
        if (!m_Forbidden && inPreChart)
            return false;
        if (m_Forbidden && m_ForbiddenScope == korrin::ForbiddenScope::PreChart)
            return false;
        return true;
    }
    case MenuOption::ToggleBreakpoint:
        return !m_Forbidden;
    case MenuOption::Forbid:
    case MenuOption::ForbiddenScope:
        return m_Forbidden;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// IContentOwner

int repMessage::UsesVariable(const repVariable& variable) const
{
    if (m_Variable)
        return m_Variable->ID() == variable.ID() ? VariableUse::Direct : VariableUse::NotUsed;
    if (m_MethodInfo && m_MethodInfo->UsesVariable(variable))
        return VariableUse::Argument;
    return VariableUse::NotUsed;
}

void repMessage::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    if (m_Variable && m_Variable->ID() == variable.ID())
        m_Variable = replacement;
    else if (m_MethodInfo)
        m_MethodInfo->ReplaceVar(variable, replacement);
    ReComputeValue();
}

int repMessage::Variables() const
{
    if (m_Variable)
        return 1;
    if (m_MethodInfo)
        return m_MethodInfo->Params();
    return 0;
}

std::shared_ptr<repVariable> repMessage::Variable(int index) const
{
    if (m_Variable && index == 1)
        return m_Variable;
    if (m_MethodInfo)
        return index <= m_MethodInfo->Params() ? m_MethodInfo->Param(index) : nullptr;
    return nullptr;
}

} // namespace korrin
