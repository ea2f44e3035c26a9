// The one report of an internal inconsistency: a warning box titled
// "Program Internal Error".
#pragma once

class QString;

namespace korrin {

// Shows "Program Error at function <function> in file <className>", a line
// break and the message.
void ReportInternalError(const QString& function, const QString& className, const QString& message);

} // namespace korrin
