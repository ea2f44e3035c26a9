// A specification read is refused when play-out could not run it, with the
// reason, and leaves the open one as it was; what the program writes, every
// shipped sample and every seed of the specification fuzzer that loads
// still loads, and reads back from what it saves. A constant message
// without a variable gets one holding its value. An element on the ID of a
// lifeline, and of nothing else, is given a free ID with its locations; an
// assignment spanning a lifeline its LSC lacks, and the constructs around
// it, drop it; the user is told once.
#include "SpecTestSupport.h"
#include "SpecificationFaults.h"

#include "model/SpecificationCheck.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"

#include <QDir>
#include <QFileInfo>

namespace korrin::test {
namespace {

class SpecificationCheckTest : public SpecFixture {
protected:
    static QString Kitchen() { return spec_faults::KitchenText(QStringLiteral(KORRIN_TEST_DATA_DIR)); }

    int PromptsShown() { return static_cast<int>(m_prompts->Records().size()); }

    // The specification files under `folder` (every level), by their root.
    static QStringList SpecificationFiles(const QString& folder)
    {
        QStringList files;
        QDir dir(folder);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            if (entry.isDir()) {
                files << SpecificationFiles(entry.filePath());
            } else if (entry.suffix() == QLatin1String("xml")) {
                const xml::LoadResult loaded = repSpecification::OpenFile(entry.filePath());
                if (!loaded.ok() || loaded.document.documentElement().tagName() == QLatin1String("Specification"))
                    files << entry.filePath();
            }
        }
        return files;
    }
};

TEST_F(SpecificationCheckTest, EachFaultIsRefusedWithItsReasonAndLeavesTheOpenSpecification)
{
    const QString kitchen = Kitchen();
    ASSERT_TRUE(m_spec->LoadFromXML(Doc(kitchen), Repository()));
    const QString before = Text(*m_spec);
    for (const spec_faults::Case& c : spec_faults::Refused()) {
        SCOPED_TRACE(c.what);
        const QString text = spec_faults::CaseText(QStringLiteral(KORRIN_TEST_DATA_DIR), c);
        ASSERT_FALSE(text.isEmpty()) << "an edit finds nothing in the fixture";
        const QDomDocument doc = Doc(text);
        // Asked first, as a workspace asks it: nothing is shown.
        m_prompts->Clear();
        EXPECT_EQ(repSpecification::LoadRefusal(doc, Repository()), QString::fromUtf8(c.reason));
        EXPECT_EQ(PromptsShown(), 0);
        QString error;
        EXPECT_FALSE(m_spec->LoadFromXML(doc, Repository(), &error, QStringLiteral("/work/bad.xml")));
        EXPECT_EQ(error, QString::fromUtf8(c.reason));
        ASSERT_EQ(PromptsShown(), 1);
        EXPECT_EQ(m_prompts->Last().text, QStringLiteral("Error Loading the XML specification File\r\n")
                                              + QDir::toNativeSeparators(QStringLiteral("/work/bad.xml"))
                                              + QStringLiteral("\r\n") + QString::fromUtf8(c.reason));
        EXPECT_EQ(Text(*m_spec), before);
        EXPECT_EQ(Repository().Specification(), m_spec);
    }
}

TEST_F(SpecificationCheckTest, WhatPlayOutRunsLoadsAndReadsBackFromWhatItSaves)
{
    for (const spec_faults::Case& c : spec_faults::Accepted()) {
        SCOPED_TRACE(c.what);
        const QString text = spec_faults::CaseText(QStringLiteral(KORRIN_TEST_DATA_DIR), c);
        ASSERT_FALSE(text.isEmpty()) << "an edit finds nothing in the fixture";
        m_prompts->Clear();
        QString error;
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository(), &error)) << error.toStdString();
        // What names nothing in the application is told once.
        const int told = *c.told ? 1 : 0;
        EXPECT_EQ(PromptsShown(), told) << (PromptsShown() ? m_prompts->Last().text.toStdString() : std::string());
        if (told)
            EXPECT_TRUE(m_prompts->Last().text.contains(QString::fromUtf8(c.told))) << m_prompts->Last().text.toStdString();
        const QString saved = Text(*m_spec);
        // Saving asks for no ID it does not need.
        EXPECT_EQ(PromptsShown(), told);
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(saved), Repository(), &error)) << error.toStdString();
        EXPECT_EQ(Text(*m_spec), saved);
    }
}

