/*
 * Finds the chart variables that time assignments set and produces the model text and the value
 * range for them. The elements of the charts in scope are walked to collect the variables, and the
 * parameter text is built from that list, so both keep the same order. Labels for time conditions
 * and the greatest value a variable needs come from the condition sections instead. Nothing is
 * stored between calls: each result is computed anew from the scope.
 */
#include "spoTime.h"

#include "spoCharts.h"
#include "spoNames.h"
#include "spoRefusal.h"

#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repLSC.h"
#include "model/repVariable.h"
#include "model/NumberTexts.h"

namespace korrin {

void spoTime::GetTimeVariables(spoTimeVariableList& variables)
{
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto assignment = std::dynamic_pointer_cast<repAssignment>(element);
        const auto variable = assignment && assignment->AssignmentKind() == repAssignment::kTime
                                  ? assignment->Variable()
                                  : nullptr;
        // Skips other elements, assignments of another kind and time assignments without a
        // variable.
        if (!variable)
            return;
        const bool listed = std::any_of(variables.begin(), variables.end(), [&](const auto& v) {
            return v->ID() == variable->ID() && v->LSCID() == variable->LSCID();
        });
        if (!listed)
            variables.push_back(variable);
    });
}

QString spoTime::GetTimeParameters()
{
    spoTimeVariableList variables;
    GetTimeVariables(variables);
    if (variables.empty())
        return QString();
    // The text opens with a comma because it continues a parameter list: two variables T1 and T2
    // give ", Time, T1, T2".
    QString parameters = QStringLiteral(", Time");
    for (const auto& variable : variables)
        parameters += QStringLiteral(", ") + spoNames(Scope()).GetNameTimeVar(*variable);
    return parameters;
}

QString spoTime::TimeLabel(const repCondSection& section, bool symbolic)
{
    return TimeLabel(section, symbolic, repCondSection::Oper2String(section.Operator()));
}

QString spoTime::TimeLabel(const repCondSection& section, bool symbolic, const QString& operatorText)
{
    const auto variable = section.LHSVariable();
    // A time section without a left-hand variable also gives the empty text, so callers have to
    // allow for an empty label.
    if (section.SectionKind() != repCondSection::kTime || !variable)
        return QString();
    return spoNames(Scope()).GetNameTimeVar(*variable) + QLatin1Char(' ') + operatorText + QLatin1Char(' ') +
           section.RHSLabel(symbolic);
}

int spoTime::GetMaxValue(const repVariable& variable)
{
    const auto chart = spoCharts(Scope()).GetChartByID(variable.LSCID());
    if (!chart)
        return 1;
    int maximum = 0;
    for (int d = 1; d <= chart->Elements(); ++d) {
        const auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(d));
        const auto expression = condition ? condition->Expression() : nullptr;
        if (!expression)
            continue;
        for (int s = 1; s <= expression->Sections(); ++s) {
            const auto section = expression->Section(s);
            const auto compared = section ? section->LHSVariable() : nullptr;
            // Comparing the ID is enough here, since the elements come from the variable's own
            // chart.
            if (!section || section->SectionKind() != repCondSection::kTime || !compared ||
                compared->ID() != variable.ID())
                continue;
            // 32767 is refused although it fits 16 bits, because the result is one more than the
            // greatest bound and would become 32768.
            const std::optional<int> bound = numbers::Integer16Of(section->Value());
            if (!bound || *bound >= 32767)
                throw spoRefusal(QStringLiteral("The chart \"%1\" compares the time variable %2 with \"%3\", which "
                                                "is not a whole number the model can hold.")
                                     .arg(chart->Name(), variable.Name(), section->Value()));
            maximum = std::max(maximum, *bound);
        }
    }
    // The extra 1 leaves room for a value beyond every bound: with the bounds 5 and 12 the result
    // is 13, so "> 12" can still become true. Negative bounds do not lower the maximum below 0.
    return maximum + 1;
}

} // namespace korrin
