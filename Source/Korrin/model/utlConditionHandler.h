// Condition evaluation: the three-valued value of a chart condition or a
// condition expression against the current state (the properties of the
// application objects, chart variables, function terms, the model time),
// and the questions play-out asks about a condition around its evaluation.
//
// Values: 0 not determined, 1 false, 2 true. Only ConditionValue turns a
// value into a yes/no answer, asking the user "Does the Condition hold ?"
// through the prompt service when the value is 0.
//
// Numbers: two texts that both read as numbers are compared as numbers after
// rounding each to a whole number, halves to the even neighbour, whatever
// their size; anything else is compared as exact, case-sensitive text. A
// time section compares the clock's time (32 bits) with its base variable
// plus its delay, whole numbers of any size a double holds exactly; one
// whose time, base, delay or bound is not such a number is not determined
// (0), and play-out, which decides time constraints from the clock alone,
// reports it once and counts it as broken instead of asking the user.
//
// Two sources can be replaced: the model time (by default the Clock's value
// as the application utilities read it) and the random draw of a SELECT
// section (by default a generator seeded once, drawing 1 to 100).
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korrin {

class IAppObject;
class repAppObjectBase;
class repCondExpression;
class repCondSection;
class repCondition;
class repProperty;
class repType;

class utlConditionHandler {
public:
    // Condition values.
    static constexpr int kUndetermined = 0;
    static constexpr int kFalse = 1;
    static constexpr int kTrue = 2;

    // The current model time in ticks; nullopt when it cannot be read.
    using TimeSource = std::function<std::optional<int>()>;
    // One uniform draw from 1 to 100.
    using DrawSource = std::function<int()>;
    // Install a source; an empty function restores the default.
    static void SetTimeSource(TimeSource source);
    static void SetDrawSource(DrawSource source);

    // True when the condition holds; asks the user when its value is 0,
    // except for a time section whose values cannot be compared: that is
    // reported (once while a reaction's record of reports stands) and the
    // condition does not hold.
    // A hot condition that does not hold because a lower bound waits for a
    // time past the clock's largest says so, once for the section and that
    // bound.
    static bool ConditionValue(const repCondition& condition);
    // ConditionValue of a value EvaluateCondition just gave for `condition`:
    // what that evaluation found about its time sections is reported as
    // ConditionValue reports it, else Holds(value).
    static bool Decide(const repCondition& condition, int value);
    // The yes/no answer of a condition value: asks the user when it is 0
    // (ConditionValue is Holds of EvaluateCondition).
    static bool Holds(int value);
    // What an evaluation read, for a caller that keeps its answer: `steady`
    // stays true while every section read was a property compared with a
    // literal whose value the application model keeps (see
    // utlAppMgrUtils::KeptValue), and `kept` lists the objects that keep
    // those values with their ValuesVersion (up to kMaxKept; more make the
    // reads unsteady). Such an answer is the same while the section stays
    // as it is, the objects' versions, ValueRouteChanges and
    // ItemListChanges stay the same and no tried value lives.
    struct KeptReads {
        static constexpr int kMaxKept = 4;
        struct Kept {
            const repAppObjectBase* model = nullptr;
            unsigned long long version = 0;
        };
        bool steady = true;
        int count = 0;
        Kept kept[kMaxKept];
        void Note(const repAppObjectBase* model, unsigned long long version);
        // Whether every object listed keeps the version read.
        bool Stand() const;
    };

    // The condition's value, merged with its chart's default assumption when
    // it uses it; `reads`, when given, gathers what was read.
    static int EvaluateCondition(const repCondition& condition, KeptReads* reads = nullptr);
    // The expression's value: every section is evaluated, in order; 0 wins
    // over 1 and 1 over 2; no sections give 2.
    static int EvaluateCondExpression(const repCondExpression& expression);
    // Every variable the condition uses is bound.
    static bool IsBound(const repCondition& condition);
    // Redirects the condition's sections on `obj` to `withObj` when a
    // symbolic instance of the condition stands for `obj`.
    static void ReplaceObject(repCondition& condition, const IAppObject& obj, const std::shared_ptr<IAppObject>& withObj);
    // A free-value section is exactly "FALSE".
    static bool EqualsFalse(const repCondition& condition);
    // An upper-bound time section ("=", "<", "<=") is false, or a time
    // section of any operator cannot be compared.
    static bool IsViolatingTimeConstraint(const repCondition& condition);
    // Every variable of every time section is bound.
    static bool IsTimeBound(const repCondition& condition);
    // The condition has a proper random choice (0 < p < 100) and all its
    // other sections hold; nothing is drawn.
    static bool IsNonDeterministic(const repCondition& condition);

    // The comparison of two texts by an operator code (1 "=" to 7 " is "),
    // under the type for " is ": 2 when the relation holds, 1 when not, 0 for
    // operator 0 and codes above 7.
    static int CompareValues(const QString& left, int op, const QString& right, const repType* type);

private:
    static int SectionValue(const repCondSection& section, KeptReads* reads = nullptr);
    static int Evaluate(const std::vector<std::shared_ptr<repCondSection>>& sections, KeptReads* reads = nullptr);
    static std::vector<std::shared_ptr<repCondSection>> MergeWithAssumption(const repCondExpression& assumption,
                                                                            const repCondExpression& expression);
    static bool CompareIs(const QString& left, const QString& right, const repType* type);
    // CompareValues; `literal`, when given, is the section whose literal
    // right-hand side `right` is, and gives its reading as a number.
    static int compareValues(const QString& left, int op, const QString& right, const repCondSection* literal,
                             const repType* type);
    static int TimeSectionValue(const repCondSection& section);
    // SectionValue of a property section compared with its literal by an
    // operator other than " is " (kept with the section while it holds).
    static int literalPropertyValue(const repCondSection& section, const IAppObject& object,
                                    const repProperty& property, int op, KeptReads* reads);
};

} // namespace korrin
