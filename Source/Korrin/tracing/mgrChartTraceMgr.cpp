/*
 * Steps through one chart element by element, highlighting each, playing its messages through
 * play-out and asking the user where a condition or a loop count cannot be worked out. TraceChart
 * takes the current chart and resets the state; PlayNext then hides the element at m_curPos, shows
 * the one at m_nextPos and lets findNextElement choose the position after it. Positions are
 * display orders from 1, and 0 means none. m_stack holds the loops being run, innermost last, and
 * decides whether the end of a body leads back to its start or onward. Close ends the trace and
 * releases the hold on the charts.
 */
#include "mgrChartTraceMgr.h"

#include "IChartTraceWindow.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "diagram/mgrHighlightMgr.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/mgrSequenceMgr.h"
#include "model/NumberTexts.h"
#include "playout/clsUserCallQuestion.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "model/utlConditionHandler.h"
#include "playout/utlLSCHandler.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korrin {

namespace {

mgrChartTraceMgr::WindowFactory& traceWindowFactory()
{
    // A static inside the function is made on first use, so the factory can be installed before
    // any manager exists. Until then it is empty, and Window() returns null.
    static mgrChartTraceMgr::WindowFactory factory;
    return factory;
}

const QString kTraceLoopQuestion = QStringLiteral("How many times should the loop run ?");

// A count read from a number text, rounded and kept in 0..32767; nullopt
// when the text is not a number.
std::optional<int> traceCountOf(const QString& text)
{
    const std::optional<double> value = numbers::WholeNumberOf(text);
    // NaN has to be caught here: clamp would hand it on, and converting it to int is undefined.
    if (!value || std::isnan(*value))
        return std::nullopt;
    // "-3" gives 0 and "40000" gives 32767, so the conversion stays in range.
    return static_cast<int>(std::clamp(*value, 0.0, static_cast<double>(mgrChartTraceMgr::kMaxLoopCount)));
}

bool traceIsLoop(const ILSCElement& element)
{
    return element.ElemKind() == ElementKind::SubChart;
}

} // namespace

void mgrChartTraceMgr::SetWindowFactory(WindowFactory factory)
{
    // Takes effect only while no window has been made, since Window() keeps the one it has.
    traceWindowFactory() = std::move(factory);
}

mgrChartTraceMgr::mgrChartTraceMgr() = default;

mgrChartTraceMgr::~mgrChartTraceMgr()
{
    // The hold is lifted only if a trace is still open, as Close has already done it otherwise,
    // and only if play-out still exists when this manager goes.
    if (m_open && Singletons::Exists<mgrExecutionMgr>())
        Singletons::Get<mgrExecutionMgr>().SetChartsHeldInDesign(false);
}

// m_open and the hold in play-out change together here, so that the answers of HeldIn and the
// chart hook match what play-out has been told.
void mgrChartTraceMgr::hold(bool open)
{
    m_open = open;
    Singletons::Get<mgrExecutionMgr>().SetChartsHeldInDesign(open);
}

void mgrChartTraceMgr::InstallChartHooks()
{
    // The function captures nothing and looks the managers up at each call, so it may outlive
    // them. It names a tracer only when play mode is idle and a trace is open with a chart; the
    // chart pointer it returns is not an owning one.
    ChartHooks::Get().TracerInDesign = [] {
        if (!Singletons::Exists<mgrChartTraceMgr>() || !Singletons::Exists<mgrEnvironmentMgr>()
            || Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle)
            return ChartHooks::Tracer{};
        const mgrChartTraceMgr& trace = Singletons::Get<mgrChartTraceMgr>();
        if (!trace.m_open || !trace.m_lsc)
            return ChartHooks::Tracer{};
        return ChartHooks::Tracer{QStringLiteral("Chart Trace"), trace.m_lsc.get()};
    };
}

QString mgrChartTraceMgr::OtherChartGoneText(const QString& gone)
{
    return QStringLiteral("Chart Trace started again from the start: the LSC \"%1\", which it played as it stood "
                          "when the trace began, was deleted.")
        .arg(gone);
}

