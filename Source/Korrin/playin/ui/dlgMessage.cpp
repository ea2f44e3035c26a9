/*
 * Edits one chart message in a window that does not block the program. SetMessage() copies the
 * message into the widgets and into three chosen references (variable, function term, method
 * call), which the reference controls then update through FunctionChosen(), VariableChosen() and
 * MethodChosen(). Nothing reaches the message until ok(), which first checks that the message is
 * still in its chart and that no chosen variable belongs to another chart. OK, Cancel, the close
 * box, a deleted message and a replaced work all end in finish(), which acts once and raises
 * Finished.
 */
#include "dlgMessage.h"

#include "TemperatureSample.h"
#include "ctlRefFunc.h"
#include "ctlRefMethod.h"

#include "PromptService.h"
#include "TopMost.h"
#include "application/ui/DialogLayout.h"
#include "application/repFunctionInfo.h"
#include "core/Singletons.h"
#include "diagram/ui/utlClickWaiter.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repVariable.h"
#include "playin/ForeignVariables.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/utlVariableUnifier.h"
#include "model/LSCChartSeam.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace korrin {

dlgMessage::dlgMessage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMessage"));
    setWindowTitle(QStringLiteral("Message Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_txtID = new QLineEdit(this);
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setReadOnly(true);
    m_txtID->setEnabled(false);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("ID:"), this));
    head->addWidget(m_txtID);
    head->addStretch();

    auto* temperature = new QGroupBox(QStringLiteral("Temperature:"), this);
    temperature->setObjectName(QStringLiteral("framTemp"));
    m_hot = new QRadioButton(QStringLiteral("Hot"), temperature);
    m_hot->setObjectName(QStringLiteral("optHot"));
    m_cold = new QRadioButton(QStringLiteral("Cold"), temperature);
    m_cold->setObjectName(QStringLiteral("optCold"));
    auto* temps = new QGridLayout(temperature);
    temps->addWidget(m_hot, 0, 0);
    temps->addWidget(new TemperatureSample(QStringLiteral("lineHot"), 0, temperature), 0, 1);
    temps->addWidget(m_cold, 1, 0);
    temps->addWidget(new TemperatureSample(QStringLiteral("lineCold"), 3, temperature), 1, 1);
    temps->setColumnStretch(2, 1);

    auto* kind = new QGroupBox(QStringLiteral("Message Kind:"), this);
    kind->setObjectName(QStringLiteral("framKind"));
    m_changed = new QRadioButton(QStringLiteral("Changed"), kind);
    m_changed->setObjectName(QStringLiteral("optChanged"));
    // Changed and Call can be shown but not clicked. After a click on Label the old kind cannot be
    // chosen again here; Cancel is the way to keep it.
    m_changed->setEnabled(false);
    m_call = new QRadioButton(QStringLiteral("Call"), kind);
    m_call->setObjectName(QStringLiteral("optCall"));
    m_call->setEnabled(false);
    m_label = new QRadioButton(QStringLiteral("Label"), kind);
    m_label->setObjectName(QStringLiteral("optLabel"));
    m_txtLabel = new QLineEdit(kind);
    m_txtLabel->setObjectName(QStringLiteral("txtLabel"));
    m_txtLabel->setEnabled(false);
    auto* kinds = new QGridLayout(kind);
    kinds->addWidget(m_changed, 0, 0);
    kinds->addWidget(m_call, 1, 0);
    kinds->addWidget(m_label, 2, 0);
    kinds->addWidget(m_txtLabel, 2, 1);
    kinds->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(temperature);
    options->addWidget(kind, 1);

    m_symbolic = new QCheckBox(QStringLiteral("Symbolic"), this);
    m_symbolic->setObjectName(QStringLiteral("chkSymbolic"));

    m_refFunc = new ctlRefFunc(this);
    m_refFunc->setObjectName(QStringLiteral("ctlRefFunc1"));
    m_refMethod = new ctlRefMethod(this);
    m_refMethod->setObjectName(QStringLiteral("ctlRefMethod1"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(options);
    layout->addWidget(m_symbolic);
    layout->addWidget(m_refFunc);
    layout->addWidget(m_refMethod);
    layout->addStretch();
    layout->addLayout(buttons);

    // The clicked signal comes from the user's action and not from setChecked(), so loading a
    // message or falling back to Cold does not run the prechart check.
    connect(m_hot, &QRadioButton::clicked, this, &dlgMessage::hotChosen);
    connect(m_label, &QRadioButton::clicked, this, &dlgMessage::labelChosen);
    // The signal serves only as a notice; the new value is read from the control when it arrives.
    connect(m_refFunc, &ctlRefFunc::FuncChanged, this, [this] { FunctionChosen(m_refFunc->FunctionInfo()); });
    connect(m_refFunc, &ctlRefFunc::VarChanged, this, [this] { VariableChosen(m_refFunc->Variable()); });
    connect(m_refMethod, &ctlRefMethod::MethodChanged, this, [this] { MethodChosen(m_refMethod->MethodInfo()); });
    connect(m_refFunc, &ctlRefFunc::EnableOKCancel, this, &dlgMessage::EnableOKCancel);
    connect(m_refMethod, &ctlRefMethod::EnableOKCancel, this, &dlgMessage::EnableOKCancel);
    connect(m_ok, &QPushButton::clicked, this, &dlgMessage::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgMessage::reject);
}

dlgMessage::~dlgMessage() = default;

std::shared_ptr<repLSC> dlgMessage::chart() const
{
    // The message's own chart: play-in's when that is the one, else the
    // specification's chart of that ID.
    repLSC* root = m_message ? m_message->RootLSC() : nullptr;
    if (!root)
        return nullptr;
    // Compared by address, not by ID: the result must be the very chart the message points to,
    // held by a shared pointer, which RootLSC() does not give.
    if (auto current = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
        current && current.get() == root)
        return current;
    for (const auto& source : ChartHooks::Get().ChartSources) {
        // Passes over sources that have a suffix or no find function; only the plain ones are
        // asked for the ID.
        if (!source.suffix.isEmpty() || !source.find)
            continue;
        // A source may hold a different chart object under the same ID, so a hit counts only if it
        // is the message's own root.
        if (auto found = source.find(root->ID()); found && found.get() == root)
            return found;
    }
    return nullptr;
}

void dlgMessage::SetMessage(const std::shared_ptr<repMessage>& message)
{
    m_message = message;
    // Cleared before loading, so that a reference chosen for an earlier message cannot be written
    // into this one.
    m_chosenVariable.reset();
    m_chosenFuncInfo.reset();
    m_chosenMethodInfo.reset();
    if (!message)
        return;
    // Registered once per dialog. The callbacks read m_message when they run, so a later
    // SetMessage() needs no new registration, and a finished dialog does not register again.
    if (!m_holder && !m_finished)
        m_holder = WorkHolders::Register({QStringLiteral("the Message Properties dialog"), WorkHolders::kWork, {},
                                          [this] { finish(); },
                                          [this] {
                                              // Stays empty when there is no message, when it has
                                              // no chart, or when the specification does not know
                                              // that chart.
                                              WorkHolders::Charts charts;
                                              if (m_message && m_message->RootLSC())
                                                  if (const auto lsc = Singletons::Get<repRepository>()
                                                                           .Specification()
                                                                           ->GetLSC(m_message->RootLSC()))
                                                      charts.push_back(LSCChartSeam::For(lsc));
                                              return charts;
                                          }});
    m_txtID->setText(QString::number(message->ID()));
    const bool cold = message->Temperature() == Temperature::Cold;
    m_cold->setChecked(cold);
    m_hot->setChecked(!cold);
    const int kind = message->MessageKind();
    m_changed->setChecked(kind == repMessage::kPropertyChange);
    m_call->setChecked(kind == repMessage::kMethodCall);
    m_label->setChecked(kind == repMessage::kLabel);
    m_txtLabel->setEnabled(kind == repMessage::kLabel);
    m_txtLabel->setText(message->Label());
    // Preselects at most the first 50 characters, so typing replaces a label up to that length.
    if (kind == repMessage::kLabel)
        m_txtLabel->setSelection(0, 50);
    // One reference control is shown: the method control for a method
    // call, else the function control (a label message included).
    m_refMethod->setVisible(message->MethodInfo() != nullptr);
    m_refFunc->setVisible(message->MethodInfo() == nullptr);
    const repLSC* root = message->RootLSC();
    if (message->Variable()) {
        // The variable is the message's own object, not a copy; the dialog only chooses which
        // variable to refer to. The function term below is copied, because its control can edit
        // it.
        m_chosenVariable = message->Variable();
        m_refFunc->SetVariable(m_chosenVariable);
    }
    if (const auto term = message->FuncInfo()) {
        m_chosenFuncInfo = root ? term->Clone(*root) : std::make_shared<repFunctionInfo>(*term);
        m_refFunc->SetFunctionInfo(m_chosenFuncInfo);
    }
    if (const auto call = message->MethodInfo()) {
        m_chosenMethodInfo = root ? call->Clone(*root) : call;
        m_refMethod->SetMethodInfo(m_chosenMethodInfo);
    }
    m_symbolic->setChecked(message->Symbolic());
}

// The click has already checked Hot, so a refusal has to check Cold again, which unchecks Hot. The
// rule is applied here, at the click: ok() writes whatever the buttons show.
void dlgMessage::hotChosen()
{
    // A forbidden message's display order counts in the forbidden area,
    // which has no prechart.
    repLSC* root = m_message ? m_message->RootLSC() : nullptr;
    if (root && !m_message->Forbidden() && root->IsInPreChart(m_message->DisplayOrder())) {
        Prompts::Warning(QStringLiteral("Elements in PreChart must be cold!"), dialog_layout::MessageTitle());
        m_cold->setChecked(true);
    }
}

void dlgMessage::labelChosen()
{
    m_txtLabel->setEnabled(true);
}

// A function term and a variable replace each other. If the message came with variable v and the
// user picks term f, f is kept and v dropped, and ok() then clears the message's variable.
void dlgMessage::FunctionChosen(const std::shared_ptr<repFunctionInfo>& term)
{
    m_chosenFuncInfo = term;
    m_chosenVariable.reset();
}

void dlgMessage::VariableChosen(const std::shared_ptr<repVariable>& variable)
{
    m_chosenVariable = variable;
    m_chosenFuncInfo.reset();
}

void dlgMessage::MethodChosen(const std::shared_ptr<repMethodInfo>& call)
{
    m_chosenMethodInfo = call;
}

// Covers the two buttons only. Escape and the close box do not pass through them, so reject() and
// closeEvent() ask picking() themselves.
void dlgMessage::EnableOKCancel(bool enabled)
{
    m_ok->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
}

std::shared_ptr<repVariable> dlgMessage::foreignVariable() const
{
    const repLSC* root = m_message ? m_message->RootLSC() : nullptr;
    if (!root)
        return nullptr;
    // The order decides which variable the warning names: the chosen variable first, then the
    // term's parameters, then the method call's. The first entry is null when no variable is
    // chosen.
    std::vector<std::shared_ptr<repVariable>> chosen{m_chosenVariable};
    for (const auto& param : foreign_variables::ParamsOf(m_chosenFuncInfo.get()))
        chosen.push_back(param);
    for (const auto& param : foreign_variables::ParamsOf(m_chosenMethodInfo.get()))
        chosen.push_back(param);
    return foreign_variables::FirstForeign(root->IDText(), chosen);
}

// Both checks come before the first write, so a refusal leaves the message exactly as it was. A
// message without a chart passes both.
void dlgMessage::ok()
{
    if (!m_message) {
        finish();
        return;
    }
    // The message must still be in its chart: it may have been deleted
    // while the dialog was open.
    if (const repLSC* root = m_message->RootLSC(); root && !OperationHolds::InChart(*root, *m_message)) {
        // Release() runs while the arguments are evaluated, so the dialog is already hidden and
        // finished when the notice appears. The empty Held selects the wording for a deleted
        // message.
        Prompts::Information(Release(*root, Held{}), OperationHolds::NoticeTitle());
        return;
    }
    if (const auto foreign = foreignVariable()) {
        Prompts::Warning(foreign_variables::RefusalText(foreign->Name(), QStringLiteral("a message")),
                         dialog_layout::MessageTitle());
        return;
    }
    repMessage& message = *m_message;
    message.SetTemperature(m_cold->isChecked() ? Temperature::Cold : Temperature::Hot);
    // The first two branches write back the kind that was loaded, since those buttons cannot be
    // clicked. The label text is stored only for the Label kind; otherwise the message keeps its
    // old label.
    if (m_changed->isChecked()) {
        message.SetMessageKind(repMessage::kPropertyChange);
    } else if (m_call->isChecked()) {
        message.SetMessageKind(repMessage::kMethodCall);
    } else if (m_label->isChecked()) {
        message.SetMessageKind(repMessage::kLabel);
        message.SetLabel(m_txtLabel->text());
    }
    message.SetSymbolic(m_symbolic->isChecked());
    // Must run before SetVariable(), while the message still has its old variable. It also runs
    // when the user changed nothing, because SetMessage() preloads the variable. One of the two is
    // passed: with a variable chosen the term is null, with only a term chosen the variable is
    // null.
    if (message.Variable() && (m_chosenVariable || m_chosenFuncInfo)) {
        utlVariableUnifier().ApplyChangeReaction(chart(), message, m_chosenVariable,
                                                 m_chosenVariable ? nullptr : m_chosenFuncInfo);
    }
    // All three are written, null ones included, so a reference dropped in the dialog is also
    // removed from the message. The value is recomputed only after that, from the new references,
    // and the chart is notified last.
    message.SetVariable(m_chosenVariable);
    message.SetFuncInfo(m_chosenFuncInfo);
    message.SetMethodInfo(m_chosenMethodInfo);
    message.ReComputeValue();
    if (repLSC* root = message.RootLSC())
        root->NotifyLSCUpdated();
    finish();
}

// Answers with the message only while the dialog is open and the message is still in exactly this
// chart; otherwise the result is empty and the dialog has no claim on the chart.
OperationHold::Held dlgMessage::HeldIn(const repLSC& chart) const
{
    Held held;
    if (!m_finished && m_message && m_message->RootLSC() == &chart && OperationHolds::InChart(chart, *m_message))
        held.elements.push_back(m_message);
    return held;
}

// Ends the dialog without writing and returns the text for the user; showing it is left to the
// caller.
QString dlgMessage::Release(const repLSC&, const Held& lost)
{
    finish();
    if (lost.chart)
        return QStringLiteral("The Message Properties dialog was closed: its chart was deleted.");
    return QStringLiteral("The Message Properties dialog was closed: its message was deleted.");
}

// Several routes lead here, and one may follow another. The flag is set before hide() and the
// signal, so a nested or later call returns at once and Finished is raised a single time.
void dlgMessage::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_holder.Reset();
    hide();
    emit Finished();
}

