// The dialog "Function Details": one function's name, ID (not editable),
// implementation name, parameters (0 to 5, each a name and a type), return
// type, the flag "Binary?" (enabled only for two parameters) and
// description. OK writes into the function given; Cancel, Escape and the
// close box leave it untouched.
//
// The type boxes list the tool's types; the return type is chosen from the
// list alone. A type the function names but that is not loaded shows as
// "<name> (not loaded)" and stays the function's type while the box is left
// so; a box naming no type refuses OK. OK also refuses an implementation
// name the generated code cannot call (empty, no C++ identifier, ...).
#pragma once

#include "RoutineComposer/repImpFunc.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace korrin {
class ctlTypeCombo;
}

namespace korrin::routinecomposer {

class repApplication;

class dlgFunc : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit dlgFunc(std::shared_ptr<repApplication> app, QWidget* parent = nullptr);
    ~dlgFunc() override;

    // Shows the function in the controls.
    void SetImpFunc(const std::shared_ptr<repImpFunc>& function);
    std::shared_ptr<repImpFunc> ImpFunc() const { return m_function; }
    bool Canceled() const { return m_canceled; }

    // Shows the dialog modally on `function`; true on OK.
    static bool Edit(const std::shared_ptr<repImpFunc>& function, const std::shared_ptr<repApplication>& app,
                     QWidget* parent = nullptr);

    // The text a type box shows for a type that is not loaded.
    static QString UnloadedText(const QString& name);

    void reject() override;

private:
    void buildControls();
    void countChanged();
    void okClicked();
    void showType(ctlTypeCombo& box, const TypeRef& type);
    // The type a box stands for, given the type it showed; false when it
    // names none.
    bool chosenType(const ctlTypeCombo& box, const TypeRef& shown, TypeRef& chosen) const;

    std::shared_ptr<repApplication> m_app;
    std::shared_ptr<repImpFunc> m_function;
    bool m_canceled = false;

    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtEngName = nullptr;
    // The count box; its arrows are the up-down control, and it takes only
    // whole numbers from 0 to 5.
    QSpinBox* m_txtParams = nullptr;
    std::array<QLineEdit*, kRows> m_txtParName{};
    std::array<ctlTypeCombo*, kRows> m_ctlType{};
    QCheckBox* m_chkBinary = nullptr;
    ctlTypeCombo* m_ctlTypeReturn = nullptr;
    QTextEdit* m_rtbDesc = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_okButton = nullptr;
};

} // namespace korrin::routinecomposer
