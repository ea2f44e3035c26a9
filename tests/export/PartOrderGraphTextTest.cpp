// The text of partial-order graphs and the "Partial Order Graph" window:
// the format on small graphs made node by node, a recorded chart with a
// loop, the legend of the numbers, and saving where the user chooses.
#include "ExportTestSupport.h"

#include "export/clsPartOrderGraphText.h"
#include "export/ui/dlgPartOrdGraph.h"

#include "WorkingFolder.h"
#include "application/ui/DialogRunner.h"
#include "model/repSubChartEnd.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

class PartOrderGraphTextTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // A graph of `nodes` label messages with the edges given as pairs of
    // node numbers.
    void messageGraph(clsPartOrderGraph& graph, repLSC& chart, int nodes, std::vector<std::pair<int, int>> edges)
    {
        auto a = Inst(chart, controller->ID()), b = Inst(chart, motor->ID());
        for (int n = 1; n <= nodes; ++n)
            graph.AddNode(Msg(chart, a, b), clsPartOrderGraphNode::kWhole);
        for (const auto& [from, to] : edges)
            graph.Node(from)->AddEdge(to);
    }

    QTemporaryDir dir;
    WorkingFolderScope folders{dir.path(), QDir(dir.path()).filePath(QStringLiteral("user"))};
};

TEST_F(PartOrderGraphTextTest, SmallGraphsMadeNodeByNode)
{
    const struct {
        const char* name;
        int nodes;
        std::vector<std::pair<int, int>> edges;
        const char* expected;
    } rows[] = {
        {"no nodes", 0, {}, "0 0\r\n"},
        {"a chain of three", 3, {{1, 2}, {2, 3}}, "3 2\r\n1/1 \r\n2/1 0/-1 \r\n1/-1 \r\n"},
        {"a node without edges gives an empty line", 3, {{1, 3}}, "3 1\r\n2/1 \r\n\r\n0/-1 \r\n"},
        {"edges in the order added, sources in node order", 4, {{3, 2}, {3, 1}, {1, 2}, {4, 2}},
         "4 4\r\n1/1 2/-1 \r\n0/-1 2/-1 3/-1 \r\n1/1 0/1 \r\n1/1 \r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto chart = PlainChart();
        clsPartOrderGraph graph;
        messageGraph(graph, *chart, row.nodes, row.edges);
        EXPECT_EQ(clsPartOrderGraphText::Text(graph).toStdString(), row.expected);
    }
}

// Only the edge from a loop's end back to that same loop is marked, on
// both of its lines; an edge from another construct's end is not.
TEST_F(PartOrderGraphTextTest, TheBackEdgeOfALoopIsMarkedOnBothLines)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, controller->ID()), b = Inst(*chart, motor->ID());
    auto outer = Begin(*chart, LSCKind::SubChart);
    outer->SetLoopTimes(QStringLiteral("2"));
    auto inner = Begin(*chart, LSCKind::SubChart);
    inner->SetLoopTimes(QStringLiteral("3"));
    Msg(*chart, a, b);
    End(*chart);
    End(*chart);
    clsPartOrderGraph graph;
    graph.AddNode(outer, clsPartOrderGraphNode::kWhole);       // 1
    graph.AddNode(inner, clsPartOrderGraphNode::kWhole);       // 2
    graph.AddNode(inner->ChartEnd(), clsPartOrderGraphNode::kWhole); // 3
    graph.AddNode(outer->ChartEnd(), clsPartOrderGraphNode::kWhole); // 4
    graph.Node(1)->AddEdge(2);
    graph.Node(2)->AddEdge(3);
    graph.Node(3)->AddEdge(2); // the inner loop's back edge
    graph.Node(3)->AddEdge(1); // from the inner end to the outer loop: not a back edge
    graph.Node(3)->AddEdge(4);
    graph.Node(4)->AddEdge(1); // the outer loop's back edge
    EXPECT_EQ(clsPartOrderGraphText::Text(graph).toStdString(),
              "4 6\r\n"
              "1/1 2/-1 3/-1/0.1 \r\n"
              "2/1 0/-1 2/-1/0.1 \r\n"
              "1/1/0.1 0/1 3/1 1/-1 \r\n"
              "0/1/0.1 2/-1 \r\n");
}

// A recorded chart with a loop: the graph the chart window builds, as text.
TEST_F(PartOrderGraphTextTest, ARecordedChartWithALoop)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, controller->ID()), b = Inst(*chart, motor->ID());
    Msg(*chart, a, b);
    Begin(*chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
    Msg(*chart, b, a);
    End(*chart);
    Msg(*chart, a, b);
    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    ASSERT_EQ(Describe(graph), (QStringList{"3:1>4:0,3:2", "3:2>4:0", "4:0>5:1,5:2", "5:1>6:0,5:2", "5:2>6:0",
                                            "6:0>7:2,7:1,4:0", "7:1>7:2", "7:2>"}));
    EXPECT_EQ(clsPartOrderGraphText::Text(graph).toStdString(),
              "8 12\r\n"
              "2/1 1/1 \r\n"
              "2/1 0/-1 \r\n"
              "3/1 4/1 0/-1 1/-1 5/-1/0.1 \r\n"
              "5/1 4/1 2/-1 \r\n"
              "5/1 2/-1 3/-1 \r\n"
              "7/1 6/1 2/1/0.1 3/-1 4/-1 \r\n"
              "7/1 5/-1 \r\n"
              "5/-1 6/-1 \r\n");
}

