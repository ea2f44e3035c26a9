// One drag of a chart's insertion cursor: the rubber band spans the cursor
// line; the drop height becomes the cursor's new position kind and display
// order, kept out of the places where nothing may be inserted (between an
// if-then's start and its condition, directly before an else, before the
// prechart).
#pragma once

#include <memory>

namespace korrin {

class GrpLSC;
class clsCursor;

class utlCursorHandler {
public:
    void SetCursor(const std::shared_ptr<clsCursor>& cursor) { m_cursor = cursor; }
    void SetGrpLSC(GrpLSC* drawer) { m_drawer = drawer; }

    // Starts the band from x 10 to the right end of the cursor line at y.
    void StartDrag(float x, float y);
    // Moves the cursor to the place under y (x plays no part).
    void EndDrag(float x, float y);
    // Moves the cursor forward past the places where it may not stand.
    void CursorForward();

private:
    std::shared_ptr<clsCursor> m_cursor;
    GrpLSC* m_drawer = nullptr;
};

} // namespace korrin
