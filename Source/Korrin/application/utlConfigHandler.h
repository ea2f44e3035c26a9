// Moves values between configurations and the running system: captures the
// application's state as a configuration, applies a configuration through
// the routing of object operations (utlAppMgrUtils: the clock, the GUI
// binding, the object map), builds the configuration that a condition
// describes, writes a configuration as instructions for the user, marks its
// objects (highlight and tooltips) and opens the jump-start window on it.
//
// Each user holds its own instance; instances share nothing. An instance
// that opened the jump-start window must outlive it (the window reports its
// end to the handler).
//
// Entries that name no object or property of the application (a jump start
// saved with another application), and entries of the User or ENV, which
// have no values and no place on a display, are skipped by every operation
// that moves or shows values.
//
// Windows are reached through hooks that the user interface installs at
// start-up (tooltips, their layout, the jump-start window); without them,
// as in tests, no tips are shown and no window opens.
#pragma once

#include "core/WorkHolders.h"

#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class IConfigTip;
class IJumpStartWindow;
class mgrEnvironmentMgr;
class repApplication;
class repConfiguration;
class repProperty;

// One section of a condition expression as the handler needs it: its kind
// (1 is a property of an object), its operator code and its right-hand
// label in exact and symbolic form.
struct ConfigCondSection {
    int SectionKind = 0;
    int Operator = 0;
    std::shared_ptr<IAppObject> Object;
    std::shared_ptr<repProperty> Property;
    QString RHSLabel;
    QString SymbolicRHSLabel;
};

class utlConfigHandler {
public:
    static constexpr int kMaxTips = 250;
    static constexpr int kPropertySection = 1;

    using TipFactory = std::function<std::unique_ptr<IConfigTip>()>;
    // Moves the tip rectangles (index i belongs to the object rectangle i)
    // to their final places; the default leaves them where they are.
    using TipLayout = std::function<void(const std::vector<QRectF>& objRects, std::vector<QRectF>& tipRects)>;
    // Makes the jump-start window for the configuration and this handler;
    // the window calls `finished` when the user ends it.
    using JumpStartWindowFactory = std::function<std::unique_ptr<IJumpStartWindow>(
        const std::shared_ptr<repConfiguration>& configuration, utlConfigHandler& handler,
        std::function<void()> finished)>;
    // What the rest of the program does when a jump-start window ends (the
    // explorer renames the jump start's node, the property menu forgets its
    // client).
    using JumpStartFinished = std::function<void(const repConfiguration& configuration)>;

    static void SetTipFactory(TipFactory factory);
    static void SetTipLayout(TipLayout layout);
    static void SetJumpStartWindowFactory(JumpStartWindowFactory factory);
    static void SetJumpStartFinished(JumpStartFinished finished);
    // Removes every hook (tests).
    static void ResetHooks();

    utlConfigHandler();
    ~utlConfigHandler();
    utlConfigHandler(const utlConfigHandler&) = delete;
    utlConfigHandler& operator=(const utlConfigHandler&) = delete;

    // Records one value, adding the object entry and the property entry
    // when they are missing; a later value replaces an earlier one.
    void UpdatePropertyValue(repConfiguration& configuration, const std::shared_ptr<IAppObject>& object,
                             const std::shared_ptr<repProperty>& property, const QString& value);
    // A new configuration with the current value of every property of every
    // GUI object, then of every internal object of `app`, in model order.
    // Never null.
    std::shared_ptr<repConfiguration> GetCurrentAppConfiguration(const repApplication& app);
    // Applies every recorded value in order, with no check and no rollback.
    void SetAppConfiguration(const repConfiguration& configuration);
    // Shows one tooltip per object entry next to its object.
    void ShowConfigurationTips(const repConfiguration& configuration);
    // One line per recorded value: prefix, " ", object "." property, " to ",
    // value, CR LF.
    QString GetConfigurationDescription(const repConfiguration& configuration) const;
    // Hides and drops every tooltip this instance shows.
    void HideConfigurationTips();
    void HighlightConfiguration(const repConfiguration& configuration, bool highlight);
    // Clears the highlight of every GUI object and every internal object of
    // `app`.
    void ClearApplication(const repApplication& app);
    // Turns the environment's InitConfMode on and opens the jump-start
    // window on the configuration, modeless; nothing when no window
    // factory is installed or a window of this handler is open. The mode
    // goes off again in the same environment when the window ends, which
    // must outlive the window. While open the window holds the work
    // (WorkHolders): a command that replaces the work closes it first, as
    // its Close does, and a command that asks whether to save the work has
    // it store what the user typed first.
    void ShowConfDialog(const std::shared_ptr<repConfiguration>& configuration, mgrEnvironmentMgr& environment);
    bool ConfDialogOpen() const { return static_cast<bool>(m_window); }
    // A new configuration with one value per property section: the
    // operator text followed by the right-hand label (symbolic when asked).
    std::shared_ptr<repConfiguration> GetCondConfiguration(const std::vector<ConfigCondSection>& sections,
                                                           bool symbolic);

    // 1 "=", 2 ">", 3 ">=", 4 "<", 5 "<=", 6 "<>", 7 " is "; else empty.
    static QString Oper2String(int code);

private:
    void confDialogFinished();

    std::array<std::unique_ptr<IConfigTip>, kMaxTips> m_tips;
    std::unique_ptr<IJumpStartWindow> m_window;
    std::shared_ptr<repConfiguration> m_windowConfiguration;
    mgrEnvironmentMgr* m_windowEnvironment = nullptr; // while a window is open
    // The open window holds the work (its values name the application's
    // objects by number): a command that replaces the work closes it.
    WorkHolders::Registration m_holder;
};

} // namespace korrin