// The legend names what each number stands for: construct starts and ends,
// the send and receive of each asynchronous message.
TEST_F(PartOrderGraphTextTest, TheLegendNamesTheEventOfEveryNumber)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, controller->ID()), b = Inst(*chart, motor->ID());
    PropMsg(*chart, b, a, speed, "10");
    Begin(*chart, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
    CallMsg(*chart, b, a);
    End(*chart);
    Cond(*chart, {VarIs(Var(*chart, "X"), repCondSection::kOpGreater, "5")}, {a});
    clsPartOrderGraph graph;
    graph.InitFromLSC(*chart);
    EXPECT_EQ(clsPartOrderGraphText::Legend(graph).toStdString(),
              "Events:\r\n"
              "0: sent: the Motor sets its Speed to 10\r\n"
              "1: received: the Motor sets its Speed to 10\r\n"
              "2: start of the loop, repeated 2 times\r\n"
              "3: sent: the Motor sends Start() to the Controller\r\n"
              "4: received: the Motor sends Start() to the Controller\r\n"
              "5: end of the loop\r\n"
              "6: condition: X>5\r\n");
}

TEST_F(PartOrderGraphTextTest, TheWindowShowsTheTextWithItsLegendAndAsksWhereToSave)
{
    auto chart = PlainChart();
    clsPartOrderGraph graph;
    messageGraph(graph, *chart, 3, {{1, 2}, {2, 3}});
    QString current = QStringLiteral("../Gate/Open");
    dlgPartOrdGraph window([&current] { return current; });
    window.SetGraph(graph);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Partial Order Graph"));
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("rtbGraph"));
    ASSERT_NE(box, nullptr);
    const QString legend = clsPartOrderGraphText::Legend(graph);
    EXPECT_EQ(box->toPlainText(),
              QStringLiteral("3 2\n1/1 \n2/1 0/-1 \n1/-1 \n\n") + QString(legend).replace("\r\n", "\n"));
    EXPECT_TRUE(box->isReadOnly());

    // Save asks where, proposing the file of the chart current now, its
    // name made safe, in the current folder; the user is told where it
    // went.
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("graphs/Gate.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).absolutePath()));
    m_prompts->EnqueueText(saved);
    window.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(m_prompts->Records().size(), 2U);
    EXPECT_EQ(m_prompts->Records().front().kind, PromptRecord::Kind::SaveFile);
    EXPECT_EQ(m_prompts->Records().front().title, QStringLiteral("Save Partial Order Graph"));
    EXPECT_EQ(m_prompts->Records().front().text, QDir::current().filePath(QStringLiteral("_Gate_Open_POGraph.txt")));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), (QStringLiteral("3 2\r\n1/1 \r\n2/1 0/-1 \r\n1/-1 \r\n\r\n") + legend).toUtf8());
    file.close();
    EXPECT_EQ(m_prompts->Last().text,
              QStringLiteral("The partial-order graph was saved to file %1.").arg(QDir::toNativeSeparators(saved)));
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Information);
}

TEST_F(PartOrderGraphTextTest, ACancelledSaveWritesNothingAndANameWithoutSuffixGetsTxt)
{
    auto chart = PlainChart();
    clsPartOrderGraph graph;
    messageGraph(graph, *chart, 1, {});
    dlgPartOrdGraph window([] { return QStringLiteral("Brew"); });
    window.SetGraph(graph);
    m_prompts->EnqueueCancel();
    window.Save();
    ASSERT_EQ(m_prompts->Records().size(), 1U);
    EXPECT_EQ(m_prompts->Last().kind, PromptRecord::Kind::SaveFile);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    m_prompts->Clear();
    m_prompts->EnqueueText(QDir(dir.path()).filePath(QStringLiteral("Brew graph")));
    window.Save();
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("Brew graph.txt"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(m_prompts->Last().text,
              QStringLiteral("The partial-order graph was saved to file %1.").arg(QDir::toNativeSeparators(saved)));
}

TEST_F(PartOrderGraphTextTest, AFailedSaveNamesTheFileAndTheReason)
{
    auto chart = PlainChart();
    clsPartOrderGraph graph;
    messageGraph(graph, *chart, 1, {});
    // A folder stands where the file would go.
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Brew_POGraph.txt"));
    ASSERT_TRUE(QDir().mkpath(target));
    dlgPartOrdGraph window([] { return QStringLiteral("Brew"); });
    window.SetGraph(graph);
    m_prompts->EnqueueText(target);
    window.Save();
    ASSERT_EQ(m_prompts->Records().size(), 2U);
    EXPECT_EQ(m_prompts->Last().icon, MsgIcon::Warning);
    EXPECT_TRUE(m_prompts->Last().text.startsWith(
        QStringLiteral("The file %1 could not be saved.\r\n").arg(QDir::toNativeSeparators(target))))
        << m_prompts->Last().text.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
}

} // namespace
} // namespace korrin::test
