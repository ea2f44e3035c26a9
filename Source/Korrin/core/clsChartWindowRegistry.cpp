#include "clsChartWindowRegistry.h"

#include "IChartSeam.h"
#include "IChartWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korrin {

int CenteredScrollValue(int value, int point, int extent, int maximum)
{
    // The limits are single-precision values; a new value is rounded half
    // to even and kept within the bar's range.
    const float v = static_cast<float>(value);
    const float size = static_cast<float>(extent);
    const float p = static_cast<float>(point);
    if (p >= v + size / 10.0f && p <= v + 9.0f * size / 10.0f)
        return value;
    float wanted = p - size / 2.0f;
    if (wanted < 0)
        wanted = 0;
    const int rounded = static_cast<int>(std::nearbyint(static_cast<double>(wanted)));
    return std::clamp(rounded, 0, std::max(0, maximum));
}

void ChartWindowPlan::Place(const QRect& r, const QSize& viewportSize)
{
    placed = true;
    rect = r;
    viewport = viewportSize;
    hScroll = std::clamp(hScroll, 0, std::max(0, board.width() - viewport.width()));
    vScroll = std::clamp(vScroll, 0, std::max(0, board.height() - viewport.height()));
}

void ChartWindowPlan::Center(int x, int y)
{
    hScroll = CenteredScrollValue(hScroll, x, viewport.width(), board.width() - viewport.width());
    vScroll = CenteredScrollValue(vScroll, y, viewport.height(), board.height() - viewport.height());
}

clsChartWindowRegistry::clsChartWindowRegistry(WindowFactory factory)
    : m_factory(std::move(factory))
{
}

clsChartWindowRegistry::Entry* clsChartWindowRegistry::entry(const QString& chartId)
{
    for (Entry& e : m_entries) {
        if (e.id == chartId)
            return &e;
    }
    return nullptr;
}

IChartWindow* clsChartWindowRegistry::Find(const QString& chartId) const
{
    for (const Entry& e : m_entries) {
        if (e.id == chartId)
            return e.window;
    }
    return nullptr;
}

bool clsChartWindowRegistry::IsOpen(const QString& chartId) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry& e) { return e.id == chartId; });
}

IChartWindow* clsChartWindowRegistry::Show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor)
{
    return show(lsc, areaColor, true);
}

IChartWindow* clsChartWindowRegistry::ShowInactive(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor)
{
    return show(lsc, areaColor, false);
}

void clsChartWindowRegistry::Center(const QString& chartId, int x, int y)
{
    Entry* e = entry(chartId);
    if (!e)
        return;
    if (e->window)
        e->window->CenterOn(x, y); // on its plan while holding
    else if (e->plan)
        e->plan->Center(x, y);
}

IChartWindow* clsChartWindowRegistry::show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor, bool activate)
{
    if (!lsc)
        return nullptr;
    Entry* open = entry(lsc->ID());
    // A window of another chart under the same ID (a chart of the
    // specification opened before, an earlier copy of play-out) shows what
    // is no longer there: it gives way to a window of this chart.
    const std::shared_ptr<IChartSeam> shown = open ? (open->window ? open->window->LSC() : open->lsc) : nullptr;
    if (open && !(shown && shown->SameChart(*lsc))) {
        Close(lsc->ID());
        open = nullptr;
    }
    if (open) {
        if (activate && open->window)
            open->window->MaximizeWindow();
        return open->window;
    }
    if (m_holding) {
        m_entries.push_back({lsc->ID(), nullptr, lsc, std::make_unique<ChartWindowPlan>()});
        return nullptr;
    }
    IChartWindow* window = m_factory ? m_factory(lsc) : nullptr;
    if (!window)
        return nullptr;
    m_entries.push_back({lsc->ID(), window, lsc, nullptr});
    window->SetAreaColor(areaColor);
    if (activate) {
        window->ShowWindow();
        window->MaximizeWindow();
    } else {
        window->ShowWithoutActivating();
    }
    return window;
}

void clsChartWindowRegistry::Close(const QString& chartId)
{
    Entry* e = entry(chartId);
    if (!e)
        return;
    IChartWindow* window = e->window;
    if (window) {
        window->SetPlan(nullptr);
        // While holding the window lets its chart go and stays in place for
        // the next chart.
        if (m_holding && m_reuser && m_reuser(window, nullptr))
            m_closing.push_back(window);
        else
            closeWindow(window);
    }
    // A window that did not take itself out is dropped here, so no entry
    // outlives its window.
    Remove(chartId);
}

