/*
 * Edits a method through a copy of its values held in the controls: SetMethod loads them, and the
 * method is written only in okClicked, so leaving through reject needs no undo. All parameter rows
 * are created up front, and the count box decides through countChanged how many are visible.
 * Parameters are numbered from 1 while the row arrays start at 0. Canceled starts out false, so it
 * tells something only once the modal run has ended.
 */
#include "application/ui/dlgMethod.h"

#include "application/repApplication.h"
#include "application/repMethod.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlTypeCombo.h"
#include "model/repRepository.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

constexpr int kRowTop = 300;     // twips, inside the frame
constexpr int kRowSpacing = 360; // twips between parameter rows

} // namespace

dlgMethod::dlgMethod(QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Method Details"), 5235, 3465);
    buildControls();
    // The type lists are filled before SetMethod can be called, as it selects a type in them.
    for (ctlTypeCombo* box : m_ctlType)
        box->LoadTypes();
}

dlgMethod::~dlgMethod() = default;

void dlgMethod::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("ID:"), this), QStringLiteral("Label1")), 120, 135, 375, 255);
    m_txtID = Named(new QLineEdit(this), QStringLiteral("txtID"));
    m_txtID->setEnabled(false);
    Place(m_txtID, 480, 120, 495, 285);
    Place(Named(new QLabel(QStringLiteral("Method Name:"), this), QStringLiteral("Label2")), 1080, 135, 1095, 255);
    m_txtName = Named(new QLineEdit(this), QStringLiteral("txtName"));
    Place(m_txtName, 2160, 120, 1575, 285);
    m_chkSync = Named(new QCheckBox(QStringLiteral("Synchronous"), this), QStringLiteral("chkSync"));
    Place(m_chkSync, 3840, 90, 1335, 375);

    Place(Named(new QLabel(QStringLiteral("#Params:"), this), QStringLiteral("Label3")), 120, 615, 735, 255);
    m_txtParams = Named(new QSpinBox(this), QStringLiteral("txtParams"));
    // The spin box clamps to this range, and its value then bounds the loops over the row arrays,
    // so kMaxParams must not exceed kRows.
    m_txtParams->setRange(0, repMethod::kMaxParams);
    m_txtParams->setValue(1);
    Place(m_txtParams, 960, 570, 735, 315);

    auto* frame = Named(new QGroupBox(QStringLiteral("Method Parameters"), this), QStringLiteral("Frame1"));
    // With five rows this is 300 + 5 * 360 + 60 = 2160. The last row starts at 1740 and its type
    // box ends at 2100, which leaves the 60 as bottom margin. The buttons then start at 960 + 2160
    // + 120 = 3240.
    const int frameHeight = kRowTop + kRows * kRowSpacing + 60;
    Place(frame, 120, 960, 4995, frameHeight);
    for (int r = 0; r < kRows; ++r) {
        const int top = kRowTop + r * kRowSpacing;
        m_txtParName[static_cast<std::size_t>(r)] =
            Named(new QLineEdit(frame), QStringLiteral("txtParName%1").arg(r));
        Place(m_txtParName[static_cast<std::size_t>(r)], 120, top, 2295, 285);
        m_ctlType[static_cast<std::size_t>(r)] = Named(new ctlTypeCombo(frame), QStringLiteral("ctlType%1").arg(r));
        Place(m_ctlType[static_cast<std::size_t>(r)], 2520, top, 1710, 360);
    }

    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    // The buttons stand below the frame, whatever its number of rows.
    const int buttonsTop = 960 + frameHeight + 120;
    Place(m_cmdCancel, 2520, buttonsTop, 1215, 375);
    m_cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    Place(m_cmdOK, 3900, buttonsTop, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_txtParams, &QSpinBox::valueChanged, this, [this] { countChanged(); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The value 1 was set before the signal was connected, so no change has been reported yet.
    // Without this call all the rows would show at first.
    countChanged();
}

// Shows the rows whose index is below the count: a count of 2 shows rows 0 and 1. Rows are hidden,
// not cleared, so lowering the count and raising it again brings back what was typed.
void dlgMethod::countChanged()
{
    const int count = m_txtParams->value();
    for (int r = 0; r < kRows; ++r) {
        m_txtParName[static_cast<std::size_t>(r)]->setVisible(count > r);
        m_ctlType[static_cast<std::size_t>(r)]->setVisible(count > r);
    }
}

void dlgMethod::SetMethod(const std::shared_ptr<repMethod>& method)
{
    m_method = method;
    if (!m_method)
        return;
    m_txtName->setText(m_method->Name());
    m_txtID->setText(QString::number(m_method->ID()));
    // If the value differs from the one shown, the change signal adjusts the visible rows; if it
    // is equal, they already match.
    m_txtParams->setValue(m_method->Params());
    for (int i = 1; i <= m_method->Params(); ++i) {
        m_txtParName[static_cast<std::size_t>(i - 1)]->setText(m_method->ParamName(i));
        m_ctlType[static_cast<std::size_t>(i - 1)]->SetAppType(m_method->ParamType(i));
    }
    m_chkSync->setChecked(m_method->Synchronous());
}

void dlgMethod::okClicked()
{
    // Clears the flag left by an earlier cancel, in case the same dialog object is shown again.
    m_canceled = false;
    if (m_method) {
        m_method->SetName(m_txtName->text());
        const int count = m_txtParams->value();
        // The count is set before the names and types, so that every index written below lies
        // within the method's parameters. Rows beyond the count are hidden and their contents are
        // not written.
        m_method->SetParams(count);
        for (int i = 1; i <= count; ++i) {
            m_method->SetParamName(i, m_txtParName[static_cast<std::size_t>(i - 1)]->text());
            // Every parameter needs a type: a row without a valid entry
            // keeps the parameter's type, or takes EngineVariant when it
            // had none.
            auto type = m_ctlType[static_cast<std::size_t>(i - 1)]->AppType();
            if (!type)
                type = m_method->ParamType(i);
            // This applies for instance when the count was raised and the new row has no type
            // chosen, while the method holds no type for that parameter either.
            if (!type)
                type = Singletons::Get<repRepository>().Application()->GetAppTypeByName(
                    QStringLiteral("EngineVariant"), false);
            m_method->SetParamType(i, type);
        }
        m_method->SetSynchronous(m_chkSync->isChecked());
    }
    accept();
}

// QDialog routes Escape and the close box through this virtual method too, so setting the flag
// here covers them along with the Cancel button.
void dlgMethod::reject()
{
    m_canceled = true;
    QDialog::reject();
}

bool dlgMethod::Edit(const std::shared_ptr<repMethod>& method, QWidget* parent)
{
    dlgMethod dialog(parent);
    dialog.SetMethod(method);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin
