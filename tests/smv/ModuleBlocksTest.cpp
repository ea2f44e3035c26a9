// The chart blocks of whole object modules: which objects get a module, the
// order of the blocks inside one, the translation-only check that writes
// them for every module into the model file, and the line in the event log
// for a chart whose prechart the model can never complete.
#include "ModelWriterTestSupport.h"

#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlTranslationChecker.h"
#include "smv/utlMCUtils.h"
#include "runs/clsEventLog.h"

namespace korrin::test {
namespace {

class ModuleBlocksTest : public ModelWriterFixture {
protected:
    void SetUp() override
    {
        ModelWriterFixture::SetUp();
        clsEventLog::Clear();
    }
    void TearDown() override
    {
        clsEventLog::Clear();
        ModelWriterFixture::TearDown();
    }
    // The variables of the blocks, in order.
    static QStringList Heads(const QString& text)
    {
        QStringList heads;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("next(")))
                heads << line.mid(5, line.indexOf(QLatin1Char(')')) - 5);
        return heads;
    }
    static QStringList Names(const std::vector<std::shared_ptr<IAppObject>>& objects)
    {
        QStringList names;
        for (const auto& object : objects)
            names << object->strName();
        return names;
    }
};

TEST_F(ModuleBlocksTest, TheBlocksOfAModuleComeInTheModelsOrder)
{
    // P: the User sets the Oven's Power in the prechart; in the main chart
    // the Oven sets any heater's Heat. Q: the Lamp alone.
    auto p = Universal(1, QStringLiteral("P"), {"ID0001", "ID1001", "ID2001"},
                       [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
                       [&](repLSC& c) { Set(c, "ID1001", "ID2001", 1, QStringLiteral("5")); });
    Of(*p, "ID2001")->SetSymbolic(true);
    auto q = Existential(2, QStringLiteral("Q"), {"ID1002"},
                         [&](repLSC& c) { Msg(c, Of(c, "ID1002"), Of(c, "ID1002"), QStringLiteral("x")); });
    Scope({p, q});
    // The User and the Env always; no Clock without time; the objects that
    // have an instance that is not symbolic, GUI objects first.
    EXPECT_EQ(Names(utlMCUtils::ModelObjects(Data())), (QStringList{"User", "ENV", "Oven", "Lamp"}));
    const QString oven = Written([&](spoSMVTrans& writer) { writer.ModuleTransitions(*m_oven); });
    EXPECT_EQ(MalformedBlocks(oven), QStringList());
    EXPECT_EQ(Heads(oven), (QStringList{// activity, then violation
                                        "active_P_pre", "active_P", "active_Q", "violated_P_pre",
                                        // P: the User coordinated, the Oven's own, the symbolic heater's own
                                        "loc_User_P", "loc_User_P_pre", "loc_Oven_P_pre", "loc_Oven_P",
                                        "loc_Heater_P",
                                        // Q: the Lamp, kept
                                        "loc_Lamp_Q"}));

    // With a time assignment the Clock gets a module.
    auto timed = Existential(3, QStringLiteral("T"), {"ID0003", "ID1001"}, [&](repLSC& c) {
        AssignAt(c, Var(QStringLiteral("0"), QStringLiteral("T"), &c), nullptr, {Of(c, "ID0003")})
            ->SetAssignmentKind(repAssignment::kTime);
    });
    Scope({timed});
    EXPECT_EQ(Names(utlMCUtils::ModelObjects(Data())), (QStringList{"User", "ENV", "Clock", "Oven"}));
}

TEST_F(ModuleBlocksTest, TheCheckWritesEveryModulesBlocksAndNamesPrechartsTheModelNeverCompletes)
{
    // Heat runs past its prechart; Loop's prechart holds a loop, and the
    // closure takes it in: the User's Power On, which Heat sends, starts it.
    auto heat = Universal(1, QStringLiteral("Heat"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Off")); },
                          [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    auto loop = Universal(2, QStringLiteral("Loop"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) {
                              Begin(c, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("2"));
                              Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
                              End(c);
                          },
                          [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red")); });
    m_recording.clear();
    Participate(heat);
    Participate(loop);
    Running(*heat, true);
    clsEventLog::Clear();
    utlTranslationChecker check;
    check.ComputeSuperStep(QString());
    ASSERT_NE(check.Scope(), nullptr);
    ASSERT_EQ(ScopeNames(*check.Scope()), (QStringList{"Heat", "Loop"}));
    EXPECT_TRUE(m_prompts->Records().empty());
    // The check without a folder of its own writes into the per-user one.
    const QString written = QDir(utlCheckerDriver::UserFolder()).filePath(utlSMVUtils::ModelFileName());
    const QString blocks = Read(written);
    EXPECT_EQ(MalformedModel(blocks), QStringList());
    // Four modules (User, Env, Oven, Lamp), each beginning with the activity
    // of Heat.
    EXPECT_EQ(blocks.count(QLatin1String("next(active_Heat_pre) :=")), 4);
    EXPECT_EQ(clsEventLog::Lines(),
              QStringList{"Model check: the prechart of the chart \"Loop\" holds a loop, an if-then or a subchart, "
                          "which the model cannot pass: the model never completes that prechart, and what the check "
                          "finds says nothing about that chart."});
    EXPECT_EQ(spoSMVTrans(*check.Scope()).PrechartsNeverCompleted(), QStringList{"Loop"});

    // A refused translation writes no model (the last one stays as it was)
    // and shows the refusal.
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    Registry().ClearRunningCopies();
    auto odd = Universal(3, QStringLiteral("Odd"), {"ID0001", "ID1001"},
                         [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Off")); },
                         [&](repLSC& c) {
                             CondAt(c, {PropSection(m_oven, 1, repCondSection::kOpIs, QStringLiteral("5"))},
                                    {Of(c, "ID1001")});
                         });
    Participate(odd);
    Running(*odd, true);
    check.ComputeSuperStep(QString());
    EXPECT_EQ(Read(written), blocks);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_TRUE(m_prompts->Last().text.contains(QLatin1String("of the chart \"Odd\" compares by \"is\"")))
        << m_prompts->Last().text.toStdString();
}

} // namespace
} // namespace korrin::test
