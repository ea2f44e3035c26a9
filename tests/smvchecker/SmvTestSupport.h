// Shared helpers of the checker's tests: fixture files, and a check of a
// model by the checker and by the explicit reference side by side.
#pragma once

#include "ExplicitChecker.h"
#include "SmvChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace korrin::smvcheck::test {

inline std::string ReadData(const std::string& name)
{
    std::ifstream in(std::string(KORRIN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The checker's verdicts on the model's properties, each compared with the
// reference: the same verdict, and a counter-example that is a run of the
// model ending where the property fails, as short as the shortest.
inline std::vector<InvariantResult> CheckAgainstReference(const Model& model, const std::string& label)
{
    Checker checker(model);
    std::vector<InvariantResult> results = checker.CheckProperties();
    ExplicitChecker reference(model);
    for (std::size_t k = 0; k < results.size(); ++k) {
        const Property& p = model.Properties()[k];
        const ExplicitChecker::Verdict v = reference.Check(*p.decl->formula, p.process);
        EXPECT_EQ(v.holds, results[k].holds) << label << ", property " << k + 1 << ": " << p.Text();
        if (!results[k].holds) {
            EXPECT_EQ(reference.Validate(results[k].trace, *p.decl->formula, p.process), "")
                << label << ", property " << k + 1 << ": " << p.Text();
        }
    }
    return results;
}

// The event names of a model: its definitions named next_<event>, in the
// order of the model (the translation's order).
inline std::vector<std::string> EventsOf(const Model& m)
{
    std::vector<std::string> events;
    for (const DefineDecl& d : m.Processes()[0].module->defines)
        if (d.name.rfind("next_", 0) == 0)
            events.push_back(d.name.substr(5));
    return events;
}

// The simulation variant of a writer-shaped model: definitions,
// declarations and initial values, without processes, main's next values
// and modules.
inline std::string SimulationVariant(const std::string& full)
{
    const std::size_t classes = full.find("-- Classes");
    const std::size_t assign = full.find("ASSIGN", classes);
    const std::size_t nexts = full.find("\nnext(", assign);
    return full.substr(0, classes) + "-- Classes\n\n" + full.substr(assign, nexts + 1 - assign);
}

inline bool IsSendEvent(const std::string& e)
{
    return e.size() > 2 && e.compare(e.size() - 2, 2, "_s") == 0;
}

// The events whose definitions hold between consecutive states of a
// trace, step by step in the model's order, as the reference finds them.
inline std::vector<std::string> ExpectedEvents(const Model& m, const std::vector<State>& states,
                                               const std::vector<std::string>& events)
{
    ExplicitChecker reference(m);
    std::vector<std::string> out;
    for (std::size_t k = 0; k + 1 < states.size(); ++k) {
        for (const std::string& e : events) {
            if (reference.HoldsBetween(*MakeName("next_" + e), 0, states[k], states[k + 1]))
                out.push_back(e);
        }
    }
    return out;
}

} // namespace korrin::smvcheck::test
