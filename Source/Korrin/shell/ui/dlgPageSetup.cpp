/*
 * Lets the user edit a page layout's paper size, orientation and margins, working in millimetres
 * whatever unit the layout came in. The constructor fills the controls from the given layout, and
 * from then on the controls are the only place the edited values live. PageLayout() builds a
 * layout from them on demand, both for the check behind OK and for the result Edit() hands back.
 * Only a passed check sets m_accepted, so every other way of closing makes Edit() return nullopt.
 */
#include "dlgPageSetup.h"

#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "PromptService.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

// The paper sizes offered, the common ones first.
const QList<QPageSize::PageSizeId>& offeredPaperSizes()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The order here is the order in the combo box.
    static const QList<QPageSize::PageSizeId> sizes{QPageSize::A4,     QPageSize::Letter,    QPageSize::A3,
                                                    QPageSize::A5,     QPageSize::B5,        QPageSize::Legal,
                                                    QPageSize::Executive, QPageSize::Tabloid};
    return sizes;
}

// Range and decimals must be set before the value, because the spin box clamps and rounds a value
// on entry. With Qt's default maximum of 99.99, a margin of 150 mm would be cut short if the value
// came first. One decimal means that 12.34 mm is held as 12.3.
QDoubleSpinBox* pageMarginBox(const QString& name, double value, QWidget* parent)
{
    auto* box = dialog_layout::Named(new QDoubleSpinBox(parent), name);
    box->setRange(0.0, 200.0);
    box->setDecimals(1);
    box->setSingleStep(1.0);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

} // namespace

dlgPageSetup::dlgPageSetup(const QPageLayout& layout, QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Page Setup"), 5400, 3600);
    // An invalid layout has no usable size or margins, so the fields then start from A4 portrait
    // with 10 mm on each side.
    const QPageLayout start = layout.isValid() ? layout : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    m_cboPaperSize = dialog_layout::Named(new QComboBox(this), QStringLiteral("cboPaperSize"));
    const QPageSize current = start.pageSize();
    // A size outside the offered list gets its own entry at the top, so pressing OK without
    // touching the combo box keeps it. For example, with A2 the list starts with A2 and A4 moves
    // to index 1.
    if (!offeredPaperSizes().contains(current.id()))
        m_cboPaperSize->addItem(current.name(), QVariant::fromValue(current));
    for (const QPageSize::PageSizeId id : offeredPaperSizes())
        m_cboPaperSize->addItem(QPageSize::name(id), QVariant::fromValue(QPageSize(id)));
    // Entries are matched by their dimensions, not by their id. The loop runs to the end, so the
    // last equivalent entry is the one selected.
    for (int i = 0; i < m_cboPaperSize->count(); ++i)
        if (m_cboPaperSize->itemData(i).value<QPageSize>().isEquivalentTo(current))
            m_cboPaperSize->setCurrentIndex(i);

    auto* orientation = dialog_layout::Named(new QGroupBox(QStringLiteral("Orientation"), this),
                                             QStringLiteral("fraOrientation"));
    m_optPortrait = dialog_layout::Named(new QRadioButton(QStringLiteral("&Portrait"), orientation),
                                         QStringLiteral("optPortrait"));
    m_optLandscape = dialog_layout::Named(new QRadioButton(QStringLiteral("&Landscape"), orientation),
                                          QStringLiteral("optLandscape"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_optPortrait);
    group->addButton(m_optLandscape);
    (start.orientation() == QPageLayout::Landscape ? m_optLandscape : m_optPortrait)->setChecked(true);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_optPortrait);
    orientationRow->addWidget(m_optLandscape);
    orientationRow->addStretch();

    // Asking for millimetres converts a layout held in another unit: a margin of 1 inch arrives
    // here as 25.4.
    const QMarginsF margins = start.margins(QPageLayout::Millimeter);
    auto* marginFrame = dialog_layout::Named(new QGroupBox(QStringLiteral("Margins"), this),
                                             QStringLiteral("fraMargins"));
    m_txtLeft = pageMarginBox(QStringLiteral("txtLeft"), margins.left(), marginFrame);
    m_txtRight = pageMarginBox(QStringLiteral("txtRight"), margins.right(), marginFrame);
    m_txtTop = pageMarginBox(QStringLiteral("txtTop"), margins.top(), marginFrame);
    m_txtBottom = pageMarginBox(QStringLiteral("txtBottom"), margins.bottom(), marginFrame);
    auto* marginForm = new QFormLayout(marginFrame);
    marginForm->addRow(QStringLiteral("Left:"), m_txtLeft);
    marginForm->addRow(QStringLiteral("Right:"), m_txtRight);
    marginForm->addRow(QStringLiteral("Top:"), m_txtTop);
    marginForm->addRow(QStringLiteral("Bottom:"), m_txtBottom);

    auto* cmdOK = dialog_layout::Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = dialog_layout::Named(new QPushButton(QStringLiteral("Cancel"), this),
                                           QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Paper &size:"), m_cboPaperSize);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(orientation);
    column->addWidget(marginFrame);
    column->addStretch();
    column->addLayout(dialog_layout::ButtonRow({cmdOK, cmdCancel}));
    connect(cmdOK, &QPushButton::clicked, this, &dlgPageSetup::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the controls afresh on each call and does not check the margins against the paper; ok()
// does that.
QPageLayout dlgPageSetup::PageLayout() const
{
    const QPageSize size = m_cboPaperSize->currentData().value<QPageSize>();
    // QMarginsF takes left, top, right, bottom, which differs from the left, right, top, bottom
    // order of the fields on screen.
    const QMarginsF margins(m_txtLeft->value(), m_txtTop->value(), m_txtRight->value(), m_txtBottom->value());
    return QPageLayout(size, m_optLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

// Accepts only when the printable area is at least kLeastPrintableMm both ways. A4 portrait is 210
// x 297 mm: margins of 10 all round leave 190 x 277 and pass, while 100 left and 95 right leave a
// width of 15 and are refused.
void dlgPageSetup::ok()
{
    const QPageLayout layout = PageLayout();
    // The full rectangle follows the orientation, so landscape A4 measures 297 x 210 here and the
    // side margins are taken from the longer edge.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const double width = paper.width() - margins.left() - margins.right();
    const double height = paper.height() - margins.top() - margins.bottom();
    if (width < kLeastPrintableMm || height < kLeastPrintableMm) {
        // Margins wider than the paper give a negative remainder, which the message shows as 0.0:
        // 120 left and 120 right on 210 mm would otherwise read -30.0.
        Prompts::Warning(QStringLiteral("The margins leave %1 x %2 mm of the %3 x %4 mm paper; "
                                        "they must leave at least %5 mm in each direction.")
                             .arg(std::max(0.0, width), 0, 'f', 1)
                             .arg(std::max(0.0, height), 0, 'f', 1)
                             .arg(paper.width(), 0, 'f', 1)
                             .arg(paper.height(), 0, 'f', 1)
                             .arg(kLeastPrintableMm, 0, 'f', 0),
                         dialog_layout::MessageTitle());
        m_txtLeft->setFocus();
        // Returning without accept() leaves the dialog open with the entered values intact.
        return;
    }
    m_accepted = true;
    accept();
}

std::optional<QPageLayout> dlgPageSetup::Edit(const QPageLayout& layout, QWidget* parent)
{
    dlgPageSetup dialog(layout, parent);
    DialogRunner::Exec(dialog);
    if (!dialog.m_accepted)
        return std::nullopt;
    // The dialog is a local object and its controls still exist after it closes, so this reads the
    // same values that ok() checked.
    return dialog.PageLayout();
}

} // namespace korrin
