// The one report of an internal inconsistency: a warning box titled
// "Program Internal Error".
#pragma once

#include <QSet>
#include <QString>

namespace korrin {

// Shows "Program Error at function <function> in file <className>", a line
// break and the message; while a record of shown reports is set (see
// SetInternalErrorsShown), a text already in it is not shown again.
void ReportInternalError(const QString& function, const QString& className, const QString& message);

// Shows a warning box with the text under `title`, once while a record of
// shown reports is set, as ReportInternalError does: for a fault in what the
// user made that play-out meets on every step of a reaction.
void ReportWarningOnce(const QString& text, const QString& title);

// Makes `shown` the record of the reports shown on this thread, and gives
// back the one it replaces (null by default: every report is shown). While
// set, ReportInternalError adds each text it shows to it and answers a
// text it holds as its box would be answered (OK) without showing it.
QSet<QString>* SetInternalErrorsShown(QSet<QString>* shown);

} // namespace korrin
