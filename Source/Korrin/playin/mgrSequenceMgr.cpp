/*
 * Turns the user's actions on the application into elements of the chart that play-in records
 * into. Signals from the GUI, the object map and the clock first pass IgnoreEvent, then either
 * become a message at once or open a property menu, whose choice returns through
 * ObjectPropertySet. The instances at both ends of a message are put into the chart before it is
 * built, and PlaceRecordedElement then adds it and fits it into the innermost open construct. The
 * Insert commands open and close those constructs on the stack of mgrSubLSCMgr. Menus and dialogs
 * are reached through static hooks, and one left unset is skipped.
 */
#include "mgrSequenceMgr.h"

#include "runs/clsEventLog.h"
#include "mgrSubLSCMgr.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repFunctionInfo.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "application/utlAppMgrUtils.h"
#include "diagram/mgrHighlightMgr.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/clsCursor.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "application/mgrClockMgr.h"
#include "core/IChartSeam.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "utlAssignmentHandler.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

// The hooks belong to no manager object, so they stay installed when mgrSequenceMgr is released
// and made again. Each starts empty and is tested before it is called.
struct SequenceHooks {
    mgrSequenceMgr::PlayInStopper playInStopper;
    mgrSequenceMgr::PropertyMenuOpener propertyMenu;
    mgrSequenceMgr::ConditionCreator conditionCreator;
    mgrSequenceMgr::ConditionModeQuery conditionMode;
    mgrSequenceMgr::MethodCallStarter methodCall;
    mgrSequenceMgr::TimedConditionCreator timedCondition;
};

SequenceHooks& sequenceHooks()
{
    // Built on the first call, so a hook can be installed before any mgrSequenceMgr exists.
    static SequenceHooks hooks;
    return hooks;
}

void warn(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

} // namespace

// The signal connections end by themselves when this object is destroyed. The chart source set at
// the end is a plain callback, which the destructor has to remove.
mgrSequenceMgr::mgrSequenceMgr()
{
    // Subscribing creates the three managers.
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    connect(&gui, &mgrGuiMgr::ObjectRightClicked, this, &mgrSequenceMgr::mGUIMgr_ObjectRightClicked);
    connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, this,
            &mgrSequenceMgr::mObjMapMgr_ObjectRightClicked);
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    connect(&clock, &mgrClockMgr::ClockTicked, this, &mgrSequenceMgr::mClockMgr_ClockTick);
    connect(&clock, &mgrClockMgr::ClockRightClicked, this, &mgrSequenceMgr::mClockMgr_ClockRightClicked);
    // The work state's area colour and its redraw on a change of mode look
    // at the chart play-in records into.
    mgrEnvironmentMgr::SetCurrentChartSource([this] { return m_currentLSC; });
}

mgrSequenceMgr::~mgrSequenceMgr()
{
    // The installed callback captures this object; left in place, it would read m_currentLSC after
    // the object is gone.
    mgrEnvironmentMgr::SetCurrentChartSource(nullptr);
}

void mgrSequenceMgr::InstallChartHooks()
{
    // Each hook looks its manager up when it is called and keeps no reference, so it follows a
    // manager that was released and created again.
    ChartHooks& hooks = ChartHooks::Get();
    hooks.CurrentSubLSC = [] { return Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC(); };
    hooks.IsSubLSCActive = [](const repSubLSC& construct) {
        return Singletons::Get<mgrSubLSCMgr>().IsActive(construct);
    };
    hooks.EditingTemperature = [] {
        // The model is given two temperatures only: whatever the environment reports other than
        // Hot is passed on as Cold.
        return Singletons::Get<mgrEnvironmentMgr>().GetTemp() == Temperature::Hot ? Temperature::Hot : Temperature::Cold;
    };
    hooks.SymbolicMode = [] { return Singletons::Get<mgrEnvironmentMgr>().SymbolicMode(); };
    hooks.AskBeforeAddInstance = [] { return Singletons::Get<mgrOptionsMgr>().Options().AskBeforeAddInstance(); };
}

void mgrSequenceMgr::SetPlayInStopper(PlayInStopper stopper)
{
    sequenceHooks().playInStopper = std::move(stopper);
}

