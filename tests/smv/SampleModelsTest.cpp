// The models of the sample workspaces, written by the assembled program
// with the checker driver its options choose: each sample opened with
// "Play-out using Model Checking" on, the user event of its first
// universal chart's prechart played in Play Out (the super-step's model),
// then its existential chart traced and Tools > Model Check > Satisfy LSC
// from ANY Configuration (the satisfy model). The model files of both
// checks (model.smv, model.smv.sim, model.ord in the working folder) are
// well formed by the whole-model helper and match the reviewed golden
// files in tests/smv/data/samples/ (rewritten with KORRIN_WRITE_GOLDEN
// set).
#include "SmartPlayOutTestSupport.h"
#include "ModelFilesCheck.h"

#include "application/mgrGuiMgr.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "core/mgrEnvironmentMgr.h"

namespace korrin::test {
namespace {

class SampleModelsTest : public SmartPlayOutProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The first message of the first universal chart with a prechart.
    static std::shared_ptr<repMessage> FirstUserEvent()
    {
        const auto useCase = spec()->UseCase(1);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c) {
            const auto chart = useCase->LSC(c);
            if (chart->Mode() != repLSC::kUniversal || !chart->PreChart())
                continue;
            for (int d = 1; d <= chart->Elements(); ++d)
                if (const auto message = std::dynamic_pointer_cast<repMessage>(chart->Element(d)))
                    return message;
        }
        return nullptr;
    }
    static QString ExistentialChart()
    {
        const auto useCase = spec()->UseCase(1);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c)
            if (useCase->LSC(c)->Mode() == repLSC::kExistential)
                return useCase->LSC(c)->Name() + QStringLiteral(" (e)");
        return QString();
    }
};

TEST_P(SampleModelsTest, TheModelsOfASuperStepAndOfSatisfyingTheExistentialChartAreAsReviewed)
{
    const QString title = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(OpenSampleWithModelChecking(title));
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    PlayoutMessages confirmed;

    // The user's event, as the panel reports it after showing the value.
    const auto message = FirstUserEvent();
    ASSERT_NE(message, nullptr);
    const auto object = message->ToInst()->AppObject();
    const auto property = message->ToProperty();
    ASSERT_TRUE(object && property);
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    gui.SetGUIObject(*object, *property, message->MessageValue());
    emit gui.ObjectChanged(object, property, message->MessageValue());
    ASSERT_NO_FATAL_FAILURE(ExpectModelFiles(title + QStringLiteral("_superstep")));

    Trace({ExistentialChart()});
    menu("mnuToolsSatAnyConf");
    ASSERT_NO_FATAL_FAILURE(ExpectModelFiles(title + QStringLiteral("_satisfy_any")));
    // The model writer refused nothing (the sample's checker folder lies
    // below the program's, which is the test's folder here and holds no
    // checker, so the checks end after the files are written).
    for (const PromptRecord& record : prompts->Records())
        EXPECT_FALSE(record.text.startsWith(QLatin1String("The model cannot"))) << record.text.toStdString();
    button("Stop");
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleModelsTest,
                         ::testing::Values("SpeedKeeper", "OvenShop", "LineDialer", "BlendStation", "StateToy",
                                           "Reckoner", "Handset"));

} // namespace
} // namespace korrin::test
