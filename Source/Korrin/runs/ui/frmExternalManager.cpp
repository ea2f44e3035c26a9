/*
 * Shows one clsExternalSession in a tool window and passes the user's input back to it. The window
 * holds no connection or run logic: each edit, switch and button calls a setter or command on the
 * session, and the session's signals, with a one-second timer, bring the results back to the
 * widgets. ShowFor keeps at most one current window, held in a file-wide QPointer, and replaces it
 * when another session is given. The constructor builds the widgets first, then connects the
 * session, then reads its present state. The session is not owned and may go first, so handlers
 * test m_session before they use it.
 */
#include "frmExternalManager.h"

#include "WorkTie.h"
#include "runs/clsExternalLink.h"
#include "runs/clsExternalSession.h"
#include "core/ui/KorrinIcons.h"
#include "TopMost.h"
#include "core/ui/NewWindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

// The one slot that ShowFor and Current share. It is returned by reference so that ShowFor can
// replace the window, and as a QPointer it turns null by itself when the window is destroyed.
QPointer<frmExternalManager>& currentExternalWindow()
{
    static QPointer<frmExternalManager> window;
    return window;
}

// The state line is read this often.
constexpr int kStateTimerMs = 1000;

} // namespace

void frmExternalManager::ShowFor(clsExternalSession& session, QWidget* owner)
{
    QPointer<frmExternalManager>& window = currentExternalWindow();
    // A window whose session has been destroyed returns null from Session(), so it differs from
    // the given session too and is replaced.
    if (window && window->Session() != &session) {
        // The deletion waits for the event loop, so a handler of the old window that is still
        // running can finish. Until then the QPointer would stay set, so it is cleared by hand;
        // otherwise the test below would show the old window again.
        window->deleteLater();
        window = nullptr;
    }
    if (!window) {
        // The owner counts only here: a later call for the same session keeps the first parent,
        // and leaves the window where the user has moved it.
        window = new frmExternalManager(session, owner);
        PlaceNewWindow(*window, QStringLiteral("ExternalEventManager"));
        SetTopMost(window, true);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

frmExternalManager* frmExternalManager::Current()
{
    return currentExternalWindow().data();
}

frmExternalManager::frmExternalManager(clsExternalSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(&session)
{
    setObjectName(QStringLiteral("frmExternalManager"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("External Event Manager"));
    // The received run is checked when the application changes (events
    // received on another application are dropped): the link stays open
    // over a new work, and shows the received run as it now stands.
    FollowWork(*this, [this] {
        if (!isVisible())
            return;
        fillRunList();
        RefreshState();
    });
    build();

    connect(&session, &clsExternalSession::ListRefilled, this, &frmExternalManager::fillRunList);
    // A single new line is appended without a refill, so the selection and the scroll position
    // stay. The id goes under Qt::UserRole, as in fillRunList.
    connect(&session, &clsExternalSession::LineAdded, this, [this](const QString& line, int id) {
        auto* item = new QListWidgetItem(line, lstRun);
        item->setData(Qt::UserRole, id);
    });
    // A click in the list travels to the session through currentRowChanged; if the session then
    // announces the same line, the comparison stops the round trip here.
    connect(&session, &clsExternalSession::SelectionChanged, this, [this](int line) {
        if (lstRun->currentRow() != line)
            lstRun->setCurrentRow(line);
    });
    connect(&session, &clsExternalSession::ConnectionChanged, this, &frmExternalManager::connectionChanged);
    connect(&session, &clsExternalSession::LinkStateChanged, this, &frmExternalManager::RefreshState);
    connect(&session, &clsExternalSession::Reported, this, [this](const QString& text) {
        lblReport->setText(text);
        lblReport->setVisible(true);
    });
    // Hiding does not trigger WA_DeleteOnClose, which acts on a close only, so the deletion is
    // asked for explicitly.
    connect(&session, &clsExternalSession::Finished, this, [this] {
        hide();
        deleteLater();
    });
    // The manager released the session: the window goes with it.
    connect(&session, &QObject::destroyed, this, &QObject::deleteLater);

    // The session may already hold lines or be connected when its window is made; signals sent
    // before the connections above are lost, so its state is read once here.
    fillRunList();
    connectionChanged(session.Connected());
    RefreshState();
}

frmExternalManager::~frmExternalManager() = default;

// Creates the widgets, lays them out and connects their signals last, so that setting initial
// texts and states sends nothing to the session. The window owns all of it through Qt's parent
// links.
void frmExternalManager::build()
{
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Connection"));
    menu->setObjectName(QStringLiteral("mnuConnection"));
    mnuConnectionConnect = menu->addAction(QStringLiteral("&Connect"));
    mnuConnectionConnect->setObjectName(QStringLiteral("mnuConnectionConnect"));
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("C&lear"));
    clear->setObjectName(QStringLiteral("mnuConnectionClear"));
    menu->addSeparator();
    QAction* exit = menu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuConnectionExit"));

    framConn = new QGroupBox(QStringLiteral("Connection Info: Closed"), this);
    // RefreshState's style sheet selects the frame by this object name; a change here must be made
    // there too, or the caption loses its colour.
    framConn->setObjectName(QStringLiteral("framConn"));
    // The two buttons share a parent, which makes them exclusive. Neither starts checked, so there
    // is no role until the user picks one.
    optServer = new QRadioButton(QStringLiteral("Server"), framConn);
    optServer->setObjectName(QStringLiteral("optServer"));
    optClient = new QRadioButton(QStringLiteral("Client"), framConn);
    optClient->setObjectName(QStringLiteral("optClient"));
    auto* lblRcvPort = new QLabel(QStringLiteral("Port:"), framConn);
    lblRcvPort->setObjectName(QStringLiteral("lblRcvPort"));
    txtRcvPort = new QLineEdit(framConn);
    txtRcvPort->setObjectName(QStringLiteral("txtRcvPort"));
    auto* lblTransPort = new QLabel(QStringLiteral("IP:"), framConn);
    lblTransPort->setObjectName(QStringLiteral("lblTransPort"));
    txtIPAddr = new QLineEdit(framConn);
    txtIPAddr->setObjectName(QStringLiteral("txtIPAddr"));
    auto* label1 = new QLabel(QStringLiteral("Port:"), framConn);
    label1->setObjectName(QStringLiteral("Label1"));
    txtTransPort = new QLineEdit(framConn);
    txtTransPort->setObjectName(QStringLiteral("txtTransPort"));
    // This bounds the width on screen, not the length of the text: what is typed reaches the
    // session unchecked.
    for (QLineEdit* port : {txtRcvPort, txtTransPort})
        port->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    txtIPAddr->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255  ")));
    lblRcvPort->setBuddy(txtRcvPort);
    lblTransPort->setBuddy(txtIPAddr);
    label1->setBuddy(txtTransPort);
    // The server row leaves columns 1 and 2 empty so that both port boxes line up in column 4;
    // column 2, with the address, takes the spare width.
    auto* conn = new QGridLayout(framConn);
    conn->addWidget(optServer, 0, 0);
    conn->addWidget(lblRcvPort, 0, 3, Qt::AlignRight);
    conn->addWidget(txtRcvPort, 0, 4);
    conn->addWidget(optClient, 1, 0);
    conn->addWidget(lblTransPort, 1, 1, Qt::AlignRight);
    conn->addWidget(txtIPAddr, 1, 2);
    conn->addWidget(label1, 1, 3, Qt::AlignRight);
    conn->addWidget(txtTransPort, 1, 4);
    conn->setColumnStretch(2, 1);

    auto* frame2 = new QGroupBox(QStringLiteral("Execution"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    ChkExecute = new QCheckBox(QStringLiteral("On Arrival"), frame2);
    ChkExecute->setObjectName(QStringLiteral("ChkExecute"));
    chkSend = new QCheckBox(QStringLiteral("Send Events"), frame2);
    chkSend->setObjectName(QStringLiteral("chkSend"));
    chkApplyUniv = new QCheckBox(QStringLiteral("Apply Universal LSCs"), frame2);
    chkApplyUniv->setObjectName(QStringLiteral("chkApplyUniv"));
    cmdBack = new QToolButton(frame2);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("Back to Start"));
    cmdBack->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    cmdPlay = new QToolButton(frame2);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    cmdPlay->setToolTip(QStringLiteral("Play next #steps"));
    cmdPlay->setIcon(icons::Tool(QStringLiteral("Play"), style()));
    txtSteps = new QLineEdit(QStringLiteral("1"), frame2);
    txtSteps->setObjectName(QStringLiteral("txtSteps"));
    txtSteps->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    auto* label2 = new QLabel(QStringLiteral("steps"), frame2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setBuddy(txtSteps);
    cmdViewRun = new QPushButton(QStringLiteral("View Run >>"), frame2);
    cmdViewRun->setObjectName(QStringLiteral("cmdViewRun"));
    cmdViewRun->setDefault(true);
    auto* exec = new QGridLayout(frame2);
    exec->addWidget(ChkExecute, 0, 0);
    exec->addWidget(chkSend, 0, 1);
    exec->addWidget(chkApplyUniv, 0, 2, 1, 3);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(cmdBack);
    playRow->addWidget(cmdPlay);
    playRow->addWidget(txtSteps);
    playRow->addWidget(label2);
    playRow->addStretch(1);
    exec->addLayout(playRow, 1, 0, 1, 3);
    exec->addWidget(cmdViewRun, 1, 4, Qt::AlignRight);

    lblReport = new QLabel(this);
    lblReport->setObjectName(QStringLiteral("lblReport"));
    lblReport->setWordWrap(true);
    lblReport->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    lblReport->setVisible(false);

    lstRun = new QListWidget(this);
    lstRun->setObjectName(QStringLiteral("lstRun"));
    lstRun->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRun->setMinimumHeight(fontMetrics().height() * 12);
    // Matches m_listShown, which starts false; toggleRunList changes the two together.
    lstRun->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(framConn);
    layout->addWidget(frame2);
    layout->addWidget(lblReport);
    layout->addWidget(lstRun, 1);
    // The window keeps to its size hint: it grows when the list or the report appears, shrinks
    // when they are hidden, and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The three text boxes wait for a role.
    for (QLineEdit* box : {txtRcvPort, txtIPAddr, txtTransPort})
        box->setEnabled(false);

    // Changing from one role to the other toggles both buttons, so chooseRole runs twice. It reads
    // the buttons themselves and not the signal's argument, so the last run leaves the final role.
    connect(optServer, &QRadioButton::toggled, this, &frmExternalManager::chooseRole);
    connect(optClient, &QRadioButton::toggled, this, &frmExternalManager::chooseRole);
    connect(txtIPAddr, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_session)
            m_session->SetIPAddress(t);
    });
    connect(txtTransPort, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_session)
            m_session->SetTransmitPort(t);
    });
    connect(txtRcvPort, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_session)
            m_session->SetReceivePort(t);
    });
    connect(txtSteps, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_session)
            m_session->SetStepsText(t);
    });
    connect(ChkExecute, &QCheckBox::toggled, this, [this](bool on) {
        if (m_session)
            m_session->SetPlayOnArrival(on);
    });
    connect(chkSend, &QCheckBox::toggled, this, [this](bool on) {
        if (m_session)
            m_session->SetSendEvents(on);
    });
    connect(chkApplyUniv, &QCheckBox::toggled, this, [this](bool on) {
        if (m_session)
            m_session->SetApplyUniversal(on);
    });
    connect(cmdPlay, &QToolButton::clicked, this, [this] {
        if (m_session)
            m_session->Play();
    });
    connect(cmdBack, &QToolButton::clicked, this, [this] {
        if (m_session)
            m_session->BackToStart();
    });
    connect(cmdViewRun, &QPushButton::clicked, this, &frmExternalManager::toggleRunList);
    // Clearing the list reports row -1. Passing that on would overwrite the session's selected
    // line just before fillRunList reads it back.
    connect(lstRun, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_session && row >= 0)
            m_session->SetSelectedLine(row);
    });
    connect(mnuConnectionConnect, &QAction::triggered, this, [this] {
        if (!m_session)
            return;
        // A Connect starts afresh and a Disconnect ends the connection: what
        // went wrong with it (a peer gone, the port listened on again) no
        // longer stands beside the new state.
        lblReport->clear();
        lblReport->setVisible(false);
        // Comes after the report is cleared, so that a failure reported during the call stays on
        // view.
        m_session->ToggleConnection();
    });
    connect(clear, &QAction::triggered, this, [this] {
        if (m_session)
            m_session->Clear();
    });
    // The window is not closed here: it goes when the session emits Finished or is destroyed.
    connect(exit, &QAction::triggered, this, [this] {
        if (m_session)
            m_session->Exit();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kStateTimerMs);
    connect(Timer1, &QTimer::timeout, this, &frmExternalManager::RefreshState);
    Timer1->start();
}

