// Merging a second specification: renumbering on from the explorer's
// counter, variables following their charts by the file's chart IDs, what
// is not taken over, and files that change nothing.
#include "SpecTestSupport.h"

#include "model/clsAssumptionList.h"

#include <QTemporaryDir>

namespace korrin::test {
namespace {

class MergeTest : public SpecFixture {
protected:
    // Builds a specification in the repository's place, writes it and puts
    // the open one back.
    template <typename Build>
    QString FileOf(Build build)
    {
        auto open = Singletons::Get<repRepository>().Specification();
        auto other = std::make_shared<repSpecification>();
        Singletons::Get<repRepository>().SetSpecification(other);
        build(*other);
        const QString text = Text(*other);
        Singletons::Get<repRepository>().SetSpecification(open);
        return text;
    }

    void Counter(int n)
    {
        utlAddSpecHandler::ExplorerHooks hooks;
        hooks.GetLastNodeID = [n] { return n; };
        hooks.ClearSpecificationSection = [this](const repSpecification& s) {
            m_explorer << QStringLiteral("clear %1").arg(s.UseCases());
        };
        hooks.LoadSpecification = [this](const repSpecification& s) {
            m_explorer << QStringLiteral("load %1").arg(s.UseCases());
        };
        utlAddSpecHandler::SetExplorerHooks(hooks);
    }

    static QStringList IDs(const repSpecification& s)
    {
        QStringList ids;
        for (int i = 1; i <= s.UseCases(); ++i) {
            ids << s.UseCase(i)->ID();
            for (int j = 1; j <= s.UseCase(i)->LSCs(); ++j)
                ids << s.UseCase(i)->LSC(j)->ID();
        }
        for (int i = 1; i <= s.InitConfs(); ++i)
            ids << s.InitConf(i)->ID();
        return ids;
    }

