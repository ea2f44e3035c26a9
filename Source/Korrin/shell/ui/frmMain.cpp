#include "frmMain.h"

#include "MenuAccessKeys.h"

#include "Twips.h"
#include "clsMainCommands.h"
#include "frmAbout.h"
#include "diagram/ui/frmDiagram.h"
#include "shell/ProgramServices.h"
#include "core/ui/KorrinIcons.h"
#include "mgrBrowserMgr.h"
#include "core/IChartSeam.h"
#include "core/clsChartWindowRegistry.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "core/mgrEnvironmentMgr.h"
#include "application/mgrGuiMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "application/mgrClockMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/ctlClock.h"
#include "shell/IFileCommands.h"
#include "shell/mgrWorkspaceMgr.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace korrin {

namespace {

constexpr int kSplitterDesignLeft = 2400; // twips
constexpr int kSplitterGripWidth = 100; // the pane is 100 twips wider than the tree
constexpr int kFirstExplorerWidth = 4200; // twips: wide enough for the nodes' names
constexpr int kCascadeStep = 24;          // pixels between cascaded windows
constexpr int kCascadeLeastWidth = 480;   // pixels
constexpr int kCascadeLeastHeight = 320;
constexpr int kUserImageSize = 240;
constexpr int kTitleLabelHeight = 276;
const QString kUserObjectId = QStringLiteral("ID0001");

int toPx(int twips)
{
    return TwipsToPixels(twips);
}

QPixmap userPicture()
{
    const int size = toPx(kUserImageSize);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    const double c = size / 2.0;
    p.drawEllipse(QPointF(c, size * 0.22), size * 0.16, size * 0.16);
    p.drawLine(QPointF(c, size * 0.38), QPointF(c, size * 0.7));
    p.drawLine(QPointF(size * 0.2, size * 0.5), QPointF(size * 0.8, size * 0.5));
    p.drawLine(QPointF(c, size * 0.7), QPointF(size * 0.25, size * 0.95));
    p.drawLine(QPointF(c, size * 0.7), QPointF(size * 0.75, size * 0.95));
    return pixmap;
}

} // namespace

// The splitter grip at the right of the explorer pane.
class SplitterGrip : public QWidget {
public:
    SplitterGrip(frmMain* frame, QWidget* parent)
        : QWidget(parent)
        , m_frame(frame)
    {
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { m_frame->splitterPressed(); }
    void mouseMoveEvent(QMouseEvent* event) override { m_frame->splitterMoved(event->position().toPoint().x()); }
    void mouseReleaseEvent(QMouseEvent*) override { m_frame->splitterReleased(); }

private:
    frmMain* m_frame;
};

// The User picture of the explorer's title strip: a double click adds the
// User to the current chart, a drag carries the User's ID.
class UserImage : public QLabel {
public:
    UserImage(frmMain* frame, QWidget* parent)
        : QLabel(parent)
        , m_frame(frame)
    {
        setPixmap(userPicture());
        setToolTip(QStringLiteral("Drag User to LSC"));
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { m_frame->userImageDoubleClicked(); }
    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        if ((event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(kUserObjectId);
        drag->setMimeData(data);
        drag->setPixmap(pixmap());
        drag->exec(Qt::CopyAction);
    }

private:
    frmMain* m_frame;
    QPoint m_pressedAt;
};

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea)
{
    m_openDiagrams = std::make_unique<clsChartWindowRegistry>(
        [this](const std::shared_ptr<IChartSeam>& lsc) -> IChartWindow* {
            return m_factory ? m_factory(lsc, m_area) : nullptr;
        });
    SetChartWindowFactory(nullptr);
    // A window closed within a reaction takes the next chart in place.
    m_openDiagrams->SetReuser([this](IChartWindow* window, const std::shared_ptr<IChartSeam>& lsc) {
        auto* diagram = dynamic_cast<frmDiagram*>(window);
        if (!m_defaultFactory || !diagram || m_shutDown)
            return false;
        if (lsc)
            diagram->TakeChart(lsc);
        else
            diagram->LetChartGo();
        return true;
    });
    m_openDiagrams->SetKeeper([this](IChartWindow* window) { return keepChartWindow(window); },
                              [this](const std::shared_ptr<IChartSeam>& lsc) { return takeKeptChartWindow(lsc); });

    setWindowTitle(QStringLiteral("Korrin"));
    // Every window of the program shows its icon.
    QApplication::setWindowIcon(icons::Program());
    setWindowIcon(icons::Program());
    setMinimumWidth(toPx(kMinFrameWidthTwips));

    // Toolbar with the clock display at its right.
    auto* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("tbToolBar"));
    toolbar->setMovable(false);
    toolbar->setMinimumHeight(toPx(420));
    m_toolbar = toolbar;
    m_commands = new clsMainCommands(*this, this);
    buildMenus();
    new MenuAccessKeys(*this);
    buildToolbar();
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    auto* clockCaption = new QLabel(QStringLiteral("Time: "), toolbar);
    clockCaption->setObjectName(QStringLiteral("lblClockCaption"));
    toolbar->addWidget(clockCaption);
    m_clock = new ctlClock(toolbar);
    m_clock->setObjectName(QStringLiteral("ctlClock1"));
    m_clock->setFixedSize(toPx(2175), toPx(330));
    m_clock->setToolTip(QStringLiteral("Model time: the clock's ticks since play-out started"));
    clockCaption->setToolTip(m_clock->toolTip());
    toolbar->addWidget(m_clock);
    // A little room after the clock so its frame is never cut by the edge.
    auto* edge = new QWidget(toolbar);
    edge->setFixedWidth(6);
    toolbar->addWidget(edge);

