// The partial-order graph: node numbers and keys, edges through messages
// and constructs, the sets of the data-flow pass, and charts that break the
// location invariants.
#include "PartOrderGraphTestSupport.h"

#include "model/repInstLocation.h"

namespace korrin::test {
namespace {

class PartOrderGraphTest : public PartOrderFixture {};

TEST_F(PartOrderGraphTest, NodeSetsKeepOrderAndHoldEachNumberOnce)
{
    using Node = clsPartOrderGraphNode;
    Node::NodeSet a;
    Node::NodeSet b;
    for (int n : {5, 2, 5, 9})
        Node::AddNodeToSet(n, a);
    EXPECT_EQ(Items(a), (QList<int>{5, 2, 9}));
    for (int n : {7, 2, 1})
        Node::AddNodeToSet(n, b);
    Node::UnifySets(a, b);
    EXPECT_EQ(Items(a), (QList<int>{5, 2, 9, 7, 1}));
    Node::DelNodeFromSet(9, a);
    Node::DelNodeFromSet(4, a);
    EXPECT_EQ(Items(a), (QList<int>{5, 2, 7, 1}));
    EXPECT_FALSE(Node::IsNodeInSet(9, a));
    Node::AddNodeToSet(9, a);
    EXPECT_EQ(Items(a), (QList<int>{5, 2, 7, 1, 9}));
    Node::SubstractSets(a, b);
    EXPECT_EQ(Items(a), (QList<int>{5, 9}));
    EXPECT_TRUE(Node::IsNodeInSet(5, a));
    EXPECT_FALSE(Node::IsNodeInSet(2, a));
    Node::SubstractSets(a, a);
    EXPECT_EQ(a.Count(), 0);

    Node node;
    node.InitSelf(3, nullptr, Node::kSend);
    node.AddEdge(4);
    node.AddEdge(2);
    node.AddEdge(4);
    EXPECT_EQ(node.Edges(), 2);
    EXPECT_EQ(node.Edge(1), 4);
    EXPECT_EQ(node.Edge(2), 2);
    EXPECT_EQ(node.Edge(3), 0);
    EXPECT_TRUE(node.EdgeExists(2));
    EXPECT_FALSE(node.EdgeExists(3));
    node.Aff().Add(1);
    node.CleanSets();
    EXPECT_EQ(node.Aff().Count(), 0);
    EXPECT_EQ(node.Edges(), 2);
}

TEST_F(PartOrderGraphTest, AnEmptyChartGivesNoNodesAndNothingToCompute)
{
    auto chart = PlainChart();
    Inst(*chart, "ID1001");
    auto x = Var(*chart, "X");
    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(graph.Nodes(), 0);
    graph.ComputeReferences(*chart, *x);
    EXPECT_EQ(graph.Node(1), nullptr);
    EXPECT_EQ(graph.Node(0), nullptr);
}

// Asynchronous messages split into a send and a receive node, numbered one
// after the other; synchronous and self messages give one node. Edges
// follow each instance line to the event of the next element on it.
TEST_F(PartOrderGraphTest, MessagesLinkTheirEventsAlongTheInstanceLines)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto async = Msg(*chart, a, b);
    auto sync = SyncMsg(*chart, a, b);
    auto self = Msg(*chart, b, b);
    auto back = Msg(*chart, b, a);
    ASSERT_EQ((QList<int>{async->ID(), sync->ID(), self->ID(), back->ID()}), (QList<int>{3, 4, 5, 6}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph), (QStringList{"3:1>4:0,3:2", "3:2>4:0", "4:0>6:2,5:0", "5:0>6:1", "6:1>6:2", "6:2>"}));
    EXPECT_EQ(graph.GetNodeByElemAndKind(*async, clsPartOrderGraphNode::kReceive)->ID(), 2);
    EXPECT_EQ(graph.GetNodeByElemAndKind(*async, clsPartOrderGraphNode::kWhole), nullptr);
    EXPECT_EQ(graph.GetNodeByElemAndKind(*sync, clsPartOrderGraphNode::kSend), nullptr);
    EXPECT_EQ(graph.Node(3)->Element(), sync);
    EXPECT_EQ(clsPartOrderGraph::NodeKey(12, 0), "12:0");