void mgrSequenceMgr::SetPropertyMenuOpener(PropertyMenuOpener opener)
{
    sequenceHooks().propertyMenu = std::move(opener);
}

void mgrSequenceMgr::SetConditionCreator(ConditionCreator creator)
{
    sequenceHooks().conditionCreator = std::move(creator);
}

void mgrSequenceMgr::SetConditionModeQuery(ConditionModeQuery query)
{
    sequenceHooks().conditionMode = std::move(query);
}

void mgrSequenceMgr::SetMethodCallStarter(MethodCallStarter starter)
{
    sequenceHooks().methodCall = std::move(starter);
}

void mgrSequenceMgr::SetTimedConditionCreator(TimedConditionCreator creator)
{
    sequenceHooks().timedCondition = std::move(creator);
}

// ---------------------------------------------------------------------------
// Current chart and cursor

void mgrSequenceMgr::SetCurrentLSC(std::shared_ptr<IChartSeam> lsc)
{
    // A null chart is accepted: with no chart in `now` the loop below closes nothing, and the
    // highlight manager is left without a chart.
    m_currentLSC = std::move(lsc);
    // What play-in keeps open in another chart is closed there: nothing
    // recorded into this chart may go into it. Play-out's windows of copies
    // leave it for play-in.
    const auto now = LSCChartSeam::ChartOf(m_currentLSC);
    mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
    const bool playOut = Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayOut;
    QString closed;
    QString where;
    int count = 0;
    // Pops from the innermost construct outwards and stops at the first one rooted in the new
    // chart, which stays open with those around it. With two constructs open in chart A and a
    // change to chart B, both are popped and count ends at 2. The old chart is notified after each
    // pop, so it redraws with the construct already closed.
    while (now && !playOut && constructs.SubLSCLevel() > 0) {
        const auto open = constructs.CurrentSubLSC();
        repLSC* root = open ? open->RootLSC() : nullptr;
        if (root == now.get())
            break;
        closed = constructs.ConstructName(*open);
        where = root ? root->Name() : QString();
        ++count;
        constructs.PopSubLSC();
        if (root)
            root->NotifyLSCUpdated();
    }
    Singletons::Get<mgrHighlightMgr>().SetLSC(now);
    // One closed construct is named in the notice, several are summed up under the chart of the
    // last one popped. The count stays 0 during play-out or when nothing had to close, and then no
    // notice appears. A count above 0 also means that `now` is set, because the loop requires it.
    if (count == 1)
        Prompts::Information(QStringLiteral("The %1 play-in was recording into in %2 was closed: play-in now records "
                                            "into %3.")
                                 .arg(closed, where, now->Name()),
                             OperationHolds::NoticeTitle());
    else if (count > 1)
        Prompts::Information(QStringLiteral("The constructs play-in was recording into in %1 were closed: play-in now "
                                            "records into %2.")
                                 .arg(where, now->Name()),
                             OperationHolds::NoticeTitle());
}

OperationHold::Held mgrSequenceMgr::HeldIn(const repLSC& lsc) const
{
    Held held;
    // The chart counts as held only while play-in is running. It is compared by address, so
    // another chart of the same name does not match.
    held.chart = Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayIn && chart().get() == &lsc;
    return held;
}

QString mgrSequenceMgr::Release(const repLSC&, const Held& lost)
{
    // Works from the answer HeldIn gave earlier; an empty text tells the caller that nothing was
    // lost here.
    if (!lost.chart)
        return QString();
    // Nothing is recorded into the chart any more: its constructs and the
    // chart itself are let go, and play-in ends.
    Singletons::Get<mgrSubLSCMgr>().ForgetAll();
    // The constructs, the chart and the highlight are dropped before the stopper runs, so whatever
    // it triggers no longer finds the deleted chart as the current one.
    m_currentLSC.reset();
    Singletons::Get<mgrHighlightMgr>().SetLSC(nullptr);
    if (const PlayInStopper& stop = sequenceHooks().playInStopper)
        stop();
    // The mode is read again because the stopper may already have ended play-in; idle is set only
    // if it has not.
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayIn)
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kIdle);
    return QStringLiteral("The chart play-in was recording into was deleted: play-in stopped.");
}