    // Explorer pane at the left, chart area beside it.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_picBrowser = new QWidget(central);
    m_picBrowser->setObjectName(QStringLiteral("picBrowser"));
    m_picBrowser->setFixedWidth(toPx(2640));
    row->addWidget(m_picBrowser);
    row->addWidget(m_area, 1);
    // The print and properties commands act on the active chart window.
    connect(m_area, &QMdiArea::subWindowActivated, m_commands, &clsMainCommands::ReflectActiveDiagram);
    setCentralWidget(central);
    m_area->setBackground(QColor(0x80, 0x80, 0x80));

    // The explorer pane: the title strip above the tree, the splitter grip
    // at the tree's right; the pane's width is the splitter's position.
    m_picTitles = new QWidget(m_picBrowser);
    m_picTitles->setObjectName(QStringLiteral("picTitles"));
    m_lblTitle = new QLabel(QStringLiteral(" Project Explorer"), m_picTitles);
    m_lblTitle->setFrameShape(QFrame::Box);
    m_lblTitle->setMinimumHeight(std::max(toPx(kTitleLabelHeight), m_lblTitle->sizeHint().height()));
    auto* titleStrip = new QHBoxLayout(m_picTitles);
    titleStrip->setContentsMargins(0, 0, 0, 0);
    titleStrip->addWidget(m_lblTitle, 1);
    // The User picture sits at the right end of the title, inside its box.
    m_userImage = new UserImage(this, m_lblTitle);
    m_userImage->setObjectName(QStringLiteral("UserImage"));
    auto* titleRow = new QHBoxLayout(m_lblTitle);
    titleRow->setContentsMargins(0, 0, 1, 0);
    titleRow->addStretch(1);
    titleRow->addWidget(m_userImage);
    m_tree = new QTreeWidget(m_picBrowser);
    m_tree->setObjectName(QStringLiteral("tvTreeView"));
    m_tree->setHeaderHidden(true);
    m_imgSplitter = new SplitterGrip(this, m_picBrowser);
    m_imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    m_imgSplitter->setFixedWidth(toPx(kSplitterGripWidth));
    auto* pane = new QGridLayout(m_picBrowser);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    pane->addWidget(m_picTitles, 0, 0);
    pane->addWidget(m_tree, 1, 0);
    pane->addWidget(m_imgSplitter, 1, 1);
    pane->setRowStretch(1, 1);
    pane->setColumnStretch(0, 1);
    m_picSplitter = new QWidget(central);
    m_picSplitter->setObjectName(QStringLiteral("picSplitter"));
    m_picSplitter->setAutoFillBackground(true);
    QPalette grey = m_picSplitter->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_picSplitter->setPalette(grey);
    m_picSplitter->hide();

