/*
 * Builds a dialog that shows one instance and lets the user switch it between universal and
 * existential. Edit() makes the dialog, loads it through SetInstance() and runs it modally.
 * SetInstance() keeps a shared reference to the instance and copies its state into the widgets, so
 * the model is untouched while the user decides. Only ok() writes back, and only the
 * quantification; Cancel goes straight to QDialog::reject.
 */
#include "dlgInstance.h"
#include "application/ui/DialogLayout.h"

#include "TemperatureSample.h"

#include "application/ui/DialogRunner.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

dlgInstance::dlgInstance(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInstance"));
    setWindowTitle(QStringLiteral("Instance Properties"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_txtID = new QLineEdit(this);
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setEnabled(false);
    m_symbolic = new QCheckBox(QStringLiteral("Symbolic"), this);
    m_symbolic->setObjectName(QStringLiteral("chkSymbolic"));
    m_symbolic->setEnabled(false);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("ID:"), this));
    head->addWidget(m_txtID);
    head->addSpacing(12);
    head->addWidget(m_symbolic);
    head->addStretch();

    auto* quantification = new QGroupBox(QStringLiteral("Quantification"), this);
    quantification->setObjectName(QStringLiteral("fraQuantification"));
    m_univ = new QRadioButton(QStringLiteral("Universal"), quantification);
    m_univ->setObjectName(QStringLiteral("optUniv"));
    m_exist = new QRadioButton(QStringLiteral("Existential"), quantification);
    m_exist->setObjectName(QStringLiteral("optExist"));
    auto* grid = new QGridLayout(quantification);
    grid->addWidget(m_univ, 0, 0);
    grid->addWidget(new TemperatureSample(QStringLiteral("lineUniv"), 0, quantification), 0, 1);
    grid->addWidget(m_exist, 1, 0);
    grid->addWidget(new TemperatureSample(QStringLiteral("lineExist"), 2, quantification), 1, 1);
    // The empty third column takes the spare width, which keeps the line samples next to their
    // buttons.
    grid->setColumnStretch(2, 1);

    auto* expression = new QGroupBox(QStringLiteral("Binding Expression"), this);
    expression->setObjectName(QStringLiteral("fraBindingExpression"));
    m_expr = new QListWidget(expression);
    m_expr->setObjectName(QStringLiteral("lstExpr"));
    m_expr->setToolTip(QStringLiteral("Double click a section to edit."));
    auto* expressionLayout = new QVBoxLayout(expression);
    expressionLayout->addWidget(m_expr);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = dialog_layout::ButtonRow({ok, cancel});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(quantification);
    layout->addWidget(expression, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &dlgInstance::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

dlgInstance::~dlgInstance() = default;

void dlgInstance::SetInstance(const std::shared_ptr<repInstance>& instance)
{
    // A null instance empties the section list and leaves the other fields as they were; ok() then
    // closes without writing.
    m_instance = instance;
    m_expr->clear();
    if (!instance)
        return;
    m_txtID->setText(instance->IDText());
    const bool symbolic = instance->Symbolic();
    m_symbolic->setChecked(symbolic);
    // A non-symbolic instance still shows its quantification, but neither button can be clicked,
    // so ok() writes back the value loaded here.
    m_univ->setEnabled(symbolic);
    m_exist->setEnabled(symbolic);
    // Any value other than kUniversal shows as Existential and is written as kExistential on OK.
    const bool universal = instance->Quantification() == repInstance::kUniversal;
    m_univ->setChecked(universal);
    m_exist->setChecked(!universal);
    const auto condition = instance->BindingCondition();
    const auto sections = condition ? condition->Expression() : nullptr;
    // Sections are numbered from 1: with three of them s runs 1, 2, 3. Without a condition or an
    // expression, sections is null, the loop does not start and the list stays empty. A null
    // section is passed over.
    for (int s = 1; sections && s <= sections->Sections(); ++s) {
        if (const auto section = sections->Section(s))
            m_expr->addItem(section->Label(true));
    }
}

void dlgInstance::ok()
{
    // Both buttons have the same parent and so exclude each other, which makes it enough to ask
    // the Universal one.
    if (m_instance)
        m_instance->SetQuantification(m_univ->isChecked() ? repInstance::kUniversal : repInstance::kExistential);
    accept();
}

void dlgInstance::Edit(const std::shared_ptr<repInstance>& instance, QWidget* parent)
{
    dlgInstance dialog(parent);
    dialog.SetInstance(instance);
    DialogRunner::Exec(dialog);
}

} // namespace korrin
