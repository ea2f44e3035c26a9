// Stand-in for play-out's utility object, reduced to the switch the main
// window toggles: whether play-out opens the windows of the charts it
// executes (True at start).
#pragma once

namespace korrin {

class utlExecUtils {
public:
    bool ShowCharts() const { return m_showCharts; }
    void SetShowCharts(bool v) { m_showCharts = v; }

private:
    bool m_showCharts = true;
};

} // namespace korrin
