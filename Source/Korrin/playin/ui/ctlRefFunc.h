// The function reference control: shows and edits a reference to a value,
// either a function term or a single variable. A button over the function
// name opens the function picker; each parameter binds through the shared
// parameter list; the variable label opens a list that picks the variable
// from the symbol table or from an element of a chart. Two disabled marks
// show which of function and variable is the current choice.
//
// The control edits the host's term in place; it makes a term only when it
// has none. Hosts: the New Value dialog, the assignment dialog (function
// only), the message dialog and the parameter selection dialog (select-
// variable mode).
#pragma once

#include "ctlRefBase.h"

class QPushButton;
class QRadioButton;

namespace korrin {

class repFunctionInfo;

class ctlRefFunc : public ctlRefBase {
    Q_OBJECT
public:
    // Rows of the variable list.
    enum VarRow { kVarRowTable = 0, kVarRowFromLSC = 1 };

    explicit ctlRefFunc(QWidget* parent = nullptr);
    ~ctlRefFunc() override;

    // Select-variable mode: no list or button opens; a click on a parameter
    // answers its variable.
    void SetSelectVarMode();
    // Only the function can be chosen (no variable).
    void SetFunctionOnlyMode();
    std::shared_ptr<repFunctionInfo> FunctionInfo() const { return m_func; }
    void SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term);
    std::shared_ptr<repVariable> Variable() const { return m_variable; }
    void SetVariable(const std::shared_ptr<repVariable>& variable);
    // Clears both marks (the host turned to a plain value).
    void ResetOptions();

    std::shared_ptr<repVariable> BoundParam(int index) const override;

    QRadioButton* FuncOption() const { return m_optFunc; }
    QRadioButton* VarOption() const { return m_optVar; }
    QLabel* VarLabel() const { return m_lblVar; }
    QPushButton* FunctionButton() const { return m_cmdFunction; }
    QListWidget* VarList() const { return m_lstVar; }

signals:
    // The function or a parameter binding changed; read FunctionInfo.
    void FuncChanged();

protected:
    int ParamCount() const override;
    QString ParamName(int index) const override;
    std::shared_ptr<repType> ParamType(int index) const override;
    void BindParam(int index, const std::shared_ptr<repVariable>& variable) override;
    QString ParamTip(int index) const override;
    void ParamsEdited() override;
    void ParamPicked(int index, bool taken, const std::shared_ptr<repVariable>& variable) override;
    void SetEditingEnabled(bool enabled) override;
    void HideOverlays() override;
    bool HandleChildMouse(QObject* watched, QEvent* event) override;
    void SelectParam(int index) override;

private:
    void showFunction();
    void showVariable();
    void markFunction();
    void markVariable();
    // The marks as m_mark says.
    void showMarks();
    // The list of where the variable comes from, opened at its row.
    void openVariableList();
    void chooseFunction();
    void chooseVarRow(int row);

    QRadioButton* m_optFunc = nullptr;
    QRadioButton* m_optVar = nullptr;
    enum class Mark { None, Function, Variable };
    Mark m_mark = Mark::None;
    QLabel* m_lblVar = nullptr;
    QPushButton* m_cmdFunction = nullptr;
    QListWidget* m_lstVar = nullptr;
    std::shared_ptr<repFunctionInfo> m_func;
    std::shared_ptr<repVariable> m_variable;
};

} // namespace korrin