TEST_F(SpecificationCheckTest, WhatAnEarlierKorrinWroteIsMendedWithItsLocationsAndTheUserIsToldOnce)
{
    const QString file = QStringLiteral("/work/old.xml");
    for (const spec_faults::Renumbered& c : spec_faults::RenumberedCases()) {
        SCOPED_TRACE(c.what);
        const QString text = spec_faults::CaseText(QStringLiteral(KORRIN_TEST_DATA_DIR), {c.what, c.edits, "", c.fixture});
        const QString renumbered =
            spec_faults::CaseText(QStringLiteral(KORRIN_TEST_DATA_DIR), {c.what, c.renumbered, "", c.fixture});
        ASSERT_FALSE(text.isEmpty()) << "an edit finds nothing in the fixture";
        ASSERT_FALSE(renumbered.isEmpty()) << "an edit finds nothing in the fixture";
        // What the file becomes, read on its own: nothing to tell.
        m_prompts->Clear();
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(renumbered), Repository()));
        ASSERT_EQ(PromptsShown(), 0);
        const QString expected = Text(*m_spec);

        // Asked first, as a workspace asks it: taken, and nothing is shown.
        EXPECT_EQ(repSpecification::LoadRefusal(Doc(text), Repository()), QString());
        EXPECT_EQ(PromptsShown(), 0);
        QString error;
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository(), &error, file)) << error.toStdString();
        ASSERT_EQ(PromptsShown(), 1);
        EXPECT_EQ(m_prompts->Last().text, spec_faults::MendedNotice(file, c.lines, c.dropped, c.reowned));
        EXPECT_EQ(SpecificationCheck::Refusal(*m_spec), QString());
        const QString saved = Text(*m_spec);
        EXPECT_EQ(saved, expected);

        // What it saves reads back as it is, with nothing to tell.
        m_prompts->Clear();
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(saved), Repository(), &error, file)) << error.toStdString();
        EXPECT_EQ(PromptsShown(), 0);
        EXPECT_EQ(Text(*m_spec), saved);
    }
}

// The LSC "Boil" as an earlier play-in wrote it when a message was drawn
// above its prechart: the message first (its locations before the
// prechart's start on both lines), the prechart below it.
constexpr const char* kBoilWithAMessageAboveItsPrechart =
    "<Instances>\n"
    "<Instance><ID>1</ID><AppObjID>ID0001</AppObjID><Position>1</Position><Symbolic>False</Symbolic><InstanceLocations>\n"
    "<InstLocation><LocationKind>1</LocationKind><Order>1</Order><Temperature>2</Temperature></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>2</Order><Temperature>1</Temperature><LSCElemID>10</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>3</Order><Temperature>1</Temperature><LSCElemID>3</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>4</Order><Temperature>1</Temperature><LSCElemID>5</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>2</LocationKind><Order>5</Order><Temperature>1</Temperature></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>6</Order><Temperature>1</Temperature><LSCElemID>6</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>7</Order><Temperature>1</Temperature><LSCElemID>8</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>8</Order><Temperature>1</Temperature><LSCElemID>7</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>4</LocationKind><Order>9</Order><Temperature>1</Temperature></InstLocation>\n"
    "</InstanceLocations></Instance>\n"
    "<Instance><ID>2</ID><AppObjID>ID1001</AppObjID><Position>2</Position><Symbolic>False</Symbolic><InstanceLocations>\n"
    "<InstLocation><LocationKind>1</LocationKind><Order>1</Order><Temperature>2</Temperature></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>2</Order><Temperature>1</Temperature><LSCElemID>10</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>3</Order><Temperature>1</Temperature><LSCElemID>3</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>4</Order><Temperature>1</Temperature><LSCElemID>5</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>2</LocationKind><Order>5</Order><Temperature>1</Temperature></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>6</Order><Temperature>2</Temperature><LSCElemID>6</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>7</Order><Temperature>2</Temperature><LSCElemID>8</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>3</LocationKind><Order>8</Order><Temperature>2</Temperature><LSCElemID>7</LSCElemID></InstLocation>\n"
    "<InstLocation><LocationKind>4</LocationKind><Order>9</Order><Temperature>1</Temperature></InstLocation>\n"
    "</InstanceLocations></Instance>\n"
    "</Instances>\n"
    "<AbsInstances><AbsInstance><ID>5</ID><AppObjID>ID2001</AppObjID></AbsInstance></AbsInstances>\n"
    "<Messages>\n"
    "<Message><ID>10</ID><FromInst>2</FromInst><ToInst>1</ToInst><MessageKind>Label</MessageKind><Value>Msg2</Value><DisplayOrder>1</DisplayOrder><Position>2</Position><Temperature>1</Temperature><Symbolic>False</Symbolic><Forbidden>False</Forbidden></Message>\n"
    "<Message><ID>5</ID><FromInst>1</FromInst><ToInst>2</ToInst><ToProperty>1</ToProperty><MessageKind>Changed</MessageKind><Value>Boil</Value><DisplayOrder>3</DisplayOrder><Position>3</Position><Temperature>1</Temperature><OwnerSubLSC>3</OwnerSubLSC><VarID>1</VarID><Symbolic>False</Symbolic><Forbidden>False</Forbidden></Message>\n"
    "<Message><ID>8</ID><FromInst>2</FromInst><ToInst>1</ToInst><ToProperty>2</ToProperty><MessageKind>Changed</MessageKind><Value>Hot</Value><DisplayOrder>6</DisplayOrder><Position>6</Position><Temperature>2</Temperature><OwnerSubLSC>6</OwnerSubLSC><VarID>2</VarID><Symbolic>False</Symbolic><Forbidden>False</Forbidden></Message>\n"
    "</Messages>\n"
    "<Conditions/><Assignments/>\n"
    "<SubLSCs>\n"
    "<SubLSC><ID>3</ID><Kind>9</Kind><Name/><Description/><DisplayOrder>2</DisplayOrder><Position>2</Position><SubChartEnd><ID>4</ID><DisplayOrder>4</DisplayOrder><Position>4</Position></SubChartEnd><InstanceIDs><InstID>1</InstID><InstID>2</InstID></InstanceIDs></SubLSC>\n"
    "<SubLSC><ID>6</ID><Kind>3</Kind><Name/><Description/><DisplayOrder>5</DisplayOrder><Position>5</Position><SubChartEnd><ID>7</ID><DisplayOrder>7</DisplayOrder><Position>7</Position></SubChartEnd><LoopTimes>2</LoopTimes><IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>1</InstID></InstanceIDs></SubLSC>\n"
    "</SubLSCs>\n";

