// Reaching the concrete element behind the element interface by its kind
// where the kind settles the type, so that the hot paths of play-out do
// without a cross cast. Every element class but the construct answers one
// fixed kind (message, condition, construct end, assignment), and a
// construct only ever holds a construct kind (3 to 9: made so, read so);
// any other kind (a construct not yet given one) is asked of the type.
#pragma once

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repAssignment.h"
#include "repCondition.h"
#include "repMessage.h"
#include "repSubLSC.h"

namespace korrin {

// The element as a construct, nullptr when it is none.
inline const repSubLSC* AsConstruct(const ILSCElement& elem)
{
    const int kind = elem.Kind();
    if (LSCKind::IsSubLSCKind(kind))
        return static_cast<const repSubLSC*>(&elem);
    if (kind == LSCKind::Message || kind == LSCKind::Condition || kind == LSCKind::SubChartEnd
        || kind == LSCKind::Assignment)
        return nullptr;
    return dynamic_cast<const repSubLSC*>(&elem);
}

// The element's variables (a message, a condition, an assignment), nullptr
// for an element without any.
inline const IContentOwner* ContentOf(const ILSCElement& elem)
{
    switch (elem.Kind()) {
    case LSCKind::Message:
        return static_cast<const repMessage*>(&elem);
    case LSCKind::Condition:
        return static_cast<const repCondition*>(&elem);
    case LSCKind::Assignment:
        return static_cast<const repAssignment*>(&elem);
    case LSCKind::SubChartEnd:
        return nullptr;
    default:
        return LSCKind::IsSubLSCKind(elem.Kind()) ? nullptr : dynamic_cast<const IContentOwner*>(&elem);
    }
}

} // namespace korrin
