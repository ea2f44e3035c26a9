#include "clsChartWindowRegistry.h"

#include "IChartSeam.h"
#include "IChartWindow.h"

#include <algorithm>

namespace korrin {

clsChartWindowRegistry::clsChartWindowRegistry(WindowFactory factory)
    : m_factory(std::move(factory))
{
}

IChartWindow* clsChartWindowRegistry::Find(const QString& chartId) const
{
    for (const Entry& e : m_entries) {
        if (e.id == chartId)
            return e.window;
    }
    return nullptr;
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
    if (IChartWindow* window = Find(chartId))
        window->CenterOn(x, y);
}

IChartWindow* clsChartWindowRegistry::show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor, bool activate)
{
    if (!lsc)
        return nullptr;
    IChartWindow* window = Find(lsc->ID());
    // A window of another chart under the same ID (a chart of the
    // specification opened before, an earlier copy of play-out) shows what
    // is no longer there: it gives way to a window of this chart.
    if (window && !(window->LSC() && window->LSC()->SameChart(*lsc))) {
        Close(lsc->ID());
        window = nullptr;
    }
    if (!window) {
        window = m_factory ? m_factory(lsc) : nullptr;
        if (!window)
            return nullptr;
        m_entries.push_back({lsc->ID(), window});
        window->SetAreaColor(areaColor);
        if (activate)
            window->ShowWindow();
        else
            window->ShowWithoutActivating();
    }
    if (activate)
        window->MaximizeWindow();
    return window;
}

void clsChartWindowRegistry::Close(const QString& chartId)
{
    if (IChartWindow* window = Find(chartId)) {
        window->CloseWindow();
        // A window that did not take itself out is dropped here, so no entry
        // outlives its window.
        Remove(chartId);
    }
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
    for (const Entry& e : m_entries)
        windows.push_back(e.window);
    return windows;
}

} // namespace korrin
