/*
 * Spreads tips apart by simulated forces. Callers fill numbered slots with shared rectangles, and
 * LayoutTips adds up, pass by pass, the pushes between tips and the pull of each object, then
 * moves the tips in place. LayoutRects wraps this for plain rectangles: it copies them into slots,
 * runs the layout and copies the places back.
 */
#include "utlTipPositioner.h"

#include "clsRectangle.h"

#include <cmath>

namespace korrin {

namespace {

double tipFlooredDistance(double x1, double y1, double x2, double y2)
{
    const double d = std::hypot(x1 - x2, y1 - y2);
    // The floor keeps callers from dividing by zero when two points coincide.
    return d <= 5 ? 5 : d;
}

bool tipWithin(double v, double from, double to)
{
    // The upper end is excluded, so spans 0 to 10 and 10 to 20 touch without overlapping.
    return v >= from && v < to;
}

// 3 overlapping, 1 columns only, 2 rows only, 0 diagonal.
int tipOverlapKind(const clsRectangle& a, const clsRectangle& b)
{
    // Two spans overlap when either one starts inside the other, so both starts are tested.
    const bool columns = tipWithin(b.Left(), a.Left(), a.Right()) || tipWithin(a.Left(), b.Left(), b.Right());
    const bool rows = tipWithin(b.Top(), a.Top(), a.Bottom()) || tipWithin(a.Top(), b.Top(), b.Bottom());
    if (columns && rows)
        return 3;
    if (columns)
        return 1;
    if (rows)
        return 2;
    return 0;
}

double tipGapBetween(const clsRectangle& a, const clsRectangle& b, int kind)
{
    double gap;
    switch (kind) {
    case 3:
        gap = 5;
        break;
    case 1:
        // Shared columns leave only the vertical gap: a from 0 to 100 and b from 160 to 200 are 60
        // apart.
        gap = a.Top() > b.Bottom() ? a.Top() - b.Bottom() : b.Top() - a.Bottom();
        break;
    case 2:
        gap = a.Left() > b.Right() ? a.Left() - b.Right() : b.Left() - a.Right();
        break;
    default: {
        // Diagonal rectangles are measured between their nearest corners: (100, 50) and (130, 90)
        // give 50.
        const bool aRight = a.Left() > b.Right();
        const bool aBelow = a.Top() > b.Bottom();
        const double px = aRight ? a.Left() : a.Right();
        const double qx = aRight ? b.Right() : b.Left();
        const double py = aBelow ? a.Top() : a.Bottom();
        const double qy = aBelow ? b.Bottom() : b.Top();
        gap = tipFlooredDistance(px, py, qx, qy);
        break;
    }
    }
    // The floor limits the push, 225 / gap, to 45, also for tips that just touch.
    return gap < 5 ? 5 : gap;
}

} // namespace

void utlTipPositioner::SetObjRect(int i, const std::shared_ptr<clsRectangle>& rect)
{
    if (i >= 0 && i <= kMaxSlots)
        m_objects[i] = rect;
}

void utlTipPositioner::SetTipRect(int i, const std::shared_ptr<clsRectangle>& rect)
{
    if (i < 0 || i > kMaxSlots)
        return;
    m_tips[i] = rect;
    // The count is the highest slot set, not the number of tips; gaps below it are skipped by the
    // layout.
    if (i > m_count)
        m_count = i;
}

std::shared_ptr<clsRectangle> utlTipPositioner::TipRect(int i) const
{
    return i >= 0 && i <= kMaxSlots ? m_tips[i] : nullptr;
}

int utlTipPositioner::LayoutTips()
{
    const int n = m_count;
    if (n == 0)
        return 0;
    // Index 0 stays unused, so a slot and its shift share one index.
    std::vector<double> dx(n + 1), dy(n + 1);
    int passes = 0;
    bool overlap = true;
    while (overlap && passes < kMaxPasses) {
        ++passes;
        std::fill(dx.begin(), dx.end(), 0.0);
        std::fill(dy.begin(), dy.end(), 0.0);
        overlap = false;
        for (int i = 1; i <= n; ++i) {
            const clsRectangle* ti = m_tips[i].get();
            if (!ti)
                continue;
            // Starting at i + 1 meets each pair once; both tips then get equal and opposite
            // shifts.
            for (int j = i + 1; j <= n; ++j) {
                const clsRectangle* tj = m_tips[j].get();
                if (!tj)
                    continue;
                const double cix = ti->Left() + ti->Width() / 2;
                const double ciy = ti->Top() + ti->Height() / 2;
                const double cjx = tj->Left() + tj->Width() / 2;
                const double cjy = tj->Top() + tj->Height() / 2;
                const double d = tipFlooredDistance(cix, ciy, cjx, cjy);
                // Direction from j to i, of length 1 unless the centres are closer than 5, where
                // it is shorter.
                const double ux = (cix - cjx) / d;
                const double uy = (ciy - cjy) / d;
                const int kind = tipOverlapKind(*ti, *tj);
                if (kind == 3)
                    overlap = true;
                const double g = tipGapBetween(*ti, *tj, kind);
                if (g < 600) {
                    // A gap of 45 gives a shift of 5 per pass along the line of the centres.
                    const double f = 225 / g;
                    dx[i] += f * ux;
                    dy[i] += f * uy;
                    dx[j] -= f * ux;
                    dy[j] -= f * uy;
                }
            }
            // A tip without an object is pushed by its neighbours but pulled nowhere. With one, a
            // tip whose left edge is 300 short of the object's moves 20 to the right.
            if (const clsRectangle* obj = m_objects[i].get()) {
                dx[i] += (obj->Left() - ti->Left()) / 15;
                dy[i] += (obj->Top() - ti->Bottom()) / 15;
            }
        }
        // Tips move only after all shifts are summed, so every push in a pass is worked out from
        // the same places.
        for (int i = 1; i <= n; ++i) {
            clsRectangle* t = m_tips[i].get();
            if (!t)
                continue;
            t->SetLeft(t->Left() + dx[i]);
            t->SetRight(t->Right() + dx[i]);
            t->SetTop(t->Top() + dy[i]);
            t->SetBottom(t->Bottom() + dy[i]);
        }
    }
    return passes;
}

void utlTipPositioner::ClearPositions()
{
    for (int i = 1; i <= kMaxSlots; ++i) {
        m_objects[i].reset();
        m_tips[i].reset();
    }
}

void utlTipPositioner::LayoutRects(const std::vector<QRectF>& objRects, std::vector<QRectF>& tipRects)
{
    utlTipPositioner positioner;
    // Entries beyond the shorter list or beyond slot 250 take no part, and their tip rectangles
    // stay as they were.
    const int n = static_cast<int>(std::min<std::size_t>({objRects.size(), tipRects.size(), std::size_t(kMaxSlots)}));
    std::vector<std::shared_ptr<clsRectangle>> tips;
    for (int k = 0; k < n; ++k) {
        auto obj = std::make_shared<clsRectangle>();
        obj->SetLeft(objRects[k].left());
        obj->SetTop(objRects[k].top());
        obj->SetWidth(objRects[k].width());
        obj->SetHeight(objRects[k].height());
        auto tip = std::make_shared<clsRectangle>();
        tip->SetLeft(tipRects[k].left());
        tip->SetTop(tipRects[k].top());
        tip->SetWidth(tipRects[k].width());
        tip->SetHeight(tipRects[k].height());
        // Slot 0 is not laid out, so list index k goes to slot k + 1.
        positioner.SetObjRect(k + 1, obj);
        positioner.SetTipRect(k + 1, tip);
        tips.push_back(tip);
    }
    positioner.LayoutTips();
    for (int k = 0; k < n; ++k)
        tipRects[k] = QRectF(tips[k]->Left(), tips[k]->Top(), tips[k]->Width(), tips[k]->Height());
}

} // namespace korrin
