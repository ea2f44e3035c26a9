// The prechart location blocks, and the blocks of another object's instance
// inside an object's module, which move only where that instance shares a
// step with the module's own instance.
#include "spoSMVTrans.h"

#include "spoLocations.h"
#include "spoModelText.h"
#include "spoNames.h"
#include "spoVars.h"

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

namespace korrin {

// The fixed texts of the prechart and coordinated blocks, blanks included.
namespace prechart_text {
// Joined with a location name and kCaseOpen this gives "next(L) := case"; joined with kKeeps it
// gives the plain assignment "next(L) := L;". Each text that follows a name after it has to supply
// the closing parenthesis.
const QString kNextOpen = QStringLiteral("next(");
const QString kCaseOpen = QStringLiteral(") := case");
const QString kKeeps = QStringLiteral(") := ");
const QString kKeepsClose = QStringLiteral(";");
// Ten blanks before the colons: an inactive prechart, and one violated in
// the next step, stand at 0.
const QString kInactive = QStringLiteral(" = 0          : 0;");
const QString kViolated = QStringLiteral(") = 1          : 0;");
// The 1 is a guard that is true in every state, so this branch keeps the location when no earlier
// one applies. An SMV case takes the first branch whose guard holds, so it has to stay last.
const QString kKeepOpen = QStringLiteral("1 : ");
const QString kKeepClose = QStringLiteral(" ;");
const QString kEsac = QStringLiteral("esac;");
const QString kIs = QStringLiteral(" = ");
const QString kBlank = QStringLiteral(" ");
const QString kTargetOpen = QStringLiteral(" : ");
const QString kTargetClose = QStringLiteral(";");
// The receiving side: the sender is past the message.
const QString kSenderOpen = QStringLiteral("& ");
// The number follows the sign without a blank, as in "& S >=5".
const QString kSenderPast = QStringLiteral(" >=");
// The event happens (a bound message's send event ends with a blank).
const QString kEvent = QStringLiteral(" & next_");
const QString kEventHappens = QStringLiteral(" = 1");
const QString kSentBoundHappens = QStringLiteral(" = 1 ");
// A variable that is not bound becomes bound in this very step; one
// alternative per value.
const QString kBoundOpen = QStringLiteral(" & next(");
const QString kBoundNow = QStringLiteral("_bound) = 1");
const QString kValuesOpen = QStringLiteral("& (");
const QString kReceivedFirstValue = QStringLiteral("(next(");
const QString kSentFirstValue = QStringLiteral(" (next(");
const QString kLaterValue = QStringLiteral(" | (next(");
const QString kValueIs = QStringLiteral(") = ");
const QString kValueEvent = QStringLiteral(" & next_");
const QString kFirstReceivedValueClose = QStringLiteral(" = 1 )");
const QString kLaterReceivedValueClose = QStringLiteral(" = 1)");
const QString kFirstSentValueClose = QStringLiteral(" = 1)");
const QString kLaterSentValueClose = QStringLiteral(" = 1 )");
const QString kValuesClose = QStringLiteral(")");
// Stands in for an empty list of alternatives: the group becomes "& (0)", which cannot hold, so
// the whole branch is never taken.
const QString kNoValue = QStringLiteral("0");
// A coordinated step: the module's instance moves in the same step; both
// skip an if-then or a loop together (" ;" after that target).
const QString kModuleOpen = QStringLiteral(" & next(");
const QString kModuleIs = QStringLiteral(") = ");
const QString kSkipClose = QStringLiteral(" ;");
} // namespace prechart_text

namespace {

// The alternatives of a variable that is not bound, in the prechart: the
// variable becomes bound in this step at one of its values, with the event
// for that value.
QString prechartAlternatives(spoData& scope, const repMessage& message, const repVariable& variable, bool sending)
{
    using namespace prechart_text;
    const QString dir = sending ? spoNames::SendDir() : spoNames::ReceiveDir();
    spoVariableList values;
    spoVars(scope).GetVariableValues(variable, values);
    QString alternatives;
    // With a variable x, the values a and b and a received message, the returned text is " &
    // next(x_bound) = 1& ((next(x) = a & next_Ea = 1 ) | (next(x) = b & next_Eb = 1))", Ea and Eb
    // being the event names for the two values. Only the later alternatives open with the bar,
    // hence the separate texts for i == 0.
    for (int i = 0; i < values.Count(); ++i) {
        const QString& value = values.Key(i);
        const bool first = i == 0;
        const QString& open = first ? (sending ? kSentFirstValue : kReceivedFirstValue) : kLaterValue;
        const QString& close = sending ? (first ? kFirstSentValueClose : kLaterSentValueClose)
                                       : (first ? kFirstReceivedValueClose : kLaterReceivedValueClose);
        // The value and its event stand in one alternative, so the variable cannot take a value in
        // this step unless the event carrying that value happens too.
        alternatives += open + variable.Name() + kValueIs + spoNames::GetMCName(value) + kValueEvent +
                        spoNames::GetNameEvent(message, dir, value) + close;
    }
    // Without a value nothing can bind the variable here.
    return kBoundOpen + variable.Name() + kBoundNow + kValuesOpen + (alternatives.isEmpty() ? kNoValue : alternatives) +
           kValuesClose;
}

// Compares the ID texts, not the pointers. A null instance or a message without a sender gives
// false, so a message without a sender counts as not sent by the instance asked about.
bool sentBy(const repMessage& message, const repInstance* instance)
{
    const auto from = message.FromInst();
    return instance && from && from->IDText() == instance->IDText();
}

} // namespace

// Builds one branch of the prechart case: the location test, the terms for the message's event,
// and the target. Locations j count from 1, while the guard tests j - 3 and the target is j - 2: j
// = 5 gives "L = 2 ... : 3;", and j = 3 is the branch that leaves 0, the value of an inactive
// prechart.
QString spoSMVTrans::prechartMessageClause(const repMessage& message, const repInstance& instance, int j)
{
    using namespace prechart_text;
    const auto from = message.FromInst();
    const auto to = message.ToInst();
    const auto variable = message.Variable();
    const bool bound = variable && spoVars::IsBound(message);
    // The receiver of a synchronous message takes the sending branch below, so both ends wait for
    // the same send event and move in one step. Only an asynchronous message has a separate
    // receive event.
    const bool receiving = !sentBy(message, &instance) && !message.IsSynchronous();
    QString guard = spoNames(Scope()).GetNameLOC(instance, true) + kIs + QString::number(j - 3) + kBlank;
    if (receiving) {
        // Tests the sender's present location, not its next one: a sender that moves past the
        // message in this very step does not count yet. With the message at the sender's place 4,
        // the term is "& S >=5".
        if (from)
            guard += kSenderOpen + spoNames(Scope()).GetNameLOC(*from, true) + kSenderPast +
                     QString::number(place(message, *from) + 1);
        const QString event = spoNames::GetNameEvent(message, spoNames::ReceiveDir());
        if (bound)
            guard += kEvent + event + kEventHappens;
        else if (variable)
            guard += prechartAlternatives(Scope(), message, *variable, false);
        else if (message.MethodInfo() && !message.Symbolic())
            guard += kEvent + event + kEventHappens;
    } else {
        const QString event = spoNames::GetNameEvent(message, spoNames::SendDir());
        const auto call = message.MethodInfo();
        // Bound has to be tested before the variable alone, since a bound message has a variable
        // as well. For a symbolic receiver no event term is added, and the guard stays the
        // location test.
        if (bound) {
            if (!to || !to->Symbolic())
                guard += kEvent + event + kSentBoundHappens;
        } else if (variable) {
            guard += prechartAlternatives(Scope(), message, *variable, true);
        } else if (call && !message.Symbolic()) {
            guard += kEvent + event + kEventHappens;
        } else if (call) {
            // A symbolic call without a message variable takes its values from the method's
            // parameters, numbered from 1. The groups are joined by "&", so every parameter has to
            // become bound in the same step.
            for (int p = 1; p <= call->Params(); ++p) {
                if (const auto parameter = call->Param(p))
                    guard += prechartAlternatives(Scope(), message, *parameter, true);
            }
        }
    }
    return guard + kTargetOpen + QString::number(j - 2) + kTargetClose;
}

// Writes the case that moves an instance through its prechart, one branch for each location that
// can be passed. An instance that takes no part in the prechart gets no text at all.
void spoSMVTrans::LocationTransitionPrechart(const repInstance& instance, const repLSC& chart)
{
    using namespace prechart_text;
    const auto prechart = chart.PreChart();
    if (!prechart || !prechart->InstanceParticipates(instance))
        return;
    const QString location = spoNames(Scope()).GetNameLOC(instance, true);
    // The two branches to 0 come before the moves because the first true guard wins: an inactive
    // prechart, or one violated in the next step, resets the location even when a message could
    // advance it.
    QStringList lines{QString(), kNextOpen + location + kCaseOpen,
                      spoModelText::Clause(spoNames(Scope()).GetNameLSC(chart, true) + kInactive),
                      spoModelText::Clause(kNextOpen + spoNames(Scope()).GetNamePreViolation(chart) + kViolated)};
    const int marker = spoLocations::GetLastPre(instance, chart);
    // The last prechart location itself is left out, so the branches written here stop short of
    // passing it.
    for (int j = 1; j < marker; ++j) {
        const auto element = spoLocations::ElementAt(instance, j);
        if (!element)
            continue;
        QString clause;
        // Both the type and the kind must fit; an element that is a repMessage of another kind
        // goes on to the tests below.
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element);
            message && element->ElemKind() == ElementKind::Message) {
            clause = prechartMessageClause(*message, instance, j);
        } else if (const auto condition = std::dynamic_pointer_cast<repCondition>(element)) {
            clause = ConditionTransition(*condition, instance, true);
        } else if (element->ElemKind() == ElementKind::Assignment) {
            // Every kind of assignment is passed at once (see the main
            // chart's block).
            clause = location + kIs + QString::number(j - 3) + kTargetOpen + QString::number(j - 2) + kTargetClose;
        }
        // Loops, if-thens and subchart ends get no clause here: the check
        // says so once (LogPrechartsNeverCompleted).
        if (!clause.isEmpty())
            lines << spoModelText::Clause(clause);
    }
    lines << spoModelText::Clause(kKeepOpen + location + kKeepClose) << kEsac;
    m_text->Write(lines);
}

