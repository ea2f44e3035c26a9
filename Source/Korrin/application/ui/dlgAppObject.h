// The dialog "Object Properties": views and edits one application object
// (a GUI object, an internal object or a class) through IAppObject: its
// name, the External flag, the class it is an instance of, and its own
// properties and methods, edited through the property and method dialogs.
//
// Changes of the class and of the properties and methods act on the object
// at once and stay when the dialog is cancelled; the name and the External
// flag are written on OK only. Cancel, Escape and the close box set
// Canceled.
//
// The caller sets the object (SetAppObject), shows the dialog modally
// (DialogRunner::Exec), reads Canceled, and for an existing object shows its
// name again; Edit does the first three.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace korrin {

class IAppObject;
class repMethod;
class repProperty;

class dlgAppObject : public QDialog {
    Q_OBJECT
public:
    // The names of the charts that use a property (or a method) of an
    // object, one entry per message that uses it, in specification order.
    using PropertyUsage = std::function<QStringList(const IAppObject&, const repProperty&)>;
    using MethodUsage = std::function<QStringList(const IAppObject&, const repMethod&)>;

    explicit dlgAppObject(QWidget* parent = nullptr);
    ~dlgAppObject() override;

    void SetAppObject(const std::shared_ptr<IAppObject>& object);
    std::shared_ptr<IAppObject> AppObject() const { return m_object; }
    bool Canceled() const { return m_canceled; }

    // Shows the dialog modally on `object`; true on OK.
    static bool Edit(const std::shared_ptr<IAppObject>& object, QWidget* parent = nullptr);

    // Installs the where-used queries of messages that guard deleting a
    // property or a method; the engine that walks the charts installs them.
    // An empty function removes a query. Delete refuses, naming the charts
    // the query names (once per message), then those the work's index names
    // besides (repApplication::PropertyUsers and MethodUsers: conditions,
    // assignments, jump starts, the run ...); the delete itself goes
    // through the application model (repApplication::DeleteProperty and
    // DeleteMethod).
    static void SetUsageQueries(PropertyUsage properties, MethodUsage methods);

    // The row texts of the two lists.
    static QString GetPropertyLine(const repProperty& property);
    static QString GetMethodLine(const repMethod& method);
    // The number of a new property or method, given the numbers of the
    // present ones in list order: one above the last, unless another entry
    // has that number already; then one above the highest. 1 for the first.
    // Add takes the application model's number (repApplication::
    // NewPropertyNumber), which is this unless the work names it.
    static int NewMemberID(const std::vector<int>& numbers);

    void reject() override;

private:
    void buildControls();
    void fillClasses();
    void fillLists();
    void addPropertyLine(const repProperty& property);
    void addMethodLine(const repMethod& method);
    bool refuseClassInstance();
    int selectedClassIndex() const;
    static int selectedID(const QListWidget* list);

    void classClicked(bool checked);
    void addPropertyClicked();
    void editPropertyClicked();
    void deletePropertyClicked();
    void addMethodClicked();
    void editMethodClicked();
    void deleteMethodClicked();
    void okClicked();

    std::shared_ptr<IAppObject> m_object;
    bool m_canceled = false;

    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtID = nullptr;
    QCheckBox* m_chkClass = nullptr;
    QComboBox* m_cmbClasses = nullptr;
    QCheckBox* m_chkExternal = nullptr;
    QListWidget* m_lstProps = nullptr;
    QPushButton* m_cmdEditProperty = nullptr;
    QPushButton* m_cmdAddProperty = nullptr;
    QPushButton* m_cmdDelProperty = nullptr;
    QListWidget* m_lstMethods = nullptr;
    QPushButton* m_cmdAddMethod = nullptr;
    QPushButton* m_cmdEditMethod = nullptr;
    QPushButton* m_cmdDelMethod = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_OKButton = nullptr;
};

} // namespace korrin
