/*
 * Renders a graph of chart events as two texts: an adjacency listing in numbers, and a legend that
 * says in English what each number stands for. Both walk the nodes in the same order and print the
 * graph's 1-based positions less one, so a legend is only valid for the graph as it stood when the
 * listing was made. Nothing is kept between calls, and the graph is only read.
 */
#include "clsPartOrderGraphText.h"

#include "diagram/clsPartOrderGraph.h"
#include "diagram/clsPartOrderGraphNode.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "utlEnglishTranslator.h"

#include <vector>

namespace korrin {

namespace {

const QString kGraphLineBreak = QStringLiteral("\r\n");

// The edge from `end` to `loop` runs from a loop's end marker back to the
// loop itself.
bool isLoopBackEdge(const clsPartOrderGraphNode& end, const clsPartOrderGraphNode& loop)
{
    // The kinds alone are not enough, because an end marker can close an if-then or another loop
    // too. Comparing the ID of the construct it closes with the loop's ID singles out the edge
    // that repeats this loop. A node without an element never matches.
    const std::shared_ptr<ILSCElement> endElement = end.Element();
    const std::shared_ptr<ILSCElement> loopElement = loop.Element();
    if (!endElement || !loopElement || endElement->Kind() != LSCKind::SubChartEnd
        || loopElement->Kind() != LSCKind::SubChart)
        return false;
    const std::shared_ptr<repSubLSC> closed = endElement->OwnerSubLSC();
    return closed && closed->ID() == loopElement->ID();
}

// Ends every entry, so each one carries its own trailing space. A loop-back entry gets a third
// field first: "1/1" becomes "1/1/0.1 ".
QString separator(bool loopBackEdge)
{
    return loopBackEdge ? QStringLiteral("/0.1 ") : QStringLiteral(" ");
}

QString constructName(int kind)
{
    switch (kind) {
    case LSCKind::PreChart:
        return QStringLiteral("the prechart");
    case LSCKind::SubChart:
        return QStringLiteral("the loop");
    case LSCKind::IfThen:
        return QStringLiteral("the if-then");
    case LSCKind::Else:
        return QStringLiteral("the else");
    default:
        return QStringLiteral("the subchart");
    }
}

} // namespace

QString clsPartOrderGraphText::EventName(const clsPartOrderGraphNode& node)
{
    const std::shared_ptr<ILSCElement> element = node.Element();
    // Nodes may lack an element; they still get a name, so the legend keeps one line per node.
    if (!element)
        return QStringLiteral("(no element)");
    switch (element->Kind()) {
    case LSCKind::PreChart:
    case LSCKind::IfThen:
    case LSCKind::Else:
        return QStringLiteral("start of ") + constructName(element->Kind());
    case LSCKind::SubChart: {
        const auto loop = std::dynamic_pointer_cast<repSubLSC>(element);
        const QString times = loop ? loop->LoopTimes() : QString();
        if (times == QLatin1String("*"))
            return QStringLiteral("start of the loop, repeated forever");
        if (times == QLatin1String("?"))
            return QStringLiteral("start of the loop, repeated a user specified number of times");
        return QStringLiteral("start of the loop, repeated %1 times").arg(times);
    }
    case LSCKind::SubChartEnd: {
        // The end marker has no construct kind of its own, so the wording comes from the construct
        // that owns it.
        const std::shared_ptr<repSubLSC> construct = element->OwnerSubLSC();
        return QStringLiteral("end of ") + (construct ? constructName(construct->Kind()) : QStringLiteral("a subchart"));
    }
    case LSCKind::Message: {
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        QString sentence = message ? utlEnglishTranslator::MessageSentence(*message) : QString();
        // A message for which the translator yields no sentence is shown by its raw label.
        if (sentence.isEmpty() && message)
            sentence = message->Label();
        // Sending and receiving are separate nodes for one message, and the prefix tells them
        // apart. Any other node kind gets the bare sentence.
        const QString event = node.NodeKind() == clsPartOrderGraphNode::kSend      ? QStringLiteral("sent: ")
                              : node.NodeKind() == clsPartOrderGraphNode::kReceive ? QStringLiteral("received: ")
                                                                                    : QString();
        return event + sentence;
    }
    case LSCKind::Condition: {
        const auto condition = std::dynamic_pointer_cast<repCondition>(element);
        const auto expression = condition ? condition->Expression() : nullptr;
        // A non-null expression implies a non-null condition, so the dereference for the symbolic
        // label is covered by this one test.
        return QStringLiteral("condition: ")
            + (expression ? utlEnglishTranslator::ExpressionText(*expression, condition->SymbolicLabel()) : QString());
    }
    case LSCKind::Assignment: {
        const auto assignment = std::dynamic_pointer_cast<repAssignment>(element);
        return assignment ? utlEnglishTranslator::AssignmentSentence(*assignment) : QStringLiteral("assignment");
    }
    default:
        return QStringLiteral("element ") + QString::number(element->ID());
    }
}

QString clsPartOrderGraphText::Legend(const clsPartOrderGraph& graph)
{
    QString text = QStringLiteral("Events:") + kGraphLineBreak;
    for (int n = 1; n <= graph.Nodes(); ++n)
        text += QString::number(n - 1) + QStringLiteral(": ") + EventName(*graph.Node(n)) + kGraphLineBreak;
    return text;
}

// The first line holds the node and edge counts, then each node has a line with its outgoing
// entries ("/1") before its incoming ones ("/-1"). Two nodes with one edge from the first to the
// second give "2 1", "1/1 " and "0/-1 ".
QString clsPartOrderGraphText::Text(const clsPartOrderGraph& graph)
{
    const int nodes = graph.Nodes();
    int edges = 0;
    // incoming[n - 1]: the nodes with an edge to node n, in node order.
    std::vector<std::vector<int>> incoming(static_cast<std::size_t>(nodes));
    // Incoming edges are collected beforehand because a node knows only its outgoing ones. Since m
    // ascends, repeats of one source are adjacent, so comparing with the last entry is enough to
    // drop them.
    for (int m = 1; m <= nodes; ++m) {
        const clsPartOrderGraphNode* node = graph.Node(m);
        edges += node->Edges();
        for (int e = 1; e <= node->Edges(); ++e) {
            const int target = node->Edge(e);
            // The target indexes the vector, so one outside 1 to `nodes` must be kept out.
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
        // The source m is passed as the edge's start, as in the loop above, so a loop-back edge is
        // marked in both its rows.
        for (const int m : incoming[static_cast<std::size_t>(n - 1)])
            text += QString::number(m - 1) + QStringLiteral("/-1") + separator(isLoopBackEdge(*graph.Node(m), node));
        text += kGraphLineBreak;
    }
    return text;
}

} // namespace korrin
