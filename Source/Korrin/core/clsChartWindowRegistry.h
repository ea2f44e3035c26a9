// The open chart windows of the main window, one per chart, found by the
// chart's repository ID and kept in opening order. A window stands for the
// chart it shows (IChartSeam::SameChart): showing another chart under an ID
// that a window already has closes that window first. The registry does not
// own the windows (the frame's window system does); a window removes its
// entry when it closes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IChartSeam;
class IChartWindow;

class clsChartWindowRegistry {
public:
    // Creates a new window for a chart; the registry then sets its colour
    // and shows it.
    using WindowFactory = std::function<IChartWindow*(const std::shared_ptr<IChartSeam>&)>;

    explicit clsChartWindowRegistry(WindowFactory factory);

    // The chart's window, or null. IDs compare as exact text.
    IChartWindow* Find(const QString& chartId) const;

    // Shows the chart's window, creating it (with `areaColor`) when the
    // chart has none, and maximises it. Never creates a second window for a
    // chart, and never shows a chart in the window of another chart with
    // the same ID (that window is closed). Returns the window (null when the factory made none).
    IChartWindow* Show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor);

    // As Show, but a window it creates is shown without becoming the active
    // window, and no window is maximised: play-out opens its charts this way
    // and tiles them right after, so maximising first would only be undone.
    IChartWindow* ShowInactive(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor);
    // Brings the point (diagram pixels) of the chart's window into view;
    // nothing when it has none.
    void Center(const QString& chartId, int x, int y);

    // Hides and closes the chart's window; nothing when it has none.
    void Close(const QString& chartId);
    // Maximises the chart's window; nothing when it has none.
    void Maximize(const QString& chartId);
    // Drops the entry of the chart (called by the window as it closes).
    void Remove(const QString& chartId);
    // Gives every open window the colour.
    void UpdateColors(quint32 areaColor);
    // Closes every window, also while they remove themselves during the walk.
    void CloseAll();

    int Count() const { return static_cast<int>(m_entries.size()); }
    // The chart IDs in opening order.
    QStringList Keys() const;
    // The windows in opening order.
    std::vector<IChartWindow*> Windows() const;

private:
    IChartWindow* show(const std::shared_ptr<IChartSeam>& lsc, quint32 areaColor, bool activate);

    struct Entry {
        QString id;
        IChartWindow* window; // not owned
    };

    WindowFactory m_factory;
    std::vector<Entry> m_entries;
};

} // namespace korrin
