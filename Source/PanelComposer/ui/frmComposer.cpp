/*
 * The main window puts a scrollable form preview, a status line, menus and a toolbar around one
 * ComposerSession, on which the two command objects work as well. Changes come back as the
 * session's signals: a new form reloads the preview, and both a new form and a changed description
 * renew the title and the status line. Menu actions are known by their object names, through which
 * the toolbar finds them, so the menus must be built first. Activating the window makes the
 * session read the form again, and closing it first asks the commands to save changes.
 */
#include "PanelComposer/ui/frmComposer.h"

#include "ComposerShared/ui/ComposerToolBar.h"
#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DefineProperty.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/ui/ComposerIcons.h"
#include "PanelComposer/ui/FormPreview.h"

#include "SettingsStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>

namespace korrin::panelcomposer {

// Each of the three objects takes references to those before it. Members are initialised in the
// order of their declaration, not of this list, so the class must declare session, commands and
// code in this order.
frmComposer::frmComposer(QWidget* parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<ComposerSession>())
    , m_commands(std::make_unique<DescriptionCommands>(*m_session))
    , m_code(std::make_unique<CodeCommands>(*m_session, *m_commands))
{
    setObjectName(QStringLiteral("frmComposer"));
    setWindowIcon(icons::Program());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPreview"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    // Needs no parent, because setWidget hands the preview over to the scroll area.
    m_preview = new FormPreview;
    m_preview->setObjectName(QStringLiteral("preview"));
    m_scroll->setWidget(m_preview);
    // The preview keeps its own size and the scroll bars follow it. That is why adjustSize has to
    // be called whenever another form is set.
    m_scroll->setWidgetResizable(false);
    setCentralWidget(m_scroll);

    m_lblSelection = new QLabel(this);
    m_lblSelection->setObjectName(QStringLiteral("lblSelection"));
    statusBar()->addWidget(m_lblSelection, 1);

    // buildToolBar looks its actions up in the menu bar, so the menus must exist by then.
    buildMenus();
    buildToolBar();

    connect(m_preview, &FormPreview::SelectionChanged, this, [this] { RefreshSelection(); });
    connect(m_preview, &FormPreview::ContextMenuRequested, this, [this](const QPoint& at) { ShowPopupMenu(at); });
    connect(m_session.get(), &ComposerSession::FormChanged, this, [this] {
        // The preview gets the form before RefreshSelection runs, since that asks the preview for
        // the selected control and would otherwise describe one of the old form.
        m_preview->SetForm(m_session->Form());
        m_preview->adjustSize();
        // The arrow keys step through the new form's controls at once.
        m_preview->setFocus(Qt::OtherFocusReason);
        RefreshCaption();
        RefreshSelection();
    });
    // The form is still the same, so the preview keeps its size and selection. The status line is
    // renewed because the selected control may have gained, lost or renamed its GUI object.
    connect(m_session.get(), &ComposerSession::DescriptionChanged, this, [this] {
        RefreshCaption();
        RefreshSelection();
    });

    // Large enough for a panel of a common size, never beyond the screen.
    QSize size(800, 600);
    // Nine tenths of the available area is the limit: 1920 x 1080 allows 1728 x 972 and leaves 800
    // x 600 as it is, while 640 x 480 cuts it to 576 x 432.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // The minimum size is applied last and so wins over the limit above.
    resize(size.expandedTo(minimumSizeHint()));
    // No signal has come yet, so the first title and the first hint are set by hand.
    RefreshCaption();
    RefreshSelection();
}

// Defined here, where the included headers make the types held by unique_ptr complete, as their
// deletion requires.
frmComposer::~frmComposer() = default;

// The object name is the key by which MenuAction finds the action again; it must stay the same
// when the caption is reworded. The menu owns the action.
QAction* frmComposer::addCommand(QMenu* menu, const QString& name, const QString& caption)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void frmComposer::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = addCommand(file, QStringLiteral("OpenProject"), QStringLiteral("&Open Project..."));
    open->setShortcut(QKeySequence::Open);
    open->setIcon(icons::Standard(QStringLiteral("document-open"), QStyle::SP_DialogOpenButton, style()));
    file->addSeparator();
    addCommand(file, QStringLiteral("LoadXML"), QStringLiteral("&Load from XML..."));
    QAction* save = addCommand(file, QStringLiteral("SaveXML"), QStringLiteral("&Save to XML..."));
    save->setShortcut(QKeySequence::Save);
    save->setIcon(icons::Standard(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton, style()));
    addCommand(file, QStringLiteral("LoadTypes"), QStringLiteral("Load &Predefined Types..."));
    addCommand(file, QStringLiteral("LoadFunction"), QStringLiteral("Load &Function Libraries..."));
    file->addSeparator();
    addCommand(file, QStringLiteral("GenerateCode"), QStringLiteral("&Generate code"));
    file->addSeparator();
    QAction* exit = addCommand(file, QStringLiteral("Exit"), QStringLiteral("E&xit"));
    exit->setShortcut(QKeySequence::Quit);
    exit->setIcon(icons::Standard(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton, style()));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    addCommand(edit, QStringLiteral("Properties"), QStringLiteral("P&roperties..."));
    addCommand(edit, QStringLiteral("Types"), QStringLiteral("&Types..."));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction* toggle = addCommand(view, QStringLiteral("TogglePanelComposer"), QStringLiteral("&Toggle PanelComposer toolbar"));
    toggle->setCheckable(true);

