// The fragments of the location clauses: a chart condition as a model
// expression over the next state, the prechart clause at a condition, and
// the location terms that make the instances of a condition or construct
// wait at the place before it.
#include "spoSMVTrans.h"

#include "spoLocations.h"
#include "spoNames.h"
#include "spoRefusal.h"
#include "spoTime.h"

#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <vector>

namespace korrin {

// The fixed texts of the fragments, blanks included.
namespace fragment_text {
// Location terms carry this text in front, and the code that drops a leading one cuts exactly this
// many characters, so both must keep using this constant.
const QString kAnd = QStringLiteral(" & ");
const QString kNot = QStringLiteral("! ");
const QString kIs = QStringLiteral(" = ");
const QString kNextOpen = QStringLiteral("next(");
// A property term: "next(" P ") " op w first, " & next(" P ")" op w later;
// in the prechart clause "next(" P ") " r w always, r the operator and a
// blank.
const QString kFirstPropertyClose = QStringLiteral(") ");
const QString kLaterPropertyClose = QStringLiteral(")");
const QString kPrechartOperatorEnd = QStringLiteral(" ");
// The value of a property of string type.
const QString kStringValue = QStringLiteral("0");
// A bound variable compared by "<>": its value differs, or not.
const QString kDiffers = QStringLiteral(" 1 ");
const QString kEqual = QStringLiteral(" 0 ");
// Free text TRUE / SYNC and FALSE, and a SELECT: first and later terms.
const QString kTrue = QStringLiteral("1");
const QString kLaterTrue = QStringLiteral(" & 1 ");
const QString kFalse = QStringLiteral("0");
const QString kLaterFalse = QStringLiteral(" & 0 ");
// The target of the prechart clause.
const QString kTargetOpen = QStringLiteral(" : ");
const QString kTargetClose = QStringLiteral(";");
} // namespace fragment_text

namespace {

// Does not return, which the callers rely on: after a refusal in a check, the code below it may
// dereference the pointers just tested. The exception ends the writing of the condition, so no
// half-built term is handed back.
[[noreturn]] void refuse(const repCondition& condition, const QString& why)
{
    const repLSC* chart = condition.RootLSC();
    throw spoRefusal(QStringLiteral("The condition \"%1\" of the chart \"%2\" %3")
                         .arg(condition.Label(), chart ? chart->Name() : QString(), why));
}

// The operator as the model writes it: "<>" is written "=" under a negation.
QString operatorText(const repCondition& condition, const repCondSection& section, bool& negated)
{
    const int op = section.Operator();
    if (op == repCondSection::kOpNone)
        refuse(condition, QStringLiteral("has a comparison without operator, which the model cannot express."));
    if (op == repCondSection::kOpIs)
        refuse(condition, QStringLiteral("compares by \"is\", which the model cannot express."));
    // For "<>" the caller gets the operator for equality and negated set to true, and must put "!
    // " in front of the whole term; ignoring the flag would turn the comparison into its opposite.
    negated = op == repCondSection::kOpNotEqual;
    return repCondSection::Oper2String(negated ? repCondSection::kOpEqual : op);
}

// P and w of a property section: the property's model name and the value
// it is compared with.
void propertyParts(const repCondition& condition, const repCondSection& section, QString& name, QString& value)
{
    using namespace fragment_text;
    const auto object = section.AppObject();
    const auto property = section.AppProperty();
    if (!object || !property)
        refuse(condition, QStringLiteral("tests a property that the application does not have."));
    // A property without a type gets kNone, so it is refused by the same check as a type of an
    // unsupported kind, and the message then shows an empty type name.
    const auto type = property->AppType();
    const int kind = type ? type->Kind() : type_kind::kNone;
    if (kind != type_kind::kString && kind != type_kind::kEnum && kind != type_kind::kRange)
        refuse(condition, QStringLiteral("tests the property %1 of %2, whose type (%3) has no values the model "
                                         "can express.")
                              .arg(property->Name(), object->strName(), type ? type->Name() : QString()));
    name = spoNames::GetNameProperty(*property, object->strName());
    // For a string property the section's own value is not used: the term compares with "0"
    // whatever text the section holds.
    value = kind == type_kind::kString ? kStringValue : section.Value();
}

// The chart's instance of the object a section names; null when none.
std::shared_ptr<repInstance> sectionInstance(const repCondition& condition, const repCondSection& section)
{
    const repLSC* chart = condition.RootLSC();
    const QString objectID = section.ObjectID();
    return chart && !objectID.isEmpty() ? chart->GetInstanceByAppObjID(objectID) : nullptr;
}

// The term starts with " & " even when it is the first, as in " & L = 4"; a caller that needs a
// complete expression has to cut the front. It tests the location in the current state, without
// next(), while property terms look at the next state.
QString locationTerm(spoData& scope, const repInstance& instance, bool pre, int place)
{
    using namespace fragment_text;
    return kAnd + spoNames(scope).GetNameLOC(instance, pre) + kIs + QString::number(place);
}

} // namespace

// Collects the place of each location where the instance meets the element, in location order. ID
// and kind must both match, so an element with the same ID but another kind is passed over. The
// result is empty when the instance does not meet the element, and callers take that as "adds no
// term".
std::vector<int> spoSMVTrans::placesAt(const repInstance& instance, int elementID, int kind, int otherKind)
{
    std::vector<int> places;
    for (int order = 1; order <= instance.Locations(); ++order) {
        const auto location = instance.Location(order);
        const auto element = location && location->LocationKind() == repInstLocation::kElement ? location->LSCElem()
                                                                                               : nullptr;
        if (element && element->ID() == elementID && (element->Kind() == kind || element->Kind() == otherKind))
            places.push_back(spoLocations::GetLocationPlace(*element, instance));
    }
    return places;
}

// Turns one section into text, or into an empty string when it adds nothing to the conjunction.
// The caller derives first from whether its text is still empty, not from the section's index, so
// a skipped opening section leaves no stray " & " at the front.
QString spoSMVTrans::sectionTerm(const repCondition& condition, const repCondSection& section, bool first,
                                 bool prechartForm)
{
    using namespace fragment_text;
    const QString join = first ? QString() : kAnd;
    switch (section.SectionKind()) {
    case repCondSection::kProperty: {
        bool negated = false;
        const QString op = operatorText(condition, section, negated);
        QString name;
        QString value;
        propertyParts(condition, section, name, value);
        const QString no = negated ? kNot : QString();
        // With P compared by "=" to 3, the prechart form gives "next(P) = 3". The other form gives
        // "next(P) =3" as first term and " & next(P)=3" as a later one; only the blanks differ.
        if (prechartForm)
            return join + no + kNextOpen + name + kFirstPropertyClose + op + kPrechartOperatorEnd + value;
        return join + no + kNextOpen + name + (first ? kFirstPropertyClose : kLaterPropertyClose) + op + value;
    }
    case repCondSection::kVariable: {
        const auto variable = section.LHSVariable();
        if (!variable)
            return QString();
        // A bound variable has its value already, so the comparison is decided here, while the
        // text is written, and the variable's name does not enter the model. Operators other than
        // "<>" add no term.
        if (variable->IsBound()) {
            if (section.Operator() != repCondSection::kOpNotEqual)
                return QString();
            // The two values are compared as they stand: 3 against 4 gives " 1 ", which leaves the
            // conjunction unchanged, and 3 against 3 gives " 0 ", which makes all of it false.
            return join + (variable->Value() != section.Value() ? kDiffers : kEqual);
        }
        // An unbound variable is written by its plain name, without next(), unlike a property.
        bool negated = false;
        const QString op = operatorText(condition, section, negated);
        return join + (negated ? kNot : QString()) + variable->Name() + op +
               (prechartForm ? kPrechartOperatorEnd : QString()) + section.Value();
    }
    case repCondSection::kFreeText:
        if (prechartForm)
            return QString();
        // The match is exact and case-sensitive; any other free text ends in the empty string
        // below and so does not restrict the condition.
        if (section.Value() == QLatin1String("TRUE") || section.Value() == QLatin1String("SYNC"))
            return first ? kTrue : kLaterTrue;
        if (section.Value() == QLatin1String("FALSE"))
            return first ? kFalse : kLaterFalse;
        return QString();
    case repCondSection::kTime: {
        if (!section.LHSVariable())
            return QString();
        bool negated = false;
        const QString op = operatorText(condition, section, negated);
        // The negation goes in front of the whole label, because op has already been changed to
        // equality for "<>".
        return join + (negated ? kNot : QString()) + spoTime(Scope()).TimeLabel(section, false, op);
    }
    case repCondSection::kRandomChoice:
        if (prechartForm)
            return QString();
        return first ? kTrue : kLaterTrue;
    default:
        return QString();
    }
}

// Joins the section terms over the next state. P = 3 followed by Q <> 2 gives "next(P) =3 & !
// next(Q)=2". An empty result, from a missing expression or from sections that add nothing, means
// the condition has no test that could fail; chartActivity writes no ending clause for it.
QString spoSMVTrans::ClauseConditionTransition(const repCondition& condition)
{
    const auto expression = condition.Expression();
    QString text;
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        if (const auto section = expression->Section(s))
            text += sectionTerm(condition, *section, text.isEmpty(), false);
    }
    return text;
}

