// frmMain: the chart area. Chart windows open, close, tile and are centred
// through the registry of open charts; within a reaction of play-out the
// area holds its changes and shows them once; closed chart windows are kept
// for later charts.
#include "frmMain.h"

#include "Twips.h"
#include "clsMainCommands.h"
#include "diagram/ui/frmDiagram.h"
#include "shell/ProgramServices.h"
#include "core/IChartSeam.h"
#include "core/clsChartWindowRegistry.h"
#include "model/LSCChartSeam.h"
#include "model/repLSC.h"
#include "core/mgrEnvironmentMgr.h"
#include "playin/mgrSequenceMgr.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace korrin {

namespace {

constexpr int kCascadeStep = 24;          // pixels between cascaded windows
constexpr int kCascadeLeastWidth = 480;   // pixels
constexpr int kCascadeLeastHeight = 320;

} // namespace

void frmMain::SetChartWindowFactory(ChartWindowFactory factory)
{
    if (factory) {
        m_factory = std::move(factory);
        m_defaultFactory = false;
        return;
    }
    m_defaultFactory = true;
    m_factory = [this](const std::shared_ptr<IChartSeam>& lsc, QMdiArea* area) -> IChartWindow* {
        QPointer<frmMain> self(this);
        auto* window = new frmDiagram(ProgramDiagramServices(), [self](const QString& id) {
            if (self)
                self->RemoveLSCDiagram(id);
        });
        area->addSubWindow(window);
        window->SetLSC(lsc);
        return window;
    };
}

void frmMain::BeginChartReaction()
{
    // Nothing of the chart area paints within a reaction, not even the
    // windows it leaves alone (the engine lets window events run now and
    // then); an area without windows holds from the first one opened.
    if (++m_reactions == 1 && m_openDiagrams->Count() > 0)
        holdChartArea();
}

void frmMain::EndChartReaction()
{
    if (m_reactions == 0 || --m_reactions > 0)
        return;
    showHeldChartArea();
}

void frmMain::holdChartArea()
{
    if (m_reactions == 0 || m_openDiagrams->Holding())
        return;
    m_area->setUpdatesEnabled(false);
    // The windows of the area not maximised now, chart windows or others
    // (the Events Tracer): none of them is to stand maximised once the held
    // changes show.
    m_normalWhileHeld.clear();
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (!sub->isMaximized())
            m_normalWhileHeld.emplace_back(sub);
    }
    m_openDiagrams->Hold();
    // Anything that waits for the user shows a window first.
    QCoreApplication::instance()->installEventFilter(this);
}

