/*
 * Connects the play-in managers to their windows by handing them functions that create or open the
 * assistants, menus, condition form, symbol table and value dialogs. Install sets these functions
 * and Uninstall clears them, which also happens by itself when the owner window is destroyed. The
 * dialogs differ in how they answer: the timed-condition section waits in a local event loop,
 * while AskNewValue returns at once and reports through a callback.
 */
#include "PlayInUi.h"

#include "frmCondAssistant.h"
#include "dlgCondSection.h"
#include "frmConditionForm.h"
#include "frmSymbolTable.h"
#include "dlgAssignment.h"
#include "dlgSetNewVal.h"
#include "frmPopMenu.h"
#include "frmLoopAssistant.h"

#include "model/ElementKinds.h"
#include "TopMost.h"
#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "application/ui/frmConfiguration.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/ui/utlObjectTipHandler.h"
#include "playin/mgrConditionMgr.h"
#include "playin/clsCondSectionEdit.h"
#include "playin/utlTimedCondition.h"
#include "playin/utlVariableUnifier.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "playin/mgrSubLSCMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "playin/utlAssignmentHandler.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace korrin {

void PlayInUi::Uninstall()
{
    // These settings belong to the classes, not to one instance, so they would keep their
    // functions until cleared here. After an explicit call this can run a second time from the
    // owner's destroyed signal.
    mgrSubLSCMgr::SetAssistantFactory(nullptr);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    mgrPropertyMenuMgr::SetValueAsker(nullptr);
    mgrPropertyMenuMgr::SetPropertiesViewer(nullptr);
    mgrSequenceMgr::SetPropertyMenuOpener(nullptr);
    mgrExecutionMgr::SetPropertyMenuOpener(nullptr);
    frmConfiguration::SetPropertyMenuOpener(nullptr);
    utlAssignmentHandler::SetDialogOpener(nullptr);
    mgrConditionMgr::SetViewFactory(nullptr);
    dlgCondSection::SetVariablePicker(nullptr);
    mgrMultiSelectMgr::SetUnifier(nullptr);
    utlTimedCondition::SetSectionAsker(nullptr);
    mgrSequenceMgr::SetTimedConditionCreator(nullptr);
    mgrSequenceMgr::SetConditionCreator(nullptr);
    mgrSequenceMgr::SetConditionModeQuery(nullptr);
}