// Writes the case for another object's instance in the main chart. Its guards read next(LM), the
// next location of the module's instance, so the instance makes no choice of its own but follows
// the one the module's instance makes in the same step.
void spoSMVTrans::LocationTransitionCoordinated(const repInstance& instance, const repLSC& chart,
                                                const repInstance* module)
{
    using namespace prechart_text;
    const QString location = spoNames(Scope()).GetNameLOC(instance, false);
    // Without a shared step the location can never move in this module, so a plain "next(L) := L;"
    // replaces the case. The null test comes first because the module is dereferenced from here
    // on.
    if (!module || !spoLocations::Coordinated(instance, chart, module)) {
        m_text->Write({kNextOpen + location + kKeeps + location + kKeepsClose, QString()});
        return;
    }
    const QString moduleLocation = spoNames(Scope()).GetNameLOC(*module, false);
    QStringList lines{QString(), kNextOpen + location + kCaseOpen,
                      spoModelText::Clause(spoNames(Scope()).GetNameLSC(chart, false) + kInactive)};
    // Turns the index j of an instance location into the value the model's location variable holds
    // there. With base 3, the location j = 7 is tested as "L = 4", and passing it gives 5.
    const int base = mainBase(instance, chart);
    // " & next(LM) = " value: where the module's instance stands in the
    // next state.
    const auto withModule = [&](int value) {
        return kModuleOpen + moduleLocation + kModuleIs + QString::number(value);
    };
    // " & next(LM) = " (place + 1) for each of the module instance's
    // locations holding the element.
    const auto modulePast = [&](const ILSCElement& element) {
        QString terms;
        // The result is empty when the module's instance does not hold the element. Callers rely
        // on this and then write no branch, as a guard without a module term would let the
        // instance move alone.
        for (const int at : placesAt(*module, element.ID(), element.Kind()))
            terms += withModule(at + 1);
        return terms;
    };
    for (int j = spoLocations::GetLastPre(instance, chart); j <= instance.Locations(); ++j) {
        const auto element = spoLocations::ElementAt(instance, j);
        if (!element)
            continue;
        const int k = j - base;
        const QString head = location + kIs + QString::number(k);
        const QString next = kTargetOpen + QString::number(k + 1) + kTargetClose;
        QString clause;
        QString skip;
        const auto construct = std::dynamic_pointer_cast<repSubLSC>(element);
        switch (element->ElemKind()) {
        case ElementKind::Message:
            // Only a synchronous message sent by the module's instance is a shared step. With L at
            // 4 and the message at the module's place 6 the branch is "L = 4 & next(LM) = 7 : 5;".
            // For other messages there is no branch, and L stays.
            if (const auto message = std::dynamic_pointer_cast<repMessage>(element);
                message && message->IsSynchronous() && sentBy(*message, module))
                clause = head + withModule(place(*message, *module) + 1) + next;
            break;
        case ElementKind::Condition:
            // A condition both instances take part in is passed together; its temperature plays no
            // role in this branch.
            if (element->InstanceParticipates(*module)) {
                if (const QString terms = modulePast(*element); !terms.isEmpty())
                    clause = head + terms + next;
            }
            break;
        case ElementKind::IfThen:
        case ElementKind::SubChart: {
            // Entering and skipping start from the same location, so only the value of next(LM)
            // tells them apart: one past the construct's start means entering, one past its end
            // means skipping.
            if (!construct || !construct->InstanceParticipates(*module))
                break;
            if (const QString terms = modulePast(*element); !terms.isEmpty())
                clause = head + terms + next;
            // Both skip the construct together: a loop always may, an
            // if-then when its condition is cold or it has an else.
            bool skips = element->ElemKind() == ElementKind::SubChart || chart.GetElseSubLSC(*construct);
            // The element right after the construct in display order is taken as its condition.
            // The kind test limits this to an if-then; for a loop, skips is true already.
            if (const auto condition =
                    std::dynamic_pointer_cast<repCondition>(chart.Element(construct->DisplayOrder() + 1));
                element->ElemKind() == ElementKind::IfThen && condition && condition->Temperature() == Temperature::Cold)
                skips = true;
            // With L at 4, the construct's end at 8 on this instance and at 10 on the module's,
            // the branch is "L = 4 & next(LM) = 11 : 9 ;". Each instance has its own numbering, so
            // the two targets are looked up separately.
            if (const auto end = construct->ChartEnd(); skips && end)
                skip = head + withModule(place(*end, *module) + 1) + kTargetOpen +
                       QString::number(place(*end, instance) + 1) + kSkipClose;
            break;
        }
        case ElementKind::SubChartEnd: {
            const auto end = std::dynamic_pointer_cast<repSubChartEnd>(element);
            const auto owner = end ? end->OwnerSubLSC() : nullptr;
            // The end must lie on the module's instance too, because the branches below ask for
            // places there.
            if (!owner || !owner->InstanceParticipates(*module) || placesAt(*module, end->ID(), end->Kind()).empty())
                break;
            const auto otherwise = owner->ElemKind() == ElementKind::IfThen ? chart.GetElseSubLSC(*owner) : nullptr;
            if (otherwise && otherwise->ChartEnd()) {
                // The then part's end: both jump over the else part.
                const auto elseEnd = otherwise->ChartEnd();
                // The target is one past the else part's end, not the next location, which would
                // run the else part after the then part. With that end at 12 here and at 15 on the
                // module's instance, the step sets L to 13 when LM becomes 16.
                clause = head + withModule(place(*elseEnd, *module) + 1) + kTargetOpen +
                         QString::number(place(*elseEnd, instance) + 1) + kTargetClose;
            } else if (owner->ElemKind() == ElementKind::IfThen || owner->ElemKind() == ElementKind::Else) {
                // An else part, or an if-then with no else end to jump to, is simply left by
                // moving one past its end.
                clause = head + withModule(place(*end, *module) + 1) + next;
            } else if (owner->ElemKind() == ElementKind::SubChart) {
                // Both go back to the loop's head.
                clause = head + withModule(place(*owner, *module)) + kTargetOpen +
                         QString::number(place(*owner, instance)) + kTargetClose;
            }
            break;
        }
        default:
            break;
        }
        if (!clause.isEmpty())
            lines << spoModelText::Clause(clause);
        if (!skip.isEmpty())
            lines << spoModelText::Clause(skip);
    }
    // When the module's instance makes none of the moves named above, no guard holds and the
    // location stays as it is.
    lines << spoModelText::Clause(kKeepOpen + location + kKeepClose) << kEsac;
    m_text->Write(lines);
}

