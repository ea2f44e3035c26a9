// The symbol table keeps an index by chart ID, the count of each variable ID
// (by position for the usual IDs, in a map for negative and far-off ones,
// which move over as the positions grow), the highest ID, the free IDs and
// the emptied entries of charts whose variables all left, for the next chart
// under that ID; a copy's list handed over whole is taken as it is, its IDs
// counted only when the counts are next read. Whatever order variables come
// and go in, its answers must be those of a plain list of the variables:
// the variables of a chart in order, a lookup by ID, the table's order, and
// the ID a new variable gets.
#include "model/repLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace korrin {
namespace {

std::shared_ptr<repVariable> variable(int id, const QString& chartID)
{
    auto v = std::make_shared<repVariable>();
    v->SetID(id);
    v->SetLSCID(chartID);
    v->SetNumberedName(id);
    return v;
}

// The ID a new variable of a growing chart gets, worked out from the list.
int expectedNewID(const std::vector<std::shared_ptr<repVariable>>& list)
{
    int largest = 0;
    std::set<int> used;
    for (const auto& v : list) {
        largest = std::max(largest, v->ID());
        used.insert(v->ID());
    }
    if (largest < repSymbolTable::kMaxVariableID)
        return largest + 1;
    for (int id = 1; id <= repSymbolTable::kMaxVariableID; ++id) {
        if (!used.contains(id))
            return id;
    }
    return largest + 1;
}

class SymbolTableCountsTest : public ::testing::Test {
protected:
    // A fixed pseudo-random sequence (the same on every platform).
    int next(int below)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(below));
    }
    // IDs of every range the table counts apart: the usual ones, those
    // around the highest ID a saved table uses, far-off ones, and those
    // that no new variable gets (0 and below).
    int anyID()
    {
        switch (next(6)) {
        case 0:
            return 1 + next(40);
        case 1:
            return repSymbolTable::kMaxVariableID - 3 + next(8);
        case 2:
            return 40000 + next(200000);
        case 3:
            return -next(3);
        default:
            return 1 + next(12);
        }
    }

    void expectSameAsList(const std::vector<std::shared_ptr<repVariable>>& list, const std::vector<QString>& charts,
                          bool order)
    {
        ASSERT_EQ(m_table.Variables(), static_cast<int>(list.size()));
        for (const QString& chartID : charts) {
            SCOPED_TRACE(chartID.toStdString());
            std::vector<std::shared_ptr<repVariable>> ofChart;
            for (const auto& v : list) {
                if (v->LSCID() == chartID)
                    ofChart.push_back(v);
            }
            EXPECT_EQ(m_table.LSCVariables(chartID), ofChart);
            EXPECT_EQ(m_table.HasLSCVariables(chartID), !ofChart.empty());
            repLSC chart;
            chart.SetID(chartID);
            for (const int id : {1, 2, 7, repSymbolTable::kMaxVariableID, 0, -1}) {
                std::shared_ptr<repVariable> last;
                for (const auto& v : ofChart) {
                    if (v->ID() == id)
                        last = v;
                }
                EXPECT_EQ(m_table.GetVariableByID(chart, id), last) << id;
            }
        }
        if (order) {
            for (std::size_t i = 0; i < list.size(); ++i)
                ASSERT_EQ(m_table.Variable(static_cast<int>(i) + 1), list[i]) << i;
        }
    }

    repSymbolTable m_table;
    std::uint64_t m_state = 20261214;
};

