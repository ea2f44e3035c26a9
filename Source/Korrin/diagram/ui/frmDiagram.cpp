#include "frmDiagram.h"

#include "QtBoard.h"
#include "clsElementMenu.h"
#include "utlNoteHandler.h"
#include "diagram/GrpLSC.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/utlCursorHandler.h"
#include "diagram/utlInstanceMoveHandler.h"
#include "diagram/utlMessageCreator.h"
#include "model/repLSC.h"
#include "model/LSCChartSeam.h"
#include "diagram/DrawContext.h"

#include "WorkTie.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace korrin {

namespace {

// The viewport: renders the part of the board that shows at the scroll
// offset.
class BoardViewport : public QWidget {
public:
    BoardViewport(frmDiagram& window, QWidget* parent)
        : QWidget(parent)
        , m_window(window)
    {
        setObjectName(QStringLiteral("Picture1"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QtBoard::ToQColor(m_window.AreaColor()));
        m_window.Board().PaintOn(p, QPoint(-m_window.HScroll()->value(), -m_window.VScroll()->value()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF p = boardPoint(event->position());
        m_window.BoardMouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(p.x()),
                                float(p.y()));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPointF p = boardPoint(event->position());
        m_window.BoardMouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()),
                                float(p.y()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF p = boardPoint(event->position());
        m_window.BoardMouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()),
                              float(p.y()));
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasText())
            return;
        event->acceptProposedAction();
        const QPointF p = boardPoint(event->position());
        m_window.BoardDrop(event->mimeData()->text(), float(p.x()), float(p.y()));
    }

private:
    QPointF boardPoint(const QPointF& pos) const
    {
        return pos + QPointF(m_window.HScroll()->value(), m_window.VScroll()->value());
    }
    static int buttonCode(Qt::MouseButtons buttons)
    {
        int code = 0;
        if (buttons & Qt::LeftButton)
            code |= frmDiagram::kLeftButton;
        if (buttons & Qt::RightButton)
            code |= frmDiagram::kRightButton;
        if (buttons & Qt::MiddleButton)
            code |= frmDiagram::kMiddleButton;
        return code;
    }
    static int shiftCode(Qt::KeyboardModifiers modifiers)
    {
        int code = 0;
        if (modifiers & Qt::ShiftModifier)
            code |= mgrMultiSelectMgr::kShift;
        if (modifiers & Qt::ControlModifier)
            code |= mgrMultiSelectMgr::kCtrl;
        if (modifiers & Qt::AltModifier)
            code |= mgrMultiSelectMgr::kAlt;
        return code;
    }

    frmDiagram& m_window;
};

Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case PointerShape::Cross: return Qt::CrossCursor;
    case PointerShape::SizeAll: return Qt::SizeAllCursor;
    case PointerShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case PointerShape::ArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

// Qt's sub-window repaints the main window's menu bar each time it hides,
// closes or changes parent, for the window controls a maximised sub-window
// puts there. A window in the normal state has put none there, so for it
// the menu bar stays as it is: its updates are held while the sub-window
// handles the event. Should the menu bar meet anything meanwhile (an
// action changed as the next window becomes active, another window's
// controls taken out), it repaints as ever.
class MenuBarKept : public QObject {
public:
    // `known` is the menu bar the window met last: the sub-window repaints
    // it also while it has left the main window (out of the chart area, or
    // passing through being a window of its own as it comes back).
    MenuBarKept(const QMdiSubWindow& window, QPointer<QWidget>& known)
    {
        if (window.isMaximized() || window.isMinimized())
            return;
        const QWidget* top = window.mdiArea() ? window.mdiArea()->window() : window.window();
        if (auto* main = qobject_cast<const QMainWindow*>(top); main && main->menuWidget())
            known = main->menuWidget();
        QWidget* bar = known.data();
        if (!bar || !bar->updatesEnabled())
            return;
        m_bar = bar;
        m_bar->installEventFilter(this);
        m_bar->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    ~MenuBarKept() override
    {
        if (!m_bar)
            return;
        m_bar->setAttribute(Qt::WA_UpdatesDisabled, false);
        m_bar->removeEventFilter(this);
        if (m_met)
            m_bar->update();
    }
    MenuBarKept(const MenuBarKept&) = delete;
    MenuBarKept& operator=(const MenuBarKept&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar)
            m_met = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_bar;
    bool m_met = false;
};

} // namespace

