// The number of a new member (a property or a method) of an application
// object, in the program's object dialog and in PanelComposer's alike.
#pragma once

#include <vector>

namespace korrin {

// Given the numbers of the present members in list order: one above the
// last, unless another member has that number already; then one above the
// highest. 1 for the first.
int NewMemberID(const std::vector<int>& numbers);

} // namespace korrin