    // Building again starts afresh.
    graph.InitFromLSC(*chart);
    EXPECT_EQ(graph.Nodes(), 6);
    graph.Clear();
    EXPECT_EQ(graph.Nodes(), 0);
}

// The prechart's start leads to its first events; its end leads to the
// first main-chart event of every instance of the chart that has one,
// including instances that take no part in the prechart.
TEST_F(PartOrderGraphTest, ThePrechartEndFansOutToEveryInstance)
{
    auto chart = NumberedChart(1);
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto c = Inst(*chart, "ID1003");
    auto d = Inst(*chart, "ID1004");
    auto prechart = chart->PreChart();
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(prechart->ChartEnd()->DisplayOrder());
    Msg(*chart, a, b);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    Msg(*chart, b, c);
    Msg(*chart, a, b);
    ASSERT_EQ(Ids(*chart), (QStringList{"9:1", "1:7", "10:2", "1:8", "1:9"}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    // d has no main-chart event: no edge for it.
    EXPECT_EQ(Describe(graph), (QStringList{"1:0>7:1,7:2", "7:1>2:0,7:2", "7:2>2:0", "2:0>9:1,8:1,8:2",
                                            "8:1>9:2,8:2", "8:2>", "9:1>9:2", "9:2>"}));
    Q_UNUSED(d);
}

// An if-then-else: edges into the if-then reach its opening condition,
// which leads to the if-then and the else only; both end markers share one
// node (the else's end, numbered where the if-then's end stands), from
// which the elements after the construct are reached.
TEST_F(PartOrderGraphTest, AnIfThenElseEntersByItsConditionAndLeavesByOneEndNode)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    Msg(*chart, a, b);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto cond = Cnd(*chart, {x}, {a, b});
    Msg(*chart, a, b);
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    Msg(*chart, b, a);
    End(*chart);
    Msg(*chart, a, b);
    ASSERT_EQ(Ids(*chart),
              (QStringList{"1:3", "4:4", "2:5", "1:6", "10:7", "5:8", "1:9", "10:10", "1:11"}));
    ASSERT_EQ(a->GetElementLocation(*cond), nullptr);

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph),
              (QStringList{"3:1>5:0,3:2", "3:2>5:0", "4:0>6:1,6:2", "5:0>4:0,8:0", "6:1>10:0,6:2", "6:2>10:0",
                           "10:0>11:1,11:2", "8:0>9:2,9:1", "9:1>10:0,9:2", "9:2>10:0", "11:1>11:2", "11:2>"}));
    EXPECT_EQ(graph.GetNodeByElemAndKind(*ifThen->ChartEnd(), clsPartOrderGraphNode::kWhole), nullptr);
    EXPECT_EQ(graph.Node(7)->Element(), elseConstruct->ChartEnd());
}

// A loop's end node leads on and back to the loop; Aff and Conds travel
// along the back edge, Ovr does not.
TEST_F(PartOrderGraphTest, ALoopCarriesValuesButNotOverwritesAroundItsBackEdge)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto x = Var(*chart, "X");
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto first = Asg(*chart, x, {a});
    auto cond = Cnd(*chart, {x}, {a});
    auto second = Asg(*chart, x, {a});
    End(*chart);
    auto after = Cnd(*chart, {x}, {a});
    ASSERT_EQ(Ids(*chart), (QStringList{"3:2", "12:3", "2:4", "12:5", "10:6", "2:7"}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph), (QStringList{"2:0>3:0", "3:0>4:0", "4:0>5:0", "5:0>6:0", "6:0>7:0,2:0", "7:0>"}));

    graph.ComputeReferences(*chart, *x);
    struct Row {
        std::shared_ptr<ILSCElement> element;
        QList<int> aff, ovr, conds;
    };
    const Row rows[] = {
        {loop, {4}, {}, {3}},         {first, {2}, {4}, {3}},      {cond, {2}, {4}, {3}},
        {second, {4}, {2}, {3}},      {loop->ChartEnd(), {4}, {2}, {3}}, {after, {4}, {2}, {6, 3}},
    };
    for (const Row& row : rows) {
        const auto* node = graph.GetNodeByElemAndKind(*row.element, clsPartOrderGraphNode::kWhole);
        ASSERT_TRUE(node);
        EXPECT_EQ(Items(node->Aff()), row.aff) << "node " << node->ID();
        EXPECT_EQ(Items(node->Ovr()), row.ovr) << "node " << node->ID();
        EXPECT_EQ(Items(node->Conds()), row.conds) << "node " << node->ID();
    }
}