TEST_F(SymbolTableCountsTest, AnswersAsAPlainListWhileVariablesComeAndGo)
{
    const std::vector<QString> charts{QStringLiteral("ID1001"), QStringLiteral("ID1002"), QStringLiteral("ID1003")};
    repLSC played;
    played.SetID(QStringLiteral("ID9001"));
    played.MakeGrowing();
    std::vector<std::shared_ptr<repVariable>> list;
    std::vector<QString> copies; // chart IDs of the copies entered so far
    int nextCopy = 2001;
    const auto removeFirst = [&list](const auto& matches) {
        const auto it = std::find_if(list.begin(), list.end(), matches);
        if (it != list.end())
            list.erase(it);
    };

    for (int op = 0; op < 6000; ++op) {
        SCOPED_TRACE(op);
        switch (next(8)) {
        case 0: { // a variable of a chart
            const auto v = variable(anyID(), charts[static_cast<std::size_t>(next(3))]);
            m_table.AddVariable(v);
            list.push_back(v);
            break;
        }
        case 1: { // a copy enters its variables under a new chart ID
            // Now and then under the ID of an earlier copy, whose variables
            // may still stand; the list shared or handed over.
            const bool again = !copies.empty() && next(4) == 0;
            const QString id = again ? copies[static_cast<std::size_t>(next(static_cast<int>(copies.size())))]
                                     : QStringLiteral("ID%1").arg(nextCopy++);
            std::vector<std::shared_ptr<repVariable>> entering;
            for (int n = next(6); n-- > 0;)
                entering.push_back(variable(anyID(), id));
            list.insert(list.end(), entering.begin(), entering.end());
            if (next(2) == 0)
                m_table.AddVariables(entering);
            else
                m_table.AddVariables(std::move(entering));
            if (!again)
                copies.push_back(id);
            break;
        }
        case 2: { // a copy leaves with all its variables
            if (copies.empty())
                break;
            const QString id = copies[static_cast<std::size_t>(next(static_cast<int>(copies.size())))];
            repLSC copy;
            copy.SetID(id);
            m_table.DeleteLSCVariables(copy);
            std::erase_if(list, [&id](const auto& v) { return v->LSCID() == id; });
            break;
        }
        case 3: { // one variable goes, by chart and ID
            if (list.empty())
                break;
            const auto gone = list[static_cast<std::size_t>(next(static_cast<int>(list.size())))];
            m_table.DeleteVariable(*gone);
            const QString chartID = gone->LSCID();
            const int id = gone->ID();
            removeFirst([&](const auto& v) { return v->LSCID() == chartID && v->ID() == id; });
            break;
        }
        case 4: { // a variable takes another ID
            if (list.empty())
                break;
            const auto changed = list[static_cast<std::size_t>(next(static_cast<int>(list.size())))];
            m_table.ChangeVariableID(*changed, anyID());
            break;
        }
        case 5: { // the played chart gets a new variable
            const int expected = expectedNewID(list);
            const auto made = m_table.GetNewVariable(played);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->ID(), expected);
            list.push_back(made);
            break;
        }
        case 6: { // an object of the list goes
            if (list.empty())
                break;
            const auto gone = list[static_cast<std::size_t>(next(static_cast<int>(list.size())))];
            m_table.DeleteVariableObjects({gone});
            removeFirst([&gone](const auto& v) { return v == gone; });
            break;
        }
        default: // the played chart's newest variable goes again
            if (!list.empty() && list.back()->LSCID() == played.ID()) {
                m_table.DeleteVariable(*list.back());
                const int id = list.back()->ID();
                removeFirst([&](const auto& v) { return v->LSCID() == played.ID() && v->ID() == id; });
            }
            break;
        }
        if (op % 97 == 0) {
            std::vector<QString> asked = charts;
            asked.push_back(played.ID());
            for (std::size_t i = copies.size() > 4 ? copies.size() - 4 : 0; i < copies.size(); ++i)
                asked.push_back(copies[i]);
            // The table's order is read after every few changes: it is put
            // together again from each chart's list after each.
            expectSameAsList(list, asked, true);
            if (HasFailure())
                return;
        }
    }
    expectSameAsList(list, charts, true);

    // Emptied and filled again, nothing of before counts.
    m_table.CleanSymbolTable();
    list.clear();
    const auto first = m_table.GetNewVariable(played);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID(), 1);
    EXPECT_FALSE(m_table.HasLSCVariables(charts[0]));
}

