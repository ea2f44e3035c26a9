#include "grpLSCCut.h"

#include "GrpLSC.h"
#include "IBoard.h"
#include "grpInstLocation.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin {

int grpLSCCut::CutDrop(const repInstLocation& loc)
{
    const auto e = loc.LSCElem();
    if (e) {
        const int kind = e->Kind();
        if (kind == LSCKind::Condition || kind == LSCKind::Assignment || kind == LSCKind::IfThen)
            return 25;
        if (kind == LSCKind::Message) {
            const auto msg = std::dynamic_pointer_cast<repMessage>(e);
            if (msg && msg->IsSelfMessage())
                return 25;
        }
    }
    return 12;
}

void grpLSCCut::drawCutSegment(IBoard& board, int xFrom, int xTo, int y, unsigned colour)
{
    board.Line(xFrom, y, xTo, y, colour);
    for (int x = xFrom + 5; x <= xTo; x += 5)
        board.Line(x, y, x - 5, y - 5, colour);
}

void grpLSCCut::DrawCut(IBoard& board, const CutPicture& cut)
{
    const int count = static_cast<int>(cut.locations.size());
    if (count == 0)
        return;
    const quint32 colour = cut.temperature == CutPicture::kCold ? RGBColor(0, 0, 255) : RGBColor(255, 0, 0);
    board.SetPenStyle(PenStyle::Solid);
    board.SetPenWidth(2);
    grpInstLocation& locations = m_drawer.LocationRenderer();
    // Slot i (1..count) of the cut.
    auto location = [&](int i) { return cut.locations[static_cast<std::size_t>(i - 1)]; };
    auto yOf = [&](int i) {
        const auto loc = location(i);
        return loc ? locations.YPosition(*loc) + CutDrop(*loc) : 0;
    };
    int xPrev = 10;
    int yPrev = yOf(1);
    for (int i = 1; i < count; ++i) {
        const auto loc = location(i);
        const auto inst = loc ? loc->Instance() : nullptr;
        const int xNext = 80 * (inst ? inst->Position() : i) + 40;
        drawCutSegment(board, xPrev, xNext, yPrev, colour);
        const int yNext = yOf(i + 1);
        board.Line(xNext, yPrev, xNext, yNext, colour);
        xPrev = xNext;
        yPrev = yNext;
    }
    drawCutSegment(board, xPrev, 80 * count + 60, yPrev, colour);
    board.SetPenWidth(1);
}

} // namespace korrin
