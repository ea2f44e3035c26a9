// The implemented functions a panel's description holds are the program's
// (korrin::repImpFunc): the same item, read from and written to the same
// Implemented_Function element, here in the description's layout. The
// description keeps each type by the name its file gives (the functions'
// types are not bound to the description's types), so a name is written
// back as it was read.
#pragma once

#include "application/repImpFunc.h"

namespace korrin::panelcomposer {

using korrin::repImpFunc;

// How the description and the function-library descriptors are read here:
// the routine under either spelling, and no more than kMaxParams
// parameters.
inline constexpr ImpFuncElement::Rules kImpFuncRules{.impNameRequired = false, .tooManyParamsFail = true};
// The element order of the description.
inline constexpr ImpFuncElement::Layout kImpFuncLayout = ImpFuncElement::Layout::Description;

} // namespace korrin::panelcomposer