void mgrSequenceMgr::SetShowCursor(bool show)
{
    m_showCursor = show;
    if (m_currentLSC)
        m_currentLSC->NotifyLSCUpdated();
}

std::shared_ptr<repLSC> mgrSequenceMgr::chart() const
{
    // Unwraps the seam into the model's chart. Callers keep the result in a local, which holds the
    // chart alive and the same for the whole call, even if a dialog makes another chart current
    // meanwhile.
    return LSCChartSeam::ChartOf(m_currentLSC);
}

// ---------------------------------------------------------------------------
// The ignore rule and instances

bool mgrSequenceMgr::IgnoreEvent() const
{
    // True means that the event must not be recorded. Recording needs play-in mode with none of
    // the condition, assignment, method call and initial configuration modes on; without a
    // condition hook, the condition mode counts as off.
    const mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    if (env.PlayMode() != mgrEnvironmentMgr::kPlayIn)
        return true;
    if (const auto& conditionMode = sequenceHooks().conditionMode; conditionMode && conditionMode())
        return true;
    return env.AssignmentMode() || env.MethodCallMode() || env.InitConfMode();
}

bool mgrSequenceMgr::AddRelevantInstances(const IAppObject& obj)
{
    // Returns true when the chart has the instance afterwards, whether it was there before or was
    // added now. On false the user has already been warned, so callers just stop.
    const auto lsc = chart();
    if (lsc && lsc->AddInstanceIfMissing(obj))
        return true;
    warn(QStringLiteral("Program Error in adding an instance!"));
    return false;
}

// ---------------------------------------------------------------------------
// Recording

void mgrSequenceMgr::mGUIMgr_ObjectChanged(const std::shared_ptr<IAppObject>& obj,
                                           const std::shared_ptr<repProperty>& prop, const QString& value)
{
    if (IgnoreEvent() || !obj || !prop || !chart())
        return;
    // A chart that does not get an instance the message needs records
    // nothing: no element and no variable.
    if (!AddRelevantInstances(*Singletons::Get<repRepository>().User()))
        return;
    // The user's instance was added above because recordObjectChange ensures only the object's
    // and, for an external change, the environment's. Passing false for external makes the user
    // the sender and leaves the object's value untouched.
    recordObjectChange(obj, prop, kValue, value, nullptr, nullptr, false);
}

// Works out the text of a message and the variable it carries. A plain value such as "5" gives the
// text "5" and a new variable of the chart holding "5" with the property's type. A given variable
// supplies its own value as text. Any other kind is taken as a function, whose result is the text
// and which has no variable. False is returned only when no new variable could be made; a missing
// variable or function gives an empty text and true.
bool mgrSequenceMgr::valueAndVariable(repLSC& lsc, const repProperty& prop, int kind, const QString& value,
                                      const std::shared_ptr<repVariable>& given,
                                      const std::shared_ptr<repFunctionInfo>& funcInfo, QString& text,
                                      std::shared_ptr<repVariable>& variable) const
{
    variable.reset();
    if (kind == kValue) {
        text = value;
        variable = ChartHooks::Get().SymbolTable().GetNewVariable(lsc);
        if (!variable)
            return false;
        variable->SetValue(text);
        variable->SetAppType(prop.AppType());
    } else if (kind == kVariable) {
        variable = given;
        text = given ? given->Value() : QString();
    } else {
        text = funcInfo ? funcInfo->ApplyFunction() : QString();
    }
    return true;
}

