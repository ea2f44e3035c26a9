#include "utlConditionHandler.h"

#include "application/IAppObject.h"
#include "application/AppItemList.h"
#include "application/ValueRouteChanges.h"
#include "application/repAppObjectBase.h"
#include "application/clsTree.h"
#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlAppMgrUtils.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include "model/NumberTexts.h"

#include "InternalError.h"
#include "PromptService.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace korrin {

namespace {

utlConditionHandler::TimeSource& timeSource()
{
    static utlConditionHandler::TimeSource source;
    return source;
}

utlConditionHandler::DrawSource& drawSource()
{
    static utlConditionHandler::DrawSource source;
    return source;
}

// The model time as the Clock's property reads it.
std::optional<int> clockTime()
{
    const auto clock = Singletons::Get<repRepository>().Clock();
    const auto time = clock ? clock->AppProperty(1) : nullptr;
    if (!time)
        return std::nullopt;
    return numbers::Integer32Of(utlAppMgrUtils().GetObjValue(*clock, *time));
}

// Why the last time section evaluated could not be decided from its values
// (empty when it could); ConditionValue reports it.
QString& timeFault()
{
    static QString fault;
    return fault;
}

// A lower bound the last evaluation met that no time of the clock reaches:
// its section, bound and text; Decide says it once for the section.
struct UnmetBound {
    const repCondSection* section = nullptr;
    qint64 bound = 0;
    QString text;
};
UnmetBound& unmetBound()
{
    static UnmetBound unmet;
    return unmet;
}

// The largest time the clock counts to.
constexpr qint64 kLargestTime = std::numeric_limits<qint32>::max();

// Whole numbers a double holds exactly: a time, base or bound beyond them
// cannot be compared tick by tick.
constexpr double kLargestExactWhole = 9007199254740992.0; // 2^53

// A generator seeded once for the process: draws of one moment differ.
int defaultDraw()
{
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return static_cast<int>(generator.bounded(100)) + 1;
}

std::optional<int> modelTime()
{
    return timeSource() ? timeSource()() : clockTime();
}

int drawPercent()
{
    return drawSource() ? drawSource()() : defaultDraw();
}

std::vector<std::shared_ptr<repCondSection>> sectionsOf(const repCondExpression& expression)
{
    std::vector<std::shared_ptr<repCondSection>> out;
    for (int i = 1; i <= expression.Sections(); ++i) {
        if (auto section = expression.Section(i))
            out.push_back(section);
    }
    return out;
}

// The right-hand value of a property or variable section (a function term
// is applied).
QString rightValue(const repCondSection& section)
{
    switch (section.RHSKind()) {
    case repCondSection::kRHSValue:
        return section.Value();
    case repCondSection::kRHSFunction: {
        const auto term = section.FunctionInfo();
        return term ? term->ApplyFunction() : QString();
    }
    case repCondSection::kRHSVariable: {
        const auto variable = section.RHSVariable();
        return variable ? variable->Value() : QString();
    }
    default:
        return QString();
    }
}

// The type a section's right-hand value is compared under (only " is "
// reads one); `literalType` is the type of a literal right-hand side.
std::shared_ptr<repType> rightType(const repCondSection& section, const std::shared_ptr<repType>& literalType)
{
    switch (section.RHSKind()) {
    case repCondSection::kRHSValue:
        return literalType;
    case repCondSection::kRHSFunction: {
        const auto term = section.FunctionInfo();
        const auto function = term ? term->ImpFunc() : nullptr;
        return function ? function->ReturnType().Type() : nullptr;
    }
    case repCondSection::kRHSVariable: {
        const auto variable = section.RHSVariable();
        return variable ? variable->AppType() : nullptr;
    }
    default:
        return nullptr;
    }
}

// The section whose literal right-hand side is compared, so that its number
// is read once; null for any other right-hand side.
const repCondSection* literalOf(const repCondSection& section)
{
    return section.RHSKind() == repCondSection::kRHSValue ? &section : nullptr;
}

// Whether the text may read as a number: a number text starts with a
// blank, a sign, a point or a digit. Any other text (most values compared
// are names) is not read at all.
bool mayBeNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t c = text.front().unicode();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u' ' || c == u'\t'
           || c == u'\r' || c == u'\n';
}

bool isUpperBound(int op)
{
    return op == repCondSection::kOpEqual || op == repCondSection::kOpLess || op == repCondSection::kOpLessEqual;
}

} // namespace