void frmMain::showHeldChartArea()
{
    if (!m_openDiagrams->Holding())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    for (const QMetaObject::Connection& c : std::as_const(m_heldCentring))
        disconnect(c);
    m_heldCentring.clear();
    m_openDiagrams->Realise(Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    // A maximised window that closed handed its state on to the window the
    // area activated next. The chart windows take their planned places
    // again (Realise); any other window goes back to the place it had.
    for (const QPointer<QMdiSubWindow>& sub : std::exchange(m_normalWhileHeld, {})) {
        if (sub && sub->isMaximized())
            sub->showNormal();
    }
    m_area->setUpdatesEnabled(true);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        showHeldChartArea();
    return QMainWindow::eventFilter(watched, event);
}

QSize frmMain::chartViewportFor(const QSize& outer)
{
    if (!m_defaultFactory)
        return outer;
    if (!m_viewportMargin) {
        // What a chart window's frame, title and bars take, measured once on
        // a window of the chart area (made for it when there is none).
        frmDiagram* measured = nullptr;
        for (IChartWindow* w : m_openDiagrams->Windows()) {
            if ((measured = dynamic_cast<frmDiagram*>(w)))
                break;
        }
        frmDiagram* made = nullptr;
        if (!measured) {
            made = new frmDiagram(ProgramDiagramServices(), [self = QPointer<frmMain>(this)](const QString& id) {
                if (self)
                    self->RemoveLSCDiagram(id);
            });
            made->hide(); // never shown
            m_area->addSubWindow(made);
            measured = made;
        }
        const QSize large(10000, 10000);
        m_viewportMargin = large - measured->ViewportSizeFor(large);
        delete made;
    }
    return QSize(std::max(0, outer.width() - m_viewportMargin->width()),
                 std::max(0, outer.height() - m_viewportMargin->height()));
}

namespace {

// Enough kept chart windows for the copies play-out opens and closes around
// one user event, also where a reaction closes a score of windows at once
// (many charts): a window not kept is destroyed and a new one made later.
constexpr std::size_t kKeptChartWindows = 32;

} // namespace

bool frmMain::keepChartWindow(IChartWindow* window)
{
    auto* diagram = dynamic_cast<frmDiagram*>(window);
    // A window the user maximised or minimised closes as ever: a kept window
    // opens again as a new one, in the normal state.
    if (!m_defaultFactory || !diagram || m_shutDown || diagram->isMaximized() || diagram->isMinimized())
        return false;
    std::erase_if(m_keptWindows, [](const QPointer<frmDiagram>& kept) { return kept.isNull(); });
    if (m_keptWindows.size() >= kKeptChartWindows)
        return false;
    diagram->Retire();
    // Out of the area's window list (the window left it as it closed), but
    // still a hidden child of the area's viewport: a change of parent would
    // cost the sub-window a new layout of its frame now and another when it
    // comes back.
    if (m_area->subWindowList().contains(diagram))
        m_area->removeSubWindow(diagram);
    m_keptWindows.emplace_back(diagram);
    return true;
}

IChartWindow* frmMain::takeKeptChartWindow(const std::shared_ptr<IChartSeam>& lsc)
{
    if (!m_defaultFactory || m_shutDown)
        return nullptr;
    while (!m_keptWindows.empty()) {
        const QPointer<frmDiagram> kept = m_keptWindows.back();
        m_keptWindows.pop_back();
        if (!kept)
            continue;
        // Back in the area's window list (still its viewport's child, so no
        // change of parent), untitled, then captioned.
        m_area->addSubWindow(kept);
        kept->Reopen(lsc);
        return kept;
    }
    return nullptr;
}

void frmMain::dropKeptChartWindows()
{
    // Later, as a closed window goes: the call may come from within one of
    // the chart windows.
    for (const QPointer<frmDiagram>& kept : std::exchange(m_keptWindows, {})) {
        if (kept)
            kept->deleteLater();
    }
}

void frmMain::OpenLSCDiagram(const std::shared_ptr<IChartSeam>& lsc, bool makeCurrent)
{
    if (!lsc)
        return;
    // The user's own window: what the chart area holds shows first.
    showHeldChartArea();
    m_openDiagrams->Show(lsc, Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    if (makeCurrent)
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(lsc);
}

void frmMain::ShowLSCDiagramInactive(const std::shared_ptr<IChartSeam>& lsc)
{
    if (!lsc)
        return;
    holdChartArea();
    const bool held = m_openDiagrams->Holding() && !m_openDiagrams->IsOpen(lsc->ID());
    m_openDiagrams->ShowInactive(lsc, Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
    // A chart opened in the registry only is centred on its plan.
    if (held && m_openDiagrams->IsOpen(lsc->ID()) && !m_openDiagrams->Find(lsc->ID())) {
        if (const auto chart = LSCChartSeam::ChartOf(lsc)) {
            const QString id = lsc->ID();
            disconnect(m_heldCentring.take(id));
            m_heldCentring.insert(id, connect(chart.get(), &repLSC::LSCCentered, this, [this, id](int x, int y) {
                                      if (!m_openDiagrams->Find(id))
                                          m_openDiagrams->Center(id, x, y);
                                  }));
        }
    }
}

void frmMain::CenterLSCDiagram(const QString& chartId, int x, int y)
{
    m_openDiagrams->Center(chartId, x, y);
}

void frmMain::CloseLSCDiagram(const QString& chartId)
{
    holdChartArea();
    if (m_heldCentring.contains(chartId))
        disconnect(m_heldCentring.take(chartId));
    m_openDiagrams->Close(chartId);
}

void frmMain::UpdateDiagramsColor()
{
    m_openDiagrams->UpdateColors(Singletons::Get<mgrEnvironmentMgr>().CurrentAreaColor());
}

void frmMain::MaximizeLSCDiagram(const QString& chartId)
{
    // The user is to see the window.
    showHeldChartArea();
    m_openDiagrams->Maximize(chartId);
}

void frmMain::RemoveLSCDiagram(const QString& chartId)
{
    m_openDiagrams->Remove(chartId);
}

void frmMain::CloseAllDiagrams()
{
    // Every window closes now, those a reaction holds included.
    showHeldChartArea();
    for (const QMetaObject::Connection& c : std::as_const(m_heldCentring))
        disconnect(c);
    m_heldCentring.clear();
    m_openDiagrams->CloseAll();
    dropKeptChartWindows();
}

void frmMain::Arrange(int kind)
{
    if (kind == static_cast<int>(ArrangeKind::Cascade)) {
        // Qt's own cascade shrinks windows to their least size; each keeps
        // a usable size instead, offset from the one before.
        showHeldChartArea();
        int index = 0;
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            if (sub->isMinimized() || sub->isHidden())
                continue;
            sub->showNormal();
            sub->setGeometry(CascadeRect(index++, m_area->viewport()->size(), kCascadeStep,
                                         QSize(kCascadeLeastWidth, kCascadeLeastHeight)));
            sub->raise();
        }
        return;
    }
    if (kind != static_cast<int>(ArrangeKind::TileHorizontal) && kind != static_cast<int>(ArrangeKind::TileVertical))
        return;
    holdChartArea();
    // The area's other child windows (the Events Tracer) take their tiles
    // after the chart windows, so no chart window covers them.
    std::vector<QMdiSubWindow*> others;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (!dynamic_cast<IChartWindow*>(sub) && !dynamic_cast<IChartWindow*>(sub->widget()) && !sub->isMinimized() &&
            !sub->isHidden())
            others.push_back(sub);
    auto place = [](QMdiSubWindow* sub, const QRect& rect) {
        if (sub->isMaximized())
            sub->showNormal();
        // A window already in its place keeps it untouched.
        if (sub->geometry() != rect)
            sub->setGeometry(rect);
    };
    if (m_openDiagrams->Holding()) {
        // Tiled in the plans: the chart windows take their places once, when
        // the area shows.
        std::vector<ChartWindowPlan*> plans;
        m_openDiagrams->ForEachPlan([&plans](IChartWindow* w, ChartWindowPlan& plan) {
            auto* sub = dynamic_cast<QMdiSubWindow*>(w);
            if (!w || (sub && !sub->isMinimized() && !sub->isHidden()))
                plans.push_back(&plan);
        });
        const std::vector<QRect> rects = TileRects(static_cast<int>(plans.size() + others.size()),
                                                   m_area->viewport()->size(), static_cast<ArrangeKind>(kind));
        for (std::size_t i = 0; i < plans.size(); ++i)
            plans[i]->Place(rects[i], chartViewportFor(rects[i].size()));
        for (std::size_t i = 0; i < others.size(); ++i)
            place(others[i], rects[plans.size() + i]);
        return;
    }
    std::vector<QMdiSubWindow*> windows;
    for (IChartWindow* w : m_openDiagrams->Windows()) {
        auto* sub = dynamic_cast<QMdiSubWindow*>(w);
        if (sub && !sub->isMinimized() && !sub->isHidden())
            windows.push_back(sub);
    }
    windows.insert(windows.end(), others.begin(), others.end());
    const std::vector<QRect> rects =
        TileRects(static_cast<int>(windows.size()), m_area->viewport()->size(), static_cast<ArrangeKind>(kind));
    for (std::size_t i = 0; i < windows.size(); ++i)
        place(windows[i], rects[i]);
}

IChartWindow* frmMain::ActiveDiagram() const
{
    return dynamic_cast<IChartWindow*>(m_area->activeSubWindow());
}

} // namespace korrin