void PlayInUi::Install(QWidget* owner)
{
    // Guarded, because the functions below are kept after this call: an owner that is null or
    // already destroyed gives windows without a parent. With a null owner nothing here triggers
    // Uninstall, so the caller has to.
    QPointer<QWidget> parent(owner);
    // The windows go with their owner.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [] { Uninstall(); });
    mgrSubLSCMgr::SetAssistantFactory([parent](int kind) -> ISubLSCAssistant* {
        // Loops and subcharts share the loop assistant; any other kind, such as an if or else
        // part, gets the condition assistant.
        if (kind == LSCKind::SubChart)
            return new frmLoopAssistant(parent);
        return new frmCondAssistant(parent);
    });
    // The property menu, for every opener that takes one.
    mgrPropertyMenuMgr::SetPresenter(
        [parent](const PropertyMenu& menu) { return frmPopMenu::ShowPopup(menu, parent); });
    mgrPropertyMenuMgr::SetValueAsker([parent](const repProperty& prop, bool enableRef,
                                               std::function<void(const NewValueResult*)> done) {
        return AskNewValue(prop, enableRef, std::move(done), parent);
    });
    // "Properties..." shows the object's property values.
    mgrPropertyMenuMgr::SetPropertiesViewer([](const std::shared_ptr<IAppObject>& obj) {
        if (obj)
            utlObjectTipHandler().ShowObjectProperties(*obj);
    });
    mgrPropertyMenuMgr::InstallOpeners();
    // "Assertion" and the if part open the Condition Form.
    mgrConditionMgr::SetViewFactory(
        [parent](clsConditionEditor& editor) -> IConditionEditorView* { return new frmConditionForm(editor, parent); });
    mgrConditionMgr::InstallPlayInHooks();
    // The symbol table: "Var..." picks from the chart's variables; View >
    // Symbol Table shows the one browse window, made on first use.
    dlgCondSection::SetVariablePicker(
        [](repLSC* chart, QWidget* dialogParent) { return frmSymbolTable::PickVariable(chart, dialogParent); });
    // "Time Constraint..." waits for its section dialog; the wait ends when
    // the dialog goes, however it was closed.
    utlTimedCondition::SetSectionAsker([parent](clsCondSectionEdit& edit, repLSC& lsc) {
        // A local captured by reference is enough here, because wait.exec() keeps this call alive
        // until the dialog is destroyed. It holds the result of the last edit.Ok(), and stays
        // false when OK was not pressed.
        bool confirmed = false;
        auto* dialog = new dlgCondSection(
            edit, &lsc,
            [&edit, &confirmed] {
                confirmed = edit.Ok();
                return confirmed;
            },
            [] {}, parent);
        QEventLoop wait;
        QObject::connect(dialog, &QObject::destroyed, &wait, &QEventLoop::quit);
        dialog->show();
        SetTopMost(dialog, true);
        // Other events are still handled during this wait. It is tied to the destruction of the
        // dialog, so hiding the dialog does not end it.
        wait.exec();
        return confirmed;
    });
    mgrMultiSelectMgr::SetUnifier(
        [](mgrMultiSelectMgr& selection) { utlVariableUnifier().UnifySelectionVariables(selection); });
    utlAssignmentHandler::SetDialogOpener([parent](const std::shared_ptr<utlAssignmentHandler>& handler,
                                                   const std::shared_ptr<repLSC>& lsc,
                                                   const std::shared_ptr<repAssignment>& assignment, bool editMode) {
        dlgAssignment::Open(handler, lsc, assignment, editMode, parent);
    });
    frmConfiguration::SetPropertyMenuOpener(
        [](IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& request) {
            // Looked up at each call instead of captured, so the opener is not tied to one manager
            // instance.
            Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(caller, obj, request);
        });
}

// Opens the value dialog and returns at once; done is called from the Finished handler, with null
// on cancel. The returned function lets the caller close the dialog early.
std::function<void()> PlayInUi::AskNewValue(const repProperty& prop, bool enableRef,
                                            std::function<void(const NewValueResult*)> done, QWidget* parent)
{
    auto* dialog = new dlgSetNewVal(parent);
    dialog->SetType(prop.AppType());
    dialog->EnableReference(enableRef);
    // A value with a reference is recorded in a message of the chart
    // play-in records in when OK is pressed (the recorder's, a method
    // call's), whichever chart window the variable was picked in.
    if (enableRef)
        dialog->SetOwnChart(
            [] {
                const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
                return chart ? chart->IDText() : QString();
            },
            QStringLiteral("a message"));
    QObject::connect(dialog, &dlgSetNewVal::Finished, dialog, [dialog, done = std::move(done)] {
        if (dialog->Canceled()) {
            done(nullptr);
        } else {
            // Lives only for the call to done, which has to copy whatever it wants to keep.
            NewValueResult result;
            result.kind = dialog->ReturnedValue();
            result.value = dialog->NewVal();
            result.variable = dialog->Variable();
            result.funcInfo = dialog->FuncInfo();
            done(&result);
        }
        // Deletion is deferred because this runs inside the dialog's own signal.
        dialog->deleteLater();
    });
    dialog->show();
    SetTopMost(dialog, true);
    // The caller may keep the returned function after the dialog has gone; the guard is then null
    // and the call does nothing.
    QPointer<dlgSetNewVal> guard(dialog);
    return [guard] {
        if (guard)
            guard->close(); // the close box means Cancel
    };
}

} // namespace korrin
