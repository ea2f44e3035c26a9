// Panel input, a value the user set on the GUI application's panel (the
// GUI manager's ObjectChanged), goes to one listener, chosen once here:
//
//   - an editor that collects panel values while it is open (the condition
//     being built, an assumption being edited, the jump-start window) takes
//     it, whatever the play mode; the one opened last while several are;
//   - else in play-in the recorder, in play-out the engine;
//   - else (no play mode) nobody.
//
// Start-up connects one router to the GUI manager and names the play-in and
// play-out listeners (ProgramWiring::Connect); test fixtures that drive a
// panel without the assembled program install it as start-up does. The
// router lives as long as the GUI manager it listens to. Editors claim the
// input with an EditorClaim for as long as they are open.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class mgrEnvironmentMgr;
class mgrGuiMgr;
class repProperty;

class PanelInputRouter : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const std::shared_ptr<IAppObject>& obj,
                                        const std::shared_ptr<repProperty>& prop, const QString& value)>;

    // Where panel input goes.
    enum class Route { Nobody, Editor, PlayIn, PlayOut };

    struct Listeners {
        Listener playIn;
        Listener playOut;
    };

    // Connects a router to `gui`, reading the play mode from `environment`
    // (both must outlive it: it is the GUI manager's child); an earlier
    // router of the same GUI manager is replaced.
    static PanelInputRouter& Install(mgrGuiMgr& gui, const mgrEnvironmentMgr& environment, Listeners listeners);
    // Removes the router of `gui`, if any: panel input then reaches nobody.
    static void Uninstall(mgrGuiMgr& gui);

    // Where input would go now.
    Route CurrentRoute() const;

    // While one lives, panel input goes to its listener. Claims nest: the
    // latest one takes the input until it ends.
    class EditorClaim {
    public:
        explicit EditorClaim(Listener listener);
        ~EditorClaim();
        EditorClaim(const EditorClaim&) = delete;
        EditorClaim& operator=(const EditorClaim&) = delete;

    private:
        friend class PanelInputRouter;
        Listener m_listener;
    };
    // True while an editor claims panel input.
    static bool Claimed();

private:
    PanelInputRouter(mgrGuiMgr& gui, const mgrEnvironmentMgr& environment, Listeners listeners);
    void route(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
               const QString& value);

    const mgrEnvironmentMgr& m_environment;
    Listeners m_listeners;
    static std::vector<EditorClaim*> s_claims;
};

} // namespace korrin
