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

} // namespace korrin::smvcheck::test
