/*
 * Offers the two ways on from an open if or else part and passes both to mgrSequenceMgr, keeping
 * no construct of its own. UpdateDisplay sets the title and the buttons for the construct it is
 * given. The close box runs the same path as END IF, and the window itself goes only through
 * Unload.
 */
#include "frmCondAssistant.h"

#include "model/ElementKinds.h"
#include "model/repSubLSC.h"
#include "playin/mgrSequenceMgr.h"

#include "TitleBar.h"
#include "TopMost.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korrin {

namespace {

// The narrowest the window is, whatever its title.
constexpr int kCondAssistantLeastWidth = 260;

} // namespace

frmCondAssistant::frmCondAssistant(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmCondAssistant"));
    setMinimumWidth(kCondAssistantLeastWidth);
    auto* frame = new QGroupBox(QStringLiteral("If ... Then ... Else ..."), this);
    frame->setObjectName(QStringLiteral("fraIfThen"));
    m_else = new QPushButton(QStringLiteral("Specify the ELSE part"), frame);
    m_else->setObjectName(QStringLiteral("cmdElse"));
    m_endIf = new QPushButton(QStringLiteral("END IF"), frame);
    m_endIf->setObjectName(QStringLiteral("cmdEndIf"));
    auto* buttons = new QVBoxLayout(frame);
    buttons->addWidget(m_else);
    buttons->addWidget(m_endIf);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    connect(m_else, &QPushButton::clicked, this, [] { Singletons::Get<mgrSequenceMgr>().InsertIfElse(); });
    connect(m_endIf, &QPushButton::clicked, this, &frmCondAssistant::endIf);
}

void frmCondAssistant::UpdateDisplay(const std::shared_ptr<repSubLSC>& construct, int level)
{
    // The title is set first, since the width below is measured from it.
    setWindowTitle(QStringLiteral("Condition Assistant - Level: %1").arg(level));
    // Wide enough for the window manager to show the whole title.
    setMinimumWidth(std::max(kCondAssistantLeastWidth, TitleBarWidth(windowTitle())));
    // An else part cannot take another else, so the button is off there; with no construct given
    // it stays on.
    m_else->setEnabled(!construct || construct->ElemKind() != ElementKind::Else);
}

void frmCondAssistant::ShowOnTop()
{
    show();
    SetTopMost(this, true);
}

void frmCondAssistant::Unload()
{
    // From here on closeEvent lets a close through instead of ending a construct again.
    m_unloading = true;
    hide();
    deleteLater();
}

void frmCondAssistant::endIf()
{
    Singletons::Get<mgrSequenceMgr>().EndIfThen();
}

void frmCondAssistant::closeEvent(QCloseEvent* event)
{
    if (!m_unloading) {
        // The close box ends the construct; the stack then unloads us.
        event->ignore();
        // The event is ignored first, so the window stays until the manager's side calls Unload.
        endIf();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace korrin