// Records a change that arrives at the object, from the user or, when external, from the
// environment. ObjectPropertySet records the opposite direction, where the object is the sender.
void mgrSequenceMgr::recordObjectChange(const std::shared_ptr<IAppObject>& obj,
                                        const std::shared_ptr<repProperty>& prop, int kind, const QString& value,
                                        const std::shared_ptr<repVariable>& variable,
                                        const std::shared_ptr<repFunctionInfo>& funcInfo, bool external)
{
    const auto lsc = chart();
    if (!lsc || !obj || !prop)
        return;
    repRepository& repository = Singletons::Get<repRepository>();
    // Instances come before the value, so a refused instance leaves no unused variable behind.
    if (!AddRelevantInstances(*obj))
        return;
    if (external && !AddRelevantInstances(*repository.Env()))
        return;

    QString text;
    std::shared_ptr<repVariable> holder;
    if (!valueAndVariable(*lsc, *prop, kind, value, variable, funcInfo, text, holder))
        return;
    clsEventLog::AddEvent(QStringLiteral("Env"), obj->strName(), QStringLiteral("Changed(") + text + QLatin1Char(')'));

    const auto from = lsc->GetInstanceByAppObjID(external ? repository.Env()->ID() : repository.User()->ID());
    const auto to = lsc->GetInstanceByAppObjID(obj->ID());
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(*lsc, repMessage::kPropertyChange, from, to, prop, text);
    msg->SetVariable(holder);
    msg->SetFuncInfo(kind == kFunction ? funcInfo : nullptr);
    PlaceRecordedElement(msg, msg->Forbidden());

    // An external change was only chosen in the menu, so the object receives its value here. A
    // change made by the user is not written back.
    if (external)
        utlAppMgrUtils().SetObjValue(*obj, *prop, text);
}

// The last step for messages, assignments and timed conditions. The chart is read again here, so a
// caller that waited for a dialog has to check first that its chart is still current.
void mgrSequenceMgr::PlaceRecordedElement(const std::shared_ptr<ILSCElement>& element, bool forbidden)
{
    const auto lsc = chart();
    if (!lsc || !element)
        return;
    // The innermost construct takes over the element's instances and grows by one before the
    // element is added. It is not compared with the chart here; outside play-out, SetCurrentLSC
    // has closed the constructs of other charts.
    mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
    if (constructs.SubLSCLevel() > 0) {
        const auto current = constructs.CurrentSubLSC();
        current->AddElemInstances(*element);
        current->EnlargeSubLSC(1);
        // The owner is set here for assignments and conditions only, not for messages.
        if (element->ElemKind() == ElementKind::Assignment || element->ElemKind() == ElementKind::Condition)
            element->SetOwnerSubLSC(current);
    }
    if (forbidden)
        lsc->AddForbidden(element, true);
    else
        lsc->AddElement(element, true);
}

void mgrSequenceMgr::mClockMgr_ClockTick()
{
    const auto lsc = chart();
    if (IgnoreEvent() || !lsc)
        return;
    const auto clock = Singletons::Get<repRepository>().Clock();
    // A tick is recorded as a change of the clock's property 1; a clock without it records
    // nothing.
    const auto prop = clock->AppProperty(1);
    if (!prop || !AddRelevantInstances(*clock))
        return;
    const auto variable = ChartHooks::Get().SymbolTable().GetNewVariable(*lsc);
    if (!variable)
        return;
    const QString tick = QStringLiteral("Tick");
    variable->SetValue(tick);
    variable->SetAppType(prop->AppType());
    // The clock is both sender and receiver, so one instance is enough and the message is a self
    // message.
    const auto inst = lsc->GetInstanceByAppObjID(clock->ID());
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(*lsc, repMessage::kPropertyChange, inst, inst, prop, tick);
    msg->SetVariable(variable);
    PlaceRecordedElement(msg, msg->Forbidden());
}

void mgrSequenceMgr::EndMethodMessage(const std::shared_ptr<repMessage>& msg)
{
    if (msg)
        PlaceRecordedElement(msg, msg->Forbidden());
    // Cleared also when msg is null, so a method call that ends without a message does not leave
    // the flag set by ObjectCalls behind.
    m_methodCall = false;
}

// ---------------------------------------------------------------------------
// Right clicks and menu choices

PropertyMenuRequest mgrSequenceMgr::ObjectMenuSettings()
{
    PropertyMenuRequest request;
    request.WithValue = true;
    request.EnableProps = true;
    request.EnableRef = true;
    request.EnableStore = true;
    request.EnableEnv = true;
    request.EnableCall = true;
    return request;
}

PropertyMenuRequest mgrSequenceMgr::ClockMenuSettings()
{
    // Only storing is switched on for the clock; the other settings keep their defaults, and no
    // value is asked for as it is for objects.
    PropertyMenuRequest request;
    request.EnableStore = true;
    return request;
}

void mgrSequenceMgr::openMenu(const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& request)
{
    // Passing this object registers it as the caller, so the choice comes back later through
    // ObjectPropertySet. Without an opener a right click has no effect.
    if (const auto& opener = sequenceHooks().propertyMenu)
        opener(*this, obj, request);
}