// On one instance line, the second assignment overwrites the first for
// everything after it; a variable that nothing assigns or uses leaves all
// sets empty, and a second pass replaces the sets of the first.
TEST_F(PartOrderGraphTest, ASecondAssignmentOverwritesTheFirstForEverythingAfterIt)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto x = Var(*chart, "X");
    auto unused = Var(*chart, "U");
    Asg(*chart, x, {a});
    Asg(*chart, x, {a});
    Cnd(*chart, {x}, {a});
    Msg(*chart, a, a);

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    graph.ComputeReferences(*chart, *x);
    const QList<QList<int>> aff{{1}, {2}, {2}, {2}};
    const QList<QList<int>> ovr{{}, {1}, {1}, {1}};
    const QList<QList<int>> conds{{}, {}, {3}, {3}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(Items(graph.Node(n)->Aff()), aff[n - 1]) << n;
        EXPECT_EQ(Items(graph.Node(n)->Ovr()), ovr[n - 1]) << n;
        EXPECT_EQ(Items(graph.Node(n)->Conds()), conds[n - 1]) << n;
    }

    graph.ComputeReferences(*chart, *unused);
    for (int n = 1; n <= graph.Nodes(); ++n) {
        const auto* node = graph.Node(n);
        EXPECT_EQ(node->Aff().Count() + node->Ovr().Count() + node->Conds().Count(), 0) << n;
        EXPECT_EQ(node->Edges(), n < 4 ? 1 : 0) << n;
    }
}

// The sets through an if-then-else: an assignment of the then-branch lists
// the else-branch's conditions in its Conds; the merge keeps the values of
// both ways except those overwritten on one of them.
TEST_F(PartOrderGraphTest, TheBranchesOfAnIfThenElseSeeEachOthersConditions)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    auto before = Asg(*chart, x, {a});
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto opening = Cnd(*chart, {x}, {a});
    auto inThen = Asg(*chart, x, {a});
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    auto inElse = Cnd(*chart, {x}, {a});
    End(*chart);
    auto elsewhere = Cnd(*chart, {x}, {b});
    ASSERT_EQ(Ids(*chart),
              (QStringList{"12:3", "4:4", "2:5", "12:6", "10:7", "5:8", "2:9", "10:10", "2:11"}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph),
              (QStringList{"3:0>5:0", "4:0>6:0", "5:0>4:0,8:0", "6:0>10:0", "10:0>", "8:0>9:0", "9:0>10:0", "11:0>"}));
    graph.ComputeReferences(*chart, *x);
    struct Row {
        std::shared_ptr<ILSCElement> element;
        QList<int> aff, ovr, conds;
    };
    const Row rows[] = {
        {before, {1}, {}, {}},
        {ifThen, {1}, {}, {3}},
        {opening, {1}, {}, {3}},
        {inThen, {4}, {1}, {7, 3}},
        {elseConstruct->ChartEnd(), {4}, {1}, {7, 3}},
        {elseConstruct, {1}, {}, {3}},
        {inElse, {1}, {}, {7, 3}},
        {elsewhere, {}, {}, {8}},
    };
    for (const Row& row : rows) {
        const auto* node = graph.GetNodeByElemAndKind(*row.element, clsPartOrderGraphNode::kWhole);
        ASSERT_TRUE(node);
        EXPECT_EQ(Items(node->Aff()), row.aff) << "node " << node->ID();
        EXPECT_EQ(Items(node->Ovr()), row.ovr) << "node " << node->ID();
        EXPECT_EQ(Items(node->Conds()), row.conds) << "node " << node->ID();
    }
}

