/*
 * Links the internal objects' boxes to the map window without knowing the window's class: factory
 * and options source are functions kept for the whole program. Changes to an object or the
 * selection end in the ObjectMapChanged signal; no window method is called to redraw here. The
 * window is made on first need and held by a plain pointer, which is dropped on closing or when
 * the window reports its own end.
 */
#include "mgrObjectMapMgr.h"

#include "DiagramMath.h"
#include "clsRectangle.h"
#include "grpIntObject.h"
#include "mgrMultiSelectMgr.h"
#include "application/ObjectMapHooks.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"

#include <QGuiApplication>
#include <QScreen>

namespace korrin {

namespace {

mgrObjectMapMgr::WindowFactory& mapWindowFactory()
{
    // Built on first use, so installing or reading it does not depend on the initialisation order
    // of other statics.
    static mgrObjectMapMgr::WindowFactory factory;
    return factory;
}

mgrObjectMapMgr::OptionsSource& mapOptionsSource()
{
    static mgrObjectMapMgr::OptionsSource source;
    return source;
}

double twipsPerPixel(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    // A twip is 1/1440 inch: 96 dots per inch give 15 twips per pixel, 144 give 10.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace

mgrObjectMapMgr::mgrObjectMapMgr()
{
    connect(&Singletons::Get<mgrMultiSelectMgr>(), &mgrMultiSelectMgr::SelectionUpdated, this,
            &mgrObjectMapMgr::NotifyMapUpdated);
}

mgrObjectMapMgr::~mgrObjectMapMgr()
{
    CloseObjectMap();
}

void mgrObjectMapMgr::SetWindowFactory(WindowFactory factory)
{
    mapWindowFactory() = std::move(factory);
}

void mgrObjectMapMgr::SetOptionsSource(OptionsSource source)
{
    mapOptionsSource() = std::move(source);
}

ObjectMapOptions mgrObjectMapMgr::MapOptions()
{
    return mapOptionsSource() ? mapOptionsSource()() : ObjectMapOptions{};
}

void mgrObjectMapMgr::ObjectArea(const repInternalObject& obj, clsRectangle& rect, clsRectangle& textRect)
{
    grpIntObject::ComputeArea(obj, MapOptions(), rect, textRect);
}

void mgrObjectMapMgr::InstallObjectMapHooks()
{
    ObjectMapHooks& hooks = ObjectMapHooks::Get();
    hooks.MapUpdated = [] { Singletons::Get<mgrObjectMapMgr>().NotifyMapUpdated(); };
    hooks.ObjectPosition = [](const repInternalObject& obj, int& top, int& left) {
        Singletons::Get<mgrObjectMapMgr>().GetObjPosition(obj, top, left);
    };
    hooks.ConnectRightClicks = [](QObject* receiver, ObjectMapHooks::RightClickHandler clicked) {
        // With the receiver as context, Qt drops the connection when the receiver is destroyed.
        return connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, receiver,
                       std::move(clicked));
    };
}

IObjectMapWindow* mgrObjectMapMgr::ObjectMap()
{
    if (!m_window && mapWindowFactory())
        m_window = mapWindowFactory()();
    return m_window;
}

void mgrObjectMapMgr::IntObjectRightClicked(const repInternalObject& obj)
{
    emit ObjectRightClicked(obj.ID());
}

void mgrObjectMapMgr::IntObjectClicked(const repInternalObject& obj)
{
    emit ObjectClicked(obj.ID());
}

void mgrObjectMapMgr::ShowMap()
{
    m_shown = true;
    if (IObjectMapWindow* window = ObjectMap())
        window->ShowMap();
}

void mgrObjectMapMgr::HideMap()
{
    m_shown = false;
    // Reads the pointer directly, since ObjectMap() would make a window just to hide it.
    if (m_window)
        m_window->HideMap();
}

void mgrObjectMapMgr::SetObject(repInternalObject& obj, const repProperty& prop, const QString& value)
{
    obj.SetPropertyValue(prop, value);
    emit ObjectMapChanged();
}

QString mgrObjectMapMgr::GetObjValue(const repInternalObject& obj, const repProperty& prop) const
{
    return obj.GetPropertyValue(prop);
}

double mgrObjectMapMgr::TwipsPerPixelX()
{
    return twipsPerPixel(true);
}

double mgrObjectMapMgr::TwipsPerPixelY()
{
    return twipsPerPixel(false);
}

void mgrObjectMapMgr::GetObjPosition(const repInternalObject& obj, int& top, int& left)
{
    clsRectangle rect, textRect;
    ObjectArea(obj, rect, textRect);
    QPoint corner;
    // May make the window; without a factory the corner stays (0, 0).
    if (IObjectMapWindow* window = ObjectMap())
        corner = window->ScreenPosition();
    const double tx = TwipsPerPixelX();
    const double ty = TwipsPerPixelY();
    // At 15 twips per pixel, a box top of 20 in a window at y 100 gives 300 + 1500 + 405 = 2205.
    top = RoundInteger(rect.Top() * ty + corner.y() * ty + kTitleBarTwips);
    left = RoundInteger(rect.Left() * tx + corner.x() * tx);
}

void mgrObjectMapMgr::HighlightObject(repInternalObject& obj)
{
    obj.SetHighlighted(true);
    emit ObjectMapChanged();
}

void mgrObjectMapMgr::ClearObject(repInternalObject& obj)
{
    obj.SetHighlighted(false);
    emit ObjectMapChanged();
}

void mgrObjectMapMgr::CloseObjectMap()
{
    m_shown = false;
    IObjectMapWindow* window = m_window;
    // Forgotten before CloseMap runs, so a WindowEnded call made during the closing matches
    // nothing, and a second close finds no window.
    m_window = nullptr;
    if (window)
        window->CloseMap();
}

void mgrObjectMapMgr::MapClosedByUser()
{
    // The pointer stays, so a later ShowMap reuses the same window.
    m_shown = false;
    emit MapClosed();
}

void mgrObjectMapMgr::WindowEnded(const IObjectMapWindow* window)
{
    // A report from a window other than the current one must not drop the current one.
    if (window && window == m_window) {
        m_window = nullptr;
        m_shown = false;
    }
}

} // namespace korrin
