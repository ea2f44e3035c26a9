/*
 * Shows a clsAssumptionEditor in a window: the model keeps the assumption and its lines, and the
 * window passes clicks to it and redraws when it calls Changed. Double clicking a line runs
 * through the model's EditLine, and a section dialog opens when the model calls OpenSectionDialog.
 * The work holder's callbacks, the Close button and the close box all meet in closeEvent or
 * StoreName, so the typed name reaches the model on each of these ways. Open keeps one visible
 * window at a time through a static pointer.
 */
#include "frmAssumption.h"

#include "dlgCondSection.h"

#include "model/repAssumption.h"
#include "playin/clsAssumptionEditor.h"

#include "TopMost.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

frmAssumption::frmAssumption(std::unique_ptr<clsAssumptionEditor> editor, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("frmAssumption"));
    setWindowTitle(QStringLiteral("Default Assumption"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(QStringLiteral("Name:"), this);
    m_name = new QLineEdit(m_editor->Assumption()->Name(), this);
    m_name->setObjectName(QStringLiteral("txtName"));
    label->setBuddy(m_name);
    m_lines = new QListWidget(this);
    m_lines->setObjectName(QStringLiteral("lstAssum"));
    m_lines->setToolTip(QStringLiteral("Double click a section to edit."));
    m_lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_delete = new QPushButton(QStringLiteral("Delete Lines"), this);
    m_delete->setObjectName(QStringLiteral("cmdDelLine"));
    m_clear = new QPushButton(QStringLiteral("Clear All"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(m_lines, 1);
    layout->addLayout(buttons);
    resize(380, 300);

    clsAssumptionEditor* model = m_editor.get();
    // Both callbacks are set before the first refresh and before a signal can reach the model.
    // They capture this window, which owns the model.
    model->Changed = [this] { refresh(); };
    model->OpenSectionDialog = [this, model] {
        if (clsCondSectionEdit* edit = model->SectionEdit()) {
            // The dialog reports OK and Cancel straight to the model; the answer of SectionOk is
            // handed back to the dialog.
            m_section = new dlgCondSection(
                *edit, nullptr, [model] { return model->SectionOk(); }, [model] { model->SectionCancel(); }, this);
            m_section->show();
            SetTopMost(m_section, true);
        }
    };
    connect(m_lines, &QListWidget::itemDoubleClicked, this, [this, model] {
        // While a section dialog is open, a double click only brings it forward, so a second
        // section is not started over the first.
        if (m_section) {
            m_section->raise();
            return;
        }
        if (m_lines->currentRow() >= 0)
            model->EditLine(m_lines->currentRow());
    });
    connect(m_delete, &QPushButton::clicked, this, [this, model] {
        // The row numbers are copied out before the model is called, because a Changed call
        // rebuilds the list and the selection goes with it.
        std::vector<int> rows;
        for (const QModelIndex& index : m_lines->selectionModel()->selectedRows())
            rows.push_back(index.row());
        model->DeleteLines(rows);
    });
    connect(m_clear, &QPushButton::clicked, this, [model] { model->ClearAll(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    refresh();
    m_holder = WorkHolders::Register({QStringLiteral("the Default Assumption window"), WorkHolders::kWork, {},
                                      [this] { close(); }, {},
                                      // The name is stored before the work is saved.
                                      [this] {
                                          m_editor->StoreName(m_name->text());
                                          return true;
                                      }});
}

// Defined here, where clsAssumptionEditor is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmAssumption::~frmAssumption() = default;

frmAssumption* frmAssumption::Open(const std::shared_ptr<repAssumption>& assumption,
                                   std::function<void(const repAssumption&)> ended, QWidget* parent)
{
    // One editor at a time: the panel's changes go to the initial-
    // configuration mode, which is the program's, not an editor's. The open
    // editor of the same assumption comes to the front; another one ends
    // first (keeping what was edited, as Close does).
    static QPointer<frmAssumption> open;
    // The QPointer turns null once the window is deleted. A closed window is deleted only later,
    // so the visibility test keeps one that has closed but still exists from being reused.
    if (open && open->isVisible()) {
        if (open->Editor().Assumption() == assumption) {
            open->raise();
            open->activateWindow();
            return open;
        }
        // close() runs closeEvent before it returns, so the old editor has ended before the new
        // one is built below.
        open->close();
    }
    auto editor = std::make_unique<clsAssumptionEditor>(assumption, std::move(ended));
    auto* window = new frmAssumption(std::move(editor), parent);
    open = window;
    window->show();
    SetTopMost(window, true);
    return window;
}

void frmAssumption::refresh()
{
    m_lines->clear();
    m_lines->addItems(m_editor->Lines());
}

void frmAssumption::closeEvent(QCloseEvent* event)
{
    // Close and the close box alike store the name and end the editor.
    if (m_section)
        m_section->close();
    // The section dialog goes first because its callbacks and its section belong to this editor.
    m_editor->Close(m_name->text());
    // The holder's callbacks capture this window, and WA_DeleteOnClose deletes it only later;
    // dropping the registration now keeps a command from calling a window that has already ended.
    m_holder.Reset();
    event->accept();
}

} // namespace korrin
