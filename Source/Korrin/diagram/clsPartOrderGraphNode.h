// One node of a chart's partial-order graph: the event of one chart element
// (or the send or the receive event of an asynchronous message), its
// out-edges in the order they were added, and the three node sets that the
// last data-flow pass for one variable left on it (Aff, Ovr, Conds).
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class ILSCElement;

class clsPartOrderGraphNode {
public:
    // NodeKind codes.
    static constexpr int kWhole = 0;   // the whole element
    static constexpr int kSend = 1;    // the send event of an asynchronous message
    static constexpr int kReceive = 2; // the receive event of an asynchronous message

    // An ordered collection of node numbers without duplicates: adding
    // appends unless the number is present, removing takes it out wherever
    // it stands. Membership is answered in constant time.
    class NodeSet {
    public:
        int Count() const { return static_cast<int>(m_items.size()); }
        // 1..Count(); 0 outside.
        int Item(int index) const;
        const std::vector<int>& Items() const { return m_items; }
        bool Contains(int number) const;
        void Add(int number);
        void Remove(int number);
        // Takes out every number of `other`, keeping the order of the rest.
        void Subtract(const NodeSet& other);
        void Clear();

    private:
        std::vector<int> m_items;
        std::vector<unsigned char> m_present; // indexed by node number
    };

    // Sets the number, the element and the kind; an empty edge list and
    // three empty sets.
    void InitSelf(int id, const std::shared_ptr<ILSCElement>& elem, int kind);

    int ID() const { return m_ID; }
    // The chart's own element, not a copy.
    std::shared_ptr<ILSCElement> Element() const { return m_Element; }
    int NodeKind() const { return m_NodeKind; }

    // Out-edges: the numbers of the nodes that directly follow this one.
    int Edges() const { return static_cast<int>(m_edges.size()); }
    // The target of the i-th out-edge, 1..Edges(); 0 outside.
    int Edge(int index) const;
    // Appends an edge to that node unless the edge exists.
    void AddEdge(int node);
    bool EdgeExists(int node) const;

    // Set operations on the sets they are given; any node may serve to call
    // them.
    static bool IsNodeInSet(int node, const NodeSet& set) { return set.Contains(node); }
    static void AddNodeToSet(int node, NodeSet& set) { set.Add(node); }
    static void DelNodeFromSet(int node, NodeSet& set) { set.Remove(node); }
    // set1 := set1 ∪ set2, the new numbers appended in set2's order.
    static void UnifySets(NodeSet& set1, const NodeSet& set2);
    // set1 := set1 minus every number of set2.
    static void SubstractSets(NodeSet& set1, const NodeSet& set2);

    // Empties Aff, Ovr and Conds; the edges stay.
    void CleanSets();

    // Assignments of the analysed variable whose value may reach this node.
    const NodeSet& Aff() const { return m_Aff; }
    NodeSet& Aff() { return m_Aff; }
    // Assignments of the analysed variable overwritten on some way here.
    const NodeSet& Ovr() const { return m_Ovr; }
    NodeSet& Ovr() { return m_Ovr; }
    // Conditions using the analysed variable that come before this node, or
    // that lie in the other branch of the if-then-else of its assignment.
    const NodeSet& Conds() const { return m_Conds; }
    NodeSet& Conds() { return m_Conds; }

private:
    int m_ID = 0;
    std::shared_ptr<ILSCElement> m_Element;
    int m_NodeKind = kWhole;
    std::vector<int> m_edges;
    NodeSet m_Aff;
    NodeSet m_Ovr;
    NodeSet m_Conds;
};

} // namespace korrin
