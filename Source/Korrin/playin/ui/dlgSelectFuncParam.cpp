/*
 * Puts a function control and a method control in one dialog and shows the one that matches the
 * last SetFunctionInfo or SetMethodInfo call. A click on a parameter in either control reaches
 * parameterClicked, which notes the click and accepts. Variable() then reads the answer from the
 * control in use.
 */
#include "dlgSelectFuncParam.h"

#include "ctlRefFunc.h"
#include "ctlRefMethod.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korrin {

dlgSelectFuncParam::dlgSelectFuncParam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelectFuncParam"));
    setWindowTitle(QStringLiteral("Select Function Parameter"));
    QFont bold = font();
    bold.setBold(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setFont(bold);
    m_func = new ctlRefFunc(this);
    m_func->setObjectName(QStringLiteral("ctlRefFunc1"));
    m_method = new ctlRefMethod(this);
    m_method->setObjectName(QStringLiteral("ctlRefMethod1"));
    m_method->hide();
    auto* hint = new QLabel(QStringLiteral("Click one of the function parameters to select it ..."), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_func);
    layout->addWidget(m_method);
    layout->addWidget(hint);

    // Both controls are prepared here, so the setters merely have to switch which one is visible.
    m_func->SetSelectVarMode();
    m_method->SetSelectVarMode();
    connect(m_func, &ctlRefBase::VarChanged, this, &dlgSelectFuncParam::parameterClicked);
    connect(m_method, &ctlRefBase::VarChanged, this, &dlgSelectFuncParam::parameterClicked);
}

dlgSelectFuncParam::~dlgSelectFuncParam() = default;

void dlgSelectFuncParam::SetTitle(const QString& title)
{
    m_title->setText(title);
}

void dlgSelectFuncParam::SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    m_func->SetFunctionInfo(term);
    m_method->hide();
    m_func->show();
    m_isFunction = true;
}

void dlgSelectFuncParam::SetMethodInfo(const std::shared_ptr<repMethodInfo>& call)
{
    m_method->SetMethodInfo(call);
    m_func->hide();
    m_method->show();
    m_isFunction = false;
}

// None can mean two things: no click, or a click on an unbound parameter. The dialog's result
// tells them apart, as a click ends it with Accepted.
std::shared_ptr<repVariable> dlgSelectFuncParam::Variable() const
{
    if (!m_clicked)
        return nullptr;
    return m_isFunction ? m_func->Variable() : m_method->Variable();
}

void dlgSelectFuncParam::parameterClicked()
{
    // Noted before accept(), so whoever runs when the dialog ends can already read Variable().
    m_clicked = true;
    // Hiding ends the modal display.
    accept();
}

} // namespace korrin
