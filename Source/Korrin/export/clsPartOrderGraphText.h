// The text of a chart's partial-order graph, as the graph window shows and
// saves it. The first line holds the number of nodes and the number of
// edges; then one line per node, in node order, lists its outgoing edges
// ("k/1") and then the nodes with an edge to it ("m/-1"), nodes numbered
// from 0. Each entry is followed by a blank, except that the back edge of a
// loop (from the loop's end to the loop) is followed by "/0.1 " on both of
// its lines. Every line ends with a carriage return and a line feed.
//
// The text is built in one pass over the edges (the nodes with an edge to a
// node are gathered once for all nodes, in node order).
#pragma once

#include <QString>

namespace korrin {

class clsPartOrderGraph;
class clsPartOrderGraphNode;

class clsPartOrderGraphText {
public:
    static QString Text(const clsPartOrderGraph& graph);
    // The legend of the numbers: the line "Events:" and then one line per
    // node, in node order, "k: " and the event the node stands for (the
    // start or end of a construct, the send or receive of a message written
    // as its English sentence, a condition's expression, an assignment).
    // Lines end as in Text.
    static QString Legend(const clsPartOrderGraph& graph);
    // What one node stands for, without its number.
    static QString EventName(const clsPartOrderGraphNode& node);
};

} // namespace korrin
