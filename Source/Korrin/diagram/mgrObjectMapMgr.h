// The object map of internal objects: a global manager that owns the map
// window (made through a window factory installed at start-up), tells it
// when to redraw, reads and writes internal objects' values, highlights
// them, reports where an object's box stands on the screen and announces
// clicks on objects to its subscribers. Every change of the selection
// redraws the map. The options it measures boxes by come from a source
// installed at start-up.
#pragma once

#include "ObjectMapOptions.h"
#include "core/Singletons.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

namespace korrin {

class clsRectangle;
class repInternalObject;
class repProperty;

// What the manager needs of its window.
class IObjectMapWindow {
public:
    virtual ~IObjectMapWindow() = default;
    virtual void RefreshPicture() = 0;
    virtual void ShowMap() = 0;
    virtual void HideMap() = 0;
    virtual bool IsShown() const = 0;
    // The window's outer top-left corner on the screen, in pixels.
    virtual QPoint ScreenPosition() const = 0;
    // Hides, unloads and releases the window.
    virtual void CloseMap() = 0;
};

class mgrObjectMapMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kObjectMapMgr;
    // The height of the map window's title bar, in twips, added to an
    // object's screen position.
    static constexpr int kTitleBarTwips = 405;

    mgrObjectMapMgr();
    ~mgrObjectMapMgr() override;

    using WindowFactory = std::function<IObjectMapWindow*()>;
    // Installs the maker of the map window (start-up); without one the map
    // has no window.
    static void SetWindowFactory(WindowFactory factory);
    using OptionsSource = std::function<ObjectMapOptions()>;
    // Installs where the map's options come from (start-up); without one
    // the options' defaults.
    static void SetOptionsSource(OptionsSource source);
    // The map's options now, read once from the installed source.
    static ObjectMapOptions MapOptions();
    // Gives the application model and its windows this manager's redraw,
    // object positions and right clicks (ObjectMapHooks); start-up.
    static void InstallObjectMapHooks();

    // The window, made on first use; null without a factory.
    IObjectMapWindow* ObjectMap();

    void IntObjectRightClicked(const repInternalObject& obj);
    void IntObjectClicked(const repInternalObject& obj);
    // Shows the map without blocking the main window, always on top; or
    // hides it (it stays loaded).
    void ShowMap();
    void HideMap();
    bool MapShown() const { return m_shown; }
    void SetObject(repInternalObject& obj, const repProperty& prop, const QString& value);
    QString GetObjValue(const repInternalObject& obj, const repProperty& prop) const;
    // The object's box and text area on the map's board, by the map's
    // options now.
    static void ObjectArea(const repInternalObject& obj, clsRectangle& rect, clsRectangle& textRect);
    // The screen position of the object's box in twips: the box's corner in
    // board pixels times the twips per pixel, plus the window's corner (and
    // the title bar for top). The board's scroll offset plays no part.
    void GetObjPosition(const repInternalObject& obj, int& top, int& left);
    void HighlightObject(repInternalObject& obj);
    void ClearObject(repInternalObject& obj);
    // Hides, unloads and releases the window (at shutdown).
    void CloseObjectMap();
    // The window's close box, which some window managers add, hid it.
    void MapClosedByUser();
    // The window ended without CloseObjectMap (its owner, the main window,
    // ended it): the manager forgets it.
    void WindowEnded(const IObjectMapWindow* window);
    void NotifyMapUpdated() { emit ObjectMapChanged(); }

    // Twips per screen pixel, horizontally and vertically.
    static double TwipsPerPixelX();
    static double TwipsPerPixelY();

signals:
    void ObjectClicked(const QString& objectId);
    void ObjectRightClicked(const QString& objectId);
    void ObjectMapChanged();
    // The user closed the map with a close box of the window manager's.
    void MapClosed();

private:
    IObjectMapWindow* m_window = nullptr;
    bool m_shown = false;
};

} // namespace korrin
