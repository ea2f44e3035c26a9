/*
 * Edits the right-hand side of one assignment, be it a function, a property, a constant or the
 * current time, and the instances it is synchronized with. SetAssignment loads the widgets,
 * m_function and m_sync; the assignment's kind, value and instances are written only by ok(), once
 * its checks pass. Right clicks elsewhere in the application lead through openMenu and the
 * property menu to ObjectPropertySet, which toggles entries of m_sync. While open, the dialog is
 * registered as a work holder: HeldIn names the chart parts it relies on and Release reacts when
 * they are deleted. ok() and cancel() both end in finish(), whose Finished signal makes Open's
 * handler report to the caller and dispose of the dialog.
 */
#include "dlgAssignment.h"
#include "application/ui/DialogLayout.h"

#include "ctlRefFunc.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "playin/ForeignVariables.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/utlAssignmentHandler.h"
#include "application/mgrClockMgr.h"
#include "diagram/mgrObjectMapMgr.h"

#include "PromptService.h"
#include "TopMost.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

void warnUser(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

QString assignmentDeletedText()
{
    return QStringLiteral("The Assignment dialog was closed: the assignment it edited was deleted.");
}

QString appObjectName(const QString& appObjectID)
{
    // Falls back to the ID when the object cannot be found, so that a list row or a notice about a
    // deleted lifeline still names something.
    const auto application = Singletons::Get<repRepository>().Application();
    const auto obj = application ? application->GetAppObjectByID(appObjectID) : nullptr;
    return obj ? obj->strName() : appObjectID;
}

} // namespace

dlgAssignment::dlgAssignment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAssignment"));
    setWindowTitle(QStringLiteral("Assignment"));
    m_lblVar = new QLabel(QStringLiteral("VarName :="), this);
    m_lblVar->setObjectName(QStringLiteral("lblVar"));
    m_optFunc = new QRadioButton(QStringLiteral("Function"), this);
    m_optFunc->setObjectName(QStringLiteral("optFunc"));
    m_ref = new ctlRefFunc(this);
    m_ref->setObjectName(QStringLiteral("ctlRefFunc1"));
    m_ref->SetFunctionOnlyMode();
    auto* propFrame = new QGroupBox(QStringLiteral("Object Property"), this);
    m_optProp = new QRadioButton(propFrame);
    m_optProp->setObjectName(QStringLiteral("optProp"));
    // The user cannot pick this option; it becomes checked only when SetAssignment loads a
    // property assignment.
    m_optProp->setEnabled(false);
    m_lblObjProp = new QLabel(QStringLiteral("The PropName of ObjName"), propFrame);
    m_lblObjProp->setObjectName(QStringLiteral("lblObjProp"));
    auto* propRow = new QHBoxLayout(propFrame);
    propRow->addWidget(m_optProp);
    propRow->addWidget(m_lblObjProp, 1);
    auto* valueFrame = new QGroupBox(QStringLiteral("Constant Value"), this);
    m_optValue = new QRadioButton(valueFrame);
    m_optValue->setObjectName(QStringLiteral("optValue"));
    m_txtValue = new QLineEdit(QStringLiteral("Text1"), valueFrame);
    m_txtValue->setObjectName(QStringLiteral("txtValue"));
    auto* valueRow = new QHBoxLayout(valueFrame);
    valueRow->addWidget(m_optValue);
    valueRow->addWidget(m_txtValue, 1);
    m_optTime = new QRadioButton(QStringLiteral("Current Time"), this);
    m_optTime->setObjectName(QStringLiteral("optTime"));
    // The four options stand in different frames but form one group.
    auto* options = new QButtonGroup(this);
    // Qt's own exclusion works only among buttons with the same parent, so without the group an
    // option in one frame would not clear those in another.
    for (QRadioButton* option : {m_optFunc, m_optProp, m_optValue, m_optTime})
        options->addButton(option);
    auto* syncLabel = new QLabel(QStringLiteral("Sync. Objects:"), this);
    m_lstInst = new QListWidget(this);
    m_lstInst->setObjectName(QStringLiteral("lstInst"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_lblVar);
    auto* funcRow = new QHBoxLayout;
    funcRow->addWidget(m_optFunc);
    funcRow->addWidget(m_ref, 1);
    left->addLayout(funcRow);
    left->addWidget(propFrame);
    left->addWidget(valueFrame);
    left->addWidget(m_optTime);
    auto* right = new QVBoxLayout;
    right->addWidget(syncLabel);
    right->addWidget(m_lstInst, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(right, 1);
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &dlgAssignment::ok);
    connect(m_cancel, &QPushButton::clicked, this, &dlgAssignment::cancel);
    // A function built in the reference control becomes the right-hand side.
    connect(m_ref, &ctlRefFunc::FuncChanged, this, [this] {
        // The control makes a term itself when it had none, and this is how the dialog gets hold
        // of it. Checking the option here also means that building a function replaces a constant
        // as the chosen kind.
        m_function = m_ref->FunctionInfo();
        m_optFunc->setChecked(true);
        m_lblObjProp->setText(QStringLiteral("N/A"));
    });
    connect(m_ref, &ctlRefFunc::EnableOKCancel, this, [this](bool enabled) {
        m_ok->setEnabled(enabled);
        m_cancel->setEnabled(enabled);
    });

    // Right clicks choose the synchronized objects while the dialog lives.
    connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectRightClicked, this,
            [this](const std::shared_ptr<IAppObject>& obj) { openMenu(obj); });
    connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, this,
            [this](const QString& id) {
                const auto application = Singletons::Get<repRepository>().Application();
                // The map reports only an ID; one that matches no internal object is ignored.
                if (const auto obj = application ? application->GetIntObjectByID(id) : nullptr)
                    openMenu(obj);
            });
    connect(&Singletons::Get<mgrClockMgr>(), &mgrClockMgr::ClockRightClicked, this, [this] {
        const auto clock = Singletons::Get<repRepository>().Clock();
        // The clock gets its instance in the chart before the menu opens, and without a chart or
        // an instance there is no menu. Other objects get theirs later, in ObjectPropertySet.
        if (m_lsc && m_lsc->AddInstanceIfMissing(*clock))
            openMenu(clock);
    });
}

