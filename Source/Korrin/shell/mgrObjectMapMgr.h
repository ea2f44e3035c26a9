// Stand-in for the object map of internal objects, reduced to what start-up
// and shutdown need: it exists as a global object, raises the events the
// sequence manager subscribes to, and closes its window at shutdown.
#pragma once

#include "Singletons.h"

#include <QObject>

namespace korrin {

class mgrObjectMapMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kObjectMapMgr;

    // Hides, closes and drops the object map window (this stand-in has
    // none); counts the calls so shutdown can be checked.
    void CloseObjectMap() { ++m_closed; }
    int ClosedCount() const { return m_closed; }

signals:
    void ObjectClicked(const QString& objectId);
    void ObjectRightClicked(const QString& objectId);

private:
    int m_closed = 0;
};

} // namespace korrin
