/*
 * Lets the user set how often an open loop runs and end it, or just end an open subchart.
 * UpdateDisplay hands over the construct, choiceEdited writes each usable count into it and tells
 * its chart, and endLoop checks the count a last time before mgrSequenceMgr closes the construct.
 * The button and the close box share endLoop; only Unload removes the window.
 */
#include "frmLoopAssistant.h"

#include "LoopChoice.h"

#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "playin/LoopCount.h"
#include "playin/mgrSequenceMgr.h"

#include "TopMost.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

frmLoopAssistant::frmLoopAssistant(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmLoopAssistant"));
    setMinimumWidth(220); // room for the caption
    m_choice = new LoopChoice(this);
    m_end = new QPushButton(QStringLiteral("End Loop"), this);
    m_end->setObjectName(QStringLiteral("cmdEndLoop"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choice);
    layout->addWidget(m_end);
    connect(m_choice, &LoopChoice::Edited, this, &frmLoopAssistant::choiceEdited);
    connect(m_end, &QPushButton::clicked, this, &frmLoopAssistant::endLoop);
}

void frmLoopAssistant::UpdateDisplay(const std::shared_ptr<repSubLSC>& construct, int level)
{
    // The loop title comes first because SetSubLSC replaces it for a subchart.
    setWindowTitle(QStringLiteral("Loop: %1").arg(level));
    SetSubLSC(construct);
}

void frmLoopAssistant::SetSubLSC(const std::shared_ptr<repSubLSC>& construct)
{
    m_construct = construct;
    // A null construct is still stored, which makes later edits do nothing, but the window keeps
    // its last look.
    if (!construct)
        return;
    m_choice->Show(construct->LoopTimes());
    const bool subchart = construct->IsSubchart();
    m_choice->setVisible(!subchart);
    if (subchart) {
        setWindowTitle(QStringLiteral("Subchart"));
        m_end->setText(QStringLiteral("End Subchart"));
    } else {
        m_end->setText(QStringLiteral("End Loop"));
    }
}

void frmLoopAssistant::ShowOnTop()
{
    show();
    SetTopMost(this, true);
}

void frmLoopAssistant::Unload()
{
    m_unloading = true;
    hide();
    deleteLater();
}

void frmLoopAssistant::choiceEdited()
{
    if (!m_construct || m_construct->IsSubchart())
        return;
    // A number no loop can run is not written: the loop keeps the last
    // count it could run, and "End Loop" refuses the text in the box.
    const QString count = m_choice->Count();
    // With a fixed count chosen, 40000 lies above 32767 and returns here, while 12 goes on and is
    // written.
    if (m_choice->FixedChosen() && !loop_count::InRange(count))
        return;
    m_construct->SetLoopTimes(count);
    if (repLSC* chart = m_construct->RootLSC())
        chart->NotifyLSCUpdated();
}

bool frmLoopAssistant::endLoop()
{
    if (m_construct) {
        // A subchart runs once, whatever the hidden choice holds.
        const QString count = m_construct->IsSubchart() ? QStringLiteral("1") : m_choice->Count();
        if (m_choice->FixedChosen() && !m_construct->IsSubchart()
            && !loop_count::AcceptFixedCount(m_construct->RootLSC(), count)) {
            // The refused text is selected, so typing replaces it; the construct stays open.
            m_choice->Text()->setFocus();
            m_choice->Text()->selectAll();
            return false;
        }
        m_construct->SetLoopTimes(count);
    }
    // The construct is let go and the window hidden before the manager acts, so whatever EndLoop
    // does to this window comes after and is not undone here.
    m_construct.reset();
    hide();
    Singletons::Get<mgrSequenceMgr>().EndLoop();
    return true;
}

void frmLoopAssistant::closeEvent(QCloseEvent* event)
{
    if (!m_unloading) {
        // The close box ends the construct as "End Loop" does.
        event->ignore();
        endLoop();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace korrin
