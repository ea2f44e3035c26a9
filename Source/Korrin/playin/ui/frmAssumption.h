// The Default Assumption window over a clsAssumptionEditor: name, section
// lines, Delete Lines, Clear All, Close. Modeless and kept on top; its close
// box does what Close does. While open it holds the work (WorkHolders): a
// command that replaces the work closes it first, as Close does, and a
// command that asks whether to save the work has it store the name typed
// first.
#pragma once

#include "core/WorkHolders.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace korrin {

class clsAssumptionEditor;
class dlgCondSection;
class repAssumption;

class frmAssumption : public QWidget {
    Q_OBJECT
public:
    frmAssumption(std::unique_ptr<clsAssumptionEditor> editor, QWidget* parent = nullptr);
    ~frmAssumption() override;

    // Opens the window on the assumption; `ended` is called when the window
    // ends (the explorer renames the assumption's node). Only one such
    // window is open at a time: asked for the assumption already shown it
    // comes to the front; asked for another, the open window ends first.
    static frmAssumption* Open(const std::shared_ptr<repAssumption>& assumption,
                               std::function<void(const repAssumption&)> ended, QWidget* parent);

    clsAssumptionEditor& Editor() const { return *m_editor; }
    QLineEdit* NameBox() const { return m_name; }
    QListWidget* Lines() const { return m_lines; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    std::unique_ptr<clsAssumptionEditor> m_editor;
    QLineEdit* m_name = nullptr;
    QListWidget* m_lines = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
    QPointer<dlgCondSection> m_section;
    WorkHolders::Registration m_holder;
};

} // namespace korrin
