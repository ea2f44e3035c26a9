// A chart of the specification as the main window sees it (IChartSeam):
// the chart window registry, play-in's current chart and the explorer's
// double click reach the chart through it. One seam per chart object, so
// that two requests for the same chart give the same seam.
#pragma once

#include "core/IChartSeam.h"

#include <memory>

namespace korrin {

class repLSC;

class LSCChartSeam : public IChartSeam {
public:
    explicit LSCChartSeam(const std::shared_ptr<repLSC>& lsc);

    // The seam of the chart (made on first request); null for null.
    static std::shared_ptr<LSCChartSeam> For(const std::shared_ptr<repLSC>& lsc);
    // The chart behind a seam, when it is one of these.
    static std::shared_ptr<repLSC> ChartOf(const std::shared_ptr<IChartSeam>& seam);

    std::shared_ptr<repLSC> Chart() const { return m_lsc; }

    QString ID() const override;
    QString Name() const override;
    bool CursorIsForbidden() const override;
    void NotifyLSCUpdated() override;
    void AddNewInstance(const QString& appObjectId, qint16 position) override;
    // The same chart object, not only the same ID.
    bool SameChart(const IChartSeam& other) const override;

private:
    std::shared_ptr<repLSC> m_lsc;
};

} // namespace korrin
