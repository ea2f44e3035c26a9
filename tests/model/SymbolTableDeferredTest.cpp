// Deferred entries of the symbol table: copies whose variables keep their
// places in the table's order without being made until something reads
// them. Between ordinary entries, every public member answers as the same
// table with those variables entered at once (rows in order, IDs, names,
// values, counts, new IDs, saved text); the maker is called once for each
// chart whose variables a read needs, in table order, and never by a read
// that needs none. The same holds with a maker that sets a clone's
// variables aside while it runs, without a maker, with a maker whose list
// does not match, and with one that reads the very variables it is asked
// to make.
#include "XmlUtil.h"
#include "core/Singletons.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korrin {
namespace {

using VariableList = std::vector<std::shared_ptr<repVariable>>;

const QString kFirst = QStringLiteral("ID1001");
const QString kOther = QStringLiteral("ID1002");
const QString kCopyA = QStringLiteral("ID2001");
const QString kCopyB = QStringLiteral("ID2002");
const QString kPlayed = QStringLiteral("ID9001");
const QString kAside = QStringLiteral("ID3001");
const QString kShared = QStringLiteral("ID1500");

std::shared_ptr<repVariable> variable(int id, const QString& chartID, const QString& name, const QString& value)
{
    auto v = std::make_shared<repVariable>();
    v->SetID(id);
    v->SetLSCID(chartID);
    v->SetName(name);
    v->SetValue(value);
    return v;
}

std::shared_ptr<repLSC> chart(const QString& id, bool growing = false)
{
    auto made = std::make_shared<repLSC>();
    made->SetID(id);
    if (growing)
        made->MakeGrowing();
    return made;
}

QString row(const std::shared_ptr<repVariable>& v)
{
    if (!v)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3=%4%5")
        .arg(v->LSCID())
        .arg(v->ID())
        .arg(v->Name(), v->Value(), v->IsConstant() ? QStringLiteral(" const") : QString());
}

QStringList rows(const VariableList& list)
{
    QStringList out;
    for (const auto& v : list)
        out << row(v);
    return out;
}

// Every row by position, and one past each end.
QStringList rows(const repSymbolTable& table)
{
    QStringList out;
    for (int i = 0; i <= table.Variables() + 1; ++i)
        out << row(table.Variable(i));
    return out;
}

// Whether two tables hold the very same variable objects in the same order.
bool sameObjects(const repSymbolTable& a, const repSymbolTable& b)
{
    if (a.Variables() != b.Variables())
        return false;
    for (int i = 1; i <= a.Variables(); ++i) {
        if (a.Variable(i) != b.Variable(i))
            return false;
    }
    return true;
}

// How the deferred entries of a table are made.
enum class Making {
    Maker,      // a maker that copies the shared chart's variables
    AsideMaker, // a maker that clones them, set aside, into the table
    NoMaker,    // none installed: the table copies them itself
    WrongMaker, // a maker whose list lacks one: the table copies them itself
    SelfReader, // a maker that reads the chart's variables from the table
                // first: they are made as copies then, its answer dropped
};

class SymbolTableDeferredTest : public ::testing::Test {
protected:
    void TearDown() override { Singletons::Release(); }

    const VariableList& sourceOf(const QString& chartID) const { return chartID == kCopyA ? m_sourceA : m_sourceB; }

    static VariableList copies(const VariableList& source, const QString& chartID)
    {
        VariableList out;
        for (const auto& v : source)
            out.push_back(std::make_shared<repVariable>(*v, chartID));
        return out;
    }

    // Ordinary entries around two copies' entries, the copies' deferred or
    // entered at once as a list handed over whole.
    void fill(repSymbolTable& table, bool deferred)
    {
        const auto copy = [&](const QString& chartID) {
            if (deferred)
                table.AddDeferredVariables(chartID, sourceOf(chartID));
            else
                table.AddVariables(copies(sourceOf(chartID), chartID));
        };
        table.AddVariable(variable(1, kFirst, QStringLiteral("p"), QStringLiteral("10")));
        table.AddVariable(variable(2, kOther, QStringLiteral("q"), QStringLiteral("11")));
        copy(kCopyA);
        table.AddVariable(variable(5, kFirst, QStringLiteral("r"), QStringLiteral("12")));
        copy(kCopyB);
        table.AddVariable(variable(3, kOther, QStringLiteral("s"), QStringLiteral("13")));
    }

