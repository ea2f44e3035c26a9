// The renderer of a chart's default-assumption box: a long six-sided box in
// the head row, 30 px right of the chart's name box, with "Default
// Assumption: " and the assumption's name. While the mouse rests on it, it
// draws lines to the conditions that use the assumption, highlights the
// values the assumption demands in the application and tells in the tool
// tip whether the assumption holds.
//
// Geometry: x1 = head rectangle's right + 30, x2 = x1 + label width + 20,
// y = head rectangle's top + 11; the box spans y - 11..y + 11.
#pragma once

#include "IgrpMgr.h"

#include <memory>

namespace korrin {

class GrpLSC;
class clsLSCAssumption;
class repConfiguration;
class utlConfigHandler;

class grpAssumption : public IgrpMgr {
public:
    explicit grpAssumption(GrpLSC& drawer);
    ~grpAssumption() override;

    void BoxGeometry(const clsLSCAssumption& assum, int& x1, int& x2, int& y);
    // (x2, y): where lines from conditions end.
    void GetConnectionPoint(const clsLSCAssumption& assum, int& x, int& y);
    void DrawAssumption(IBoard& board, const clsLSCAssumption& assum);

    bool InArea(double x, double y, const IgrpElem& elem) override;
    void Draw(IBoard& board, const IgrpElem& elem) override;
    void ShowMouseOver(IBoard& board, const IgrpElem& elem, bool mouseOn) override;
    int Top(const IgrpElem& elem) override;
    void CenterPoint(const IgrpElem& elem, int& x, int& y) override;
    std::shared_ptr<clsRectangle> BoundingRectangle(const IgrpElem& elem) override;

    // The configuration highlighted while the mouse rests on the box.
    std::shared_ptr<repConfiguration> HeldConfiguration() const { return m_configuration; }
    // Takes off the highlight and tips of the hover (a full redraw).
    void ClearHover();

private:
    void drawAffectedLinks(IBoard& board, const clsLSCAssumption& assum, int x2, int y);

    GrpLSC& m_drawer;
    std::unique_ptr<utlConfigHandler> m_configHandler;
    std::shared_ptr<repConfiguration> m_configuration;
};

} // namespace korrin
