// What the application model, its binding and its windows ask of the object
// map of internal objects, which lives above them (diagram/): drawing the
// map again after a change, where an object's box stands on the screen, and
// the right clicks on objects in the map.
//
// The map's manager installs its answers at start-up
// (mgrObjectMapMgr::InstallObjectMapHooks). Until then nothing is drawn, a
// box stands at (0, 0) and no right click arrives. Tests install the
// manager's answers or their own for their scope and call Reset()
// afterwards.
#pragma once

#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;

namespace korrin {

class repInternalObject;

struct ObjectMapHooks {
    // The map draws again: an internal object's value, mark or name changed.
    std::function<void()> MapUpdated;
    // The screen position of the object's box in the map, in twips.
    std::function<void(const repInternalObject& obj, int& top, int& left)> ObjectPosition;
    // Calls `clicked` with the object's ID for every right click on an
    // object in the map, for as long as `receiver` lives or until the
    // connection given back is disconnected.
    using RightClickHandler = std::function<void(const QString& objectId)>;
    std::function<QMetaObject::Connection(QObject* receiver, RightClickHandler clicked)> ConnectRightClicks;

    // The installed answers.
    static ObjectMapHooks& Get();
    // Back to the answers of no map.
    static void Reset();
};

} // namespace korrin
