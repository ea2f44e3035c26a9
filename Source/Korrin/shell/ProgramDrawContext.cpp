/*
 * Passes what chart windows and drawers ask on to the play-in and tracing managers, looking each
 * up again on every call, so no reference here outlives a manager. Cut differs: it asks the chart
 * itself and converts the answer with PictureOf into a value the drawer can keep without the cut.
 */
#include "ProgramDrawContext.h"

#include "core/Singletons.h"
#include "model/repLSC.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/utlAssignmentHandler.h"
#include "playout/clsLSCCut.h"
#include "tracing/mgrChartTraceMgr.h"

namespace korrin {

bool ProgramDrawContext::ShowCursor() const
{
    return Singletons::Get<mgrSequenceMgr>().ShowCursor();
}

void ProgramDrawContext::LoopInfo(int loopId, int& iteration, int& limit) const
{
    Singletons::Get<mgrChartTraceMgr>().GetLoopInfo(loopId, iteration, limit);
}

std::optional<CutPicture> ProgramDrawContext::Cut(const repLSC& chart) const
{
    // The shared pointer keeps the cut alive while it is copied. A chart without one gives no
    // picture at all, not an empty one.
    if (const std::shared_ptr<clsLSCCut> cut = chart.Cut())
        return PictureOf(*cut);
    return std::nullopt;
}

void ProgramDrawContext::ChartBecameCurrent(const std::shared_ptr<IChartSeam>& chart)
{
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(chart);
}

bool ProgramDrawContext::IsTracing() const
{
    return Singletons::Get<mgrChartTraceMgr>().IsTracing();
}

void ProgramDrawContext::ViewAssignmentProperties(const std::shared_ptr<repLSC>& chart,
                                                  const std::shared_ptr<repAssignment>& assignment)
{
    // The dialog keeps its handler until it finishes.
    std::make_shared<utlAssignmentHandler>()->ViewAssmtProperties(chart, assignment);
}

CutPicture ProgramDrawContext::PictureOf(const clsLSCCut& cut)
{
    CutPicture picture;
    // Whatever is not hot is drawn as cold.
    picture.temperature = cut.Temperature() == CutPicture::kHot ? CutPicture::kHot : CutPicture::kCold;
    // The cut numbers its slots from 1; they are appended in that order.
    for (int i = 1; i <= cut.Locations(); ++i)
        picture.locations.push_back(cut.Location(i));
    return picture;
}

} // namespace korrin