// A prechart below other elements, as an earlier play-in could write it,
// is put back at its LSC's top; a second prechart below the first, which
// Insert Prechart then added, is none. The file opens with one notice, the
// LSC passes the check and every owner follows its place, and what it saves
// reads back as it is, with nothing to tell.
TEST_F(SpecificationCheckTest, APrechartBelowOtherElementsIsPutBackFirstAndTheUserIsToldOnce)
{
    const QString file = QStringLiteral("/work/old.xml");
    const QString kitchen = Kitchen();
    const qsizetype boilFrom = kitchen.indexOf(QStringLiteral("<Instances>"));
    const qsizetype boilTo = kitchen.indexOf(QStringLiteral("<Forbiddens>"), boilFrom);
    ASSERT_GT(boilFrom, 0);
    ASSERT_GT(boilTo, boilFrom);
    const QString lead = QStringLiteral("The specification file\r\n") + QDir::toNativeSeparators(file)
        + QStringLiteral("\r\nheld precharts below other elements of their LSC, as Korrin could write them when a "
                         "message was drawn above the prechart, or an element being made kept a place above it. "
                         "The first prechart of each LSC is its first element again, and a second one is none:\r\n");
    const struct {
        const char* what;
        QString text;
        QString line;
        // The LSC's elements (ID and owner) and the element locations of
        // its first line, in order, once taken.
        std::vector<std::pair<int, int>> elements;
        std::vector<int> locations;
    } cases[] = {
        {"a message drawn above the prechart",
         QString(kitchen).replace(boilFrom, boilTo - boilFrom, QString::fromUtf8(kBoilWithAMessageAboveItsPrechart)),
         QStringLiteral("LSC \"Boil\" (ID 2): the prechart 3 is the first element again; the element that stood above "
                        "it now opens the prechart."),
         {{3, 0}, {10, 3}, {5, 3}, {4, 3}, {6, 0}, {8, 6}, {7, 6}},
         {3, 10, 5, 6, 8, 7}},
        {"a second prechart below the first",
         QString(kitchen).replace(QStringLiteral("<SubLSC><ID>6</ID><Kind>3</Kind>"),
                                  QStringLiteral("<SubLSC><ID>6</ID><Kind>9</Kind>")),
         QStringLiteral("LSC \"Boil\" (ID 2): the second prechart 6 is no prechart; what it held stands in the main "
                        "chart, as it was played."),
         {{3, 0}, {5, 3}, {4, 3}, {8, 0}},
         {3, 5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts->Clear();
        EXPECT_EQ(repSpecification::LoadRefusal(Doc(c.text), Repository()), QString());
        EXPECT_EQ(PromptsShown(), 0);
        QString error;
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(c.text), Repository(), &error, file)) << error.toStdString();
        ASSERT_EQ(PromptsShown(), 1);
        EXPECT_EQ(m_prompts->Last().text,
                  lead + c.line + QStringLiteral("\r\nSave the specification to keep the changes."));
        EXPECT_EQ(SpecificationCheck::Refusal(*m_spec), QString());
        const auto boil = m_spec->GetLSCByID(QStringLiteral("ID6002"));
        ASSERT_NE(boil, nullptr);
        ASSERT_NE(boil->PreChart(), nullptr);
        EXPECT_EQ(boil->PreChart()->Position(), 1);
        std::vector<std::pair<int, int>> elements;
        for (int d = 1; d <= boil->Elements(); ++d) {
            const auto e = boil->Element(d);
            EXPECT_EQ(e->DisplayOrder(), d);
            elements.emplace_back(e->ID(), e->OwnerSubLSC() ? e->OwnerSubLSC()->ID() : 0);
        }
        EXPECT_EQ(elements, c.elements);
        std::vector<int> locations;
        const auto line = boil->Instance(1);
        for (int l = 1; l <= line->Locations(); ++l)
            if (line->LocationRef(l)->LocationKind() == repInstLocation::kElement)
                locations.push_back(line->LocationRef(l)->ElemID());
        EXPECT_EQ(locations, c.locations);

        const QString saved = Text(*m_spec);
        m_prompts->Clear();
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(saved), Repository(), &error, file)) << error.toStdString();
        EXPECT_EQ(PromptsShown(), 0);
        EXPECT_EQ(Text(*m_spec), saved);
    }
}

