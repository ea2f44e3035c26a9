/*
 * Puts the fields of a clsCondSectionEdit on screen and carries the user's changes back into it.
 * load fills the widgets and hides the rows that don't apply to the section's kind, store copies
 * the widgets back, and showOption checks the radio button of the selected option. The time
 * constraint goes another way: its handlers write straight into m_edit.Time. A change of option
 * runs store, then SelectOption, then showOption, so that typed text is in the edit before the
 * option changes. Closing goes through m_done, which keeps the owner's cancel callback from
 * running after an accepted OK or a second time.
 */
#include "dlgCondSection.h"
#include "application/ui/DialogLayout.h"

#include "dlgSetNewVal.h"

#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"
#include "model/repCondSection.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repVariable.h"
#include "playin/clsCondSectionEdit.h"

#include "TopMost.h"
#include "core/Singletons.h"
#include "core/ui/NewWindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

// The picker is one object shared by all dialogs, created empty on the first call. It stays empty,
// and tests as false, until SetVariablePicker fills it.
dlgCondSection::VariablePicker& variablePicker()
{
    static dlgCondSection::VariablePicker picker;
    return picker;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Install the picker before a dialog is built: the constructor looks once whether there is one and
// leaves "Var..." disabled if not.
void dlgCondSection::SetVariablePicker(VariablePicker picker)
{
    variablePicker() = std::move(picker);
}

// The edit is kept by reference and the chart as a plain pointer, so both must outlive the dialog.
// A null chart is allowed and gives an empty time variable list and a value picker with no chart
// of its own set.
dlgCondSection::dlgCondSection(clsCondSectionEdit& edit, repLSC* chart, std::function<bool()> ok,
                               std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), m_edit(edit), m_chart(chart), m_onOk(std::move(ok)), m_onCancel(std::move(cancel))
{
    setObjectName(QStringLiteral("dlgCondSection"));
    setWindowTitle(QStringLiteral("Condition Section"));
    // An accepted close also deletes the dialog, so a pointer kept elsewhere must not be used
    // after it.
    setAttribute(Qt::WA_DeleteOnClose);

    m_optVar = new QRadioButton(this);
    m_optVar->setObjectName(QStringLiteral("optVar"));
    m_cmdVar = new QPushButton(QStringLiteral("Var..."), this);
    m_cmdVar->setObjectName(QStringLiteral("cmdVar"));
    m_cmdVar->setEnabled(static_cast<bool>(variablePicker()));
    m_objProp = boldLabel(QStringLiteral("Obj.Prop"), this);
    m_objProp->setObjectName(QStringLiteral("lblObjProp"));
    m_oper = new QComboBox(this);
    m_oper->setObjectName(QStringLiteral("cmbOper"));
    // Operators are added in the order of their codes because load and store use the list index as
    // the operator itself. Sorting the list or leaving an entry out would change the operator
    // written.
    for (int op = repCondSection::kOpNone; op <= repCondSection::kOpIs; ++op)
        m_oper->addItem(repCondSection::Oper2String(op));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("txtValue"));
    m_newVal = new QPushButton(QStringLiteral("..."), this);
    m_newVal->setObjectName(QStringLiteral("cmdNewVal"));
    m_newVal->setFont(m_objProp->font());
    m_newVal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_newVal->setMinimumWidth(m_newVal->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    m_showObjName = new QCheckBox(QStringLiteral("Show Object Name"), this);
    m_showObjName->setObjectName(QStringLiteral("chkShowObjName"));
    m_optFree = new QRadioButton(QStringLiteral("Free Expression"), this);
    m_optFree->setObjectName(QStringLiteral("optFree"));
    m_freeExp = new QComboBox(this);
    m_freeExp->setObjectName(QStringLiteral("cmbFreeExp"));
    m_freeExp->setEditable(true);
    m_freeExp->addItems({QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("SYNC")});
    m_optSelect = new QRadioButton(QStringLiteral("SELECT"), this);
    m_optSelect->setObjectName(QStringLiteral("optSelect"));
    m_optSelect->setFont(m_objProp->font());
    auto* label2 = new QLabel(QStringLiteral("with probability of "), this);
    m_prob = new QLineEdit(this);
    m_prob->setObjectName(QStringLiteral("txtProb"));
    m_prob->setMaximumWidth(60);
    auto* label1 = boldLabel(QStringLiteral("%"), this);
    auto* label3 = new QLabel(QStringLiteral("for success."), this);
    // Kept as one list so that the layout can place the row and load can show or hide all of it
    // together.
    m_selectRow = {m_optSelect, label2, m_prob, label1, label3};

    // The time constraint: "Time", operator, time variable, "+", delay, "...".
    m_optTime = new QRadioButton(this);
    m_optTime->setObjectName(QStringLiteral("optTime"));
    m_time = new QWidget(this);
    m_time->setObjectName(QStringLiteral("ctlTC1"));
    auto* timeOper = new QComboBox(m_time);
    timeOper->setObjectName(QStringLiteral("cmbTimeOper"));
    // The index serves as the operator code here too, see the activated handler below, but this
    // list ends at kOpNotEqual instead of kOpIs.
    for (int op = repCondSection::kOpNone; op <= repCondSection::kOpNotEqual; ++op)
        timeOper->addItem(repCondSection::Oper2String(op));
    auto* timeVars = new QComboBox(m_time);
    timeVars->setObjectName(QStringLiteral("cmbVars"));
    const auto variables = chart ? clsCondSectionEdit::TimeVariables(*chart)
                                 : std::vector<std::shared_ptr<repVariable>>();
    // The ID goes in as item data so that the loaded variable can be found by it further down. The
    // items keep the order of the variables vector, which the pick handler indexes by row.
    for (const auto& variable : variables)
        timeVars->addItem(variable->Name(), variable->ID());
    auto* delay = new QLineEdit(m_time);
    delay->setObjectName(QStringLiteral("txtDelay"));
    auto* delayPick = new QPushButton(QStringLiteral("..."), m_time);
    delayPick->setObjectName(QStringLiteral("cmdDelayVal"));
    delayPick->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    delayPick->setMinimumWidth(delayPick->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    auto* timeRow = new QHBoxLayout(m_time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(new QLabel(QStringLiteral("Time"), m_time));
    timeRow->addWidget(timeOper);
    timeRow->addWidget(timeVars, 1);
    timeRow->addWidget(new QLabel(QStringLiteral("+"), m_time));
    timeRow->addWidget(delay, 1);
    timeRow->addWidget(delayPick);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_optVar, 0, 0);
    auto* lhs = new QHBoxLayout;
    lhs->addWidget(m_cmdVar);
    lhs->addWidget(m_objProp);
    lhs->addStretch();
    grid->addLayout(lhs, 0, 1);
    auto* rhs = new QHBoxLayout;
    rhs->addWidget(m_oper);
    rhs->addWidget(m_value, 1);
    rhs->addWidget(m_newVal);
    grid->addLayout(rhs, 1, 1);
    grid->addWidget(m_showObjName, 2, 1);
    grid->addWidget(m_optFree, 3, 0, 1, 2);
    grid->addWidget(m_freeExp, 4, 1);
    auto* select = new QHBoxLayout;
    for (QWidget* w : m_selectRow)
        select->addWidget(w);
    select->addStretch();
    grid->addLayout(select, 5, 0, 1, 2);
    grid->addWidget(m_optTime, 6, 0);
    grid->addWidget(m_time, 6, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = dialog_layout::ButtonRow({m_cancel, m_ok});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // The value picker lives as long as the dialog; it takes only variables
    // of the condition's chart.
    m_picker = new dlgSetNewVal(this);
    // The lambda holds a copy of the ID text, so asking for it later doesn't touch the chart.
    if (chart)
        m_picker->SetOwnChart([id = chart->IDText()] { return id; }, QStringLiteral("a condition"));
    // One picker serves both the value and the delay. The "forTime" property records which button
    // opened it, and the Finished handler reads it to know where the result goes, so it has to be
    // set before each showing.
    const auto openPicker = [this](bool forTime) {
        m_picker->setProperty("forTime", forTime);
        m_picker->show();
        SetTopMost(m_picker, true);
    };
    connect(m_picker, &dlgSetNewVal::Finished, this, [this, delay] {
        if (m_picker->Canceled())
            return;
        // The kind tells which result counts: 1 the typed value, 2 the function, 3 the variable.
        // For the delay the other two are cleared; with kind 3, for example, the delay value
        // becomes empty, the function null and the variable the picked one.
        const int kind = m_picker->ReturnedValue();
        if (m_picker->property("forTime").toBool()) {
            m_edit.Time.SetRHSKind(kind);
            m_edit.Time.SetDelayValue(kind == 1 ? m_picker->NewVal() : QString());
            m_edit.Time.SetRHSVariable(kind == 3 ? m_picker->Variable() : nullptr);
            m_edit.Time.SetFunctionInfo(kind == 2 ? m_picker->FuncInfo() : nullptr);
            // Shows the variable's name for kind 3 and the function's label for kind 2. Other
            // kinds, or a pick whose object is null, show the picker's text.
            delay->setText(kind == 3 && m_picker->Variable() ? m_picker->Variable()->Name()
                           : kind == 2 && m_picker->FuncInfo() ? m_picker->FuncInfo()->Label(true)
                                                               : m_picker->NewVal());
            // Picking a delay also chooses the time option. showOption touches only the radio
            // buttons, so text typed in the other fields stays.
            m_edit.SelectOption(clsCondSectionEdit::kOptTime);
            showOption();
        } else {
            // The box takes its text from the edit, not from the picker, since the next store
            // copies the box back over ValueText.
            m_edit.SetPickedValue(kind, m_picker->NewVal(), m_picker->Variable(), m_picker->FuncInfo());
            m_value->setText(m_edit.ValueText);
        }
    });
    connect(m_newVal, &QPushButton::clicked, this, [this, openPicker] {
        // The picker is given the type of the left side, which comes from the property or the
        // variable depending on the section's kind.
        const auto section = m_edit.Section();
        if (section && section->SectionKind() == repCondSection::kProperty && section->AppProperty())
            m_picker->SetType(section->AppProperty()->AppType());
        else if (section && section->SectionKind() == repCondSection::kVariable && section->LHSVariable())
            m_picker->SetType(section->LHSVariable()->AppType());
        openPicker(false);
    });
    connect(delayPick, &QPushButton::clicked, this, [this, openPicker] {
        // A delay has the type of the clock property at index 1; without a clock or that property
        // the picker's type is left as it is.
        const auto clock = Singletons::Get<repRepository>().Clock();
        if (clock && clock->AppProperty(1))
            m_picker->SetType(clock->AppProperty(1)->AppType());
        openPicker(true);
    });

    // Setting an option acts as a click.
    const auto select_ = [this](int option) {
        // store has to come first, so that SelectOption works on what is typed now. The percentage
        // is then read back from the edit, so the box shows the ProbText that SelectOption leaves.
        store();
        m_edit.SelectOption(option);
        m_prob->setText(m_edit.ProbText);
        showOption();
    };
    connect(m_optVar, &QRadioButton::clicked, this, [select_] { select_(clsCondSectionEdit::kOptVar); });
    connect(m_optFree, &QRadioButton::clicked, this, [select_] { select_(clsCondSectionEdit::kOptFree); });
    connect(m_optSelect, &QRadioButton::clicked, this, [select_] { select_(clsCondSectionEdit::kOptSelect); });
    connect(m_optTime, &QRadioButton::clicked, this, [select_] { select_(clsCondSectionEdit::kOptTime); });
    // editTextChanged also fires when load sets the text. The dialog isn't shown yet while the
    // constructor runs, so the visibility test keeps loading from switching the option to Free
    // Expression. The first test spares a new selection on each further keystroke.
    connect(m_freeExp, &QComboBox::editTextChanged, this, [this, select_] {
        if (m_edit.SelectedOption() != clsCondSectionEdit::kOptFree && m_optFree->isVisible())
            select_(clsCondSectionEdit::kOptFree);
    });
    // textEdited reports typing only, so the setText calls in load and select_ don't come back
    // here.
    connect(m_prob, &QLineEdit::textEdited, this, [this, select_] {
        if (m_edit.SelectedOption() != clsCondSectionEdit::kOptSelect)
            select_(clsCondSectionEdit::kOptSelect);
    });
    // The time control is touched by an operator or variable pick.
    connect(timeOper, &QComboBox::activated, this, [this, select_](int index) {
        m_edit.Time.SetOperator(index);
        select_(clsCondSectionEdit::kOptTime);
    });
    connect(timeVars, &QComboBox::activated, this, [this, select_, variables](int index) {
        // The row is an index into the captured copy of the variables; a row outside it changes no
        // variable but still chooses the time option.
        if (index >= 0 && index < static_cast<int>(variables.size()))
            m_edit.Time.SetTimeVariable(variables[static_cast<std::size_t>(index)]);
        select_(clsCondSectionEdit::kOptTime);
    });
    // Typing makes the delay a plain value again after a picked variable or function. As setText
    // doesn't emit textEdited, the name or label shown after a pick doesn't undo that pick.
    connect(delay, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_edit.Time.SetRHSKind(repCondSection::kRHSValue);
        m_edit.Time.SetDelayValue(text);
    });
    connect(m_cmdVar, &QPushButton::clicked, this, &dlgCondSection::pickVariable);
    connect(m_ok, &QPushButton::clicked, this, &dlgCondSection::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgCondSection::cancel);

    // The time control shows the loaded constraint.
    timeOper->setCurrentIndex(m_edit.Time.Operator());
    if (const auto variable = m_edit.Time.TimeVariable()) {
        // findData gives -1 for a variable that is not in the list, and the box is then left
        // alone.
        const int index = timeVars->findData(variable->ID());
        if (index >= 0)
            timeVars->setCurrentIndex(index);
    }
    if (const auto section = m_edit.Section(); section && section->SectionKind() == repCondSection::kTime)
        delay->setText(section->RHSLabel(true));
    // Runs after all widgets exist, since it touches nearly all of them, and before adjustSize, so
    // that the size is worked out from the rows left visible.
    load();
    // Clear of the chart whose condition it edits (its lifelines and
    // prechart, drawn from the top left), beside the Condition Form.
    // At the size it shows at, so that its corner is the work area's.
    adjustSize();
    PlaceNewWindowClearOfCharts(*this, QStringLiteral("ConditionSection"));
}

dlgCondSection::~dlgCondSection() = default;

// Three layouts come out of the kind. A property section shows its caption, operator, value and
// "Show Object Name"; a time section shows the time control alone; other kinds show everything
// except the caption and that check box.
void dlgCondSection::load()
{
    const int kind = m_edit.LoadedKind();
    const bool property = kind == repCondSection::kProperty;
    const bool time = kind == repCondSection::kTime;
    m_objProp->setText(m_edit.ObjPropCaption());
    m_objProp->setVisible(property);
    m_showObjName->setVisible(property);
    m_showObjName->setChecked(m_edit.ShowObjName);
    for (QWidget* w : {static_cast<QWidget*>(m_optVar), static_cast<QWidget*>(m_cmdVar),
                       static_cast<QWidget*>(m_optFree), static_cast<QWidget*>(m_freeExp),
                       static_cast<QWidget*>(m_optTime), m_time})
        w->setVisible(!property);
    for (QWidget* w : m_selectRow)
        w->setVisible(!property && !time);
    // The loop above has just made these visible, because a time section is not a property
    // section, so this must follow it. m_time is left out of the list and stays on screen.
    if (time) {
        for (QWidget* w : {static_cast<QWidget*>(m_optVar), static_cast<QWidget*>(m_cmdVar),
                           static_cast<QWidget*>(m_optFree), static_cast<QWidget*>(m_freeExp),
                           static_cast<QWidget*>(m_optTime), static_cast<QWidget*>(m_oper),
                           static_cast<QWidget*>(m_value), static_cast<QWidget*>(m_newVal)})
            w->setVisible(false);
    }
    m_cmdVar->setText(m_edit.VariableCaption());
    m_oper->setCurrentIndex(m_edit.Operator);
    m_value->setText(m_edit.ValueText);
    m_freeExp->setEditText(m_edit.FreeText);
    m_prob->setText(m_edit.ProbText);
    showOption();
}

// Copies the fields as they stand, without checking them; whether they are acceptable is decided
// by the OK callback. The time constraint is absent because its handlers have already written it
// to m_edit.Time.
void dlgCondSection::store()
{
    m_edit.Operator = m_oper->currentIndex();
    m_edit.ValueText = m_value->text();
    m_edit.ShowObjName = m_showObjName->isChecked();
    m_edit.FreeText = m_freeExp->currentText();
    m_edit.ProbText = m_prob->text();
}

// setChecked doesn't emit clicked, so this can't run select_ again. The checked button of an
// exclusive group refuses to be unchecked directly; it goes off when the chosen one is checked,
// which is why the order of these calls doesn't matter.
void dlgCondSection::showOption()
{
    const int option = m_edit.SelectedOption();
    m_optVar->setChecked(option == clsCondSectionEdit::kOptVar);
    m_optFree->setChecked(option == clsCondSectionEdit::kOptFree);
    m_optSelect->setChecked(option == clsCondSectionEdit::kOptSelect);
    m_optTime->setChecked(option == clsCondSectionEdit::kOptTime);
}

void dlgCondSection::pickVariable()
{
    if (const auto& picker = variablePicker()) {
        // Typed text is saved before the picked variable reaches the edit, as for a change of
        // option.
        store();
        m_edit.SetPickedVariable(picker(m_chart, this));
        // The caption changes only if the edit has a variable afterwards, so a pick left without a
        // choice keeps the old one. The radio buttons are refreshed in either case.
        if (m_edit.ChosenVariable())
            m_cmdVar->setText(m_edit.VariableCaption());
        showOption();
    }
}

// When the callback returns false the dialog stays open and m_done stays false, so the user can
// correct the fields or still cancel.
void dlgCondSection::ok()
{
    store();
    if (!m_onOk())
        return;
    // Set before close, otherwise closeEvent would report an accepted edit as cancelled.
    m_done = true;
    close();
}

void dlgCondSection::cancel()
{
    if (!m_done) {
        // Set before the callback, so that a close made by the owner from inside it doesn't report
        // the cancel twice.
        m_done = true;
        m_onCancel();
    }
    close();
}

// Escape arrives here from QDialog; passing it to cancel makes sure the owner is told.
void dlgCondSection::reject()
{
    cancel();
}

// ok and cancel come through here as well, but with m_done already set, so for them only the
// accept is left to do.
void dlgCondSection::closeEvent(QCloseEvent* event)
{
    // The close box means Cancel. The dialog's own close handling would
    // reject (and so keep) it; closing always ends it here.
    if (!m_done) {
        m_done = true;
        m_onCancel();
    }
    event->accept();
}

} // namespace korrin