frmDiagram::frmDiagram(const DiagramServices& services, std::function<void(const QString&)> onClosed,
                       QWidget* parent)
    : QMdiSubWindow(parent)
    , m_onClosed(std::move(onClosed))
    , m_services(services)
    , m_context(DrawContext::Installed())
    , m_grpLSC(std::make_unique<GrpLSC>(services))
    , m_board(std::make_unique<QtBoard>(kBoardSize, kBoardSize))
    , m_client(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDiagram"));
    setWindowTitle(QStringLiteral("LSC Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    // What the chart names (its objects, properties, types) is drawn as the
    // application now holds it after every change of the work, as its
    // chart's update draws it.
    ReadsWorkAfresh(*this, [this] {
        RefreshPicture();
        if (m_lsc)
            setWindowTitle(m_lsc->Name() + QLatin1Char('(') + m_lsc->ID() + QLatin1Char(')'));
    });
    m_viewport = new BoardViewport(*this, m_client);
    m_hScroll = new QScrollBar(Qt::Horizontal, m_client);
    m_hScroll->setObjectName(QStringLiteral("HScroll1"));
    m_vScroll = new QScrollBar(Qt::Vertical, m_client);
    m_vScroll->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* bar : {m_hScroll, m_vScroll}) {
        bar->setMinimum(0);
        bar->setSingleStep(5);
        bar->setPageStep(10);
        connect(bar, &QScrollBar::valueChanged, this, [this] { RefreshPicture(); });
    }
    m_client->installEventFilter(this);
    setWidget(m_client);
    m_grpLSC->SetPointerBoard(m_board.get());
    m_grpLSC->SetDiagramModeSource([this] { return static_cast<int>(m_diagramMode); });
    // The drawer shows the cursor, loop labels, tips and the cut as the
    // window's context tells it.
    m_grpLSC->SetDrawContext(m_context);
    connect(&m_services.selection, &mgrMultiSelectMgr::SelectionUpdated, this,
            [this] { RefreshPicture(); });
    connect(this, &QMdiSubWindow::windowStateChanged, this, &frmDiagram::onWindowStateChanged);
    if (clsElementMenu* menu = clsElementMenu::Current()) {
        connect(menu, &clsElementMenu::ItemChosen, this, [this](QObject* origin, const QString& item) {
            if (origin == this)
                RunMenuCommand(item);
        });
    }
    m_board->SetBackColor(m_areaColor);
    LayoutClient();
    m_diagramMode = DiagramEditMode::Normal;
}

frmDiagram::~frmDiagram()
{
    // The base class and the children outlive this part of the object: no
    // signal may reach it any more.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    m_hScroll->disconnect(this);
    m_vScroll->disconnect(this);
    for (const auto& c : m_chartConnections)
        disconnect(c);
}

void frmDiagram::SetLSC(const std::shared_ptr<IChartSeam>& lsc)
{
    for (const auto& c : m_chartConnections)
        disconnect(c);
    m_chartConnections.clear();
    m_lsc = lsc;
    m_chart = LSCChartSeam::ChartOf(lsc);
    if (!m_lsc)
        return;
    setWindowTitle(m_lsc->Name() + QLatin1Char('(') + m_lsc->ID() + QLatin1Char(')'));
    if (m_chart) {
        // A chart renamed in its dialog announces itself as updated: the
        // caption follows.
        m_chartConnections << connect(m_chart.get(), &repLSC::LSCUpdated, this, [this] {
            RefreshPicture();
            setWindowTitle(m_lsc->Name() + QLatin1Char('(') + m_lsc->ID() + QLatin1Char(')'));
        });
        // While the chart area holds its changes, the window's plan moves.
        m_chartConnections << connect(m_chart.get(), &repLSC::LSCCentered, this,
                                      [this](int x, int y) { CenterPoint(x, y); });
    }
}

void frmDiagram::SetAreaColor(quint32 color)
{
    m_areaColor = color;
    m_board->SetBackColor(color);
    RefreshPicture();
    m_viewport->update();
}

void frmDiagram::ShowWindow()
{
    show();
    takeUp();
}

void frmDiagram::ShowWithoutActivating()
{
    // The chart area activates a sub-window it shows; play-out opens the
    // charts it executes beside the user's work, so the window that was
    // active stays active and this chart does not become play-in's chart.
    // Until the user turns to it (a press on it, or showing it as the
    // user's window) its activation leaves play-in's chart as it is.
    QMdiArea* area = mdiArea();
    QMdiSubWindow* previous = area ? area->activeSubWindow() : nullptr;
    m_passive = true;
    // The sub-window makes itself the active one as it shows, whatever the
    // attribute says, unless it is disabled then. With an active window to
    // keep, this one shows disabled and the active one is activated once
    // again, as after this one had been: the area's activation order (which
    // window becomes active as another closes, or as the main window is
    // activated again) and the stacking end as they did, without this
    // window being activated and deactivated on the way.
    const bool keepActive = previous && previous != this && isEnabled();
    if (keepActive)
        setEnabled(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (keepActive) {
        setEnabled(true);
        if (area->activeSubWindow() == previous) {
            area->setActiveSubWindow(nullptr);
            area->setActiveSubWindow(previous);
        }
    }
    if (area && previous && area->activeSubWindow() == this)
        area->setActiveSubWindow(previous);
}

void frmDiagram::mousePressEvent(QMouseEvent* event)
{
    takeUp();
    QMdiSubWindow::mousePressEvent(event);
}

void frmDiagram::takeUp()
{
    if (!m_passive)
        return;
    m_passive = false;
    if (m_isActive)
        becomeCurrent();
}

void frmDiagram::becomeCurrent()
{
    if (!m_lsc)
        return;
    // The highlight manager repaints the chart that play-in works on.
    m_context->ChartBecameCurrent(m_lsc);
    if (m_chart)
        m_services.highlights.SetLSC(m_chart);
    m_lsc->NotifyLSCUpdated();
}

void frmDiagram::MaximizeWindow()
{
    showMaximized();
}

void frmDiagram::CloseWindow()
{
    hide();
    close();
}

void frmDiagram::SetDiagramMode(int code)
{
    const auto mode = static_cast<DiagramEditMode>(code);
    if (mode == DiagramEditMode::Message) {
        m_msgCreator = std::make_unique<utlMessageCreator>();
        m_msgCreator->SetLSC(m_chart);
        m_msgCreator->SetGrpLSC(m_grpLSC.get());
        m_msgCreator->SetDiagramMode(code);
    } else if (m_msgCreator) {
        m_msgCreator->SetDiagramMode(static_cast<int>(DiagramEditMode::Normal));
        m_msgCreator.reset();
        RefreshPicture();
    }
    m_diagramMode = mode;
    if (mode == DiagramEditMode::AddNote)
        m_board->SetMousePointer(PointerShape::Cross);
    else if (mode == DiagramEditMode::PickSubchart)
        m_board->SetMousePointer(PointerShape::SizeAll);
    applyPointer();
}

void frmDiagram::RefreshPicture()
{
    if (!m_chart)
        return;
    m_pictureOutOfDate = true;
    m_viewport->update();
}

void frmDiagram::UpdatePicture()
{
    if (!m_pictureOutOfDate)
        return;
    m_pictureOutOfDate = false;
    if (!m_chart)
        return;
    m_grpLSC->DrawLSC(*m_board, *m_chart);
    m_board->PictureComplete();
}

GrpLSC& frmDiagram::Drawer()
{
    UpdatePicture();
    return *m_grpLSC;
}

QtBoard& frmDiagram::Board()
{
    UpdatePicture();
    return *m_board;
}

void frmDiagram::LayoutClient()
{
    const int clientWidth = m_client->width();
    const int clientHeight = m_client->height();
    const int barWidth = m_vScroll->sizeHint().width();
    const int barHeight = m_hScroll->sizeHint().height();
    // A client area smaller than the bars leaves a viewport of size 0.
    const int w = std::max(0, clientWidth - barWidth);
    const int h = std::max(0, clientHeight - barHeight);
    m_viewport->setGeometry(0, 0, w, h);
    m_hScroll->setGeometry(0, h, w, barHeight);
    m_vScroll->setGeometry(w, 0, barWidth, h);
    m_hScroll->setMaximum(std::max(0, kBoardSize - w));
    m_vScroll->setMaximum(std::max(0, kBoardSize - h));
    m_hScroll->setVisible(w < kBoardSize);
    m_vScroll->setVisible(h < kBoardSize);
    m_viewport->update();
}

void frmDiagram::CenterPoint(int x, int y)
{
    if (m_plan) {
        m_plan->Center(x, y);
        return;
    }
    const QSignalBlocker hBlock(m_hScroll);
    const QSignalBlocker vBlock(m_vScroll);
    m_hScroll->setValue(CenteredScrollValue(m_hScroll->value(), x, m_viewport->width(), m_hScroll->maximum()));
    m_vScroll->setValue(CenteredScrollValue(m_vScroll->value(), y, m_viewport->height(), m_vScroll->maximum()));
    RefreshPicture();
}

ChartWindowPlan frmDiagram::Placement() const
{
    ChartWindowPlan plan;
    plan.rect = geometry();
    plan.viewport = m_viewport->size();
    plan.board = QSize(kBoardSize, kBoardSize);
    plan.hScroll = m_hScroll->value();
    plan.vScroll = m_vScroll->value();
    return plan;
}

void frmDiagram::ApplyPlan(const ChartWindowPlan& plan)
{
    if (plan.placed) {
        if (isMaximized() || isMinimized())
            showNormal();
        // Only a window whose place changes is moved or resized: each resize
        // lays out the sub-window's title bar and the board again.
        if (geometry() != plan.rect)
            setGeometry(plan.rect);
    }
    // A window that keeps its place is not drawn again for it.
    if (m_hScroll->value() == plan.hScroll && m_vScroll->value() == plan.vScroll)
        return;
    const QSignalBlocker hBlock(m_hScroll);
    const QSignalBlocker vBlock(m_vScroll);
    m_hScroll->setValue(plan.hScroll);
    m_vScroll->setValue(plan.vScroll);
    RefreshPicture();
}

QSize frmDiagram::ViewportSizeFor(const QSize& outer) const
{
    const QMargins frame = contentsMargins();
    return QSize(std::max(0, outer.width() - frame.left() - frame.right() - m_vScroll->sizeHint().width()),
                 std::max(0, outer.height() - frame.top() - frame.bottom() - m_hScroll->sizeHint().height()));
}

void frmDiagram::resetDrawing()
{
    m_msgCreator.reset();
    m_cursorHandler.reset();
    m_instMoveHandler.reset();
    m_noteHandler.reset();
    m_diagramMode = DiagramEditMode::Normal;
    m_prevDiagramMode = DiagramEditMode::Normal;
    m_pictureOutOfDate = false;
    // A fresh drawer and board: nothing of the last chart is kept.
    m_board = std::make_unique<QtBoard>(kBoardSize, kBoardSize);
    m_board->SetBackColor(m_areaColor);
    m_grpLSC = std::make_unique<GrpLSC>(m_services);
    m_grpLSC->SetPointerBoard(m_board.get());
    m_grpLSC->SetDiagramModeSource([this] { return static_cast<int>(m_diagramMode); });
    m_context = DrawContext::Installed();
    m_grpLSC->SetDrawContext(m_context);
    applyPointer();
}

void frmDiagram::TakeChart(const std::shared_ptr<IChartSeam>& lsc)
{
    m_plan = nullptr;
    resetDrawing();
    // As a window play-out opens: the user has not turned to it.
    m_passive = true;
    SetLSC(lsc);
    RefreshPicture();
}

void frmDiagram::Retire()
{
    m_plan = nullptr;
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_retiring = true;
    CloseWindow();
    m_retiring = false;
    SetLSC(nullptr);
    // Untitled until it opens again: the sub-window lays out its title bar,
    // eliding the title, on every change of parent, and a kept window
    // changes parent twice.
    setWindowTitle(QString());
    m_titleHeld = true;
    resetDrawing();
}

void frmDiagram::Reopen(const std::shared_ptr<IChartSeam>& lsc)
{
    m_plan = nullptr;
    resetDrawing();
    m_passive = false;
    m_closed = false;
    setAttribute(Qt::WA_DeleteOnClose);
    {
        const QSignalBlocker hBlock(m_hScroll);
        const QSignalBlocker vBlock(m_vScroll);
        m_hScroll->setValue(0);
        m_vScroll->setValue(0);
    }
    // The sub-window hid its widget as it closed; the widget shows again
    // with the window, not now (the sub-window would show itself).
    m_revealingClient = true;
    m_client->show();
    m_revealingClient = false;
    SetLSC(lsc);
    RefreshPicture();
}

void frmDiagram::ViewportMouseMove(const QPoint& pos)
{
    BoardMouseMove(0, 0, static_cast<float>(pos.x() + m_hScroll->value()),
                   static_cast<float>(pos.y() + m_vScroll->value()));
}

void frmDiagram::applyPointer()
{
    m_viewport->setCursor(cursorShape(m_board->MousePointer()));
}

void frmDiagram::onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool active = newState.testFlag(Qt::WindowActive);
    if (active == wasActive)
        return;
    m_isActive = active;
    if (active && !m_passive)
        becomeCurrent();
}

bool frmDiagram::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        LayoutClient();
    if (watched == m_client && m_revealingClient && event->type() == QEvent::ShowToParent)
        return false;
    return QMdiSubWindow::eventFilter(watched, event);
}

