// Panel input, a value the user set on the GUI application's panel (the
// GUI manager's ObjectChanged), goes to the listeners of the moment, chosen
// once here:
//
//   - in play-out the engine, first;
//   - then every editor that collects panel values while it is open (the
//     condition being built, an assumption being edited, the jump-start
//     window), whatever the play mode, in the order they opened;
//   - else, with no editor open, in play-in the recorder;
//   - else (no play mode, no editor) nobody.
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

    // Where input would go now besides the engine, which hears it in
    // play-out whatever else does.
    Route CurrentRoute() const;

    // While one lives, panel input goes to its listener (the recorder
    // then hears nothing).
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
