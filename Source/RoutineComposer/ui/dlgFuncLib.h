// The dialog "Functions Library": the library's name and its functions
// listed by name, with the ID and description of the one selected. "Add
// ..." makes a function (numbered one above the highest ID, named
// "Func_<ID>" with a routine of that name, returning the first type) and
// adds it when its details dialog ends with OK; "Edit ..." and "Delete" act
// on the selected entry.
// These change the library at once; OK stores the name typed, which must be
// able to name the library's code ("<Name>Lib"), and the close box drops it.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace korrin::routinecomposer {

class repApplication;
class repFuncLib;

class dlgFuncLib : public QDialog {
    Q_OBJECT
public:
    explicit dlgFuncLib(std::shared_ptr<repApplication> app, QWidget* parent = nullptr);
    ~dlgFuncLib() override;

    // Shows the dialog modally on the model's library; true when OK stored
    // the library's name.
    static bool Edit(const std::shared_ptr<repApplication>& app, QWidget* parent = nullptr);

private:
    void buildControls();
    // Lists the functions again and shows the first one.
    void fillList();
    void showSelected();
    // The position (1-based) of the selected function; 0 for none.
    int selectedPosition() const;
    void addClicked();
    void editClicked();
    void deleteClicked();
    void okClicked();

    std::shared_ptr<repApplication> m_app;
    std::shared_ptr<repFuncLib> m_library;
    QLineEdit* m_txtName = nullptr;
    QListWidget* m_lstFunc = nullptr;
    QLineEdit* m_txtID = nullptr;
    QTextEdit* m_rtbDesc = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

} // namespace korrin::routinecomposer