// Constructs out of their places, as an earlier Korrin wrote them: each
// element belongs to the construct its place lies in, each end stands below
// what its construct holds, the user is told once what each named, and the
// specification is the fixture as it stands.
TEST_F(SpecificationCheckTest, ConstructsOutOfTheirPlacesTakeThemWithOneNotice)
{
    const QString file = QStringLiteral("/work/old.xml");
    for (const spec_faults::Placed& c : spec_faults::PlacedCases()) {
        SCOPED_TRACE(c.what);
        const QString text = spec_faults::CaseText(QStringLiteral(KORRIN_TEST_DATA_DIR), {c.what, c.edits, "", c.fixture});
        const QString fixture = spec_faults::FixtureText(QStringLiteral(KORRIN_TEST_DATA_DIR), c.fixture);
        ASSERT_FALSE(text.isEmpty()) << "an edit finds nothing in the fixture";
        m_prompts->Clear();
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(fixture), Repository()));
        const QString expected = Text(*m_spec);

        m_prompts->Clear();
        EXPECT_EQ(repSpecification::LoadRefusal(Doc(text), Repository()), QString());
        QString error;
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository(), &error, file)) << error.toStdString();
        ASSERT_EQ(PromptsShown(), 1);
        EXPECT_EQ(m_prompts->Last().text, spec_faults::PlacedNotice(file, c.placed, c.rowed));
        EXPECT_EQ(SpecificationCheck::Refusal(*m_spec), QString());
        EXPECT_EQ(Text(*m_spec), expected);
    }
}

TEST_F(SpecificationCheckTest, AnElementOnTheIDOfALifelineKeepsTheLifelineNamedByWhatNamesIt)
{
    // A message of the loop goes from the lifeline 2, whose ID the loop
    // also has: the loop moves, the lifeline and the message stay.
    const QString text = spec_faults::Edited(
        Kitchen(), {"a loop on the ID of the lifeline its message starts from",
                    {{"<SubLSC><ID>6</ID>", "<SubLSC><ID>2</ID>"},
                     {"<OwnerSubLSC>6</OwnerSubLSC>", "<OwnerSubLSC>2</OwnerSubLSC>"},
                     {"<LSCElemID>6</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
                     {"<LSCElemID>6</LSCElemID>", "<LSCElemID>2</LSCElemID>"}}});
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository()));
    const auto chart = m_spec->GetLSCByID(QStringLiteral("ID6002"));
    ASSERT_NE(chart, nullptr);
    const auto line = chart->GetInstanceByID(2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->AppObjectID(), QStringLiteral("ID1001"));
    EXPECT_EQ(chart->GetElemByID(2), nullptr);
    const auto loop = chart->GetSubLSCByID(10);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->LoopTimes(), QStringLiteral("2"));
    const auto message = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(8));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->OwnerSubLSC(), loop);
    EXPECT_EQ(message->FromInstPtr(), line.get());
    for (int c = 1; c <= chart->Instances(); ++c) {
        const auto location = chart->Instance(c)->GetElementLocation(*loop);
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->LSCElemPtr(), loop.get());
        EXPECT_EQ(location->ElemID(), 10);
    }
    EXPECT_EQ(loop->Participants(), 2);
}