bool dlgMessage::picking() const
{
    return m_refFunc->IsPicking() || m_refMethod->IsPicking();
}

// Replaces QDialog's version without calling it, so QDialog's own finished signal is not raised
// here; listeners must use Finished.
void dlgMessage::reject()
{
    // Cancel, Escape: nothing is written. Not while a reference is being
    // picked in a chart.
    if (picking())
        return;
    finish();
}

void dlgMessage::closeEvent(QCloseEvent* event)
{
    if (picking()) {
        // End the pick first; the dialog stays.
        event->ignore();
        // The first click on the close box only ends the pick; another one is needed to close the
        // dialog.
        utlClickWaiter::Cancel();
        return;
    }
    // The close box means Cancel.
    finish();
    event->accept();
}

dlgMessage* dlgMessage::View(const std::shared_ptr<repMessage>& message, QWidget* parent)
{
    auto* dialog = new dlgMessage(parent);
    dialog->SetMessage(message);
    // Deletion is deferred because Finished is raised from inside the dialog's own methods:
    // closeEvent(), for one, goes on after finish(). The returned pointer must not be used once
    // the dialog has finished.
    QObject::connect(dialog, &dlgMessage::Finished, dialog, &QObject::deleteLater);
    dialog->show();
    SetTopMost(dialog, true);
    return dialog;
}

} // namespace korrin
