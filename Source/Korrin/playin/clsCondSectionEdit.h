// What the Condition Section dialog edits, without the window: the state
// of its controls, loaded from one condition section, and the OK that
// checks first and writes into the section only when every check passes.
// Cancel is simply not calling Ok(): the section stays untouched.
#pragma once

#include "model/clsTimeConstraint.h"

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class repCondSection;
class repFunctionInfo;
class repLSC;
class repVariable;

class clsCondSectionEdit {
public:
    // The option buttons; none for an object-property section, which keeps
    // its kind.
    enum Option { kNoOption = 0, kOptVar = 2, kOptFree = 3, kOptTime = 5, kOptSelect = 6 };

    // Loads the controls' state from the section (remembered for Ok()); the
    // value picker gets a copy of the section's function term made for
    // `chart` (the term itself when there is no chart).
    void Load(const std::shared_ptr<repCondSection>& section, const repLSC* chart);
    std::shared_ptr<repCondSection> Section() const { return m_section; }
    int LoadedKind() const;

    // Setting an option acts as a click: selecting SELECT turns a
    // probability text that is no whole number into "50".
    void SelectOption(int option);
    int SelectedOption() const { return m_option; }

    // The "Var..." pick: the chosen variable becomes the pick (also none);
    // only a variable selects the Variable option.
    void SetPickedVariable(const std::shared_ptr<repVariable>& variable);
    std::shared_ptr<repVariable> ChosenVariable() const { return m_chosenVariable; }
    // The "Var..." button's caption.
    QString VariableCaption() const;

    // The value picker's answer (kinds of the New Value dialog: 1 value,
    // 2 function, 3 variable); the value box shows it.
    void SetPickedValue(int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                        const std::shared_ptr<repFunctionInfo>& funcInfo);
    int ReturnedValue() const { return m_returned; }
    std::shared_ptr<repVariable> PickerVariable() const { return m_pickVariable; }
    std::shared_ptr<repFunctionInfo> PickerFunction() const { return m_pickFunction; }

    // The object-property caption ("Obj.Prop" when the section names none).
    QString ObjPropCaption() const;

    // Control contents the window reads and writes.
    int Operator = 1;
    QString ValueText;
    bool ShowObjName = true;
    QString FreeText;
    QString ProbText;
    clsTimeConstraint Time;

    // The time variables a time section offers: the variables of the chart's
    // time assignments in display order, each once.
    static std::vector<std::shared_ptr<repVariable>> TimeVariables(const repLSC& chart);

    // Checks, then writes the section; false (after a warning) leaves the
    // section exactly as it was.
    bool Ok();

private:
    std::shared_ptr<repCondSection> m_section;
    int m_option = kNoOption;
    std::shared_ptr<repVariable> m_chosenVariable;
    int m_returned = 1;
    std::shared_ptr<repVariable> m_pickVariable;
    std::shared_ptr<repFunctionInfo> m_pickFunction;
};

} // namespace korrin