void mgrSequenceMgr::mGUIMgr_ObjectRightClicked(const std::shared_ptr<IAppObject>& obj)
{
    if (IgnoreEvent() || !obj)
        return;
    openMenu(obj, ObjectMenuSettings());
}

void mgrSequenceMgr::mObjMapMgr_ObjectRightClicked(const QString& objectId)
{
    if (IgnoreEvent())
        return;
    const auto application = Singletons::Get<repRepository>().Application();
    // The object map reports an ID, not an object. Without an application, or when the lookup
    // finds no object, no menu opens.
    const std::shared_ptr<IAppObject> obj = application ? application->GetIntObjectByID(objectId) : nullptr;
    if (obj)
        openMenu(obj, ObjectMenuSettings());
}

void mgrSequenceMgr::mClockMgr_ClockRightClicked()
{
    if (IgnoreEvent())
        return;
    openMenu(Singletons::Get<repRepository>().Clock(), ClockMenuSettings());
}

// Receives the menu's choice and sorts it by changeType and kind. External changes leave first,
// because recordObjectChange adds its own instances. What remains is an assignment, a time
// constraint or a change that starts at the object.
void mgrSequenceMgr::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj,
                                       const std::shared_ptr<repProperty>& prop, int kind, const QString& value,
                                       const std::shared_ptr<repVariable>& variable,
                                       const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType)
{
    const auto lsc = chart();
    if (!lsc || !obj)
        return;
    if (changeType == kExternalChange) {
        recordObjectChange(obj, prop, kind, value, variable, funcInfo, true);
        return;
    }
    // Tested before any instance is added, so a refused assignment leaves the chart as it was.
    if ((kind == kStoreProperty || kind == kStoreTime) && lsc->Cursor()->IsForbidden()) {
        // An assignment made for a place in the forbidden list would land at
        // that place of the element list.
        warn(QStringLiteral("Assignments are not allowed in the forbidden area!"));
        return;
    }
    if (!AddRelevantInstances(*obj))
        return;

    switch (kind) {
    case kStoreProperty:
    case kStoreTime: {
        utlAssignmentHandler handler;
        const auto assignment = kind == kStoreProperty ? handler.CreatePropertyAssignment(lsc, obj, prop)
                                                       : handler.CreateTimeAssignment(lsc, obj);
        if (!assignment)
            return;
        // The instance must be in the assignment before it is placed, since PlaceRecordedElement
        // hands the element's instances on to the open construct.
        assignment->AddInstance(lsc->GetInstanceByAppObjID(obj->ID()));
        // False is right for both kinds: a cursor in the forbidden area was turned away above.
        PlaceRecordedElement(assignment, false);
        return;
    }
    case kTimeConstraint: {
        const auto& creator = sequenceHooks().timedCondition;
        const auto condition = creator ? creator(obj, *lsc) : nullptr;
        // The creator waits for its dialog; a condition made for a chart
        // that is no longer play-in's goes nowhere rather than elsewhere.
        if (condition && chart() == lsc)
            PlaceRecordedElement(condition, condition->Forbidden());
        return;
    }
    case kValue:
    case kFunction:
    case kVariable:
        break;
    default:
        return;
    }
    // Only the value, function and variable kinds need a property; storing the time and the time
    // constraint work without one and have returned by now.
    if (!prop)
        return;

    QString text;
    std::shared_ptr<repVariable> holder;
    if (!valueAndVariable(*lsc, *prop, kind, value, variable, funcInfo, text, holder))
        return;
    clsEventLog::AddEvent(obj->strName(), QStringLiteral("Env"), QStringLiteral("Changed(") + text + QLatin1Char(')'));
    utlAppMgrUtils().SetObjValue(*obj, *prop, text);

    repRepository& repository = Singletons::Get<repRepository>();
    const auto from = lsc->GetInstanceByAppObjID(obj->ID());
    std::shared_ptr<repInstance> to;
    // The property decides who receives the message: the object itself, the environment or, in the
    // remaining cases, the user. The object's own instance is in the chart already, so only the
    // other two are added here.
    switch (prop->Affects()) {
    case affects::kSelf:
        to = from;
        break;
    case affects::kEnv:
        if (!AddRelevantInstances(*repository.Env()))
            return;
        to = lsc->GetInstanceByAppObjID(repository.Env()->ID());
        break;
    default:
        if (!AddRelevantInstances(*repository.User()))
            return;
        to = lsc->GetInstanceByAppObjID(repository.User()->ID());
        break;
    }
    auto msg = std::make_shared<repMessage>();
    msg->InitSelf(*lsc, repMessage::kPropertyChange, from, to, prop, text);
    msg->SetVariable(holder);
    msg->SetFuncInfo(kind == kFunction ? funcInfo : nullptr);
    PlaceRecordedElement(msg, msg->Forbidden());
}

