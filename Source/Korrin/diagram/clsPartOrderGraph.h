// The partial-order graph of one chart's events: one node per element of
// the chart's main order (two for an asynchronous message, its send and
// its receive; one for both end markers of an if-then-else), and an edge
// from each node to the events that directly follow it along the instance
// lines and through the chart's constructs (prechart, if-then-else, loop).
//
// ComputeReferences runs a data-flow pass for one variable and leaves on
// every node which assignments of the variable may reach it (Aff), which
// were overwritten on the way (Ovr) and which conditions using it come
// before it (Conds). The time-constraint analysis and the graph window read
// the result.
//
// Nodes are numbered 1..Nodes() in the order they are made; a node's key is
// the element's ID, a colon and the node kind ("12:0", "7:1", "7:2"). The
// graph holds references to the chart's own elements and is valid only
// while the chart is unchanged: callers build a fresh graph per question.
//
// A chart that breaks the location invariants (an element without a
// location on one of its instances, an if-then without its condition, a
// construct without a successor) still gives a graph: what cannot be
// linked is left out.
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class ILSCElement;
class clsPartOrderGraphNode;
class repInstance;
class repLSC;
class repSubLSC;
class repVariable;

class clsPartOrderGraph {
public:
    clsPartOrderGraph();
    ~clsPartOrderGraph();
    clsPartOrderGraph(const clsPartOrderGraph&) = delete;
    clsPartOrderGraph& operator=(const clsPartOrderGraph&) = delete;

    // Makes the node of (elem, kind) unless one has its key: the next number,
    // an empty edge list and empty sets.
    void AddNode(const std::shared_ptr<ILSCElement>& elem, int kind);
    // The node with the key of (elem, kind); nullptr when there is none.
    clsPartOrderGraphNode* GetNodeByElemAndKind(const ILSCElement& elem, int kind) const;
    // The node with that number, 1..Nodes(); nullptr outside.
    clsPartOrderGraphNode* Node(int number) const;
    int Nodes() const { return static_cast<int>(m_nodes.size()); }
    // Drops all nodes.
    void Clear();

    // Rebuilds the graph from the chart's main elements: first the nodes in
    // display order, then the edges of every node in number order.
    void InitFromLSC(const repLSC& lsc);
    // Fills Aff, Ovr and Conds of every node for the variable (compared by
    // ID); `lsc` is the chart the graph was built from. The edges stay.
    void ComputeReferences(const repLSC& lsc, const repVariable& variable);

    // "ID:kind", the key of a node.
    static QString NodeKey(int elementID, int kind);

private:
    // The end marker of the whole construct that an end marker closes (the
    // else's for both end markers of an if-then-else).
    std::shared_ptr<ILSCElement> WholeEnd(const std::shared_ptr<ILSCElement>& endMarker) const;
    std::shared_ptr<ILSCElement> Resolve(const repLSC& lsc, std::shared_ptr<ILSCElement> candidate) const;
    void AddElementNodes(const repLSC& lsc);
    void AddOrderEdges(const repLSC& lsc);
    std::shared_ptr<ILSCElement> NextOnInstance(const repLSC& lsc, const std::shared_ptr<ILSCElement>& element,
                                                const repInstance& instance) const;
    std::shared_ptr<ILSCElement> FirstAfterPrechart(const repLSC& lsc, const repInstance& instance) const;
    static int TargetNodeKind(const repInstance& instance, const ILSCElement& element);
    // An edge from `from` to the node that `target` has for the instance;
    // nothing when there is no target or no such node.
    void LinkTo(clsPartOrderGraphNode& from, const repInstance& instance,
                const std::shared_ptr<ILSCElement>& target) const;
    void SeedSets(const repLSC& lsc, const repVariable& variable);
    static bool AssignsVariable(const clsPartOrderGraphNode& node, const repVariable& variable);
    static bool IsLoopBackEdge(const clsPartOrderGraphNode& from, const clsPartOrderGraphNode& to);
    void Enqueue(clsPartOrderGraphNode* node);
    void Dequeue(clsPartOrderGraphNode* node);

    std::vector<std::unique_ptr<clsPartOrderGraphNode>> m_nodes; // node i at index i - 1
    std::vector<int> m_displayOrders;                            // of node i's element, at index i - 1
    // While building: the else of each if-then that has one, by the
    // if-then's ID.
    QHash<int, std::shared_ptr<repSubLSC>> m_elseOf;
    QHash<QString, int> m_keys;
    std::vector<clsPartOrderGraphNode*> m_workList;
};

} // namespace korrin
