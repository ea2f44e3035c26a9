/*
 * Shows one reference on two rows, a function term with its parameters and a single variable, and
 * lets the user replace either. Mouse events on the child widgets reach HandleChildMouse, which
 * opens the function button, the variable list or the function picker. A choice taken is stored in
 * m_func or m_variable, drawn, marked and then announced by a signal; SetFunctionInfo and
 * SetVariable store and draw in the same way but stay silent. m_mark records which of the two is
 * current and the radio buttons only mirror it, so code that changes the choice sets m_mark and
 * calls showMarks.
 */
#include "ctlRefFunc.h"

#include "dlgSetFunction.h"

#include "Twips.h"
#include "application/repApplication.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repType.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace korrin {

namespace {

// A left edge for the function name that leaves room for the mark.
constexpr int kFuncMarkLeft = 60;

} // namespace

ctlRefFunc::ctlRefFunc(QWidget* parent)
    : ctlRefBase(QStringLiteral("Reference"), QStringLiteral("<Function>"), 420, parent)
{
    setObjectName(QStringLiteral("ctlRefFunc"));
    m_optFunc = new QRadioButton(Frame());
    m_optFunc->setObjectName(QStringLiteral("optFunc"));
    m_optVar = new QRadioButton(Frame());
    m_optVar->setObjectName(QStringLiteral("optVar"));
    // The marks show which of the two the reference takes, and a click on
    // one does what a click on its row does: the function's opens "Select
    // a Function", the variable's the list of where the variable comes
    // from. The mark changes only once a choice is made.
    for (QRadioButton* mark : {m_optFunc, m_optVar})
        mark->setAutoExclusive(false);
    m_optFunc->setToolTip(QStringLiteral("Use a function of a library: click to choose it"));
    m_optVar->setToolTip(QStringLiteral("Use a variable: click to choose where it comes from"));
    // Qt has already toggled the button when clicked arrives, so showMarks first puts it back to
    // what m_mark says; a cancelled picker then leaves the marks as they were. setChecked does not
    // emit clicked, so this cannot call itself.
    connect(m_optFunc, &QRadioButton::clicked, this, [this] {
        showMarks();
        if (NameLabel()->isEnabled())
            chooseFunction();
    });
    connect(m_optVar, &QRadioButton::clicked, this, [this] {
        showMarks();
        openVariableList();
    });
    // sizeHint answers in pixels while the layout here counts in twips. With a mark 300 twips wide
    // both names start at 60 + 300 + 60 = 420, so the two rows line up.
    const int markWidth = PixelsToTwips(m_optFunc->sizeHint().width());
    const int nameLeft = kFuncMarkLeft + markWidth + 60;
    const int rowHeight = HeightOfTwips(NameLabel());
    PlaceTwips(m_optFunc, kFuncMarkLeft, kNameTop, markWidth, rowHeight);
    PlaceTwips(m_optVar, kFuncMarkLeft, kSecondRowTop, markWidth, rowHeight);
    PlaceTwips(NameLabel(), nameLeft, kNameTop, WidthOfTwips(NameLabel()), rowHeight);

    m_lblVar = new QLabel(QStringLiteral("<Variable>"), Frame());
    m_lblVar->setObjectName(QStringLiteral("lblVar"));
    PlaceTwips(m_lblVar, nameLeft, kSecondRowTop, TextWidthTwips(m_lblVar) + 20, rowHeight);
    Watch(m_lblVar);

    m_cmdFunction = new QPushButton(Frame());
    m_cmdFunction->setObjectName(QStringLiteral("cmdFunction"));
    // Stays hidden until the mouse moves over the function name, when HandleChildMouse lays it
    // over the label.
    m_cmdFunction->hide();
    Watch(m_cmdFunction);
    connect(m_cmdFunction, &QPushButton::clicked, this, &ctlRefFunc::chooseFunction);

    m_lstVar = new QListWidget(Frame());
    m_lstVar->setObjectName(QStringLiteral("lstVar"));
    // The order must match VarRow: openVariableList and chooseVarRow address these entries by row
    // number.
    m_lstVar->addItems({QStringLiteral("<Variable> "), QStringLiteral("<From LSC> ")});
    m_lstVar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstVar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstVar->hide();
    // A scroll area gets its mouse events on the viewport, so that is the object to watch and to
    // compare with in HandleChildMouse.
    Watch(m_lstVar->viewport());

    // Without a function library no function can be chosen.
    const auto application = Singletons::Get<repRepository>().Application();
    // The answer lives on as the enabled state of the name label, which the mark's click,
    // HandleChildMouse and SetEditingEnabled consult later. No application counts as no library.
    const bool functions = application && application->FuncLibs() > 0;
    NameLabel()->setEnabled(functions);
    m_optFunc->setEnabled(functions);
    for (QWidget* clickable : {static_cast<QWidget*>(NameLabel()), static_cast<QWidget*>(m_lblVar)})
        clickable->setCursor(Qt::PointingHandCursor);
    showFunction();
    showVariable();
}

