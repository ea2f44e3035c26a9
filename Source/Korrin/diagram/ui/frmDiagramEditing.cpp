// The chart window's mouse editing: the board's presses, moves, releases
// and drops in each diagram mode, the element menu and its commands, and
// the notes placed and moved on the board.
#include "frmDiagram.h"

#include "QtBoard.h"
#include "clsElementMenu.h"
#include "utlClickWaiter.h"
#include "utlNoteHandler.h"
#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "diagram/GrpLSC.h"
#include "diagram/clsElementEditors.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/utlCursorHandler.h"
#include "diagram/utlInstanceMoveHandler.h"
#include "diagram/utlMessageCreator.h"
#include "model/OperationHolds.h"
#include "model/SpecificationUses.h"
#include "model/ElementKinds.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repNote.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "PromptService.h"
#include "diagram/DrawContext.h"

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

const QString kDiagramMessageTitle = QStringLiteral("Korrin");

} // namespace

// ---- mouse editing ---------------------------------------------------------

void frmDiagram::clearHover()
{
    // The hover is cleared by handing the drawer a move to the board's top left corner, (0, 0), in
    // place of the real mouse position, so it relies on nothing being emphasised there. The
    // picture is brought up to date first because the move is drawn over it.
    UpdatePicture();
    if (m_chart)
        m_grpLSC->MouseMove(*m_board, 0.0f, 0.0f, *m_chart);
    m_viewport->update();
}

// The order of the steps matters: the hit element is noted with the listener, then an empty spot,
// a lone right button and the chart's cursor each end the press early. Anything else goes on to
// the selection and may start a drag, which BoardMouseUp ends. A middle button is handled like the
// left one.
void frmDiagram::BoardMouseDown(int button, int shift, float x, float y)
{
    if (!m_chart)
        return;
    // The hit test and the drags work on the picture as it stands now.
    UpdatePicture();
    auto& listener = m_services.listener;
    auto& selection = m_services.selection;
    auto element = m_grpLSC->MouseOverElem(x, y, *m_chart);
    // Set before any branch, and to null on an empty spot, because OpenElementMenu, menuTargets
    // and RunMenuCommand take the element they work on from the listener and not as an argument.
    listener.SetCurGrpElem(element);
    if (!element) {
        selection.ElementClicked(nullptr, shift);
        // The message creator is given points on the empty board here and points on elements at
        // the end of the method, so a message can start or end at either.
        if (m_diagramMode == DiagramEditMode::Message && m_msgCreator)
            m_msgCreator->PointClicked(x, y);
        // One press places one note: the mode and pointer are back to normal before the handler
        // runs, so whatever it sets off finds the window in normal editing. A press on an element
        // does not use up the mode.
        if (m_diagramMode == DiagramEditMode::AddNote) {
            m_diagramMode = DiagramEditMode::Normal;
            m_board->SetMousePointer(PointerShape::Default);
            applyPointer();
            placeNote(x, y);
        }
        return;
    }
    // True for the right button alone: code 2 opens the menu, while 3 (left and right) does not.
    // The selection is left untouched here, so that a menu opened on one of several selected
    // elements can still act on all of them.
    if (button & kRightButton && !(button & (kLeftButton | kMiddleButton))) {
        OpenElementMenu(QCursor::pos());
        return;
    }
    const int kind = element->GrpKind();
    // Dragging the cursor returns before the click is announced and before the selection hears of
    // it, so the selected elements stay as they are.
    if (kind == GrpKind::Cursor) {
        // The mode in force is kept so that the release can return to it; the drags of instances
        // and notes below do the same with the same field.
        m_prevDiagramMode = m_diagramMode;
        m_diagramMode = DiagramEditMode::CursorDrag;
        m_cursorHandler = std::make_unique<utlCursorHandler>();
        // The handler is given a plain pointer to the drawer. This is why resetDrawing drops the
        // handlers before it replaces the drawer; the same holds for the instance and note
        // handlers.
        m_cursorHandler->SetGrpLSC(m_grpLSC.get());
        m_cursorHandler->SetCursor(m_chart->Cursor());
        m_cursorHandler->StartDrag(x, y);
        m_viewport->update();
        return;
    }
    listener.NotifyElementClicked(element);
    selection.ElementClicked(element, shift);
    clearHover();
    // The pick ends before a drag can save the mode. A press on an instance while picking thus
    // stores Normal as the previous mode, and the release returns to Normal and not to the pick.
    if (m_diagramMode == DiagramEditMode::PickSubchart) {
        m_diagramMode = DiagramEditMode::Normal;
        m_board->SetMousePointer(PointerShape::Default);
        applyPointer();
    }
    // While a message is being drawn, a press on an instance is a point of that message, passed on
    // below, and must not start a drag.
    if (kind == GrpKind::Instance && m_diagramMode != DiagramEditMode::Message) {
        if (auto inst = std::dynamic_pointer_cast<repInstance>(element)) {
            m_prevDiagramMode = m_diagramMode;
            m_diagramMode = DiagramEditMode::InstanceDrag;
            m_instMoveHandler = std::make_unique<utlInstanceMoveHandler>();
            m_instMoveHandler->SetGrpLSC(m_grpLSC.get());
            m_instMoveHandler->StartDrag(inst);
            m_viewport->update();
        }
    }
    // A note is dragged even while a message is being drawn. The mode is NoteDrag by the time the
    // last test runs, so the message creator does not get this point; the release brings Message
    // mode back.
    if (kind == GrpKind::Note) {
        m_prevDiagramMode = m_diagramMode;
        m_diagramMode = DiagramEditMode::NoteDrag;
        notePressed(element, x, y);
    }
    if (m_diagramMode == DiagramEditMode::Message && m_msgCreator) {
        m_msgCreator->PointClicked(x, y);
        m_viewport->update();
    }
}