void utlConditionHandler::SetTimeSource(TimeSource source)
{
    timeSource() = std::move(source);
}

void utlConditionHandler::SetDrawSource(DrawSource source)
{
    drawSource() = std::move(source);
}

bool utlConditionHandler::ConditionValue(const repCondition& condition)
{
    return Decide(condition, EvaluateCondition(condition));
}

bool utlConditionHandler::Decide(const repCondition& condition, int value)
{
    const repLSC* chart = condition.RootLSC();
    // A hot lower bound past the clock's largest time waits for a time that
    // never comes: said once for the section and its bound, not at every
    // step that finds it waiting.
    UnmetBound& unmet = unmetBound();
    if (unmet.section && value != kTrue && condition.Temperature() == Temperature::Hot
        && unmet.section->Kept().unmetSaid != unmet.bound) {
        unmet.section->Kept().unmetSaid = unmet.bound;
        ReportWarningOnce(QStringLiteral("The time constraint %1 of chart %2 cannot be met: it waits for the time %3, "
                                         "past the clock's largest time %4.")
                              .arg(unmet.text, chart ? chart->Name() : QString(), QString::number(unmet.bound),
                                   QString::number(kLargestTime)),
                          QCoreApplication::applicationName());
    }
    unmet = UnmetBound{};
    // A time constraint is decided from the clock, never by the user: one
    // whose values cannot be compared is reported and does not hold.
    if (value == kUndetermined && !timeFault().isEmpty()) {
        ReportWarningOnce(QStringLiteral("The time constraint %1 of chart %2 cannot be decided: %3. "
                                         "The constraint does not hold.")
                              .arg(timeFault(), chart ? chart->Name() : QString()),
                          QCoreApplication::applicationName());
        timeFault().clear();
        return false;
    }
    return Holds(value);
}

bool utlConditionHandler::Holds(int value)
{
    switch (value) {
    case kTrue:
        return true;
    case kFalse:
        return false;
    default:
        return Prompts::Question(QStringLiteral("Does the Condition hold ?"), QCoreApplication::applicationName());
    }
}

void utlConditionHandler::KeptReads::Note(const repAppObjectBase* model, unsigned long long version)
{
    if (!model)
        return; // no values kept: the empty text
    for (int k = 0; k < count; ++k) {
        if (kept[k].model == model)
            return; // a version read once stays for the evaluation
    }
    if (count == kMaxKept) {
        steady = false;
        return;
    }
    kept[count++] = {model, version};
}

bool utlConditionHandler::KeptReads::Stand() const
{
    for (int k = 0; k < count; ++k) {
        if (kept[k].model->ValuesVersion() != kept[k].version)
            return false;
    }
    return true;
}

int utlConditionHandler::EvaluateCondition(const repCondition& condition, KeptReads* reads)
{
    // What Decide reports is what this evaluation found.
    timeFault().clear();
    unmetBound() = UnmetBound{};
    const auto& expression = condition.Expression();
    if (!expression)
        return kTrue; // no sections
    if (condition.UseAssumption()) {
        const repLSC* chart = condition.RootLSC();
        const auto link = chart ? chart->DefaultAssumption() : nullptr;
        const auto assumption = link ? link->Assumption() : nullptr;
        if (reads)
            reads->steady = false; // the chart's assumption may change
        if (assumption && assumption->Expression())
            return Evaluate(MergeWithAssumption(*assumption->Expression(), *expression));
    }
    // The sections are read where the expression keeps them.
    return Evaluate(expression->SectionList(), reads);
}

int utlConditionHandler::EvaluateCondExpression(const repCondExpression& expression)
{
    return Evaluate(expression.SectionList());
}

int utlConditionHandler::Evaluate(const std::vector<std::shared_ptr<repCondSection>>& sections, KeptReads* reads)
{
    int result = kTrue;
    for (const auto& section : sections) {
        if (!section)
            continue;
        // Every section is evaluated: each random choice draws and each
        // function term is applied, whatever came before.
        const int value = SectionValue(*section, reads);
        if (value == kUndetermined)
            result = kUndetermined;
        else if (value == kFalse && result == kTrue)
            result = kFalse;
    }
    return result;
}

