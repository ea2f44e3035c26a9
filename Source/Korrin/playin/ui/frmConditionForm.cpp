/*
 * Puts a clsConditionEditor on screen: each click is passed to the editor at once, and Refresh
 * reads the sections, the temperature and the state of OK back from it. The editor drives the
 * window through the IConditionEditorView methods, which also open the section dialog and close
 * the view. The form holds the editor by plain pointer and does not own it, so the editor must
 * outlive the form's use of it. Closing the window by its close box cancels the editor, while
 * CloseView ends the window without cancelling.
 */
#include "frmConditionForm.h"
#include "application/ui/DialogLayout.h"

#include "dlgCondSection.h"

#include "model/repCondition.h"
#include "playin/clsCondSectionEdit.h"

#include "TopMost.h"
#include "core/ui/NewWindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

// The legend beside Hot and Cold: a solid red line, three dotted blue dashes.
QFrame* legend(const QString& name, const QString& style, QWidget* parent)
{
    // The fixed size keeps the layout from stretching the sample; the style sheet alone draws the
    // line.
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFixedSize(40, 4);
    line->setStyleSheet(style);
    return line;
}

} // namespace

frmConditionForm::frmConditionForm(clsConditionEditor& editor, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_editor(&editor)
{
    setObjectName(QStringLiteral("frmConditionForm"));
    setWindowTitle(QStringLiteral("Condition Form"));

    auto* temperature = new QGroupBox(QStringLiteral("Temperature:"), this);
    temperature->setObjectName(QStringLiteral("framTemp"));
    m_hot = new QRadioButton(QStringLiteral("Hot"), temperature);
    m_hot->setObjectName(QStringLiteral("optionHot"));
    m_cold = new QRadioButton(QStringLiteral("Cold"), temperature);
    m_cold->setObjectName(QStringLiteral("optionCold"));
    auto* temps = new QGridLayout(temperature);
    temps->addWidget(m_hot, 0, 0);
    temps->addWidget(legend(QStringLiteral("lineHot"), QStringLiteral("background: red;"), temperature), 0, 1);
    temps->addWidget(m_cold, 1, 0);
    temps->addWidget(legend(QStringLiteral("lineCold"),
                            QStringLiteral("border-top: 3px dotted blue; background: transparent;"), temperature),
                     1, 1);
    temps->setColumnStretch(2, 1);

    m_symbolic = new QCheckBox(QStringLiteral("Symbolic"), this);
    m_symbolic->setObjectName(QStringLiteral("chkSymbolic"));

    auto* frame = new QGroupBox(QStringLiteral("Condition Expression"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("lstExpr"));
    m_list->setToolTip(QStringLiteral("Double click a section to edit."));
    m_new = new QPushButton(QStringLiteral("New..."), frame);
    m_new->setObjectName(QStringLiteral("cmdNewSect"));
    m_delete = new QPushButton(QStringLiteral("Delete"), frame);
    m_delete->setObjectName(QStringLiteral("cmdDelSect"));
    auto* sectionButtons = new QHBoxLayout;
    sectionButtons->addWidget(m_new);
    sectionButtons->addWidget(m_delete);
    sectionButtons->addStretch();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_list, 1);
    frameLayout->addLayout(sectionButtons);

    m_assumption = new QCheckBox(QStringLiteral("Evaluate using default assumption"), this);
    m_assumption->setObjectName(QStringLiteral("chkAssumption"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    m_missing = new QLabel(MissingText(), this);
    m_missing->setObjectName(QStringLiteral("lblMissing"));
    m_missing->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(temperature);
    top->addWidget(m_symbolic, 0, Qt::AlignTop);
    top->addStretch();
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addWidget(m_missing);
    layout->addWidget(m_assumption);
    layout->addLayout(buttons);
    resize(420, 360);

    // The boxes take the editor's state before any signal is connected, so the form opens showing
    // what the editor already holds.
    m_hot->setChecked(editor.Hot());
    m_cold->setChecked(!editor.Hot());
    m_symbolic->setChecked(editor.Symbolic());
    m_assumption->setChecked(editor.UseAssumption());

    // These use clicked, which setChecked does not emit, so Refresh can set the buttons without
    // writing back to the editor.
    connect(m_hot, &QRadioButton::clicked, this, [this] { m_editor->SetHot(true); });
    connect(m_cold, &QRadioButton::clicked, this, [this] { m_editor->SetHot(false); });
    connect(m_symbolic, &QCheckBox::clicked, this, [this](bool on) { m_editor->SetSymbolic(on); });
    connect(m_assumption, &QCheckBox::clicked, this, [this](bool on) { m_editor->SetUseAssumption(on); });
    connect(m_new, &QPushButton::clicked, this, [this] { m_editor->NewSection(); });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // List rows count from 0 and the editor's sections from 1: the first row, 0, becomes
        // section 1. With no current row the list gives -1 and nothing is deleted.
        if (m_list->currentRow() >= 0)
            m_editor->DeleteSection(m_list->currentRow() + 1);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // The same shift as for Delete: a double click on row 2 edits section 3.
        if (m_list->currentRow() >= 0)
            m_editor->EditSection(m_list->currentRow() + 1);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { m_editor->Ok(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_editor->Cancel(); });

    // Fills the list and settles OK and the hint line before the window is placed and shown.
    Refresh();
    // Clear of the chart whose condition it edits, which the user reads.
    PlaceNewWindowClearOfCharts(*this, QStringLiteral("ConditionForm"));
    show();
    // Comes after show(), as in the other windows here that are kept on top.
    SetTopMost(this, true);
}

frmConditionForm::~frmConditionForm() = default;

QString frmConditionForm::MissingText()
{
    return QStringLiteral("OK needs a section on an object: change a value on the panel, or right-click a control "
                          "of the panel, an internal object or the clock and choose one of its properties.");
}

void frmConditionForm::Refresh()
{
    // The current row is noted before clear() loses it, and is restored by position, not by text.
    // With row 2 current and only two sections left, 2 is not below 2 and no row is restored; with
    // three left, row 2 is current again.
    const int row = m_list->currentRow();
    m_list->clear();
    m_list->addItems(m_editor->Labels());
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
    // OK and the hint line follow the same answer, so the hint shows exactly while OK is disabled.
    const bool complete = m_editor->OkEnabled();
    m_ok->setEnabled(complete);
    m_missing->setVisible(!complete);
    m_hot->setChecked(m_editor->Hot());
    m_cold->setChecked(!m_editor->Hot());
}

void frmConditionForm::OpenSectionDialog()
{
    clsCondSectionEdit* edit = m_editor->SectionEdit();
    // Without a section being edited there is nothing to show, and the dialog needs a section to
    // refer to.
    if (!edit)
        return;
    // The callbacks capture the editor itself rather than the form, so they do not go through a
    // member of this window.
    clsConditionEditor* editor = m_editor;
    // The dialog is given the condition's root chart, and SectionOk's answer goes back to it. The
    // QPointer turns null when the dialog is deleted, which the other methods test before using
    // it.
    m_section = new dlgCondSection(
        *edit, editor->Condition()->RootLSC(), [editor] { return editor->SectionOk(); },
        [editor] { editor->SectionCancel(); }, this);
    m_section->show();
    SetTopMost(m_section, true);
}

void frmConditionForm::BringSectionDialogForward()
{
    if (m_section) {
        m_section->raise();
        m_section->activateWindow();
    }
}

void frmConditionForm::BringForward()
{
    raise();
    activateWindow();
}

void frmConditionForm::CloseView()
{
    // Set before anything closes, so that a close event reaching the form from here on does not
    // call Cancel on an editor that is already ending.
    m_closing = true;
    if (m_section)
        m_section->close();
    hide();
    // Deletion waits for the event loop, so a call that comes from one of the form's own button
    // handlers can still return into a living object.
    deleteLater();
}

void frmConditionForm::closeEvent(QCloseEvent* event)
{
    // The close box means Cancel: condition mode ends with the window.
    if (!m_closing) {
        // Set before Cancel, so that a close arriving while Cancel runs does not cancel a second
        // time.
        m_closing = true;
        m_editor->Cancel();
    }
    QWidget::closeEvent(event);
}

} // namespace korrin
