/*
 * Shows a function term or method call as a row of labels and lets the user bind its parameters to
 * variables. Pointer events from the watched children arrive in eventFilter, which opens the list
 * over a parameter, highlights its rows and passes a released row to chooseParamRow. Depending on
 * the row, that unbinds, waits for a chart click, creates a variable or asks the symbol table, and
 * hands the result to the subclass through BindParam or ParamPicked. Labels count from 0 and
 * parameters from 1. m_picking silences the mouse handling while a chart pick runs, and
 * m_selectVarMode replaces the list with SelectParam.
 */
#include "ctlRefBase.h"

#include "dlgSelectFuncParam.h"
#include "dlgSetNewVal.h"
#include "frmSymbolTable.h"

#include "Twips.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "diagram/ui/utlClickWaiter.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repAssignment.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/mgrSequenceMgr.h"
#include "model/LSCChartSeam.h"

#include "PromptService.h"
#include "TopMost.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace korrin {

namespace {

// The prompt and the warning in GetNewVarAndValue spell out the 8 in their texts, so they have to
// change together with this limit.
constexpr int kRefMaxNameLength = 8;

std::shared_ptr<repLSC> refCurrentChart()
{
    return LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
}

} // namespace

ctlRefBase::ctlRefBase(const QString& frameCaption, const QString& nameCaption, int nameLeft, QWidget* parent)
    : QWidget(parent)
{
    // As high as its rows and its list need; as wide as its parameters.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_frame = new QGroupBox(frameCaption, this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setMouseTracking(true);
    // The frame's own moves are watched because a move over its background closes the open list.
    m_frame->installEventFilter(this);

    m_name = new QLabel(nameCaption, m_frame);
    m_name->setObjectName(nameCaption == QLatin1String("<Method>") ? QStringLiteral("LblMethod")
                                                                    : QStringLiteral("LblFunc"));
    QFont bold = font();
    bold.setBold(true);
    m_leftP = new QLabel(QStringLiteral("("), m_frame);
    m_leftP->setObjectName(QStringLiteral("lblLeftP"));
    m_leftP->setFont(bold);
    m_rightP = new QLabel(QStringLiteral(")"), m_frame);
    m_rightP->setObjectName(QStringLiteral("LblRightP"));
    m_rightP->setFont(bold);
    // All labels are made once, with the frame as their Qt parent and owner; LayoutParameters
    // later only fills, shows and hides them.
    for (int i = 0; i < kMaxParams; ++i) {
        auto* label = new QLabel(m_frame);
        label->setObjectName(QStringLiteral("lblParam%1").arg(i));
        label->hide();
        m_params.at(static_cast<std::size_t>(i)) = label;
        Watch(label);
    }
    Watch(m_name);
    Watch(m_leftP);
    Watch(m_rightP);

    m_lstParam = new QListWidget(m_frame);
    m_lstParam->setObjectName(QStringLiteral("lstParam"));
    // The order must match ParamRow, since chooseParamRow switches on the bare row number. The
    // text of row 0 is replaced with the parameter's name at each opening.
    m_lstParam->addItems({QStringLiteral("<Name> "), QStringLiteral("<From LSC> "), QStringLiteral("<New Value> "),
                          QStringLiteral("<Variable> ")});
    // What each row binds the parameter to.
    m_lstParam->item(kRowFromLSC)
        ->setToolTip(QStringLiteral("Bind the parameter to the variable of the next element you click in a chart"));
    m_lstParam->item(kRowNewValue)
        ->setToolTip(QStringLiteral("Bind the parameter to a new variable holding a value you type"));
    m_lstParam->item(kRowVariable)
        ->setToolTip(QStringLiteral("Bind the parameter to a variable chosen from the chart's symbol table"));
    m_lstParam->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstParam->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstParam->hide();
    // A list widget receives its mouse events on its viewport, so the filter goes there and not on
    // the list itself.
    Watch(m_lstParam->viewport());

    // The probe has no parent and so measures in the application's default font. OpenListAt widens
    // the list further if its real rows need more.
    QLabel probe(QStringLiteral("<New Value> "));
    m_minListWidth = TextWidthTwips(&probe);

    // One height, taken from the name label, serves the whole row so that name, parentheses and
    // parameters line up.
    const int labelHeight = PixelsToTwips(m_name->sizeHint().height());
    PlaceTwips(m_name, nameLeft, kNameTop, TextWidthTwips(m_name) + 20, labelHeight);
    for (QLabel* paren : {m_leftP, m_rightP})
        PlaceTwips(paren, 0, kNameTop, TextWidthTwips(paren) + 10, labelHeight);
    for (QLabel* label : m_params)
        PlaceTwips(label, 0, kNameTop, 0, labelHeight);

    // The frame holds the parameter list wherever it opens.
    const int rowPixels = std::max(m_lstParam->sizeHintForRow(0), m_lstParam->fontMetrics().height());
    // With rows of 17 pixels and a 1 pixel list frame this is 70 pixels; at 15 twips a pixel that
    // makes 1050 twips and a control height of 690 + 1050 + 120 = 1860. The 4 is the number of
    // rows added above.
    const int listTwips = PixelsToTwips(4 * rowPixels + 2 * m_lstParam->frameWidth());
    m_heightTwips = kSecondRowTop + listTwips + 120;
    m_widthTwips = 5400;
    // setControlWidth also applies m_heightTwips, so the height has to be set before this call.
    setControlWidth(m_widthTwips);
}

