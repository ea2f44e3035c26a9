// The window "Jump Start": fills and edits one jump start, modeless and on
// top of the other windows. Values get in by operating the GUI application
// while the window is open (every reported change is recorded), by
// right-clicking a GUI object or an internal object and picking a property
// and a value from the property menu, and by taking the whole current state
// of the application. The window lists the values one row each, deletes
// chosen ones, applies the jump start and highlights its objects.
//
// "Close" stores the name and "Automatic Apply on Load" in the jump start,
// clears every highlight, hides the window and raises Finished. The close
// box and Escape do exactly the same, so the handler always learns that the
// window ended (it then turns the initial-configuration mode off).
//
// The window is made by the configuration handler through the factory that
// Install sets; the handler drops its handle inside Finished, so the handle
// deletes the window later (deleteLater), never at once.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "application/PanelInputRouter.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korrin {

class mgrGuiMgr;
class repConfigObject;
class repConfigProperty;
class repConfiguration;
class repRepository;
class utlConfigHandler;

class frmConfiguration : public QDialog, public IPropertyMenuClient {
    Q_OBJECT
public:
    // Lines the window lists; further values stay in the jump start but
    // are not listed (one warning when the list first overflows).
    static constexpr int kMaxLines = 1000;

    // Opens the property menu on `obj` with this window as its caller; the
    // menu reports the chosen value through ObjectPropertySet. Installed by
    // the property menu; without one a right-click does nothing.
    using PropertyMenuOpener =
        std::function<void(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                           const PropertyMenuRequest& request)>;
    static void SetPropertyMenuOpener(PropertyMenuOpener opener);

    // What the window listens to and reads: the panel's right clicks and the
    // repository whose application the object map's right clicks name. Both
    // outlive the window.
    struct Services {
        mgrGuiMgr& gui;
        repRepository& repository;
    };

    // Makes the configuration handler open this window for its jump starts;
    // windows become owned windows of `owner` (may be null).
    static void Install(const Services& services, QWidget* owner = nullptr);

    explicit frmConfiguration(const Services& services, QWidget* parent = nullptr);
    ~frmConfiguration() override;

    // The handler used for every capture, apply and highlight; it must
    // outlive the window or be reset to null first (not owned).
    void SetConfHandler(utlConfigHandler* handler) { m_confHandler = handler; }
    utlConfigHandler* ConfHandler() const { return m_confHandler; }
    // Shows the jump start's name and AutoApply and lists its values; the
    // jump start is edited in place.
    void SetConfiguration(const std::shared_ptr<repConfiguration>& configuration);
    std::shared_ptr<repConfiguration> Configuration() const { return m_configuration; }

    // Number of listed lines.
    int Lines() const { return static_cast<int>(m_lines.size()); }

    // The property menu's report: a typed value (kind 1) is recorded;
    // every other kind is ignored.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method) override;
    void ObjectCalls(const std::shared_ptr<IAppObject>& obj) override;

    // Escape: the same as "Close".
    void reject() override;

    // Ends the window's work without storing anything: stops listening and
    // forgets the handler (its handle calls this before deleting it).
    void Detach();
    // Stores the name and Automatic Apply in the jump start as Close does;
    // the window stays open (before the work is saved).
    void StoreTypedInput();

signals:
    // Raised by "Close" (and the close box) after the window is hidden.
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Line {
        std::shared_ptr<repConfigObject> object;
        std::shared_ptr<repConfigProperty> property;
    };

    void buildControls();
    void storeTypedInput();
    void subscribe();
    void recordValue(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                     const QString& value);
    void openPropertyMenu(const std::shared_ptr<IAppObject>& obj);
    void BuildLineTable();
    void FillConfList();
    static QString GetLineText(const Line& line);

    void delLineClicked();
    void clearClicked();
    void getAppClicked();
    void setAppClicked();
    void closeClicked();

    std::shared_ptr<repConfiguration> m_configuration;
    utlConfigHandler* m_confHandler = nullptr; // not owned
    // The object map's right clicks reaching the window.
    Services m_services;
    QMetaObject::Connection m_mapRightClicks;
    QMetaObject::Connection m_panelRightClicks;
    // Panel input comes here while the window is open.
    std::unique_ptr<PanelInputRouter::EditorClaim> m_panelInput;
    std::vector<Line> m_lines;
    bool m_overflowWarned = false;
    bool m_finished = false;

    QLineEdit* m_txtName = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QCheckBox* m_chkAutoApply = nullptr;
    QListWidget* m_lstConf = nullptr;
    QPushButton* m_cmdDelLine = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdGetApp = nullptr;
    QPushButton* m_cmdSetApp = nullptr;
};

} // namespace korrin
