// The dialog "Property Details": edits one property of an application
// object or class: its name, group flags, type, prefix, the object it
// affects and four flags. OK writes the fields into the property given;
// Cancel, Escape and the close box leave it untouched.
//
// The caller sets the owning object (SetAppObject, which fills the group
// list), then the property (SetAppProperty), shows the dialog modally
// (DialogRunner::Exec) and reads Canceled; Edit does all of it.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korrin {

class IAppObject;
class ctlTypeCombo;
class repProperty;

class dlgProperty : public QDialog {
    Q_OBJECT
public:
    explicit dlgProperty(QWidget* parent = nullptr);
    ~dlgProperty() override;

    bool Canceled() const { return m_canceled; }
    std::shared_ptr<repProperty> AppProperty() const { return m_property; }
    void SetAppProperty(const std::shared_ptr<repProperty>& property);
    void SetAppObject(const std::shared_ptr<IAppObject>& object);

    // Shows the dialog modally on `property` of `object`; true on OK.
    static bool Edit(const std::shared_ptr<IAppObject>& object, const std::shared_ptr<repProperty>& property,
                     QWidget* parent = nullptr);

    void reject() override;

private:
    void buildControls();
    void groupToggled();
    void okClicked();

    std::shared_ptr<repProperty> m_property;
    std::shared_ptr<IAppObject> m_object;
    bool m_canceled = false;

    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_txtName = nullptr;
    QCheckBox* m_chkSubProp = nullptr;
    QComboBox* m_cmbGroup = nullptr;
    QCheckBox* m_chkGroup = nullptr;
    QLabel* m_lblType = nullptr;
    ctlTypeCombo* m_ctlType = nullptr;
    QLabel* m_lblPrefix = nullptr;
    QLineEdit* m_txtPrefix = nullptr;
    QCheckBox* m_chkDefault = nullptr;
    QCheckBox* m_chkExtChange = nullptr;
    QLabel* m_lblAffects = nullptr;
    QComboBox* m_cmbAffects = nullptr;
    QCheckBox* m_chkSync = nullptr;
    QCheckBox* m_chkOrig = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_OKButton = nullptr;
};

} // namespace korrin