dlgAssignment::~dlgAssignment() = default;

void dlgAssignment::SetAssignment(const std::shared_ptr<repLSC>& lsc, const std::shared_ptr<repAssignment>& assignment)
{
    m_lsc = lsc;
    m_assignment = assignment;
    // Registered once, even if another assignment is loaded later: the callbacks read the members
    // when they are called, so they follow the current chart. A dialog that has ended must not
    // register again.
    if (!m_holder && !m_ending)
        m_holder = WorkHolders::Register({QStringLiteral("the Assignment dialog"), WorkHolders::kWork, {},
                                          [this] { cancel(); },
                                          [this] {
                                              WorkHolders::Charts charts;
                                              if (m_lsc)
                                                  charts.push_back(LSCChartSeam::For(m_lsc));
                                              return charts;
                                          }});
    // The widgets then keep their defaults, and ok() treats the missing assignment as a cancel.
    if (!assignment)
        return;
    const auto variable = assignment->Variable();
    m_lblVar->setText((variable ? variable->Name() : QString()) + QStringLiteral(" :="));
    const int kind = assignment->AssignmentKind();
    m_lblObjProp->setText(QStringLiteral("N/A"));
    switch (kind) {
    case repAssignment::kProperty:
        m_optProp->setChecked(true);
        if (assignment->AppObject() && assignment->AppProperty())
            m_lblObjProp->setText(QStringLiteral("The ") + assignment->AppProperty()->Name() + QStringLiteral(" of ")
                                  + assignment->AppObject()->strName());
        break;
    case repAssignment::kValue:
        m_optValue->setChecked(true);
        m_txtValue->setText(assignment->Value());
        break;
    case repAssignment::kTime:
        // A time assignment stays one: with function and constant switched off, and the property
        // option disabled from the start, no other kind can be chosen.
        m_optTime->setChecked(true);
        m_optFunc->setEnabled(false);
        m_ref->setEnabled(false);
        m_optValue->setEnabled(false);
        break;
    default:
        m_optFunc->setChecked(true);
        // The control edits a copy, so that Cancel leaves the term as it was.
        if (const auto term = assignment->FuncInfo())
            m_function = lsc ? term->Clone(*lsc) : term;
        break;
    }
    // Runs for every kind, with null showing the placeholder. It relies on SetFunctionInfo being
    // silent: a FuncChanged here would check the Function option over the one just set.
    m_ref->SetFunctionInfo(m_function);
    m_sync.clear();
    // Instances are numbered from 1, and empty slots are skipped so that m_sync holds no null.
    for (int i = 1; i <= assignment->Instances(); ++i)
        if (const auto inst = assignment->Instance(i))
            m_sync.push_back(inst);
    showSyncObjects();
}

