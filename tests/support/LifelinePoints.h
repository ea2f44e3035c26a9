// Where a press on a lifeline in a chart window lands in the chart's order,
// for tests that draw messages as the user does: a point of the lifeline at
// which a press starts a message before the element of a display order.
#pragma once

#include "diagram/GrpLSC.h"
#include "diagram/ui/frmDiagram.h"
#include "model/IgrpElem.h"
#include "model/repInstance.h"
#include "model/repLSC.h"

#include <QPointF>

#include <optional>

namespace korrin::test {

// A point of the lifeline above the forbidden area where a press takes the
// display order `order` (past the last element: after it); the lowest such
// point when `lowest`, else the highest. None when the line has none.
inline std::optional<QPointF> PointOnLifeline(frmDiagram& window, const repLSC& chart, const repInstance& line,
                                              int order, bool lowest)
{
    window.RefreshPicture();
    GrpLSC& drawer = window.Drawer();
    const float x = 80.0f * float(line.Position());
    std::optional<QPointF> found;
    for (float y = 0; y < 4000; y += 4) {
        const auto hit = drawer.MouseOverElem(x, y, chart);
        if (!hit || hit.get() != static_cast<const IgrpElem*>(&line))
            continue;
        int at = 0;
        bool forbidden = false;
        drawer.GetDisplayOrderByPoint(chart, y, at, forbidden);
        if (forbidden || at != order)
            continue;
        found = QPointF(x, y);
        if (!lowest)
            break;
    }
    return found;
}

} // namespace korrin::test
