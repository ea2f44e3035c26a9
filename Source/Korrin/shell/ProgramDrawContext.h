// The program's answer to what the chart windows and their drawers ask the
// floors above the diagrams: the cursor is shown while play-in shows it, a
// traced loop's label comes from chart tracing, a running chart's cut from
// play-out, a window that becomes active makes its chart play-in's chart,
// edits are refused while a chart is traced, and an assignment's properties
// open play-in's assignment dialog. Each answer asks the manager at the
// time it is asked, so it holds no manager across a release.
// ProgramWiring::Connect installs it.
#pragma once

#include "diagram/DrawContext.h"

namespace korrin {

class clsLSCCut;

class ProgramDrawContext : public DrawContext {
public:
    bool ShowCursor() const override;
    void LoopInfo(int loopId, int& iteration, int& limit) const override;
    std::optional<CutPicture> Cut(const repLSC& chart) const override;
    void ChartBecameCurrent(const std::shared_ptr<IChartSeam>& chart) override;
    bool IsTracing() const override;
    void ViewAssignmentProperties(const std::shared_ptr<repLSC>& chart,
                                  const std::shared_ptr<repAssignment>& assignment) override;

    // The cut as the drawer draws it: its temperature and every slot's
    // current location.
    static CutPicture PictureOf(const clsLSCCut& cut);
};

} // namespace korrin