// Far-off IDs are counted apart until the IDs counted by position grow to
// cover them; once they are all gone, the next new ID follows the highest
// one left, whichever way each was counted.
TEST_F(SymbolTableCountsTest, FarOffIDsLeaveNoCountBehindWhenTheyGo)
{
    repLSC chart;
    chart.SetID(QStringLiteral("ID1001"));
    chart.MakeGrowing();
    struct Case {
        const char* what;
        std::vector<int> ids; // entered in this order, deleted in reverse
    };
    const std::vector<Case> cases{
        {"far-off IDs taken over as the positions grow", {5, 100000, 110000, 32000, 60000, 64100, 300000, -2}},
        {"far-off IDs that stay apart", {7, 250000, -1, 0, 90000}},
        {"the highest ID goes first", {9, 32000, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        repSymbolTable table;
        std::vector<std::shared_ptr<repVariable>> entered;
        for (const int id : c.ids) {
            entered.push_back(variable(id, chart.ID()));
            table.AddVariable(entered.back());
        }
        // The first of them stays: the next ID follows it alone.
        while (entered.size() > 1) {
            table.DeleteVariable(*entered.back());
            entered.pop_back();
        }
        ASSERT_EQ(table.Variables(), 1);
        const auto made = table.GetNewVariable(chart);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->ID(), c.ids.front() + 1);
        // A far-off ID given to a variable of the table counts as well, and
        // leaves no count behind when it is given up again.
        table.ChangeVariableID(*made, 500000);
        EXPECT_EQ(table.GetNewVariable(chart)->ID(), 1) << "the lowest free ID once one is past the highest";
        table.ChangeVariableID(*made, c.ids.front() + 1);
        EXPECT_EQ(table.GetNewVariable(chart)->ID(), c.ids.front() + 2);
    }
}

// A chart ID comes back for a later copy once the copy before left. Its
// variables gone, however they went, the ID answers none; a chart entering
// under it again answers its own variables alone, in their order.
TEST_F(SymbolTableCountsTest, AChartIDWhoseVariablesAllLeftAnswersOnlyItsNextChartsOwn)
{
    const QString id = QStringLiteral("ID1701");
    const QString other = QStringLiteral("ID1702");
    struct Case {
        const char* how;
        int count; // variables of the chart that leaves
        std::function<void(repSymbolTable&, const std::vector<std::shared_ptr<repVariable>>&)> leave;
    };
    const auto byChart = [&](repSymbolTable& table, const std::vector<std::shared_ptr<repVariable>>&) {
        repLSC chart;
        chart.SetID(id);
        table.DeleteLSCVariables(chart);
    };
    const auto oneByOne = [](repSymbolTable& table, const std::vector<std::shared_ptr<repVariable>>& gone) {
        for (const auto& v : gone)
            table.DeleteVariable(*v);
    };
    const auto asObjects = [](repSymbolTable& table, const std::vector<std::shared_ptr<repVariable>>& gone) {
        table.DeleteVariableObjects(gone);
    };
    const Case cases[] = {
        {"with its chart", 3, byChart},
        {"one by one", 3, oneByOne},
        {"as objects", 3, asObjects},
        {"with its chart, many", 300, byChart},
        {"one by one, many", 300, oneByOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        m_table.CleanSymbolTable();
        std::vector<std::shared_ptr<repVariable>> list{variable(5, other)};
        m_table.AddVariable(list.front());
        std::vector<std::shared_ptr<repVariable>> leaving;
        for (int n = 1; n <= c.count; ++n)
            leaving.push_back(variable(n, id));
        m_table.AddVariables(leaving);
        c.leave(m_table, leaving);
        expectSameAsList(list, {id, other}, true);
        EXPECT_FALSE(m_table.HasLSCVariables(id));
        // The next chart under the ID: other IDs, in another order.
        std::vector<std::shared_ptr<repVariable>> entering{variable(9, id), variable(2, id), variable(9, id)};
        m_table.AddVariables(entering);
        list.insert(list.end(), entering.begin(), entering.end());
        expectSameAsList(list, {id, other}, true);
        EXPECT_TRUE(m_table.HasLSCVariables(id));
        repLSC chart;
        chart.SetID(id);
        EXPECT_EQ(m_table.GetVariableByID(chart, 1), nullptr);
        EXPECT_EQ(m_table.GetVariableByID(chart, 9), entering[2]);
        EXPECT_EQ(m_table.GetNewVariable(chart)->ID(), 10);
    }
}

// Copies handed over whole are counted only when the counts are read. Many
// come and go between two reads, under IDs that come back, some staying:
// the next new ID is still the plain list's, however many left uncounted
// and whichever stayed.
TEST_F(SymbolTableCountsTest, CopiesThatComeAndGoUncountedLeaveTheCountsAsAPlainList)
{
    repLSC played;
    played.SetID(QStringLiteral("ID9001"));
    played.MakeGrowing();
    struct Case {
        const char* what;
        int copies;   // entered between two reads of the counts
        int texts;    // chart IDs they take in turn
        int stayEach; // every this many stays until the end (0: none)
        int idBase;   // their variables' IDs from here
    };
    const Case cases[] = {
        {"a few, all leaving", 5, 5, 0, 200},
        {"many, all leaving, IDs coming back", 300, 20, 0, 300},
        {"many, some staying", 300, 500, 7, 400},
        {"many, most staying", 300, 500, 2, 32760},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_table.CleanSymbolTable();
        std::vector<std::shared_ptr<repVariable>> list{variable(3, QStringLiteral("ID1001"))};
        m_table.AddVariable(list.front());
        for (int round = 0; round < 3; ++round) {
            for (int n = 0; n < c.copies; ++n) {
                const QString id = QStringLiteral("ID%1").arg(2001 + (round * c.copies + n) % c.texts);
                repLSC copy;
                copy.SetID(id);
                // Its chart ID may be held by a copy that stayed: it leaves first.
                m_table.DeleteLSCVariables(copy);
                std::erase_if(list, [&id](const auto& v) { return v->LSCID() == id; });
                std::vector<std::shared_ptr<repVariable>> entering{variable(c.idBase + n % 9, id),
                                                                   variable(c.idBase + 1, id)};
                list.insert(list.end(), entering.begin(), entering.end());
                m_table.AddVariables(std::move(entering));
                if (c.stayEach == 0 || n % c.stayEach != 0) {
                    m_table.DeleteLSCVariables(copy);
                    std::erase_if(list, [&id](const auto& v) { return v->LSCID() == id; });
                }
            }
            const int expected = expectedNewID(list);
            const auto made = m_table.GetNewVariable(played);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->ID(), expected) << round;
            list.push_back(made);
        }
        expectSameAsList(list, {QStringLiteral("ID1001"), played.ID()}, true);
    }
}

// More chart IDs than the table keeps found entries for, asked in turns
// and in different orders, so that IDs share the places they are kept in
// and push each other out: every answer is still the plain list's, for IDs
// with variables, without, emptied, and entering again.
TEST_F(SymbolTableCountsTest, ManyChartIDsAskedInTurnAnswerAsAPlainList)
{
    constexpr int kIDs = 3000;
    // Texts of their own storage, as copy chart IDs are.
    std::vector<QString> ids;
    for (int n = 0; n < kIDs; ++n)
        ids.push_back(QStringLiteral("ID%1").arg(1000 + n));
    std::vector<std::vector<std::shared_ptr<repVariable>>> byChart(kIDs);
    const auto enter = [&](int n, int id) {
        auto v = variable(id, ids[static_cast<std::size_t>(n)]);
        m_table.AddVariable(v);
        byChart[static_cast<std::size_t>(n)].push_back(v);
    };
    const auto expectAll = [&](const char* pass, int step) {
        SCOPED_TRACE(pass);
        // Every ID once, in an order of the step (co-prime to the count).
        for (int k = 0, n = 0; k < kIDs; ++k, n = (n + step) % kIDs) {
            const auto& mine = byChart[static_cast<std::size_t>(n)];
            const QString& id = ids[static_cast<std::size_t>(n)];
            ASSERT_EQ(m_table.HasLSCVariables(id), !mine.empty()) << n;
            repLSC chart;
            chart.SetID(id);
            ASSERT_EQ(m_table.GetVariableByID(chart, 3), mine.empty() ? nullptr : mine.back()) << n;
            ASSERT_EQ(m_table.LSCVariables(id), mine) << n;
        }
    };
    for (int n = 0; n < kIDs; n += 2)
        enter(n, 3);
    expectAll("every other ID with a variable", 1);
    expectAll("asked in another order", 7);
    // Some leave, others enter for the first time, under IDs asked before.
    for (int n = 0; n < kIDs; n += 4) {
        repLSC chart;
        chart.SetID(ids[static_cast<std::size_t>(n)]);
        m_table.DeleteLSCVariables(chart);
        byChart[static_cast<std::size_t>(n)].clear();
    }
    for (int n = 1; n < kIDs; n += 6)
        enter(n, 3);
    expectAll("after some left and others entered", 11);
    // The IDs emptied take variables again.
    for (int n = 0; n < kIDs; n += 8)
        enter(n, 3);
    expectAll("after emptied IDs took variables again", 13);
}

} // namespace
} // namespace korrin