    // Status bar: status text, play mode, date, time.
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_mode = new QLabel(m_commands->PlayModeText());
    m_mode->setObjectName(QStringLiteral("lblPlayMode"));
    m_mode->setToolTip(QStringLiteral("Play mode"));
    m_date = new QLabel;
    m_time = new QLabel;
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_mode);
    connect(m_commands, &clsMainCommands::PlayModeChanged, m_mode, &QLabel::setText);
    statusBar()->addPermanentWidget(m_date);
    statusBar()->addPermanentWidget(m_time);
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    m_statusTimer = new QTimer(this);
    connect(m_statusTimer, &QTimer::timeout, this, &frmMain::refreshClockPanels);
    m_statusTimer->start(1000);
    refreshClockPanels();

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("ClockTimer"));

    load();
}

frmMain::~frmMain()
{
    // The chart area outlives this part of the window: hiding its windows
    // must not ask the commands about a frame that is gone.
    disconnect(m_area, nullptr, m_commands, nullptr);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // The kept chart windows have no parent to take them along.
    for (const QPointer<frmDiagram>& kept : std::exchange(m_keptWindows, {}))
        delete kept.data();
}

void frmMain::load()
{
    const TwipsBounds bounds = ReadMainBounds();
    QRect frame(toPx(static_cast<int>(bounds.left)), toPx(static_cast<int>(bounds.top)),
                toPx(static_cast<int>(bounds.width)), toPx(static_cast<int>(bounds.height)));
    // Bounds that lie off every screen (a screen removed since) would put
    // the window out of reach: fall back to the default position.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        bool visible = false;
        for (const QScreen* screen : screens)
            visible = visible || screen->availableGeometry().intersects(frame);
        if (!visible)
            frame.moveTopLeft(QPoint(toPx(static_cast<int>(TwipsBounds().left)), toPx(static_cast<int>(TwipsBounds().top))));
    }
    // The first start takes a good share of the screen the window opens on.
    if (!HasMainBounds())
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            frame = FirstStartFrame(available);
            // Wide enough for the whole toolbar where the screen allows.
            const int wanted = std::min(available.width() * 19 / 20, m_toolbar->sizeHint().width() + 16);
            if (frame.width() < wanted)
                frame = QRect(available.left() + (available.width() - wanted) / 2, frame.top(), wanted, frame.height());
        }
    move(frame.topLeft());
    resize(frame.size());

    Singletons::Get<mgrBrowserMgr>().InitBrowser(m_tree);
    Singletons::Get<mgrClockMgr>().InitClock(m_clock, m_clockTimer);
    SizeControls(ReadExplorerWidth(kFirstExplorerWidth));
}