std::vector<std::shared_ptr<repCondSection>>
utlConditionHandler::MergeWithAssumption(const repCondExpression& assumption, const repCondExpression& expression)
{
    // Only references are gathered: neither expression changes.
    std::vector<std::shared_ptr<repCondSection>> merged = sectionsOf(assumption);
    for (const auto& section : sectionsOf(expression)) {
        if (section->SectionKind() != repCondSection::kProperty)
            continue;
        const auto property = section->AppProperty();
        auto same = std::find_if(merged.begin(), merged.end(), [&](const std::shared_ptr<repCondSection>& s) {
            return s->SectionKind() == repCondSection::kProperty && s->ObjectID() == section->ObjectID()
                   && s->AppProperty() && property && s->AppProperty()->ID() == property->ID();
        });
        if (same != merged.end())
            *same = section;
        else
            merged.push_back(section);
    }
    return merged;
}

int utlConditionHandler::SectionValue(const repCondSection& section, KeptReads* reads)
{
    const int kind = section.SectionKind();
    const int op = section.Operator();
    // A property compared with a literal is read as the model keeps it;
    // anything else is not kept.
    if (kind == repCondSection::kProperty && section.RHSKind() == repCondSection::kRHSValue
        && op != repCondSection::kOpIs && section.AppObject() && section.AppProperty())
        return literalPropertyValue(section, *section.AppObject(), *section.AppProperty(), op, reads);
    if (reads)
        reads->steady = false;
    switch (kind) {
    case repCondSection::kProperty: {
        const auto& object = section.AppObject();
        const auto& property = section.AppProperty();
        if (!object || !property)
            return kUndetermined;
        const QString left = utlAppMgrUtils().GetObjValue(*object, *property);
        const QString right = rightValue(section);
        if (op != repCondSection::kOpIs)
            return compareValues(left, op, right, literalOf(section), nullptr);
        return CompareValues(left, op, right, rightType(section, property->AppType()).get());
    }
    case repCondSection::kVariable: {
        const auto& variable = section.LHSVariable();
        if (!variable)
            return kUndetermined;
        if (section.RHSKind() == repCondSection::kRHSValue && op != repCondSection::kOpIs)
            return compareValues(variable->Value(), op, section.Value(), &section, nullptr);
        const QString right = rightValue(section);
        if (op != repCondSection::kOpIs)
            return compareValues(variable->Value(), op, right, literalOf(section), nullptr);
        return CompareValues(variable->Value(), op, right, rightType(section, variable->AppType()).get());
    }
    case repCondSection::kFreeText: {
        const QString value = section.Value();
        if (value == QLatin1String("TRUE") || value == QLatin1String("SYNC"))
            return kTrue;
        if (value == QLatin1String("FALSE"))
            return kFalse;
        return kUndetermined;
    }
    case repCondSection::kSynchronization:
        return kTrue;
    case repCondSection::kTime:
        return TimeSectionValue(section);
    case repCondSection::kRandomChoice:
        return drawPercent() <= section.SelectProbability() ? kTrue : kFalse;
    default:
        return kUndetermined;
    }
}

int utlConditionHandler::literalPropertyValue(const repCondSection& section, const IAppObject& object,
                                              const repProperty& property, int op, KeptReads* reads)
{
    // The answer found last stands while the section reads the same and
    // the value it read, kept by the application model, has not changed:
    // the comparison reads nothing else. A tried value is never kept.
    repCondSection::KeptRead& kept = section.Kept();
    const unsigned long long routes = ValueRouteChanges::Count();
    const unsigned long long lists = ItemListChanges::Count();
    const bool trying = utlAppMgrUtils::Trying();
    if (kept.valid && !trying && kept.object == &object && kept.property == &property && kept.op == op
        && kept.routes == routes && kept.lists == lists
        && (!kept.model || kept.model->ValuesVersion() == kept.valuesVersion) && kept.literal == section.Value()) {
        if (reads)
            reads->Note(kept.model, kept.valuesVersion);
        return kept.value;
    }
    const repAppObjectBase* model = nullptr;
    const QString* value = trying ? nullptr : utlAppMgrUtils::KeptValue(object, property, model);
    if (!value) {
        if (reads)
            reads->steady = false;
        return compareValues(utlAppMgrUtils().GetObjValue(object, property), op, section.Value(), &section, nullptr);
    }
    if (reads)
        reads->Note(model, model ? model->ValuesVersion() : 0);
    const int result = compareValues(*value, op, section.Value(), &section, nullptr);
    kept.valid = true;
    kept.object = &object;
    kept.property = &property;
    kept.op = op;
    // Kept to be compared by its text: an equal text kept already stays
    // (taking another share of the text costs more than comparing it).
    if (kept.literal != section.Value())
        kept.literal = section.Value();
    kept.model = model;
    kept.valuesVersion = model ? model->ValuesVersion() : 0;
    kept.routes = routes;
    kept.lists = lists;
    kept.value = result;
    return result;
}