bool frmDiagram::event(QEvent* event)
{
    // The sub-window lays out its title bar, eliding the caption anew, on
    // every change of parent, show, activation and geometry: until the
    // window shows, its title bar goes without the caption (the window's
    // title itself is set), so making, placing and showing a window shapes
    // no text it would not paint.
    if (event->type() == QEvent::WindowTitleChange && m_titleHeld)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::ParentAboutToChange:
    case QEvent::ParentChange: {
        const MenuBarKept menuBar(*this, m_menuBar);
        return QMdiSubWindow::event(event);
    }
    default:
        return QMdiSubWindow::event(event);
    }
}

void frmDiagram::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    if (m_titleHeld) {
        m_titleHeld = false;
        // The title bar takes the caption now, before it first paints.
        QEvent titleChange(QEvent::WindowTitleChange);
        QMdiSubWindow::event(&titleChange);
    }
}

void frmDiagram::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // A retired window leaves the chart area as one destroyed as it closes
    // does (the sub-window tells the area so for such a window): the area
    // lets it go and makes the next window the active one.
    if (event->isAccepted() && m_retiring && parentWidget()) {
        QChildEvent removed(QEvent::ChildRemoved, this);
        QCoreApplication::sendEvent(parentWidget(), &removed);
    }
    if (event->isAccepted() && !m_closed) {
        m_closed = true;
        if (m_onClosed && m_lsc)
            m_onClosed(m_lsc->ID());
    }
}

} // namespace korrin
