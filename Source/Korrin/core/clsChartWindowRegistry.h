// The open chart windows of the main window, one per chart, found by the
// chart's repository ID and kept in opening order. A window stands for the
// chart it shows (IChartSeam::SameChart): showing another chart under an ID
// that a window already has closes that window first. The registry does not
// own the windows (the frame's window system does); a window removes its
// entry when it closes.
//
// While the registry holds (Hold, during a reaction) windows shown without
// activating are opened in the registry only: an entry without a window,
// which a Close drops again, so a chart opened and closed while holding
// never gets a window. The windows that have one are placed and centred on
// their plans (ChartWindowPlan) and not touched; one closed waits in place.
// Realise ends the hold: the charts still missing a window take the closed
// ones, else kept ones, else new ones (in opening order), every plan is
// applied once and the closed windows left over close.
//
// A keeper (SetKeeper) may keep windows that close for later charts: such a
// window closes as the user sees it (it is hidden and leaves the area) but
// is not destroyed, and Realise gives it to a chart missing a window before
// it makes a new one.
#pragma once

#include "IChartWindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IChartSeam;

class clsChartWindowRegistry {
public:
    // Creates a new window for a chart; the registry then sets its colour
    // and shows it.
    using WindowFactory = std::function<IChartWindow*(const std::shared_ptr<IChartSeam>&)>;
    // Gives a window that closed while holding another chart in its place;
    // false when the window cannot take it. Called first with a null chart
    // as the window closes: it lets its chart go (it no longer reports its
    // closing under that chart's ID) or answers false to close at once.
    using WindowReuser = std::function<bool(IChartWindow*, const std::shared_ptr<IChartSeam>&)>;

    // Keeps a window that closes for a later chart: it closes as the user
    // sees it and is not destroyed (true), or is not kept and closes as any
    // other (false).
    using WindowKeeper = std::function<bool(IChartWindow*)>;
    // A kept window, showing the chart now and not yet shown, or null when
    // none is kept.
    using KeptWindowSource = std::function<IChartWindow*(const std::shared_ptr<IChartSeam>&)>;

    explicit clsChartWindowRegistry(WindowFactory factory);

    void SetReuser(WindowReuser reuser) { m_reuser = std::move(reuser); }
    void SetKeeper(WindowKeeper keep, KeptWindowSource take)
    {
        m_keep = std::move(keep);
        m_take = std::move(take);
    }

    // The chart's window, or null (also while the chart is open in the
    // registry only). IDs compare as exact text.
    IChartWindow* Find(const QString& chartId) const;
    // Whether the chart is open, with a window or, while holding, without.
    bool IsOpen(const QString& chartId) const;

    // Shows the chart's window, creating it (with `areaColor`) when the
    // chart has none, and maximises it. Never creates a second window for a
    // chart, and never shows a chart in the window of another chart with
    // the same ID (that window is closed). Returns the window (null when the factory made none).
    // While holding, the held changes are realised first.
    IChartWindow* Show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor);

    // As Show, but a window it creates is shown without becoming the active
    // window, and no window is maximised: play-out opens its charts this way
    // and tiles them right after, so maximising first would only be undone.
    // While holding, a chart without a window is opened in the registry
    // only (null is returned).
    IChartWindow* ShowInactive(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor);
    // Brings the point (diagram pixels) of the chart's window into view;
    // nothing when it has none. While holding, the window's plan moves.
    void Center(const QString& chartId, int x, int y);

    // Hides and closes the chart's window; nothing when it has none. While holding, a chart without a window is
    // dropped.
    void Close(const QString& chartId);
    // Maximises the chart's window; nothing when it has none (or none yet).
    void Maximize(const QString& chartId);
    // Drops the entry of the chart (called by the window as it closes).
    void Remove(const QString& chartId);
    // Gives every open window the colour.
    void UpdateColors(quint32 areaColor);
    // Closes every window, also while they remove themselves during the walk.
    void CloseAll();

    // Holding: from Hold to Realise the changes are kept in the registry.
    void Hold();
    bool Holding() const { return m_holding; }
    // Makes the windows still missing (coloured `areaColor`, shown without
    // activating, in opening order; a kept window serves before a new one is
    // made), applies every plan and ends the hold.
    // A window closed while holding stays where it is until then and takes
    // the next chart missing one (through the reuser), so a reaction that
    // closes a window and opens another changes the chart it shows; those
    // left over close then.
    void Realise(quint32 areaColor);
    // Each open chart's window (null when it has none yet) and plan, in
    // opening order, while holding.
    void ForEachPlan(const std::function<void(IChartWindow*, ChartWindowPlan&)>& visit);

    int Count() const { return static_cast<int>(m_entries.size()); }
    // The chart IDs in opening order.
    QStringList Keys() const;
    // The windows in opening order (charts without a window left out).
    std::vector<IChartWindow*> Windows() const;

private:
    IChartWindow* show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor, bool activate);
    // Closes the window, or has the keeper keep it.
    void closeWindow(IChartWindow* window);

    struct Entry {
        QString id;
        IChartWindow* window; // not owned; null while opened in the registry only
        std::shared_ptr<IChartSeam> lsc;
        std::unique_ptr<ChartWindowPlan> plan; // while holding
    };
    Entry* entry(const QString& chartId);

    WindowFactory m_factory;
    WindowReuser m_reuser;
    WindowKeeper m_keep;
    KeptWindowSource m_take;
    std::vector<IChartWindow*> m_closing; // closed while holding, still in place
    std::vector<Entry> m_entries;
    bool m_holding = false;
};

} // namespace korrin
