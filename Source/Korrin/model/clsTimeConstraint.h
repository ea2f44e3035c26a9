// The parts of a time section as the time-constraint control of the
// condition-section editor hands them over: the time variable, the
// comparison operator and the delay (a literal, a function term or a
// variable). A plain holder, never saved, copied or shown by itself; it
// refers to the variables and the function term and owns none of them.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class repCondSection;
class repFunctionInfo;
class repVariable;

class clsTimeConstraint {
public:
    std::shared_ptr<repVariable> TimeVariable() const { return m_TimeVariable; }
    void SetTimeVariable(const std::shared_ptr<repVariable>& v) { m_TimeVariable = v; }
    // The right-hand kinds of a condition section: 1 value, 2 function,
    // 3 variable.
    int RHSKind() const { return m_RHSKind; }
    void SetRHSKind(int v) { m_RHSKind = v; }
    std::shared_ptr<repFunctionInfo> FunctionInfo() const { return m_FunctionInfo; }
    void SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& v) { m_FunctionInfo = v; }
    std::shared_ptr<repVariable> RHSVariable() const { return m_RHSVariable; }
    void SetRHSVariable(const std::shared_ptr<repVariable>& v) { m_RHSVariable = v; }
    QString DelayValue() const { return m_DelayValue; }
    void SetDelayValue(const QString& v) { m_DelayValue = v; }
    // Operator codes of a condition section.
    int Operator() const { return m_Operator; }
    void SetOperator(int v) { m_Operator = v; }

    // Puts the constraint into a time section, as the section editor does
    // when the user confirms one: without a time variable it warns "No time
    // variable is given!", leaves the section unchanged and returns false.
    // An empty literal delay becomes "0"; a function or variable delay shows
    // its current value.
    bool ApplyToSection(repCondSection& section) const;

private:
    std::shared_ptr<repVariable> m_TimeVariable;
    int m_RHSKind = 0;
    std::shared_ptr<repFunctionInfo> m_FunctionInfo;
    std::shared_ptr<repVariable> m_RHSVariable;
    QString m_DelayValue;
    int m_Operator = 0;
};

} // namespace korrin