ctlRefFunc::~ctlRefFunc() = default;

// ---------------------------------------------------------------------------
// Modes and contents

void ctlRefFunc::SetSelectVarMode()
{
    // The flag keeps the function button, the picker and the variable list from opening on mouse
    // events; hiding the marks and the variable row leaves just the term to click on.
    SetSelectVarModeFlag();
    m_optFunc->hide();
    m_optVar->hide();
    m_lblVar->hide();
}

void ctlRefFunc::SetFunctionOnlyMode()
{
    // The function's mark stays visible and no flag is set, so the name and its picker work as
    // usual.
    m_optVar->hide();
    m_lblVar->hide();
}

void ctlRefFunc::SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    // The term is shared, not copied: later bindings go straight into the caller's object, so a
    // host that must be able to undo passes a clone. Null brings back the placeholder but leaves
    // the mark alone.
    m_func = term;
    if (term)
        markFunction();
    showFunction();
}

void ctlRefFunc::SetVariable(const std::shared_ptr<repVariable>& variable)
{
    // As with the term, null shows the placeholder without moving the mark, and no VarChanged is
    // raised.
    m_variable = variable;
    if (variable)
        markVariable();
    showVariable();
}

void ctlRefFunc::ResetOptions()
{
    // Only the marks go; m_func and m_variable keep their contents and stay on display.
    m_mark = Mark::None;
    showMarks();
}

void ctlRefFunc::markFunction()
{
    m_mark = Mark::Function;
    showMarks();
}

void ctlRefFunc::markVariable()
{
    m_mark = Mark::Variable;
    showMarks();
}

void ctlRefFunc::showMarks()
{
    // Both can be unchecked at once, for Mark::None, only because the constructor turned
    // auto-exclusion off: Qt refuses to uncheck the checked button of an exclusive set.
    m_optFunc->setChecked(m_mark == Mark::Function);
    m_optVar->setChecked(m_mark == Mark::Variable);
}

void ctlRefFunc::showFunction()
{
    // Without a term LayoutParameters is not reached, so whatever an earlier term left on the row
    // has to be hidden here.
    if (!m_func) {
        ShowName(QStringLiteral("<Function>"));
        HideParamLabels();
        LeftParen()->hide();
        RightParen()->hide();
        return;
    }
    QString caption;
    switch (m_func->FuncKind()) {
    case repFunctionInfo::kIdentity:
        caption = QStringLiteral("Identity");
        break;
    case repFunctionInfo::kStringFunc:
        caption = m_func->StringFunc();
        break;
    default:
        // The fallback cuts the label at its first parenthesis, so "Max(a,b)" gives "Max"; the
        // parameters are laid out apart from the name.
        if (const auto function = m_func->ImpFunc())
            caption = function->Name();
        else // a stored reference to a library not loaded
            caption = m_func->Label(true).section(QLatin1Char('('), 0, 0);
        break;
    }
    ShowName(caption);
    LayoutParameters();
}