void dlgAssignment::openMenu(const std::shared_ptr<IAppObject>& obj)
{
    // The signals come from the whole application and can still arrive between finish(), which
    // hides the dialog, and its deletion.
    if (!obj || !isVisible())
        return;
    PropertyMenuRequest request;
    request.EnableRef = true;
    request.EnableSync = true;
    Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(*this, obj, request);
}

void dlgAssignment::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>&,
                                      int kind, const QString&, const std::shared_ptr<repVariable>&,
                                      const std::shared_ptr<repFunctionInfo>&, int)
{
    if (!obj || !m_lsc)
        return;
    // The instance comes from the assignment's own chart.
    if (!m_lsc->AddInstanceIfMissing(*obj)) {
        warnUser(QStringLiteral("Program Error in adding an instance!"));
        return;
    }
    if (kind == kSynchronized)
        toggleSyncObject(*obj);
}

void dlgAssignment::toggleSyncObject(const IAppObject& obj)
{
    // Matches by object ID, so one object cannot be listed twice: a second choice takes it out
    // again. The return right after erase matters because the iterator is no longer valid.
    for (auto it = m_sync.begin(); it != m_sync.end(); ++it) {
        if ((*it)->AppObjectID() == obj.ID()) {
            m_sync.erase(it);
            showSyncObjects();
            return;
        }
    }
    // Tested only when adding, so objects can still be removed from a full list.
    if (static_cast<int>(m_sync.size()) >= kMaxSyncObjects) {
        warnUser(QStringLiteral("An assignment can be synchronized with at most %1 objects!").arg(kMaxSyncObjects));
        return;
    }
    if (const auto inst = m_lsc->GetInstanceByAppObjID(obj.ID()))
        m_sync.push_back(inst);
    showSyncObjects();
}

void dlgAssignment::showSyncObjects()
{
    // Rebuilt whole, so the rows stay in the order of m_sync.
    m_lstInst->clear();
    for (const auto& inst : m_sync)
        m_lstInst->addItem(appObjectName(inst->AppObjectID()));
}

QStringList dlgAssignment::SyncObjectNames() const
{
    QStringList names;
    for (int i = 0; i < m_lstInst->count(); ++i)
        names << m_lstInst->item(i)->text();
    return names;
}

OperationHold::Held dlgAssignment::HeldIn(const repLSC& chart) const
{
    Held held;
    // An ended dialog holds nothing, and a chart other than its own is told apart by address, not
    // by content.
    if (m_ending || m_lsc.get() != &chart)
        return held;
    held.lifelines = m_sync;
    // An assignment already in the chart is held as an element. One being created is not there yet
    // and is held as a place instead; an edited one that has left the chart is reported as
    // neither.
    if (m_assignment && OperationHolds::InChart(chart, *m_assignment))
        held.elements.push_back(m_assignment);
    else if (m_assignment && !m_editMode)
        held.places.push_back({m_assignment, false});
    return held;
}

