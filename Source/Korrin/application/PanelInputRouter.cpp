#include "application/PanelInputRouter.h"

#include "application/mgrGuiMgr.h"
#include "core/mgrEnvironmentMgr.h"

#include <algorithm>

namespace korrin {

namespace {

const char* const kRouterName = "PanelInputRouter";

} // namespace

std::vector<PanelInputRouter::EditorClaim*> PanelInputRouter::s_claims;

PanelInputRouter::PanelInputRouter(mgrGuiMgr& gui, const mgrEnvironmentMgr& environment, Listeners listeners)
    : QObject(&gui), m_environment(environment), m_listeners(std::move(listeners))
{
    setObjectName(QLatin1String(kRouterName));
    connect(&gui, &mgrGuiMgr::ObjectChanged, this, &PanelInputRouter::route);
}

PanelInputRouter& PanelInputRouter::Install(mgrGuiMgr& gui, const mgrEnvironmentMgr& environment,
                                            Listeners listeners)
{
    Uninstall(gui);
    return *new PanelInputRouter(gui, environment, std::move(listeners));
}

void PanelInputRouter::Uninstall(mgrGuiMgr& gui)
{
    // Deleted at once: a router of a closed program must not hear the next
    // program's panel.
    for (PanelInputRouter* router :
         gui.findChildren<PanelInputRouter*>(QLatin1String(kRouterName), Qt::FindDirectChildrenOnly))
        delete router;
}

PanelInputRouter::Route PanelInputRouter::CurrentRoute() const
{
    if (Claimed())
        return Route::Editor;
    switch (m_environment.PlayMode()) {
    case mgrEnvironmentMgr::kPlayIn: return Route::PlayIn;
    case mgrEnvironmentMgr::kPlayOut: return Route::PlayOut;
    default: return Route::Nobody;
    }
}

void PanelInputRouter::route(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                             const QString& value)
{
    const int mode = m_environment.PlayMode();
    // In play-out the engine hears the panel whatever editor is open: the
    // panel is live, and an editor only collects the values it shows.
    if (mode == mgrEnvironmentMgr::kPlayOut && m_listeners.playOut)
        m_listeners.playOut(obj, prop, value);
    if (Claimed()) {
        // Every open editor, in the order they opened. Copied: an editor may
        // end (and drop its claim) while it handles the input.
        std::vector<Listener> editors;
        editors.reserve(s_claims.size());
        for (const EditorClaim* claim : s_claims)
            editors.push_back(claim->m_listener);
        for (const Listener& listener : editors) {
            if (listener)
                listener(obj, prop, value);
        }
        return;
    }
    if (mode == mgrEnvironmentMgr::kPlayIn && m_listeners.playIn)
        m_listeners.playIn(obj, prop, value);
}

PanelInputRouter::EditorClaim::EditorClaim(Listener listener) : m_listener(std::move(listener))
{
    s_claims.push_back(this);
}

PanelInputRouter::EditorClaim::~EditorClaim()
{
    s_claims.erase(std::remove(s_claims.begin(), s_claims.end(), this), s_claims.end());
}

bool PanelInputRouter::Claimed()
{
    return !s_claims.empty();
}

} // namespace korrin
