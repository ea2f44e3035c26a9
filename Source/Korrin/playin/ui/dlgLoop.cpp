/*
 * Shows a loop or subchart and writes a changed iteration count back to a loop. ShowProperties()
 * loads a dialog through SetSubLSC() and runs it modally; ok() checks the count, stores it and
 * then notifies the chart. The construct is held in m_construct from loading until OK or Cancel
 * drops it.
 */
#include "dlgLoop.h"
#include "application/ui/DialogLayout.h"

#include "LoopChoice.h"

#include "application/ui/DialogRunner.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "playin/LoopCount.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

dlgLoop::dlgLoop(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgLoop"));
    setWindowTitle(QStringLiteral("Loop Properties"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("txtID"));
    m_id->setEnabled(false);
    m_choice = new LoopChoice(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* idRow = new QFormLayout;
    idRow->addRow(QStringLiteral("ID:"), m_id);
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(idRow);
    layout->addWidget(m_choice);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &dlgLoop::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_construct.reset();
        reject();
    });
}

void dlgLoop::SetSubLSC(const std::shared_ptr<repSubLSC>& construct)
{
    m_construct = construct;
    if (!construct)
        return;
    m_id->setText(QString::number(construct->ID()));
    m_choice->Show(construct->LoopTimes());
    const bool subchart = construct->IsSubchart();
    // A subchart has no count to edit here. With OK hidden as well, its count cannot be written
    // from this dialog.
    m_choice->setVisible(!subchart);
    m_ok->setVisible(!subchart);
    setWindowTitle(subchart ? QStringLiteral("Subchart Properties") : QStringLiteral("Loop Properties"));
}

void dlgLoop::ok()
{
    if (m_construct) {
        // Read once, so the text that is checked is also the text that is stored. Only a fixed
        // count needs the check; the other choices go through as they are.
        const QString count = m_choice->Count();
        // A refused count leaves the dialog open on it for correction.
        if (m_choice->FixedChosen() && !loop_count::AcceptFixedCount(m_construct->RootLSC(), count)) {
            // Selecting the whole text lets the next keystroke replace the refused count.
            m_choice->Text()->setFocus();
            m_choice->Text()->selectAll();
            return;
        }
        m_construct->SetLoopTimes(count);
        // Notified after the count is stored, so that listeners see the new value. A construct
        // without a chart is still changed, just not announced.
        if (repLSC* chart = m_construct->RootLSC())
            chart->NotifyLSCUpdated();
    }
    m_construct.reset();
    accept();
}

void dlgLoop::ShowProperties(const std::shared_ptr<repSubLSC>& construct, QWidget* parent)
{
    dlgLoop dialog(parent);
    dialog.SetSubLSC(construct);
    DialogRunner::Exec(dialog);
}

} // namespace korrin
