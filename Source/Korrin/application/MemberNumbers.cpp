#include "application/MemberNumbers.h"

#include <algorithm>

namespace korrin {

int NewMemberID(const std::vector<int>& numbers)
{
    if (numbers.empty())
        return 1;
    // One above the last keeps the numbering the user sees; when the
    // numbers are not ascending that number may be taken, and two members
    // with one number would be mistaken for each other.
    const int next = numbers.back() + 1;
    if (std::find(numbers.begin(), numbers.end(), next) == numbers.end())
        return next;
    return *std::max_element(numbers.begin(), numbers.end()) + 1;
}

} // namespace korrin
