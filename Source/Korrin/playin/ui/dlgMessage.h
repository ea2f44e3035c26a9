// Message Properties: edits one message of a chart without blocking the
// program. It shows the message's ID, temperature (Hot refused in the
// prechart), kind (only a switch to Label is offered), label, symbolic flag
// and the reference that gives its value: a variable or function term in
// the function reference control, a method call in the method reference
// control. A label message offers the function reference control only.
//
// OK writes everything back (a new variable or function for a message that
// had a variable is carried on to the later elements of its chart); a
// variable of another chart is refused there with a warning, and the
// dialog stays open, since the message's chart could not find it when the
// specification is read again. Cancel
// and the close box write nothing; either way the dialog hides, raises
// Finished and goes. Each message opened gets a dialog of its own.
//
// While open it holds its message (OperationHold): the message deleted in
// the chart window closes the dialog unanswered, and the user is told. It
// holds the work too (WorkHolders): a command that replaces the work closes
// it unanswered first.
#pragma once

#include "core/WorkHolders.h"
#include "model/OperationHolds.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korrin {

class ctlRefFunc;
class ctlRefMethod;
class repFunctionInfo;
class repLSC;
class repMessage;
class repMethodInfo;
class repVariable;

class dlgMessage : public QDialog, public OperationHold {
    Q_OBJECT
public:
    explicit dlgMessage(QWidget* parent = nullptr);
    ~dlgMessage() override;

    // Loads the dialog from the message.
    void SetMessage(const std::shared_ptr<repMessage>& message);
    std::shared_ptr<repMessage> Message() const { return m_message; }
    ctlRefFunc* RefFunc() const { return m_refFunc; }
    ctlRefMethod* RefMethod() const { return m_refMethod; }

    // Opens a dialog of its own on the message, kept on top and not modal;
    // it deletes itself once finished.
    static dlgMessage* View(const std::shared_ptr<repMessage>& message, QWidget* parent = nullptr);

    // The value reference OK writes into the message.
    std::shared_ptr<repVariable> ChosenVariable() const { return m_chosenVariable; }
    std::shared_ptr<repFunctionInfo> ChosenFuncInfo() const { return m_chosenFuncInfo; }
    std::shared_ptr<repMethodInfo> ChosenMethodInfo() const { return m_chosenMethodInfo; }

    // The reference controls' reports: a new function term, a new variable,
    // a new method call, and the request to enable or disable OK and Cancel
    // while a reference is being picked in a chart.
    void FunctionChosen(const std::shared_ptr<repFunctionInfo>& term);
    void VariableChosen(const std::shared_ptr<repVariable>& variable);
    void MethodChosen(const std::shared_ptr<repMethodInfo>& call);
    void EnableOKCancel(bool enabled);

    // OperationHold.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

signals:
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void hotChosen();
    void labelChosen();
    void ok();
    void finish();
    bool picking() const;
    std::shared_ptr<repLSC> chart() const;
    // The first variable of the chosen reference (the variable, a
    // parameter of the function term or of the method call) that belongs
    // to another chart than the message's, or null. A pick in a chart may
    // take one from another chart's window.
    std::shared_ptr<repVariable> foreignVariable() const;

    std::shared_ptr<repMessage> m_message;
    std::shared_ptr<repVariable> m_chosenVariable;
    std::shared_ptr<repFunctionInfo> m_chosenFuncInfo;
    std::shared_ptr<repMethodInfo> m_chosenMethodInfo;
    bool m_finished = false;
    WorkHolders::Registration m_holder;
    QLineEdit* m_txtID;
    QRadioButton* m_hot;
    QRadioButton* m_cold;
    QRadioButton* m_changed;
    QRadioButton* m_call;
    QRadioButton* m_label;
    QLineEdit* m_txtLabel;
    QCheckBox* m_symbolic;
    // The reference controls: variable or function term, and method call.
    // They edit copies of the message's term and call, so that Cancel
    // leaves the message as it was.
    ctlRefFunc* m_refFunc;
    ctlRefMethod* m_refMethod;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace korrin