int utlConditionHandler::TimeSectionValue(const repCondSection& section)
{
    const auto undecided = [&](const QString& why) {
        if (timeFault().isEmpty())
            timeFault() = QLatin1Char('"') + section.Label(false) + QStringLiteral("\": ") + why;
        return kUndetermined;
    };
    const auto variable = section.LHSVariable();
    if (!variable)
        return undecided(section.UnresolvedLHSVarID().isEmpty()
                             ? QStringLiteral("it names no time variable")
                             : QStringLiteral("its time variable %1 is missing").arg(section.UnresolvedLHSVarID()));
    if (!variable->IsBound())
        return kFalse; // an unbound time variable: no comparison
    // The clock counts in 32 bits and a time variable holds a time it read,
    // so the base and the bound are whole numbers of any size a double
    // holds exactly: a bound past 32767 is compared as any other.
    const std::optional<int> time = modelTime();
    if (!time)
        return undecided(QStringLiteral("the clock's time cannot be read"));

    const std::optional<double> base = numbers::WholeNumberOf(variable->Value());
    if (!base)
        return undecided(QStringLiteral("the value \"%1\" of %2 is not a number").arg(variable->Value(), variable->Name()));
    QString delay;
    bool hasDelay = true;
    switch (section.RHSKind()) {
    case repCondSection::kRHSValue:
        delay = section.Value();
        break;
    case repCondSection::kRHSFunction:
        delay = section.FunctionInfo() ? section.FunctionInfo()->ApplyFunction() : QString();
        break;
    case repCondSection::kRHSVariable:
        delay = section.RHSVariable() ? section.RHSVariable()->Value() : QString();
        break;
    default:
        hasDelay = false;
    }
    double bound = *base;
    if (hasDelay) {
        const std::optional<double> added = numbers::NumberOf(delay);
        if (!added)
            return undecided(QStringLiteral("the delay \"%1\" is not a number").arg(delay));
        const std::optional<double> sum = contract::RoundToWhole(*base + *added);
        if (!sum)
            return undecided(QStringLiteral("the bound is not a number"));
        bound = *sum;
    }
    if (!(std::fabs(bound) <= kLargestExactWhole))
        return undecided(QStringLiteral("the bound %1 is too large to compare with the time").arg(bound, 0, 'g', 17));
    // A lower bound that asks for a time past the clock's largest can never
    // be met; Decide says so.
    const int op = section.Operator();
    if ((op == repCondSection::kOpGreaterEqual && bound > kLargestTime)
        || (op == repCondSection::kOpGreater && bound >= kLargestTime)) {
        if (!unmetBound().section) {
            const qint64 waited = static_cast<qint64>(bound) + (op == repCondSection::kOpGreater ? 1 : 0);
            unmetBound() = {&section, waited, QLatin1Char('"') + section.Label(false) + QLatin1Char('"')};
        }
    }
    return CompareValues(QString::number(*time), section.Operator(), QString::number(static_cast<qint64>(bound)),
                         variable->AppType().get());
}

int utlConditionHandler::CompareValues(const QString& left, int op, const QString& right, const repType* type)
{
    return compareValues(left, op, right, nullptr, type);
}