void frmMain::buildMenus()
{
    m_menus.insert(QString(), nullptr);
    for (const MenuEntry& e : clsMainCommands::MenuLayout()) {
        QMenu* parent = m_menus.value(e.parent);
        if (e.control.isEmpty()) {
            if (parent)
                parent->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (e.submenu) {
            auto* menu = new QMenu(clsMainCommands::WithAccessKey(e.caption, clsMainCommands::AccessKeys().value(e.control)), this);
            menu->setObjectName(e.control);
            m_menus.insert(e.control, menu);
            action = parent ? parent->addMenu(menu) : menuBar()->addMenu(menu);
        } else {
            if (!parent)
                continue;
            if (e.control == QLatin1String("mnuFileBarMRU")) {
                action = parent->addSeparator();
            } else {
                action = parent->addAction(e.caption);
                action->setCheckable(e.checkable);
                if (!e.shortcut.isEmpty())
                    action->setShortcut(QKeySequence(e.shortcut));
                const QString control = e.control;
                connect(action, &QAction::triggered, this, [this, control] {
                    QPointer<frmMain> self(this);
                    m_commands->MenuClick(control);
                    if (!self || m_shutDown)
                        return; // File > Exit closed the window
                    // A checkable item shows the commands' check mark, not
                    // the one the click flipped.
                    syncMenuItem(control);
                    RefreshCaption();
                });
            }
        }
        action->setObjectName(e.control);
        m_menuActions.insert(e.control, action);
        syncMenuItem(e.control);
    }
    // Cold and Hot are an exclusive pair.
    auto* temperature = new QActionGroup(this);
    temperature->setExclusive(true);
    for (const char* control : {"mnuSpecCold", "mnuSpecHot"})
        if (QAction* a = m_menuActions.value(QLatin1String(control)))
            temperature->addAction(a);
    // The Window menu lists the open chart windows below its own items.
    if (QMenu* window = m_menus.value(QStringLiteral("mnuWindow")))
        connect(window, &QMenu::aboutToShow, this, &frmMain::fillWindowList);
    connect(m_commands, &clsMainCommands::MenuItemChanged, this, &frmMain::syncMenuItem);
}

void frmMain::buildToolbar()
{
    for (const ToolbarEntry& e : clsMainCommands::ToolbarLayout()) {
        QAction* action = m_toolbar->addAction(icons::Tool(e.image, style()), e.toolTip);
        action->setObjectName(e.key);
        action->setToolTip(e.toolTip);
        action->setCheckable(true);
        const QString key = e.key;
        connect(action, &QAction::triggered, this, [this, key] {
            m_commands->ButtonClick(key);
            syncButton(key);
            RefreshCaption();
        });
        m_toolbarActions.insert(e.key, action);
        syncButton(e.key);
    }
    auto* temperature = new QActionGroup(this);
    temperature->setExclusive(true);
    for (const char* key : {"Cold", "Hot"})
        if (QAction* a = m_toolbarActions.value(QLatin1String(key)))
            temperature->addAction(a);
    connect(m_commands, &clsMainCommands::ButtonChanged, this, &frmMain::syncButton);
}

void frmMain::syncMenuItem(const QString& control)
{
    QAction* action = m_menuActions.value(control);
    if (!action)
        return;
    const MenuItemState state = m_commands->MenuItem(control);
    if (control != QLatin1String("mnuFileBarMRU"))
        action->setText(clsMainCommands::WithAccessKey(state.caption, clsMainCommands::AccessKeys().value(control)));
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
    if (action->isCheckable())
        action->setChecked(state.checked);
}

void frmMain::syncButton(const QString& key)
{
    QAction* action = m_toolbarActions.value(key);
    if (!action)
        return;
    const ToolButtonState state = m_commands->Button(key);
    action->setEnabled(state.enabled);
    action->setChecked(state.pressed);
}

void frmMain::fillWindowList()
{
    QMenu* menu = m_menus.value(QStringLiteral("mnuWindow"));
    for (QAction* a : std::as_const(m_windowListActions)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        // A chart's name is shown as typed: its ampersands are no access keys.
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_windowListActions << a;
    }
}

QAction* frmMain::MenuAction(const QString& control) const
{
    return m_menuActions.value(control);
}

QAction* frmMain::ToolbarAction(const QString& key) const
{
    return m_toolbarActions.value(key);
}

void frmMain::SetFileCommands(IFileCommands* commands)
{
    m_fileCommands = commands;
    m_commands->SetFileCommands(commands);
    RefreshCaption();
}

void frmMain::RefreshCaption()
{
    if (m_shutDown)
        return;
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    const clsWorkSpace& workspace = manager.Workspace();
    QString name;
    if (!workspace.WorkspaceFile().isEmpty())
        name = QFileInfo(workspace.WorkspaceFile()).fileName();
    else if (!workspace.SpecificationFile().isEmpty())
        name = workspace.SpecificationFile();
    const bool modified = manager.AnyModified();
    if (name.isEmpty() && modified)
        name = QStringLiteral("Untitled");
    const QString title = name.isEmpty() ? QStringLiteral("Korrin")
                                         : name + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - Korrin");
    if (title != windowTitle())
        setWindowTitle(title);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from a dialog or another window: what it changed shows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshCaption();
}

void frmMain::TogglePlayMode(int mode)
{
    m_commands->TogglePlayMode(mode);
}

void frmMain::ReflectStepMode()
{
    m_commands->ReflectStepMode();
}

int frmMain::OpenDiagramCount() const
{
    return m_openDiagrams->Count();
}

void frmMain::SetBrowserVisible(bool visible)
{
    m_picBrowser->setVisible(visible);
}

void frmMain::SetToolbarVisible(bool visible)
{
    m_toolbar->setVisible(visible);
    SizeControls(PixelsToTwips(m_imgSplitter->x()));
}

void frmMain::SetStatusBarVisible(bool visible)
{
    statusBar()->setVisible(visible);
    SizeControls(PixelsToTwips(m_imgSplitter->x()));
}

void frmMain::CloseMainWindow()
{
    close();
}

QString frmMain::Caption() const
{
    return windowTitle();
}

void frmMain::ShowAboutBox()
{
    frmAbout::ShowModal(this);
}

void frmMain::SetChartWindowFactory(ChartWindowFactory factory)
{
    if (factory) {
        m_factory = std::move(factory);
        m_defaultFactory = false;
        return;
    }
    m_defaultFactory = true;
    m_factory = [this](const std::shared_ptr<IChartSeam>& lsc, QMdiArea* area) -> IChartWindow* {
        QPointer<frmMain> self(this);
        auto* window = new frmDiagram(ProgramDiagramServices(), [self](const QString& id) {
            if (self)
                self->RemoveLSCDiagram(id);
        });
        area->addSubWindow(window);
        window->SetLSC(lsc);
        return window;
    };
}

void frmMain::BeginChartReaction()
{
    // Nothing of the chart area paints within a reaction, not even the
    // windows it leaves alone (the engine lets window events run now and
    // then); an area without windows holds from the first one opened.
    if (++m_reactions == 1 && m_openDiagrams->Count() > 0)
        holdChartArea();
}

void frmMain::EndChartReaction()
{
    if (m_reactions == 0 || --m_reactions > 0)
        return;
    showHeldChartArea();
}

void frmMain::holdChartArea()
{
    if (m_reactions == 0 || m_openDiagrams->Holding())
        return;
    m_area->setUpdatesEnabled(false);
    m_openDiagrams->Hold();
    // Anything that waits for the user shows a window first.
    QCoreApplication::instance()->installEventFilter(this);
}

void frmMain::showHeldChartArea()
{
    if (!m_openDiagrams->Holding())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QMetaObject::Connection& c : std::as_const(m_heldCentring))
        disconnect(c);
    m_heldCentring.clear();
    m_openDiagrams->Realise(Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    m_area->setUpdatesEnabled(true);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        showHeldChartArea();
    return QMainWindow::eventFilter(watched, event);
}

QSize frmMain::chartViewportFor(const QSize& outer)
{
    if (!m_defaultFactory)
        return outer;
    if (!m_viewportMargin) {
        // What a chart window's frame, title and bars take, measured once on
        // a window of the chart area (made for it when there is none).
        frmDiagram* measured = nullptr;
        for (IChartWindow* w : m_openDiagrams->Windows()) {
            if ((measured = dynamic_cast<frmDiagram*>(w)))
                break;
        }
        frmDiagram* made = nullptr;
        if (!measured) {
            made = new frmDiagram(ProgramDiagramServices(), [self = QPointer<frmMain>(this)](const QString& id) {
                if (self)
                    self->RemoveLSCDiagram(id);
            });
            made->hide(); // never shown
            m_area->addSubWindow(made);
            measured = made;
        }
        const QSize large(10000, 10000);
        m_viewportMargin = large - measured->ViewportSizeFor(large);
        delete made;
    }
    return QSize(std::max(0, outer.width() - m_viewportMargin->width()),
                 std::max(0, outer.height() - m_viewportMargin->height()));
}

namespace {

// Enough kept chart windows for the copies play-out opens and closes around
// one user event, also where a reaction closes a score of windows at once
// (many charts): a window not kept is destroyed and a new one made later.
constexpr std::size_t kKeptChartWindows = 32;

} // namespace

bool frmMain::keepChartWindow(IChartWindow* window)
{
    auto* diagram = dynamic_cast<frmDiagram*>(window);
    // A window the user maximised or minimised closes as ever: a kept window
    // opens again as a new one, in the normal state.
    if (!m_defaultFactory || !diagram || m_shutDown || diagram->isMaximized() || diagram->isMinimized())
        return false;
    std::erase_if(m_keptWindows, [](const QPointer<frmDiagram>& kept) { return kept.isNull(); });
    if (m_keptWindows.size() >= kKeptChartWindows)
        return false;
    diagram->Retire();
    // Out of the area's window list (the window left it as it closed), but
    // still a hidden child of the area's viewport: a change of parent would
    // cost the sub-window a new layout of its frame now and another when it
    // comes back.
    if (m_area->subWindowList().contains(diagram))
        m_area->removeSubWindow(diagram);
    m_keptWindows.emplace_back(diagram);
    return true;
}

IChartWindow* frmMain::takeKeptChartWindow(const std::shared_ptr<IChartSeam>& lsc)
{
    if (!m_defaultFactory || m_shutDown)
        return nullptr;
    while (!m_keptWindows.empty()) {
        const QPointer<frmDiagram> kept = m_keptWindows.back();
        m_keptWindows.pop_back();
        if (!kept)
            continue;
        // Back in the area's window list (still its viewport's child, so no
        // change of parent), untitled, then captioned.
        m_area->addSubWindow(kept);
        kept->Reopen(lsc);
        return kept;
    }
    return nullptr;
}

void frmMain::dropKeptChartWindows()
{
    // Later, as a closed window goes: the call may come from within one of
    // the chart windows.
    for (const QPointer<frmDiagram>& kept : std::exchange(m_keptWindows, {})) {
        if (kept)
            kept->deleteLater();
    }
}

void frmMain::OpenLSCDiagram(const std::shared_ptr<IChartSeam>& lsc, bool makeCurrent)
{
    if (!lsc)
        return;
    // The user's own window: what the chart area holds shows first.
    showHeldChartArea();
    m_openDiagrams->Show(lsc, Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    if (makeCurrent)
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);
}

void frmMain::ShowLSCDiagramInactive(const std::shared_ptr<IChartSeam>& lsc)
{
    if (!lsc)
        return;
    holdChartArea();
    const bool held = m_openDiagrams->Holding() && !m_openDiagrams->IsOpen(lsc->ID());
    m_openDiagrams->ShowInactive(lsc, Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    // A chart opened in the registry only is centred on its plan.
    if (held && m_openDiagrams->IsOpen(lsc->ID()) && !m_openDiagrams->Find(lsc->ID())) {
        if (const auto chart = LSCChartSeam::ChartOf(lsc)) {
            const QString id = lsc->ID();
            disconnect(m_heldCentring.take(id));
            m_heldCentring.insert(id, connect(chart.get(), &repLSC::LSCCentered, this, [this, id](int x, int y) {
                                      if (!m_openDiagrams->Find(id))
                                          m_openDiagrams->Center(id, x, y);
                                  }));
        }
    }
}

void frmMain::CenterLSCDiagram(const QString& chartId, int x, int y)
{
    m_openDiagrams->Center(chartId, x, y);
}

void frmMain::CloseLSCDiagram(const QString& chartId)
{
    holdChartArea();
    if (m_heldCentring.contains(chartId))
        disconnect(m_heldCentring.take(chartId));
    m_openDiagrams->Close(chartId);
}

void frmMain::UpdateDiagramsColor()
{
    m_openDiagrams->UpdateColors(Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
}

void frmMain::MaximizeLSCDiagram(const QString& chartId)
{
    // The user is to see the window.
    showHeldChartArea();
    m_openDiagrams->Maximize(chartId);
}

void frmMain::RemoveLSCDiagram(const QString& chartId)
{
    m_openDiagrams->Remove(chartId);
}

void frmMain::CloseAllDiagrams()
{
    // Every window closes now, those a reaction holds included.
    showHeldChartArea();
    for (const QMetaObject::Connection& c : std::as_const(m_heldCentring))
        disconnect(c);
    m_heldCentring.clear();
    m_openDiagrams->CloseAll();
    dropKeptChartWindows();
}

void frmMain::Arrange(int kind)
{
    if (kind == static_cast<int>(ArrangeKind::Cascade)) {
        // Qt's own cascade shrinks windows to their least size; each keeps
        // a usable size instead, offset from the one before.
        showHeldChartArea();
        int index = 0;
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            if (sub->isMinimized() || sub->isHidden())
                continue;
            sub->showNormal();
            sub->setGeometry(CascadeRect(index++, m_area->viewport()->size(), kCascadeStep,
                                         QSize(kCascadeLeastWidth, kCascadeLeastHeight)));
            sub->raise();
        }
        return;
    }
    if (kind != static_cast<int>(ArrangeKind::TileHorizontal) && kind != static_cast<int>(ArrangeKind::TileVertical))
        return;
    holdChartArea();
    if (m_openDiagrams->Holding()) {
        // Tiled in the plans: the windows take their places once, when the
        // area shows.
        std::vector<ChartWindowPlan*> plans;
        m_openDiagrams->ForEachPlan([&plans](IChartWindow* w, ChartWindowPlan& plan) {
            auto* sub = dynamic_cast<QMdiSubWindow*>(w);
            if (!w || (sub && !sub->isMinimized() && !sub->isHidden()))
                plans.push_back(&plan);
        });
        const std::vector<QRect> rects =
            TileRects(static_cast<int>(plans.size()), m_area->viewport()->size(), static_cast<ArrangeKind>(kind));
        for (std::size_t i = 0; i < plans.size(); ++i)
            plans[i]->Place(rects[i], chartViewportFor(rects[i].size()));
        return;
    }
    std::vector<QMdiSubWindow*> windows;
    for (IChartWindow* w : m_openDiagrams->Windows()) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(w);
        if (sub && !sub->isMinimized() && !sub->isHidden())
            windows.push_back(sub);
    }
    const std::vector<QRect> rects =
        TileRects(static_cast<int>(windows.size()), m_area->viewport()->size(), static_cast<ArrangeKind>(kind));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        // A window already in its place keeps it untouched.
        if (windows[i]->geometry() != rects[i])
            windows[i]->setGeometry(rects[i]);
    }
}

