// One drag of an instance to another column: a vertical band as long as the
// instance line follows the mouse; the drop x becomes the new column.
#pragma once

#include <memory>

namespace korrin {

class GrpLSC;
class repInstance;

class utlInstanceMoveHandler {
public:
    void SetGrpLSC(GrpLSC* drawer) { m_drawer = drawer; }

    void StartDrag(const std::shared_ptr<repInstance>& inst);
    // Moves the instance to the column under x (y plays no part) and redraws
    // its chart, also when nothing moved.
    void EndDrag(float x, float y);

private:
    GrpLSC* m_drawer = nullptr;
    std::shared_ptr<repInstance> m_inst;
};

} // namespace korrin