    QStringList m_explorer;
};

TEST_F(MergeTest, RenumbersOnFromTheCounterAndMovesVariablesWithTheirCharts)
{
    auto mine = NewUseCase(1, "Mine");
    mine->AddLSC(ChartWithVariable(2, "Own"));
    m_spec->AddUseCase(mine);
    m_spec->AddAssumption(std::make_shared<repAssumption>());
    m_spec->Assumption(1)->SetID("ID11003");

    const QString file = FileOf([this](repSpecification& s) {
        auto u1 = NewUseCase(1, "U1");
        auto c1 = ChartWithVariable(2, "A");
        u1->AddLSC(c1);
        u1->AddLSC(ChartWithVariable(3, "B"));
        auto u2 = NewUseCase(4, "U2");
        u2->AddLSC(ChartWithVariable(5, "C"));
        s.AddUseCase(u1);
        s.AddUseCase(u2);
        s.AddInitConf(NewJumpStart(6, "merged", true));
        s.AddScenarioRec(NewRecord(7, "Theirs"));
        // The file's default assumption with the ID of ours, used by C1 and
        // one of its conditions.
        auto assumption = std::make_shared<repAssumption>();
        assumption->SetID("ID11003");
        assumption->SetName("Theirs");
        assumption->SetExpression(std::make_shared<repCondExpression>());
        s.AddAssumption(assumption);
        c1->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(c1.get(), assumption));
        auto condition = Cond(*c1, {c1->Instance(1)}, "assumed");
        condition->SetUseAssumption(true);
        // A variable of a chart that the file does not hold.
        auto stray = std::make_shared<repVariable>();
        stray->SetID(40);
        stray->SetLSCID("ID6012");
        stray->SetName("Stray");
        s.SymbolTable().AddVariable(stray);
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("other.xml");
    ASSERT_EQ(xml::SaveText(path, file), QString());

    Counter(10);
    const repSymbolTable* table = &m_spec->SymbolTable();
    ASSERT_TRUE(utlAddSpecHandler(Singletons::Get<repRepository>()).AddSpecification(path));

    EXPECT_EQ(Singletons::Get<repRepository>().Specification(), m_spec);
    EXPECT_EQ(&ChartHooks::Get().SymbolTable(), table);
    EXPECT_EQ(IDs(*m_spec), (QStringList{"ID5001", "ID6002", "ID5011", "ID6012", "ID6013", "ID5014", "ID6015",
                                         "ID4016"}));
    EXPECT_EQ(m_explorer, (QStringList{"clear 1", "load 3"}));
    EXPECT_EQ(H1Temp(), "merged");
    // Default assumptions and scenario records stay out; the merged chart
    // drops its link while its condition keeps its flag.
    EXPECT_EQ(m_spec->Assumptions(), 1);
    EXPECT_EQ(m_spec->ScenarioRecs(), 0);
    const auto c1 = m_spec->GetLSCByID("ID6012");
    EXPECT_EQ(c1->OrigID(), "ID6012");
    EXPECT_EQ(c1->DefaultAssumption(), nullptr);
    bool flagged = false;
    for (int d = 1; d <= c1->Elements(); ++d) {
        if (auto condition = std::dynamic_pointer_cast<repCondition>(c1->Element(d)))
            flagged = flagged || condition->UseAssumption();
    }
    EXPECT_TRUE(flagged);
    EXPECT_FALSE(Text(*m_spec).contains("DefaultAssumptionID"));

    // Each merged chart keeps its own variables under its new ID; the file's
    // variable IDs stay; the stray variable keeps its chart ID even though
    // a merged chart now has that ID.
    QStringList variables;
    for (int i = 1; i <= m_spec->SymbolTable().Variables(); ++i) {
        const auto v = m_spec->SymbolTable().Variable(i);
        variables << QStringLiteral("%1:%2#%3").arg(v->Name(), v->LSCID()).arg(v->ID());
    }
    EXPECT_EQ(variables, (QStringList{"Own:ID6002#1", "A:ID6012#1", "B:ID6013#2", "C:ID6015#3", "Stray:ID6012#40"}));
    for (const char* id : {"ID6012", "ID6013", "ID6015"}) {
        const auto chart = m_spec->GetLSCByID(id);
        ASSERT_NE(MessageVariable(*chart), nullptr) << id;
        EXPECT_EQ(MessageVariable(*chart)->LSCID(), id);
    }

    // What was merged writes and reads back.
    const QString written = Text(*m_spec);
    ASSERT_TRUE(m_spec->LoadFromXML(Doc(written), Repository()));
    EXPECT_TRUE(SameText(Text(*m_spec), written));
}

TEST_F(MergeTest, ChartsNumberedOutOfOrderKeepTheirOwnVariables)
{
    // The file's chart 5 comes before its chart 3; with the counter at 1 the
    // use case becomes 2, chart 5 becomes 3 and chart 3 becomes 4, and the
    // variables of file chart 3 do not move on to the merged chart 3.
    const QString file = FileOf([this](repSpecification& s) {
        auto u = NewUseCase(1, "U");
        u->AddLSC(ChartWithVariable(5, "OfFive"));
        u->AddLSC(ChartWithVariable(3, "OfThree"));
        s.AddUseCase(u);
    });
    Counter(1);
    ASSERT_TRUE(utlAddSpecHandler(Singletons::Get<repRepository>()).AddSpecification(Doc(file)));
    EXPECT_EQ(IDs(*m_spec), (QStringList{"ID5002", "ID6003", "ID6004"}));
    EXPECT_EQ(MessageVariable(*m_spec->GetLSCByID("ID6003"))->Name(), "OfFive");
    EXPECT_EQ(MessageVariable(*m_spec->GetLSCByID("ID6004"))->Name(), "OfThree");
    EXPECT_EQ(m_spec->SymbolTable().GetVariableByName(*m_spec->GetLSCByID("ID6003"), "OfFive"),
              MessageVariable(*m_spec->GetLSCByID("ID6003")));
    EXPECT_EQ(m_spec->SymbolTable().GetVariableByName(*m_spec->GetLSCByID("ID6004"), "OfThree"),
              MessageVariable(*m_spec->GetLSCByID("ID6004")));
    EXPECT_EQ(m_spec->SymbolTable().GetVariableByName(*m_spec->GetLSCByID("ID6003"), "OfThree"), nullptr);
}

TEST_F(MergeTest, WithoutTheExplorerNumbersFollowTheHighestUsed)
{
    auto mine = NewUseCase(20, "Mine");
    mine->AddLSC(ChartWithVariable(21, "Own"));
    m_spec->AddUseCase(mine);
    m_spec->AddScenarioRec(NewRecord(30, "R"));
    const QString file = FileOf([this](repSpecification& s) {
        auto u = NewUseCase(1, "U");
        u->AddLSC(ChartWithVariable(2, "V"));
        s.AddUseCase(u);
    });
    ASSERT_TRUE(utlAddSpecHandler(Singletons::Get<repRepository>()).AddSpecification(Doc(file)));
    EXPECT_EQ(IDs(*m_spec), (QStringList{"ID5020", "ID6021", "ID5031", "ID6032"}));
}

TEST_F(MergeTest, BadFilesChangeNothing)
{
    auto mine = NewUseCase(1, "Mine");
    mine->AddLSC(ChartWithVariable(2, "Own"));
    m_spec->AddUseCase(mine);
    const QString before = Text(*m_spec);
    Counter(5);

    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.xml");
    ASSERT_EQ(xml::SaveText(broken, "<Specification>"), QString());
    const QString badChart = dir.filePath("bad.xml");
    ASSERT_EQ(xml::SaveText(badChart, "<Specification><UseCases><UseCase><ID>1</ID><Name>U</Name><Description/>"
                                      "<LSCs><LSC><ID>x</ID></LSC></LSCs></UseCase></UseCases><Scenario_Recs/>"
                                      "</Specification>"),
              QString());
    for (const QString& path : {broken, badChart, dir.filePath("missing.xml")}) {
        SCOPED_TRACE(path.toStdString());
        const auto shown = m_prompts->Records().size();
        EXPECT_FALSE(utlAddSpecHandler(Singletons::Get<repRepository>()).AddSpecification(path));
        ASSERT_EQ(m_prompts->Records().size(), shown + 1);
        EXPECT_TRUE(m_prompts->Last().text.startsWith("Error Loading the XML specification File"));
        EXPECT_EQ(Singletons::Get<repRepository>().Specification(), m_spec);
        EXPECT_TRUE(SameText(Text(*m_spec), before));
        EXPECT_TRUE(m_explorer.isEmpty());
    }
}

} // namespace
} // namespace korrin::test