IChartWindow* frmMain::ActiveDiagram() const
{
    return dynamic_cast<IChartWindow*>(m_area->activeSubWindow());
}

QString frmMain::StatusText() const
{
    return m_status->text();
}

void frmMain::DisplayStatus(const QString& text)
{
    m_status->setText(text);
}

int frmMain::frameWidthTwips() const
{
    return PixelsToTwips(width());
}

void frmMain::SizeControls(int x)
{
    const int innerHeight = PixelsToTwips(centralWidget() ? centralWidget()->height() : height());
    m_layout = ComputeExplorerLayout(x, frameWidthTwips(), innerHeight);
    // Each control is laid out on its own; one not yet sized does not stop
    // the others.
    m_picBrowser->setFixedWidth(toPx(m_layout.paneWidth));
    m_imgSplitter->setFixedWidth(toPx(m_layout.paneWidth - m_layout.gripLeft));
    // The grid places tree and grip now, so their places can be read at once.
    if (QLayout* pane = m_picBrowser->layout()) {
        pane->invalidate();
        pane->activate();
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (width() < toPx(kMinFrameWidthTwips))
        resize(toPx(kMinFrameWidthTwips), height());
    if (isMinimized())
        return;
    SizeControls(PixelsToTwips(m_imgSplitter->x()));
}

void frmMain::splitterPressed()
{
    m_picSplitter->setGeometry(m_imgSplitter->x(), m_imgSplitter->y(), m_imgSplitter->width() / 2,
                               std::max(0, m_imgSplitter->height() - toPx(20)));
    m_picSplitter->show();
    m_picSplitter->raise();
    m_splitterMoving = true;
}

void frmMain::splitterMoved(int gripX)
{
    if (!m_splitterMoving)
        return;
    const int pos = PixelsToTwips(m_imgSplitter->x() + gripX);
    m_picSplitter->move(toPx(SplitterBarLeft(pos, frameWidthTwips())), m_picSplitter->y());
}

void frmMain::splitterReleased()
{
    if (!m_splitterMoving)
        return;
    SizeControls(PixelsToTwips(m_picSplitter->x()));
    m_picSplitter->hide();
    m_splitterMoving = false;
}

void frmMain::userImageDoubleClicked()
{
    // With no current chart there is nothing to add the User to.
    if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        lsc->AddNewInstance(kUserObjectId, 0);
}

void frmMain::refreshClockPanels()
{
    const QLocale locale;
    m_date->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_time->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!m_shutDown) {
        // While play-out handles an event or a play-out message waits, the
        // managers are in use further up the stack: closing now would release
        // them under the running reaction. The user confirms the message or
        // lets the check finish first.
        if (Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy()) {
            event->ignore();
            return;
        }
        // Unsaved work: the user saves it, drops it or stays.
        if (m_fileCommands && !m_fileCommands->QueryUnload()) {
            event->ignore();
            RefreshCaption();
            return;
        }
        CloseAllDiagrams();
        unload();
        shutDown();
    }
    event->accept();
}

void frmMain::unload()
{
    // A minimised window keeps the bounds of the previous save.
    if (isMinimized())
        return;
    SaveExplorerWidth(m_layout.treeWidth);
    SaveMainBounds({static_cast<double>(PixelsToTwips(x())), static_cast<double>(PixelsToTwips(y())),
                    static_cast<double>(PixelsToTwips(width())), static_cast<double>(PixelsToTwips(height()))});
}

void frmMain::shutDown()
{
    m_shutDown = true;
    dropKeptChartWindows();
    m_statusTimer->stop();
    Singletons::Get<mgrGuiMgr>().TerminateGUI();
    Singletons::Get<mgrObjectMapMgr>().CloseObjectMap();
    Singletons::ReleaseAll();
}

} // namespace korrin
