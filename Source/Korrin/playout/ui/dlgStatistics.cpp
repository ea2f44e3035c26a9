/*
 * Shows the figures of a mgrStatisticsMgr in read-only boxes on two tabs. The constructor builds
 * both pages and then calls SetData, which copies the figures into the boxes as text, so a later
 * change in the manager does not show by itself. Only reset reads the manager again, and only for
 * the two execution figures. Present runs the dialog modally, and Install registers Present with
 * the manager.
 */
#include "dlgStatistics.h"

#include "playout/mgrStatisticsMgr.h"

#include "application/ui/DialogRunner.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korrin {

namespace {

// Read-only and not disabled, so the user can still select and copy a number.
QLineEdit* lockedBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(90);
    return box;
}

} // namespace

// Keeps a reference to the manager for reset, so the manager has to outlive the dialog.
dlgStatistics::dlgStatistics(mgrStatisticsMgr& manager, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_manager(manager)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Korrin Statistics"));
    setObjectName(QStringLiteral("dlgStatistics"));
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    // Made without a parent: addTab below hands the page to the tab widget, which then owns it.
    auto* specification = new QWidget;
    auto* specColumn = new QVBoxLayout(specification);
    auto* size = new QGroupBox(QStringLiteral("Specification Size"), specification);
    auto* sizeRows = new QFormLayout(size);
    m_txtUCs = lockedBox("txtUCs", size);
    m_txtUnivs = lockedBox("txtUnivs", size);
    m_txtExists = lockedBox("txtExists", size);
    m_txtMsgs = lockedBox("txtMsgs", size);
    m_txtAsmts = lockedBox("txtAsmts", size);
    m_txtConds = lockedBox("txtConds", size);
    m_txtLoops = lockedBox("txtLoops", size);
    sizeRows->addRow(QStringLiteral("Use Cases:"), m_txtUCs);
    sizeRows->addRow(QStringLiteral("Universal LSCs:"), m_txtUnivs);
    sizeRows->addRow(QStringLiteral("Existential LSCs:"), m_txtExists);
    sizeRows->addRow(QStringLiteral("Messages:"), m_txtMsgs);
    sizeRows->addRow(QStringLiteral("Assignments:"), m_txtAsmts);
    sizeRows->addRow(QStringLiteral("Conditions:"), m_txtConds);
    sizeRows->addRow(QStringLiteral("Loops:"), m_txtLoops);
    specColumn->addWidget(size);
    specColumn->addStretch(1);

    auto* execution = new QWidget;
    auto* execColumn = new QVBoxLayout(execution);
    auto* execRows = new QFormLayout;
    m_txtMaxActive = lockedBox("txtMaxActive", execution);
    m_txtLongStep = lockedBox("txtLongStep", execution);
    execRows->addRow(QStringLiteral("Maximum number of currently active LSCs:"), m_txtMaxActive);
    execRows->addRow(QStringLiteral("Maximal number of steps in a Super-Step:"), m_txtLongStep);
    execColumn->addLayout(execRows);
    m_cmdReset = new QPushButton(QStringLiteral("Reset Execution Statistics"), execution);
    m_cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // Keeps Enter from clearing the figures when the button has the focus; Enter goes to Close
    // instead.
    m_cmdReset->setAutoDefault(false);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(m_cmdReset);
    resetRow->addStretch(1);
    execColumn->addLayout(resetRow);
    execColumn->addStretch(1);

    m_tabs->addTab(specification, QStringLiteral("Specification"));
    m_tabs->addTab(execution, QStringLiteral("Execution"));
    // Tabs count from 0 in the order they were added, so 1 is "Execution". Adding a page before it
    // would need a new index here.
    m_tabs->setCurrentIndex(1);

    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdClose);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(buttons);

    connect(m_cmdReset, &QPushButton::clicked, this, &dlgStatistics::reset);
    connect(m_cmdClose, &QPushButton::clicked, this, &dlgStatistics::accept);
    // Has to stay after the building of both pages, since SetData writes to all nine boxes.
    SetData(m_manager.Data());
}

// The table pairs a box with its value, so a new figure needs one more pair here besides its box
// in the constructor.
void dlgStatistics::SetData(const clsStatistics& data)
{
    const std::pair<QLineEdit*, int> values[] = {
        {m_txtUCs, data.UseCases},       {m_txtUnivs, data.Universals},        {m_txtExists, data.Existentials},
        {m_txtMsgs, data.Messages},      {m_txtAsmts, data.Assignments},       {m_txtConds, data.Conditions},
        {m_txtLoops, data.Loops},        {m_txtMaxActive, data.MaxActiveCopies}, {m_txtLongStep, data.LongestSuperStep},
    };
    for (const auto& [box, value] : values)
        box->setText(QString::number(value));
}

// The two boxes are filled from the manager after its reset and not with a fixed zero, so they
// show what it really holds. The specification's figures are left as they were.
void dlgStatistics::reset()
{
    m_manager.ResetExecutionStatistics();
    m_txtMaxActive->setText(QString::number(m_manager.Data().MaxActiveCopies));
    m_txtLongStep->setText(QString::number(m_manager.Data().LongestSuperStep));
}

// Builds a new dialog for every call, so the boxes start from the manager's figures at that
// moment.
void dlgStatistics::Present(mgrStatisticsMgr& manager)
{
    dlgStatistics dialog(manager);
    DialogRunner::Exec(dialog);
}

// The manager gets a plain function to call, so it holds no dialog between two openings.
void dlgStatistics::Install()
{
    mgrStatisticsMgr::SetDialog(&dlgStatistics::Present);
}

} // namespace korrin