// Tells whether the two instances share a step between location 1 and the last prechart location.
// The prechart and the module are tested first, since the call after them dereferences the module.
bool spoSMVTrans::CoordinatedPrechart(const repInstance& instance, const repLSC& chart, const repInstance* module)
{
    return chart.PreChart() && module &&
           spoLocations::SharesStep(instance, *module, 1, spoLocations::GetLastPre(instance, chart));
}

// The prechart counterpart of the coordinated block: an instance of another object advances only
// along with the module's instance. Nothing is written for an instance outside the prechart.
void spoSMVTrans::LocationTransitionPrechartCoordinated(const repInstance& instance, const repLSC& chart,
                                                        const repInstance* module)
{
    using namespace prechart_text;
    const auto prechart = chart.PreChart();
    if (!prechart || !prechart->InstanceParticipates(instance))
        return;
    const QString location = spoNames(Scope()).GetNameLOC(instance, true);
    const QString inactive = spoModelText::Clause(spoNames(Scope()).GetNameLSC(chart, true) + kInactive);
    const QString keep = spoModelText::Clause(kKeepOpen + location + kKeepClose);
    // Without a shared step the case has just two branches: back to 0 while the prechart is
    // inactive, otherwise unchanged.
    if (!CoordinatedPrechart(instance, chart, module)) {
        m_text->Write({kNextOpen + location + kCaseOpen, inactive, keep, kEsac, QString()});
        return;
    }
    const QString moduleLocation = spoNames(Scope()).GetNameLOC(*module, true);
    QStringList lines{QString(), kNextOpen + location + kCaseOpen, inactive};
    const int marker = spoLocations::GetLastPre(instance, chart);
    for (int j = 1; j <= marker; ++j) {
        const auto element = spoLocations::ElementAt(instance, j);
        if (!element)
            continue;
        // The location value comes from place and not from j, and the target is one more: an
        // element at place 2 gives "L = 2 ... : 3;".
        const int own = place(*element, instance);
        const QString head = location + kIs + QString::number(own);
        const QString next = kTargetOpen + QString::number(own + 1) + kTargetClose;
        QString terms;
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element);
            message && element->ElemKind() == ElementKind::Message) {
            // A message that is asynchronous, or not sent by the module's instance, leaves terms
            // empty, and an element without terms gets no branch.
            if (message->IsSynchronous() && sentBy(*message, module))
                terms = kModuleOpen + moduleLocation + kModuleIs + QString::number(place(*message, *module) + 1);
        } else if (element->ElemKind() == ElementKind::Condition && element->InstanceParticipates(*module)) {
            for (const int other : placesAt(*module, element->ID(), LSCKind::Condition))
                terms += kModuleOpen + moduleLocation + kModuleIs + QString::number(other + 1);
        }
        if (!terms.isEmpty())
            lines << spoModelText::Clause(head + terms + next);
    }
    lines << keep << kEsac;
    m_text->Write(lines);
}

} // namespace korrin
