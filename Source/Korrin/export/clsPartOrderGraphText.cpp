#include "clsPartOrderGraphText.h"

#include "diagram/clsPartOrderGraph.h"
#include "diagram/clsPartOrderGraphNode.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repSubLSC.h"

#include <vector>

namespace korrin {

namespace {

const QString kGraphLineBreak = QStringLiteral("\r\n");

// The edge from `end` to `loop` runs from a loop's end marker back to the
// loop itself.
bool isLoopBackEdge(const clsPartOrderGraphNode& end, const clsPartOrderGraphNode& loop)
{
    const std::shared_ptr<ILSCElement> endElement = end.Element();
    const std::shared_ptr<ILSCElement> loopElement = loop.Element();
    if (!endElement || !loopElement || endElement->Kind() != LSCKind::SubChartEnd
        || loopElement->Kind() != LSCKind::SubChart)
        return false;
    const std::shared_ptr<repSubLSC> closed = endElement->OwnerSubLSC();
    return closed && closed->ID() == loopElement->ID();
}

QString separator(bool loopBackEdge)
{
    return loopBackEdge ? QStringLiteral("/0.1 ") : QStringLiteral(" ");
}

} // namespace

QString clsPartOrderGraphText::Text(const clsPartOrderGraph& graph)
{
    const int nodes = graph.Nodes();
    int edges = 0;
    // incoming[n - 1]: the nodes with an edge to node n, in node order.
    std::vector<std::vector<int>> incoming(static_cast<std::size_t>(nodes));
    for (int m = 1; m <= nodes; ++m) {
        const clsPartOrderGraphNode* node = graph.Node(m);
        edges += node->Edges();
        for (int e = 1; e <= node->Edges(); ++e) {
            const int target = node->Edge(e);
            if (target >= 1 && target <= nodes) {
                std::vector<int>& into = incoming[static_cast<std::size_t>(target - 1)];
                // An edge is listed once, however often it was added.
                if (into.empty() || into.back() != m)
                    into.push_back(m);
            }
        }
    }

    QString text = QString::number(nodes) + QLatin1Char(' ') + QString::number(edges) + kGraphLineBreak;
    for (int n = 1; n <= nodes; ++n) {
        const clsPartOrderGraphNode& node = *graph.Node(n);
        for (int e = 1; e <= node.Edges(); ++e) {
            const int target = node.Edge(e);
            const clsPartOrderGraphNode* to = graph.Node(target);
            text += QString::number(target - 1) + QStringLiteral("/1") + separator(to && isLoopBackEdge(node, *to));
        }
        for (const int m : incoming[static_cast<std::size_t>(n - 1)])
            text += QString::number(m - 1) + QStringLiteral("/-1") + separator(isLoopBackEdge(*graph.Node(m), node));
        text += kGraphLineBreak;
    }
    return text;
}

} // namespace korrin
