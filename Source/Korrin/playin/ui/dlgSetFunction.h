// The function picker: a function library and one of its implemented
// functions, written into the given function term on OK. The term's own
// function is preselected (by its library's name and its number). Shown
// modally through DialogRunner; the close box means Cancel.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;

namespace korrin {

class repFuncLib;
class repFunctionInfo;
class repImpFunc;

class dlgSetFunction : public QDialog {
    Q_OBJECT
public:
    explicit dlgSetFunction(QWidget* parent = nullptr);

    bool Canceled() const { return m_canceled; }
    void SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term);

    QListWidget* LibraryList() const { return m_libs; }
    QListWidget* FunctionList() const { return m_funcs; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Opens the picker modally on the term; true when a function was
    // written into it.
    static bool PickFunction(const std::shared_ptr<repFunctionInfo>& term, QWidget* parent = nullptr);

private:
    void fillFunctions(int libraryRow);
    void ok();

    QListWidget* m_libs = nullptr;
    QListWidget* m_funcs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<std::shared_ptr<repFuncLib>> m_libraries;
    std::vector<std::shared_ptr<repImpFunc>> m_functions; // those listed, in list order
    std::shared_ptr<repFunctionInfo> m_term;
    bool m_canceled = false;
};

} // namespace korrin
