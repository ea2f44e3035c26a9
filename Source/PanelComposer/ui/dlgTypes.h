// The window "Application Types": the description's types by name, in
// order, with New..., Delete, Edit... and Close. New... adds a type under a
// name no other type has and opens it in the type dialog, which refuses a
// name another type has; Delete and Edit... act on the selected entry
// (names may still repeat in a description read from a file). A type that
// a property still uses is not deleted.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QListWidget;
class QPushButton;

namespace korrin {
class repType;
}

namespace korrin::panelcomposer {

class repApplication;

class dlgTypes : public QDialog {
    Q_OBJECT
public:
    explicit dlgTypes(std::shared_ptr<repApplication> app, QWidget* parent = nullptr);
    ~dlgTypes() override;

    // Shows the window modally on the description's types.
    static void Show(const std::shared_ptr<repApplication>& app, QWidget* parent = nullptr);

    // Opens `type` in the type dialog, every field editable and the other
    // types' names refused, then lists the types again.
    void ViewTypeProperties(const std::shared_ptr<repType>& type);

    // The name New... gives a type: "Type0", or "Type" and the lowest
    // number no type of `app` is named with.
    static QString NewTypeName(const repApplication& app);
    // The names of the types of `app` other than `type`, in order.
    static QStringList OtherTypeNames(const repApplication& app, const repType& type);

private:
    void buildControls();
    void fillList();
    // The type of the selected entry; null when none is selected.
    std::shared_ptr<repType> selectedType() const;
    void addClicked();
    void deleteClicked();
    void editClicked();

    std::shared_ptr<repApplication> m_app;
    QListWidget* m_lstTypes = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QPushButton* m_cmdClose = nullptr;
};

} // namespace korrin::panelcomposer
