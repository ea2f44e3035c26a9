/*
 * Turns a chart into numbered nodes and edges, then pushes sets of node numbers along those edges
 * for one variable at a time. InitFromLSC first records which else belongs to which if-then, then
 * makes the nodes, then the edges, and each step relies on the one before. ComputeReferences can
 * run any number of times on the finished graph: it seeds the sets at the variable's assignments
 * and conditions and works through a list of nodes, ordered by display order, until the list is
 * empty. Edges and sets refer to nodes by number, and number 0 stands for no node.
 */
#include "clsPartOrderGraph.h"

#include "clsPartOrderGraphNode.h"

#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <algorithm>

namespace korrin {

namespace {

using PogNodeSet = clsPartOrderGraphNode::NodeSet;

bool pogIsAsyncMessage(const ILSCElement& element)
{
    if (element.Kind() != LSCKind::Message)
        return false;
    const auto* message = dynamic_cast<const repMessage*>(&element);
    return message && !message->IsSynchronous();
}

bool pogConditionUses(const ILSCElement& element, const repVariable& variable)
{
    if (element.Kind() != LSCKind::Condition)
        return false;
    const auto* owner = dynamic_cast<const IContentOwner*>(&element);
    return owner && owner->UsesVariable(variable) != VariableUse::NotUsed;
}

// Unites and tells whether the set grew.
bool pogUnite(PogNodeSet& into, const PogNodeSet& from)
{
    // Uniting can only add members, so comparing the counts is enough to notice a change.
    const int before = into.Count();
    clsPartOrderGraphNode::UnifySets(into, from);
    return into.Count() > before;
}

} // namespace

clsPartOrderGraph::clsPartOrderGraph() = default;
clsPartOrderGraph::~clsPartOrderGraph() = default;

QString clsPartOrderGraph::NodeKey(int elementID, int kind)
{
    return QString::number(elementID) + QLatin1Char(':') + QString::number(kind);
}

// Relies on m_elseOf, which is filled only while InitFromLSC runs. If an if-then with ID 7 has an
// else with ID 9, the end markers of both give the end marker of 9; an if-then without an else
// gives its own. A marker with no construct, or whose construct has no end, stands for itself.
std::shared_ptr<ILSCElement> clsPartOrderGraph::WholeEnd(const std::shared_ptr<ILSCElement>& endMarker) const
{
    const auto construct = endMarker->OwnerSubLSC();
    if (!construct)
        return endMarker;
    if (construct->Kind() == LSCKind::IfThen) {
        if (const auto elseConstruct = m_elseOf.value(construct->ID()); elseConstruct && elseConstruct->ChartEnd())
            return elseConstruct->ChartEnd();
    }
    if (const auto own = construct->ChartEnd())
        return own;
    return endMarker;
}

// What an edge leads to instead of the element reached on an instance line:
// the opening condition for an if-then, the end of the whole construct for
// an end marker.
std::shared_ptr<ILSCElement> clsPartOrderGraph::Resolve(const repLSC& lsc,
                                                        std::shared_ptr<ILSCElement> candidate) const
{
    if (!candidate)
        return nullptr;
    // An if-then is entered through its condition, the next element in display order: for an
    // if-then at 4 the edge goes to the condition at 5. The if-then's own node is then reached
    // from that condition.
    if (candidate->Kind() == LSCKind::IfThen) {
        candidate = lsc.Element(candidate->DisplayOrder() + 1);
        if (!candidate)
            return nullptr;
    }
    if (candidate->Kind() == LSCKind::SubChartEnd)
        candidate = WholeEnd(candidate);
    return candidate;
}

void clsPartOrderGraph::AddNode(const std::shared_ptr<ILSCElement>& elem, int kind)
{
    if (!elem)
        return;
    // Both end markers of an if-then-else arrive here as the same element, so the second call
    // finds the key and adds nothing.
    const QString key = NodeKey(elem->ID(), kind);
    if (m_keys.contains(key))
        return;
    auto node = std::make_unique<clsPartOrderGraphNode>();
    node->InitSelf(Nodes() + 1, elem, kind);
    m_keys.insert(key, node->ID());
    // Grows in step with m_nodes, so that a node's number less one is the index into both.
    m_displayOrders.push_back(elem->DisplayOrder());
    m_nodes.push_back(std::move(node));
}

clsPartOrderGraphNode* clsPartOrderGraph::GetNodeByElemAndKind(const ILSCElement& elem, int kind) const
{
    // An unknown key gives 0, which Node turns into null.
    return Node(m_keys.value(NodeKey(elem.ID(), kind), 0));
}

clsPartOrderGraphNode* clsPartOrderGraph::Node(int number) const
{
    if (number < 1 || number > Nodes())
        return nullptr;
    return m_nodes[static_cast<std::size_t>(number - 1)].get();
}

void clsPartOrderGraph::Clear()
{
    // The work list holds plain pointers into m_nodes and must not outlive the nodes.
    m_workList.clear();
    m_keys.clear();
    m_displayOrders.clear();
    m_nodes.clear();
}

void clsPartOrderGraph::InitFromLSC(const repLSC& lsc)
{
    // Starting from an empty graph lets the same object be built again, with numbers that begin at
    // 1.
    Clear();
    for (int d = 1; d <= lsc.Elements(); ++d) {
        const auto element = lsc.Element(d);
        if (!element || element->Kind() != LSCKind::Else)
            continue;
        auto elseConstruct = std::dynamic_pointer_cast<repSubLSC>(element);
        const auto ifThen = elseConstruct ? elseConstruct->PrevBrotherLSC() : nullptr;
        // The first else of an if-then counts, as the chart's own lookup.
        if (ifThen && !m_elseOf.contains(ifThen->ID()))
            m_elseOf.insert(ifThen->ID(), std::move(elseConstruct));
    }
    // The else table has to be complete by now, because WholeEnd looks ahead: the end of an
    // if-then is met before its else. All nodes must exist before the first edge is drawn, since a
    // target without a node is silently left out.
    AddElementNodes(lsc);
    AddOrderEdges(lsc);
    // The table serves the building only, and emptying it also lets go of the else constructs it
    // shares.
    m_elseOf.clear();
}

// ---------------------------------------------------------------------------
// Building

void clsPartOrderGraph::AddElementNodes(const repLSC& lsc)
{
    for (int d = 1; d <= lsc.Elements(); ++d) {
        const auto element = lsc.Element(d);
        if (!element)
            continue;
        switch (element->Kind()) {
        case LSCKind::Message:
            if (pogIsAsyncMessage(*element)) {
                AddNode(element, clsPartOrderGraphNode::kSend);
                AddNode(element, clsPartOrderGraphNode::kReceive);
            } else {
                AddNode(element, clsPartOrderGraphNode::kWhole);
            }
            break;
        case LSCKind::SubChartEnd:
            // Node numbers and display orders can part here. With an if-then at 3, its condition
            // at 4, an assignment at 5, its end at 6, an else at 7, a synchronous message at 8 and
            // the else's end at 9, the marker at 6 makes node 4 with display order 9, and the
            // marker at 9 makes none.
            AddNode(WholeEnd(element), clsPartOrderGraphNode::kWhole);
            break;
        default:
            AddNode(element, clsPartOrderGraphNode::kWhole);
            break;
        }
    }
}

std::shared_ptr<ILSCElement> clsPartOrderGraph::NextOnInstance(const repLSC& lsc,
                                                               const std::shared_ptr<ILSCElement>& element,
                                                               const repInstance& instance) const
{
    if (!element)
        return nullptr;
    // An else stands on the instance lines through its if-then's end marker.
    const auto reference = element->Kind() == LSCKind::Else ? lsc.Element(element->DisplayOrder() - 1) : element;
    if (!reference)
        return nullptr;
    const auto location = instance.GetElementLocation(*reference);
    if (!location)
        return nullptr;
    // Locations on a line are numbered without regard to other instances, so the element found
    // here may be far away in display order.
    const auto next = instance.Location(location->Order() + 1);
    if (!next)
        return nullptr;
    std::shared_ptr<ILSCElement> candidate;
    switch (next->LocationKind()) {
    case repInstLocation::kElement:
        candidate = next->LSCElem();
        break;
    case repInstLocation::kPreChartEnd:
        // The boundary between prechart and main chart is a location of its own kind, so the last
        // prechart event on the line leads to the prechart's end marker and not straight into the
        // main chart.
        if (const auto prechart = lsc.PreChart()) {
            candidate = prechart->ChartEnd();
        } else if (const auto second = instance.Location(2)) {
            candidate = second->LSCElem();
        }
        break;
    default: // the end of the line
        return nullptr;
    }
    return Resolve(lsc, candidate);
}

std::shared_ptr<ILSCElement> clsPartOrderGraph::FirstAfterPrechart(const repLSC& lsc,
                                                                   const repInstance& instance) const
{
    for (int i = 1; i <= instance.Locations(); ++i) {
        const auto location = instance.Location(i);
        // The boundary is recognised by its location kind, without asking for the position of the
        // prechart's end marker on the line.
        if (!location || location->LocationKind() != repInstLocation::kPreChartEnd)
            continue;
        const auto next = instance.Location(i + 1);
        // Nothing follows when the line ends right after the prechart.
        if (!next || next->LocationKind() != repInstLocation::kElement)
            return nullptr;
        return Resolve(lsc, next->LSCElem());
    }
    return nullptr;
}

int clsPartOrderGraph::TargetNodeKind(const repInstance& instance, const ILSCElement& element)
{
    // An asynchronous message has two nodes, and the line it is reached on decides between them:
    // the sender's line leads to the send, another line to the receive. When an instance sends to
    // itself the send is chosen, and the receive is reached through the edge between the two.
    if (!pogIsAsyncMessage(element))
        return clsPartOrderGraphNode::kWhole;
    const auto sender = static_cast<const repMessage&>(element).FromInst();
    return sender && sender->IDText() == instance.IDText() ? clsPartOrderGraphNode::kSend
                                                           : clsPartOrderGraphNode::kReceive;
}

void clsPartOrderGraph::LinkTo(clsPartOrderGraphNode& from, const repInstance& instance,
                               const std::shared_ptr<ILSCElement>& target) const
{
    if (!target)
        return;
    if (const auto* to = GetNodeByElemAndKind(*target, TargetNodeKind(instance, *target)))
        from.AddEdge(to->ID());
}

void clsPartOrderGraph::AddOrderEdges(const repLSC& lsc)
{
    // Walks the nodes and not the elements, so the shared end of an if-then-else is linked once
    // and an asynchronous message is visited once for each of its halves. Nodes of a kind without
    // a branch below get no outgoing edges.
    for (const auto& owned : m_nodes) {
        clsPartOrderGraphNode& node = *owned;
        const auto element = node.Element();
        const int kind = element->Kind();
        if (LSCKind::IsSubLSCKind(kind)) {
            const auto construct = std::dynamic_pointer_cast<repSubLSC>(element);
            if (!construct)
                continue;
            for (int i = 1; i <= construct->Participants(); ++i) {
                if (const auto instance = construct->Participant(i))
                    LinkTo(node, *instance, NextOnInstance(lsc, element, *instance));
            }
        } else if (kind == LSCKind::SubChartEnd) {
            // The node stands for the end of a whole construct; `closed` is
            // the construct whose own marker it is (an else for both ends of
            // an if-then-else).
            const auto closed = element->OwnerSubLSC();
            if (!closed)
                continue;
            // All instances of the chart are linked, not only the prechart's participants, so that
            // the first main event on each line with a boundary follows the prechart's end.
            if (closed->Kind() == LSCKind::PreChart) {
                for (int c = 1; c <= lsc.Instances(); ++c) {
                    if (const auto instance = lsc.Instance(c))
                        LinkTo(node, *instance, FirstAfterPrechart(lsc, *instance));
                }
                continue;
            }
            const auto whole = element; // already the end of the whole construct
            for (int i = 1; i <= closed->Participants(); ++i) {
                if (const auto instance = closed->Participant(i))
                    LinkTo(node, *instance, NextOnInstance(lsc, whole, *instance));
            }
            // The end of a loop leads back to its start as well as onwards. IsLoopBackEdge
            // recognises this edge during the data-flow pass.
            if (closed->Kind() == LSCKind::SubChart) {
                if (const auto* loop = GetNodeByElemAndKind(*closed, clsPartOrderGraphNode::kWhole))
                    node.AddEdge(loop->ID());
            }
        } else if (kind == LSCKind::Condition) {
            const auto previous = lsc.Element(element->DisplayOrder() - 1);
            if (previous && previous->Kind() == LSCKind::IfThen) {
                // The condition that opens an if-then leads into its two
                // branches and nowhere along the instance lines.
                auto ifThen = element->OwnerSubLSC();
                // When the condition is not owned by the if-then directly, the element just before
                // it serves instead.
                if (!ifThen || ifThen->Kind() != LSCKind::IfThen)
                    ifThen = std::dynamic_pointer_cast<repSubLSC>(previous);
                if (!ifThen)
                    continue;
                if (const auto* to = GetNodeByElemAndKind(*ifThen, clsPartOrderGraphNode::kWhole))
                    node.AddEdge(to->ID());
                if (const auto elseConstruct = m_elseOf.value(ifThen->ID())) {
                    if (const auto* to = GetNodeByElemAndKind(*elseConstruct, clsPartOrderGraphNode::kWhole))
                        node.AddEdge(to->ID());
                }
                continue;
            }
            for (int i = 1; i <= element->Instances(); ++i) {
                if (const auto instance = element->Instance(i))
                    LinkTo(node, *instance, NextOnInstance(lsc, element, *instance));
            }
        } else if (kind == LSCKind::Assignment) {
            for (int i = 1; i <= element->Instances(); ++i) {
                if (const auto instance = element->Instance(i))
                    LinkTo(node, *instance, NextOnInstance(lsc, element, *instance));
            }
        } else if (kind == LSCKind::Message) {
            const auto message = std::dynamic_pointer_cast<repMessage>(element);
            if (!message)
                continue;
            const int nodeKind = node.NodeKind();
            // A synchronous message has a single node that passes both tests and leads on along
            // both lines. A send leads on along the sender's line and to its receive, a receive
            // only along the receiver's line, so what the sender does next is not ordered after
            // the receive.
            if (nodeKind != clsPartOrderGraphNode::kReceive) {
                if (const auto sender = message->FromInst())
                    LinkTo(node, *sender, NextOnInstance(lsc, element, *sender));
            }
            if (nodeKind != clsPartOrderGraphNode::kSend) {
                if (const auto receiver = message->ToInst())
                    LinkTo(node, *receiver, NextOnInstance(lsc, element, *receiver));
            }
            if (nodeKind == clsPartOrderGraphNode::kSend) {
                if (const auto* receive = GetNodeByElemAndKind(*element, clsPartOrderGraphNode::kReceive))
                    node.AddEdge(receive->ID());
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The data-flow pass

bool clsPartOrderGraph::AssignsVariable(const clsPartOrderGraphNode& node, const repVariable& variable)
{
    const auto& element = node.Element();
    if (!element || element->Kind() != LSCKind::Assignment)
        return false;
    const auto* assignment = dynamic_cast<const repAssignment*>(element.get());
    const auto target = assignment ? assignment->Variable() : nullptr;
    return target && target->ID() == variable.ID();
}

bool clsPartOrderGraph::IsLoopBackEdge(const clsPartOrderGraphNode& from, const clsPartOrderGraphNode& to)
{
    const auto& end = from.Element();
    if (!end || end->Kind() != LSCKind::SubChartEnd)
        return false;
    // The IDs must match as well as the kinds: when one loop is directly followed by another, the
    // edge from the end of the first to the start of the second is an ordinary one.
    const auto loop = end->OwnerSubLSC();
    return loop && loop->Kind() == LSCKind::SubChart && to.Element() && to.Element()->Kind() == LSCKind::SubChart
        && to.Element()->ID() == loop->ID();
}

// Gives each assignment of the variable itself in Aff and each condition using it itself in Conds,
// and queues just these nodes, since all others have nothing to pass on yet.
void clsPartOrderGraph::SeedSets(const repLSC& lsc, const repVariable& variable)
{
    m_workList.clear();
    for (const auto& owned : m_nodes) {
        clsPartOrderGraphNode& node = *owned;
        node.CleanSets();
        const auto& element = node.Element();
        if (AssignsVariable(node, variable)) {
            node.Aff().Add(node.ID());
            // The conditions of the other branch of the if-then-else in
            // which the assignment stands.
            std::shared_ptr<repSubLSC> sibling;
            // No path joins the two branches, so a condition in the other one would look merely
            // unordered and the time-constraint test would call it related. Listing it in the
            // assignment's Conds rules that out. The chart is asked for the else because m_elseOf
            // is empty once the graph is built.
            if (const auto owner = element->OwnerSubLSC()) {
                if (owner->Kind() == LSCKind::IfThen)
                    sibling = lsc.GetElseSubLSC(*owner);
                else if (owner->Kind() == LSCKind::Else)
                    sibling = owner->PrevBrotherLSC();
            }
            if (sibling && sibling->ChartEnd()) {
                const int last = sibling->ChartEnd()->DisplayOrder();
                // Elements of a construct lie between its own display order and that of its end
                // marker, so the range also takes in conditions nested deeper in the branch.
                for (int d = sibling->DisplayOrder() + 1; d <= last; ++d) {
                    const auto other = lsc.Element(d);
                    if (!other || !pogConditionUses(*other, variable))
                        continue;
                    if (const auto* condition = GetNodeByElemAndKind(*other, clsPartOrderGraphNode::kWhole))
                        node.Conds().Add(condition->ID());
                }
            }
            Enqueue(&node);
        } else if (pogConditionUses(*element, variable)) {
            node.Conds().Add(node.ID());
            Enqueue(&node);
        }
    }
}

// Take assignments 1 and 2 followed by condition 3 on one line. Node 1 starts with Aff {1} and
// node 2 with Aff {2}; handling node 1 puts 1 into the Ovr of node 2, and handling node 2 gives
// node 3 Aff {2} and Ovr {1}. The condition therefore depends on assignment 2 and no longer on 1.
void clsPartOrderGraph::ComputeReferences(const repLSC& lsc, const repVariable& variable)
{
    SeedSets(lsc, variable);
    while (!m_workList.empty()) {
        // The node keeps its place in the list while its edges are followed.
        clsPartOrderGraphNode* from = m_workList.front();
        for (int e = 1; e <= from->Edges(); ++e) {
            clsPartOrderGraphNode* to = Node(from->Edge(e));
            if (!to)
                continue;
            bool changed = false;
            if (AssignsVariable(*to, variable)) {
                // A new assignment overwrites whatever reached it.
                const int before = to->Ovr().Count();
                clsPartOrderGraphNode::UnifySets(to->Ovr(), from->Ovr());
                clsPartOrderGraphNode::UnifySets(to->Ovr(), from->Aff());
                // In a loop an assignment's own value comes round to it again. Left in Ovr, its
                // number would be taken out of its Aff below and the assignment would seem to
                // affect nothing. The count is compared only after the removal, so this return
                // does not pass for a change.
                to->Ovr().Remove(to->ID());
                changed = to->Ovr().Count() > before;
                changed = pogUnite(to->Conds(), from->Conds()) || changed;
            } else if (IsLoopBackEdge(*from, *to)) {
                // What was overwritten in one pass may hold again at the
                // start of the next.
                changed = pogUnite(to->Aff(), from->Aff());
                // Ovr is deliberately not passed along this edge, so an assignment overwritten
                // late in the body can still reach conditions at the top of it.
                changed = pogUnite(to->Conds(), from->Conds()) || changed;
            } else {
                changed = pogUnite(to->Aff(), from->Aff());
                changed = pogUnite(to->Conds(), from->Conds()) || changed;
                changed = pogUnite(to->Ovr(), from->Ovr()) || changed;
            }
            // Ovr wins where paths meet: if one brings Aff {1, 2} and another Ovr {1}, what
            // remains is Aff {2}. This must happen before the node is handled itself, or it would
            // pass on values already overwritten.
            to->Aff().Subtract(to->Ovr());
            if (changed)
                Enqueue(to);
        }
        // Searched for and not simply taken from the front, because a loop's start has a lower
        // display order than its end and may have been queued ahead of this node meanwhile.
        Dequeue(from);
    }
}

// Keeps the list sorted by display order, so that earlier events tend to be settled before later
// ones read them. Equal orders, such as a send and its receive, stay in order of arrival: 5 put
// into 2, 5, 9 goes just before the 9. A node may be queued more than once.
void clsPartOrderGraph::Enqueue(clsPartOrderGraphNode* node)
{
    const auto orderOf = [this](const clsPartOrderGraphNode* n) {
        return m_displayOrders[static_cast<std::size_t>(n->ID() - 1)];
    };
    const int order = orderOf(node);
    const auto at = std::find_if(m_workList.begin(), m_workList.end(),
                                 [&](const clsPartOrderGraphNode* queued) { return orderOf(queued) > order; });
    m_workList.insert(at, node);
}

void clsPartOrderGraph::Dequeue(clsPartOrderGraphNode* node)
{
    // Removes a single entry, so a node queued again while it was being handled keeps its later
    // turn.
    const auto at = std::find(m_workList.begin(), m_workList.end(), node);
    if (at != m_workList.end())
        m_workList.erase(at);
}

} // namespace korrin
