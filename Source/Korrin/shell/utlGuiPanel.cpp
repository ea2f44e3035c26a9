#include "utlGuiPanel.h"

#include "core/Singletons.h"
#include "application/mgrGuiMgr.h"

namespace korrin {

bool utlGuiPanel::IsLoaded()
{
    return Singletons::Get<mgrGuiMgr>().IsLoaded();
}

void utlGuiPanel::Show()
{
    Singletons::Get<mgrGuiMgr>().ShowGUI();
}

void utlGuiPanel::Hide()
{
    Singletons::Get<mgrGuiMgr>().HideGUI();
}

} // namespace korrin
