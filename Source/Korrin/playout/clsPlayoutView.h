// Play-out's read-only view for smart play-out (IPlayoutView): answers from
// the registry of live copies and chart lists and from the engine's message
// search, as they are when asked. The view owns neither; it finds them
// through the source it is given each time it is asked, so that a view
// installed once outlives a manager that is released and made again. A
// source that finds nothing answers as the empty view does.
#pragma once

#include "model/IPlayoutView.h"

#include <functional>

namespace korrin {

class clsLSCCopy;
class clsRunningCopies;
class utlExecUtils;

class clsPlayoutView : public IPlayoutView {
public:
    struct Parts {
        const clsRunningCopies* copies = nullptr;
        utlExecUtils* engine = nullptr;
    };
    using Source = std::function<Parts()>;

    explicit clsPlayoutView(Source source);

    int Copies() const override;
    std::shared_ptr<repLSC> CopyChart(int copy) const override;
    bool CopyHasCut(int copy) const override;
    std::shared_ptr<repInstLocation> CopyLocation(int copy, const repInstance& instance) const override;
    std::vector<std::shared_ptr<repInstLocation>> CopyNextLocations(int copy) const override;
    int CopyOfChart(const QString& chartID) const override;
    int UniversalCharts() const override;
    std::shared_ptr<repLSC> UniversalChart(int index) const override;
    bool IsUniversalChart(const QString& chartID) const override;
    int ChosenCharts() const override;
    std::shared_ptr<repLSC> ChosenChart(int index) const override;
    bool ProducesFromStart(repLSC& chart, const repMessage& message) const override;

private:
    std::shared_ptr<clsLSCCopy> copyAt(int copy) const;
    // The same copy on a chart of its own (clsRunningCopies::GiveOwnChart).
    std::shared_ptr<clsLSCCopy> ownChartCopyAt(int copy) const;

    Source m_source;
};

} // namespace korrin
