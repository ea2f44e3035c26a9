/*
 * Asks for the quantification and binding property of an instance and returns both from Ask(), or
 * nothing when the user backs out. SetInstance() must fill the controls before the dialog is
 * shown, since next() answers from the class stored there. The answers are written to the members
 * only when next() accepts the choice; until then m_canceled stays true, so closing the dialog in
 * another way counts as cancelling. List rows count from 0 and class properties from 1, and both
 * methods convert between them.
 */
#include "wizSymbolicInstance.h"

#include "TemperatureSample.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repProperty.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

wizSymbolicInstance::wizSymbolicInstance(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wizSymbolicInstance"));
    setWindowTitle(QStringLiteral("Symbolic Instance Wizard"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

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
    grid->setColumnStretch(2, 1);
    m_exist->setChecked(true);

    auto* binding = new QGroupBox(QStringLiteral("Binding Property"), this);
    binding->setObjectName(QStringLiteral("fraBindingProperty"));
    m_props = new QListWidget(binding);
    m_props->setObjectName(QStringLiteral("lstProps"));
    auto* bindingLayout = new QVBoxLayout(binding);
    bindingLayout->addWidget(m_props);

    auto* next = new QPushButton(QStringLiteral("Next >>"), this);
    next->setObjectName(QStringLiteral("cmdNext"));
    next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = dialog_layout::ButtonRow({next, cancel});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quantification);
    layout->addWidget(binding, 1);
    layout->addLayout(buttons);

    // Next is not tied to accept(): next() hides the dialog itself once the choice is valid. A
    // double click on a property does the same as the button, including its checks.
    connect(next, &QPushButton::clicked, this, &wizSymbolicInstance::next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_props, &QListWidget::itemDoubleClicked, this, &wizSymbolicInstance::next);
}

wizSymbolicInstance::~wizSymbolicInstance() = default;

void wizSymbolicInstance::SetInstance(const std::shared_ptr<repInstance>& instance)
{
    m_instance = instance;
    m_class = instance ? instance->ObjectClass() : nullptr;
    const bool universal = instance && instance->Quantification() == repInstance::kUniversal;
    // One of the two calls passes true and thereby unchecks the other button; an exclusive radio
    // button that is checked ignores setChecked(false). Without an instance Existential is shown.
    m_univ->setChecked(universal);
    m_exist->setChecked(!universal);
    m_props->clear();
    if (!m_class)
        return;
    for (int i = 1; i <= m_class->Properties(); ++i) {
        const auto property = m_class->AppProperty(i);
        // A missing property still gets an empty row, so that row n stays property n + 1; next()
        // refuses such a row.
        m_props->addItem(property ? property->Name() : QString());
    }
    if (m_props->count() == 0)
        return;
    int row = 0;
    // The property of the first binding section, found by its ID among the
    // class's properties (not by taking the ID as a place in the list).
    const auto condition = instance->BindingCondition();
    const auto expression = condition ? condition->Expression() : nullptr;
    const auto section = expression && expression->Sections() > 0 ? expression->Section(1) : nullptr;
    // With no condition, section or match, row 0 stays selected. If the bound property is the
    // third of the class, i is 3 and row 2 is selected, which next() reads back as AppProperty(3).
    if (const auto bound = section ? section->AppProperty() : nullptr) {
        for (int i = 1; i <= m_class->Properties(); ++i) {
            const auto property = m_class->AppProperty(i);
            if (property && property->ID() == bound->ID()) {
                row = i - 1;
                break;
            }
        }
    }
    m_props->setCurrentRow(row);
}

void wizSymbolicInstance::next()
{
    if (!m_class) {
        Prompts::Warning(QStringLiteral("The instance's object has no class, so it cannot be made symbolic."),
                         dialog_layout::MessageTitle());
        return;
    }
    // currentRow() is -1 when nothing is selected, which the range test turns into a null property
    // and so into the warning below.
    const int row = m_props->currentRow();
    const auto property = row >= 0 && row < m_class->Properties() ? m_class->AppProperty(row + 1) : nullptr;
    if (!property) {
        Prompts::Warning(m_class->Properties() == 0
                             ? QStringLiteral("The class of the instance has no properties to bind it by.")
                             : QStringLiteral("Choose the binding property."),
                         dialog_layout::MessageTitle());
        return;
    }
    m_quantification = m_univ->isChecked() ? repInstance::kUniversal : repInstance::kExistential;
    m_property = property;
    // Cleared before hiding ends the modal run, because Ask() looks at this flag and not at a
    // dialog result code.
    m_canceled = false;
    hide();
}

std::optional<utlSymbolicInstanceHandler::WizardAnswer> wizSymbolicInstance::Ask(repInstance& instance,
                                                                                 QWidget* parent)
{
    wizSymbolicInstance wizard(parent);
    // For an instance that no shared_ptr owns, lock() gives null: the wizard then lists nothing
    // and next() refuses.
    wizard.SetInstance(instance.weak_from_this().lock());
    DialogRunner::Exec(wizard);
    if (wizard.Canceled())
        return std::nullopt;
    return utlSymbolicInstanceHandler::WizardAnswer{wizard.Quantification(), wizard.AppProperty()};
}

} // namespace korrin
