/*
 * Puts a scrollable board on screen and turns Qt mouse, resize and close events into calls on the
 * map object, the shared selection, the diagram listener and the element menu. The viewport
 * converts widget points to board points, so the window's handlers see board coordinates only. A
 * redraw hands the map fresh inputs, lets it draw on the board and then schedules a repaint, which
 * copies the board to the screen. A press records the element under it in the listener, and a
 * later menu choice reads it back from there.
 */
#include "frmObjectMap.h"

#include "WorkTie.h"
#include "QtBoard.h"
#include "clsElementMenu.h"
#include "application/repInternalObject.h"
#include "application/ui/dlgAppObject.h"
#include "diagram/grpIntObject.h"
#include "diagram/grpObjectMap.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repRepository.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "core/ui/NewWindowPlacement.h"

#include "TopMost.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace korrin {

namespace {

// Used both for the board and for the viewport's own fill, so the area beyond the board's edge
// looks the same as the board.
constexpr quint32 kMapBackColor = RGBColor(240, 240, 240);

class MapViewport : public QWidget {
public:
    MapViewport(frmObjectMap& window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        setObjectName(QStringLiteral("Picture1"));
        // Without tracking, Qt sends move events only while a button is held, and the tool tip and
        // pointer would not follow a plain hover.
        setMouseTracking(true);
        // Qt then skips erasing the background, so paintEvent must cover the whole widget itself;
        // its fillRect does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QtBoard::ToQColor(kMapBackColor));
        // With the bars at 100 and 250 the board is drawn at (-100, -250), which puts board point
        // (100, 250) in the top left corner.
        m_window.Board().PaintOn(p, QPoint(-m_window.HScroll()->value(), -m_window.VScroll()->value()));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPointF p = board(event->position());
        int button = 0;
        if (event->button() == Qt::LeftButton)
            button = 1;
        else if (event->button() == Qt::RightButton)
            button = 2;
        else if (event->button() == Qt::MiddleButton)
            button = 4;
        // The modifiers are combined as flags, so Shift and Ctrl held together both reach the
        // selection.
        int shift = 0;
        if (event->modifiers() & Qt::ShiftModifier)
            shift |= mgrMultiSelectMgr::kShift;
        if (event->modifiers() & Qt::ControlModifier)
            shift |= mgrMultiSelectMgr::kCtrl;
        if (event->modifiers() & Qt::AltModifier)
            shift |= mgrMultiSelectMgr::kAlt;
        m_window.BoardMouseDown(button, shift, float(p.x()), float(p.y()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF p = board(event->position());
        m_window.BoardMouseMove(float(p.x()), float(p.y()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF p = board(event->position());
        // Only the left button is told apart on release; any other one arrives as 0 and merely
        // refreshes the hover state.
        m_window.BoardMouseUp(event->button() == Qt::LeftButton ? 1 : 0, float(p.x()), float(p.y()));
    }

private:
    QPointF board(const QPointF& pos) const
    {
        // Undoes the shift used in paintEvent: a click at (10, 20) with the bars at 100 and 250 is
        // board point (110, 270).
        return pos + QPointF(m_window.HScroll()->value(), m_window.VScroll()->value());
    }

    frmObjectMap& m_window;
};

Qt::CursorShape mapCursorShape(int pointer)
{
    switch (pointer) {
    case PointerShape::SizeAll: return Qt::SizeAllCursor;
    case PointerShape::SizeNWSE: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

frmObjectMap::frmObjectMap(const DiagramServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_services(services)
    , m_board(std::make_unique<QtBoard>(kBoardWidth, kBoardHeight))
    , m_map(std::make_unique<grpObjectMap>())
{
    setObjectName(QStringLiteral("frmObjectMap"));
    // It draws the application as it stands at each redraw, and draws it
    // again on every change of the work while it shows (ShowMap draws it).
    FollowWork(*this, [this] {
        if (isVisible())
            RefreshPicture();
    });
    setWindowTitle(QStringLiteral("Internal Objects Map"));
    // Designed at 6180 x 4365 twips.
    resize(412, 291);
    m_board->SetBackColor(kMapBackColor);
    m_viewport = new MapViewport(*this, this);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->setObjectName(QStringLiteral("HScroll1"));
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_vScroll->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* bar : {m_hScroll, m_vScroll}) {
        bar->setMinimum(0);
        bar->setSingleStep(5);
        bar->setPageStep(10);
        // The ranges of the bars are set in LayoutClient. Scrolling redraws the map through
        // RefreshPicture and does not just shift the old picture.
        connect(bar, &QScrollBar::valueChanged, this, [this] { RefreshPicture(); });
    }
    m_manager = &Singletons::Get<mgrObjectMapMgr>();
    connect(m_manager.data(), &mgrObjectMapMgr::ObjectMapChanged, this, &frmObjectMap::RefreshPicture);
    if (clsElementMenu* menu = clsElementMenu::Current())
        connect(menu, &clsElementMenu::ItemChosen, this, &frmObjectMap::menuChosen);
    LayoutClient();
}

frmObjectMap::~frmObjectMap()
{
    // The bars are child widgets, deleted by the QWidget base destructor after the map and the
    // board are gone. A value change in between would otherwise call RefreshPicture on destroyed
    // members.
    m_hScroll->disconnect(this);
    m_vScroll->disconnect(this);
    // Ended with its owner, the main window, before the manager closed it.
    if (m_manager)
        m_manager->WindowEnded(this);
}

// The strips for both bars are set aside even while a bar is hidden. With a window 412 wide and a
// bar 16 wide, the viewport gets 396 and the horizontal maximum is 1000 - 396 = 604, where the
// last board column shows. Lowering a maximum below the current value moves the bar and so
// triggers a redraw.
void frmObjectMap::LayoutClient()
{
    const int barWidth = m_vScroll->sizeHint().width();
    const int barHeight = m_hScroll->sizeHint().height();
    const int w = std::max(0, width() - barWidth);
    const int h = std::max(0, height() - barHeight);
    m_viewport->setGeometry(0, 0, w, h);
    m_hScroll->setGeometry(0, h, w, barHeight);
    m_vScroll->setGeometry(w, 0, barWidth, h);
    m_hScroll->setMaximum(std::max(0, kBoardWidth - w));
    m_vScroll->setMaximum(std::max(0, kBoardHeight - h));
    m_hScroll->setVisible(w < kBoardWidth);
    m_vScroll->setVisible(h < kBoardHeight);
    m_viewport->update();
}

void frmObjectMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutClient();
}

void frmObjectMap::closeEvent(QCloseEvent* event)
{
    // The map has no close box of its own, but some window managers add
    // one: it hides the map as View > Internal Objects Map does, and the
    // menu's check mark follows.
    QWidget::closeEvent(event);
    // HideMap and CloseMap use hide(), which sends no close event, so they are not reported as a
    // close by the user. An ignored event leaves the window open and is not reported either.
    if (event->isAccepted() && m_manager)
        m_manager->MapClosedByUser();
}

void frmObjectMap::handInputs()
{
    // The repository and the options are asked anew on each call, since a map left with earlier
    // inputs would draw and hit-test against an outdated state.
    m_map->SetInputs(ObjectMapInputs{m_services.repository.Application(),
                                     ObjectMapOptions::From(m_services.options.Options()), &m_services.selection});
}

void frmObjectMap::RefreshPicture()
{
    handInputs();
    m_map->DrawMap(*m_board);
    m_board->PictureComplete();
    m_viewport->update();
}

void frmObjectMap::ShowMap()
{
    // Changes of the work are not drawn while the window is hidden, so the board may be out of
    // date and is redrawn before it shows.
    RefreshPicture();
    // The first time it opens where a new tool window of the program opens:
    // over the main window's work area, below its menu bar and toolbar, its
    // title bar on the screen. Hidden and shown again it keeps its place;
    // the place is not kept for the next start.
    if (!m_placed) {
        m_placed = true;
        PlaceNewWindowUnkept(*this);
    }
    // Keeps the keyboard focus in the window the user is working in; the attribute is cleared
    // again so that it covers this show() only.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    SetTopMost(this, true);
}

void frmObjectMap::HideMap()
{
    hide();
}

void frmObjectMap::CloseMap()
{
    hide();
    // Deletion waits for the event loop, so a caller may still be inside one of this window's
    // handlers. The destructor then tells the manager.
    deleteLater();
}

void frmObjectMap::BoardMouseDown(int button, int shift, float x, float y)
{
    auto& listener = m_services.listener;
    auto& selection = m_services.selection;
    handInputs();
    auto element = m_map->MouseOverElem(*m_board, x, y);
    // Set for every press, also to null on empty board, because menuChosen later acts on whatever
    // is current here.
    listener.SetCurGrpElem(element);
    if (!element) {
        selection.ElementClicked(nullptr, shift);
        return;
    }
    auto obj = grpIntObject::ObjectOf(*element, m_map->Inputs().application.get());
    if (button == 2) {
        const auto& environment = m_services.environment;
        // In these modes a right click goes to the manager instead of the menu, and the menu stays
        // closed even when the element has no object.
        if (environment.PlayMode() != mgrEnvironmentMgr::kIdle || environment.AssignmentMode() || environment.InitConfMode()) {
            if (obj)
                Singletons::Get<mgrObjectMapMgr>().IntObjectRightClicked(*obj);
            return;
        }
        // Returns before the selection hears of the click, so a multiple selection survives and
        // the menu can act on it.
        openMenu(element);
        return;
    }
    m_map->LeftMouseDown(*m_board, x, y, obj);
    listener.NotifyElementClicked(element);
    selection.ElementClicked(element, shift);
    BoardMouseMove(0, 0);
}

void frmObjectMap::BoardMouseMove(float x, float y)
{
    handInputs();
    m_map->MouseMove(*m_board, x, y);
    // MouseMove leaves the tip text and the pointer shape on the board, so both are copied to the
    // viewport only after it has run.
    m_viewport->setToolTip(m_board->ToolTipText());
    m_viewport->setCursor(mapCursorShape(m_board->MousePointer()));
    m_viewport->update();
}

void frmObjectMap::BoardMouseUp(int button, float x, float y)
{
    if (button == 1) {
        handInputs();
        m_map->LeftMouseUP(*m_board, x, y);
        m_board->PictureComplete();
    }
    BoardMouseMove(0, 0);
}

void frmObjectMap::openMenu(const std::shared_ptr<IgrpElem>& element)
{
    clsElementMenu* menu = clsElementMenu::Current();
    if (!menu)
        return;
    const auto& selection = m_services.selection;
    // The whole selection answers for the menu only if it has several elements and the clicked one
    // is among them. With three selected and a right click on a fourth, the fourth alone decides.
    const bool inSelection = selection.SelectedElements() > 1 && selection.IsSelectedItself(*element);
    const auto supports = [&](int option) {
        return inSelection ? selection.SelectionSupportMenuOption(option) : element->SupportMenuOption(option);
    };
    const auto set = [menu](const char* name, bool visible) { menu->SetItemVisible(QString::fromLatin1(name), visible); };
    set("pmnuGrpElemDelete", supports(MenuOption::Delete));
    set("pmnuGrpElemUnify", inSelection && supports(MenuOption::UnifyVariables));
    set("pmnuGrpElemSepDelete", supports(MenuOption::Delete));
    const bool temperature = supports(MenuOption::ColdAndHot);
    set("pmnuGrpElemSepTemp", temperature);
    set("pmnuGrpElemCold", temperature);
    set("pmnuGrpElemHot", temperature);
    const bool symbolic = supports(MenuOption::SymbolicAndExact);
    set("pmnuGrpElemSepSymbolic", symbolic);
    set("pmnuGrpElemSymbolic", symbolic);
    set("pmnuGrpElemExact", symbolic);
    // The items the map does not own are not offered.
    for (const char* other : {"pmnuGrpElemForbid", "pmnuGrpElemForbidScope", "pmnuGrpElemSepForbid",
                              "pmnuGrpElemShowForbid", "pmnuGrpElemHideForbid", "pmnuGrpElemSepShowForbid",
                              "pmnuGrpElemBreak", "pmnuGrpElemSepBreak"})
        set(other, false);
    set("pmnuGrpElemProperties", true);
    // The window passes itself as origin, by which menuChosen tells its own popups from others of
    // the shared menu.
    menu->Popup(this, QCursor::pos());
}

void frmObjectMap::menuChosen(QObject* origin, const QString& item)
{
    if (origin != this || item != QLatin1String("pmnuGrpElemProperties"))
        return;
    BoardMouseMove(0, 0);
    auto current = m_services.listener.CurGrpElem();
    if (!current || current->GrpKind() != GrpKind::InternalObject)
        return;
    // The object is looked up in the application as it is now, and without one no dialog opens.
    if (auto obj = grpIntObject::ObjectOf(*current, m_services.repository.Application().get()))
        dlgAppObject::Edit(obj, this);
}

} // namespace korrin