// The work list takes nodes in display order, so an overwrite on one way
// through an if-then reaches the merge before the loop's back edge carries
// the values round: at the loop's start only the then-branch's assignment
// holds. (Taking nodes first come, first served would let a5 round too.)
TEST_F(PartOrderGraphTest, TheWorkListTakesNodesInDisplayOrder)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto a5 = Asg(*chart, x, {a});
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto c7 = Cnd(*chart, {x}, {a});
    auto a8 = Asg(*chart, x, {b});
    End(*chart);
    End(*chart);
    ASSERT_EQ(Ids(*chart), (QStringList{"3:3", "12:4", "4:5", "2:6", "12:7", "10:8", "10:9"}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    ASSERT_EQ(Describe(graph),
              (QStringList{"3:0>4:0,6:0", "4:0>6:0", "5:0>8:0,7:0", "6:0>5:0", "7:0>8:0", "8:0>9:0", "9:0>3:0"}));
    graph.ComputeReferences(*chart, *x);
    struct Row {
        std::shared_ptr<ILSCElement> element;
        QList<int> aff, ovr, conds;
    };
    const Row rows[] = {
        {loop, {5}, {}, {4}},       {a5, {2}, {5}, {4}}, {ifThen, {2}, {5}, {4}},
        {c7, {2}, {5}, {4}},        {a8, {5}, {2}, {4}}, {ifThen->ChartEnd(), {}, {2, 5}, {4}},
        {loop->ChartEnd(), {}, {2, 5}, {4}},
    };
    for (const Row& row : rows) {
        const auto* node = graph.GetNodeByElemAndKind(*row.element, clsPartOrderGraphNode::kWhole);
        ASSERT_TRUE(node);
        EXPECT_EQ(Items(node->Aff()), row.aff) << "node " << node->ID();
        EXPECT_EQ(Items(node->Ovr()), row.ovr) << "node " << node->ID();
        EXPECT_EQ(Items(node->Conds()), row.conds) << "node " << node->ID();
    }
}

// A cancelled condition editor leaves an if-then without its condition:
// edges into it lead to the element right after it, and building goes on.
TEST_F(PartOrderGraphTest, AnIfThenWithoutItsConditionStillGivesAGraph)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    Msg(*chart, a, b);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    Msg(*chart, a, b);
    End(*chart);
    Begin(*chart, LSCKind::Else, ifThen);
    Msg(*chart, a, b);
    End(*chart);
    Msg(*chart, a, b);
    // An empty if-then without condition at the end: its end marker follows
    // it directly.
    auto empty = Begin(*chart, LSCKind::IfThen);
    End(*chart);
    empty->AddInstance(a);
    empty->AddElemLocations();
    ASSERT_EQ(Ids(*chart), (QStringList{"1:3", "4:4", "1:5", "10:6", "5:7", "1:8", "10:9", "1:10",
                                          "4:11", "10:12"}));

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph),
              (QStringList{"3:1>5:1,3:2", "3:2>5:2", "4:0>5:1,5:2", "5:1>9:0,5:2", "5:2>9:0", "9:0>10:1,10:2",
                           "7:0>8:1,8:2", "8:1>9:0,8:2", "8:2>9:0", "10:1>12:0,10:2", "10:2>", "11:0>12:0", "12:0>"}));
    auto x = Var(*chart, "X");
    graph.ComputeReferences(*chart, *x);
}

// An element without a location on one of its instances is left out of
// that line: the line goes on from the element before it; a location whose
// element is not in the graph leads nowhere.
TEST_F(PartOrderGraphTest, AMissingOrForeignLocationIsSkipped)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto x = Var(*chart, "X");
    auto first = SyncMsg(*chart, a, b);
    auto middle = SyncMsg(*chart, a, b);
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inLoop = Asg(*chart, x, {a, b});
    End(*chart);
    b->DeleteLocation(*middle);
    a->DeleteLocation(*loop->ChartEnd());

    // A forbidden condition on a's line.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Cnd(*chart, {x}, {a});
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    a->AddLocation(forbidden);

    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(Describe(graph), (QStringList{"3:0>5:0", "4:0>5:0", "5:0>6:0", "6:0>7:0", "7:0>5:0"}));
    EXPECT_EQ(graph.GetNodeByElemAndKind(*forbidden, clsPartOrderGraphNode::kWhole), nullptr);
    graph.ComputeReferences(*chart, *x);
    EXPECT_EQ(Items(graph.GetNodeByElemAndKind(*inLoop, 0)->Aff()), (QList<int>{4}));
}

} // namespace
} // namespace korrin::test
