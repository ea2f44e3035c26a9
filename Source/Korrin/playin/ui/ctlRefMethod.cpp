/*
 * Shows a method call and rebinds its parameters, answering the base class's questions about
 * count, names, types and bindings from m_method. Binding writes into the shared call object
 * itself, so the host sees the change without fetching it back.
 */
#include "ctlRefMethod.h"

#include "application/repMethod.h"
#include "application/repType.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"

#include <QLabel>

namespace korrin {

ctlRefMethod::ctlRefMethod(QWidget* parent)
    : ctlRefBase(QStringLiteral("Method Reference"), QStringLiteral("<Method>"), 120, parent)
{
    setObjectName(QStringLiteral("ctlRefMethod"));
    showMethod();
}

ctlRefMethod::~ctlRefMethod() = default;

void ctlRefMethod::SetSelectVarMode()
{
    SetSelectVarModeFlag();
}

void ctlRefMethod::SetMethodInfo(const std::shared_ptr<repMethodInfo>& call)
{
    m_method = call;
    showMethod();
}

void ctlRefMethod::showMethod()
{
    const auto method = m_method ? m_method->Method() : nullptr;
    if (!method) {
        ShowName(QStringLiteral("<Method>"));
        HideParamLabels();
        LeftParen()->hide();
        RightParen()->hide();
        return;
    }
    ShowName(method->Name());
    LayoutParameters();
}

int ctlRefMethod::ParamCount() const
{
    // A call whose method is missing reports no parameters, even if it still stores bindings, in
    // keeping with the placeholder showMethod draws.
    return m_method && m_method->Method() ? m_method->Params() : 0;
}

QString ctlRefMethod::ParamName(int index) const
{
    const auto method = m_method ? m_method->Method() : nullptr;
    return method ? method->ParamName(index) : QString();
}

std::shared_ptr<repType> ctlRefMethod::ParamType(int index) const
{
    const auto method = m_method ? m_method->Method() : nullptr;
    return method ? method->ParamType(index) : nullptr;
}

std::shared_ptr<repVariable> ctlRefMethod::BoundParam(int index) const
{
    return m_method ? m_method->Param(index) : nullptr;
}

void ctlRefMethod::BindParam(int index, const std::shared_ptr<repVariable>& variable)
{
    if (m_method)
        m_method->SetParam(index, variable);
}

void ctlRefMethod::ParamsEdited()
{
    emit MethodChanged();
}

void ctlRefMethod::ParamPicked(int index, bool taken, const std::shared_ptr<repVariable>& variable)
{
    // Unlike in ctlRefFunc, a pick not taken still redraws and signals, so a listener must not
    // take the signal as proof of a new binding.
    if (taken)
        BindParam(index, variable);
    LayoutParameters();
    emit MethodChanged();
}

void ctlRefMethod::SelectParam(int index)
{
    // Null when the parameter is unbound; the signal is raised all the same.
    m_variable = BoundParam(index);
    emit VarChanged();
}

} // namespace korrin
