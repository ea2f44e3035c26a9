// The Symbol Table window. Browse mode (View > Symbol Table): modeless, lists
// the variables of all charts, renames and revalues the clicked one, purges
// unused ones; Close hides it and lets go of the variable it was editing
// (its boxes empty), so that a later Apply edits only a variable clicked in
// the list as it was read again. It ends with the work as its Close does;
// a name or value typed and not applied is applied first, before a
// command that replaces, closes or saves the work asks or writes anything
// (ITypedInputWindow).
// Select mode: a modal window over one chart's variables that answers the
// variable last clicked (PickVariable).
#pragma once

#include "core/ui/WorkWindows.h"
#include "playin/clsSymbolTableList.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QLabel;
class QListWidget;
class QPushButton;

namespace korrin {

class repLSC;
class repVariable;

class frmSymbolTable : public QDialog, public ITypedInputWindow {
    Q_OBJECT
public:
    explicit frmSymbolTable(QWidget* parent = nullptr);
    ~frmSymbolTable() override;

    void ShowSymbolTable();
    void SetSelectVarMode();
    void SetLSCFilter(const repLSC* chart) { m_list.SetLSCFilter(chart); }
    std::shared_ptr<repVariable> GetSelectedVar() const { return m_selected; }

    // Select mode on the chart's variables, run modally; the variable last
    // clicked, or none.
    static std::shared_ptr<repVariable> PickVariable(const repLSC* chart, QWidget* parent);

    // ITypedInputWindow: a name or value typed for the variable being
    // edited is applied as Apply does.
    bool TakeTypedInput() override;

    QListWidget* List() const { return m_rows; }
    QLineEdit* NameBox() const { return m_name; }
    QLineEdit* ValueBox() const { return m_value; }
    QLineEdit* IDBox() const { return m_id; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* PurgeButton() const { return m_purge; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void fill();
    void clickRow(int row);

    clsSymbolTableList m_list;
    bool m_selectMode = false;
    std::shared_ptr<repVariable> m_edited;
    std::shared_ptr<repVariable> m_selected;
    QListWidget* m_rows = nullptr;
    QLabel* m_heads = nullptr;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_purge = nullptr;
    QList<QWidget*> m_editHeads;
};

} // namespace korrin
