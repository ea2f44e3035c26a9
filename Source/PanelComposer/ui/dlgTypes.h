// The window "Application Types": the description's types by name, in
// order, with New..., Delete, Edit... and Close. New... adds a type and
// opens it in the type dialog; Delete and Edit... act on the selected entry
// (names may repeat). A type that a property still uses is not deleted.
#pragma once

#include <QDialog>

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

    // Opens `type` in the type dialog, every field editable, then lists the
    // types again.
    void ViewTypeProperties(const std::shared_ptr<repType>& type);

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
