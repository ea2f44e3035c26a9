// What the main window and the work state need of a chart: its repository
// ID, whether another seam stands for the same chart, its name, whether its cursor stands in the forbidden area, the
// request to redraw its diagrams, and adding an instance. LSCChartSeam
// adapts a chart of the model to it; tests use a small stand-in.
#pragma once

#include <QString>

namespace korrin {

class IChartSeam {
public:
    virtual ~IChartSeam() = default;
    virtual QString ID() const = 0;
    virtual QString Name() const = 0;
    // True when the chart's cursor stands in the forbidden area.
    virtual bool CursorIsForbidden() const = 0;
    // Raises the chart's update event, on which its diagrams redraw.
    virtual void NotifyLSCUpdated() = 0;
    // Adds an instance of the application object with that repository ID at
    // the column `position` (0 lets the chart choose).
    virtual void AddNewInstance(const QString& appObjectId, qint16 position) = 0;
    // Whether `other` stands for the same chart: two charts may share an ID
    // (a chart of a specification that replaced the one open before, a
    // later copy of play-out under a reused number). By default the IDs
    // decide.
    virtual bool SameChart(const IChartSeam& other) const { return ID() == other.ID(); }
};

} // namespace korrin
