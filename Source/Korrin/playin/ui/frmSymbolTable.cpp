#include "frmSymbolTable.h"

#include "WorkTie.h"
#include "application/ui/DialogRunner.h"
#include "model/repVariable.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korrin {

frmSymbolTable::frmSymbolTable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbolTable"));
    setWindowTitle(QStringLiteral("Symbol Table"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // The column heads stand over the fixed-pitch columns of the rows.
    m_heads = new QLabel(this);
    m_heads->setObjectName(QStringLiteral("lblHeads"));
    m_heads->setFont(fixed);
    m_heads->setText(m_list.AlignedHeads());
    QLabel* heads = m_heads;
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("List1"));
    m_rows->setFont(fixed);
    m_rows->setMinimumSize(QFontMetrics(fixed).horizontalAdvance(heads->text()) + 40, 200);
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("txtID"));
    m_id->setEnabled(false);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("txtValue"));
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("cmdApply"));
    m_apply->setDefault(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->hide();
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_purge = new QPushButton(QStringLiteral("Purge"), this);
    m_purge->setObjectName(QStringLiteral("cmdPurge"));
    m_purge->setToolTip(QStringLiteral("Delete unused variables"));

    auto* edits = new QHBoxLayout;
    for (auto [caption, box] : {std::pair{"ID", m_id}, std::pair{"Name", m_name}, std::pair{"Value", m_value}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        edits->addWidget(label);
        edits->addWidget(box, 1);
        m_editHeads << label;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_purge);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heads);
    layout->addWidget(m_rows, 1);
    layout->addLayout(edits);
    layout->addLayout(buttons);

    connect(m_rows, &QListWidget::itemClicked, this, [this] { clickRow(m_rows->currentRow()); });
    connect(m_rows, &QListWidget::itemDoubleClicked, this, [this] {
        clickRow(m_rows->currentRow());
        if (m_selectMode)
            accept();
        else
            hide();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_edited && m_list.Apply(*m_edited, m_name->text(), m_value->text()))
            fill();
    });
    connect(m_purge, &QPushButton::clicked, this, [this] {
        m_list.Purge();
        fill();
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // It ends with a work that is replaced; over a change within the work
    // (a type renamed, a chart deleted, a message recorded, a step played)
    // it lists the variables as they now stand, the variable chosen kept
    // (fill). A notice that changed no row draws nothing.
    ReadsWorkAfresh(*this, [this] {
        if (!isVisible())
            return;
        if (m_list.Refill())
            fill();
    });
}

frmSymbolTable::~frmSymbolTable() = default;

void frmSymbolTable::ShowSymbolTable()
{
    m_list.Refill();
    fill();
}

void frmSymbolTable::SetSelectVarMode()
{
    for (QWidget* w : {static_cast<QWidget*>(m_id), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_value),
                       static_cast<QWidget*>(m_apply), static_cast<QWidget*>(m_close)})
        w->hide();
    for (QWidget* head : m_editHeads)
        head->hide();
    m_ok->show();
    m_apply->setDefault(false);
    m_ok->setDefault(true);
    m_selectMode = true;
    ShowSymbolTable();
}

bool frmSymbolTable::TakeTypedInput()
{
    if (m_selectMode || !m_edited || !(m_name->isModified() || m_value->isModified()))
        return true;
    if (m_name->text() == m_edited->Name() && m_value->text() == m_edited->Value())
        return true;
    if (!m_list.Apply(*m_edited, m_name->text(), m_value->text()))
        return false;
    fill();
    return true;
}

void frmSymbolTable::hideEvent(QHideEvent* event)
{
    // Hidden by the program (Close, the close box, the end of the work),
    // not by the window system minimising it with the main window.
    if (!m_selectMode && !event->spontaneous()) {
        m_edited.reset();
        for (QLineEdit* box : {m_id, m_name, m_value})
            box->clear();
    }
    QDialog::hideEvent(event);
}

void frmSymbolTable::fill()
{
    // Rows that read as before stay as they are; as many rows as before are
    // rewritten in place, only where they differ.
    const QStringList aligned = m_list.AlignedRows();
    if (m_rows->count() == aligned.size()) {
        for (int i = 0; i < aligned.size(); ++i)
            if (QListWidgetItem* item = m_rows->item(i); item->text() != aligned.at(i))
                item->setText(aligned.at(i));
    } else {
        m_rows->clear();
        m_rows->addItems(aligned);
    }
    // The row highlighted is the variable chosen, wherever it now stands;
    // one no longer listed is let go of, its boxes emptied, so that Apply
    // never changes a variable the list does not show chosen.
    const std::shared_ptr<repVariable>& chosen = m_selectMode ? m_selected : m_edited;
    const int row = chosen ? m_list.RowOf(*chosen) : -1;
    if (row >= 0) {
        m_rows->setCurrentRow(row);
    } else {
        m_rows->setCurrentRow(-1);
        m_rows->clearSelection();
        if (m_selectMode) {
            m_selected.reset();
        } else if (m_edited) {
            m_edited.reset();
            for (QLineEdit* box : {m_id, m_name, m_value})
                box->clear();
        }
    }
    m_heads->setText(m_list.AlignedHeads());
    // The list is as wide as its widest row, as far as the screen allows:
    // in the fixed-pitch font, the row of the most characters.
    const QFontMetrics metrics(m_rows->font());
    qsizetype longest = -1;
    for (qsizetype i = 0; i < aligned.size(); ++i)
        if (longest < 0 || aligned.at(i).size() > aligned.at(longest).size())
            longest = i;
    int widest = metrics.horizontalAdvance(m_heads->text());
    if (longest >= 0)
        widest = std::max(widest, metrics.horizontalAdvance(aligned.at(longest)));
    m_rows->setMinimumWidth(std::min(widest + 40, 1200));
}

void frmSymbolTable::clickRow(int row)
{
    // A row whose chart or variable is gone selects nothing.
    const auto variable = m_list.VariableAt(row);
    if (m_selectMode) {
        m_selected = variable;
        return;
    }
    m_edited = variable;
    m_id->setText(variable ? QString::number(variable->ID()) : QString());
    m_name->setText(variable ? variable->Name() : QString());
    m_value->setText(variable ? variable->Value() : QString());
}

std::shared_ptr<repVariable> frmSymbolTable::PickVariable(const repLSC* chart, QWidget* parent)
{
    frmSymbolTable window(parent);
    window.SetLSCFilter(chart);
    window.SetSelectVarMode();
    DialogRunner::Exec(window);
    return window.GetSelectedVar();
}

} // namespace korrin
