// The New Value dialog: asks for one value of a type. An Enum type offers
// its values in a list (the first one picked), a Tree type its tree, other
// types free text. Unless the caller hides it, the reference control across
// the top lets the user choose a variable or build a function term instead;
// a variable or a term can also be preset by the caller.
//
// A caller whose value becomes part of a chart names that chart
// (SetOwnChart): OK then refuses a chosen variable, or a parameter of a
// chosen function term, of another chart, and the dialog stays open.
//
// The focus starts on the value, so what the user types lands in the value
// box. Shown modally or modelessly; it ends with Finished after hiding itself
// (OK, Cancel, or its close box, which means Cancel). The caller then reads
// Canceled and the result and drops the dialog. A value typed and not
// confirmed is taken as OK takes it before a command that replaces,
// closes or saves the work asks or writes anything (ITypedInputWindow).
#pragma once

#include "core/ui/WorkWindows.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korrin {

class ctlHType;
class ctlRefFunc;
class repFunctionInfo;
class repType;
class repVariable;

class dlgSetNewVal : public QDialog, public ITypedInputWindow {
    Q_OBJECT
public:
    explicit dlgSetNewVal(QWidget* parent = nullptr);
    ~dlgSetNewVal() override;

    // False hides the reference control: only a value can be given.
    void EnableReference(bool enable);
    void SetType(const std::shared_ptr<repType>& type);
    bool Canceled() const { return m_canceled; }
    QString NewVal() const;
    void SetNewVal(const QString& value);
    std::shared_ptr<repVariable> Variable() const { return m_variable; }
    void SetVariable(const std::shared_ptr<repVariable>& variable);
    std::shared_ptr<repFunctionInfo> FuncInfo() const { return m_funcInfo; }
    void SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term);
    // 1 value, 2 function, 3 variable.
    int ReturnedValue() const { return m_returned; }
    // The chart whose variables the value may use, by its ID (read at OK;
    // empty: any), and what uses the value, for the refusal ("a message").
    void SetOwnChart(std::function<QString()> chartID, const QString& user);

    // ITypedInputWindow: a value typed into the value box goes where OK
    // takes it.
    bool TakeTypedInput() override;

    QListWidget* ValueList() const { return m_list; }
    ctlHType* TreeControl() const { return m_tree; }
    QLineEdit* ValueBox() const { return m_value; }
    QRadioButton* ValueOption() const { return m_valueOption; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* Header() const { return m_header; }
    // The line that tells how a chosen function's parameters are bound.
    QLabel* BindHint() const { return m_bindHint; }
    static QString BindHintText();
    ctlRefFunc* ReferenceControl() const { return m_ref; }

signals:
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Typing goes to the value: the value box for free text, else the list
    // or tree of values.
    void showEvent(QShowEvent* event) override;
    // Escape means Cancel too.
    void reject() override;

private:
    void pick(const QString& value);
    void chooseValue();
    void ok();
    void cancel();
    void referenceVariable();
    void referenceFunction();

    ctlRefFunc* m_ref = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_bindHint = nullptr;
    QListWidget* m_list = nullptr;
    ctlHType* m_tree = nullptr;
    QRadioButton* m_valueOption = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::shared_ptr<repType> m_type;
    std::shared_ptr<repVariable> m_variable;
    std::shared_ptr<repFunctionInfo> m_funcInfo;
    int m_returned = 1;
    std::function<QString()> m_ownChart;
    QString m_user;
    bool m_canceled = false;
    bool m_ending = false;
};

} // namespace korrin
