// Variables of another chart than the element that would use them. An
// element names its variables by ID, and only its own chart's are found
// when the specification is read again: a picker that offers variables
// from any chart window (a pick "<From LSC>", a chart made current
// meanwhile) has its dialog refuse such a variable at OK, naming it, and
// stay open.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class repFunctionInfo;
class repMethodInfo;
class repVariable;

namespace foreign_variables {

// The variables bound to a function term's or a method call's parameters.
std::vector<std::shared_ptr<repVariable>> ParamsOf(const repFunctionInfo* term);
std::vector<std::shared_ptr<repVariable>> ParamsOf(const repMethodInfo* call);

// The first of the variables that belongs to another chart than the one
// with the ID `chartID`; null when none does, or when `chartID` is empty.
std::shared_ptr<repVariable> FirstForeign(const QString& chartID,
                                          const std::vector<std::shared_ptr<repVariable>>& variables);

// The refusal of the variable; `user` says what would use it ("a
// message", "a condition", "an assignment").
QString RefusalText(const QString& variable, const QString& user);

// Warns with the refusal of the first variable of another chart, under
// `title`; true when there was one.
bool Refused(const QString& chartID, const std::vector<std::shared_ptr<repVariable>>& variables,
             const QString& user, const QString& title);

} // namespace foreign_variables
} // namespace korrin
