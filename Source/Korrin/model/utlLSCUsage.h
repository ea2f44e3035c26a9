// Where the charts of a specification use a property or a method of an
// application object: what guards deleting one in the object dialog.
#pragma once

#include <QStringList>

namespace korrin {

class IAppObject;
class repMethod;
class repProperty;
class repSpecification;

// The names of the charts with a message that changes `property` of `obj`,
// one entry per such message (main and forbidden elements), in
// specification order.
QStringList WhereIsObjectPropertyUsed(const repSpecification& spec, const IAppObject& obj, const repProperty& property);

// The same for messages that call `method` of `obj`.
QStringList WhereIsObjectMethodUsed(const repSpecification& spec, const IAppObject& obj, const repMethod& method);

} // namespace korrin
