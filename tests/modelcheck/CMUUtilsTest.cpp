// The SMV checkers' shared utilities: the property appended to the model
// and the initial configuration read from a counter-example.
#include "ModelCheckTestSupport.h"

#include "modelcheck/utlCMUUtils.h"

namespace korrin::test {

// Checks utlCMUUtils in its two directions: building the checker's input from a model file, and
// reading a start configuration back from the checker's answer. The fixture hands utils a fake
// translation that supplies the property's text and decides which properties count as used. Tests
// write a small file, call utils on its path and compare the resulting file or the dumped
// configuration. Both hold the same translation object, so what SetUp or a test changes in it
// later takes effect in the next call.
class CMUUtilsTest : public ModelCheckFixture {
protected:
    void SetUp() override
    {
        ModelCheckFixture::SetUp();
        // The two texts are joined with no separator between them, so the trailing space here and
        // the leading bar of the precharts make one disjunction.
        translation->active = QStringLiteral("active_A = 1 | active_B = 1 ");
        translation->precharts = QStringLiteral("| loc_i_A = 2");
    }

    // Must stay declared above utils: members are initialised in declaration order, and utils
    // takes this pointer when it is built.
    std::shared_ptr<FakeTranslation> translation = std::make_shared<FakeTranslation>();
    utlCMUUtils utils{translation};
};

TEST_F(CMUUtilsTest, TheModelIsCopiedAndTheCheckersPropertyAppended)
{
    struct Case {
        const char* what;
        QString model;
        bool nusmv;
        QString expected;
    };
    const QString lines = QStringLiteral("MODULE main\r\nVAR\r\n  active_A : 0..1;\r\n");
    // SPEC takes a temporal formula, hence AG around the condition, while INVARSPEC already means
    // every reachable state and takes the bare condition. Line ends come out as CR LF, a missing
    // last one is added, and an empty model adds no line of its own.
    const std::vector<Case> cases = {
        {"CMU SMV", "MODULE main\nVAR\n  active_A : 0..1;\n", false,
         lines + "\r\nSPEC\r\n\r\nAG( active_A = 1 | active_B = 1 | loc_i_A = 2)\r\n"},
        {"NuSMV", "MODULE main\nVAR\n  active_A : 0..1;\n", true,
         lines + "\r\nINVARSPEC\r\n\r\n( active_A = 1 | active_B = 1 | loc_i_A = 2)\r\n"},
        {"CR LF and no last line end", "MODULE main\r\nVAR\r\n  active_A : 0..1;", false,
         lines + "\r\nSPEC\r\n\r\nAG( active_A = 1 | active_B = 1 | loc_i_A = 2)\r\n"},
        {"an empty model", "", true, "\r\nINVARSPEC\r\n\r\n( active_A = 1 | active_B = 1 | loc_i_A = 2)\r\n"},
    };
    for (const Case& c : cases) {
        // Every case reuses the same file name, so the whole-text comparison also demands that an
        // earlier .cmu file be replaced, not extended.
        const QString model = Write(QStringLiteral("SmvFile.smv"), c.model);
        // An empty string reports success; a failure returns a non-empty one.
        EXPECT_EQ(c.nusmv ? utils.BuildNuSMV(model) : utils.BuildCMU(model), QString()) << c.what;
        EXPECT_EQ(ReadFile(model + QStringLiteral(".cmu")), c.expected) << c.what;
        EXPECT_EQ(ReadFile(model), c.model) << c.what;
    }
}

TEST_F(CMUUtilsTest, AModelThatCannotBeReadWritesNothing)
{
    const QString model = Path(QStringLiteral("SmvFile.smv"));
    EXPECT_NE(utils.BuildCMU(model), QString());
    EXPECT_FALSE(QFileInfo::exists(model + QStringLiteral(".cmu")));
}

TEST_F(CMUUtilsTest, TheInitialConfigurationTakesEnumeratedValuesOfTheFirstStateByExactNames)
{
    // initial.out's first state: oven_ModeSetting = Low, "   oven_Mode = VeryHigh"
    // (Mode's values are Low, VeryHigh, High), oven_Label = High (a text),
    // lamp_Color = Red; the second state gives lamp_Color = Green. Values
    // are recorded in the order of the lines. initial_nusmv.out is the same
    // answer in NuSMV's words: "-- invariant ... is false" and state
    // headers "-> State: 1.1 <-".
    struct Case {
        const char* what;
        QStringList used;
        QString expected;
    };
    // The first case lists oven_Mode first yet expects ModeSetting first, as the answer's lines
    // have it. With oven_Mode alone, matching by prefix would wrongly take Low from the
    // oven_ModeSetting line.
    const std::vector<Case> cases = {
        {"every used property", {"oven_Mode", "oven_ModeSetting", "oven_Label", "lamp_Color"},
         "oven.ModeSetting=Low oven.Mode=VeryHigh lamp.Color=Red"},
        {"oven_ModeSetting does not set oven_Mode", {"oven_Mode"}, "oven.Mode=VeryHigh"},
        {"a property the model does not use", {"oven_ModeSetting"}, "oven.ModeSetting=Low"},
        {"a text property", {"oven_Label"}, ""},
        {"nothing used", {}, ""},
    };
    for (const char* answer : {"initial.out", "initial_nusmv.out"}) {
        const QString text = ReadData(QLatin1String(answer));
        for (const bool crlf : {false, true}) {
            const QString path =
                Write(QStringLiteral("Run.txt"), crlf ? QString(text).replace("\n", "\r\n") : text);
            for (const Case& c : cases) {
                translation->used = c.used;
                const auto configuration = utils.CreateInitialConfigurationFromFile(path);
                // A false verdict gives a configuration even when no value qualifies: the last two
                // cases expect an empty one, not null.
                ASSERT_TRUE(configuration) << answer << ": " << c.what;
                EXPECT_EQ(Dump(*configuration), c.expected) << answer << ": " << c.what << (crlf ? ", CR LF" : "");
            }
        }
    }
}

TEST_F(CMUUtilsTest, AnAnswerWithoutAFalseVerdictGivesNoInitialConfiguration)
{
    // With every property used, a null result can only come from the verdict, not from lamp_Color
    // being filtered out.
    translation->allUsed = true;
    const std::vector<std::pair<const char*, QString>> cases = {
        {"a true verdict", "-- specification AG (active_A = 1 ) is true\nstate 1.1:\nlamp_Color = Red\n"},
        {"is false before specification", "-- is false: specification AG (active_A = 1 )\nstate 1.1:\nlamp_Color = Red\n"},
        {"a true invariant", "-- invariant (active_A = 1)  is true\n  -> State: 1.1 <-\n    lamp_Color = Red\n"},
        {"is false before invariant", "-- is false: invariant (active_A = 1)\n  -> State: 1.1 <-\n    lamp_Color = Red\n"},
        {"an empty file", ""},
    };
    for (const auto& [what, text] : cases)
        EXPECT_EQ(utils.CreateInitialConfigurationFromFile(Write(QStringLiteral("Run.txt"), text)), nullptr) << what;
    EXPECT_EQ(utils.CreateInitialConfigurationFromFile(Path(QStringLiteral("missing.txt"))), nullptr);

    // Whatever stands around the two words, the verdict is found.
    const auto found = utils.CreateInitialConfigurationFromFile(Write(
        QStringLiteral("Run.txt"),
        QStringLiteral("xx specification--is false--yy\nstate 1.1:\nlamp_Color = Green\nstate 1.2:\nlamp_Color = Red\n")));
    ASSERT_TRUE(found);
    // Green is the first state's value; reading on into state 1.2 would give Red.
    EXPECT_EQ(Dump(*found), QStringLiteral("lamp.Color=Green"));
}

} // namespace korrin::test
