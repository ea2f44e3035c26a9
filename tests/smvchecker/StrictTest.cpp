// The strict rendering for checkers such as NuSMV 2.6, read for its
// structure: booleans as ranges, truth apart from numbers, enumerations
// without repeats, a scheduler variable in place of processes with one TRANS
// per process that keeps what it does not assign, INIT constraints,
// flattened modules; the models of the sample workspaces; and the refusals.
#include "SampleModels.h"
#include "SmvStrict.h"
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

namespace korrin::smvcheck::test {
namespace {

bool has(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

// The dialect model with a range property of numbers only: as the writer
// declares it (N_A among the values, compared with ">") it cannot be
// rendered.
std::string numericTemperature(std::string text)
{
    const std::string mixed = "Fan_Temp : {N_A,200, 180, 200};";
    text.replace(text.find(mixed), mixed.size(), "Fan_Temp : {200, 180, 200};");
    return text;
}

TEST(SmvStrict, RendersTheDialectModel)
{
    const Model m = Model::FromText(numericTemperature(ReadData("dialect.smv")));
    const std::string s = RenderStrict(m, "dialect.smv");
    // Declarations: booleans are 0 .. 1, enumerations lose their repeats.
    EXPECT_TRUE(has(s, "\nactive_Cool : 0 .. 1;\n")) << s;
    EXPECT_TRUE(has(s, "\nFan_Power : {N_A, 1, 0};\n")) << s;
    EXPECT_TRUE(has(s, "\nFan_Temp : {200, 180};\n")) << s;
    EXPECT_TRUE(has(s, "\nT1_Cool : -1 .. 11;\n")) << s;
    // No process: a scheduler variable picks main or one of them.
    EXPECT_FALSE(has(s, ": process")) << s;
    EXPECT_TRUE(has(s, "\nrunning_process : {p_main, p_User, p_Fan, p_Clock};\n")) << s;
    // Initial values, choices with "in".
    EXPECT_TRUE(has(s, "\nINIT active_Cool = 1;\n")) << s;
    EXPECT_TRUE(has(s, "\nINIT Fan_Power in {N_A, 1, 0};\n")) << s;
    EXPECT_TRUE(has(s, "\nINIT T1_Cool = -1;\n")) << s;
    // One TRANS per process under its pick; a variable the process does not
    // assign is kept (Fan assigns no loc_Clock_Cool).
    EXPECT_TRUE(has(s, "TRANS\n  running_process = p_Fan ->\n")) << s;
    const std::string fan = s.substr(s.find("running_process = p_Fan"), s.find("running_process = p_Clock")
                                                                           - s.find("running_process = p_Fan"));
    EXPECT_TRUE(has(fan, "(next(loc_Clock_Cool) = loc_Clock_Cool)")) << fan;
    // A guard that is the constant 1 is TRUE; a choice in a clause is "in";
    // a clause list without default ends with TRUE : FALSE.
    EXPECT_TRUE(has(fan, "TRUE : next(loc_Fan_Cool) = loc_Fan_Cool; esac")) << fan;
    EXPECT_TRUE(has(fan, ": next(loc_Fan_Cool) in {2, 2};")) << fan;
    EXPECT_TRUE(has(s, "next(Fan_Temp) = Fan_Temp; esac)")) << s;
    // Integers used as truth values are compared with 0: FALSE, and the
    // definitions' case values.
    EXPECT_TRUE(has(s, "(loc_User_Cool_pre = 0) & FALSE : next(violated_Cool_pre) = 1;")) << s;
    EXPECT_TRUE(has(s, "FALSE : next(Heater_Cool_bound) = 1;")) << s;
    EXPECT_TRUE(has(s, "next__Tick_ID0003_ID0003_s := case (next(T1_Cool) > T1_Cool) & (T1_Cool >= 0) : 1; "
                       "TRUE : 0; esac;"))
        << s;
    // "!" keeps the whole comparison.
    EXPECT_TRUE(has(s, "(!(next(Fan_Temp) > 180)) & (loc_Fan_Cool = 1)")) << s;
    // Parameters replaced by their actual parameters; Time is not read.
    EXPECT_FALSE(has(s, "Time")) << s;
    // SPEC AG p is written as the invariant it means.
    EXPECT_TRUE(has(s, "\nINVARSPEC ((active_Cool = 1) | (loc_User_Cool_pre = 0))\n")) << s;
    EXPECT_FALSE(has(s, "SPEC AG")) << s;
}

TEST(SmvStrict, RendersEverySampleModel)
{
    // The models the program writes for the sample workspaces, as the
    // drivers hand them over: none is refused, and each keeps its property
    // over a scheduler in place of its processes.
    const std::vector<SampleModel> samples = SampleModels(KORRIN_SAMPLE_MODELS_DIR);
    ASSERT_FALSE(samples.empty());
    for (const SampleModel& sample : samples) {
        std::string s;
        try {
            s = RenderStrict(Model::FromText(sample.model), sample.name);
        } catch (const InputError& e) {
            ADD_FAILURE() << sample.name << ": " << e.what();
            continue;
        }
        EXPECT_FALSE(has(s, ": process")) << sample.name;
        EXPECT_TRUE(has(s, "\nrunning_process : {p_main, p_User, ")) << sample.name;
        EXPECT_TRUE(has(s, "\nINVARSPEC (")) << sample.name;
        EXPECT_FALSE(has(s, "SPEC AG")) << sample.name;
    }
}

TEST(SmvStrict, FlattensModulesAndConvertsTruthAndNumbers)
{
    const Model m = Model::FromText(
        "MODULE main\nVAR n : 0 .. 3; b : boolean; p : process P(n, b); q : process P(n, b);\n"
        "DEFINE busy := n > 0;\nASSIGN init(n) := 0; next(b) := busy;\n"
        "INVARSPEC n + b\n"
        "MODULE P(k, f)\nDEFINE more := k < 3;\nASSIGN next(k) := case more & f : k + 1; 1 : k; esac;\n"
        "SPEC AG more | k = 3\n");
    const std::string s = RenderStrict(m);
    // A module's definition per process, prefixed with its name.
    EXPECT_TRUE(has(s, "\np_more := n < 3;\n")) << s;
    EXPECT_TRUE(has(s, "\nq_more := n < 3;\n")) << s;
    EXPECT_TRUE(has(s, "\nbusy := n > 0;\n")) << s;
    // A boolean definition where a number belongs, and a number where a
    // truth value belongs.
    EXPECT_TRUE(has(s, "(next(b) = (case busy : 1; TRUE : 0; esac))")) << s;
    EXPECT_TRUE(has(s, "case p_more & (b != 0) : next(n) = (n + 1); TRUE : next(n) = n; esac")) << s;
    EXPECT_TRUE(has(s, "\nINVARSPEC ((n + b) != 0)\n")) << s;
    EXPECT_TRUE(has(s, "\nINVARSPEC (p_more | (n = 3))\n")) << s;
    EXPECT_TRUE(has(s, "\nINVARSPEC (q_more | (n = 3))\n")) << s;
    // main assigns b and keeps n.
    const std::string main = s.substr(s.find("-- main"), s.find("-- process p") - s.find("-- main"));
    EXPECT_TRUE(has(main, "(next(n) = n)")) << main;
}

struct Refusal {
    const char* model;
    int line;
    const char* message;
};

TEST(SmvStrict, RefusesWhatStrictCheckersCannotRead)
{
    try {
        RenderStrict(Model::FromText(ReadData("dialect.smv")));
        ADD_FAILURE() << "the dialect model with N_A among the temperatures was rendered";
    } catch (const InputError& e) {
        EXPECT_EQ(e.Where().line, 97) << e.what();
    }
    const Refusal refusals[] = {
        {"MODULE main\nVAR t : {N_A, 200, 180};\nINVARSPEC\nt > 180\n", 4,
         "a value that may be symbolic is compared with <, <=, > or >="},
        {"MODULE main\nVAR e : {On, Off};\nINVARSPEC e = 1\n", 3, "can only be symbolic is compared with a number"},
        {"MODULE main\nVAR e : {On, Off}; n : 0 .. 1;\nASSIGN next(n) := e;\n", 3,
         "can only be symbolic is compared with a number"},
        {"MODULE main\nVAR in : boolean;\n", 2, "reserved word"},
        {"MODULE main\nVAR d : {word, byte};\n", 2, "the value word of d is a reserved word"},
        {"MODULE main\nVAR e : {On, Off};\nINVARSPEC e\n", 3, "a symbolic value stands where a truth value belongs"},
        // Circular definitions, read or not, through other definitions, in
        // main and in a module.
        {"MODULE main\nVAR x : boolean;\nDEFINE\nd := d + 1;\n", 4, "the definition of d depends on itself"},
        {"MODULE main\nVAR x : boolean;\nDEFINE a := b & x;\nb := !a;\nINVARSPEC x\n", 3,
         "the definition of a depends on itself"},
        {"MODULE main\nVAR x : boolean; p : process P(x);\nMODULE P(v)\nDEFINE e := f | v;\n"
         "f := case v : e; 1 : 0; esac;\nASSIGN next(v) := e;\n", 4, "the definition of e depends on itself"},
    };
    for (const Refusal& r : refusals) {
        try {
            RenderStrict(Model::FromText(r.model));
            ADD_FAILURE() << "rendered: " << r.model;
        } catch (const InputError& e) {
            EXPECT_EQ(e.Where().line, r.line) << r.model << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.model << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot be rendered for strict checkers"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace korrin::smvcheck::test