    void installMaker(repSymbolTable& table, Making making)
    {
        switch (making) {
        case Making::Maker:
            table.SetDeferredMaker([this](const QString& chartID) {
                m_calls.push_back(chartID);
                return m_answered[chartID] = copies(sourceOf(chartID), chartID);
            });
            break;
        case Making::AsideMaker:
            table.SetDeferredMaker([this, &table](const QString& chartID) {
                m_calls.push_back(chartID);
                // A clone of the shared chart under the copy's ID, whose
                // variables are set aside as it makes them.
                const auto clone = chart(chartID);
                table.SetAside(chartID);
                for (const auto& v : sourceOf(chartID))
                    v->Clone(*clone, table);
                return m_answered[chartID] = table.TakeSetAside();
            });
            break;
        case Making::NoMaker:
            break;
        case Making::WrongMaker:
            table.SetDeferredMaker([this](const QString& chartID) {
                m_calls.push_back(chartID);
                VariableList made = copies(sourceOf(chartID), chartID);
                made.pop_back();
                return made;
            });
            break;
        case Making::SelfReader:
            table.SetDeferredMaker([this, &table](const QString& chartID) {
                m_calls.push_back(chartID);
                EXPECT_EQ(table.LSCVariables(chartID).size(), sourceOf(chartID).size());
                return copies(sourceOf(chartID), chartID);
            });
            break;
        }
    }