void ctlRefFunc::showVariable()
{
    if (!m_variable) {
        m_lblVar->setText(QStringLiteral("<Variable>"));
        m_lblVar->setToolTip(QStringLiteral("Currently not set"));
    } else {
        // A variable may have no type. For x of type int with value 5 the tip reads "x:int(=5)",
        // without a type "x:(=5)".
        const auto type = m_variable->AppType();
        m_lblVar->setText(m_variable->Name());
        m_lblVar->setToolTip(m_variable->Name() + QStringLiteral(":") + (type ? type->Name() : QString())
                             + QStringLiteral("(=") + m_variable->Value() + QStringLiteral(")"));
    }
    // Position and height stay, and only the width follows the new text; otherwise a name longer
    // than the last one would be cut off.
    PlaceTwips(m_lblVar, LeftTwips(m_lblVar), TopTwips(m_lblVar), TextWidthTwips(m_lblVar) + 20,
               HeightOfTwips(m_lblVar));
}

// ---------------------------------------------------------------------------
// Parameters

int ctlRefFunc::ParamCount() const
{
    return m_func ? m_func->Params() : 0;
}

QString ctlRefFunc::ParamName(int index) const
{
    // Only terms of the kImpFunc kind have declared names. The empty answer for the others is what
    // ParamTip uses to tell them apart.
    if (!m_func || m_func->FuncKind() != repFunctionInfo::kImpFunc)
        return {};
    const auto function = m_func->ImpFunc();
    return function ? function->ParamName(index) : QString();
}

std::shared_ptr<repType> ctlRefFunc::ParamType(int index) const
{
    if (!m_func || m_func->FuncKind() != repFunctionInfo::kImpFunc)
        return nullptr;
    const auto function = m_func->ImpFunc();
    return function ? function->ParamType(index).Type() : nullptr;
}

std::shared_ptr<repVariable> ctlRefFunc::BoundParam(int index) const
{
    return m_func ? m_func->Param(index) : nullptr;
}

void ctlRefFunc::BindParam(int index, const std::shared_ptr<repVariable>& variable)
{
    if (m_func)
        m_func->SetParam(index, variable);
}

QString ctlRefFunc::ParamTip(int index) const
{
    // A parameter without a name, bound to x with value 5, gets the tip "(x=5)"; when unbound it
    // gets an empty one.
    if (!ParamName(index).isEmpty())
        return ctlRefBase::ParamTip(index);
    // String and identity terms have no declared names or types.
    if (const auto variable = BoundParam(index))
        return QStringLiteral("(") + variable->Name() + QStringLiteral("=") + variable->Value() + QStringLiteral(")");
    return {};
}

void ctlRefFunc::ParamsEdited()
{
    // Touching a parameter also makes the function the current choice, even if the variable was
    // marked before.
    markFunction();
    emit FuncChanged();
}

void ctlRefFunc::ParamPicked(int index, bool taken, const std::shared_ptr<repVariable>& variable)
{
    // A pick that was not taken leaves binding, mark and listeners alone. When taken, the binding
    // is stored before the signal, since listeners read it through FunctionInfo.
    if (!taken)
        return;
    BindParam(index, variable);
    LayoutParameters();
    markFunction();
    emit FuncChanged();
}

void ctlRefFunc::SelectParam(int index)
{
    // Serves as the answer to a click: hosts read it through Variable after the signal. It is null
    // for an unbound parameter, and neither the label nor the mark follows.
    m_variable = BoundParam(index);
    emit VarChanged();
}

// ---------------------------------------------------------------------------
// The function button and the variable list

void ctlRefFunc::SetEditingEnabled(bool enabled)
{
    ctlRefBase::SetEditingEnabled(enabled);
    m_cmdFunction->setEnabled(enabled);
    m_lstVar->setEnabled(enabled);
    // Without the second condition, turning editing back on would enable the function mark even
    // where no library offers a function.
    m_optFunc->setEnabled(enabled && NameLabel()->isEnabled());
    m_optVar->setEnabled(enabled);
}

void ctlRefFunc::HideOverlays()
{
    // Runs before the function button or the variable list opens, so that one does not stay over
    // the other.
    ctlRefBase::HideOverlays();
    m_cmdFunction->hide();
    m_lstVar->hide();
}