OperationHold::Held mgrChartTraceMgr::HeldIn(const repLSC&) const
{
    // Play-out's lists, made when the trace began, hold every chart.
    Held held;
    held.chart = m_open;
    return held;
}

// Reacts to a chart that goes while the trace holds it and returns the text to tell the user,
// empty when there is nothing to tell. If the traced chart itself goes, the trace closes; if
// another goes, the trace starts over.
QString mgrChartTraceMgr::Release(const repLSC& chart, const Held& lost)
{
    if (!lost.chart || !m_open)
        return QString();
    if (m_lsc.get() == &chart) {
        Close();
        return ChartGoneText();
    }
    // Play-out's lists are made again from the specification without the
    // chart that went.
    const bool underWay = IsTracing();
    BackToStart();
    return underWay ? OtherChartGoneText(chart.Name()) : QString();
}

IChartTraceWindow* mgrChartTraceMgr::Window()
{
    // The window is made at the first need and then kept. Callers have to test for null, because
    // the trace also runs without a factory.
    if (!m_window && traceWindowFactory())
        m_window = traceWindowFactory()(*this);
    return m_window.get();
}

void mgrChartTraceMgr::warn(const QString& text) const
{
    Prompts::Warning(text, WarningCaption());
}

// ---------------------------------------------------------------------------
// Commands

void mgrChartTraceMgr::TraceChart()
{
    // Both refusals come before anything is changed, so a trace already open stays as it was.
    const auto lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
    if (!lsc) {
        warn(NoChartText());
        return;
    }
    if (lsc->Elements() == 0) {
        warn(EmptyChartText());
        return;
    }
    // The last element of a previous trace is no longer shown.
    if (m_curPos > 0)
        hideElement(elementAt(m_curPos));
    // The old element is hidden while m_lsc is still the old chart. The position is then cleared
    // before the chart is exchanged; otherwise BackToStart would look up the old position in the
    // new chart and hide an element that was never shown.
    m_curPos = 0;
    m_lsc = lsc;
    Singletons::Get<mgrHighlightMgr>().SetLSC(lsc);
    BackToStart();
    hold(true);
    if (IChartTraceWindow* window = Window()) {
        window->ShowWindow();
        window->SetTopMost(true);
    }
    // Registered once per open trace: Close resets the holder, and tracing another chart without
    // closing keeps it. The functions read m_lsc when called, so they see the chart traced at that
    // time.
    if (!m_holder)
        m_holder = WorkHolders::Register({QStringLiteral("the Chart Trace window"), WorkHolders::kWork, {},
                                          [this] {
                                              Close();
                                              // The work it traced is going: nothing of it is kept.
                                              m_lsc.reset();
                                              Singletons::Get<mgrHighlightMgr>().SetLSC(nullptr);
                                          },
                                          [this] {
                                              WorkHolders::Charts charts;
                                              if (m_lsc)
                                                  charts.push_back(LSCChartSeam::For(m_lsc));
                                              return charts;
                                          }});
}

void mgrChartTraceMgr::SetCursorAtCurrentPosition()
{
    // Puts the chart's cursor before the element last shown. GotoCursor goes the other way and
    // starts from the cursor's position.
    if (!IsTracing() || !m_lsc || !m_lsc->Cursor())
        return;
    const auto cursor = m_lsc->Cursor();
    cursor->SetPositionKind(clsCursor::kMainBefore);
    cursor->SetDisplayOrder(m_curPos);
    m_lsc->NotifyLSCUpdated();
}

