#include "utlGuiPanel.h"

#include "core/Singletons.h"
#include "application/mgrGuiMgr.h"
#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

namespace korrin {

namespace {

struct PanelWatch {
    std::function<void()> closed;
    std::function<QWindow*(QWindow*)> adopt;
    bool hiding = false; // the program hides the panel itself
};

PanelWatch& panelWatch()
{
    static PanelWatch watch;
    return watch;
}

const char* const kWatched = "korrinPanelWatched";

QSet<QWindow*> visibleWindows()
{
    QSet<QWindow*> shown;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                shown.insert(w);
    return shown;
}

} // namespace

bool utlGuiPanel::IsLoaded()
{
    return Singletons::Get<mgrGuiMgr>().IsLoaded();
}

void utlGuiPanel::Show()
{
    // The panel is a window of the plug-in: it is found as the windows that
    // its showing brought up.
    const QSet<QWindow*> before = visibleWindows();
    Singletons::Get<mgrGuiMgr>().ShowGUI();
    for (QWindow* w : visibleWindows()) {
        if (before.contains(w))
            continue;
        // Each time it shows: the plug-in's window may have asked to stand
        // above every window.
        if (panelWatch().adopt) {
            panelWatch().hiding = true;
            w = panelWatch().adopt(w);
            // The window system reads the owner of a window as it maps it:
            // map the panel again so the owner counts.
            if (w) {
                w->hide();
                w->show();
            }
            panelWatch().hiding = false;
            if (!w)
                continue;
        }
        if (w->property(kWatched).toBool())
            continue;
        w->setProperty(kWatched, true);
        // The panel opens beside the charts in the main window's work area,
        // or where the user last left it.
        WindowPlacement::Follow(w, QStringLiteral("Panel ") + (w->title().isEmpty() ? w->objectName() : w->title()),
                                true);
        QObject::connect(w, &QWindow::visibleChanged, w, [](bool visible) {
            const PanelWatch& watch = panelWatch();
            if (!visible && !watch.hiding && watch.closed)
                watch.closed();
        });
    }
}

void utlGuiPanel::Hide()
{
    panelWatch().hiding = true;
    Singletons::Get<mgrGuiMgr>().HideGUI();
    panelWatch().hiding = false;
}

void utlGuiPanel::SetAdopter(std::function<QWindow*(QWindow*)> adopt)
{
    panelWatch().adopt = std::move(adopt);
}

void utlGuiPanel::SetClosedHandler(std::function<void()> handler)
{
    panelWatch().closed = std::move(handler);
}

} // namespace korrin
