// Remembers the element under the mouse at the last mouse-down in any chart
// window or the object map, and announces left clicks on elements to whoever
// waits for the user to pick one.
#pragma once

#include "core/Singletons.h"

#include <QObject>

#include <memory>

namespace korrin {

class IgrpElem;

class mgrDiagramListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kDiagramListener;

    void NotifyElementClicked(const std::shared_ptr<IgrpElem>& element) { emit ElementClicked(element); }
    std::shared_ptr<IgrpElem> CurGrpElem() const { return m_cur; }
    void SetCurGrpElem(const std::shared_ptr<IgrpElem>& element) { m_cur = element; }

signals:
    void ElementClicked(const std::shared_ptr<korrin::IgrpElem>& element);

private:
    std::shared_ptr<IgrpElem> m_cur;
};

} // namespace korrin
