/*
 * Gives an element without a drawing the y of its row, so position 4 has its top at 25 * 4 + 110 =
 * 210.
 */
#include "grpPlaceholder.h"

#include "clsRectangle.h"
#include "model/IgrpElem.h"

namespace korrin {

int grpPlaceholder::Top(const IgrpElem& elem)
{
    return 25 * elem.Position() + 110;
}

void grpPlaceholder::CenterPoint(const IgrpElem& elem, int& x, int& y)
{
    x = 0;
    y = Top(elem);
}

std::shared_ptr<clsRectangle> grpPlaceholder::BoundingRectangle(const IgrpElem&)
{
    return std::make_shared<clsRectangle>();
}

} // namespace korrin
