// The Condition Form: the window of a condition editor (clsConditionEditor).
// Modeless and kept on top; its close box means Cancel, so condition mode
// never outlives the window. It opens the Condition Section dialog for the
// editor, one at a time. While OK is disabled a line under the sections says
// what the condition still needs: a section on an object.
#pragma once

#include "playin/mgrConditionMgr.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korrin {

class dlgCondSection;

class frmConditionForm : public QWidget, public IConditionEditorView {
    Q_OBJECT
public:
    frmConditionForm(clsConditionEditor& editor, QWidget* parent = nullptr);
    ~frmConditionForm() override;

    // The line shown while OK is disabled.
    static QString MissingText();

    // IConditionEditorView.
    void Refresh() override;
    void OpenSectionDialog() override;
    void BringSectionDialogForward() override;
    void BringForward() override;
    void CloseView() override;

    QListWidget* SectionList() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    // Says what OK still needs while it is disabled; hidden otherwise.
    QLabel* MissingLabel() const { return m_missing; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* DeleteButton() const { return m_delete; }
    QRadioButton* HotOption() const { return m_hot; }
    dlgCondSection* SectionDialog() const { return m_section; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    clsConditionEditor* m_editor;
    QRadioButton* m_hot = nullptr;
    QRadioButton* m_cold = nullptr;
    QCheckBox* m_symbolic = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_assumption = nullptr;
    QLabel* m_missing = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPointer<dlgCondSection> m_section;
    bool m_closing = false;
};

} // namespace korrin