// The drag handlers are not called for moves; this window gives them the start and the end of a
// drag. In between, the drawer gets the moves and learns of the drag through the mode source set
// in the constructor.
void frmDiagram::BoardMouseMove(int button, int shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (!m_chart)
        return;
    // The hover emphasis and the rubber bands go over the current picture.
    UpdatePicture();
    // The drawer must handle the move first: the tool tip and the pointer shape are read from the
    // board just after, and would otherwise belong to the previous position.
    m_grpLSC->MouseMove(*m_board, x, y, *m_chart);
    m_viewport->setToolTip(m_board->ToolTipText());
    applyPointer();
    m_viewport->update();
}

void frmDiagram::BoardMouseUp(int button, int shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    UpdatePicture();
    if (m_diagramMode == DiagramEditMode::CursorDrag) {
        // The handler is taken out of its member and the old mode restored before EndDrag runs, so
        // anything EndDrag sets off, such as a chart update, already finds the window out of the
        // drag. The instance drag and noteReleased follow the same order.
        auto handler = std::move(m_cursorHandler);
        m_diagramMode = m_prevDiagramMode;
        if (handler)
            handler->EndDrag(x, y);
    }
    if (m_diagramMode == DiagramEditMode::InstanceDrag) {
        auto handler = std::move(m_instMoveHandler);
        m_diagramMode = m_prevDiagramMode;
        if (handler)
            handler->EndDrag(x, y);
    }
    if (m_diagramMode == DiagramEditMode::NoteDrag) {
        m_diagramMode = m_prevDiagramMode;
        noteReleased(x, y);
    }
    m_viewport->update();
}

// The type of the dropped ID decides what happens: an object or user becomes an instance, an
// assumption becomes the chart's default assumption, and anything else is refused with a warning.
// The height of the drop plays no part, as an instance is placed by its horizontal position alone.
void frmDiagram::BoardDrop(const QString& data, float x, float y)
{
    Q_UNUSED(y);
    if (!m_chart)
        return;
    const QString id = data.trimmed();
    auto& repository = m_services.repository;
    auto app = repository.Application();
    const int type = repRepository::ElemType(id);
    const auto refuse = [] { Prompts::Warning(QStringLiteral("Dragging this object is forbidden!"), kDiagramMessageTitle); };
    // Types 1 and 2 are looked up among the application's GUI and internal objects below, while
    // type 0 passes only for a user. A type 0 ID that is no user skips this block and the next and
    // ends at the refusal on the last line.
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
        // An internal object whose IntObjects() is above zero gets a second entry through
        // AddNewAbsInstance, after its ordinary instance has been added.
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
        // The chart takes a box around the assumption, not the assumption itself. The box gets a
        // plain pointer to the chart, while the chart is handed shared ownership of the box.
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
    // The menu is shared by the chart windows, so the visibility of the items is set anew at each
    // opening; an item left out here would keep the state from the last element or window it was
    // opened for.
    clsElementMenu* menu = clsElementMenu::Current();
    auto current = m_services.listener.CurGrpElem();
    if (!menu || !current)
        return;
    const auto& selection = m_services.selection;
    // The selection answers for the options when more than one element is selected and the current
    // one is among them. With a single selected element, or a current element outside the
    // selection, the element answers for itself.
    const bool inSelection = selection.SelectedElements() > 1 && selection.IsSelectedItself(*current);
    const auto supports = [&](int option) {
        return inSelection ? selection.SelectionSupportMenuOption(option) : current->SupportMenuOption(option);
    };
    const auto set = [menu](const char* name, bool visible) { menu->SetItemVisible(QString::fromLatin1(name), visible); };
    // The numbers passed to supports are option codes, readable from the items they switch: 1
    // delete, 2 unify, 3 temperature, 4 symbolic or exact, 5 breakpoint, 6 showing or hiding the
    // forbidden area, 7 the forbid entry, 8 its scope.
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
    // Choosing between prechart and main chart as the scope makes sense only in a chart that has a
    // prechart, so these two depend on the chart and not on the element.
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
    // Either way the menu learns that this window is its origin. The constructor's ItemChosen
    // handler compares that origin with its own window, so without it the choice would reach no
    // window or the wrong one.
    if (show)
        menu->Popup(this, globalPos);
    else
        menu->SetOrigin(this);
}

