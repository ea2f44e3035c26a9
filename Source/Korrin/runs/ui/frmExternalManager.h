// The External Event Manager window: a tool window kept above the others,
// without a close box (Connection > Exit closes it). It shows the logic of
// one clsExternalSession: the role with the peer's address and the ports,
// the execution switches, the list of received events and the state of
// the connection, read every second. A report line under the controls
// shows the last dropped input or connection failure, until the next
// Connect.
#pragma once

#include "runs/clsExternalSession.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace korrin {

class frmExternalManager : public QWidget {
    Q_OBJECT
public:
    explicit frmExternalManager(clsExternalSession& session, QWidget* parent = nullptr);
    ~frmExternalManager() override;

    // Start-up's window factory for the manager: shows the session's
    // window, making it owned by `owner` (the main window) when there is
    // none, and brings it to the front.
    static void ShowFor(clsExternalSession& session, QWidget* owner);
    // The window of the session now open, if any.
    static frmExternalManager* Current();

    clsExternalSession* Session() const { return m_session.data(); }
    bool RunListShown() const { return m_listShown; }
    // Reads the link's state into the frame's caption and its colour.
    void RefreshState();

private:
    void build();
    void chooseRole();
    void fillRunList();
    void toggleRunList();
    void connectionChanged(bool connected);

    QPointer<clsExternalSession> m_session;
    bool m_listShown = false;
    int m_shownState = -1; // the state whose colour the caption has
    QGroupBox* framConn = nullptr;
    QRadioButton* optServer = nullptr;
    QRadioButton* optClient = nullptr;
    QLineEdit* txtRcvPort = nullptr;
    QLineEdit* txtIPAddr = nullptr;
    QLineEdit* txtTransPort = nullptr;
    QCheckBox* ChkExecute = nullptr;
    QCheckBox* chkSend = nullptr;
    QCheckBox* chkApplyUniv = nullptr;
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdPlay = nullptr;
    QLineEdit* txtSteps = nullptr;
    QPushButton* cmdViewRun = nullptr;
    QListWidget* lstRun = nullptr;
    QLabel* lblReport = nullptr;
    QAction* mnuConnectionConnect = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace korrin