int utlConditionHandler::compareValues(const QString& left, int op, const QString& right,
                                       const repCondSection* literal, const repType* type)
{
    if (op <= repCondSection::kOpNone || op > repCondSection::kOpIs)
        return kUndetermined;
    if (op == repCondSection::kOpIs)
        return CompareIs(left, right, type) ? kTrue : kFalse;
    int order = 0; // <0, 0, >0 as left is less than, equal to, greater than right
    // The left-hand text is read as a number only when it may be one, the
    // right-hand text only when the left-hand one reads as one; a literal
    // right-hand side (`right` is its value) keeps its reading.
    const std::optional<double> l = mayBeNumber(left) ? numbers::WholeNumberOf(left) : std::nullopt;
    std::optional<double> r;
    if (l)
        r = literal ? literal->ValueWholeNumber() : numbers::WholeNumberOf(right);
    // Texts compared for (in)equality alone: the exact comparison is zero
    // exactly when they are equal, which == tells from their lengths first.
    if (!(l && r) && (op == repCondSection::kOpEqual || op == repCondSection::kOpNotEqual))
        return (left == right) == (op == repCondSection::kOpEqual) ? kTrue : kFalse;
    if (l && r)
        order = *l < *r ? -1 : (*l > *r ? 1 : 0);
    else
        order = left.compare(right, Qt::CaseSensitive);
    bool holds = false;
    switch (op) {
    case repCondSection::kOpEqual:
        holds = order == 0;
        break;
    case repCondSection::kOpGreater:
        holds = order > 0;
        break;
    case repCondSection::kOpGreaterEqual:
        holds = order >= 0;
        break;
    case repCondSection::kOpLess:
        holds = order < 0;
        break;
    case repCondSection::kOpLessEqual:
        holds = order <= 0;
        break;
    default: // kOpNotEqual
        holds = order != 0;
        break;
    }
    return holds ? kTrue : kFalse;
}

bool utlConditionHandler::CompareIs(const QString& left, const QString& right, const repType* type)
{
    if (left == right)
        return true;
    if (!type || type->Kind() != type_kind::kTree || !type->Tree())
        return false;
    return type->Tree()->AIsUnderB(left, right);
}

bool utlConditionHandler::IsBound(const repCondition& condition)
{
    for (int i = 1; i <= condition.Variables(); ++i) {
        const auto variable = condition.Variable(i);
        if (!variable || !variable->IsBound())
            return false;
    }
    return true;
}

void utlConditionHandler::ReplaceObject(repCondition& condition, const IAppObject& obj,
                                        const std::shared_ptr<IAppObject>& withObj)
{
    const auto expression = condition.Expression();
    if (!expression)
        return;
    const QString objID = obj.ID();
    for (int i = 1; i <= condition.Instances(); ++i) {
        const auto inst = condition.Instance(i);
        if (!inst || !inst->Symbolic() || inst->AppObjectID() != objID)
            continue;
        for (int s = 1; s <= expression->Sections(); ++s) {
            const auto section = expression->Section(s);
            if (section && section->AppObject() && section->AppObject()->ID() == objID)
                section->SetAppObject(withObj);
        }
    }
}

bool utlConditionHandler::EqualsFalse(const repCondition& condition)
{
    const auto expression = condition.Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        if (section && section->SectionKind() == repCondSection::kFreeText
            && section->Value() == QLatin1String("FALSE"))
            return true;
    }
    return false;
}

bool utlConditionHandler::IsViolatingTimeConstraint(const repCondition& condition)
{
    bool violated = false;
    const auto expression = condition.Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        if (!section || section->SectionKind() != repCondSection::kTime)
            continue;
        // An upper bound that is false is broken; a constraint of any kind
        // whose values cannot be compared can never be seen to hold.
        timeFault().clear();
        const int value = SectionValue(*section);
        if ((value == kFalse && isUpperBound(section->Operator()))
            || (value == kUndetermined && !timeFault().isEmpty()))
            violated = true;
    }
    return violated;
}

bool utlConditionHandler::IsTimeBound(const repCondition& condition)
{
    // Asked of every condition met while settling: the sections are read
    // where the expression keeps them.
    const auto& expression = condition.Expression();
    if (!expression)
        return true;
    for (const auto& section : expression->SectionList()) {
        if (!section || section->SectionKind() != repCondSection::kTime)
            continue;
        for (int v = 1; v <= section->Variables(); ++v) {
            const auto variable = section->Variable(v);
            if (!variable || !variable->IsBound())
                return false;
        }
    }
    return true;
}

bool utlConditionHandler::IsNonDeterministic(const repCondition& condition)
{
    bool choice = false;
    const auto expression = condition.Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s) {
        const auto section = expression->Section(s);
        if (!section)
            continue;
        if (section->SectionKind() == repCondSection::kRandomChoice) {
            const int p = section->SelectProbability();
            if (p > 0 && p < 100)
                choice = true;
            continue;
        }
        if (SectionValue(*section) != kTrue)
            return false;
    }
    return choice;
}

} // namespace korrin