// Builds a complete case clause, guard and target, for one instance. With the test P = 3 and the
// instance at place 4 the result is "next(P) = 3 & L = 4 : 5;". Other named instances add their
// places to the guard, so the step is taken only when all of them have arrived.
QString spoSMVTrans::ConditionTransition(const repCondition& condition, const repInstance& instance, bool pre)
{
    using namespace fragment_text;
    const auto expression = condition.Expression();
    QString guard;
    QString target;
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        if (!section)
            continue;
        const int kind = section->SectionKind();
        // Only property and synchronization sections go on to the location terms below; the other
        // kinds add at most their own test.
        if (kind != repCondSection::kProperty && kind != repCondSection::kSynchronization) {
            guard += sectionTerm(condition, *section, guard.isEmpty(), true);
            continue;
        }
        if (kind == repCondSection::kProperty)
            guard += sectionTerm(condition, *section, guard.isEmpty(), true);
        // The places of the named object's instance; its own place gives the
        // target.
        const auto named = sectionInstance(condition, *section);
        if (!named)
            continue;
        for (const int at : placesAt(*named, condition.ID(), LSCKind::Condition)) {
            const QString term = locationTerm(Scope(), *named, pre, at);
            // The first term loses its " & ", since a guard must not begin with an operator.
            guard += guard.isEmpty() ? term.mid(kAnd.size()) : term;
            if (named->IDText() == instance.IDText())
                target = kTargetOpen + QString::number(at + 1) + kTargetClose;
        }
    }
    // Without a target the collected guard is dropped, because this instance is not moved by the
    // condition. When there is a target the guard cannot be empty: the same pass of the loop has
    // added a location term.
    return target.isEmpty() ? QString() : guard + target;
}