void clsChartWindowRegistry::Maximize(const QString& chartId)
{
    if (IChartWindow* window = Find(chartId))
        window->MaximizeWindow();
}

void clsChartWindowRegistry::Remove(const QString& chartId)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.id == chartId; }),
                    m_entries.end());
}

void clsChartWindowRegistry::UpdateColors(quint32 areaColor)
{
    for (IChartWindow* window : Windows())
        window->SetAreaColor(areaColor);
}

void clsChartWindowRegistry::CloseAll()
{
    for (const QString& id : Keys())
        Close(id);
}

void clsChartWindowRegistry::Hold()
{
    if (m_holding)
        return;
    m_holding = true;
    for (Entry& e : m_entries) {
        e.plan = std::make_unique<ChartWindowPlan>(e.window ? e.window->Placement() : ChartWindowPlan{});
        if (e.window)
            e.window->SetPlan(e.plan.get());
    }
}

void clsChartWindowRegistry::Realise(quint32 areaColor)
{
    if (!m_holding)
        return;
    m_holding = false;
    // The places the plans gave, applied again once the windows left over
    // have closed: a maximised window that closes hands its state on to the
    // window the area activates next, which would stand maximised over the
    // places the windows were tiled to.
    std::vector<std::pair<QString, ChartWindowPlan>> placed;
    // A window made here may close others (the factory runs user code):
    // walk by ID.
    for (const QString& id : Keys()) {
        Entry* e = entry(id);
        if (!e)
            continue;
        std::unique_ptr<ChartWindowPlan> plan = std::move(e->plan);
        if (plan && plan->placed)
            placed.emplace_back(id, *plan);
        if (e->window) {
            e->window->SetPlan(nullptr);
            if (plan)
                e->window->ApplyPlan(*plan);
            continue;
        }
        const std::shared_ptr<IChartSeam> lsc = e->lsc;
        // A window closed meanwhile takes the chart where it stands.
        IChartWindow* window = nullptr;
        bool shown = false;
        while (!window && !m_closing.empty()) {
            IChartWindow* closed = m_closing.front();
            m_closing.erase(m_closing.begin());
            if (m_reuser(closed, lsc)) {
                window = closed;
                shown = true;
            } else {
                closed->CloseWindow();
            }
        }
        if (!window && m_take)
            window = m_take(lsc);
        if (!window)
            window = m_factory ? m_factory(lsc) : nullptr;
        e = entry(id);
        if (!e)
            continue;
        if (!window) {
            Remove(id);
            continue;
        }
        e->window = window;
        window->SetAreaColor(areaColor);
        if (plan)
            window->ApplyPlan(*plan);
        if (!shown)
            window->ShowWithoutActivating();
    }
    // The closed windows no chart took close now (kept for later charts
    // where the keeper keeps them).
    const std::vector<IChartWindow*> leftOver = std::exchange(m_closing, {});
    for (IChartWindow* closed : leftOver)
        closeWindow(closed);
    if (leftOver.empty())
        return;
    for (const auto& [id, plan] : placed) {
        if (const Entry* e = entry(id); e && e->window)
            e->window->ApplyPlan(plan);
    }
}

void clsChartWindowRegistry::closeWindow(IChartWindow* window)
{
    if (!(m_keep && m_keep(window)))
        window->CloseWindow();
}

void clsChartWindowRegistry::ForEachPlan(const std::function<void(IChartWindow*, ChartWindowPlan&)>& visit)
{
    for (Entry& e : m_entries) {
        if (e.plan)
            visit(e.window, *e.plan);
    }
}

QStringList clsChartWindowRegistry::Keys() const
{
    QStringList keys;
    for (const Entry& e : m_entries)
        keys << e.id;
    return keys;
}

std::vector<IChartWindow*> clsChartWindowRegistry::Windows() const
{
    std::vector<IChartWindow*> windows;
    for (const Entry& e : m_entries) {
        if (e.window)
            windows.push_back(e.window);
    }
    return windows;
}

} // namespace korrin
