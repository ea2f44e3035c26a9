// Moves up to 250 tip rectangles until no two overlap while each stays near
// its object: tips closer than 600 push each other apart along the line
// between their centres (225 / gap), and each tip's bottom-left corner is
// pulled a fifteenth of the way to its object's top-left corner per pass.
// The layout ends after the first pass that starts without overlapping
// tips, or after kMaxPasses passes (tips whose centres coincide never push
// each other), keeping the last positions.
#pragma once

#include <QRectF>

#include <array>
#include <memory>
#include <vector>

namespace korrin {

class clsRectangle;

class utlTipPositioner {
public:
    static constexpr int kMaxSlots = 250;
    static constexpr int kMaxPasses = 1000;

    // Slots 0..250; slot 0 is never laid out. Out-of-range slots are ignored.
    void SetObjRect(int i, const std::shared_ptr<clsRectangle>& rect);
    void SetTipRect(int i, const std::shared_ptr<clsRectangle>& rect);
    std::shared_ptr<clsRectangle> TipRect(int i) const;
    int Count() const { return m_count; }
    // Moves the tips 1..Count in place; returns the number of passes run.
    int LayoutTips();
    void ClearPositions();

    // The layout over plain rectangles, index k of each list belonging
    // together (the form the jump-start tips use).
    static void LayoutRects(const std::vector<QRectF>& objRects, std::vector<QRectF>& tipRects);

private:
    std::array<std::shared_ptr<clsRectangle>, kMaxSlots + 1> m_objects;
    std::array<std::shared_ptr<clsRectangle>, kMaxSlots + 1> m_tips;
    int m_count = 0;
};

} // namespace korrin