QString dlgAssignment::Release(const repLSC&, const Held& lost)
{
    // Losing the chart outweighs the rest, so it is tested first. The text returned is the notice
    // for the user; it is empty when the dialog was not affected.
    if (lost.chart) {
        cancel();
        return QStringLiteral("The Assignment dialog was closed: its chart was deleted.");
    }
    for (const auto& element : lost.elements) {
        if (element.get() == m_assignment.get()) {
            cancel();
            return assignmentDeletedText();
        }
    }
    // With chart and assignment still there, the dialog stays open and only gives up the lifelines
    // that are gone.
    return dropLifelinesNotInChart();
}

QString dlgAssignment::dropLifelinesNotInChart()
{
    if (!m_lsc)
        return QString();
    QStringList names;
    for (auto it = m_sync.begin(); it != m_sync.end();) {
        // The iterator moves on only when the entry is kept, since erase already returns the next
        // one. The name is taken before the erase, while the instance can still be reached.
        if (OperationHolds::LifelineInChart(*m_lsc, **it)) {
            ++it;
            continue;
        }
        names << appObjectName((*it)->AppObjectID());
        it = m_sync.erase(it);
    }
    // Empty tells the callers that nothing was lost. If Door and Lamp were dropped, the notice
    // names "Door, Lamp".
    if (names.isEmpty())
        return QString();
    showSyncObjects();
    return QStringLiteral("The Assignment dialog no longer synchronizes with %1: the lifeline was deleted.")
        .arg(names.join(QStringLiteral(", ")));
}

void dlgAssignment::writeSyncObjects()
{
    repAssignment& assignment = *m_assignment;
    // The locations are taken out before the set of instances changes, and in edit mode they are
    // added back only when the new set is complete.
    assignment.RemoveElemLocations();
    // Counts down so that a deletion does not shift entries still to be visited. With three
    // instances it removes 3, 2, 1; counting up, the second would move to place 1 and be passed
    // over.
    for (int i = assignment.Instances(); i >= 1; --i)
        if (const auto inst = assignment.Instance(i))
            assignment.DeleteInstance(*inst);
    for (const auto& inst : m_sync)
        assignment.AddInstance(inst);
    // The owner first gets the instances the assignment now uses and only then clears out the
    // useless ones, so that the cleanup sees the new set.
    if (const auto owner = assignment.OwnerSubLSC()) {
        owner->AddElemInstances(assignment);
        owner->DeleteUselessInstances();
    }
    if (m_editMode)
        assignment.AddElemLocations();
}

void dlgAssignment::ok()
{
    if (!m_assignment) {
        cancel();
        return;
    }
    // The assignment edited, and the lifelines chosen, must still be in the
    // chart: they may have been deleted while the dialog was open.
    if (m_editMode && m_lsc && !OperationHolds::InChart(*m_lsc, *m_assignment)) {
        // The dialog is ended before the notice appears, so what follows must not rely on its
        // members; the text and the title come from outside the object.
        cancel();
        Prompts::Information(assignmentDeletedText(), OperationHolds::NoticeTitle());
        return;
    }
    // Losing some lifelines is only reported, and the save goes on with the others; it stops below
    // only if none is left.
    if (const QString dropped = dropLifelinesNotInChart(); !dropped.isEmpty())
        Prompts::Information(dropped, OperationHolds::NoticeTitle());
    if (m_sync.empty()) {
        warnUser(QStringLiteral("No objects are associated/synchronized with this assignment!"));
        return;
    }
    // The code that stores the function dereferences m_function without testing it again and
    // relies on this check.
    if (m_optFunc->isChecked() && !m_function) {
        warnUser(QStringLiteral("No function is assigned!"));
        return;
    }
    // The term's parameters may have been picked in another chart's window.
    if (m_optFunc->isChecked() && m_lsc
        && foreign_variables::Refused(m_lsc->IDText(), foreign_variables::ParamsOf(m_function.get()),
                                      QStringLiteral("an assignment"), QCoreApplication::applicationName()))
        return;
    repAssignment& assignment = *m_assignment;
    const auto variable = assignment.Variable();
    if (m_optProp->isChecked()) {
        // Only the kind is stored: this dialog offers no way to choose another property, so object
        // and property stay as loaded.
        assignment.SetAssignmentKind(repAssignment::kProperty);
    } else if (m_optFunc->isChecked()) {
        assignment.SetAssignmentKind(repAssignment::kFunction);
        assignment.SetFuncInfo(m_function);
        // Kind and term have to be in place first, since the value is computed from them; the
        // variable then takes over the result.
        assignment.ReComputeValue();
        if (variable) {
            variable->SetValue(assignment.Value());
            // A term without an implemented function has no return type:
            // the variable keeps its type.
            if (const auto function = m_function->ImpFunc())
                variable->SetAppType(function->ReturnType().Type());
        }
    } else if (m_optValue->isChecked()) {
        assignment.SetAssignmentKind(repAssignment::kValue);
        assignment.SetValue(m_txtValue->text());
        if (variable)
            variable->SetValue(m_txtValue->text());
        // A constant has no term, so one left from an earlier function kind is let go.
        assignment.SetFuncInfo(nullptr);
    } else {
        // The options are exclusive and the other three are ruled out, so this is the current
        // time. No value is written for it.
        assignment.SetAssignmentKind(repAssignment::kTime);
    }
    // Has to come before finish(), whose signal tells the caller that the assignment is ready.
    writeSyncObjects();
    finish();
}