// Choosing a method in the menu records nothing; method calls are recorded through ObjectCalls and
// EndMethodMessage.
void mgrSequenceMgr::ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>&) {}

void mgrSequenceMgr::ObjectCalls(const std::shared_ptr<IAppObject>& obj)
{
    const auto lsc = chart();
    const auto& starter = sequenceHooks().methodCall;
    if (!obj || !lsc || !starter)
        return;
    // Set before the starter runs: if the call ended within the starter, a flag set afterwards
    // would undo the clearing in EndMethodMessage.
    m_methodCall = true;
    starter(obj, *lsc);
}

// ---------------------------------------------------------------------------
// Insert commands

bool mgrSequenceMgr::refuseInForbidden(const QString& text) const
{
    // True means that the user was warned and the command must stop. Without a chart the answer is
    // false, so the insert commands test the chart themselves first.
    const auto lsc = chart();
    if (!lsc || !lsc->Cursor()->IsForbidden())
        return false;
    warn(text);
    return true;
}

// Prepares a construct and its end but does not put them into the chart. The caller pushes it onto
// the stack and then adds it.
std::shared_ptr<repSubLSC> mgrSequenceMgr::newConstruct(repLSC& lsc, int kind) const
{
    auto construct = repSubLSC::New();
    // The chart is passed as a plain pointer, so the construct does not keep it alive. Later
    // checks compare this pointer to tell which chart a construct belongs to.
    construct->SetRootLSC(&lsc);
    construct->SetKind(kind);
    construct->SetID(lsc.GetNewElemID());
    construct->SetDisplayOrder(lsc.GetNextDisplayOrder());
    construct->SetPosition(lsc.GetNextPosition(kind));
    // An if part's end starts on its own row (its condition moves it down);
    // an else part, a loop and a subchart begin one row high and empty.
    const auto end = construct->ChartEnd();
    end->SetPosition(kind == LSCKind::IfThen ? construct->Position() : construct->Position() + 1);
    // The end follows its start directly in display order. For a construct with order 7 at
    // position 4, the end gets order 8; its position is 4 for an if part and 5 for the other
    // kinds.
    end->SetDisplayOrder(construct->DisplayOrder() + 1);
    return construct;
}

void mgrSequenceMgr::InsertAssertion()
{
    if (!chart())
        return;
    // The forbidden area is not refused here, because SetCreatedCondition can put a condition into
    // the forbidden list.
    if (const auto& creator = sequenceHooks().conditionCreator)
        creator();
}

void mgrSequenceMgr::InsertIfThen()
{
    const auto lsc = chart();
    if (!lsc || refuseInForbidden(QStringLiteral("If-Then is not allowed in the forbidden area!")))
        return;
    const auto ifPart = newConstruct(*lsc, LSCKind::IfThen);
    // Pushed before it is added, so a refused push leaves the chart without the new part. The
    // condition is asked for last, when the if part is already open and can grow by it.
    if (!Singletons::Get<mgrSubLSCMgr>().PushSubLSC(ifPart))
        return;
    lsc->AddElement(ifPart, true);
    if (const auto& creator = sequenceHooks().conditionCreator)
        creator();
}

void mgrSequenceMgr::SetCreatedCondition(const std::shared_ptr<repCondition>& condition)
{
    if (!condition)
        return;
    // The condition goes into the chart it was made for, also when another
    // chart became current while it was being edited.
    repLSC* lsc = condition->RootLSC() ? condition->RootLSC() : chart().get();
    if (!lsc)
        return;
    // The open construct grows only if it lies in the condition's own chart. Otherwise a condition
    // finished late would stretch a construct of the chart that is current by then.
    const auto current = Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC();
    if (current && current->RootLSC() == lsc)
        current->EnlargeSubLSC(1);
    if (condition->Forbidden())
        lsc->AddForbidden(condition, true);
    else
        lsc->AddElement(condition, true);
}

