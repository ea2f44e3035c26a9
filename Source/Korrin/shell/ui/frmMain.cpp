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
#include "core/WorkHolders.h"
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
        // Unsaved work: the user saves it, drops it or stays (asked once,
        // also when the window closes only after what runs has ended).
        if (!m_unloadAsked && m_fileCommands && !m_fileCommands->QueryUnload()) {
            event->ignore();
            RefreshCaption();
            return;
        }
        // While a reaction or a check runs, or a play-out message or a
        // replay waits, the managers are in use further up the stack:
        // closing now would release them under it. Exit ends it as Stop
        // does (the message closes, the check is cancelled) and the window
        // closes once nothing runs any more.
        mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        if (environment.Running() || Singletons::Get<mgrExecutionMgr>().EngineBusy()) {
            event->ignore();
            m_unloadAsked = true;
            if (!m_closeOwed) {
                m_closeOwed = true;
                environment.WhenIdle([window = QPointer<frmMain>(this)] {
                    if (!window)
                        return;
                    // Closed once the stack has unwound; should something
                    // run again by then, the close waits for it once more.
                    window->m_closeOwed = false;
                    QTimer::singleShot(0, window.data(), [window] {
                        if (window)
                            window->close();
                    });
                });
            }
            Singletons::Get<mgrExecutionMgr>().StopReaction(true);
            return;
        }
        // What holds the work (play modes, dialogs, tool windows, replays
        // and traces) ends before the program does, as before any command
        // that closes the work.
        if (!WorkHolders::Release(WorkHolders::kEverything)) {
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
