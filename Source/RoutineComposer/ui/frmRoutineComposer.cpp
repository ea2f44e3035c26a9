/*
 * Shows the current library and its types in the main window and offers the tool's commands as
 * menu and toolbar actions. The window owns the session with the data and the command object
 * working on it. Actions are created here under fixed object names and found again by those names,
 * both for the toolbar and for the code that connects them. The display is never patched: Refresh
 * rebuilds it from the session at the start, on the session's change signal and after a command.
 */
#include "RoutineComposer/ui/frmRoutineComposer.h"

#include "RoutineComposer/LibraryCommands.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/RoutineTitle.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"
#include "RoutineComposer/ui/RoutineIcons.h"
#include "RoutineComposer/ui/dlgFunc.h"

#include "SettingsStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korrin::routinecomposer {

namespace {

// Uses the details dialog's wording, so an unloaded type reads the same in the table and in the
// type boxes.
QString typeShown(const TypeRef& type)
{
    return type.IsUnloaded() ? dlgFunc::UnloadedText(type.Name()) : type.Name();
}

} // namespace

// The commands are constructed from the session, so m_session must be declared before m_commands;
// in the other order the reference would be taken from an empty pointer.
frmRoutineComposer::frmRoutineComposer(QWidget* parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<RoutineSession>())
    , m_commands(std::make_unique<LibraryCommands>(*m_session))
{
    setObjectName(QStringLiteral("frmRoutineComposer"));
    setWindowIcon(icons::Program());

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    auto* types = new QGroupBox(QStringLiteral("Types"), central);
    types->setObjectName(QStringLiteral("fraTypes"));
    m_lstTypes = new QListWidget(types);
    m_lstTypes->setObjectName(QStringLiteral("lstTypes"));
    (new QVBoxLayout(types))->addWidget(m_lstTypes);
    auto* functions = new QGroupBox(QStringLiteral("Functions"), central);
    functions->setObjectName(QStringLiteral("fraFunctions"));
    m_twFunctions = new QTreeWidget(functions);
    m_twFunctions->setObjectName(QStringLiteral("twFunctions"));
    m_twFunctions->setRootIsDecorated(false);
    m_twFunctions->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name"),
                                    QStringLiteral("Implementation Name"), QStringLiteral("Parameters"),
                                    QStringLiteral("Returns")});
    m_twFunctions->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    (new QVBoxLayout(functions))->addWidget(m_twFunctions);
    row->addWidget(types, 1);
    row->addWidget(functions, 3);
    setCentralWidget(central);

    m_lblLibrary = new QLabel(this);
    m_lblLibrary->setObjectName(QStringLiteral("lblLibrary"));
    statusBar()->addWidget(m_lblLibrary, 1);

    // The menus must come before the toolbar, which looks up the actions that buildMenus creates.
    buildMenus();
    buildToolBar();
    connect(m_session.get(), &RoutineSession::Changed, this, [this] { Refresh(); });

    QSize size(900, 520);
    // The wanted size is cut to nine tenths of the free screen area: with 800 by 600 available the
    // limit is 720 by 540, and the window becomes 720 by 520. The layout's minimum wins over that
    // limit.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size.expandedTo(minimumSizeHint()));
    // The session has sent no signal for its initial state, so the first display is made by hand.
    Refresh();
}

// Defined here because the unique pointers need the complete session and command classes to delete
// them.
frmRoutineComposer::~frmRoutineComposer() = default;

// The object name is the command's key: MenuAction searches for it and RoutineModule::Connect uses
// it to attach the work. Renaming one here means renaming it in both the toolbar list and Connect.
QAction* frmRoutineComposer::addCommand(QMenu* menu, const QString& name, const QString& caption)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void frmRoutineComposer::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* load = addCommand(file, QStringLiteral("LoadXML"), QStringLiteral("&Load from XML..."));
    load->setShortcut(QKeySequence::Open);
    // The desktop theme's icon is used where there is one; otherwise the widget style's standard
    // icon stands in. The other themed entries do the same.
    load->setIcon(QIcon::fromTheme(QStringLiteral("document-open"), style()->standardIcon(QStyle::SP_DialogOpenButton)));
    QAction* save = addCommand(file, QStringLiteral("SaveXML"), QStringLiteral("&Save to XML..."));
    save->setShortcut(QKeySequence::Save);
    save->setIcon(QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton)));
    addCommand(file, QStringLiteral("LoadTypes"), QStringLiteral("Load &Predefined Types..."));
    file->addSeparator();
    QAction* exit = addCommand(file, QStringLiteral("Exit"), QStringLiteral("E&xit"));
    exit->setShortcut(QKeySequence::Quit);
    exit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit"), style()->standardIcon(QStyle::SP_DialogCloseButton)));

    QMenu* library = menuBar()->addMenu(QStringLiteral("&Library"));
    library->setObjectName(QStringLiteral("mnuLibrary"));
    addCommand(library, QStringLiteral("FuncLib"), QStringLiteral("&Edit Function Library..."));
    addCommand(library, QStringLiteral("GenCode"), QStringLiteral("&Generate code"));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    addCommand(view, QStringLiteral("ToggleRoutineComposer"), QStringLiteral("&Toggle RoutineComposer Toolbar"));
}

