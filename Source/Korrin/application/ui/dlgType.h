// The dialog "Application Defined Type": views and edits one type, its name,
// description, symbolic flag and kind with the kind's values (length, range,
// list of values or tree of values). OK writes the fields into the type;
// Cancel, Escape and the close box leave the type's fields as they were. A
// type of the GUI application's description is shown read-only, unless the
// caller composes that description (OriginalTypes::Editable).
//
// OK is the default button: Enter in a text box confirms what was typed.
// A caller that keeps type names unique hands the dialog the names of the
// other types (SetTakenNames); OK then refuses one of them, naming it,
// unless the name is shown read-only (an original type's).
//
// The caller sets the type with SetAppType, shows the dialog modally
// (DialogRunner::Exec) and reads Canceled; Edit does all three.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace korrin {

class ctlHType;
class repType;

class dlgType : public QDialog {
    Q_OBJECT
public:
    explicit dlgType(QWidget* parent = nullptr);
    ~dlgType() override;

    // Whether the fields of a type of the GUI application's description
    // (IsOriginal) can be changed.
    enum class OriginalTypes { ReadOnly, Editable };

    // Shows `type` in the dialog's fields; OK writes into this same object.
    void SetAppType(const std::shared_ptr<repType>& type, OriginalTypes original = OriginalTypes::ReadOnly);
    // The names the type may not take (those of the other types); OK
    // refuses them, compared exactly as type names are looked up.
    void SetTakenNames(QStringList names) { m_takenNames = std::move(names); }
    // True when the user left other than by OK.
    bool Canceled() const { return m_canceled; }

    // Shows the dialog modally on `type`; true when the user pressed OK.
    static bool Edit(const std::shared_ptr<repType>& type, QWidget* parent = nullptr,
                     OriginalTypes original = OriginalTypes::ReadOnly, const QStringList& takenNames = {});

    // Cancel: the type keeps its fields.
    void reject() override;

private:
    void buildControls();
    void showKindFields();
    void nameChanged();
    void addClicked();
    void deleteClicked();
    void okClicked();
    void ensureTree();
    void setKindFieldsVisible(bool length, bool range, bool values, bool tree);

    std::shared_ptr<repType> m_type;
    QStringList m_takenNames;
    bool m_canceled = false;

    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtID = nullptr;
    QCheckBox* m_chkSymbolic = nullptr;
    QTextEdit* m_rtbDesc = nullptr;
    QComboBox* m_cmbKind = nullptr;
    QLabel* m_lblLength = nullptr;
    QLineEdit* m_txtLength = nullptr;
    QLabel* m_lblMinVal = nullptr;
    QLineEdit* m_txtMinVal = nullptr;
    QLabel* m_lblMaxVal = nullptr;
    QLineEdit* m_txtMaxVal = nullptr;
    QLabel* m_lblDelta = nullptr;
    QLineEdit* m_txtDelta = nullptr;
    QLabel* m_lblValues = nullptr;
    QListWidget* m_lstValues = nullptr;
    ctlHType* m_ctlHType1 = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDelete = nullptr;
};

} // namespace korrin
