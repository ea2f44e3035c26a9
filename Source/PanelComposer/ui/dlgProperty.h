// The window "Property Details": edits one property of a GUI object, what
// Korrin needs of it and, in the frame "Implementation", how the panel's
// generated code reaches the bound control: standard property, the control
// property it maps to (the bound control's class's properties), the two
// conversions and the update event. OK writes the fields into the property;
// Cancel, Escape and the close box leave it as it was.
//
// For a control that is a button the dialog says how a press reaches
// Korrin: only through a property of the type "Button" or one whose update
// function is "Click" (a property that only maps to the caption reports
// nothing).
//
// The caller sets the object (SetGUIObj, which fills "Maps to:"), then the
// property (SetAppProperty), runs the dialog (DialogRunner::Exec) and reads
// Canceled; Edit does all of it.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korrin {
class ctlTypeCombo;
class repType;
}

namespace korrin::panelcomposer {

class repGUIObject;
class repProperty;

class dlgProperty : public QDialog {
    Q_OBJECT
public:
    explicit dlgProperty(std::vector<std::shared_ptr<repType>> types, QWidget* parent = nullptr);
    ~dlgProperty() override;

    bool Canceled() const { return m_canceled; }
    void SetGUIObj(const std::shared_ptr<repGUIObject>& object);
    std::shared_ptr<repProperty> AppProperty() const { return m_property; }
    void SetAppProperty(const std::shared_ptr<repProperty>& property);

    // Runs the dialog on `property` of `object`, the type box listing
    // `types`; true on OK.
    static bool Edit(const std::shared_ptr<repGUIObject>& object, const std::shared_ptr<repProperty>& property,
                     std::vector<std::shared_ptr<repType>> types, QWidget* parent = nullptr);

    // What the dialog says of a button's presses.
    static QString ButtonNote();

    void reject() override;

private:
    void buildControls();
    void okClicked();

    std::vector<std::shared_ptr<repType>> m_types;
    std::shared_ptr<repGUIObject> m_object;
    std::shared_ptr<repProperty> m_property;
    bool m_canceled = false;

    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_txtName = nullptr;
    ctlTypeCombo* m_ctlType = nullptr;
    QCheckBox* m_chkDefault = nullptr;
    QCheckBox* m_chkInOnly = nullptr;
    QLineEdit* m_txtPrefix = nullptr;
    QCheckBox* m_chkExtChange = nullptr;
    QCheckBox* m_chkSync = nullptr;
    QComboBox* m_cmbAffects = nullptr;
    QCheckBox* m_chkOrig = nullptr;
    QCheckBox* m_chkStdProp = nullptr;
    QComboBox* m_cmbMapsTo = nullptr;
    QLineEdit* m_txtConvToStr = nullptr;
    QLineEdit* m_txtConvFromStr = nullptr;
    QLineEdit* m_txtUpdateFunc = nullptr;
    // How a button reports its presses; shown for a button only.
    QLabel* m_lblButtonNote = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_OKButton = nullptr;
};

} // namespace korrin::panelcomposer