// Returns to the state before the first step: nothing highlighted, no loop running, the first
// element next. Play-out is initialised again as well, so effects of messages already traced do
// not carry over into its lists. The element has to be hidden before m_curPos is cleared, since
// that is how it is found.
void mgrChartTraceMgr::BackToStart()
{
    Singletons::Get<mgrHighlightMgr>().ClearAllElements(true);
    if (m_curPos > 0)
        hideElement(elementAt(m_curPos));
    m_curPos = 0;
    m_nextPos = 1;
    m_stack.clear();
    mgrExecutionMgr& playout = Singletons::Get<mgrExecutionMgr>();
    playout.InitExecution();
    // The trace plays the chart's messages itself, system reactions
    // included: a live copy of the same chart would play them ahead of it,
    // and a traced copy would see each of them twice and report the chart
    // violated. The universal charts still react to every traced message.
    if (m_lsc)
        playout.RunningCopies().LeaveOut(m_lsc->OrigID());
    // The values the chart fixes are played as they stand: only a value a
    // symbolic message leaves free is asked for when its message is played.
    if (m_lsc)
        utlLSCHandler::BindConstants(*m_lsc);
}

// The window is hidden and not destroyed, so a later trace uses it again. m_lsc stays set; only
// the function registered for work that is going drops it.
void mgrChartTraceMgr::Close()
{
    m_holder.Reset();
    BackToStart();
    hold(false);
    if (m_window)
        m_window->HideWindow();
}

void mgrChartTraceMgr::GotoCursor()
{
    if (!m_lsc || !m_lsc->Cursor())
        return;
    const clsCursor& cursor = *m_lsc->Cursor();
    if (cursor.PositionKind() == clsCursor::kMainEnd) {
        warn(CursorAtEndText());
        return;
    }
    // The cursor's position counts in the forbidden list there: it names no
    // element of the main chart.
    if (cursor.PositionKind() != clsCursor::kMainBefore) {
        warn(CursorForbiddenText());
        return;
    }
    const auto element = elementAt(cursor.DisplayOrder());
    if (!element) {
        warn(CursorAtEndText());
        return;
    }
    // A loop gets its entry in m_stack when its own element is stepped over. Starting inside the
    // body would leave no count for its end to work with. The loop element itself may be the
    // start, unless it lies in another loop.
    if (insideLoop(*element)) {
        warn(InsideLoopText());
        return;
    }
    m_nextPos = cursor.DisplayOrder();
    PlayNext();
}

// One step of the trace, which may pass several elements. If assignments do not pause, an
// assignment at 3 followed by a message at 4 are both handled in one call, and the step stops at
// 4.
void mgrChartTraceMgr::PlayNext()
{
    if (!m_lsc)
        return;
    for (;;) {
        Singletons::Get<mgrHighlightMgr>().ClearAllElements(true);
        if (m_curPos > 0)
            hideElement(elementAt(m_curPos));
        // 0 stands for the end of the trace, and a position past the last element is treated
        // alike. Further calls then report the end again until the position is set anew.
        const auto element = m_nextPos > 0 ? elementAt(m_nextPos) : nullptr;
        if (!element) {
            m_nextPos = 0;
            showTraceOver();
            return;
        }
        showElement(element);
        if (auto msg = std::dynamic_pointer_cast<repMessage>(element))
            Singletons::Get<mgrExecutionMgr>().ExecuteMessage(msg);
        // m_curPos has to take the shown position before findNextElement moves m_nextPos on, or
        // the next pass would hide the wrong element.
        m_curPos = m_nextPos;
        findNextElement();
        if (!continuesOver(*element))
            return;
    }
}

