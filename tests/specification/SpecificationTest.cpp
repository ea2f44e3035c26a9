// The specification: its collections, its file written and read back, a
// file written by hand, bad files refused without a change, jump starts
// applied after loading, and run-time charts kept out of the file.
#include "SpecTestSupport.h"

#include "application/repUser.h"
#include "model/clsAssumptionList.h"

#include <QFile>
#include <QTemporaryDir>

#include <tuple>

namespace korrin::test {
namespace {

class SpecificationTest : public SpecFixture {
protected:
    // Two use cases (the first with the chart of every element kind and a
    // chart with a variable), two jump starts, the default assumption of
    // the rich chart and two scenario records.
    void BuildRich()
    {
        auto first = NewUseCase(1, "Heat", "warming up");
        first->AddLSC(RichChart());
        first->AddLSC(ChartWithVariable(8, "Y"));
        ASSERT_TRUE(m_spec->AddUseCase(first));
        ASSERT_TRUE(m_spec->AddUseCase(NewUseCase(2, "Cool <down> & rest")));
        ASSERT_TRUE(m_spec->AddInitConf(NewJumpStart(5, "cold", false)));
        ASSERT_TRUE(m_spec->AddInitConf(NewJumpStart(6, "warm", false)));
        ASSERT_TRUE(m_spec->AddScenarioRec(NewRecord(9, "Morning")));
        ASSERT_TRUE(m_spec->AddScenarioRec(NewRecord(10, "Evening")));
    }

    static QStringList RootChildren(const QString& text)
    {
        QStringList names;
        for (const QDomElement& child : xml::ChildElements(Doc(text).documentElement()))
            names << child.tagName();
        return names;
    }

