/*
 * Lets the user put together a method call and reports the end through Finished instead of a
 * dialog result. The call lives in the ctlRefMethod control; this class adds a line with its
 * label, the checks on OK and the way out. OK and Cancel both pass through finish(), and
 * m_canceled tells them apart.
 */
#include "dlgMethodInfo.h"
#include "application/ui/DialogLayout.h"

#include "ctlRefMethod.h"

#include "model/repMethodInfo.h"
#include "playin/ForeignVariables.h"

#include "PromptService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

dlgMethodInfo::dlgMethodInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMethodInfo"));
    setWindowTitle(QStringLiteral("Method Information"));
    m_ref = new ctlRefMethod(this);
    m_ref->setObjectName(QStringLiteral("ctlRefMethod1"));
    m_txtVal = new QLineEdit(this);
    m_txtVal->setObjectName(QStringLiteral("txtVal"));
    m_txtVal->setReadOnly(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ref);
    layout->addWidget(m_txtVal);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &dlgMethodInfo::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgMethodInfo::cancel);
    connect(m_ref, &ctlRefMethod::MethodChanged, this, [this] {
        const auto call = m_ref->MethodInfo();
        m_txtVal->setText(call ? call->Label(false) : QString());
    });
    // While a parameter is picked from a chart the dialog cannot end.
    connect(m_ref, &ctlRefMethod::EnableOKCancel, this, [this](bool enabled) {
        m_ok->setEnabled(enabled);
        m_cancel->setEnabled(enabled);
    });
}

dlgMethodInfo::~dlgMethodInfo() = default;

// Gives whatever the control holds at the moment, after Cancel too, so a caller has to look at the
// cancel state before using it.
std::shared_ptr<repMethodInfo> dlgMethodInfo::MethodInfo() const
{
    return m_ref->MethodInfo();
}

void dlgMethodInfo::SetMethodInfo(const std::shared_ptr<repMethodInfo>& call)
{
    m_ref->SetMethodInfo(call);
}

void dlgMethodInfo::ok()
{
    const auto call = m_ref->MethodInfo();
    // Checked first, since the parameters below are read from the call. Either refusal returns
    // before finish(), which leaves the dialog open.
    if (!call || !call->IsConsistent()) {
        Prompts::Warning(QStringLiteral("Inconsistent or missing method information!"),
                         QCoreApplication::applicationName());
        return;
    }
    // The check for variables of another chart is made only if m_ownChart has been set.
    if (m_ownChart
        && foreign_variables::Refused(m_ownChart(), foreign_variables::ParamsOf(call.get()),
                                      QStringLiteral("a message"), QCoreApplication::applicationName()))
        return;
    finish();
}

void dlgMethodInfo::cancel()
{
    // Set before finish(), so that a handler of Finished already sees the cancel.
    m_canceled = true;
    finish();
}

void dlgMethodInfo::finish()
{
    // Set before hide(), so that a reject() arriving during or after the ending does not turn an
    // OK into a Cancel or raise Finished again.
    m_ending = true;
    hide();
    emit Finished();
}

void dlgMethodInfo::reject()
{
    if (m_ref->IsPicking())
        return;
    if (!m_ending)
        cancel();
}

void dlgMethodInfo::closeEvent(QCloseEvent* event)
{
    // The control gets the first say on the close. If it returns false, QDialog's handler runs,
    // which calls reject() while the dialog is visible.
    if (!m_ref->HostCloseTaken(*event, m_ending, [this] { cancel(); }))
        QDialog::closeEvent(event);
}

} // namespace korrin