TEST_F(SpecificationCheckTest, AConstantMessageWithoutAVariableGetsOneHoldingItsValue)
{
    struct Row {
        const char* what;
        spec_faults::Edit edit;
    };
    const Row rows[] = {
        {"no variable named", {"<VarID>1</VarID><Symbolic>False</Symbolic>", "<Symbolic>False</Symbolic>"}},
        {"a variable named that the LSC does not have",
         {"<VarID>1</VarID><Symbolic>False</Symbolic>", "<VarID>41</VarID><Symbolic>False</Symbolic>"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString text = spec_faults::Edited(Kitchen(), {row.what, {row.edit}});
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(text), Repository()));
        const auto chart = m_spec->GetLSCByID(QStringLiteral("ID6002"));
        ASSERT_NE(chart, nullptr);
        const auto message = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(5));
        ASSERT_NE(message, nullptr);
        const auto variable = message->Variable();
        ASSERT_NE(variable, nullptr);
        // The next ID of the table, in the message's chart, with its value.
        EXPECT_EQ(variable->ID(), 4);
        EXPECT_EQ(variable->LSCID(), QStringLiteral("ID6002"));
        EXPECT_EQ(variable->Name(), QStringLiteral("X4"));
        EXPECT_EQ(variable->Value(), QStringLiteral("Boil"));
        EXPECT_EQ(m_spec->SymbolTable().GetVariableByID(*chart, 4), variable);
        EXPECT_EQ(m_spec->SymbolTable().Variables(), 4);
        // Written with its variable.
        EXPECT_TRUE(Text(*m_spec).contains(QStringLiteral("<Value>Boil</Value><DisplayOrder>2</DisplayOrder>"
                                                           "<Position>2</Position><Temperature>1</Temperature>"
                                                           "<OwnerSubLSC>3</OwnerSubLSC><VarID>4</VarID>")));
    }
}

TEST_F(SpecificationCheckTest, EveryShippedSampleAndFuzzSeedThatLoadedStillLoads)
{
    // The seeds that the reader refuses ahead of its parser, as it did
    // before the check.
    const QStringList refusedSeeds = {QStringLiteral("doctype-declarations.xml"), QStringLiteral("crowded-element.xml")};
    QStringList files = SpecificationFiles(QStringLiteral(KORRIN_SAMPLES_SOURCE_DIR));
    ASSERT_GE(files.size(), 7);
    const QStringList seeds = SpecificationFiles(QStringLiteral(KORRIN_SPECIFICATION_SEEDS_DIR));
    ASSERT_GE(seeds.size(), 4);
    files << seeds << QStringLiteral(KORRIN_TEST_DATA_DIR "/spec_handwritten.xml");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        const bool loaded = m_spec->LoadFromFile(file, Repository(), &error);
        if (refusedSeeds.contains(QFileInfo(file).fileName())) {
            EXPECT_FALSE(loaded);
            continue;
        }
        ASSERT_TRUE(loaded) << error.toStdString();
        const QString saved = Text(*m_spec);
        ASSERT_TRUE(m_spec->LoadFromXML(Doc(saved), Repository(), &error)) << error.toStdString();
        EXPECT_EQ(Text(*m_spec), saved);
    }
}

TEST_F(SpecificationCheckTest, TheChartOfEveryElementPassesAndItsCopyToo)
{
    QFile file(QStringLiteral(KORRIN_CHART_DATA_DIR "/chart_every_element.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto chart = Read(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart), QString());
    // As the explorer pastes it.
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*chart->Clone(QStringLiteral("ID6012"))), QString());
}

} // namespace
} // namespace korrin::test
