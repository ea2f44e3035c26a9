// The block of a main-chart location variable: an instance that moves by
// itself past the messages, conditions, if-thens, loops, subchart ends and
// assignments of its main chart.
#include "spoSMVTrans.h"

#include "spoClasses.h"
#include "spoConditions.h"
#include "spoFormula.h"
#include "spoLocations.h"
#include "spoMessages.h"
#include "spoModelText.h"
#include "spoNames.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

namespace korrin {

// The fixed texts of the main-chart location block, blanks included.
namespace main_text {
const QString kNextOpen = QStringLiteral("next(");
const QString kCaseOpen = QStringLiteral(") := case");
// Ten blanks before the colon: while the chart is inactive its locations
// stand at 0.
const QString kInactive = QStringLiteral(" = 0          : 0;");
const QString kKeepOpen = QStringLiteral("1 : ");
const QString kKeepClose = QStringLiteral(" ;");
const QString kEsac = QStringLiteral("esac;");
const QString kIs = QStringLiteral(" = ");
const QString kBlank = QStringLiteral(" ");
const QString kTargetOpen = QStringLiteral(" : ");
const QString kTargetClose = QStringLiteral(";");
const QString kChoiceOpen = QStringLiteral(" : {");
const QString kChoiceSeparator = QStringLiteral(", ");
const QString kChoiceClose = QStringLiteral("};");
const QString kNegationOpen = QStringLiteral("! (");
const QString kNegationClose = QStringLiteral(") ");
// A variable that is not bound: bound in this step or before, and one
// alternative per value.
const QString kBoundOpen = QStringLiteral(" & (next(");
const QString kBoundNow = QStringLiteral("_bound) = 1 | ");
const QString kBoundBefore = QStringLiteral("_bound = 1)");
const QString kValuesOpen = QStringLiteral("& (");
const QString kFirstValue = QStringLiteral("(next(");
const QString kLaterSentValue = QStringLiteral("| (next(");
const QString kLaterReceivedValue = QStringLiteral(" | (next(");
const QString kValueIs = QStringLiteral(") = ");
const QString kValueEvent = QStringLiteral(" & next_");
const QString kValueClose = QStringLiteral(" = 1)");
const QString kValuesClose = QStringLiteral(")");
const QString kNoValue = QStringLiteral("0");
// X and X': the receiver's location set in the same step, while no
// universal chart is active (" = 0 " in X, " =  0" in X').
const QString kReceiverOpen = QStringLiteral("& next(");
const QString kReceiverIs = QStringLiteral(") =");
const QString kAnd = QStringLiteral(" & ");
const QString kNoneActive = QStringLiteral(" = 0 ");
const QString kNoneActiveForCall = QStringLiteral(" =  0");
const QString kNoUniversalChart = QStringLiteral("1");
// Y: the event happens, and no other.
const QString kEvent = QStringLiteral(" & next_");
const QString kEventHappens = QStringLiteral(" = 1");
const QString kOnlyOpen = QStringLiteral(" & (");
const QString kOnlyClose = QStringLiteral(")");
const QString kEventNext = QStringLiteral("next_");
const QString kOr = QStringLiteral(" | ");
// The receiving side: the sender is past the message; a bound message's
// receive event (two blanks before "next_").
const QString kSenderOpen = QStringLiteral("& ");
const QString kSenderPast = QStringLiteral(" >=");
const QString kBoundReceived = QStringLiteral(" &  next_");
// A loop with a counter.
const QString kBelow = QStringLiteral(" < ");
} // namespace main_text

int spoSMVTrans::mainBase(const repInstance& instance, const repLSC& chart)
{
    return chart.PreChart() ? spoLocations::GetLastPre(instance, chart) + 1 : 3;
}

int spoSMVTrans::place(const ILSCElement& element, const repInstance& instance)
{
    return spoLocations::GetLocationPlace(element, instance);
}

int spoSMVTrans::leaveTarget(const std::shared_ptr<repSubLSC>& owner, const repInstance& instance,
                             const repLSC& chart)
{
    if (!owner)
        return spoLocations::GetLastLocation(instance, chart, false);
    std::shared_ptr<repSubChartEnd> end = owner->ChartEnd();
    if (owner->ElemKind() == ElementKind::IfThen) {
        if (const auto otherwise = chart.GetElseSubLSC(*owner))
            end = otherwise->ChartEnd();
    }
    return end ? place(*end, instance) + 1 : spoLocations::GetLastLocation(instance, chart, false);
}

void spoSMVTrans::LocationTransition(const repInstance& instance, const repLSC& chart)
{
    using namespace main_text;
    const QString location = spoNames(Scope()).GetNameLOC(instance, false);
    QStringList lines{QString(), kNextOpen + location + kCaseOpen,
                      spoModelText::Clause(spoNames(Scope()).GetNameLSC(chart, false) + kInactive)};
    QStringList clauses;
    const int base = mainBase(instance, chart);
    const int marker = spoLocations::GetFirstMain(instance);
    for (int j = marker; marker > 0 && j <= instance.Locations(); ++j) {
        const auto element = spoLocations::ElementAt(instance, j);
        if (!element)
            continue;
        const int k = j - base;
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        const auto condition = std::dynamic_pointer_cast<repCondition>(element);
        const auto construct = std::dynamic_pointer_cast<repSubLSC>(element);
        const auto end = std::dynamic_pointer_cast<repSubChartEnd>(element);
        switch (element->ElemKind()) {
        case ElementKind::Message:
            if (message)
                messageClause(clauses, *message, instance, k);
            break;
        case ElementKind::Condition:
            if (condition)
                conditionClauses(clauses, *condition, instance, chart, k);
            break;
        case ElementKind::IfThen:
            if (construct)
                ifThenClauses(clauses, *construct, instance, chart, k);
            break;
        case ElementKind::SubChart:
            if (construct)
                loopClauses(clauses, *construct, instance, k);
            break;
        case ElementKind::SubChartEnd:
            if (end)
                endClauses(clauses, *end, instance, chart, k);
            break;
        case ElementKind::Assignment:
            // Every kind of assignment is passed at once: it waits for no
            // event, and an instance that could not pass it would keep its
            // chart from ever completing.
            clauses << location + kIs + QString::number(k) + kTargetOpen + QString::number(k + 1) + kTargetClose;
            break;
        default:
            break;
        }
    }
    for (const QString& clause : clauses)
        lines << spoModelText::Clause(clause);
    lines << spoModelText::Clause(kKeepOpen + location + kKeepClose) << kEsac;
    m_text->Write(lines);
}

QString spoSMVTrans::unboundVariableText(const repMessage& message, const QString& variable, const QString& dir,
                                         const QString& laterValue)
{
    using namespace main_text;
    QString text = kBoundOpen + variable + kBoundNow + variable + kBoundBefore + kValuesOpen;
    spoVariableList values;
    if (const auto own = message.Variable())
        spoVars(Scope()).GetVariableValues(*own, values);
    QString alternatives;
    for (int i = 0; i < values.Count(); ++i) {
        const QString& value = values.Key(i);
        alternatives += (i == 0 ? kFirstValue : laterValue) + variable + kValueIs + spoNames::GetMCName(value) +
                        kValueEvent + spoNames::GetNameEvent(message, dir, value) + kValueClose;
    }
    // Without a value nothing can bind the variable here.
    return text + (alternatives.isEmpty() ? kNoValue : alternatives) + kValuesClose;
}

void spoSMVTrans::messageClause(QStringList& clauses, const repMessage& message, const repInstance& instance, int k)
{
    using namespace main_text;
    const auto from = message.FromInst();
    const auto to = message.ToInst();
    const auto variable = message.Variable();
    const bool bound = variable && spoVars::IsBound(message);
    const bool sending = (from && from->IDText() == instance.IDText()) || message.IsSynchronous();
    QString guard = spoNames(Scope()).GetNameLOC(instance, false) + kIs + QString::number(k) + kBlank;
    if (sending) {
        const QString event = spoNames::GetNameEvent(message, spoNames::SendDir());
        // X: an event of the User or the environment happens only while no
        // universal chart is active, and sets the receiver's location in the
        // same step (past a synchronous message, before an asynchronous one).
        const auto receiverTerm = [&](const QString& noneActive) {
            repRepository& repository = Singletons::Get<repRepository>();
            if (!from || !to || !repository.IsUserOrEnv(from->AppObjectID()))
                return QString();
            const QString sum = spoFormula(Scope()).SumActiveUniversalChartsFormula();
            const int at = place(message, *to) + (message.IsSynchronous() ? 1 : 0);
            return kReceiverOpen + spoNames(Scope()).GetNameLOC(*to, false) + kReceiverIs + QString::number(at) + kAnd +
                   (sum.isEmpty() ? kNoUniversalChart : sum + noneActive);
        };
        if (variable && !bound) {
            guard += unboundVariableText(message, variable->Name(), spoNames::SendDir(), kLaterSentValue);
        } else if (variable) {
            guard += receiverTerm(kNoneActive);
            if (from && from->Symbolic()) {
                // Y of a symbolic sender: the event of one of the object
                // pairs the message stands for.
                QStringList alternatives;
                for (const auto& [sender, receiver] : spoClasses(Scope()).ObjectPairs(message))
                    alternatives << kEventNext +
                                        spoNames::GetNameEvent(message, spoNames::SendDir(), QString(), sender,
                                                               receiver) +
                                        kEventHappens;
                if (!alternatives.isEmpty())
                    guard += kOnlyOpen + alternatives.join(kOr) + kOnlyClose;
            } else {
                guard += kEvent + event + kEventHappens + kOnlyOpen + spoMessages(Scope()).OnlyEvent(event) +
                         kOnlyClose;
            }
        } else if (message.MethodInfo()) {
            guard += receiverTerm(kNoneActiveForCall) + kEvent + event + kEventHappens;
        }
    } else {
        const QString event = spoNames::GetNameEvent(message, spoNames::ReceiveDir());
        if (from)
            guard += kSenderOpen + spoNames(Scope()).GetNameLOC(*from, false) + kSenderPast +
                     QString::number(place(message, *from) + 1);
        if (variable && !bound)
            guard += unboundVariableText(message, variable->Name(), spoNames::ReceiveDir(), kLaterReceivedValue);
        else if (variable)
            guard += kBoundReceived + event + kEventHappens + kOnlyOpen + spoMessages(Scope()).OnlyEvent(event) +
                     kOnlyClose;
        else if (message.FuncInfo() || message.MethodInfo())
            guard += kEvent + event + kEventHappens;
    }
    clauses << guard + kTargetOpen + QString::number(k + 1) + kTargetClose;
}

void spoSMVTrans::conditionClauses(QStringList& clauses, const repCondition& condition, const repInstance& instance,
                                   const repLSC& chart, int k)
{
    using namespace main_text;
    const QString text = ClauseConditionTransition(condition);
    QString places = ClauseConditionTransitionLocations(condition, false);
    // The instance waits at its own place before the condition even when
    // no section names its object.
    if (!namesInstance(condition, instance))
        places += kAnd + spoNames(Scope()).GetNameLOC(instance, false) + kIs + QString::number(k);
    const QString guard = text.isEmpty() ? conjunction(places) : text + places;
    const QString next = QString::number(k + 1);
    const int leave = leaveTarget(condition.OwnerSubLSC(), instance, chart);
    if (spoConditions::IsSelectCondition(condition))
        clauses << guard + kChoiceOpen + next + kChoiceSeparator + QString::number(leave) + kChoiceClose;
    else
        clauses << guard + kTargetOpen + next + kTargetClose;
    // A false cold condition leaves the innermost construct (the chart, at
    // the top level). An empty condition always holds.
    if (condition.Temperature() == Temperature::Cold && !text.isEmpty())
        clauses << kNegationOpen + text + kNegationClose + places + kTargetOpen + QString::number(leave) +
                       kTargetClose;
}

void spoSMVTrans::ifThenClauses(QStringList& clauses, const repSubLSC& ifThen, const repInstance& instance,
                                const repLSC& chart, int k)
{
    using namespace main_text;
    const auto condition = std::dynamic_pointer_cast<repCondition>(chart.Element(ifThen.DisplayOrder() + 1));
    const QString text = condition ? ClauseConditionTransition(*condition) : QString();
    const QString places = IfTransition(ifThen);
    const QString guard = text.isEmpty() ? conjunction(places) : text + places;
    const auto end = ifThen.ChartEnd();
    const QString skip = QString::number((end ? place(*end, instance) : k) + 1);
    const QString next = QString::number(k + 1);
    if (condition && spoConditions::IsSelectCondition(*condition))
        clauses << guard + kChoiceOpen + next + kChoiceSeparator + skip + kChoiceClose;
    else
        clauses << guard + kTargetOpen + next + kTargetClose;
    // A false condition skips the then part with its end; an empty
    // condition always holds.
    const bool cold = condition && condition->Temperature() == Temperature::Cold;
    if ((cold || chart.GetElseSubLSC(ifThen)) && !text.isEmpty())
        clauses << kNegationOpen + text + kNegationClose + places + kTargetOpen + skip + kTargetClose;
}

void spoSMVTrans::loopClauses(QStringList& clauses, const repSubLSC& loop, const repInstance& instance, int k)
{
    using namespace main_text;
    const QString places = SubchartTransition(loop);
    const auto end = loop.ChartEnd();
    const QString leave = QString::number((end ? place(*end, instance) : k) + 1);
    const QString next = QString::number(k + 1);
    const QString counter = spoNames(Scope()).GetNameLoopVariable(loop);
    if (counter.isEmpty()) {
        // Counted "*" or "?": at its head the instance enters or leaves.
        clauses << conjunction(places) + kChoiceOpen + next + kChoiceSeparator + leave + kChoiceClose;
        return;
    }
    const QString bound = spoVars(Scope()).LoopBound(loop);
    clauses << counter + kBelow + bound + kBlank + places + kTargetOpen + next + kTargetClose;
    clauses << counter + kIs + bound + kBlank + places + kTargetOpen + leave + kTargetClose;
}

void spoSMVTrans::endClauses(QStringList& clauses, const repSubChartEnd& end, const repInstance& instance,
                             const repLSC& chart, int k)
{
    using namespace main_text;
    const auto owner = end.OwnerSubLSC();
    if (!owner)
        return;
    switch (owner->ElemKind()) {
    case ElementKind::IfThen:
    case ElementKind::Else: {
        // The then part of an if-then with an else jumps over the else part.
        int target = k + 1;
        if (owner->ElemKind() == ElementKind::IfThen) {
            if (const auto otherwise = chart.GetElseSubLSC(*owner); otherwise && otherwise->ChartEnd())
                target = place(*otherwise->ChartEnd(), instance) + 1;
        }
        clauses << conjunction(EndIfTransition(end)) + kTargetOpen + QString::number(target) + kTargetClose;
        break;
    }
    case ElementKind::SubChart:
        // Back to the loop's head, where its count is tested again.
        clauses << conjunction(EndSubchartTransition(end)) + kTargetOpen + QString::number(place(*owner, instance)) +
                       kTargetClose;
        break;
    default:
        break;
    }
}

} // namespace korrin
