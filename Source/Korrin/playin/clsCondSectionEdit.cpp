/*
 * Moves one condition section into plain control state and back. Load fills the fields from the
 * section, the option and pick setters change only those fields, and Ok checks them and writes
 * them into the same section object that Load was given. The form of the right-hand side follows
 * m_returned (1 value, 2 function, 3 variable), which Load and SetPickedValue set and Ok reads.
 * Without a loaded section Ok returns false and gives no warning.
 */
#include "clsCondSectionEdit.h"

#include "application/IAppObject.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"
#include "model/repAssignment.h"
#include "model/repCondSection.h"
#include "model/repLSC.h"
#include "model/repVariable.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin {

namespace {

void sectionWarning(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

// A probability is a whole number of percent.
bool probabilityOf(const QString& text, int& percent)
{
    // toInt takes whole numbers only: " 40 " gives 40 after trimming, while "12.5", "101" and an
    // empty text are refused. On refusal percent keeps its old value.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 100)
        return false;
    percent = value;
    return true;
}

} // namespace

void clsCondSectionEdit::Load(const std::shared_ptr<repCondSection>& section, const repLSC* chart)
{
    m_section = section;
    m_option = kNoOption;
    m_chosenVariable.reset();
    // Plain value is the starting kind; a right-hand variable or function found at the end of Load
    // changes it to 3 or 2.
    m_returned = 1;
    m_pickVariable.reset();
    m_pickFunction.reset();
    Operator = 1;
    // The time control starts on ">" and the chart's last time variable.
    Time = clsTimeConstraint();
    // These defaults are set for a section of whatever kind, so the time control is already filled
    // in if the user turns another section into a time section.
    Time.SetOperator(repCondSection::kOpGreater);
    Time.SetRHSKind(repCondSection::kRHSValue);
    if (chart) {
        const auto timeVariables = TimeVariables(*chart);
        if (!timeVariables.empty())
            Time.SetTimeVariable(timeVariables.back());
    }
    if (!section)
        return;
    switch (section->SectionKind()) {
    // The option stays at kNoOption here, which tells Ok to keep the section's own kind.
    case repCondSection::kProperty:
        ShowObjName = section->ShowObjectName();
        break;
    case repCondSection::kVariable:
        m_chosenVariable = section->LHSVariable();
        m_option = kOptVar;
        break;
    case repCondSection::kFreeText:
        m_option = kOptFree;
        FreeText = section->Label(false);
        break;
    case repCondSection::kTime:
        m_option = kOptTime;
        // A time section that names no variable keeps the chart's last one, preselected above.
        if (section->LHSVariable())
            Time.SetTimeVariable(section->LHSVariable());
        Time.SetOperator(section->Operator());
        Time.SetRHSKind(section->RHSKind());
        // The delay box takes the section's value only when the right-hand side is a plain value;
        // beside a function or a variable it is left empty.
        Time.SetDelayValue(section->RHSKind() == repCondSection::kRHSValue ? section->Value() : QString());
        Time.SetFunctionInfo(section->FunctionInfo());
        Time.SetRHSVariable(section->RHSVariable());
        break;
    case repCondSection::kRandomChoice:
        m_option = kOptSelect;
        ProbText = QString::number(section->SelectProbability());
        break;
    default:
        break;
    }
    const int kind = section->SectionKind();
    if (kind == repCondSection::kProperty || kind == repCondSection::kVariable) {
        Operator = section->Operator();
        ValueText = section->RHSLabel(true);
    }
    if (const auto variable = section->RHSVariable()) {
        m_pickVariable = variable;
        m_returned = 3;
    }
    // Tested after the variable, so a section carrying both is loaded as a function (2).
    if (const auto term = section->FunctionInfo()) {
        m_pickFunction = chart ? term->Clone(*chart) : term;
        m_returned = 2;
    }
}

int clsCondSectionEdit::LoadedKind() const
{
    return m_section ? m_section->SectionKind() : 0;
}

void clsCondSectionEdit::SelectOption(int option)
{
    m_option = option;
    if (option == kOptSelect) {
        // The test accepts decimals: "abc" becomes "50", but "12.5" stays in the box and is
        // refused later by probabilityOf in Ok.
        bool numeric = false;
        ProbText.trimmed().toDouble(&numeric);
        if (!numeric)
            ProbText = QStringLiteral("50");
    }
}

void clsCondSectionEdit::SetPickedVariable(const std::shared_ptr<repVariable>& variable)
{
    // Picking none clears the variable but not the option, so with the Variable option still
    // chosen Ok warns and refuses.
    m_chosenVariable = variable;
    if (variable)
        m_option = kOptVar;
}

QString clsCondSectionEdit::VariableCaption() const
{
    return m_chosenVariable ? m_chosenVariable->Name() : QStringLiteral("Var...");
}

void clsCondSectionEdit::SetPickedValue(int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                                        const std::shared_ptr<repFunctionInfo>& funcInfo)
{
    m_returned = kind;
    switch (kind) {
    case 3:
        m_pickVariable = variable;
        ValueText = variable ? variable->Name() : QString();
        break;
    case 2:
        m_pickFunction = funcInfo;
        ValueText = funcInfo ? funcInfo->Label(true) : QString();
        break;
    default:
        // Kinds other than 2 and 3 are folded into 1, because Ok writes m_returned into the
        // section as its right-hand kind.
        m_returned = 1;
        ValueText = value;
        break;
    }
}

QString clsCondSectionEdit::ObjPropCaption() const
{
    const auto object = m_section ? m_section->AppObject() : nullptr;
    const auto property = m_section ? m_section->AppProperty() : nullptr;
    if (!object || !property)
        return QStringLiteral("Obj.Prop");
    return object->strName() + QLatin1Char('.') + property->Name();
}

std::vector<std::shared_ptr<repVariable>> clsCondSectionEdit::TimeVariables(const repLSC& chart)
{
    std::vector<std::shared_ptr<repVariable>> variables;
    for (int d = 1; d <= chart.Elements(); ++d) {
        const auto assignment = std::dynamic_pointer_cast<repAssignment>(chart.Element(d));
        if (!assignment || assignment->AssignmentKind() != repAssignment::kTime || !assignment->Variable())
            continue;
        const int id = assignment->Variable()->ID();
        // Variables are told apart by ID and keep the place of their first assignment. Assignments
        // to T1, T2, T1 give the list T1, T2, and Load then preselects T2.
        if (std::none_of(variables.begin(), variables.end(),
                         [id](const std::shared_ptr<repVariable>& v) { return v->ID() == id; }))
            variables.push_back(assignment->Variable());
    }
    return variables;
}

bool clsCondSectionEdit::Ok()
{
    if (!m_section)
        return false;
    repCondSection& s = *m_section;
    // The option numbers double as section kinds, so the Option enum has to stay in step with the
    // kinds of repCondSection. With no option chosen the section keeps the kind it has.
    const int target = m_option == kNoOption ? s.SectionKind() : m_option;

    // Every check comes before the first write.
    if (target == repCondSection::kVariable && !m_chosenVariable) {
        sectionWarning(QStringLiteral("Constrained variable is not defined!"));
        return false;
    }
    if (target == repCondSection::kTime && !Time.TimeVariable()) {
        sectionWarning(QStringLiteral("No time variable is given!"));
        return false;
    }
    int percent = 0;
    if (target == repCondSection::kRandomChoice && !probabilityOf(ProbText, percent)) {
        sectionWarning(QStringLiteral("The probability must be a whole number from 0 to 100."));
        return false;
    }

    s.SetSectionKind(target);
    switch (target) {
    case repCondSection::kProperty:
        s.SetShowObjectName(ShowObjName);
        break;
    case repCondSection::kVariable:
        s.SetLHSVariable(m_chosenVariable);
        break;
    case repCondSection::kFreeText:
        s.SetValue(FreeText);
        s.SetLHSVariable(nullptr);
        break;
    case repCondSection::kTime:
        // The time control writes its own operator and right-hand side, which is why the block
        // below leaves time sections out.
        Time.ApplyToSection(s);
        break;
    case repCondSection::kRandomChoice:
        s.SetValue(QString::number(percent));
        s.SetSelectProbability(percent);
        s.SetLHSVariable(nullptr);
        break;
    default:
        break;
    }
    if (target == repCondSection::kProperty || target == repCondSection::kVariable) {
        s.SetOperator(Operator);
        s.SetRHSKind(m_returned);
        // Each branch clears the sides that were not chosen. A function term left behind would win
        // over a variable the next time Load reads the section.
        if (m_returned == repCondSection::kRHSFunction) {
            s.SetRHSVariable(nullptr);
            s.SetFunctionInfo(m_pickFunction);
        } else if (m_returned == repCondSection::kRHSVariable) {
            s.SetFunctionInfo(nullptr);
            s.SetRHSVariable(m_pickVariable);
        } else {
            s.SetRHSVariable(nullptr);
            s.SetFunctionInfo(nullptr);
            s.SetValue(ValueText);
        }
    }
    // Comes last, once the kind and both sides are in place.
    s.ReComputeValue();
    return true;
}

} // namespace korrin