ctlRefBase::~ctlRefBase() = default;

// The mode is one-way: nothing in this class clears the flag again. The height is recomputed
// before setControlWidth, which applies it with the unchanged width.
void ctlRefBase::SetSelectVarModeFlag()
{
    m_selectVarMode = true;
    HideOverlays();
    m_heightTwips = kNameTop + HeightOfTwips(m_name) + 240;
    setControlWidth(m_widthTwips);
}

// ---------------------------------------------------------------------------
// Geometry

void ctlRefBase::PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

int ctlRefBase::LeftTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->x());
}

int ctlRefBase::TopTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->y());
}

int ctlRefBase::WidthOfTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->width());
}

int ctlRefBase::HeightOfTwips(const QWidget* widget)
{
    return PixelsToTwips(widget->height());
}

// Relies on the label's size hint, so the text and font must be set on the label before its width
// is asked for.
int ctlRefBase::TextWidthTwips(const QLabel* label)
{
    return PixelsToTwips(label->sizeHint().width());
}

// Sets the minimum size, so a layout may still make the control wider; the resize keeps such extra
// width and only fixes the height.
void ctlRefBase::setControlWidth(int twips)
{
    m_widthTwips = twips;
    setMinimumSize(TwipsToPixels(m_widthTwips), TwipsToPixels(m_heightTwips));
    updateGeometry();
    resize(std::max(width(), TwipsToPixels(m_widthTwips)), TwipsToPixels(m_heightTwips));
    // The frame stays 200 twips narrower than the control.
    PlaceTwips(m_frame, 0, 0, PixelsToTwips(width()) - 200, m_heightTwips);
}

// Uses the actual size rather than m_widthTwips, so the frame follows when a layout stretches the
// control.
void ctlRefBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTwips(m_frame, 0, 0, PixelsToTwips(width()) - 200, PixelsToTwips(height()));
}

// Moves nothing but the name label. The parentheses and parameters start from its right edge, so
// LayoutParameters has to run afterwards to close up or make room.
void ctlRefBase::ShowName(const QString& caption)
{
    m_name->setText(caption);
    PlaceTwips(m_name, LeftTwips(m_name), TopTwips(m_name), TextWidthTwips(m_name) + 20, HeightOfTwips(m_name));
}

void ctlRefBase::HideParamLabels()
{
    for (QLabel* label : m_params)
        label->hide();
}

// For a parameter x of type int bound to v1 holding 5 the tip reads "x: int(v1=5)"; unbound it
// stops after the type, and without a type nothing follows the colon.
QString ctlRefBase::ParamTip(int index) const
{
    const auto type = ParamType(index);
    QString tip = ParamName(index) + QStringLiteral(": ") + (type ? type->Name() : QString());
    if (const auto variable = BoundParam(index))
        tip += QStringLiteral("(") + variable->Name() + QStringLiteral("=") + variable->Value() + QStringLiteral(")");
    return tip;
}

