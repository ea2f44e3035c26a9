/*
 * Fits a fixed set of parameter rows to the call given to SetMethodInfo and writes the entered
 * texts into that call as variable values. A text comes from typing or through askValue, which
 * runs a dlgSetNewVal and binds its result at once; ok() then reads the boxes again, so the box
 * text wins. A parameter that has no variable yet gets one from the symbol table, for which SetLSC
 * must have supplied a chart. OK, Cancel, reject() and the close box meet in finish(). Rows count
 * from 0, parameters from 1.
 */
#include "dlgRunMethodCall.h"
#include "application/ui/DialogLayout.h"

#include "dlgSetNewVal.h"

#include "application/repMethod.h"
#include "application/ui/DialogRunner.h"
#include "model/ChartHooks.h"
#include "model/repLSC.h"
#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "PromptService.h"
#include "TopMost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

dlgRunMethodCall::dlgRunMethodCall(QWidget* parent) : QDialog(parent), m_call(std::make_shared<repMethodInfo>())
{
    setObjectName(QStringLiteral("dlgRunMethodCall"));
    setWindowTitle(QStringLiteral("Method Details"));
    QFont bold = font();
    bold.setBold(true);
    m_lblMethodName = new QLabel(this);
    m_lblMethodName->setObjectName(QStringLiteral("lblMethodName"));
    m_lblMethodName->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to its size hint: the user cannot resize it, and it follows the rows that
    // SetMethodInfo shows or hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_lblMethodName);
    for (int i = 0; i < kRows; ++i) {
        RowControls& row = m_rows.at(static_cast<std::size_t>(i));
        row.frame = new QFrame(this);
        row.frame->setObjectName(QStringLiteral("Frame%1").arg(i));
        row.frame->setFrameShape(QFrame::NoFrame);
        row.name = new QLabel(row.frame);
        row.name->setObjectName(QStringLiteral("lblVar%1").arg(i));
        row.name->setFont(bold);
        row.name->setMinimumWidth(90);
        auto* equals = new QLabel(QStringLiteral("="), row.frame);
        equals->setObjectName(QStringLiteral("lbleq%1").arg(i));
        row.value = new QLineEdit(row.frame);
        row.value->setObjectName(QStringLiteral("txtVar%1").arg(i));
        row.newValue = new QPushButton(QStringLiteral("..."), row.frame);
        row.newValue->setObjectName(QStringLiteral("btnNewVal%1").arg(i));
        auto* line = new QHBoxLayout(row.frame);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(row.name);
        line->addWidget(equals);
        line->addWidget(row.value, 1);
        line->addWidget(row.newValue);
        layout->addWidget(row.frame);
        // The row number is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(row.newValue, &QPushButton::clicked, this, [this, i] { askValue(i); });
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &dlgRunMethodCall::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgRunMethodCall::cancel);
}

dlgRunMethodCall::~dlgRunMethodCall() = default;

// A null call is replaced by an empty one, so m_call can be used elsewhere without a null test.
// With two parameters, rows 0 and 1 show the names of parameters 1 and 2, while rows 2 to 4 are
// hidden and their names cleared. A call without a method hides every row.
void dlgRunMethodCall::SetMethodInfo(const std::shared_ptr<repMethodInfo>& call)
{
    m_call = call ? call : std::make_shared<repMethodInfo>();
    const auto method = m_call->Method();
    m_lblMethodName->setText(method ? method->Name() : QString());
    const int n = method ? m_call->Params() : 0;
    for (int i = 0; i < kRows; ++i) {
        RowControls& row = m_rows.at(static_cast<std::size_t>(i));
        // Rows without a parameter go; the dialog shrinks by their height.
        row.frame->setVisible(i < n);
        row.name->setText(i < n ? method->ParamName(i + 1) : QString());
    }
    adjustSize();
}

void dlgRunMethodCall::askValue(int index)
{
    const int param = index + 1;
    const auto method = m_call->Method();
    if (!method || param > m_call->Params())
        return;
    dlgSetNewVal dialog(this);
    dialog.SetType(method->ParamType(param));
    // Hides the control for variables and function terms, which leaves a plain value as the
    // answer.
    dialog.EnableReference(false);
    SetTopMost(&dialog, true);
    DialogRunner::Exec(dialog);
    // A cancelled value keeps the parameter's binding and its text.
    if (dialog.Canceled())
        return;
    // A variable the parameter already has is reused. Otherwise a new one is taken from the
    // chart's symbol table; with no chart or no variable, the box and the binding stay as they
    // are.
    auto variable = m_call->Param(param);
    if (!variable && m_lsc)
        variable = ChartHooks::Get().SymbolTable().GetNewVariable(*m_lsc);
    if (!variable)
        return;
    variable->SetValue(dialog.NewVal());
    variable->SetAppType(method->ParamType(param));
    variable->SetIsBound(true);
    m_call->SetParam(param, variable);
    m_rows.at(static_cast<std::size_t>(index)).value->setText(dialog.NewVal());
}

void dlgRunMethodCall::ok()
{
    const auto method = m_call->Method();
    // Without a method n is 0, so both loops are skipped and OK ends the dialog at once.
    const int n = method ? m_call->Params() : 0;
    // Every box is checked before anything is bound, so a refused OK binds
    // nothing and a corrected box is read on the next OK.
    for (int i = 1; i <= n; ++i) {
        if (m_rows.at(static_cast<std::size_t>(i - 1)).value->text().isEmpty()) {
            Prompts::Warning(method->ParamName(i) + QStringLiteral(" is not set!"),
                             QCoreApplication::applicationName());
            return;
        }
    }
    for (int i = 1; i <= n; ++i) {
        const QString text = m_rows.at(static_cast<std::size_t>(i - 1)).value->text();
        auto variable = m_call->Param(i);
        if (!variable && m_lsc) {
            variable = ChartHooks::Get().SymbolTable().GetNewVariable(*m_lsc);
            // The type is set on a new variable here; one that was already there keeps the type it
            // has.
            if (variable)
                variable->SetAppType(method->ParamType(i));
        }
        if (!variable)
            return; // the symbol table refused a variable (already reported)
        // The box holds the value, also after "..." filled it and the user
        // corrected it.
        variable->SetValue(text);
        variable->SetIsBound(true);
        m_call->SetParam(i, variable);
    }
    m_canceled = false;
    finish();
}

void dlgRunMethodCall::cancel()
{
    m_canceled = true;
    finish();
}

void dlgRunMethodCall::finish()
{
    // Set before hide() and the signal, so a reject() or close that follows from them does not run
    // cancel() again and emit a second Finished. Hiding directly, without accept() or the base
    // reject(), sends none of QDialog's own end signals; an owner has to listen for Finished and
    // then ask Canceled().
    m_ending = true;
    hide();
    emit Finished();
}

// Qt calls this for the Escape key. The base version is not called, since cancel() already hides
// the dialog.
void dlgRunMethodCall::reject()
{
    if (!m_ending)
        cancel();
}

void dlgRunMethodCall::closeEvent(QCloseEvent* event)
{
    if (!m_ending) {
        // The close box means Cancel.
        event->ignore();
        cancel();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace korrin