void mgrSequenceMgr::InsertIfElse()
{
    const auto lsc = chart();
    if (!lsc || refuseInForbidden(QStringLiteral("If-Then is not allowed in the forbidden area!")))
        return;
    mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
    const auto ifPart = constructs.CurrentSubLSC();
    // An else part needs an if part of this chart as the innermost open construct; with a loop
    // still open inside the if part, the command does nothing.
    if (!ifPart || ifPart->ElemKind() != ElementKind::IfThen || ifPart->RootLSC() != lsc.get())
        return;
    constructs.PopSubLSC();
    // Made after the if part's end got its ID and place.
    const auto elsePart = newConstruct(*lsc, LSCKind::Else);
    // The else part is a sibling of the if part, not nested in it: it points back to the if part
    // and shares its owner.
    elsePart->SetPrevBrotherLSC(ifPart);
    elsePart->SetOwnerSubLSC(ifPart->OwnerSubLSC());
    if (!constructs.PushSubLSC(elsePart))
        return;
    lsc->AddElement(elsePart, true);
}

void mgrSequenceMgr::EndIfThen()
{
    // Closes the innermost construct whatever its kind, which is why EndLoop can use the same
    // code. The redraw comes after the pop and shows the construct closed.
    Singletons::Get<mgrSubLSCMgr>().PopSubLSC();
    if (const auto lsc = chart())
        lsc->NotifyLSCUpdated();
}

void mgrSequenceMgr::EndLoop()
{
    EndIfThen();
}

void mgrSequenceMgr::InsertLoop(bool asSubchart)
{
    const auto lsc = chart();
    if (!lsc || refuseInForbidden(QStringLiteral("Subcharts are not allowed in the forbidden area!")))
        return;
    const auto loop = newConstruct(*lsc, LSCKind::SubChart);
    // A loop and a plain subchart are the same kind of construct; they differ in this flag and in
    // the loop count, "1" for a subchart and "*" for a loop.
    loop->SetIsSubchart(asSubchart);
    loop->SetLoopTimes(asSubchart ? QStringLiteral("1") : QStringLiteral("*"));
    if (!Singletons::Get<mgrSubLSCMgr>().PushSubLSC(loop))
        return;
    lsc->AddElement(loop, true);
}

void mgrSequenceMgr::InsertPreChart()
{
    const auto lsc = chart();
    if (!lsc)
        return;
    // A chart gets its prechart once; repeating the command only moves the cursor back into it.
    if (!lsc->PreChart())
        lsc->AddPreChart();
    const auto preChart = lsc->PreChart();
    if (!preChart)
        return;
    lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // The cursor takes the display order of the prechart's end together with the "before"
    // position, so recording goes on inside the prechart, ahead of its end. The order is read
    // after the prechart has been added.
    lsc->Cursor()->SetDisplayOrder(preChart->ChartEnd()->DisplayOrder());
    lsc->NotifyLSCUpdated();
}

void mgrSequenceMgr::MoveToMainChart()
{
    if (const auto lsc = chart()) {
        // The end of the main chart needs no display order, unlike the place inside the prechart.
        lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        lsc->NotifyLSCUpdated();
    }
}

void mgrSequenceMgr::MoveToForbidden()
{
    if (const auto lsc = chart()) {
        // With the cursor here, assignments, if parts, loops and subcharts are refused until it is
        // moved out of the forbidden area again.
        lsc->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        lsc->NotifyLSCUpdated();
    }
}

void mgrSequenceMgr::InsertAssignment()
{
    // The area is checked when the command starts, and the handler is given the chart that is
    // current at that moment.
    const auto lsc = chart();
    if (!lsc || refuseInForbidden(QStringLiteral("Assignments are not allowed in the forbidden area!")))
        return;
    // The dialog holds the handler until it finishes.
    std::make_shared<utlAssignmentHandler>()->AddFunctionalAssignment(lsc);
}

} // namespace korrin