// Rebuilds the row from left to right out of the subclass's current answers, each item starting
// where the previous one ended. It must run again after a binding or the name changes, because
// captions and widths depend on both.
void ctlRefBase::LayoutParameters()
{
    // A term with more than five parameters shows its first five, which keeps the label index
    // within the array.
    const int n = std::clamp(ParamCount(), 0, kMaxParams);
    // A name at 120 twips that is 600 wide puts "(" at 780. With a "(" 70 wide the first parameter
    // starts at 870, and if that label is 500 wide the next one starts at 1430.
    int x = static_cast<int>(std::lround(LeftTwips(m_name) + WidthOfTwips(m_name) + 60));
    PlaceTwips(m_leftP, x, TopTwips(m_name), WidthOfTwips(m_leftP), HeightOfTwips(m_name));
    m_leftP->show();
    // The first parameter starts 90 twips on, or after a "(" wider than that.
    int position = x + std::max(90, WidthOfTwips(m_leftP));
    for (int i = 1; i <= n; ++i) {
        QLabel* label = m_params.at(static_cast<std::size_t>(i - 1));
        const auto variable = BoundParam(i);
        QString caption;
        if (variable)
            caption = variable->Name();
        else if (!ParamName(i).isEmpty())
            caption = QStringLiteral("<") + ParamName(i) + QStringLiteral(">");
        else
            caption = QStringLiteral("<Param%1>").arg(i);
        // The comma belongs to the label's text, so it is counted in the measured width.
        if (i < n)
            caption += QLatin1Char(',');
        label->setText(caption);
        // A parameter with a declared name is bound through its list.
        const bool bindable = !ParamName(i).isEmpty() && !m_selectVarMode;
        label->setToolTip(ParamTip(i));
        label->setCursor(bindable || m_selectVarMode ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Measured after setText, since the width comes from the new caption.
        const int width = TextWidthTwips(label) + 20;
        PlaceTwips(label, position, TopTwips(m_name), width, HeightOfTwips(m_name));
        label->show();
        position = static_cast<int>(std::lround(position + width + 60));
    }
    PlaceTwips(m_rightP, position, TopTwips(m_name), WidthOfTwips(m_rightP), HeightOfTwips(m_name));
    m_rightP->show();
    // The control grows to hold ")" and never shrinks.
    if (position > m_widthTwips)
        setControlWidth(position + 300);
    for (int i = n; i < kMaxParams; ++i)
        m_params.at(static_cast<std::size_t>(i))->hide();
}

// Covers the label with the list, 20 twips higher, so that the pointer resting on the label ends
// up on the list.
void ctlRefBase::OpenListAt(QListWidget* list, const QLabel* label, int minWidthTwips)
{
    const int labelWidth = WidthOfTwips(label);
    // With a least width of 1200, a label of 900 gets 1200 and a label of 1500 gets 1520.
    int width = labelWidth > minWidthTwips ? labelWidth + 20 : minWidthTwips;
    // Never narrower than the list's own rows, which the list's font and
    // margins may make wider than the label's text.
    width = std::max(width, PixelsToTwips(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 4));
    const int rowPixels = std::max(list->sizeHintForRow(0), list->fontMetrics().height());
    const int height = PixelsToTwips(list->count() * rowPixels + 2 * list->frameWidth());
    PlaceTwips(list, LeftTwips(label), TopTwips(label) - 20, width, height);
    list->setToolTip(label->toolTip());
    list->setCurrentRow(0);
    list->show();
    list->raise();
}

// Divides the viewport evenly instead of asking for the item at the point, so a point outside the
// rows still names one. With 4 rows in 68 pixels each is 17 high: y = 40 gives row 2, and y = 70
// is clamped to row 3. An empty list gives -1.
int ctlRefBase::RowAt(const QListWidget* list, int y)
{
    const int rows = list->count();
    if (rows <= 0)
        return -1;
    const int rowHeight = std::max(1, list->viewport()->height() / rows);
    return std::clamp(y / rowHeight, 0, rows - 1);
}

// ---------------------------------------------------------------------------
// Mouse

void ctlRefBase::Watch(QWidget* child)
{
    child->setMouseTracking(true);
    child->installEventFilter(this);
}

void ctlRefBase::HideOverlays()
{
    m_lstParam->hide();
}

// Returning false lets eventFilter go on to its handling of the frame. Events of the parameter
// labels and of the parameter list never get here.
bool ctlRefBase::HandleChildMouse(QObject*, QEvent*)
{
    return false;
}

void ctlRefBase::SetEditingEnabled(bool enabled)
{
    m_lstParam->setEnabled(enabled);
}

// Does nothing by default; eventFilter calls it only in select-variable mode, with the parameter
// number counted from 1.
void ctlRefBase::SelectParam(int) {}

bool ctlRefBase::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::Leave)
        return QWidget::eventFilter(watched, event);
    // Only the pointer's own moves open and close lists: Qt also sends moves
    // of its own when widgets under the pointer appear or change.
    if (m_picking || (type == QEvent::MouseMove && !event->spontaneous()))
        return false;
    // Null for Leave, which is not a mouse event; the branches below must rule Leave out before
    // they use it.
    const auto* mouse = type == QEvent::Leave ? nullptr : static_cast<QMouseEvent*>(event);

    if (watched == m_lstParam->viewport()) {
        if (!mouse)
            return false;
        // The row comes from the event's position, so a release chooses the row under the pointer
        // even if no move highlighted it first.
        const int row = RowAt(m_lstParam, mouse->position().toPoint().y());
        if (type == QEvent::MouseMove) {
            m_lstParam->setCurrentRow(row);
            return true;
        }
        chooseParamRow(row);
        return true;
    }
    for (int k = 0; k < kMaxParams; ++k) {
        QLabel* label = m_params.at(static_cast<std::size_t>(k));
        if (watched != label)
            continue;
        if (m_selectVarMode) {
            if (type == QEvent::Leave) {
                emphasize(label, false);
            } else if (type == QEvent::MouseMove) {
                const QPoint p = mouse->position().toPoint();
                const int x = PixelsToTwips(p.x());
                const int y = PixelsToTwips(p.y());
                // The outer 20 twips count as outside, so emphasis drops before the pointer
                // reaches the edge: a label 600 wide is emphasized for x from 21 to 579.
                emphasize(label, x > 20 && x < WidthOfTwips(label) - 20 && y > 20 && y < HeightOfTwips(label) - 20);
            } else if (mouse->button() == Qt::LeftButton) {
                SelectParam(k + 1);
            }
            return false;
        }
        // Resting on a parameter opens its list; so does a click, for a
        // pointer that came without moving.
        if (type == QEvent::MouseMove || (type == QEvent::MouseButtonRelease && !m_lstParam->isVisible()))
            openParamList(k);
        return false;
    }
    // The subclass comes before the frame handling, so an event it reports as handled cannot close
    // the lists.
    if (HandleChildMouse(watched, event))
        return true;
    if (watched == m_frame && type == QEvent::MouseMove) {
        for (QLabel* label : m_params)
            emphasize(label, false);
        // A move that Qt synthesizes when a list opens under the pointer
        // names the frame although the pointer stands on the open list.
        const QPoint p = mouse->position().toPoint();
        for (QWidget* child : m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if ((qobject_cast<QListWidget*>(child) || qobject_cast<QAbstractButton*>(child)) && child->isVisible()
                && child->geometry().contains(p))
                return false;
        HideOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

// Starts from the control's own font, so switching off restores the plain look. The early return
// spares a font change on every mouse move. A label widened here stays wide until LayoutParameters
// places it again.
void ctlRefBase::emphasize(QLabel* label, bool on)
{
    QFont f = font();
    f.setBold(on);
    f.setUnderline(on);
    if (label->font() == f)
        return;
    label->setFont(f);
    // The emphasized caption keeps all its letters.
    if (label->width() < label->sizeHint().width())
        label->resize(label->sizeHint().width(), label->height());
}

void ctlRefBase::openParamList(int labelIndex)
{
    const int j = labelIndex + 1;
    // Parameters without a declared name (string and identity terms) have
    // nothing to offer a list.
    if (!isEnabled() || j > ParamCount() || ParamName(j).isEmpty()) {
        HideOverlays();
        return;
    }
    QLabel* label = m_params.at(static_cast<std::size_t>(labelIndex));
    // Closes whatever else is open first, including overlays a subclass adds, so that one list
    // shows at a time.
    HideOverlays();
    m_lastParam = j;
    m_lstParam->item(kRowName)->setText(QStringLiteral("<") + ParamName(j) + QStringLiteral(">"));
    // The parameter number travels in row 0 of the list; chooseParamRow reads it back to know
    // which parameter the choice is for.
    m_lstParam->item(kRowName)->setData(Qt::UserRole, j);
    m_lstParam->item(kRowName)->setToolTip(BoundParam(j) ? QStringLiteral("Unbind the parameter")
                                                          : QStringLiteral("The parameter is not bound yet: choose "
                                                                           "one of the rows below"));
    OpenListAt(m_lstParam, label, m_minListWidth);
}

void ctlRefBase::chooseParamRow(int row)
{
    const int j = m_lstParam->item(kRowName)->data(Qt::UserRole).toInt();
    // The list opens over the parameter, its first row where the parameter
    // was: a click there on a parameter not bound yet leaves the list open
    // for a choice instead of closing it with nothing done.
    if (row == kRowName && j >= 1 && j <= ParamCount() && !BoundParam(j)) {
        m_lstParam->setCurrentRow(kRowFromLSC);
        return;
    }
    // Hidden before anything is done, since the rows below may open dialogs or wait for a click in
    // a chart.
    m_lstParam->hide();
    // The number is checked again because it was stored when the list opened and the parameter
    // count may differ by now. Without stored data it reads as 0 and ends here too.
    if (j < 1 || j > ParamCount())
        return;
    m_lastParam = j;
    switch (row) {
    case kRowName:
        BindParam(j, nullptr);
        break;
    case kRowFromLSC:
        // Returns without the layout and ParamsEdited below: ParamPicked finishes this case, and
        // the control may be gone once RunPick returns, so no member may be touched after it.
        RunPick([this, j](bool taken, const std::shared_ptr<repVariable>& variable) { ParamPicked(j, taken, variable); });
        return;
    case kRowNewValue: {
        auto variable = GetNewVarAndValue(ParamType(j), this);
        if (variable) {
            const MsgResult answer = Prompts::Get().MessageBox(
                QStringLiteral("Would you like this value to be non-symbolic constant?"), MsgButtons::YesNo,
                MsgIcon::Question, QCoreApplication::applicationName());
            variable->SetIsConstant(answer == MsgResult::Yes);
        }
        BindParam(j, variable);
        break;
    }
    case kRowVariable:
        BindParam(j, PickVariableFromTable(this));
        break;
    default:
        return;
    }
    // The labels are refreshed first, so ParamsEdited runs with the row already showing the new
    // binding.
    LayoutParameters();
    ParamsEdited();
}

// ---------------------------------------------------------------------------
// Picks and new variables

bool ctlRefBase::RunPick(const std::function<void(bool, const std::shared_ptr<repVariable>&)>& done)
{
    QPointer<ctlRefBase> self(this);
    // Set before the overlays go and cleared only after `done` has returned, so the filter opens
    // no list during the whole pick, including a selection dialog shown for the clicked element.
    m_picking = true;
    HideOverlays();
    SetEditingEnabled(false);
    emit EnableOKCancel(false);
    if (!self)
        return false;
    const auto element = utlClickWaiter::WaitForClick(this);
    if (!self)
        return false;
    bool taken = false;
    const auto variable = VariableOfElement(element, taken, window());
    if (!self)
        return false;
    done(taken, variable);
    if (!self)
        return false;
    m_picking = false;
    SetEditingEnabled(true);
    emit EnableOKCancel(true);
    return true;
}

// Assignments answer directly and so do messages with exactly one variable; other messages ask the
// user through a dialog if they have a function or a method. Other kinds of elements leave `taken`
// false.
std::shared_ptr<repVariable> ctlRefBase::VariableOfElement(const std::shared_ptr<IgrpElem>& element, bool& taken,
                                                           QWidget* parent)
{
    taken = false;
    if (!element)
        return nullptr;
    if (element->GrpKind() == GrpKind::Assignment) {
        if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element)) {
            taken = true;
            return assignment->Variable();
        }
        return nullptr;
    }
    if (element->GrpKind() != GrpKind::Message)
        return nullptr;
    const auto msg = std::dynamic_pointer_cast<repMessage>(element);
    if (!msg)
        return nullptr;
    if (msg->Variables() == 1) {
        taken = true;
        return msg->Variable(1);
    }
    if (!msg->FuncInfo() && !msg->MethodInfo())
        return nullptr;
    dlgSelectFuncParam dialog(parent);
    // The function is tested first, so it wins if a message has both.
    if (msg->FuncInfo()) {
        dialog.SetTitle(QStringLiteral("The element you selected is associated with a function."));
        dialog.SetFunctionInfo(msg->FuncInfo());
    } else {
        dialog.SetTitle(QStringLiteral("The element you selected is associated with a method."));
        dialog.SetMethodInfo(msg->MethodInfo());
    }
    SetTopMost(&dialog, true);
    DialogRunner::Exec(dialog);
    // Set however the dialog ended: `taken` tells that the element had something to offer, not
    // that a variable was chosen.
    taken = true;
    return dialog.Variable();
}

