/*
 * Keeps one process-wide playout view, which readers reach through Current and which Install
 * replaces. While none is installed, Current answers with a view that has no copies and no charts,
 * so callers need no null check.
 */
#include "IPlayoutView.h"

namespace korrin {

namespace {

class EmptyPlayoutView : public IPlayoutView {
public:
    int Copies() const override { return 0; }
    std::shared_ptr<repLSC> CopyChart(int) const override { return nullptr; }
    bool CopyHasCut(int) const override { return false; }
    std::shared_ptr<repInstLocation> CopyLocation(int, const repInstance&) const override { return nullptr; }
    std::vector<std::shared_ptr<repInstLocation>> CopyNextLocations(int) const override { return {}; }
    int CopyOfChart(const QString&) const override { return 0; }
    int UniversalCharts() const override { return 0; }
    std::shared_ptr<repLSC> UniversalChart(int) const override { return nullptr; }
    bool IsUniversalChart(const QString&) const override { return false; }
    int ChosenCharts() const override { return 0; }
    std::shared_ptr<repLSC> ChosenChart(int) const override { return nullptr; }
    bool ProducesFromStart(repLSC&, const repMessage&) const override { return false; }
};

std::shared_ptr<const IPlayoutView>& installed()
{
    static std::shared_ptr<const IPlayoutView> view;
    return view;
}

} // namespace

const IPlayoutView& PlayoutViews::Current()
{
    static const EmptyPlayoutView empty;
    if (const auto& view = installed())
        return *view;
    return empty;
}

// Installing null brings the empty view back. The earlier view goes to the caller, who can install
// it again later; a reference taken from Current does not keep its view alive, so it must not be
// used past the view's release.
std::shared_ptr<const IPlayoutView> PlayoutViews::Install(std::shared_ptr<const IPlayoutView> view)
{
    std::shared_ptr<const IPlayoutView> previous = std::move(installed());
    installed() = std::move(view);
    return previous;
}

} // namespace korrin
