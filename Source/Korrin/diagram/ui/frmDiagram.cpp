#include "frmDiagram.h"

#include "QtBoard.h"
#include "clsElementMenu.h"
#include "utlClickWaiter.h"
#include "utlNoteHandler.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "diagram/GrpLSC.h"
#include "diagram/clsElementEditors.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/utlCursorHandler.h"
#include "diagram/utlInstanceMoveHandler.h"
#include "diagram/utlMessageCreator.h"
#include "model/ElementKinds.h"
#include "model/IBreakPoint.h"
#include "model/IForbidden.h"
#include "model/ISymbolic.h"
#include "model/IThermal.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repNote.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "PromptService.h"
#include "tracing/mgrChartTraceMgr.h"
#include "core/IChartSeam.h"
#include "model/LSCChartSeam.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/utlAssignmentHandler.h"

#include <QMdiArea>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace korrin {

namespace {

// The viewport: copies the board's image at the scroll offset.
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
        p.drawImage(QPoint(-m_window.HScroll()->value(), -m_window.VScroll()->value()), m_window.Board().Image());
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

const QString kDiagramMessageTitle = QStringLiteral("Korrin");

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

} // namespace

frmDiagram::frmDiagram(std::function<void(const QString&)> onClosed, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_onClosed(std::move(onClosed))
    , m_grpLSC(std::make_unique<GrpLSC>())
    , m_board(std::make_unique<QtBoard>(kBoardSize, kBoardSize))
    , m_client(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDiagram"));
    setWindowTitle(QStringLiteral("LSC Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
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
    m_grpLSC->SetDiagramModeSource([this] { return m_diagramMode; });
    connect(&Singletons::Get<mgrMultiSelectMgr>(), &mgrMultiSelectMgr::SelectionUpdated, this,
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
    m_diagramMode = 1;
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
        m_chartConnections << connect(m_chart.get(), &repLSC::LSCUpdated, this, [this] { RefreshPicture(); });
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
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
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
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(m_lsc);
    if (m_chart)
        Singletons::Get<mgrHighlightMgr>().SetLSC(m_chart);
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

void frmDiagram::SetDiagramMode(int mode)
{
    if (mode == 2) {
        m_msgCreator = std::make_unique<utlMessageCreator>();
        m_msgCreator->SetLSC(m_chart);
        m_msgCreator->SetGrpLSC(m_grpLSC.get());
        m_msgCreator->SetDiagramMode(2);
    } else if (m_msgCreator) {
        m_msgCreator->SetDiagramMode(1);
        m_msgCreator.reset();
        RefreshPicture();
    }
    m_diagramMode = mode;
    if (mode == 8)
        m_board->SetMousePointer(PointerShape::Cross);
    else if (mode == 11)
        m_board->SetMousePointer(PointerShape::SizeAll);
    applyPointer();
}

void frmDiagram::RefreshPicture()
{
    if (!m_chart)
        return;
    m_grpLSC->DrawLSC(*m_board, *m_chart);
    m_board->PictureComplete();
    m_viewport->update();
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
    // The limits are single-precision values; a new value is rounded half to
    // even and kept within the bar's range.
    auto centre = [](QScrollBar* bar, int point, int extent) {
        const float value = static_cast<float>(bar->value());
        const float size = static_cast<float>(extent);
        const float p = static_cast<float>(point);
        if (p < value + size / 10.0f || p > value + 9.0f * size / 10.0f) {
            float wanted = p - size / 2.0f;
            if (wanted < 0)
                wanted = 0;
            const int rounded = static_cast<int>(std::nearbyint(static_cast<double>(wanted)));
            bar->setValue(std::clamp(rounded, 0, bar->maximum()));
        }
    };
    const QSignalBlocker hBlock(m_hScroll);
    const QSignalBlocker vBlock(m_vScroll);
    centre(m_hScroll, x, m_viewport->width());
    centre(m_vScroll, y, m_viewport->height());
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
    return QMdiSubWindow::eventFilter(watched, event);
}

void frmDiagram::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && !m_closed) {
        m_closed = true;
        if (m_onClosed && m_lsc)
            m_onClosed(m_lsc->ID());
    }
}


// ---- mouse editing ---------------------------------------------------------

void frmDiagram::clearHover()
{
    if (m_chart)
        m_grpLSC->MouseMove(*m_board, 0.0f, 0.0f, *m_chart);
    m_viewport->update();
}

void frmDiagram::BoardMouseDown(int button, int shift, float x, float y)
{
    if (!m_chart)
        return;
    auto& listener = Singletons::Get<mgrDiagramListener>();
    auto& selection = Singletons::Get<mgrMultiSelectMgr>();
    auto element = m_grpLSC->MouseOverElem(x, y, *m_chart);
    listener.SetCurGrpElem(element);
    if (!element) {
        selection.ElementClicked(nullptr, shift);
        if (m_diagramMode == 2 && m_msgCreator)
            m_msgCreator->PointClicked(x, y);
        if (m_diagramMode == 8) {
            m_diagramMode = 1;
            m_board->SetMousePointer(PointerShape::Default);
            applyPointer();
            placeNote(x, y);
        }
        return;
    }
    if (button & kRightButton && !(button & (kLeftButton | kMiddleButton))) {
        OpenElementMenu(QCursor::pos());
        return;
    }
    const int kind = element->GrpKind();
    if (kind == GrpKind::Cursor) {
        m_prevDiagramMode = m_diagramMode;
        m_diagramMode = 4;
        m_cursorHandler = std::make_unique<utlCursorHandler>();
        m_cursorHandler->SetGrpLSC(m_grpLSC.get());
        m_cursorHandler->SetCursor(m_chart->Cursor());
        m_cursorHandler->StartDrag(x, y);
        m_viewport->update();
        return;
    }
    listener.NotifyElementClicked(element);
    selection.ElementClicked(element, shift);
    clearHover();
    if (m_diagramMode == 11) {
        m_diagramMode = 1;
        m_board->SetMousePointer(PointerShape::Default);
        applyPointer();
    }
    if (kind == GrpKind::Instance && m_diagramMode != 2) {
        if (auto inst = std::dynamic_pointer_cast<repInstance>(element)) {
            m_prevDiagramMode = m_diagramMode;
            m_diagramMode = 7;
            m_instMoveHandler = std::make_unique<utlInstanceMoveHandler>();
            m_instMoveHandler->SetGrpLSC(m_grpLSC.get());
            m_instMoveHandler->StartDrag(inst);
            m_viewport->update();
        }
    }
    if (kind == GrpKind::Note) {
        m_prevDiagramMode = m_diagramMode;
        m_diagramMode = 9;
        notePressed(element, x, y);
    }
    if (m_diagramMode == 2 && m_msgCreator) {
        m_msgCreator->PointClicked(x, y);
        m_viewport->update();
    }
}

void frmDiagram::BoardMouseMove(int button, int shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (!m_chart)
        return;
    m_grpLSC->MouseMove(*m_board, x, y, *m_chart);
    m_viewport->setToolTip(m_board->ToolTipText());
    applyPointer();
    m_viewport->update();
}

void frmDiagram::BoardMouseUp(int button, int shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (m_diagramMode == 4) {
        auto handler = std::move(m_cursorHandler);
        m_diagramMode = m_prevDiagramMode;
        if (handler)
            handler->EndDrag(x, y);
    }
    if (m_diagramMode == 7) {
        auto handler = std::move(m_instMoveHandler);
        m_diagramMode = m_prevDiagramMode;
        if (handler)
            handler->EndDrag(x, y);
    }
    if (m_diagramMode == 9) {
        m_diagramMode = m_prevDiagramMode;
        noteReleased(x, y);
    }
    m_viewport->update();
}

void frmDiagram::BoardDrop(const QString& data, float x, float y)
{
    Q_UNUSED(y);
    if (!m_chart)
        return;
    const QString id = data.trimmed();
    auto& repository = Singletons::Get<repRepository>();
    auto app = repository.Application();
    const int type = repRepository::ElemType(id);
    const auto refuse = [] { Prompts::Warning(QStringLiteral("Dragging this object is forbidden!"), kDiagramMessageTitle); };
    if (type == 1 || type == 2 || (type == 0 && repository.IsUser(id))) {
        // Only objects the application knows become instances.
        const bool known = type == 1 ? app->GetGuiObjectByID(id) != nullptr
                         : type == 2 ? app->GetIntObjectByID(id) != nullptr
                                     : true;
        if (!known) {
            refuse();
            return;
        }
        m_chart->AddNewInstance(id, m_grpLSC->GetHPositionByPoint(x));
        if (type == 2) {
            auto object = app->GetIntObjectByID(id);
            if (object && object->IntObjects() > 0)
                m_chart->AddNewAbsInstance(id);
        }
        return;
    }
    if (type == 11) {
        auto assumption = repository.Specification()->GetAssumptionByID(id);
        if (!assumption) {
            refuse();
            return;
        }
        auto box = std::make_shared<clsLSCAssumption>();
        box->SetLSC(m_chart.get());
        box->SetAssumption(assumption);
        m_chart->SetDefaultAssumption(box);
        m_chart->NotifyLSCUpdated();
        return;
    }
    refuse();
}

// ---- the element menu --------------------------------------------------------


void frmDiagram::OpenElementMenu(const QPoint& globalPos, bool show)
{
    clsElementMenu* menu = clsElementMenu::Current();
    auto current = Singletons::Get<mgrDiagramListener>().CurGrpElem();
    if (!menu || !current)
        return;
    const auto& selection = Singletons::Get<mgrMultiSelectMgr>();
    const bool inSelection = selection.SelectedElements() > 1 && Singletons::Get<mgrMultiSelectMgr>().IsSelectedItself(*current);
    const auto supports = [&](int option) {
        return inSelection ? selection.SelectionSupportMenuOption(option) : current->SupportMenuOption(option);
    };
    const auto set = [menu](const char* name, bool visible) { menu->SetItemVisible(QString::fromLatin1(name), visible); };
    const bool canDelete = supports(1);
    set("pmnuGrpElemDelete", canDelete);
    set("pmnuGrpElemUnify", inSelection && supports(2));
    set("pmnuGrpElemSepDelete", canDelete);
    const bool temperature = supports(3);
    set("pmnuGrpElemSepTemp", temperature);
    set("pmnuGrpElemCold", temperature);
    set("pmnuGrpElemHot", temperature);
    const bool symbolic = supports(4);
    set("pmnuGrpElemSepSymbolic", symbolic);
    set("pmnuGrpElemSymbolic", symbolic);
    set("pmnuGrpElemExact", symbolic);
    const bool breakpoint = supports(5);
    set("pmnuGrpElemSepBreak", breakpoint);
    set("pmnuGrpElemBreak", breakpoint);
    set("pmnuGrpElemForbid", supports(7));
    const bool scope = supports(8);
    set("pmnuGrpElemForbidScope", scope);
    const bool prechart = m_chart && m_chart->PreChart() != nullptr;
    set("pmnuGrpElemForbidPre", prechart);
    set("pmnuGrpElemForbidMain", prechart);
    set("pmnuGrpElemSepForbid", scope);
    const bool forbiddenArea = supports(6);
    set("pmnuGrpElemShowForbid", forbiddenArea);
    set("pmnuGrpElemHideForbid", forbiddenArea);
    set("pmnuGrpElemSepShowForbid", forbiddenArea);
    for (const char* always : {"pmnuGrpElemForbidLSC", "pmnuGrpElemForbidSub", "pmnuGrpElemForbidMessage",
                               "pmnuGrpElemForbidBetween", "pmnuGrpElemForbidAll", "pmnuGrpElemProperties"})
        set(always, true);
    if (show)
        menu->Popup(this, globalPos);
    else
        menu->SetOrigin(this);
}

std::vector<std::shared_ptr<IgrpElem>> frmDiagram::menuTargets() const
{
    std::vector<std::shared_ptr<IgrpElem>> targets;
    auto current = Singletons::Get<mgrDiagramListener>().CurGrpElem();
    if (!current || !m_chart)
        return targets;
    const auto& selection = Singletons::Get<mgrMultiSelectMgr>();
    if (Singletons::Get<mgrMultiSelectMgr>().IsSelectedItself(*current)) {
        const int count = selection.SelectedElements();
        for (int i = 1; i <= count; ++i) {
            auto e = selection.Element(i);
            if (e && clsElementEditors::ElementOfChart(*m_chart, *e))
                targets.push_back(e);
        }
    } else if (clsElementEditors::ElementOfChart(*m_chart, *current)) {
        targets.push_back(current);
    }
    return targets;
}

bool frmDiagram::refusedWhileTracing(const QString& text) const
{
    if (!Singletons::Get<mgrChartTraceMgr>().IsTracing())
        return false;
    Prompts::Warning(text, kDiagramMessageTitle);
    return true;
}

void frmDiagram::RunMenuCommand(const QString& item)
{
    if (!m_chart)
        return;
    auto current = Singletons::Get<mgrDiagramListener>().CurGrpElem();
    // A command acts only on an element of this window's chart.
    if (!current || !clsElementEditors::ElementOfChart(*m_chart, *current))
        return;
    const auto is = [&item](const char* name) { return item == QLatin1String(name); };
    if (is("pmnuGrpElemShowForbid") || is("pmnuGrpElemHideForbid")) {
        m_chart->SetShowForbidden(is("pmnuGrpElemShowForbid"));
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemUnify")) {
        Singletons::Get<mgrMultiSelectMgr>().UnifySelectionVariables();
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemDelete")) {
        if (refusedWhileTracing(QStringLiteral("Delete operations are not allowed while in Trace mode.")))
            return;
        clearHover();
        deleteTargets();
        return;
    }
    if (is("pmnuGrpElemCold") || is("pmnuGrpElemHot")) {
        if (refusedWhileTracing(QStringLiteral("Temperatures can not be changed while in Trace mode.")))
            return;
        clearHover();
        const int temperature = is("pmnuGrpElemCold") ? Temperature::Cold : Temperature::Hot;
        for (const auto& e : menuTargets()) {
            if (auto* thermal = dynamic_cast<IThermal*>(e.get()))
                thermal->SetTemperature(temperature);
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemSymbolic") || is("pmnuGrpElemExact")) {
        if (refusedWhileTracing(QStringLiteral("Elements can not change their symbolic property in trace mode!")))
            return;
        clearHover();
        for (const auto& e : menuTargets()) {
            if (auto* symbolic = dynamic_cast<ISymbolic*>(e.get()))
                symbolic->SetIsSymbolic(is("pmnuGrpElemSymbolic"));
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemBreak")) {
        clearHover();
        for (const auto& e : menuTargets()) {
            if (auto* breakPoint = dynamic_cast<IBreakPoint*>(e.get()))
                breakPoint->ToggleBreakPoint();
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemForbidMessage") || is("pmnuGrpElemForbidBetween") || is("pmnuGrpElemForbidAll")) {
        if (refusedWhileTracing(QStringLiteral("Elements can not change their forbidden level in trace mode!")))
            return;
        clearHover();
        const int level = is("pmnuGrpElemForbidMessage")   ? ForbiddenLevel::ThisElement
                          : is("pmnuGrpElemForbidBetween") ? ForbiddenLevel::BetweenObjects
                                                           : ForbiddenLevel::AllMessages;
        for (const auto& e : menuTargets()) {
            if (auto* message = dynamic_cast<repMessage*>(e.get()))
                message->SetForbiddenLevel(level);
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemForbidLSC") || is("pmnuGrpElemForbidPre") || is("pmnuGrpElemForbidMain")
        || is("pmnuGrpElemForbidSub")) {
        if (refusedWhileTracing(QStringLiteral("Elements can not change their forbidden scope in trace mode!")))
            return;
        clearHover();
        if (is("pmnuGrpElemForbidSub")) {
            pickForbiddenSubchart();
            return;
        }
        const int scope = is("pmnuGrpElemForbidLSC")   ? ForbiddenScope::Chart
                          : is("pmnuGrpElemForbidPre") ? ForbiddenScope::PreChart
                                                       : ForbiddenScope::MainChart;
        for (const auto& e : menuTargets()) {
            if (auto* forbidden = dynamic_cast<IForbidden*>(e.get())) {
                forbidden->SetForbiddenScope(scope);
                forbidden->SetForbiddenSubchart(nullptr);
            }
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    if (is("pmnuGrpElemProperties")) {
        clearHover();
        m_chart->NotifyLSCUpdated();
        if (current->GrpKind() == GrpKind::Message) {
            utlMessageCreator creator;
            creator.ViewMsgProperties(std::dynamic_pointer_cast<repMessage>(current));
            return;
        }
        if (current->GrpKind() == GrpKind::Assignment) {
            // The assignment dialog edits it in place; the dialog keeps its
            // handler until it finishes.
            if (auto assignment = std::dynamic_pointer_cast<repAssignment>(current))
                std::make_shared<utlAssignmentHandler>()->ViewAssmtProperties(m_chart, assignment);
            return;
        }
        if (current->GrpKind() == GrpKind::Note) {
            if (!utlNoteHandler::ViewNoteProperties(std::dynamic_pointer_cast<repNote>(current)))
                m_chart->NotifyLSCUpdated();
            return;
        }
        if (current->GrpKind() == GrpKind::SubChart) {
            // Only loops and plain subcharts have a dialog.
            auto construct = std::dynamic_pointer_cast<repSubLSC>(current);
            if (!construct || construct->Kind() != LSCKind::SubChart)
                return;
        }
        clsElementEditors::Open(current);
    }
}

void frmDiagram::deleteTargets()
{
    auto current = Singletons::Get<mgrDiagramListener>().CurGrpElem();
    auto& selection = Singletons::Get<mgrMultiSelectMgr>();
    const bool selected = Singletons::Get<mgrMultiSelectMgr>().IsSelectedItself(*current);
    const QString text = QStringLiteral("Are you sure you want to delete ")
        + (selected ? QStringLiteral("the selected elements?") : QStringLiteral("this element?"));
    if (Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::None, kDiagramMessageTitle) != MsgResult::Yes)
        return;
    const auto targets = menuTargets();
    const std::shared_ptr<repLSC> chart = m_chart;
    for (const auto& e : targets)
        chart->DeleteGraphicElem(e, !selected);
    selection.ClearAllElements(true);
    if (selected)
        chart->NotifyLSCUpdated();
}

void frmDiagram::pickForbiddenSubchart()
{
    auto& listener = Singletons::Get<mgrDiagramListener>();
    auto& selection = Singletons::Get<mgrMultiSelectMgr>();
    const auto noted = listener.CurGrpElem();
    const auto targets = menuTargets();
    std::vector<std::shared_ptr<IgrpElem>> saved;
    const bool wasSelected = noted && selection.IsSelectedItself(*noted);
    if (wasSelected) {
        for (int i = 1; i <= selection.SelectedElements(); ++i)
            saved.push_back(selection.Element(i));
    }
    SetDiagramMode(11);
    const std::shared_ptr<repLSC> chart = m_chart;
    QPointer<frmDiagram> self(this);
    // Every element click ends the pick; only a subchart of this chart is
    // taken.
    auto clicked = utlClickWaiter::WaitForClick(this);
    std::shared_ptr<repSubLSC> picked;
    if (clicked && clsElementEditors::ElementOfChart(*chart, *clicked)
        && clicked->GrpKind() == GrpKind::SubChart) {
        auto construct = std::dynamic_pointer_cast<repSubLSC>(clicked);
        if (construct && construct->Kind() == LSCKind::PreChart)
            Prompts::Warning(QStringLiteral("To set the prechart as the forbidden scope, use Frobid->Prechart."),
                             kDiagramMessageTitle);
        else
            picked = construct;
    }
    selection.ClearAllElements(false);
    if (wasSelected) {
        for (const auto& e : saved)
            selection.SelectElement(e, false);
    }
    listener.SetCurGrpElem(noted);
    if (!self)
        return; // the window closed during the pick
    if (m_diagramMode == 11) {
        m_diagramMode = 1;
        m_board->SetMousePointer(PointerShape::Default);
        applyPointer();
    }
    if (!picked) {
        RefreshPicture();
        return;
    }
    for (const auto& e : targets) {
        if (auto* forbidden = dynamic_cast<IForbidden*>(e.get())) {
            forbidden->SetForbiddenScope(ForbiddenScope::SubChart);
            forbidden->SetForbiddenSubchart(picked);
        }
    }
    chart->NotifyLSCUpdated();
}

// ---- notes -------------------------------------------------------------------

void frmDiagram::placeNote(float x, float y)
{
    utlNoteHandler handler;
    handler.SetLSC(m_chart);
    handler.SetGrpLSC(m_grpLSC.get());
    handler.PointClicked(x, y);
}

void frmDiagram::notePressed(const std::shared_ptr<IgrpElem>& note, float x, float y)
{
    m_noteHandler = std::make_unique<utlNoteHandler>();
    m_noteHandler->SetLSC(m_chart);
    m_noteHandler->SetGrpLSC(m_grpLSC.get());
    m_noteHandler->LeftMouseDown(*m_board, std::dynamic_pointer_cast<repNote>(note), x, y);
}

void frmDiagram::noteReleased(float x, float y)
{
    auto handler = std::move(m_noteHandler);
    if (handler)
        handler->LeftMouseUP(x, y);
}

} // namespace korrin