// Enables only the boxes the chosen role needs and tells the session. With Server checked, the
// receive port is open and the address and transmit port are disabled; with neither checked, all
// three are disabled and the role is None. Disabled boxes keep their text.
void frmExternalManager::chooseRole()
{
    const bool server = optServer->isChecked();
    const bool client = optClient->isChecked();
    txtRcvPort->setEnabled(server);
    txtIPAddr->setEnabled(client);
    txtTransPort->setEnabled(client);
    if (m_session)
        m_session->SetRole(server   ? clsExternalSession::Role::Server
                           : client ? clsExternalSession::Role::Client
                                    : clsExternalSession::Role::None);
}

// Rebuilds the list from the session and then restores its selected line. With the session gone,
// the list is left empty.
void frmExternalManager::fillRunList()
{
    lstRun->clear();
    if (!m_session)
        return;
    const QStringList lines = m_session->Lines();
    const std::vector<int> ids = m_session->LineIDs();
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], lstRun);
        if (i > 0 && std::size_t(i - 1) < ids.size())
            item->setData(Qt::UserRole, ids[std::size_t(i - 1)]);
    }
    lstRun->setCurrentRow(m_session->SelectedLine());
}

// Only visibility changes: the list is kept filled while hidden, so showing it needs no refill.
void frmExternalManager::toggleRunList()
{
    m_listShown = !m_listShown;
    lstRun->setVisible(m_listShown);
    cmdViewRun->setText(m_listShown ? QStringLiteral("Hide Run >>") : QStringLiteral("View Run >>"));
}

void frmExternalManager::connectionChanged(bool connected)
{
    // The caption names what the next click does. The mnemonic is C in both forms.
    mnuConnectionConnect->setText(connected ? QStringLiteral("Dis&connect") : QStringLiteral("&Connect"));
    RefreshState();
}

// Runs on each timer tick as well as on the session's signals, so it must stay cheap. The caption
// is set on each call, since its text can change while the state number does not.
void frmExternalManager::RefreshState()
{
    if (!m_session)
        return;
    const int state = m_session->LinkState();
    framConn->setTitle(m_session->StateLine());
    // Setting a style sheet makes Qt restyle the frame, so it is done only when the state differs
    // from the one last coloured.
    if (state == m_shownState)
        return;
    m_shownState = state;
    // Only the frame's caption takes the state's colour.
    framConn->setStyleSheet(QStringLiteral("QGroupBox#framConn::title { color: %1; }")
                                .arg(clsExternalLink::StateColour(state).name()));
}

} // namespace korrin
