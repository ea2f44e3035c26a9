#include "utlForbiddenHandler.h"

#include "clsLSCCut.h"
#include "clsVarBindings.h"
#include "model/utlConditionHandler.h"
#include "utlLSCHandler.h"

#include "PromptService.h"
#include "core/Singletons.h"
#include "diagram/mgrDiagramListener.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/IForbidden.h"
#include "model/IThermal.h"
#include "model/IgrpElem.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"
#include "model/TextKeys.h"

#include "application/IAppObject.h"
#include "application/repAppObjectBase.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>

namespace korrin {

namespace {

// The first location of kind prechart end on the instance's lifeline.
std::shared_ptr<repInstLocation> forbiddenPrechartEnd(const repInstance& inst)
{
    for (int i = 1; i <= inst.Locations(); ++i) {
        auto loc = inst.Location(i);
        if (loc && loc->LocationKind() == repInstLocation::kPreChartEnd)
            return loc;
    }
    return nullptr;
}

int forbiddenTemperature(const ILSCElement& elem)
{
    const auto* thermal = dynamic_cast<const IThermal*>(&elem);
    return thermal ? thermal->Temperature() : 0;
}

int forbiddenScopeOf(const ILSCElement& elem)
{
    const auto* forbidden = dynamic_cast<const IForbidden*>(&elem);
    return forbidden ? forbidden->ForbiddenScope() : 0;
}

// Whether `candidate` replaces `current` as the strongestForbidden hit.
bool isStrongerForbidden(const ILSCElement& current, const ILSCElement& candidate)
{
    const int t1 = forbiddenTemperature(current);
    const int t2 = forbiddenTemperature(candidate);
    if (t1 == Temperature::Hot && t2 == Temperature::Cold)
        return false;
    if (t1 == Temperature::Cold && t2 == Temperature::Hot)
        return true;
    return forbiddenScopeOf(candidate) < forbiddenScopeOf(current);
}

template <class T>
std::shared_ptr<T> strongestForbidden(const std::vector<std::shared_ptr<T>>& hits)
{
    std::shared_ptr<T> result;
    for (const auto& hit : hits) {
        if (!result || isStrongerForbidden(*result, *hit))
            result = hit;
    }
    return result;
}

// Whether every variable of the condition's sections is bound (a missing
// one is passed over) and every instance of the condition is concrete. The
// sections' variables are read in place, section by section, in the order
// the condition numbers them.
bool isForbiddenCondBound(const repCondition& condition, utlConditionHandler::KeptReads* reads)
{
    if (const auto& expression = condition.Expression()) {
        for (const auto& section : expression->SectionList()) {
            const int count = section ? section->Variables() : 0;
            // Whether a variable is bound is not kept track of.
            if (count > 0 && reads)
                reads->steady = false;
            for (int v = 1; v <= count; ++v) {
                const auto variable = section->Variable(v);
                if (variable && !variable->IsBound())
                    return false;
            }
        }
    }
    // The instances are read through their links, without taking shares.
    for (int i = 1; i <= condition.Instances(); ++i) {
        const repInstance* inst = condition.InstanceAt(i);
        if (inst && inst->Symbolic())
            return false;
    }
    return true;
}

// " * " where the message introduces the variable into its chart, else its
// name.
QString forbiddenVariableLabel(const repMessage& msg, const repVariable* variable)
{
    if (!variable)
        return QString();
    if (const repLSC* chart = msg.RootLSC()) {
        const auto first = utlLSCHandler::FirstVariableOccurence(*chart, *variable, 1);
        if (first && first->ID() == msg.ID())
            return QStringLiteral(" * ");
    }
    return variable->Name();
}

QString forbiddenFunctionLabel(const repMessage& msg, const repFunctionInfo& term, bool symbolic)
{
    auto argument = [&](int i) {
        const auto param = term.Param(i);
        if (!param)
            return QString();
        return symbolic ? forbiddenVariableLabel(msg, param.get()) : param->Value();
    };
    QString name;
    switch (term.FuncKind()) {
    case repFunctionInfo::kImpFunc: {
        const auto function = term.ImpFunc();
        if (!function)
            return term.Label(symbolic);
        if (function->IsBinaryOp())
            return argument(1) + QLatin1Char(' ') + function->Name() + QLatin1Char(' ') + argument(2);
        name = function->Name();
        break;
    }
    case repFunctionInfo::kStringFunc:
        name = term.StringFunc();
        if (!term.WithParams())
            return name;
        break;
    default:
        name = QStringLiteral("Identity");
        break;
    }
    QStringList arguments;
    for (int i = 1; i <= term.Params(); ++i)
        arguments << argument(i);
    return name + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString forbiddenMethodLabel(const repMessage& msg, const repMethodInfo& call, bool symbolic)
{
    const auto method = call.Method();
    if (!method)
        return QString();
    QStringList arguments;
    for (int i = 1; i <= call.Params(); ++i) {
        const auto param = call.Param(i);
        if (!param)
            arguments << QString();
        else if (symbolic && !param->IsConstant())
            arguments << forbiddenVariableLabel(msg, param.get());
        else
            arguments << param->Value();
    }
    return method->Name() + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

utlForbiddenHandler::utlForbiddenHandler() = default;

utlForbiddenHandler::~utlForbiddenHandler() = default;

QString utlForbiddenHandler::PrechartScopeWarning()
{
    return QStringLiteral("To set the prechart as the forbidden scope, use Frobid->Prechart.");
}

bool utlForbiddenHandler::IsInForbiddenScope(const clsLSCCut& cut, const ILSCElement& elem)
{
    const auto* forbidden = dynamic_cast<const IForbidden*>(&elem);
    return forbidden && inForbiddenScope(cut, *forbidden);
}

bool utlForbiddenHandler::inForbiddenScope(const clsLSCCut& cut, const IForbidden& forbidden)
{
    const int scope = forbidden.ForbiddenScope();
    if (scope == ForbiddenScope::Chart)
        return true;
    if (scope == ForbiddenScope::PreChart || scope == ForbiddenScope::MainChart) {
        const repLSC* chart = cut.LSC();
        const auto first = chart ? chart->Instance(1) : nullptr;
        const auto loc = first ? cut.GetInstanceLocation(*first) : nullptr;
        const auto preEnd = first ? forbiddenPrechartEnd(*first) : nullptr;
        if (!loc || !preEnd)
            return false;
        return scope == ForbiddenScope::PreChart ? loc->Order() < preEnd->Order() : loc->Order() >= preEnd->Order();
    }
    if (scope != ForbiddenScope::SubChart)
        return false;
    const auto sub = forbidden.ForbiddenSubchart();
    if (!sub || !sub->ChartEnd())
        return false;
    const auto first = sub->Participant(1);
    if (!first)
        return false;
    std::shared_ptr<repInstLocation> start;
    if (sub->Kind() == LSCKind::Else) {
        const auto ifThen = sub->PrevBrotherLSC();
        if (!ifThen || !ifThen->ChartEnd())
            return false;
        start = first->GetElementLocation(*ifThen->ChartEnd());
    } else {
        start = first->GetElementLocation(*sub);
    }
    const auto end = first->GetElementLocation(*sub->ChartEnd());
    const auto loc = cut.GetInstanceLocation(*first);
    if (!start || !end || !loc)
        return false;
    return loc->Order() >= start->Order() && loc->Order() < end->Order();
}

namespace {

// Whether a forbidden message's symbolic end excludes the event's object
// at that end: a copy's symbolic lifeline no longer stands for an object a
// copy split off it was bound to, so a forbidden message drawn on it does
// not forbid that object's events there (the copy bound to it watches
// them). An end excludes objects only once some were recorded for it: the
// event's objects are looked up only then.
bool excludesEventObject(const repInstance& end, const repInstance* eventEnd)
{
    if (!eventEnd || end.ForbiddenObjects() == 0)
        return false;
    const auto object = eventEnd->AppObject();
    return object && end.IsForbiddenObject(*object);
}

} // namespace

std::shared_ptr<repMessage> utlForbiddenHandler::FindForbiddenMsg(const repLSC& lsc, const repMessage& msg,
                                                                  clsVarBindings& context, const clsLSCCut& cut)
{
    // The chart's own lifelines of the event's objects, looked up once the
    // chart shows a forbidden message (most charts have none).
    bool looked = false;
    std::shared_ptr<repInstance> sender;
    std::shared_ptr<repInstance> receiver;
    std::vector<std::shared_ptr<repMessage>> hits;
    for (int i = 1; i <= lsc.Forbiddens(); ++i) {
        const auto elem = lsc.Forbidden(i);
        if (!elem || elem->Kind() != LSCKind::Message)
            continue;
        const auto forbidden = std::dynamic_pointer_cast<repMessage>(elem);
        if (!forbidden)
            continue;
        if (!looked) {
            looked = true;
            if (const auto eventFrom = msg.FromInst())
                sender = lsc.GetInstanceByAppObjID(eventFrom->AppObjectID());
            if (const auto eventTo = msg.ToInst())
                receiver = lsc.GetInstanceByAppObjID(eventTo->AppObjectID());
        }
        const auto from = forbidden->FromInst();
        const auto to = forbidden->ToInst();
        // A symbolic end stands neither for an object with a lifeline of
        // its own in the chart nor for one it excludes.
        const bool fromSymbolic = from && from->Symbolic();
        const bool toSymbolic = to && to->Symbolic();
        if ((fromSymbolic || toSymbolic)
            && ((fromSymbolic && (sender || excludesEventObject(*from, msg.FromInstPtr())))
                || (toSymbolic && (receiver || excludesEventObject(*to, msg.ToInstPtr())))))
            continue;
        if (!inForbiddenScope(cut, *forbidden))
            continue;
        if (context.UnifyWithForbidden(&msg, forbidden.get()))
            hits.push_back(forbidden);
    }
    return strongestForbidden(hits);
}

std::shared_ptr<repCondition> utlForbiddenHandler::FindForbiddenCond(const repLSC& lsc, const clsLSCCut& cut,
                                                                     bool* asked,
                                                                     utlConditionHandler::KeptReads* reads,
                                                                     JudgedForbiddenConds* judged)
{
    // The chart keeps its forbidden conditions gathered, so the forbidden
    // area is not walked for them on every pass. The strongest hit is kept
    // as the hits come, in display order: a later hit replaces it only when
    // it is stronger, as strongestForbidden picks among all of them. A
    // question to the user runs an event loop, where the chart may change:
    // the list is read by position with its current size and gathered again
    // after a question (into the same list), and a condition is held by a
    // share from the moment it holds or the user is asked about it.
    const std::vector<repCondition*>& conditions = lsc.ForbiddenConditions();
    std::shared_ptr<repCondition> strongest;
    for (std::size_t k = 0; k < conditions.size(); ++k) {
        repCondition* condition = conditions[k];
        if (!isForbiddenCondBound(*condition, reads) || !inForbiddenScope(cut, *condition))
            continue;
        if (judged) {
            if (judged->count < JudgedForbiddenConds::kMax)
                judged->conditions[judged->count++] = condition;
            else
                judged->complete = false;
        }
        const int value = utlConditionHandler::EvaluateCondition(*condition, reads);
        if (value == utlConditionHandler::kFalse)
            continue;
        std::shared_ptr<repCondition> held = condition->shared_from_this();
        if (value != utlConditionHandler::kTrue) {
            if (asked)
                *asked = true;
            const bool yes = utlConditionHandler::Decide(*condition, value);
            lsc.ForbiddenConditions(); // brought up to date after the question
            if (!yes)
                continue;
        }
        if (!strongest || isStrongerForbidden(*strongest, *held))
            strongest = std::move(held);
    }
    return strongest;
}

bool utlForbiddenHandler::HasForbiddenConds(const repLSC& lsc)
{
    return !lsc.ForbiddenConditions().empty();
}

void ForbiddenCondReads::AddProperty(const QString& objectID, int propertyID)
{
    QList<int>& ids = properties[objectID];
    if (!ids.contains(propertyID)) {
        ids.append(propertyID);
        recorded.emplace_back(objectID, propertyID);
    }
}

bool ForbiddenCondReads::MayChangeWith(const IAppObject& object, const repProperty& property) const
{
    if (!any)
        return false;
    if (unknown)
        return true;
    // Asked for every copy a sent property message may concern: the
    // object's and its class's entries are looked up by ID, with no text
    // made.
    const int propertyID = property.ID();
    const bool inTurn = recorded.size() <= kReadInTurn;
    const auto reads = [&](const QString& id) {
        if (inTurn) {
            for (const auto& [named, read] : recorded) {
                if (read == propertyID && SameText(named, id))
                    return true;
            }
            return false;
        }
        const auto found = properties.constFind(id);
        return found != properties.cend() && found->contains(propertyID);
    };
    // A model object's ID and class are read in place; any other object's
    // are asked as the interface gives them (the same texts).
    if (const repAppObjectBase* model = object.ModelObject()) {
        if (reads(model->IDText()))
            return true;
        const repClass* cls = model->ClassPtr();
        return cls && reads(cls->IDText());
    }
    if (reads(object.ID()))
        return true;
    const auto cls = object.Class();
    return cls && reads(cls->IDText());
}

ForbiddenCondReads utlForbiddenHandler::ReadsOfForbiddenConds(const repLSC& lsc)
{
    ForbiddenCondReads reads;
    for (int i = 1; i <= lsc.Forbiddens(); ++i) {
        const auto condition = std::dynamic_pointer_cast<repCondition>(lsc.Forbidden(i));
        if (!condition || condition->Kind() != LSCKind::Condition)
            continue;
        reads.any = true;
        const auto expression = condition->Expression();
        if (condition->UseAssumption() || !expression) {
            reads.unknown = true;
            continue;
        }
        for (int s = 1; s <= expression->Sections(); ++s) {
            const auto section = expression->Section(s);
            if (!section)
                continue;
            const bool plainRight = section->RHSKind() != repCondSection::kRHSFunction;
            switch (section->SectionKind()) {
            case repCondSection::kProperty:
                if (plainRight && section->AppObject() && section->AppProperty())
                    reads.AddProperty(section->AppObject()->ID(), section->AppProperty()->ID());
                else
                    reads.unknown = true;
                break;
            case repCondSection::kVariable:
            case repCondSection::kTime:
                // Variables and the model time stay as they are while an
                // event's effect is tried.
                if (!plainRight)
                    reads.unknown = true;
                break;
            default:
                reads.unknown = true;
            }
        }
    }
    return reads;
}

QString utlForbiddenHandler::ForbiddenLabel(const repMessage& msg, bool symbolic)
{
    if (msg.ForbiddenLevel() != ForbiddenLevel::ThisElement)
        return QStringLiteral("*");
    const auto property = msg.ToProperty();
    QString prefix;
    if (property && msg.MessageKind() == repMessage::kPropertyChange && ChartHooks::Get().ShowMsgPrefix())
        prefix = property->Prefix();
    if (property && !property->IsDefault())
        prefix = prefix + QLatin1Char(' ') + property->Name();
    switch (msg.MessageKind()) {
    case repMessage::kPropertyChange: {
        QString value;
        const auto type = property ? property->AppType() : nullptr;
        if (msg.SymbolicLabel(symbolic) && type && type->IsSymbolic())
            value = msg.FuncInfo() ? forbiddenFunctionLabel(msg, *msg.FuncInfo(), symbolic)
                                   : forbiddenVariableLabel(msg, msg.Variable().get());
        else
            value = msg.MessageValue(symbolic);
        return prefix.isEmpty() ? value : prefix + QLatin1Char('(') + value + QLatin1Char(')');
    }
    case repMessage::kMethodCall:
        return prefix + (msg.MethodInfo() ? forbiddenMethodLabel(msg, *msg.MethodInfo(), symbolic) : QString());
    case repMessage::kLabel:
        return msg.MessageValue(symbolic);
    default:
        return prefix;
    }
}

void utlForbiddenHandler::InstallLabel()
{
    ChartHooks::Get().ForbiddenLabel = &utlForbiddenHandler::ForbiddenLabel;
}

std::shared_ptr<repSubLSC> utlForbiddenHandler::GetForbiddenSubchart(repLSC& chart)
{
    m_chart = &chart;
    m_picked.reset();
    m_clicked = false;
    m_waiting = true;
    // Chart clicks reach the handler only while it waits: the engine makes
    // handlers for every copy and step, and those never listen.
    const QMetaObject::Connection clicks = connect(&Singletons::Get<mgrDiagramListener>(),
                                                   &mgrDiagramListener::ElementClicked, this,
                                                   &utlForbiddenHandler::elementClicked);
    QEventLoop wait;
    connect(this, &utlForbiddenHandler::waitEnded, &wait, &QEventLoop::quit);
    connect(&chart, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
    disconnect(clicks);
    m_waiting = false;
    const std::shared_ptr<IgrpElem> picked = std::exchange(m_picked, nullptr);
    if (!m_clicked || !picked || !m_chart)
        return nullptr;
    if (picked->GrpKind() != GrpKind::SubChart)
        return nullptr;
    auto construct = std::dynamic_pointer_cast<repSubLSC>(picked);
    if (!construct)
        return nullptr;
    if (construct->Kind() == LSCKind::PreChart) {
        Prompts::Get().MessageBox(PrechartScopeWarning(), MsgButtons::Ok, MsgIcon::Warning,
                                  QCoreApplication::applicationName());
        return nullptr;
    }
    return construct;
}

void utlForbiddenHandler::Cancel()
{
    if (!m_waiting)
        return;
    m_clicked = false;
    m_picked.reset();
    emit waitEnded();
}

void utlForbiddenHandler::elementClicked(const std::shared_ptr<IgrpElem>& element)
{
    if (!m_waiting || !element || !m_chart)
        return;
    // Only a sub-chart of the chart being edited ends the wait; clicks
    // elsewhere (other elements, other charts' windows) are ignored.
    const auto* construct = dynamic_cast<const repSubLSC*>(element.get());
    if (!construct || element->GrpKind() != GrpKind::SubChart || construct->RootLSC() != m_chart.data())
        return;
    m_clicked = true;
    m_picked = element;
    emit waitEnded();
}

} // namespace korrin
