/*
 * Builds a modal form for a proposed chart and carries the user's answers back in two ways: name,
 * ID and mode are written into the chart itself, while the section, anti-scenario and use case
 * choices stay in members that the caller copies. Choose drives the order: construct, SetLSC, run
 * the dialog, then read the members. The radio buttons feed updateVisibility, which hides options
 * that do not apply, and ok() checks the input before it changes the chart or closes the dialog.
 */
#include "dlgSaveRunLSC.h"

#include "PromptService.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "core/Singletons.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "model/repUseCase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

// The line beside a mode: solid for universal (hot), dashed for
// existential (cold).
class SaveRunLineSample : public QWidget {
public:
    SaveRunLineSample(bool dashed, QWidget* parent) : QWidget(parent), m_dashed(dashed)
    {
        setFixedSize(48, 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(palette().color(QPalette::WindowText), 2);
        // The pattern is measured in pen widths, so with a width of 2 the nominal dash is 8 and
        // the gap 6.
        if (m_dashed)
            pen.setDashPattern({4.0, 3.0});
        p.setPen(pen);
        p.drawLine(2, height() / 2, width() - 2, height() / 2);
    }

private:
    bool m_dashed;
};

} // namespace

// The mode buttons stay unchecked here because the mode comes from the chart in SetLSC. Radio
// buttons exclude each other within one parent, so the two group boxes are what keep the mode pair
// and the section pair independent.
dlgSaveRunLSC::dlgSaveRunLSC(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSaveRunLSC"));
    setWindowTitle(QStringLiteral("Save Run As LSC"));

    auto* column = new QVBoxLayout(this);
    auto* head = new QGridLayout();
    auto* nameLabel = new QLabel(QStringLiteral("LSC Name:"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    nameLabel->setBuddy(m_name);
    auto* idLabel = new QLabel(QStringLiteral("ID:"), this);
    idLabel->setObjectName(QStringLiteral("Label3"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("txtID"));
    m_id->setEnabled(false);
    m_id->setMaximumWidth(90);
    head->addWidget(nameLabel, 0, 0);
    head->addWidget(m_name, 0, 1);
    head->addWidget(idLabel, 0, 2);
    head->addWidget(m_id, 0, 3);
    column->addLayout(head);

    auto* choices = new QHBoxLayout();
    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    mode->setObjectName(QStringLiteral("framTemp"));
    auto* modeGrid = new QGridLayout(mode);
    m_universal = new QRadioButton(QStringLiteral("Universal"), mode);
    m_universal->setObjectName(QStringLiteral("optionUniv"));
    m_existential = new QRadioButton(QStringLiteral("Existential"), mode);
    m_existential->setObjectName(QStringLiteral("optionExist"));
    auto* hot = new SaveRunLineSample(false, mode);
    hot->setObjectName(QStringLiteral("lineHot"));
    auto* cold = new SaveRunLineSample(true, mode);
    cold->setObjectName(QStringLiteral("lineCold"));
    modeGrid->addWidget(m_universal, 0, 0);
    modeGrid->addWidget(hot, 0, 1);
    modeGrid->addWidget(m_existential, 1, 0);
    modeGrid->addWidget(cold, 1, 1);
    choices->addWidget(mode);

    m_section = new QGroupBox(QStringLiteral("Section"), this);
    m_section->setObjectName(QStringLiteral("framSection"));
    auto* sectionColumn = new QVBoxLayout(m_section);
    m_pre = new QRadioButton(QStringLiteral("Prechart"), m_section);
    m_pre->setObjectName(QStringLiteral("optPre"));
    m_pre->setChecked(true);
    m_main = new QRadioButton(QStringLiteral("Main chart"), m_section);
    m_main->setObjectName(QStringLiteral("optMain"));
    sectionColumn->addWidget(m_pre);
    sectionColumn->addWidget(m_main);
    choices->addWidget(m_section);
    column->addLayout(choices);

    m_anti = new QCheckBox(QStringLiteral("Anti-Scenario"), this);
    m_anti->setObjectName(QStringLiteral("chkAnti"));
    m_anti->setChecked(true);
    column->addWidget(m_anti);

    auto* attached = new QGroupBox(QStringLiteral("Attached to UseCase:"), this);
    attached->setObjectName(QStringLiteral("Frame1"));
    auto* attachedColumn = new QVBoxLayout(attached);
    m_useCases = new QListWidget(attached);
    m_useCases->setObjectName(QStringLiteral("lstUC"));
    m_useCases->setMinimumHeight(90);
    attachedColumn->addWidget(m_useCases);
    column->addWidget(attached, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    QPushButton* cancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    column->addWidget(buttons);

    // OK goes through ok() rather than straight to accept(), so failed input can keep the dialog
    // open.
    connect(okButton, &QPushButton::clicked, this, &dlgSaveRunLSC::ok);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        m_canceled = true;
        reject();
    });
    // A change within a pair toggles both buttons, so the slot runs twice; it only reads the
    // current state, so the repeat does no harm.
    for (QRadioButton* option : {m_universal, m_existential, m_pre, m_main})
        connect(option, &QRadioButton::toggled, this, &dlgSaveRunLSC::updateVisibility);
}

// Only a plain pointer is kept and ok() writes through it, so the chart must outlive the dialog's
// use.
void dlgSaveRunLSC::SetLSC(repLSC& lsc)
{
    m_lsc = &lsc;
    m_name->setText(lsc.Name());
    m_id->setText(lsc.ID());
    if (lsc.Mode() == repLSC::kUniversal)
        m_universal->setChecked(true);
    else
        m_existential->setChecked(true);
    // Called directly because setChecked signals nothing when the button already has that state.
    updateVisibility();
    m_useCases->clear();
    const auto spec = Singletons::Get<repRepository>().Specification();
    // Use cases count from 1 and list rows from 0; ok() relies on this order to turn a row back
    // into a use case.
    for (int i = 1; i <= spec->UseCases(); ++i)
        m_useCases->addItem(spec->UseCase(i)->Name());
}

// Hiding a control leaves its check mark in place, so a return to Universal brings back the
// earlier choices. It also means ok() cannot take a hidden box's state at face value.
void dlgSaveRunLSC::updateVisibility()
{
    const bool universal = m_universal->isChecked();
    m_section->setVisible(universal);
    m_anti->setVisible(universal && m_pre->isChecked());
}

void dlgSaveRunLSC::ok()
{
    if (!m_lsc)
        return;
    if (!dialog_layout::NameGiven(*m_name, QStringLiteral("LSC")))
        return;
    // Checked before the chart changes, so a dialog kept open still holds
    // the chart as it was proposed.
    const int row = m_useCases->currentRow();
    const auto spec = Singletons::Get<repRepository>().Specification();
    // A row can be current without being selected, for instance when the list gains keyboard
    // focus, so a current row alone does not count as a choice.
    if (row < 0 || !m_useCases->currentItem() || !m_useCases->currentItem()->isSelected()) {
        Prompts::Warning(QStringLiteral("The LSC is not associated with a Use Case!"),
                         QCoreApplication::applicationName());
        return;
    }
    m_lsc->SetName(m_name->text());
    m_lsc->SetID(m_id->text());
    if (m_universal->isChecked()) {
        m_lsc->SetMode(repLSC::kUniversal);
    } else {
        m_lsc->SetMode(repLSC::kExistential);
        // Only a universal chart keeps its prechart; an existential one loses it here, before the
        // manager fits the run to the chart.
        if (const auto pre = m_lsc->PreChart())
            m_lsc->DeleteElement(pre);
    }
    // Must follow SetMode, since it reads the mode just stored. Prechart is checked by default
    // even while hidden, so the mode test keeps an existential chart from reporting it.
    m_inPrechart = m_lsc->Mode() == repLSC::kUniversal && m_pre->isChecked();
    // Depends on the line before: with Universal and Main chart, the box may still be checked but
    // the result is false.
    m_antiScenario = m_anti->isChecked() && m_inPrechart;
    // Row 0 is use case 1.
    m_useCase = spec->UseCase(row + 1);
    m_canceled = false;
    accept();
}

// The answers are read from the dialog's members, not from what Exec returns. After OK the
// caller's chart has already been changed in place; after Cancel it is as it was passed in. The
// shared pointer in the result keeps the use case alive once the local dialog is gone.
SaveRunChoice dlgSaveRunLSC::Choose(repLSC& lsc, QWidget* parent)
{
    dlgSaveRunLSC dialog(parent);
    dialog.SetLSC(lsc);
    DialogRunner::Exec(dialog);
    SaveRunChoice choice;
    // Only OK confirms: Cancel and the close box leave m_canceled set.
    choice.canceled = dialog.Canceled() || !dialog.UseCase();
    choice.inPrechart = dialog.InPrechart();
    choice.antiScenario = dialog.AntiScenario();
    choice.useCase = dialog.UseCase();
    return choice;
}

} // namespace korrin
