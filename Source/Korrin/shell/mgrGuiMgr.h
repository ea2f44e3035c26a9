// Stand-in for the binding of the GUI application plug-in, reduced to what
// start-up and shutdown need: it exists as a global object, raises the
// events the sequence manager subscribes to, and ends a loaded application
// at shutdown. Loading applications comes with the application binding.
#pragma once

#include "Singletons.h"

#include <QObject>

namespace korrin {

class mgrGuiMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kGuiMgr;

    // True while a GUI application is loaded (never, in this stand-in).
    bool IsLoaded() const { return false; }

    // Ends and releases a loaded GUI application; nothing when none is
    // loaded.
    void TerminateGUI() {}

signals:
    void ObjectChanged(const QString& objectId, int propertyId, const QString& value);
    void ObjectClicked(const QString& objectId);
    void ObjectRightClicked(const QString& objectId);
};

} // namespace korrin