// Unlike ConditionTransition, this takes sections of any kind that name an object, and leaves out
// their tests. The leading " & " stays, because chartActivity appends the result directly behind
// the negated condition.
QString spoSMVTrans::ClauseConditionTransitionLocations(const repCondition& condition, bool pre)
{
    const auto expression = condition.Expression();
    QString terms;
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        const auto named = section ? sectionInstance(condition, *section) : nullptr;
        if (!named)
            continue;
        for (const int at : placesAt(*named, condition.ID(), LSCKind::Condition))
            terms += locationTerm(Scope(), *named, pre, at);
    }
    return terms;
}

// Having the object's ID in a section is not enough: the instance must also meet the condition at
// some location. These are the instances for which ClauseConditionTransitionLocations writes a
// term.
bool spoSMVTrans::namesInstance(const repCondition& condition, const repInstance& instance)
{
    const auto expression = condition.Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        const auto named = section ? sectionInstance(condition, *section) : nullptr;
        if (named && named->IDText() == instance.IDText() &&
            !placesAt(*named, condition.ID(), LSCKind::Condition).empty())
            return true;
    }
    return false;
}

// Goes by the condition's own instances instead of the objects its sections name, and writes main
// chart locations only. chartActivity falls back on it when the sections yield no place.
QString spoSMVTrans::participantTerms(const repCondition& condition)
{
    QString terms;
    for (int i = 1; i <= condition.Instances(); ++i) {
        if (const auto instance = condition.Instance(i)) {
            for (const int at : placesAt(*instance, condition.ID(), LSCKind::Condition))
                terms += locationTerm(Scope(), *instance, false, at);
        }
    }
    return terms;
}

QString spoSMVTrans::constructTerms(const repSubLSC& construct, bool withLoops)
{
    QString terms;
    for (int i = 1; i <= construct.Instances(); ++i) {
        const auto instance = construct.Instance(i);
        if (!instance || !construct.InstanceParticipates(*instance))
            continue;
        // The 0 stands for no second kind, so without loops only if-then elements match.
        for (const int at : placesAt(*instance, construct.ID(), LSCKind::IfThen, withLoops ? LSCKind::SubChart : 0))
            terms += locationTerm(Scope(), *instance, false, at);
    }
    return terms;
}

// Gives an empty text for a construct that stands in the chart as a loop or plain subchart, since
// only the if-then kind is matched here. The leading " & " is kept.
QString spoSMVTrans::IfTransition(const repSubLSC& ifThen)
{
    return constructTerms(ifThen, false);
}

// Matches both kinds, so it also covers an if-then.
QString spoSMVTrans::SubchartTransition(const repSubLSC& subchart)
{
    return constructTerms(subchart, true);
}

// Takes the instances from the construct that owns the end, not from the end itself; without an
// owner the result is empty. In contrast to constructTerms the leading " & " is cut, so the text
// can open a guard.
QString spoSMVTrans::endTerms(const repSubChartEnd& end)
{
    using namespace fragment_text;
    const auto owner = end.OwnerSubLSC();
    QString terms;
    // An else's instances are those of its if-then.
    for (int i = 1; owner && i <= owner->Participants(); ++i) {
        if (const auto instance = owner->Participant(i)) {
            for (const int at : placesAt(*instance, end.ID(), LSCKind::SubChartEnd))
                terms += locationTerm(Scope(), *instance, false, at);
        }
    }
    return terms.mid(kAnd.size());
}

QString spoSMVTrans::EndIfTransition(const repSubChartEnd& end)
{
    return endTerms(end);
}

QString spoSMVTrans::EndSubchartTransition(const repSubChartEnd& end)
{
    return endTerms(end);
}

// Accepts terms with or without the leading " & ": " & L = 4" and "L = 4" both give "L = 4". No
// terms give "1", the neutral value of a conjunction, so the result can stand as a guard in every
// case.
QString spoSMVTrans::conjunction(const QString& terms)
{
    using namespace fragment_text;
    const QString text = terms.startsWith(fragment_text::kAnd) ? terms.mid(fragment_text::kAnd.size()) : terms;
    return text.isEmpty() ? fragment_text::kTrue : text;
}

} // namespace korrin