bool ctlRefFunc::HandleChildMouse(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Leave has to be sorted out before the cast below, because it is not a QMouseEvent. An event
    // type newly passed in here must be a mouse event or be handled above the cast.
    if (type == QEvent::Leave)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == m_lstVar->viewport()) {
        // The position is relative to the viewport, as RowAt needs it. Moving only highlights the
        // row; another mouse event chooses it.
        const int row = RowAt(m_lstVar, mouse->position().toPoint().y());
        if (type == QEvent::MouseMove)
            m_lstVar->setCurrentRow(row);
        else
            chooseVarRow(row);
        return true;
    }
    if (SelectVarMode())
        return false;
    // A click does what resting on the row offers.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        if (watched == NameLabel() && NameLabel()->isEnabled()) {
            chooseFunction();
            return true;
        }
        if (watched == m_lblVar) {
            openVariableList();
            return true;
        }
    }
    if (type != QEvent::MouseMove)
        return false;
    if (watched == NameLabel()) {
        if (!NameLabel()->isEnabled())
            return false;
        HideOverlays();
        m_cmdFunction->setText(NameLabel()->text());
        // The button covers the label with a margin: for a label at top 200 and 300 high it starts
        // at 140 and is 420 high, ending 60 below the label. The width takes the larger value so
        // that the button's own text fits too.
        const int width = std::max(WidthOfTwips(NameLabel()) + 120, PixelsToTwips(m_cmdFunction->sizeHint().width()));
        PlaceTwips(m_cmdFunction, LeftTwips(NameLabel()), TopTwips(NameLabel()) - 60, width,
                   HeightOfTwips(NameLabel()) + 120);
        m_cmdFunction->show();
        m_cmdFunction->raise();
        return true;
    }
    if (watched == m_lblVar) {
        openVariableList();
        return true;
    }
    return false;
}

void ctlRefFunc::openVariableList()
{
    // While a pick is still running a second one must not be started from the list.
    if (SelectVarMode() || IsPicking())
        return;
    HideOverlays();
    // The first row repeats the label it lies over, and is set anew on each opening because the
    // variable may have changed since.
    m_lstVar->item(kVarRowTable)->setText(m_lblVar->text());
    // Never shown; it exists only to measure the entry's text in twips.
    QLabel probe(QStringLiteral("<From LSC> "));
    OpenListAt(m_lstVar, m_lblVar, TextWidthTwips(&probe) + 20);
}

void ctlRefFunc::chooseFunction()
{
    m_cmdFunction->hide();
    // The picker fills in the term it is handed, so there has to be one before it opens.
    if (!m_func)
        m_func = std::make_shared<repFunctionInfo>();
    // The picker blocks while events go on, and the control may be destroyed meanwhile. The guard
    // is tested before any member is touched, and the local pointer keeps the term alive for the
    // whole call.
    QPointer<ctlRefFunc> self(this);
    const auto term = m_func;
    const bool chosen = dlgSetFunction::PickFunction(term, window());
    if (!self || !chosen)
        return;
    markFunction();
    showFunction();
    emit FuncChanged();
}

void ctlRefFunc::chooseVarRow(int row)
{
    m_lstVar->hide();
    if (row == kVarRowTable) {
        // The same guard as in chooseFunction: the table blocks, and the control may be gone when
        // it returns.
        QPointer<ctlRefFunc> self(this);
        auto variable = PickVariableFromTable(window());
        if (!self)
            return;
        m_variable = variable;
        showVariable();
        markVariable();
        if (variable)
            emit VarChanged();
    } else if (row == kVarRowFromLSC) {
        // The outcome arrives through the callback, so the display, the mark and the signal belong
        // inside it. A pick not taken changes nothing.
        RunPick([this](bool taken, const std::shared_ptr<repVariable>& variable) {
            if (!taken)
                return;
            m_variable = variable;
            showVariable();
            markVariable();
            emit VarChanged();
        });
    }
}

} // namespace korrin
