// The dialog "Method Details": edits one user-made method: its name, the
// number of its parameters (0 to 5) with each parameter's name and type,
// and its synchronous flag. OK writes into the method given; Cancel, Escape
// and the close box leave it untouched. The method's number, description
// and origin are not edited.
//
// The caller sets the method (SetMethod), shows the dialog modally
// (DialogRunner::Exec) and reads Canceled; Edit does all of it.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korrin {

class ctlTypeCombo;
class repMethod;

class dlgMethod : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit dlgMethod(QWidget* parent = nullptr);
    ~dlgMethod() override;

    std::shared_ptr<repMethod> Method() const { return m_method; }
    void SetMethod(const std::shared_ptr<repMethod>& method);
    bool Canceled() const { return m_canceled; }

    // Shows the dialog modally on `method`; true on OK.
    static bool Edit(const std::shared_ptr<repMethod>& method, QWidget* parent = nullptr);

    void reject() override;

private:
    void buildControls();
    void countChanged();
    void okClicked();

    std::shared_ptr<repMethod> m_method;
    bool m_canceled = false;

    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_txtName = nullptr;
    QCheckBox* m_chkSync = nullptr;
    // The count box; its arrows are the up-down control stepping 0 to 5.
    QSpinBox* m_txtParams = nullptr;
    std::array<QLineEdit*, kRows> m_txtParName{};
    std::array<ctlTypeCombo*, kRows> m_ctlType{};
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

} // namespace korrin
