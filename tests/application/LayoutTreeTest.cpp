/*
 * Exercises a rectangle of four numbers and a tree of keyed nodes, largely through their XML
 * forms. The layout tests write the numbers out, read them back, and then feed in incomplete
 * elements that must be refused. The tree tests start from one small vehicle hierarchy or a fresh
 * tree, and flatten the result to a string of keys and depths so that structure and order are
 * compared in one step. LoadXML signals success with an empty string, so the assertions look at
 * isEmpty() rather than at a flag.
 */
#include "AppTestSupport.h"

#include "application/clsLayout.h"
#include "application/clsTree.h"
#include "application/clsTreeNode.h"

using namespace korrin;
using korrin::test::AppModelTest;

namespace {

using LayoutTest = AppModelTest;

TEST_F(LayoutTest, NewLayoutIsZeroAndRoundTrips)
{
    clsLayout layout;
    EXPECT_EQ(layout.Top(), 0.0);
    EXPECT_EQ(layout.Left(), 0.0);
    EXPECT_EQ(layout.Width(), 0.0);
    EXPECT_EQ(layout.Height(), 0.0);

    layout.SetTop(12.5);
    layout.SetLeft(-3);
    // Ten significant digits: a writer that kept six would put 1.23457e+06 in the file and fail
    // the text comparison below.
    layout.SetWidth(1234567.125);
    layout.SetHeight(0.1);
    QDomDocument doc;
    const QDomElement e = layout.SaveXML(doc);
    // The element must hang in the document to appear in its text; e still refers to the same
    // node, so it can be loaded again further down.
    doc.appendChild(e);
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<Layout><Top>12.5</Top><Left>-3</Left><Width>1234567.125</Width>"
                             "<Height>0.1</Height></Layout>"));
    clsLayout back;
    EXPECT_TRUE(back.LoadXML(e).isEmpty());
    EXPECT_EQ(back.Top(), 12.5);
    EXPECT_EQ(back.Left(), -3.0);
    EXPECT_EQ(back.Width(), 1234567.125);
    EXPECT_EQ(back.Height(), 0.1);
}

TEST_F(LayoutTest, IncompleteLayoutIsRefusedAndLeavesTheRectangle)
{
    const char* cases[] = {
        "<Layout><Top>1</Top><Left>2</Left><Width>3</Width></Layout>",
        "<Layout><Top>1</Top><Left>x</Left><Width>3</Width><Height>4</Height></Layout>",
        "<Layout/>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        clsLayout layout;
        // The second case has a valid Top of 1 ahead of the bad Left, so finding 9 afterwards
        // shows that a refused element does not overwrite it.
        layout.SetTop(9);
        EXPECT_FALSE(layout.LoadXML(Parse(QString::fromLatin1(text))).isEmpty());
        EXPECT_EQ(layout.Top(), 9.0);
        EXPECT_EQ(layout.Height(), 0.0);
    }
}

// Vehicle > Car > Sedan, Vehicle > Truck
clsTree vehicles()
{
    // A parent has to be in the tree before its sons, because AddNode does nothing for an unknown
    // parent key; Car therefore comes before Sedan.
    clsTree tree;
    tree.SetTreeName(QStringLiteral("Vehicle"));
    tree.AddNode(QStringLiteral("Car"), QStringLiteral("Vehicle"));
    tree.AddNode(QStringLiteral("Truck"), QStringLiteral("Vehicle"));
    tree.AddNode(QStringLiteral("Sedan"), QStringLiteral("Car"));
    return tree;
}

// Keys in pre-order with their depth, e.g. "Vehicle/0 Car/1 Sedan/2".
QString dump(const clsTreeNode& node, int depth = 0)
{
    // Each level passes depth + 1 to its sons, and the sons follow in stored order, so a changed
    // parent or a swapped pair of siblings alters the string.
    QString text = node.Key() + QLatin1Char('/') + QString::number(depth);
    for (const auto& son : node.Sons())
        text += QLatin1Char(' ') + dump(*son, depth + 1);
    return text;
}

