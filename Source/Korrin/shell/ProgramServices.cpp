/*
 * Joins the managers to the code that uses them: it bundles those a chart window needs into one
 * set, and routes panel input to play-in and play-out. The router is installed on the GUI manager,
 * so DisconnectPanelInput has to reach that same manager to remove it.
 */
#include "shell/ProgramServices.h"

#include "core/Singletons.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/repRepository.h"
#include "application/PanelInputRouter.h"
#include "application/mgrGuiMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playout/mgrExecutionMgr.h"

namespace korrin {

DiagramServices ProgramDiagramServices()
{
    // The initialisers are matched by position, so their order must follow DiagramServices.
    return DiagramServices{Singletons::Get<mgrOptionsMgr>(),      Singletons::Get<mgrEnvironmentMgr>(),
                           Singletons::Get<mgrMultiSelectMgr>(),  Singletons::Get<mgrHighlightMgr>(),
                           Singletons::Get<mgrDiagramListener>(), Singletons::Get<repRepository>()};
}

void ConnectPanelInput()
{
    PanelInputRouter::Listeners listeners;
    listeners.playIn = [](const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                          const QString& value) {
        // Tested at each event, not once at connection: a recorder made later is heard from then
        // on, and one already released is not reached. The lambdas capture nothing for the same
        // reason.
        if (Singletons::Exists<mgrSequenceMgr>())
            Singletons::Get<mgrSequenceMgr>().mGUIMgr_ObjectChanged(obj, prop, value);
    };
    listeners.playOut = [](const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                           const QString& value) {
        if (Singletons::Exists<mgrExecutionMgr>())
            Singletons::Get<mgrExecutionMgr>().mGUIMgr_ObjectChanged(obj, prop, value);
    };
    PanelInputRouter::Install(Singletons::Get<mgrGuiMgr>(), Singletons::Get<mgrEnvironmentMgr>(),
                              std::move(listeners));
}

void DisconnectPanelInput()
{
    // With no GUI manager there is nothing to remove, and the call does nothing.
    if (Singletons::Exists<mgrGuiMgr>())
        PanelInputRouter::Uninstall(Singletons::Get<mgrGuiMgr>());
}

} // namespace korrin