bool dlgAssignment::TakeTypedInput()
{
    // isModified is set by typing and cleared by setText, so a constant merely loaded does not
    // count as input.
    if (m_ending || !m_optValue->isChecked() || !m_txtValue->isModified())
        return true;
    ok();
    // False means that a check in ok() turned the input down and the dialog is still open.
    return m_ending;
}

void dlgAssignment::cancel()
{
    // Set before finish(), because the handler of Finished reads it to tell the caller how the
    // dialog ended.
    m_canceled = true;
    finish();
}

void dlgAssignment::finish()
{
    // Set first, so that whatever the next steps set off finds the dialog ended: HeldIn then
    // reports nothing and reject() does not cancel a second time. The signal comes last because
    // its handler arranges the deletion.
    m_ending = true;
    m_holder.Reset();
    hide();
    Singletons::Get<mgrPropertyMenuMgr>().ReleaseCaller();
    emit Finished();
}

void dlgAssignment::reject()
{
    // Escape arrives here. It is ignored during a pick, just as the control can disable OK and
    // Cancel.
    if (m_ref->IsPicking())
        return;
    if (!m_ending)
        cancel();
}

void dlgAssignment::closeEvent(QCloseEvent* event)
{
    // The reference control gets the first say, as a pick may be running. If it declines,
    // QDialog's handling calls reject() for a visible dialog, which leads to cancel().
    if (!m_ref->HostCloseTaken(*event, m_ending, [this] { cancel(); }))
        QDialog::closeEvent(event);
}

void dlgAssignment::Open(const std::shared_ptr<utlAssignmentHandler>& handler, const std::shared_ptr<repLSC>& lsc,
                         const std::shared_ptr<repAssignment>& assignment, bool editMode, QWidget* parent)
{
    auto* dialog = new dlgAssignment(parent);
    dialog->SetAssignment(lsc, assignment);
    dialog->SetEditMode(editMode);
    dialog->SetCaller(handler);
    // The caller is moved to a local and cleared first, so the dialog no longer refers to it while
    // DialogFinished runs. deleteLater is needed because the signal is emitted from the dialog's
    // own finish(), which still has to return.
    connect(dialog, &dlgAssignment::Finished, dialog, [dialog] {
        const auto caller = dialog->Caller();
        dialog->SetCaller(nullptr);
        if (caller)
            caller->DialogFinished(dialog->Canceled());
        dialog->deleteLater();
    });
    // Shown without blocking, since the user has to reach the charts and object maps to
    // right-click the objects to synchronize. Open therefore returns at once, and the result comes
    // through DialogFinished.
    dialog->show();
    SetTopMost(dialog, true);
}

} // namespace korrin