// The order of this list is the order of the buttons. A name here must be one that buildMenus has
// given to an action.
QStringList frmRoutineComposer::ToolBarCommands()
{
    return {QStringLiteral("LoadTypes"), QStringLiteral("FuncLib"), QStringLiteral("GenCode"),
            QStringLiteral("LoadXML"), QStringLiteral("SaveXML")};
}

// The toolbar holds the menu commands' own actions with their pictures.
void frmRoutineComposer::buildToolBar()
{
    std::vector<composer::ComposerToolBar::Button> buttons;
    // The button receives the menu's own action, so a single connection serves both the menu entry
    // and the button.
    for (const QString& name : ToolBarCommands())
        buttons.push_back({MenuAction(name), icons::Tool(name)});
    m_toolBar = new composer::ComposerToolBar(*this, kRoutineTitle, QStringLiteral("RoutineComposerToolbar"), buttons,
                                              MenuAction(QStringLiteral("ToggleRoutineComposer")));
}

void frmRoutineComposer::ToggleToolBar()
{
    m_toolBar->Toggle();
}

// The search goes down through the menus, whose children the actions are. An unknown name gives
// null, and callers here and in RoutineModule use the result without testing it.
QAction* frmRoutineComposer::MenuAction(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name);
}

// Clears and refills both lists from the session, so selections in them do not survive. It only
// reads the model and may be called as often as needed.
void frmRoutineComposer::Refresh()
{
    const auto app = m_session->Application();
    m_lstTypes->clear();
    for (int i = 1; i <= app->AppTypes(); ++i) {
        const auto type = app->AppType(i);
        const QString kind = repType::KindText(type->Kind());
        m_lstTypes->addItem(QStringLiteral("%1 (%2)").arg(type->Name(),
                                                          kind.isEmpty() ? QStringLiteral("no kind") : kind));
    }

    const auto library = app->FuncLib();
    m_twFunctions->clear();
    for (int i = 1; i <= library->ImpFuncs(); ++i) {
        const auto f = library->ImpFunc(i);
        // The parameters share one column, for example "x: Real, y: Real"; a function without
        // parameters leaves it empty.
        QStringList params;
        for (int j = 1; j <= f->Params(); ++j)
            params << QStringLiteral("%1: %2").arg(f->ParamName(j), typeShown(f->ParamType(j)));
        auto* item = new QTreeWidgetItem(m_twFunctions, {QString::number(f->ID()), f->Name(), f->ImpName(),
                                                         params.join(QStringLiteral(", ")),
                                                         typeShown(f->ReturnType())});
        // Column 1 is the name, so the description appears when the pointer rests there.
        item->setToolTip(1, f->Description());
    }

    const QString path = m_session->DescriptorPath();
    const QString descriptor = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
    // A session without a file and with changes shows "Untitled*" after the tool's title.
    setWindowTitle(kRoutineTitle + QStringLiteral(" - ") + descriptor
                   + (m_session->IsModified() ? QStringLiteral("*") : QString()));

    // The status line is collected in parts and joined by semicolons, so the descriptor's part can
    // drop out without leaving a stray separator.
    QStringList status;
    status << (library->Name().isEmpty() ? QStringLiteral("Library without a name")
                                         : QStringLiteral("Library %1").arg(library->Name()));
    status << (m_session->BuildFileName().isEmpty() ? QStringLiteral("build not named yet")
                                                    : QStringLiteral("builds %1").arg(m_session->BuildFileName()));
    if (!path.isEmpty())
        status << QStringLiteral("descriptor %1").arg(QDir::toNativeSeparators(path));
    m_lblLibrary->setText(status.join(QStringLiteral("; ")));
}

void frmRoutineComposer::ShowResult(const QString& text)
{
    // Without a timeout the message stays until it is cleared or replaced, and it covers the
    // library label meanwhile. The Refresh that follows a command updates that label but does not
    // remove the message.
    statusBar()->showMessage(text);
}

void frmRoutineComposer::closeEvent(QCloseEvent* event)
{
    // Must come first: on false the event is ignored, so the window stays open, is not deleted,
    // and the setting is not stored.
    if (!m_commands->SaveChangesFirst()) {
        event->ignore();
        return;
    }
    // The tool's one setting, stored as it closes; nothing reads it yet.
    SettingsStore::Save(kRoutineTitle, QStringLiteral("Settings"), QStringLiteral("DisplayOnConnect"),
                        QStringLiteral("0"));
    QMainWindow::closeEvent(event);
}

} // namespace korrin::routinecomposer