    int MessagesShown()
    {
        int shown = 0;
        for (const auto& record : m_prompts->Records()) {
            if (record.text.startsWith(QStringLiteral("Error Loading the XML specification File")))
                ++shown;
        }
        return shown;
    }
};

TEST_F(SpecificationTest, CollectionsAppendDeleteAndLookUp)
{
    auto a = NewUseCase(1, "A");
    auto b = NewUseCase(2, "B");
    auto c = NewUseCase(3, "C");
    for (const auto& u : {a, b, c})
        ASSERT_TRUE(m_spec->AddUseCase(u));
    auto chart = ChartWithVariable(4, "X");
    c->AddLSC(chart);
    auto again = NewUseCase(2, "B again");
    m_spec->AddUseCase(again);

    EXPECT_EQ(m_spec->GetUseCaseByID("ID5002"), again); // the last match wins
    EXPECT_EQ(m_spec->GetLSCByID("ID6004"), chart);
    EXPECT_EQ(m_spec->GetHLSCByID("ID6004"), chart);
    EXPECT_EQ(m_spec->GetLSCByID("ID6099"), nullptr);

    m_spec->DeleteUseCase(*b); // the first with the ID
    ASSERT_EQ(m_spec->UseCases(), 3);
    EXPECT_EQ(m_spec->UseCase(1), a);
    EXPECT_EQ(m_spec->UseCase(2), c);
    EXPECT_EQ(m_spec->UseCase(3), again);
    EXPECT_EQ(m_spec->UseCase(4), nullptr);
    EXPECT_EQ(m_spec->UseCase(0), nullptr);
    // Deleting a use case leaves its charts' variables; deleting a chart
    // with the flag drops them.
    m_spec->DeleteUseCase(*c);
    EXPECT_EQ(m_spec->SymbolTable().Variables(), 1);
    c->DeleteLSC(*chart, true);
    EXPECT_EQ(c->LSCs(), 0);
    EXPECT_EQ(m_spec->SymbolTable().Variables(), 0);

    // Capacities are refused with a warning, never overrun.
    for (int i = m_spec->UseCases(); i < repSpecification::kMaxUseCases; ++i)
        ASSERT_TRUE(m_spec->AddUseCase(NewUseCase(10 + i, "more")));
    const auto warnings = m_prompts->Records().size();
    EXPECT_FALSE(m_spec->AddUseCase(NewUseCase(99, "one too many")));
    EXPECT_EQ(m_prompts->Records().size(), warnings + 1);
    EXPECT_EQ(m_spec->UseCases(), repSpecification::kMaxUseCases);
    for (int i = 0; i < repUseCase::kMaxLSCs; ++i)
        ASSERT_TRUE(a->AddLSC(NumberedChart(100 + i)));
    EXPECT_FALSE(a->AddLSC(NumberedChart(200)));

    auto copy = a->Clone("ID5077");
    EXPECT_EQ(copy->ID(), "ID5077");
    EXPECT_EQ(copy->Name(), "A");
    EXPECT_EQ(copy->LSCs(), 0);

    m_spec->SetLastOpenedLSC(chart);
    m_spec->ClearSpecification();
    EXPECT_EQ(m_spec->UseCases(), 0);
    EXPECT_EQ(m_spec->LastOpenedLSC(), nullptr);
}

TEST_F(SpecificationTest, RoundTripKeepsEverythingAndTheObjects)
{
    BuildRich();
    const repSymbolTable* table = &m_spec->SymbolTable();
    const QString written = Text(*m_spec, "ID6008");
    EXPECT_EQ(RootChildren(written), (QStringList{"SymbolTable", "UseCases", "InitConfigurations",
                                                  "DefaultAssumptions", "Scenario_Recs", "LastOpenedLSCID"}));
    EXPECT_FALSE(RootChildren(Text(*m_spec)).contains("LastOpenedLSCID"));
    const auto oldChart = m_spec->GetLSCByID("ID6003");

    ASSERT_TRUE(m_spec->LoadFromXML(Doc(written), Repository()));
    EXPECT_EQ(Singletons::Get<repRepository>().Specification(), m_spec);
    EXPECT_EQ(&m_spec->SymbolTable(), table);
    EXPECT_EQ(&ChartHooks::Get().SymbolTable(), table);
    EXPECT_TRUE(SameText(Text(*m_spec, "ID6008"), written));

    ASSERT_EQ(m_spec->UseCases(), 2);
    EXPECT_EQ(m_spec->UseCase(2)->Name(), "Cool <down> & rest");
    EXPECT_EQ(m_spec->ScenarioRec(2)->ID(), "ID8010");
    EXPECT_EQ(m_spec->InitConf(2)->ID(), "ID4006");
    const auto chart = m_spec->GetLSCByID("ID6003");
    ASSERT_NE(chart, nullptr);
    EXPECT_NE(chart, oldChart);
    EXPECT_EQ(m_spec->LastOpenedLSC(), m_spec->GetLSCByID("ID6008"));
    // The loaded chart links to the specification's own assumption and
    // finds its variables in the specification's table.
    ASSERT_NE(chart->DefaultAssumption(), nullptr);
    EXPECT_EQ(chart->DefaultAssumption()->Assumption(), m_spec->GetAssumptionByID("ID11004"));
    const auto y = m_spec->SymbolTable().GetVariableByName(*m_spec->GetLSCByID("ID6008"), "Y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(MessageVariable(*m_spec->GetLSCByID("ID6008")), y);
    // The specification's charts are the first chart source.
    QString suffix;
    EXPECT_EQ(repSymbolTable::GetLSCByID("ID6003", &suffix), chart);
    EXPECT_EQ(suffix, QString());
    // Installing again replaces the specification's source, never adds one.
    repSpecification::InstallChartHooks();
    int ownSources = 0;
    for (const auto& source : ChartHooks::Get().ChartSources)
        ownSources += source.suffix.isEmpty() ? 1 : 0;
    EXPECT_EQ(ownSources, 1);
    EXPECT_EQ(MessagesShown(), 0);
}

TEST_F(SpecificationTest, HandWrittenFileLoads)
{
    SetH1Temp("cold");
    ASSERT_TRUE(m_spec->LoadFromFile(KORRIN_TEST_DATA_DIR "/spec_handwritten.xml", Repository()));
    ASSERT_EQ(m_spec->UseCases(), 2);
    EXPECT_EQ(m_spec->UseCase(1)->ID(), "ID5005");
    EXPECT_EQ(m_spec->UseCase(1)->Name(), "Heat up");
    EXPECT_EQ(m_spec->UseCase(1)->Description(), "The oven warms");
    EXPECT_EQ(m_spec->UseCase(2)->ID(), "ID5009");
    EXPECT_EQ(m_spec->UseCase(2)->LSCs(), 0);
    ASSERT_EQ(m_spec->UseCase(1)->LSCs(), 1);
    const auto chart = m_spec->UseCase(1)->LSC(1);
    EXPECT_EQ(chart->ID(), "ID6007");
    EXPECT_EQ(chart->Elements(), 14);
    EXPECT_EQ(chart->Forbiddens(), 2);
    // The assumptions, written after the use cases, are read before them.
    ASSERT_NE(chart->DefaultAssumption(), nullptr);
    EXPECT_EQ(chart->DefaultAssumption()->Assumption()->Name(), "Quiet");
    EXPECT_EQ(chart->DefaultAssumption()->GetAffectedConditions().size(), 1u);
    // The file's two variables, and one for each of the two constant
    // messages that name none, holding its value.
    EXPECT_EQ(m_spec->SymbolTable().Variables(), 4);
    for (const auto& [id, variableID, value] : {std::tuple{5, 3, "42"}, std::tuple{9, 4, "on"}}) {
        const auto message = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(id));
        ASSERT_NE(message, nullptr) << id;
        ASSERT_NE(message->Variable(), nullptr) << id;
        EXPECT_EQ(message->Variable()->ID(), variableID);
        EXPECT_EQ(message->Variable()->LSCID(), "ID6007");
        EXPECT_EQ(message->Variable()->Value(), value);
        EXPECT_EQ(m_spec->SymbolTable().GetVariableByID(*chart, variableID), message->Variable());
    }
    EXPECT_EQ(m_spec->GetInitConfByID("ID4002")->Name(), "Warm");
    EXPECT_EQ(m_spec->ScenarioRec(1)->ID(), "ID8003");
    EXPECT_EQ(m_spec->ScenarioRec(1)->Description(), "A run");
    EXPECT_EQ(m_spec->LastOpenedLSC(), chart);
    EXPECT_EQ(H1Temp(), "warm");
}

TEST_F(SpecificationTest, AFileIsReadChartByChartWhateverTheOrderOfItsSections)
{
    BuildRich();
    const QString written = Text(*m_spec, "ID6008");
    // The symbol table after the use cases: the charts still find their
    // variables, since the table is read first.
    QString moved = written;
    const qsizetype from = moved.indexOf(QStringLiteral("<SymbolTable>"));
    const qsizetype to = moved.indexOf(QStringLiteral("</SymbolTable>")) + 14;
    const QString table = moved.mid(from, to - from);
    moved.remove(from, to - from);
    moved.insert(moved.indexOf(QStringLiteral("</Specification>")), table);
    // A use case of more charts than it may hold, refused at the first one
    // too many.
    QString crowded = written;
    const qsizetype chartAt = crowded.indexOf(QStringLiteral("<LSC>"));
    const QString chart = crowded.mid(chartAt, crowded.indexOf(QStringLiteral("</LSC>"), chartAt) + 6 - chartAt);
    crowded.insert(chartAt, chart.repeated(repUseCase::kMaxLSCs));

    QTemporaryDir dir;
    const auto open = [&dir](const QString& text) {
        const QString path = dir.filePath(QStringLiteral("spec.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        return repSpecification::OpenFile(path);
    };
    for (const QString& text : {written, moved}) {
        const xml::LoadResult loaded = open(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // Neither the charts nor the variables are part of the document.
        EXPECT_TRUE(xml::ChildElements(xml::FirstDescendant(loaded.document, QStringLiteral("LSCs"))).empty());
        EXPECT_TRUE(xml::ChildElements(xml::FirstDescendant(loaded.document, QStringLiteral("Variables"))).empty());
        ASSERT_TRUE(m_spec->LoadFromXML(loaded.document, Repository()));
        EXPECT_TRUE(SameText(Text(*m_spec, "ID6008"), written));
    }
    QString error;
    EXPECT_FALSE(m_spec->LoadFromXML(open(crowded).document, Repository(), &error));
    EXPECT_EQ(error, QStringLiteral("The use case \"Heat\" holds more than 20 LSCs."));
    EXPECT_TRUE(SameText(Text(*m_spec, "ID6008"), written));

    // A file larger than any specification is not read.
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(repSpecification::kFileLimit.maxBytes + 1));
    file.close();
    EXPECT_EQ(repSpecification::OpenFile(huge).error,
              huge + QStringLiteral(": the file is larger than 128 MB, the limit for specification files"));
}

TEST_F(SpecificationTest, OptionalSectionsMayBeMissing)
{
    BuildRich();
    ASSERT_TRUE(m_spec->LoadFromXML(
        Doc("<Specification><UseCases><UseCase><ID>4</ID><Name>Bare</Name><Description/></UseCase></UseCases>"
            "<Scenario_Recs/><LastOpenedLSCID>ID6004</LastOpenedLSCID></Specification>"), Repository()));
    EXPECT_EQ(m_spec->UseCases(), 1);
    EXPECT_EQ(m_spec->UseCase(1)->LSCs(), 0);
    EXPECT_EQ(m_spec->SymbolTable().Variables(), 0);
    EXPECT_EQ(m_spec->Assumptions(), 0);
    EXPECT_EQ(m_spec->InitConfs(), 0);
    EXPECT_EQ(m_spec->ScenarioRecs(), 0);
    EXPECT_EQ(m_spec->LastOpenedLSC(), nullptr);
    EXPECT_EQ(RootChildren(Text(*m_spec)),
              (QStringList{"SymbolTable", "UseCases", "InitConfigurations", "DefaultAssumptions", "Scenario_Recs"}));
}

TEST_F(SpecificationTest, BadFilesAreRefusedAndChangeNothing)
{
    BuildRich();
    SetH1Temp("before");
    const QString valid = Text(*m_spec);
    const repSymbolTable* table = &m_spec->SymbolTable();
    const auto useCase = m_spec->UseCase(1);

    // Each bad file keeps a jump start marked AutoApply before the fault,
    // so an early apply would show.
    const QString jump = "<InitConfigurations><Configuration><ID>ID4001</ID><Name>J</Name><AutoApply>True</AutoApply>"
                         "<ObjectConfigs><ObjectConfig><ID>1</ID><ObjID>ID2001</ObjID><PropertyConfigs>"
                         "<PropertyConfig><ID>1</ID><strValue>applied</strValue><PropID>1</PropID></PropertyConfig>"
                         "</PropertyConfigs></ObjectConfig></ObjectConfigs></Configuration></InitConfigurations>";
    const QString goodUseCase = "<UseCase><ID>1</ID><Name>U</Name><Description/></UseCase>";
    // A second jump start or an assumption whose ID is not one of its kind.
    const QString badJumpStart = QString(jump).replace(
        "</InitConfigurations>", "<Configuration><ID>%1</ID><Name>K</Name></Configuration></InitConfigurations>");
    const QString badAssumption = "<DefaultAssumptions><DefaultAssumption><ID>%1</ID><Name>A</Name><Expression>"
                                  "<ID>0</ID><CondSections/></Expression></DefaultAssumption></DefaultAssumptions>";
    struct Row {
        const char* what;
        QString text;
    };
    const Row rows[] = {
        {"wrong root", "<Application><UseCases>" + goodUseCase + "</UseCases>" + jump + "<Scenario_Recs/></Application>"},
        {"no UseCases", "<Specification>" + jump + "<Scenario_Recs/></Specification>"},
        {"no Scenario_Recs", "<Specification><UseCases>" + goodUseCase + "</UseCases>" + jump + "</Specification>"},
        {"use case without Name",
         "<Specification><UseCases><UseCase><ID>1</ID><Description/></UseCase></UseCases>" + jump +
             "<Scenario_Recs/></Specification>"},
        {"non-numeric use case ID",
         "<Specification><UseCases><UseCase><ID>one</ID><Name>U</Name><Description/></UseCase></UseCases>" + jump +
             "<Scenario_Recs/></Specification>"},
        {"chart without Mode",
         "<Specification><UseCases><UseCase><ID>1</ID><Name>U</Name><Description/><LSCs><LSC><ID>2</ID>"
         "<Name>C</Name><Description/><TraceKind>Exact</TraceKind></LSC></LSCs></UseCase></UseCases>" +
             jump + "<Scenario_Recs/></Specification>"},
        {"variable without LSCID",
         "<Specification><SymbolTable><Variables><Variable><ID>1</ID><strName>X</strName><strValue>0</strValue>"
         "<TypeID>ID10001</TypeID></Variable></Variables></SymbolTable><UseCases>" +
             goodUseCase + "</UseCases>" + jump + "<Scenario_Recs/></Specification>"},
        {"jump start ID beyond any number",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + badJumpStart.arg("ID9999999999") +
             "<Scenario_Recs/></Specification>"},
        {"a chart's ID as a jump start's",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + badJumpStart.arg("ID6001") +
             "<Scenario_Recs/></Specification>"},
        {"jump start ID as text",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + badJumpStart.arg("Start") +
             "<Scenario_Recs/></Specification>"},
        {"default assumption ID beyond any number",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + jump + badAssumption.arg("ID9999999999") +
             "<Scenario_Recs/></Specification>"},
        {"a jump start's ID as a default assumption's",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + jump + badAssumption.arg("ID4001") +
             "<Scenario_Recs/></Specification>"},
        {"scenario record with a bad ID",
         "<Specification><UseCases>" + goodUseCase + "</UseCases>" + jump +
             "<Scenario_Recs><Scenario_Rec><ID>x</ID><Name>S</Name><Description/></Scenario_Rec></Scenario_Recs>"
             "</Specification>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = MessagesShown();
        QString error;
        EXPECT_FALSE(m_spec->LoadFromXML(Doc(row.text), Repository(), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(MessagesShown(), before + 1);
        EXPECT_EQ(Singletons::Get<repRepository>().Specification(), m_spec);
        EXPECT_EQ(&ChartHooks::Get().SymbolTable(), table);
        EXPECT_EQ(m_spec->UseCase(1), useCase);
        EXPECT_TRUE(SameText(Text(*m_spec), valid));
        EXPECT_EQ(H1Temp(), "before");
    }

    // A file that is not XML at all.
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.xml");
    ASSERT_EQ(xml::SaveText(path, "<Specification><UseCases>"), QString());
    const int before = MessagesShown();
    EXPECT_FALSE(m_spec->LoadFromFile(path, Repository()));
    EXPECT_EQ(MessagesShown(), before + 1);
    EXPECT_TRUE(SameText(Text(*m_spec), valid));
}

TEST_F(SpecificationTest, AutoApplyJumpStartsAreAppliedAfterLoadingInFileOrder)
{
    SetH1Temp("start");
    m_spec->AddUseCase(NewUseCase(1, "U"));
    m_spec->AddInitConf(NewJumpStart(2, "first", true));
    m_spec->AddInitConf(NewJumpStart(3, "never", false));
    m_spec->AddInitConf(NewJumpStart(4, "second", true));
    // An entry of the User and one of an object the application lacks are
    // skipped.
    auto odd = NewJumpStart(5, "third", true);
    utlConfigHandler().UpdatePropertyValue(*odd, Singletons::Get<repRepository>().User(), m_oven->GetPropertyByID(1),
                                           "u");
    m_spec->AddInitConf(odd);
    QString text = Text(*m_spec);
    text.replace("<ObjID>ID2001</ObjID><PropertyConfigs><PropertyConfig><ID>1</ID><strValue>third",
                 "<ObjID>ID1099</ObjID><PropertyConfigs><PropertyConfig><ID>1</ID><strValue>third");
    ASSERT_TRUE(text.contains("ID1099"));
    ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository()));
    EXPECT_EQ(H1Temp(), "second");
    EXPECT_EQ(m_spec->InitConfs(), 4);
}

TEST_F(SpecificationTest, RunTimeChartsAreNotWritten)
{
    auto useCase = NewUseCase(1, "U");
    useCase->AddLSC(ChartWithVariable(4, "Mine"));
    useCase->AddLSC(ChartWithVariable(720, "HighButMine"));
    m_spec->AddUseCase(useCase);
    ChartWithVariable(701, "LiveCopy");
    ChartWithVariable(999, "Played");
    auto orphan = std::make_shared<repVariable>();
    orphan->SetID(50);
    orphan->SetLSCID("ID6005");
    orphan->SetName("Orphan");
    m_spec->SymbolTable().AddVariable(orphan);
    ASSERT_EQ(m_spec->SymbolTable().Variables(), 5);

    // Read from the text written: a specification's LSC numbered 720 is
    // refused when the file is read.
    QStringList names;
    const QDomElement variables = xml::FirstDescendant(Doc(Text(*m_spec)).documentElement(), "Variables");
    for (const QDomElement& variable : xml::ChildElements(variables))
        names << xml::FirstDescendant(variable, "strName").text();
    EXPECT_EQ(names, (QStringList{"Mine", "HighButMine", "Orphan"}));
}

} // namespace
} // namespace korrin::test
