/*
 * Lets the user give a value in one of three ways: a value typed or picked from a list or tree, a
 * function term, or a variable. m_returned records the current way as 1, 2 or 3, and ok() uses it
 * to decide what has to be checked. The text box shows the text of the current choice and can be
 * edited just for free values. Call SetType before SetNewVal, SetVariable or SetFuncInfo, because
 * it sets up the input controls and may itself pick a value.
 */
#include "dlgSetNewVal.h"
#include "application/ui/DialogLayout.h"

#include "ctlRefFunc.h"

#include "application/clsTree.h"
#include "application/repFunctionInfo.h"
#include "application/repType.h"
#include "application/ui/ctlHType.h"
#include "model/repVariable.h"
#include "playin/ForeignVariables.h"

#include "PromptService.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

dlgSetNewVal::dlgSetNewVal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSetNewVal"));
    setWindowTitle(QStringLiteral("New Value ..."));
    m_ref = new ctlRefFunc(this);
    m_ref->setObjectName(QStringLiteral("ctlRefFunc1"));
    // Binding a function's parameters is done in the brackets above; the
    // line says so once a function with parameters is chosen.
    m_bindHint = new QLabel(BindHintText(), this);
    m_bindHint->setObjectName(QStringLiteral("lblBindHint"));
    m_bindHint->setWordWrap(true);
    m_bindHint->hide();
    m_header = new QLabel(QStringLiteral("Pick a value"), this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstEnum"));
    m_tree = new ctlHType(this);
    m_tree->setObjectName(QStringLiteral("ctlHType1"));
    m_tree->hide();
    m_valueOption = new QRadioButton(QStringLiteral("Value:"), this);
    m_valueOption->setObjectName(QStringLiteral("optValue"));
    m_valueOption->setChecked(true);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("txtVal"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(m_valueOption);
    valueRow->addWidget(m_value, 1);
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ref);
    layout->addWidget(m_bindHint);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_tree, 1);
    layout->addLayout(valueRow);
    layout->addLayout(buttons);

    // A click on the row that is already current changes no current text, so it needs this
    // connection as well; it lets the user return to that value after choosing a variable or
    // function.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(item->text()); });
    // Covers moves by keyboard and by code. Clearing the list reports an empty text, which must
    // not overwrite the value box.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            pick(text);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        pick(item->text());
        ok();
    });
    connect(m_tree, &ctlHType::ValueClicked, this, &dlgSetNewVal::pick);
    connect(m_valueOption, &QRadioButton::clicked, this, &dlgSetNewVal::chooseValue);
    connect(m_ok, &QPushButton::clicked, this, &dlgSetNewVal::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgSetNewVal::cancel);
    connect(m_ref, &ctlRefFunc::VarChanged, this, &dlgSetNewVal::referenceVariable);
    connect(m_ref, &ctlRefFunc::FuncChanged, this, &dlgSetNewVal::referenceFunction);
    // While the user points at a chart element, the dialog cannot end.
    connect(m_ref, &ctlRefFunc::EnableOKCancel, this, [this](bool enabled) {
        m_ok->setEnabled(enabled);
        m_cancel->setEnabled(enabled);
    });
}

void dlgSetNewVal::EnableReference(bool enable)
{
    if (!enable)
        m_ref->hide();
}

// The variable replaces a function term chosen earlier. The box shows its value read-only, so the
// text cannot be edited apart from the variable it stands for.
void dlgSetNewVal::referenceVariable()
{
    m_variable = m_ref->Variable();
    m_funcInfo.reset();
    m_bindHint->hide();
    m_value->setText(m_variable ? m_variable->Value() : QString());
    m_returned = 3;
    m_valueOption->setChecked(false);
    m_value->setReadOnly(true);
}

void dlgSetNewVal::referenceFunction()
{
    m_funcInfo = m_ref->FunctionInfo();
    m_variable.reset();
    m_value->setText(m_funcInfo ? m_funcInfo->Label(false) : QString());
    // The hint is useful just for an implemented function with parameters whose brackets can be
    // reached. isHidden() tests whether the control itself was hidden, so this also works before
    // the dialog is shown.
    m_bindHint->setVisible(m_funcInfo && m_funcInfo->FuncKind() == repFunctionInfo::kImpFunc
                           && m_funcInfo->Params() > 0 && !m_ref->isHidden());
    m_returned = 2;
    m_valueOption->setChecked(false);
    m_value->setReadOnly(true);
}

dlgSetNewVal::~dlgSetNewVal() = default;

QString dlgSetNewVal::BindHintText()
{
    return QStringLiteral("To bind a parameter, point at it between the brackets (or click it) and choose: "
                          "From LSC (the variable of an element you click in a chart), New Value (a value you "
                          "type) or Variable (a variable of the chart's symbol table).");
}

// Chooses the input for the type: a list for an enumeration, a tree for a tree type, free text for
// the rest, where the list stays visible but disabled.
void dlgSetNewVal::SetType(const std::shared_ptr<repType>& type)
{
    m_type = type;
    m_header->setText(QStringLiteral("Pick a value:"));
    const int kind = type ? type->Kind() : 0;
    m_list->clear();
    if (kind == type_kind::kEnum) {
        m_tree->hide();
        m_list->show();
        m_list->setEnabled(type->Values() > 0);
        for (int i = 1; i <= type->Values(); ++i)
            m_list->addItem(type->Value(i));
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
        m_value->setReadOnly(true);
    } else if (kind == type_kind::kTree) {
        m_list->hide();
        m_tree->show();
        if (type->Tree())
            m_tree->LoadTree(*type->Tree());
        m_value->setReadOnly(true);
    } else {
        m_tree->hide();
        m_list->show();
        m_list->setEnabled(false);
        m_value->setReadOnly(false);
    }
}

