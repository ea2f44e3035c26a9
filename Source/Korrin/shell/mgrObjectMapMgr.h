// Stand-in for the object map of internal objects, reduced to what the main
// window needs: it exists as a global object, raises the events the
// sequence manager subscribes to, shows, hides and redraws the map on
// request, and closes its window at shutdown. The map window itself comes
// with the object map.
#pragma once

#include "core/Singletons.h"

#include <QObject>

namespace korrin {

class repInternalObject;

class mgrObjectMapMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kObjectMapMgr;

    // Hides, closes and drops the object map window (this stand-in has
    // none); counts the calls so shutdown can be checked.
    void CloseObjectMap() { ++m_closed; }
    int ClosedCount() const { return m_closed; }

    // Shows the map without blocking the main window, or hides it.
    void ShowMap() { m_shown = true; }
    void HideMap() { m_shown = false; }
    bool MapShown() const { return m_shown; }

    // Asks the map to draw itself again from the current objects and
    // options.
    void NotifyMapUpdated() { emit ObjectMapChanged(); }

    // Where tips for an internal object are shown, in twips: the map
    // window's top + 405 + the object's box top in pixels, and the window's
    // left + the box left, both converted at the screen's twips per pixel.
    // The map window places itself with SetWindowOrigin (this stand-in has
    // none, so the origin stays 0, 0).
    void GetObjPosition(const repInternalObject& obj, qint16& top, qint16& left) const;
    void SetWindowOrigin(int topTwips, int leftTwips)
    {
        m_windowTop = topTwips;
        m_windowLeft = leftTwips;
    }

signals:
    void ObjectClicked(const QString& objectId);
    void ObjectRightClicked(const QString& objectId);
    void ObjectMapChanged();

private:
    int m_closed = 0;
    int m_windowTop = 0;
    int m_windowLeft = 0;
    bool m_shown = false;
};

} // namespace korrin