TEST(TreeTest, AIsUnderB)
{
    const clsTree tree = vehicles();
    // The relation spans several levels (Sedan under Vehicle) and is case-sensitive (car is not
    // Car). Equal keys count as under each other even when the tree has no such node, as with
    // Nothing.
    const struct {
        const char* a;
        const char* b;
        bool under;
    } cases[] = {
        {"Sedan", "Car", true},      {"Sedan", "Vehicle", true}, {"Car", "Vehicle", true},
        {"Truck", "Vehicle", true},  {"Car", "Sedan", false},    {"Vehicle", "Car", false},
        {"Truck", "Car", false},     {"Sedan", "Truck", false},  {"Nothing", "Nothing", true},
        {"Car", "Car", true},        {"car", "Vehicle", false},  {"Nothing", "Vehicle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " under " + c.b);
        EXPECT_EQ(tree.AIsUnderB(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.under);
    }
}

TEST(TreeTest, AddAndDeleteNodes)
{
    clsTree tree = vehicles();
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("Vehicle/0 Car/1 Sedan/2 Truck/1"));

    tree.AddNode(QStringLiteral("Boat"), QStringLiteral("NoSuchParent"));
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("Vehicle/0 Car/1 Sedan/2 Truck/1"));

    tree.DeleteNode(QStringLiteral("Vehicle")); // the root is never removed
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("Vehicle/0 Car/1 Sedan/2 Truck/1"));

    tree.DeleteNode(QStringLiteral("Car")); // with everything below it
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("Vehicle/0 Truck/1"));
    EXPECT_FALSE(tree.AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Vehicle")));

    tree.DeleteNode(QStringLiteral("Nothing"));
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("Vehicle/0 Truck/1"));
}

TEST(TreeTest, WritesAndReadsBackTheSameKeysInOrder)
{
    const clsTree tree = vehicles();
    QDomDocument doc;
    const QDomElement e = tree.SaveXML(doc);
    doc.appendChild(e);
    EXPECT_EQ(xml::DocumentText(doc),
              QStringLiteral("<Tree><TreeNode><Key>Vehicle</Key><Sons>"
                             "<TreeNode><Key>Car</Key><Sons><TreeNode><Key>Sedan</Key><Sons/></TreeNode></Sons></TreeNode>"
                             "<TreeNode><Key>Truck</Key><Sons/></TreeNode>"
                             "</Sons></TreeNode></Tree>"));
    clsTree back;
    ASSERT_TRUE(back.LoadXML(e).isEmpty());
    EXPECT_EQ(dump(*back.Root()), dump(*tree.Root()));
}

TEST_F(LayoutTest, TreeNodeWithoutSonsIsALeafAndCommentsAreNoSons)
{
    clsTree tree;
    // The comment and the bare text between the nodes must not become sons, and A and B load as
    // leaves although they have no Sons element.
    ASSERT_TRUE(tree.LoadXML(Parse(QStringLiteral(
                                 "<Tree><TreeNode><Key>R</Key><Sons><!-- note -->"
                                 "<TreeNode><Key>A</Key></TreeNode>text<TreeNode><Key>B</Key></TreeNode>"
                                 "</Sons></TreeNode></Tree>")))
                    .isEmpty());
    EXPECT_EQ(dump(*tree.Root()), QStringLiteral("R/0 A/1 B/1"));
}

TEST_F(LayoutTest, TreeNodeWithoutKeyIsRefused)
{
    clsTree tree = vehicles();
    // The missing key sits one level below a valid root R, so the old name survives only if the
    // root is not replaced before the sons have been read.
    EXPECT_FALSE(tree.LoadXML(Parse(QStringLiteral("<Tree><TreeNode><Key>R</Key><Sons>"
                                                   "<TreeNode><Sons/></TreeNode></Sons></TreeNode></Tree>")))
                     .isEmpty());
    EXPECT_EQ(tree.TreeName(), QStringLiteral("Vehicle")); // unchanged
}

TEST(TreeTest, RootIsMadeOnFirstUse)
{
    clsTree tree;
    EXPECT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.TreeName(), QString());
    tree.SetTreeName(QStringLiteral("Speed"));
    EXPECT_EQ(tree.Root()->Key(), QStringLiteral("Speed"));
}

} // namespace