    // A child of the window and not of the menu bar, so MenuAction does not find its action. That
    // action has a name of its own, distinct from "Properties" in the Edit menu.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    addCommand(m_popup, QStringLiteral("PopupProperties"), QStringLiteral("&Properties..."));
}

// The order is that of the buttons. Each name must match one given in buildMenus, and it also
// chooses the button's picture.
QStringList frmComposer::ToolBarCommands()
{
    return {QStringLiteral("GenerateCode"), QStringLiteral("Types"),      QStringLiteral("LoadXML"),
            QStringLiteral("SaveXML"),      QStringLiteral("Properties"), QStringLiteral("LoadTypes"),
            QStringLiteral("LoadFunction")};
}

// The toolbar holds the menu commands' own actions with their pictures.
void frmComposer::buildToolBar()
{
    std::vector<composer::ComposerToolBar::Button> buttons;
    for (const QString& name : ToolBarCommands())
        buttons.push_back({MenuAction(name), icons::Tool(name)});
    m_toolBar = new composer::ComposerToolBar(*this, kComposerTitle, QStringLiteral("PanelComposerToolBar"), buttons,
                                              MenuAction(QStringLiteral("TogglePanelComposer")));
}

void frmComposer::ToggleToolBar()
{
    m_toolBar->Toggle();
}

// Searches the menus below the menu bar at any depth. An unknown name gives null.
QAction* frmComposer::MenuAction(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name);
}

// Takes screen coordinates. popup() returns at once, without waiting for a choice.
void frmComposer::ShowPopupMenu(const QPoint& globalPos)
{
    m_popup->popup(globalPos);
}

void frmComposer::RefreshCaption()
{
    QStringList parts{kComposerTitle};
    if (!m_session->FormPath().isEmpty())
        parts << QFileInfo(m_session->FormPath()).fileName();
    const QString description = m_session->DescriptionPath().isEmpty()
                                    ? QStringLiteral("Untitled")
                                    : QFileInfo(m_session->DescriptionPath()).fileName();
    if (!m_session->FormPath().isEmpty() || !m_session->DescriptionPath().isEmpty() || m_session->IsModified())
        parts << description + (m_session->IsModified() ? QStringLiteral("*") : QString());
    setWindowTitle(parts.join(QStringLiteral(" - ")));
}

// Shows a hint for the next step while there is no form or no selected control, and otherwise the
// control with its GUI object.
void frmComposer::RefreshSelection()
{
    if (!m_session->Form()) {
        m_lblSelection->setText(QStringLiteral("Open a panel project with File > Open Project..."));
        return;
    }
    const auto control = m_preview->SelectedControl();
    if (!control) {
        m_lblSelection->setText(QStringLiteral("Select a control on the form."));
        return;
    }
    // Both values go into one arg call, so a caption that itself contains "%2" is not filled in a
    // second time.
    QString text = QStringLiteral("%1 (%2)").arg(control->Caption(), control->ClassName);
    // The session's application is dereferenced here, so there must be one whenever a form is
    // open.
    if (const auto object = DefineProperty::GetGUIObjectOfControl(*m_session->Application(), *control))
        text += QStringLiteral(": GUI object %1, ID %2").arg(object->Name()).arg(object->ID());
    else
        text += QStringLiteral(": no GUI object");
    m_lblSelection->setText(text);
}

// When SaveChangesFirst returns false, the ignored event keeps the window open and the setting is
// not stored.
void frmComposer::closeEvent(QCloseEvent* event)
{
    if (!m_commands->SaveChangesFirst()) {
        event->ignore();
        return;
    }
    // The tool's one setting, stored as it closes; nothing reads it yet.
    SettingsStore::Save(kComposerTitle, QStringLiteral("Settings"), QStringLiteral("DisplayOnConnect"),
                        QStringLiteral("0"));
    QMainWindow::closeEvent(event);
}

bool frmComposer::event(QEvent* event)
{
    // Back from the designer: the form may have changed. A form that cannot
    // be read is reported in the status line, never in a box, which would
    // take the focus and come back here.
    if (event->type() == QEvent::WindowActivate) {
        // RefreshForm answers with an error text, empty on success. The message has no time limit,
        // so it covers the selection label until it is cleared or replaced.
        if (const QString error = m_session->RefreshForm(); !error.isEmpty())
            statusBar()->showMessage(QStringLiteral("The form %1 could not be read again: %2")
                                         .arg(QDir::toNativeSeparators(m_session->FormPath()), error));
    }
    // Reached for every event, activation included, so that QMainWindow's own handling still takes
    // place.
    return QMainWindow::event(event);
}

} // namespace korrin::panelcomposer