// Returns shared pointers in a list of its own, so callers can change the selection or delete
// elements while they walk it. It is empty without a current element or a chart.
std::vector<std::shared_ptr<IgrpElem>> frmDiagram::menuTargets() const
{
    std::vector<std::shared_ptr<IgrpElem>> targets;
    auto current = m_services.listener.CurGrpElem();
    if (!current || !m_chart)
        return targets;
    const auto& selection = m_services.selection;
    if (selection.IsSelectedItself(*current)) {
        const int count = selection.SelectedElements();
        // The selection counts from 1. Elements outside this chart are skipped: with three
        // selected and one of them in another chart, two targets result.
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

// Returns true once the user has been warned, so a caller just returns. The commands ask before
// clearHover, which leaves the picture alone when they are refused.
bool frmDiagram::refusedWhileTracing(const QString& text) const
{
    if (!m_context->IsTracing())
        return false;
    Prompts::Warning(text, kDiagramMessageTitle);
    return true;
}

// The commands that change targets share a pattern: refuse while tracing where that applies, clear
// the hover, change the targets that offer the needed interface, then notify the chart once after
// the loop so that many changes lead to one update.
void frmDiagram::RunMenuCommand(const QString& item)
{
    if (!m_chart)
        return;
    auto current = m_services.listener.CurGrpElem();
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
        m_services.selection.UnifySelectionVariables();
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
            // Targets without a temperature are passed over, so the command works on a mixed
            // selection; the casts in the loops further down serve the same purpose.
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
    // Breakpoints may be changed while tracing, so there is no refusal here. Each target is
    // toggled on its own and not set to a common state.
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
        // A subchart as scope must first be picked on the board, so this choice leaves here and
        // pickForbiddenSubchart does the setting and the notifying.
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
                // Scope and subchart are kept in step: a subchart picked earlier has no meaning
                // for a scope of chart, prechart or main chart, and would otherwise stay with the
                // element.
                forbidden->SetForbiddenSubchart(nullptr);
            }
        }
        m_chart->NotifyLSCUpdated();
        return;
    }
    // Properties concern the current element alone, even when several are selected. Messages,
    // assignments and notes have dialogs of their own; the rest go to clsElementEditors.
    if (is("pmnuGrpElemProperties")) {
        clearHover();
        m_chart->NotifyLSCUpdated();
        if (current->GrpKind() == GrpKind::Message) {
            // A creator made just for the dialog, so that m_msgCreator and a message being drawn
            // with it are not disturbed.
            utlMessageCreator creator;
            creator.ViewMsgProperties(std::dynamic_pointer_cast<repMessage>(current));
            return;
        }
        if (current->GrpKind() == GrpKind::Assignment) {
            // The assignment dialog edits it in place.
            if (auto assignment = std::dynamic_pointer_cast<repAssignment>(current))
                m_context->ViewAssignmentProperties(m_chart, assignment);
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

// Relies on RunMenuCommand having checked that there is a current element and a chart, as both are
// dereferenced without a test.
void frmDiagram::deleteTargets()
{
    // Refused before the question as the chart would refuse it after.
    if (SpecificationUses::Refused(SpecificationUses::ElementRemovalRefusal()))
        return;
    auto current = m_services.listener.CurGrpElem();
    auto& selection = m_services.selection;
    // Read before the question and kept, because it words the question and later decides how the
    // chart is notified, when the selection has already been cleared.
    const bool selected = selection.IsSelectedItself(*current);
    const QString text = QStringLiteral("Are you sure you want to delete ")
        + (selected ? QStringLiteral("the selected elements?") : QStringLiteral("this element?"));
    if (Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::None, kDiagramMessageTitle) != MsgResult::Yes)
        return;
    const auto targets = menuTargets();
    // A copy of its own keeps the chart alive and the same to the end, even if m_chart is replaced
    // while the deletion runs.
    const std::shared_ptr<repLSC> chart = m_chart;
    // A variable goes from the symbol table with the last element that
    // used it, so it is neither listed nor saved any more.
    repSymbolTable& table = m_services.repository.Specification()->SymbolTable();
    // Must be taken before the deletion: comparing this earlier set with what is still used
    // afterwards is how the variables to drop are found.
    const auto usedBefore = table.UsedVariables(*chart);
    // What operations in progress hold in the chart (play-in's open
    // constructs, a message being drawn, open dialogs): each lets go of
    // what the deletion took, and the user is told.
    OperationHolds::DeleteScope holds(*chart);
    // For a selection the elements are deleted with false and the chart is notified once below; a
    // single element is deleted with true, and no notification follows here.
    for (const auto& e : targets)
        chart->DeleteGraphicElem(e, !selected);
    // The element the menu was opened on is gone: none is under the mouse
    // until it moves, so nothing keeps the deleted element and its variable.
    if (std::find(targets.begin(), targets.end(), current) != targets.end())
        m_services.listener.SetCurGrpElem(nullptr);
    table.DeleteVariablesNoLongerUsed(*chart, usedBefore);
    selection.ClearAllElements(true);
    if (selected)
        chart->NotifyLSCUpdated();
    holds.Settle();
}

// Waits for the user to click a subchart, then makes it the forbidden scope of the targets. The
// click passes through BoardMouseDown, which changes the current element and the selection, so
// targets, selection and current element are all recorded before the wait and the latter two put
// back after it.
void frmDiagram::pickForbiddenSubchart()
{
    auto& listener = m_services.listener;
    auto& selection = m_services.selection;
    const auto noted = listener.CurGrpElem();
    const auto targets = menuTargets();
    std::vector<std::shared_ptr<IgrpElem>> saved;
    const bool wasSelected = noted && selection.IsSelectedItself(*noted);
    if (wasSelected) {
        for (int i = 1; i <= selection.SelectedElements(); ++i)
            saved.push_back(selection.Element(i));
    }
    SetDiagramMode(static_cast<int>(DiagramEditMode::PickSubchart));
    const std::shared_ptr<repLSC> chart = m_chart;
    // The window is destroyed when it closes, and that can happen during the wait. After it,
    // members may be touched only once this pointer has been tested; the code up to that test uses
    // locals.
    QPointer<frmDiagram> self(this);
    // Every element click ends the pick; only a subchart of this chart is
    // taken.
    auto clicked = utlClickWaiter::WaitForClick(this);
    std::shared_ptr<repSubLSC> picked;
    // No click, an element of another chart or one of another kind leaves picked null, which ends
    // the method below without changing a target.
    if (clicked && clsElementEditors::ElementOfChart(*chart, *clicked)
        && clicked->GrpKind() == GrpKind::SubChart) {
        auto construct = std::dynamic_pointer_cast<repSubLSC>(clicked);
        if (construct && construct->Kind() == LSCKind::PreChart)
            Prompts::Warning(QStringLiteral("To set the prechart as the forbidden scope, use Frobid->Prechart."),
                             kDiagramMessageTitle);
        else
            picked = construct;
    }
    // Undoes what the pick's own click did to the selection. Nothing is selected again if the
    // current element was not part of the selection before.
    selection.ClearAllElements(false);
    if (wasSelected) {
        for (const auto& e : saved)
            selection.SelectElement(e, false);
    }
    listener.SetCurGrpElem(noted);
    if (!self)
        return; // the window closed during the pick
    // A press on an element of this window has already ended the mode in BoardMouseDown; this
    // covers a wait that ended in another way, which would leave the window picking.
    if (m_diagramMode == DiagramEditMode::PickSubchart) {
        m_diagramMode = DiagramEditMode::Normal;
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
    // Placing is over within one call, so a local handler is enough; dragging a note spans press
    // and release and needs the member that notePressed fills.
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
    // Emptying the member first leaves no handler behind for a later release, and a release
    // without a preceding notePressed does nothing.
    auto handler = std::move(m_noteHandler);
    if (handler)
        handler->LeftMouseUP(x, y);
}

} // namespace korrin
