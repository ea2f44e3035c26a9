// Whether two lifelines have the same ID text, as repInstance::SameIDText
// answers, asked by the chooser and the searches for the ends of a message.
//
// An instance keeps its ID's number with its text (repInstance::ID, the
// text read as a number, set together with it), so two lifelines whose
// numbers differ have different texts: they are told apart from the
// numbers, held in the instances themselves, without reading the texts,
// which are stored apart from them. Only lifelines whose numbers agree
// ("7" and "07", or two texts that are not numbers) have their texts
// compared.
#pragma once

#include "model/repInstance.h"

namespace korrin {

inline bool SameLifelineID(const repInstance& a, const repInstance& b)
{
    return &a == &b || (a.ID() == b.ID() && a.SameIDText(b));
}

} // namespace korrin
