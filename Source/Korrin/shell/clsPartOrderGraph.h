// Stand-in for the partial-order graph of a chart, reduced to building it
// from a chart. Its nodes, edges and the dialog that shows them come with
// play-in; until then the graph is empty and builds are counted.
#pragma once

#include <memory>

namespace korrin {

class IChartSeam;

class clsPartOrderGraph {
public:
    void InitFromLSC(const std::shared_ptr<IChartSeam>& lsc)
    {
        m_lsc = lsc;
        ++builds();
    }
    int Nodes() const { return 0; }
    int Edges() const { return 0; }

    // How many graphs were built in this process.
    static int& builds()
    {
        static int count = 0;
        return count;
    }

private:
    std::shared_ptr<IChartSeam> m_lsc;
};

} // namespace korrin