QString dlgSetNewVal::NewVal() const
{
    return m_value->text();
}

void dlgSetNewVal::SetNewVal(const QString& value)
{
    m_value->setText(value);
    chooseValue();
}

// A null variable is passed on to the control, but the text and the kind of answer stay as they
// were.
void dlgSetNewVal::SetVariable(const std::shared_ptr<repVariable>& variable)
{
    m_variable = variable;
    m_ref->SetVariable(variable);
    if (!variable)
        return;
    m_returned = 3;
    m_valueOption->setChecked(false);
    m_value->setText(variable->Value());
    m_value->setReadOnly(true);
}

void dlgSetNewVal::SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    m_funcInfo = term;
    m_ref->SetFunctionInfo(term);
    if (!term)
        return;
    m_returned = 2;
    m_valueOption->setChecked(false);
    m_value->setText(term->Label(false));
    m_value->setReadOnly(true);
}

// Takes a value from the list or tree. If a variable was chosen before, the option is off, so
// chooseValue() drops the variable and m_returned goes from 3 to 1. If the option is already on,
// the text and the control's options are all that needs updating.
void dlgSetNewVal::pick(const QString& value)
{
    const bool wasOn = m_valueOption->isChecked();
    m_value->setText(value);
    if (!wasOn)
        chooseValue();
    m_ref->ResetOptions();
    m_returned = 1;
}

// Makes a plain value the answer and forgets the variable and the function term. The text is kept,
// so the shown value of a variable becomes a starting text that can be edited if the type allows
// free text.
void dlgSetNewVal::chooseValue()
{
    m_valueOption->setChecked(true);
    m_ref->ResetOptions();
    m_bindHint->hide();
    m_variable.reset();
    m_funcInfo.reset();
    m_returned = 1;
    // Values picked from a list or tree stay picked; free text stays free.
    const int kind = m_type ? m_type->Kind() : 0;
    m_value->setReadOnly(kind == type_kind::kEnum || kind == type_kind::kTree);
}

// The chart's ID is asked for at each OK, so it can change while the dialog is open. Without a
// function here, ok() skips the check for variables of other charts.
void dlgSetNewVal::SetOwnChart(std::function<QString()> chartID, const QString& user)
{
    m_ownChart = std::move(chartID);
    m_user = user;
}

void dlgSetNewVal::ok()
{
    if (m_returned == 2 && m_funcInfo && !m_funcInfo->IsConsistent()) {
        Prompts::Warning(QStringLiteral("Inconsistent or missing function information!"),
                         QCoreApplication::applicationName());
        return;
    }
    if (m_ownChart) {
        // Collects the variables the answer would use: the variable itself for 3, the parameters
        // of the function term for 2, and none for a plain value. A refusal returns before
        // m_ending is set, so the dialog stays open for another choice.
        const auto chosen = m_returned == 3 ? std::vector<std::shared_ptr<repVariable>>{m_variable}
                            : m_returned == 2 ? foreign_variables::ParamsOf(m_funcInfo.get())
                                              : std::vector<std::shared_ptr<repVariable>>{};
        if (foreign_variables::Refused(m_ownChart(), chosen, m_user, QCoreApplication::applicationName()))
            return;
    }
    m_ending = true;
    hide();
    // The type is released, but the text, variable and function term stay, so they can be read
    // after Finished.
    m_type.reset();
    emit Finished();
}

// Confirms a text the user has typed but not yet sent with OK. isModified() is true after an edit
// by the user and is reset by setText(), so a preset or picked value is not taken here. Typing 42
// into a free box runs ok(): true means it was accepted, false that ok() refused it and the dialog
// is still open. True is also returned when there was nothing to take.
bool dlgSetNewVal::TakeTypedInput()
{
    if (m_ending || m_returned != 1 || m_value->isReadOnly() || !m_value->isModified())
        return true;
    ok();
    return m_ending;
}

void dlgSetNewVal::cancel()
{
    m_canceled = true;
    m_ending = true;
    hide();
    m_type.reset();
    emit Finished();
}

void dlgSetNewVal::reject()
{
    // Escape has no effect on the dialog while the user points at a chart element, in line with
    // the disabled buttons.
    if (m_ref->IsPicking())
        return;
    if (!m_ending)
        cancel();
}

// Puts the focus where the value is entered: the box for free text, otherwise the tree or the
// list. A disabled list, as for an enumeration without values, cannot take the focus, so the box
// gets it instead. Free text is selected so that typing replaces it.
void dlgSetNewVal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* target = m_value;
    if (m_value->isReadOnly())
        target = m_tree->isVisibleTo(this) ? static_cast<QWidget*>(m_tree) : m_list;
    if (!target->isVisibleTo(this) || !target->isEnabled())
        target = m_value;
    target->setFocus(Qt::OtherFocusReason);
    if (target == m_value && !m_value->isReadOnly())
        m_value->selectAll();
}

// The reference control sees the event first, with the end state and the way to cancel; the base
// class handles it when the control does not take it.
void dlgSetNewVal::closeEvent(QCloseEvent* event)
{
    if (!m_ref->HostCloseTaken(*event, m_ending, [this] { cancel(); }))
        QDialog::closeEvent(event);
}

} // namespace korrin
