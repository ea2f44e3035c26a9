/*
 * Fills the hook points of the message creator, the element editors and the symbolic-instance
 * handler with functions that open the matching dialogs. Install gives each dialog the owner
 * window as its parent, and Uninstall empties the hooks again, so the chart code can ask for a
 * dialog without depending on its class.
 */
#include "ElementPropertiesUi.h"

#include "dlgCondSection.h"
#include "dlgInstLocation.h"
#include "dlgInstance.h"
#include "dlgMessage.h"
#include "wizSymbolicInstance.h"

#include "TopMost.h"
#include "diagram/clsElementEditors.h"
#include "diagram/utlMessageCreator.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "playin/clsCondSectionEdit.h"
#include "playin/utlSymbolicInstanceHandler.h"
#include "playout/utlLSCExecHandler.h"

#include <QCheckBox>
#include <QPointer>
#include <QWidget>

namespace korrin {

void ElementPropertiesUi::Install(QWidget* owner)
{
    // The hooks are kept after this call and may outlive the owner. The guarded pointer turns null
    // when the owner is destroyed, so a dialog opened after that simply gets no parent.
    QPointer<QWidget> parent(owner);
    utlMessageCreator::SetPropertiesViewer(
        [parent](const std::shared_ptr<repMessage>& message) { dlgMessage::View(message, parent); });
    clsElementEditors::Set(GrpKind::Instance, [parent](const std::shared_ptr<IgrpElem>& element) {
        // An element of another type is ignored and no dialog opens.
        if (auto instance = std::dynamic_pointer_cast<repInstance>(element))
            dlgInstance::Edit(instance, parent);
    });
    clsElementEditors::Set(GrpKind::InstanceLocation, [parent](const std::shared_ptr<IgrpElem>& element) {
        if (auto location = std::dynamic_pointer_cast<repInstLocation>(element))
            dlgInstLocation::Edit(location, parent);
    });

    utlSymbolicInstanceHandler::InstallHooks();
    utlSymbolicInstanceHandler::SetWizard(
        [parent](repInstance& instance) { return wizSymbolicInstance::Ask(instance, parent); });
    // The binding section: the section dialog without "Show Object Name",
    // on top and not modal; it reports once, when it goes, however it was
    // closed.
    utlSymbolicInstanceHandler::SetSectionAsker(
        [parent](clsCondSectionEdit& edit, repLSC& chart, std::function<void(bool)> done) {
            // The asker returns while the dialog is still open, so the answer is kept in a shared
            // flag that the OK handler and the destroyed handler both own. It stays false unless
            // edit.Ok() succeeds. The edit is captured by reference and must outlive the dialog.
            auto confirmed = std::make_shared<bool>(false);
            auto* dialog = new dlgCondSection(
                edit, &chart,
                [&edit, confirmed] {
                    *confirmed = edit.Ok();
                    return *confirmed;
                },
                [] {}, parent);
            if (auto* showName = dialog->findChild<QCheckBox*>(QStringLiteral("chkShowObjName")))
                showName->hide();
            QObject::connect(dialog, &QObject::destroyed, [confirmed, done = std::move(done)] { done(*confirmed); });
            // The chart going away cancels the section.
            QObject::connect(&chart, &QObject::destroyed, dialog, &QWidget::close);
            dialog->show();
            SetTopMost(dialog, true);
        });
}

void ElementPropertiesUi::Uninstall()
{
    utlMessageCreator::SetPropertiesViewer({});
    clsElementEditors::Set(GrpKind::Instance, {});
    clsElementEditors::Set(GrpKind::InstanceLocation, {});
    utlSymbolicInstanceHandler::SetWizard({});
    utlSymbolicInstanceHandler::SetSectionAsker({});
    utlLSCExecHandler::SetInstanceBinder({});
}

} // namespace korrin