void mgrChartTraceMgr::GetLoopInfo(int loopID, int& curIteration, int& maxTimes) const
{
    // Both results are left untouched when the loop is not running, so the caller has to preset
    // them.
    for (const LoopEntry& entry : m_stack) {
        if (entry.LoopSubLSC && entry.LoopSubLSC->ID() == loopID) {
            curIteration = entry.Iteration;
            maxTimes = entry.MaxTimes;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Showing elements

std::shared_ptr<ILSCElement> mgrChartTraceMgr::elementAt(int displayOrder) const
{
    // Null for any order outside 1 to Elements(), so callers may ask for the position after the
    // last one.
    if (!m_lsc || displayOrder < 1 || displayOrder > m_lsc->Elements())
        return nullptr;
    return m_lsc->Element(displayOrder);
}

std::shared_ptr<IAppObject> mgrChartTraceMgr::messageObject(const repMessage& msg)
{
    const auto from = msg.FromInst();
    const auto to = msg.ToInst();
    repRepository& repository = Singletons::Get<repRepository>();
    // The sender shows the message unless it is the User or the Env; then the receiver does.
    // Without a sender the result is null, even when there is a receiver.
    const auto instance = from && repository.IsUserOrEnv(from->AppObjectID()) ? to : from;
    if (!instance || !repository.Application())
        return nullptr;
    return repository.Application()->GetGuiObjectByID(instance->AppObjectID());
}

void mgrChartTraceMgr::showElement(const std::shared_ptr<ILSCElement>& element)
{
    if (!element)
        return;
    Singletons::Get<mgrHighlightMgr>().HighlightElement(element, mgrHighlightMgr::kTraced);
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    switch (element->ElemKind()) {
    case ElementKind::Message: {
        const auto msg = std::dynamic_pointer_cast<repMessage>(element);
        if (!msg)
            break;
        // Only a GUI object can show a message: the User, the Env, the Clock
        // and internal objects are left as they are, and a method call has
        // no property to set (it is still played).
        if (const auto obj = messageObject(*msg)) {
            if (msg->MessageKind() == repMessage::kPropertyChange && msg->ToProperty())
                gui.SetGUIObject(*obj, *msg->ToProperty(), msg->MessageValue());
            gui.HighlightObject(*obj);
        }
        break;
    }
    case ElementKind::Condition: {
        repRepository& repository = Singletons::Get<repRepository>();
        for (int i = 1; i <= element->Instances(); ++i) {
            const auto instance = element->Instance(i);
            if (instance && repository.Application()) {
                if (const auto obj = repository.Application()->GetGuiObjectByID(instance->AppObjectID()))
                    gui.HighlightObject(*obj);
            }
        }
        break;
    }
    case ElementKind::Assignment:
        if (auto assignment = std::dynamic_pointer_cast<repAssignment>(element)) {
            // The value is computed again at the moment of the step, so that it reflects what
            // earlier steps have set, and is stored in the variable for later conditions and loop
            // counts.
            assignment->ReComputeValue();
            if (const auto variable = assignment->Variable())
                variable->SetValue(assignment->Value());
        }
        break;
    case ElementKind::IfThen:
        // The condition of an if-then is the element right after it and is shown together with it.
        // findNextElement accordingly goes two positions on when it holds.
        showElement(elementAt(element->DisplayOrder() + 1));
        break;
    default:
        break;
    }
}

// Takes back the highlighting showElement made, with the same step to the condition of an if-then.
// Property values and assigned variables are not put back.
void mgrChartTraceMgr::hideElement(const std::shared_ptr<ILSCElement>& element)
{
    if (!element)
        return;
    Singletons::Get<mgrHighlightMgr>().ClearElement(*element);
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    switch (element->ElemKind()) {
    case ElementKind::Message:
        if (auto msg = std::dynamic_pointer_cast<repMessage>(element)) {
            if (const auto obj = messageObject(*msg))
                gui.ClearObject(*obj);
            // Playing the message marked it as performed; the trace's
            // highlight alone shows where the trace stands.
            if (msg->Mark() != ExecMark::Rest) {
                msg->SetMark(ExecMark::Rest);
                if (m_lsc)
                    m_lsc->NotifyLSCUpdated();
            }
        }
        break;
    case ElementKind::Condition: {
        repRepository& repository = Singletons::Get<repRepository>();
        for (int i = 1; i <= element->Instances(); ++i) {
            const auto instance = element->Instance(i);
            if (instance && repository.Application()) {
                if (const auto obj = repository.Application()->GetGuiObjectByID(instance->AppObjectID()))
                    gui.ClearObject(*obj);
            }
        }
        break;
    }
    case ElementKind::IfThen:
        hideElement(elementAt(element->DisplayOrder() + 1));
        break;
    default:
        break;
    }
}

void mgrChartTraceMgr::showTraceOver()
{
    // The text depends on why the trace ended. The flag is cleared afterwards, so a later end is
    // not reported as a failed hot condition.
    Prompts::Get().MessageBox(m_hotConditionFailed ? HotFailedText() : TraceOverText(), MsgButtons::Ok,
                              MsgIcon::Warning, WarningCaption());
    m_hotConditionFailed = false;
}

// ---------------------------------------------------------------------------
// The next position

bool mgrChartTraceMgr::continuesOver(const ILSCElement& element) const
{
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    switch (element.ElemKind()) {
    // These elements carry nothing to look at or decide, so a step runs on past them whatever the
    // options say.
    case ElementKind::SubChartEnd:
    case ElementKind::PreChart:
    case ElementKind::Else:
        return true;
    case ElementKind::Assignment:
        return !options.PauseAtAssignments();
    case ElementKind::Condition:
    case ElementKind::IfThen:
        return !options.PauseAtConditions();
    default:
        return false;
    }
}

// Tells whether nothing but the owner's end marker follows the element. A construct counts by the
// row of its own end: with its end in row 8 and the owner's in row 9 it is the last. An element
// without an owner never is, which also stops the climb in leaveConstruct.
bool mgrChartTraceMgr::isLastInOwner(const ILSCElement& element)
{
    const auto owner = element.OwnerSubLSC();
    if (!owner || !owner->ChartEnd())
        return false;
    int row = element.Position();
    if (const auto* construct = dynamic_cast<const repSubLSC*>(&element)) {
        if (construct->ChartEnd())
            row = construct->ChartEnd()->Position();
    }
    return row == owner->ChartEnd()->Position() - 1;
}

bool mgrChartTraceMgr::insideLoop(const ILSCElement& element) const
{
    for (auto owner = element.OwnerSubLSC(); owner; owner = owner->OwnerSubLSC()) {
        if (traceIsLoop(*owner))
            return true;
    }
    return false;
}

int mgrChartTraceMgr::elementAfterConstruct(const repSubLSC& construct) const
{
    if (!construct.ChartEnd())
        return 0;
    // With the end marker at order 7 the next position is 8 if the chart has 9 elements, and 0 if
    // it has 7.
    const int next = construct.ChartEnd()->DisplayOrder() + 1;
    return next <= m_lsc->Elements() ? next : 0;
}

int mgrChartTraceMgr::continueAfter(const std::shared_ptr<repSubLSC>& construct) const
{
    if (!construct)
        return 0;
    // If the loop is still on top of the stack another iteration is due, and the trace returns to
    // the first element of its body. countIteration removes the entry of a finished loop, so that
    // one goes on after its end.
    if (traceIsLoop(*construct) && !m_stack.empty() && m_stack.back().LoopSubLSC
        && m_stack.back().LoopSubLSC->ID() == construct->ID())
        return construct->DisplayOrder() + 1;
    return elementAfterConstruct(*construct);
}

// Called when a body has been run through. True means the loop is done and its entry removed,
// false that it runs again. With MaxTimes 2 the first end raises Iteration to 2 and returns false;
// the second raises it to 3 and, if nobody is to be asked, returns true.
bool mgrChartTraceMgr::countIteration()
{
    if (m_stack.empty())
        return false;
    LoopEntry& top = m_stack.back();
    ++top.Iteration;
    if (top.Iteration <= top.MaxTimes)
        return false;
    int n = 0;
    bool askAgain = false;
    // The previous count is proposed again. An answer of 0 leaves the loop; any other starts a new
    // series at iteration 1.
    if (top.AskAgain)
        n = askLoopCount(kTraceLoopQuestion, true, top.MaxTimes, askAgain);
    if (n != 0) {
        LoopEntry& entry = m_stack.back();
        entry.MaxTimes = n;
        entry.AskAgain = askAgain;
        entry.Iteration = 1;
        return false;
    }
    m_stack.pop_back();
    return true;
}

// Finds the construct after which the trace goes on once the element is done, climbing as long as
// each construct is the last in its owner. The climb stops at a loop that runs again. Null means
// the element lies directly in the chart, in no construct.
std::shared_ptr<repSubLSC> mgrChartTraceMgr::leaveConstruct(const std::shared_ptr<ILSCElement>& element)
{
    if (!element)
        return nullptr;
    std::shared_ptr<repSubLSC> construct = LSCKind::IsSubLSCKind(element->Kind())
                                               ? std::dynamic_pointer_cast<repSubLSC>(element)
                                               : element->OwnerSubLSC();
    if (!construct)
        return nullptr;
    auto elsePart = [this](const std::shared_ptr<repSubLSC>& c) -> std::shared_ptr<repSubLSC> {
        return c->ElemKind() == ElementKind::IfThen ? m_lsc->GetElseSubLSC(*c) : nullptr;
    };
    // Leaving a then-part also skips its else part.
    if (auto e = elsePart(construct))
        construct = e;
    bool going = true;
    if (traceIsLoop(*construct) && !m_stack.empty())
        going = countIteration();
    while (going && isLastInOwner(*construct)) {
        // isLastInOwner has just held, so there is an owner. If it is a then-part, its else part
        // takes its place and is tested in turn; if it is a loop, its iteration is counted.
        construct = construct->OwnerSubLSC();
        if (auto e = elsePart(construct)) {
            construct = e;
            continue;
        }
        if (traceIsLoop(*construct))
            going = countIteration();
    }
    return construct;
}

bool mgrChartTraceMgr::conditionHolds(const repCondition& condition, const QString& question)
{
    switch (utlConditionHandler::EvaluateCondition(condition)) {
    case utlConditionHandler::kTrue:
        return true;
    case utlConditionHandler::kFalse:
        return false;
    // A condition that can be evaluated neither to true nor to false is put to the user.
    default:
        return askBoolean(question);
    }
}

int mgrChartTraceMgr::loopCount(const repSubLSC& loop, bool& askAgain)
{
    askAgain = false;
    const QString times = loop.LoopTimes().trimmed();
    if (const std::optional<int> n = traceCountOf(times))
        return *n;
    // A variable of the chart gives its value; one that holds no number is
    // asked for like "*" and "?".
    if (const auto variable = ChartHooks::Get().SymbolTable().GetVariableByName(*m_lsc, times)) {
        if (const std::optional<int> n = traceCountOf(variable->Value()))
            return *n;
    }
    // Only a count given by the user can set askAgain. A number or a variable's value leaves it
    // false, and such a loop ends without a question.
    return askLoopCount(kTraceLoopQuestion, false, 1, askAgain);
}

void mgrChartTraceMgr::findNextElement()
{
    const auto element = elementAt(m_nextPos);
    if (!element) {
        m_nextPos = 0;
        return;
    }
    if (element->ElemKind() == ElementKind::Condition) {
        const auto condition = std::dynamic_pointer_cast<repCondition>(element);
        // A condition that holds falls through to the tests below, like an element without a
        // decision. A failed cold one leaves its construct, and directly in the chart there is
        // none, so the trace ends. A failed hot one ends the trace and sets the flag for the final
        // message.
        if (condition && !conditionHolds(*condition, QStringLiteral("Does the Condition hold ?"))) {
            if (condition->Temperature() == Temperature::Cold) {
                const auto construct = leaveConstruct(element);
                m_nextPos = construct ? elementAfterConstruct(*construct) : 0;
            } else {
                m_hotConditionFailed = true;
                m_nextPos = 0;
            }
            return;
        }
    }
    // A step meets an end marker only where a body is empty (a then-part
    // of its condition alone, a loop without elements) or where Trace from
    // Cursor starts: the body is done, as after its last element, so an
    // if-then's else part is skipped and a loop counts its iteration.
    if (element->ElemKind() == ElementKind::SubChartEnd) {
        if (const auto construct = element->OwnerSubLSC()) {
            m_nextPos = continueAfter(leaveConstruct(construct));
            return;
        }
    }
    // Constructs are kept out of this test because one that is last in its owner still has to be
    // entered first.
    if (!LSCKind::IsSubLSCKind(element->Kind()) && isLastInOwner(*element)) {
        m_nextPos = continueAfter(leaveConstruct(element));
        return;
    }
    switch (element->ElemKind()) {
    case ElementKind::IfThen: {
        const auto ifThen = std::dynamic_pointer_cast<repSubLSC>(element);
        const auto ifCondition = std::dynamic_pointer_cast<repCondition>(elementAt(m_nextPos + 1));
        const bool holds = !ifCondition || conditionHolds(*ifCondition, QStringLiteral("Does the If-Condition hold ?"));
        if (holds) {
            // Passes the if-then and its condition: from 5, with the condition at 6, to 7. If the
            // then-part is empty, 7 is its end marker, which the branch above handles in the next
            // pass.
            m_nextPos += 2;
            if (m_nextPos > m_lsc->Elements())
                m_nextPos = 0;
        } else if (const auto elsePart = m_lsc->GetElseSubLSC(*ifThen)) {
            m_nextPos = elsePart->DisplayOrder();
        } else if (!isLastInOwner(*ifThen)) {
            m_nextPos = elementAfterConstruct(*ifThen);
        } else {
            m_nextPos = continueAfter(leaveConstruct(ifThen));
        }
        return;
    }
    case ElementKind::SubChart: {
        const auto loop = std::dynamic_pointer_cast<repSubLSC>(element);
        bool askAgain = false;
        const int n = loopCount(*loop, askAgain);
        if (n > 0) {
            m_stack.push_back({loop, n, 1, askAgain});
            ++m_nextPos;
        } else {
            // A loop that runs no times still gets an entry, because leaveConstruct counts an
            // iteration and needs one to remove. Iteration becomes 2, above the maximum of 0, so
            // the entry goes at once and the trace continues behind the loop.
            m_stack.push_back({loop, 0, 1, false});
            m_nextPos = continueAfter(leaveConstruct(loop));
        }
        return;
    }
    default:
        ++m_nextPos;
        if (m_nextPos > m_lsc->Elements())
            m_nextPos = 0;
        return;
    }
}

// ---------------------------------------------------------------------------
// Questions

bool mgrChartTraceMgr::askBoolean(const QString& text)
{
    clsUserCallQuestion question;
    question.PopupBooleanQuestion(text);
    IChartTraceWindow* window = Window();
    if (window) {
        // The state is set before the position is read, because the window grows in it to make the
        // question's place. It stops being topmost while the question shows, so as not to cover
        // it, and both are undone afterwards.
        window->SetQuestionState(true);
        question.Locate(window->QTop(), window->QLeft());
        window->SetTopMost(false);
    }
    question.Show();
    if (window) {
        window->SetTopMost(true);
        window->SetQuestionState(false);
    }
    return question.GetBooleanResult();
}

int mgrChartTraceMgr::askLoopCount(const QString& text, bool askAgainPreset, int proposed, bool& askAgain)
{
    clsUserCallQuestion question;
    question.PopupQuantitiveQuestion(text);
    IChartTraceWindow* window = Window();
    if (window) {
        window->SetQuestionState(true);
        question.Locate(window->QTop(), window->QLeft());
    }
    // A proposal of 0 or less becomes 1, with asking again switched off.
    if (proposed <= 0)
        question.SetLoopInfo(false, 1);
    else
        question.SetLoopInfo(askAgainPreset, proposed);
    if (window)
        window->SetTopMost(false);
    question.Show();
    if (window) {
        window->SetTopMost(true);
        window->SetQuestionState(false);
    }
    askAgain = question.ShouldAskAgain();
    // An answer that is no number counts as 0, which both callers treat as not running the loop
    // any further.
    return traceCountOf(question.GetQuantitiveResult()).value_or(0);
}

} // namespace korrin