std::shared_ptr<repVariable> ctlRefBase::GetNewVarAndValue(const std::shared_ptr<repType>& type, QWidget* parent)
{
    const auto lsc = refCurrentChart();
    if (!lsc)
        return nullptr;
    // The block ends the value dialog's life before the name prompt appears. The new variable is
    // requested only after the dialog was confirmed, so a cancel returns before the symbol table
    // is asked for one.
    std::shared_ptr<repVariable> variable;
    {
        dlgSetNewVal dialog(parent);
        dialog.SetType(type);
        dialog.EnableReference(false);
        SetTopMost(&dialog, true);
        DialogRunner::Exec(dialog);
        if (dialog.Canceled())
            return nullptr;
        variable = ChartHooks::Get().SymbolTable().GetNewVariable(*lsc);
        if (!variable)
            return nullptr;
        variable->SetValue(dialog.NewVal());
        variable->SetAppType(type);
    }
    // The name the symbol table gave is offered first. A name of 8 characters is accepted; one of
    // 9 brings the warning and returns as the next proposal for shortening. Cancelling then still
    // keeps the original name, because SetName sees only accepted answers.
    QString proposal = variable->Name();
    for (;;) {
        const std::optional<QString> answer = Prompts::Get().InputBox(
            QStringLiteral("Would you like to name the variable containing this value? (max 8 letters)"),
            QStringLiteral("New Variable Name"), proposal);
        // No answer keeps the default name rather than leaving the variable
        // nameless.
        if (!answer || answer->isEmpty())
            break;
        if (answer->size() > kRefMaxNameLength) {
            Prompts::Get().MessageBox(QStringLiteral("Variable names are limited to 8 characters!"), MsgButtons::Ok,
                                      MsgIcon::Warning, QCoreApplication::applicationName());
            proposal = *answer;
            continue;
        }
        variable->SetName(*answer);
        break;
    }
    return variable;
}

std::shared_ptr<repVariable> ctlRefBase::PickVariableFromTable(QWidget* parent)
{
    // The local pointer keeps the chart alive while the table is open, as only a raw pointer is
    // passed on; that pointer is null when there is no current chart.
    const auto lsc = refCurrentChart();
    return frmSymbolTable::PickVariable(lsc.get(), parent);
}

bool ctlRefBase::HostCloseTaken(QCloseEvent& event, bool ending, const std::function<void()>& cancel) const
{
    // Cancelling only asks the wait to end; RunPick then finishes and clears m_picking. The dialog
    // stays open, and a later close reaches the checks below.
    if (m_picking) {
        event.ignore();
        utlClickWaiter::Cancel();
        return true;
    }
    if (ending)
        return false;
    // The close event is refused because `cancel` is expected to end the dialog itself; with
    // `ending` already true the event passes untouched.
    event.ignore();
    cancel();
    return true;
}

} // namespace korrin
