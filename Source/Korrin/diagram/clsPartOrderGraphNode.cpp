/*
 * Keeps a node's out-edges and its three ordered number sets. A set is held twice, as a vector
 * that gives the order and as one flag per number that answers membership, and each change has to
 * update both. InitSelf drops edges and sets so that a node can be set up anew, while CleanSets
 * drops the sets alone.
 */
#include "clsPartOrderGraphNode.h"

#include "model/ILSCElement.h"

#include <algorithm>

namespace korrin {

int clsPartOrderGraphNode::NodeSet::Item(int index) const
{
    if (index < 1 || index > Count())
        return 0;
    return m_items[static_cast<std::size_t>(index - 1)];
}

bool clsPartOrderGraphNode::NodeSet::Contains(int number) const
{
    return number >= 0 && static_cast<std::size_t>(number) < m_present.size()
        && m_present[static_cast<std::size_t>(number)];
}

void clsPartOrderGraphNode::NodeSet::Add(int number)
{
    // A negative number is dropped, because the cast below would turn it into a huge slot.
    if (number < 0 || Contains(number))
        return;
    const auto slot = static_cast<std::size_t>(number);
    // Doubling keeps repeated growth cheap, and slot + 1 wins on a far jump: from 4 flags, adding
    // 5 grows to 8 and adding 20 grows to 21. New flags are 0, so the numbers skipped over count
    // as absent.
    if (slot >= m_present.size())
        m_present.resize(std::max(slot + 1, 2 * m_present.size()), 0);
    m_present[slot] = 1;
    m_items.push_back(number);
}

void clsPartOrderGraphNode::NodeSet::Remove(int number)
{
    if (!Contains(number))
        return;
    m_present[static_cast<std::size_t>(number)] = 0;
    // The flag guarantees that find succeeds, so erase is not handed end().
    m_items.erase(std::find(m_items.begin(), m_items.end(), number));
}

void clsPartOrderGraphNode::NodeSet::Subtract(const NodeSet& other)
{
    if (&other == this) {
        Clear();
        return;
    }
    // Compacts in place: kept trails the reading position, so a write lands on a slot already
    // read. Items 3, 5, 7 minus 5 become 3, 7.
    auto kept = m_items.begin();
    for (int number : m_items) {
        if (other.Contains(number))
            m_present[static_cast<std::size_t>(number)] = 0;
        else
            *kept++ = number;
    }
    m_items.erase(kept, m_items.end());
}

void clsPartOrderGraphNode::NodeSet::Clear()
{
    m_items.clear();
    m_present.clear();
}

void clsPartOrderGraphNode::InitSelf(int id, const std::shared_ptr<ILSCElement>& elem, int kind)
{
    m_ID = id;
    m_Element = elem;
    m_NodeKind = kind;
    m_edges.clear();
    CleanSets();
}

int clsPartOrderGraphNode::Edge(int index) const
{
    if (index < 1 || index > Edges())
        return 0;
    return m_edges[static_cast<std::size_t>(index - 1)];
}

void clsPartOrderGraphNode::AddEdge(int node)
{
    if (!EdgeExists(node))
        m_edges.push_back(node);
}

bool clsPartOrderGraphNode::EdgeExists(int node) const
{
    return std::find(m_edges.begin(), m_edges.end(), node) != m_edges.end();
}

void clsPartOrderGraphNode::UnifySets(NodeSet& set1, const NodeSet& set2)
{
    if (&set1 == &set2)
        return;
    for (int number : set2.Items())
        set1.Add(number);
}

void clsPartOrderGraphNode::SubstractSets(NodeSet& set1, const NodeSet& set2)
{
    set1.Subtract(set2);
}

void clsPartOrderGraphNode::CleanSets()
{
    m_Aff.Clear();
    m_Ovr.Clear();
    m_Conds.Clear();
}

} // namespace korrin
