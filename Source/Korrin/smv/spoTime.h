// Time in the model. A time assignment stores the current time in a chart
// variable; in the model that variable is a time variable (spoNames::
// GetNameTimeVar) ranging from -1 (not running) up to GetMaxValue, and the
// object modules take the clock as the parameter Time. Time conditions
// compare a time variable with a number.
//
// Time variables are told apart as play-out tells variables apart, by chart
// and ID, so the time variables of two running copies of one chart are two
// variables of the model.
//
// Made with the scope it reads (spoScope); it holds nothing else. Routines
// that read no scope are static.
#pragma once

#include "spoData.h"

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class repCondSection;
class repVariable;

using spoTimeVariableList = std::vector<std::shared_ptr<repVariable>>;

class spoTime : public spoScope {
public:
    using spoScope::spoScope;

    // Adds each time variable of the charts in scope that is not in the list
    // yet, in order of first appearance.
    void GetTimeVariables(spoTimeVariableList& variables);
    // ", Time" and ", " with each time variable's identifier; empty without
    // time variables.
    QString GetTimeParameters();
    // The model expression of a time section: variable, operator and bound,
    // separated by blanks ("T1_Cool > 5"); empty for a section of another
    // kind. `symbolic` chooses the form of the right-hand side.
    QString TimeLabel(const repCondSection& section, bool symbolic);
    // The same with `operatorText` in place of the section's operator.
    QString TimeLabel(const repCondSection& section, bool symbolic, const QString& operatorText);
    // 1 + the greatest bound that a time condition of the variable's chart
    // compares the variable with (0 when none; 1 for a variable whose chart
    // is not in scope). A bound that is not a whole number the model can
    // hold ends the check (spoRefusal) with a message naming the chart.
    int GetMaxValue(const repVariable& variable);
};

} // namespace korrin
