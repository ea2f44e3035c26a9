// The dialog "Functions Library": shows the functions of one function
// library: their names in a list and, for the chosen one, its name and
// signature at the top and its number and description below. It changes
// nothing; OK forgets the library and closes the dialog.
//
// The caller sets the library (SetFuncLib) and shows the dialog modally
// (DialogRunner::Exec); Show does both.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace korrin {

class repFuncLib;
class repImpFunc;

class dlgImpFunc : public QDialog {
    Q_OBJECT
public:
    explicit dlgImpFunc(QWidget* parent = nullptr);
    ~dlgImpFunc() override;

    // Lists the library's functions, selects the first and shows it.
    void SetFuncLib(const std::shared_ptr<repFuncLib>& library);
    std::shared_ptr<repFuncLib> FuncLib() const { return m_library; }

    // The signature shown for a function: "(" the parameters as name ":"
    // type joined by ", " ")" " returns " the return type's name.
    static QString Signature(const repImpFunc& function);

    // Shows the dialog modally on `library`.
    static void Show(const std::shared_ptr<repFuncLib>& library, QWidget* parent = nullptr);

private:
    void buildControls();
    void showFunction(int row);
    void okClicked();

    std::shared_ptr<repFuncLib> m_library;

    QLabel* m_lblFnc = nullptr;
    QLabel* m_lblParams = nullptr;
    QListWidget* m_lstFunc = nullptr;
    QLineEdit* m_txtID = nullptr;
    QTextEdit* m_rtbDesc = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

} // namespace korrin
