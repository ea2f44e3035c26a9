// What the specification's check and its repairs share: how they name a
// chart and an element, and what a reader left unresolved.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korrin {

class ILSCElement;
class repLSC;
class repMessage;
struct UnresolvedConstructRefs;

namespace spec_check {

// The text in quotes, as a message gives a name.
QString quoted(const QString& text);
// The chart number of a chart ID, or nullopt for an ID of another kind.
std::optional<int> chartNumber(const QString& id);
// What an element is called in a refusal: "message", "loop", "forbidden
// condition" and so on.
QString kindName(const ILSCElement& element, bool forbidden);
// "LSC "Name" (ID n)".
QString chartLabel(const repLSC& chart);
// Whether play-out, to match the message, reads its value from a variable
// or a function term that the message lacks.
bool lacksValueHolder(const repMessage& message, bool forbidden);
// The entries of the element's instance list that named no instance of its
// chart when it was read; nullptr for a kind without a list.
const QStringList* unresolvedInstances(const ILSCElement& element);
// The construct references the element was read with that named no
// construct of its chart; nullptr when each named one.
UnresolvedConstructRefs* unresolvedConstructs(const ILSCElement& element);

} // namespace spec_check

} // namespace korrin
