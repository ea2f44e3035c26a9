// The Condition Section dialog: edits one section of a condition through
// the editor's clsCondSectionEdit. Modeless and kept on top. OK writes only
// when the checks pass (the dialog stays open otherwise); Cancel, Escape and
// the close box cancel. Either way the editor is told, and the dialog goes.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korrin {

class clsCondSectionEdit;
class dlgSetNewVal;
class repLSC;
class repVariable;

class dlgCondSection : public QDialog {
    Q_OBJECT
public:
    // `ok` runs the edit's OK and says whether it was taken; `cancel` tells
    // the owner the dialog was cancelled. `chart` is the chart whose
    // variables "Var..." offers.
    dlgCondSection(clsCondSectionEdit& edit, repLSC* chart, std::function<bool()> ok,
                   std::function<void()> cancel, QWidget* parent = nullptr);
    ~dlgCondSection() override;

    // "Var..." picks a variable of the chart (none when the pick is left
    // without a choice); installed with the symbol table's window.
    using VariablePicker = std::function<std::shared_ptr<repVariable>(repLSC* chart, QWidget* parent)>;
    static void SetVariablePicker(VariablePicker picker);

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QComboBox* FreeExpression() const { return m_freeExp; }
    QLineEdit* ValueBox() const { return m_value; }
    QComboBox* OperatorList() const { return m_oper; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void load();
    void store();
    void showOption();
    void pickVariable();
    void pickValue();
    void ok();
    void cancel();

    clsCondSectionEdit& m_edit;
    repLSC* m_chart;
    std::function<bool()> m_onOk;
    std::function<void()> m_onCancel;
    bool m_done = false;
    QRadioButton* m_optVar = nullptr;
    QPushButton* m_cmdVar = nullptr;
    QLabel* m_objProp = nullptr;
    QComboBox* m_oper = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_newVal = nullptr;
    QCheckBox* m_showObjName = nullptr;
    QRadioButton* m_optFree = nullptr;
    QComboBox* m_freeExp = nullptr;
    QRadioButton* m_optSelect = nullptr;
    QLineEdit* m_prob = nullptr;
    QList<QWidget*> m_selectRow;
    QRadioButton* m_optTime = nullptr;
    QWidget* m_time = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    dlgSetNewVal* m_picker = nullptr;
};

} // namespace korrin