    // The shared chart's variables: IDs above every other (a new ID follows
    // them), one name twice (the first found by name).
    VariableList m_sourceA{variable(40, kShared, QStringLiteral("n"), QStringLiteral("1")),
                           variable(7, kShared, QStringLiteral("m"), QStringLiteral("2")),
                           variable(41, kShared, QStringLiteral("n"), QStringLiteral("3"))};
    VariableList m_sourceB{variable(3, kShared, QStringLiteral("k"), QStringLiteral("5")),
                           variable(12, kShared, QStringLiteral("X12"), QStringLiteral("6"))};
    std::vector<QString> m_calls; // the chart IDs the maker was called for
    std::map<QString, VariableList> m_answered; // what it answered last for each
};

struct Reader {
    const char* what;
    std::function<QStringList(repSymbolTable&)> read;
    // The charts whose deferred entries the read makes, in table order.
    std::vector<QString> makes;
};

TEST_F(SymbolTableDeferredTest, EveryReaderAnswersAsTheTableFilledAtOnce)
{
    m_sourceA[1]->SetIsConstant(true);
    const auto newID = [](repSymbolTable& t, const QString& chartID) {
        const auto made = t.GetNewVariable(*chart(chartID, true));
        return made ? QString::number(made->ID()) : QStringLiteral("none");
    };
    const auto count = [](repSymbolTable& t) { return QString::number(t.Variables()); };
    const std::vector<Reader> readers{
        {"the count", [&](repSymbolTable& t) { return QStringList{count(t)}; }, {}},
        {"whether charts have variables",
         [](repSymbolTable& t) {
             QStringList out;
             for (const QString& id : {kCopyA, kCopyB, kFirst, kAside})
                 out << (t.HasLSCVariables(id) ? QStringLiteral("yes") : QStringLiteral("no"));
             return out;
         },
         {}},
        {"every row by position", [](repSymbolTable& t) { return rows(t); }, {kCopyA, kCopyB}},
        {"a deferred chart's variables", [](repSymbolTable& t) { return rows(t.LSCVariables(kCopyB)); }, {kCopyB}},
        {"other charts' variables",
         [](repSymbolTable& t) { return rows(t.LSCVariables(kFirst)) + rows(t.LSCVariables(kOther)); },
         {}},
        {"lookups by ID in a deferred chart",
         [](repSymbolTable& t) {
             const auto copy = chart(kCopyA);
             return QStringList{row(t.GetVariableByID(*copy, 40)), row(t.GetVariableByID(*copy, 7)),
                                row(t.GetVariableByID(*copy, 12))};
         },
         {kCopyA}},
        {"lookups by name in deferred charts",
         [](repSymbolTable& t) {
             return QStringList{row(t.GetVariableByName(*chart(kCopyA), QStringLiteral("n"))),
                                row(t.GetVariableByName(*chart(kCopyB), QStringLiteral("X12"))),
                                row(t.GetVariableByName(*chart(kCopyB), QStringLiteral("m")))};
         },
         {kCopyA, kCopyB}},
        {"lookups in other charts",
         [](repSymbolTable& t) {
             return QStringList{row(t.GetVariableByID(*chart(kFirst), 5)),
                                row(t.GetVariableByName(*chart(kOther), QStringLiteral("q")))};
         },
         {}},
        {"a new variable of another chart", [&](repSymbolTable& t) { return QStringList{newID(t, kPlayed)}; }, {}},
        {"a new variable of a deferred chart",
         [&](repSymbolTable& t) { return QStringList{newID(t, kCopyB)} + rows(t.LSCVariables(kCopyB)); },
         {kCopyB}},
        {"the deferred charts leave",
         [&](repSymbolTable& t) {
             t.DeleteLSCVariables(kCopyA);
             t.DeleteLSCVariables(*chart(kCopyB));
             return QStringList{count(t), t.HasLSCVariables(kCopyA) ? "yes" : "no", newID(t, kPlayed)};
         },
         {}},
        {"a deferred chart leaves after the IDs were counted",
         [&](repSymbolTable& t) {
             const auto played = t.GetNewVariable(*chart(kPlayed, true));
             t.DeleteLSCVariables(kCopyA);
             t.DeleteVariable(*played);
             return QStringList{count(t), newID(t, kPlayed)};
         },
         {}},
        {"other charts' variables come and go",
         [&](repSymbolTable& t) {
             t.AddVariable(variable(8, kOther, QStringLiteral("t"), QStringLiteral("14")));
             t.AddVariables(VariableList{variable(9, kFirst, QStringLiteral("u"), QStringLiteral("15")),
                                         variable(10, kFirst, QStringLiteral("v"), QStringLiteral("16"))});
             t.DeleteVariable(*variable(1, kFirst, QString(), QString()));
             t.DeleteVariableObjects(t.LSCVariables(kOther));
             t.ChangeVariableID(*t.GetVariableByID(*chart(kFirst), 9), 60);
             t.DeleteVariablesNoLongerUsed(*chart(kFirst), {t.GetVariableByID(*chart(kFirst), 10)});
             return QStringList{count(t), newID(t, kPlayed)} + rows(t.LSCVariables(kFirst));
         },
         {}},
        {"a variable added to a deferred chart",
         [](repSymbolTable& t) {
             // Its ID taken already: the last with the ID is found.
             t.AddVariable(variable(7, kCopyA, QStringLiteral("w"), QStringLiteral("17")));
             return rows(t.LSCVariables(kCopyA)) << row(t.GetVariableByID(*chart(kCopyA), 7));
         },
         {kCopyA}},
        {"variables handed over to a deferred chart",
         [](repSymbolTable& t) {
             t.AddVariables(VariableList{variable(9, kCopyB, QStringLiteral("x"), QStringLiteral("18")),
                                         variable(3, kCopyB, QStringLiteral("y"), QStringLiteral("19"))});
             return rows(t.LSCVariables(kCopyB));
         },
         {kCopyB}},
        {"a deferred chart's variable deleted by its ID",
         [](repSymbolTable& t) {
             t.DeleteVariable(*variable(40, kCopyA, QString(), QString()));
             return rows(t.LSCVariables(kCopyA));
         },
         {kCopyA}},
        {"objects of no table deleted under deferred charts' IDs",
         [&](repSymbolTable& t) {
             t.DeleteVariableObjects({variable(40, kCopyA, QStringLiteral("n"), QStringLiteral("1"))});
             t.DeleteVariablesNoLongerUsed(*chart(kCopyB), {variable(3, kCopyB, QString(), QString())});
             return QStringList{count(t)};
         },
         {}},
        {"the table saved",
         [](repSymbolTable& t) {
             QDomDocument doc;
             return QStringList{xml::ElementText(t.SaveXML(doc))};
         },
         {kCopyA, kCopyB}},
        {"variables read into the table",
         [](repSymbolTable& t) {
             repSymbolTable written;
             written.AddVariable(variable(4, kCopyB, QStringLiteral("z"), QStringLiteral("20")));
             written.AddVariable(variable(6, kOther, QStringLiteral("o"), QStringLiteral("21")));
             QDomDocument doc;
             auto loaded = xml::LoadText(xml::ElementText(written.SaveXML(doc)));
             const QString error =
                 t.LoadXML(loaded.document.documentElement(), *Singletons::Get<repRepository>().Application());
             return QStringList{error} + rows(t.LSCVariables(kCopyB));
         },
         {kCopyB}},
        // A copy holds the same variables, and does not take the maker,
        // which works on the table it was installed in: entries deferred
        // in the copy are made without it.
        {"a copy of the table",
         [&](repSymbolTable& t) {
             repSymbolTable copy = t;
             QStringList out = rows(copy) << (sameObjects(copy, t) ? "the same variables" : "other variables");
             copy.AddDeferredVariables(kAside, m_sourceB);
             return out + rows(copy.LSCVariables(kAside));
         },
         {kCopyA, kCopyB}},
        {"a table assigned the table",
         [&](repSymbolTable& t) {
             repSymbolTable assigned;
             assigned.AddVariable(variable(9, kOther, QStringLiteral("a"), QStringLiteral("0")));
             assigned = t;
             QStringList out = rows(assigned) << (sameObjects(assigned, t) ? "the same variables" : "other variables");
             assigned.AddDeferredVariables(kAside, m_sourceA);
             return out + rows(assigned.LSCVariables(kAside));
         },
         {kCopyA, kCopyB}},
        {"variables no chart uses deleted",
         [&](repSymbolTable& t) {
             t.DeleteUnusedVariables({chart(kFirst), chart(kCopyA)});
             return QStringList{count(t), newID(t, kPlayed)};
         },
         {kCopyA, kCopyB}},
        {"the variables a deferred chart uses",
         [](repSymbolTable& t) { return rows(t.UsedVariables(*chart(kCopyA))); },
         {kCopyA}},
        {"another chart's variables set aside",
         [](repSymbolTable& t) {
             t.SetAside(kAside);
             const auto aside = variable(1, kAside, QStringLiteral("a"), QStringLiteral("22"));
             t.AddVariable(aside);
             const QString found = row(t.GetVariableByID(*chart(kAside), 1));
             return QStringList{found, QString::number(t.TakeSetAside().size()), QString::number(t.Variables())};
         },
         {}},
        {"a deferred chart read while another chart's variables are set aside",
         [](repSymbolTable& t) {
             t.SetAside(kAside);
             t.AddVariable(variable(1, kAside, QStringLiteral("a"), QStringLiteral("22")));
             const QString found = row(t.GetVariableByID(*chart(kCopyA), 7));
             t.AddVariable(variable(2, kAside, QStringLiteral("b"), QStringLiteral("23")));
             const QString asideFound = row(t.GetVariableByID(*chart(kAside), 1));
             return QStringList{found, asideFound} + rows(t.TakeSetAside())
                    << (t.HasLSCVariables(kAside) ? "entered" : "kept out");
         },
         {kCopyA}},
        {"the table cleaned",
         [&](repSymbolTable& t) {
             t.CleanSymbolTable();
             return QStringList{count(t), newID(t, kPlayed)};
         },
         {}},
    };
    for (const Making making :
         {Making::Maker, Making::AsideMaker, Making::NoMaker, Making::WrongMaker, Making::SelfReader}) {
        SCOPED_TRACE(static_cast<int>(making));
        for (const Reader& reader : readers) {
            SCOPED_TRACE(reader.what);
            m_calls.clear();
            repSymbolTable eager;
            fill(eager, false);
            repSymbolTable deferred;
            installMaker(deferred, making);
            fill(deferred, true);
            ASSERT_TRUE(m_calls.empty()) << "nothing made while the table is filled";

            const QStringList expected = reader.read(eager);
            EXPECT_EQ(reader.read(deferred), expected);
            if (making != Making::NoMaker) {
                EXPECT_EQ(m_calls, reader.makes);
            }
            // Afterwards the whole table, each entry still deferred made
            // once, and the next new ID.
            const std::size_t madeByRead = m_calls.size();
            EXPECT_EQ(rows(deferred), rows(eager));
            const std::size_t madeInAll = m_calls.size();
            EXPECT_EQ(rows(deferred), rows(eager));
            EXPECT_EQ(m_calls.size(), madeInAll) << "made once";
            EXPECT_LE(madeInAll - madeByRead, 2u);
            EXPECT_EQ(newID(deferred, kPlayed), newID(eager, kPlayed));
        }
    }
}

// The table's variables of a deferred chart, once made, are those the
// maker answered (the objects themselves), whichever way it made them.
TEST_F(SymbolTableDeferredTest, TheMadeEntriesAreTheMakersVariables)
{
    for (const Making making : {Making::Maker, Making::AsideMaker}) {
        SCOPED_TRACE(static_cast<int>(making));
        m_answered.clear();
        repSymbolTable table;
        installMaker(table, making);
        fill(table, true);
        // Each read before what the maker answered is looked at.
        const VariableList ofA = table.LSCVariables(kCopyA);
        ASSERT_EQ(ofA.size(), 3u);
        EXPECT_EQ(ofA, m_answered[kCopyA]);
        const auto seventh = table.Variable(7);
        ASSERT_EQ(m_answered[kCopyB].size(), 2u);
        EXPECT_EQ(seventh, m_answered[kCopyB][0]);
        EXPECT_EQ(table.LSCVariables(kCopyB), m_answered[kCopyB]);
    }
}

} // namespace
} // namespace korrin
