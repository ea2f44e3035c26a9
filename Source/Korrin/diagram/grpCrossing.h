// Helpers of the renderers whose elements lie across instance lines: the
// band an assignment or a condition spans over its instances, and the
// repair of the instance lines an element is drawn over.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IBoard;
class clsRectangle;

// The lowest and highest position of the instances elem.Instance(1 ..
// elem.Instances()); both 0 when it has none.
template <class Elem>
void InstancePositionRange(const Elem& elem, int& pmin, int& pmax)
{
    pmin = 0;
    pmax = 0;
    for (int i = 1; i <= elem.Instances(); ++i) {
        const auto inst = elem.Instance(i);
        if (!inst)
            continue;
        const int p = inst->Position();
        if (pmin == 0 || p < pmin)
            pmin = p;
        if (p > pmax)
            pmax = p;
    }
}

// The left and right edge of a band from 40 before the instance line at
// position `pmin` to 40 past the one at `pmax`, widened to hold `label`.
// False, with both edges 0, when there is no instance (pmin is 0).
bool BandAcross(int pmin, int pmax, const QString& label, int& left, int& right);

// The rectangle of a band: its edges, and 11 above and below its middle.
std::shared_ptr<clsRectangle> BandRectangle(int left, int right, int y);

// True for a point strictly inside a band.
bool InBand(double x, double y, int left, int right, int bandY);

// Repaints where an element lies over instance lines: the vertical lines at
// `edges` from `top` to `bottom` in the area's colour `background` at pen
// width 2, then `redraw` at width 1, all in copy mode. Pen width and raster
// mode are as they were afterwards.
void RepaintOverLines(IBoard& board, const std::vector<double>& edges, double top, double bottom,
                      unsigned background, const std::function<void()>& redraw);

} // namespace korrin
