// A chart written while play-in records constructs in it is written as if
// each open construct were closed after the last element recorded inside
// it: the file is the one closing them gives, it reads back as a chart the
// specification check takes, and the chart that recording goes on in is
// left as it was.
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "model/ElementKinds.h"
#include "model/SpecificationCheck.h"
#include "model/clsCursor.h"
#include "model/repCondition.h"
#include "model/repSubChartEnd.h"

#include <QDomDocument>

#include <functional>

namespace korrin::test {
namespace {

class OpenConstructFileTest : public PlayInFixture {
public:
    // For the recordings of the cases.
    using PlayInFixture::Recorder;
    using PlayInFixture::lsc;

    // The user changes the lamp's state on the panel.
    void Change(const QString& value) { emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, state, value); }
    // An if-then's condition, as the condition editor hands it over.
    void Condition()
    {
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(lsc.get());
        condition->SetID(lsc->GetNewElemID());
        condition->SetDisplayOrder(lsc->GetNextDisplayOrder());
        condition->SetPosition(lsc->GetNextPosition(LSCKind::Condition));
        condition->SetOwnerSubLSC(Stack().CurrentSubLSC());
        Recorder().SetCreatedCondition(condition);
    }

protected:
    // The chart's file element, as text.
    std::string Written() const
    {
        QDomDocument doc;
        doc.appendChild(lsc->SaveXML(doc));
        return doc.toString().toStdString();
    }
    // The chart read back from its file element: what reading or the
    // specification check says of it.
    static std::string ReadBack(const std::string& text)
    {
        QDomDocument doc;
        if (!doc.setContent(QString::fromStdString(text)))
            return "not XML";
        const std::shared_ptr<repSpecification> specification = Singletons::Get<repRepository>().Specification();
        auto read = std::make_shared<repLSC>();
        const QString error = read->LoadXML(doc.documentElement(), *Singletons::Get<repRepository>().Application(),
                                            specification->DefaultAssumptions());
        return (error.isEmpty() ? SpecificationCheck::ChartRefusal(*read) : error).toStdString();
    }
};

// What the user records, leaving constructs open.
struct OpenScenario {
    const char* what;
    std::function<void(OpenConstructFileTest&)> record;
};

const OpenScenario kOpenScenarios[] = {
    {"an empty loop", [](OpenConstructFileTest& t) { t.Recorder().InsertLoop(false); }},
    {"a loop with two messages",
     [](OpenConstructFileTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(QStringLiteral("On"));
         t.Change(QStringLiteral("Off"));
     }},
    {"an if-then with its condition and a message",
     [](OpenConstructFileTest& t) {
         t.Recorder().InsertIfThen();
         t.Condition();
         t.Change(QStringLiteral("On"));
     }},
    {"an else part",
     [](OpenConstructFileTest& t) {
         t.Recorder().InsertIfThen();
         t.Condition();
         t.Change(QStringLiteral("On"));
         t.Recorder().InsertIfElse();
         t.Change(QStringLiteral("Off"));
     }},
    {"a loop in an if-then",
     [](OpenConstructFileTest& t) {
         t.Recorder().InsertIfThen();
         t.Condition();
         t.Change(QStringLiteral("On"));
         t.Recorder().InsertLoop(false);
         t.Change(QStringLiteral("Off"));
     }},
    {"a loop in an if-then in a subchart, all ending after the same message",
     [](OpenConstructFileTest& t) {
         t.Recorder().InsertLoop(true);
         t.Change(QStringLiteral("Up"));
         t.Recorder().InsertIfThen();
         t.Condition();
         t.Recorder().InsertLoop(false);
         t.Change(QStringLiteral("On"));
     }},
    {"a loop inserted before a later message",
     [](OpenConstructFileTest& t) {
         t.Change(QStringLiteral("A"));
         t.Change(QStringLiteral("B"));
         t.lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
         t.lsc->Cursor()->SetDisplayOrder(t.lsc->Elements());
         t.Recorder().InsertLoop(false);
         t.Change(QStringLiteral("C"));
     }},
    {"a loop in the prechart",
     [](OpenConstructFileTest& t) {
         t.Change(QStringLiteral("A"));
         t.Recorder().InsertPreChart();
         t.Recorder().InsertLoop(false);
         t.Change(QStringLiteral("B"));
     }},
};

class OpenConstructFileCases : public OpenConstructFileTest, public ::testing::WithParamInterface<OpenScenario> {};

TEST_P(OpenConstructFileCases, TheFileIsTheOneClosingTheConstructsGives)
{
    GetParam().record(*this);
    ASSERT_GT(Stack().SubLSCLevel(), 0);
    const QStringList rows = Rows();
    const std::string open = Written();
    EXPECT_EQ(ReadBack(open), "");
    // Writing changed nothing of the chart being recorded.
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Stack().CurrentSubLSC()->ChartEnd()->ID(), 0);
    EXPECT_EQ(Written(), open);

    while (Stack().SubLSCLevel() > 0)
        Recorder().EndIfThen();
    EXPECT_EQ(Written(), open);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OpenConstructFileCases, ::testing::ValuesIn(kOpenScenarios),
                         [](const ::testing::TestParamInfo<OpenScenario>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(OpenConstructFileTest, RecordingGoesOnAfterTheChartWasWritten)
{
    Recorder().InsertIfThen();
    Condition();
    Recorder().InsertLoop(false);
    Change(QStringLiteral("On"));
    const std::string first = Written();
    Change(QStringLiteral("Off"));
    Recorder().EndLoop();
    Change(QStringLiteral("Up"));
    const std::string second = Written();
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadBack(second), "");
    Recorder().EndIfThen();
    EXPECT_EQ(Written(), second);
    // The if-then ends after the message recorded in it after the loop.
    const auto last = lsc->Element(lsc->Elements());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ElemKind(), ElementKind::SubChartEnd);
    const auto up = lsc->Element(lsc->Elements() - 1);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->ElemKind(), ElementKind::Message);
    EXPECT_EQ(up->OwnerSubLSC(), last->OwnerSubLSC());
}

} // namespace
} // namespace korrin::test
