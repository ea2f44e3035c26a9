// The dialog "GUI Object": names a GUI object, gives it its number, decides
// whether it exports its layout, and edits its properties in the property
// dialog ("Add ...", "Edit ..." and "Delete" act on the selected line, and
// at once). An element of a control array after the first shows a note in
// place of the properties, which it shares with element 0.
//
// OK writes name, number and layout flag; Cancel and the close box leave
// them; "Delete Object" asks and then ends the dialog with ObjectDeleted.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korrin::panelcomposer {

class repApplication;
class repGUIObject;
class repProperty;

class dlgAppObject : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Ok, Canceled, Deleted };

    dlgAppObject(std::shared_ptr<repApplication> app, QWidget* parent = nullptr);
    ~dlgAppObject() override;

    // Loads the object into the dialog.
    void SetAppObject(const std::shared_ptr<repGUIObject>& object);
    bool Canceled() const { return m_canceled; }
    bool ObjectDeleted() const { return m_objectDeleted; }

    // Runs the dialog on `object` of `app` and tells how it ended.
    static Outcome Edit(const std::shared_ptr<repApplication>& app, const std::shared_ptr<repGUIObject>& object,
                        QWidget* parent = nullptr);

    // The list line of a property: number, name, type, default, in only,
    // prefix, changed externally and affects with (Sync) or (Async), each
    // padded to its column.
    static QString GetPropertyLine(const repProperty& property);

    void reject() override;

private:
    void buildControls();
    void fillList();
    // The position (1..) of the property of the selected line; 0 for none.
    int selectedPosition() const;
    void addClicked();
    void editClicked();
    void deleteClicked();
    void deleteObjectClicked();
    void okClicked();

    std::shared_ptr<repApplication> m_app;
    std::shared_ptr<repGUIObject> m_object;
    bool m_canceled = false;
    bool m_objectDeleted = false;

    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtID = nullptr;
    QCheckBox* m_chkExpLayout = nullptr;
    QLineEdit* m_txtControl = nullptr;
    QLineEdit* m_txtIndex = nullptr;
    QGroupBox* m_fraProperties = nullptr;
    QListWidget* m_lstProps = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QLabel* m_lblObjectArray = nullptr;
    QPushButton* m_cmdDeleteObject = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_OKButton = nullptr;
};

} // namespace korrin::panelcomposer
