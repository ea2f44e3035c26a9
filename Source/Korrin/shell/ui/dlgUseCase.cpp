/*
 * Edits the name and description of a use case in a modal dialog and shows its ID. SetUseCase()
 * copies the values into the controls, and ok() writes them back once the name has passed its
 * check, so Cancel leaves the object untouched. Edit() runs the whole sequence and reports the
 * outcome through m_accepted.
 */
#include "dlgUseCase.h"

#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "model/repUseCase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace korrin {

using namespace dialog_layout;

dlgUseCase::dlgUseCase(QWidget* parent) : QDialog(parent)
{
    MakeFixedDialog(*this, QStringLiteral("Use Case Properties"), 6600, 3000);
    Place(new QLabel(QStringLiteral("Use Case Name:"), this), 120, 180, 1320, 255);
    m_txtName = Named(new QLineEdit(this), QStringLiteral("txtName"));
    Place(m_txtName, 1440, 120, 3480, 315);
    Place(new QLabel(QStringLiteral("ID:"), this), 120, 600, 360, 255);
    m_txtID = Named(new QLineEdit(this), QStringLiteral("txtID"));
    Place(m_txtID, 1440, 540, 1575, 315);
    // The ID is for display only, so ok() writes back the same text that SetUseCase() put here.
    m_txtID->setEnabled(false);
    Place(new QLabel(QStringLiteral("Description:"), this), 120, 1020, 1320, 255);
    m_rtbDesc = Named(new QTextEdit(this), QStringLiteral("rtbDesc"));
    // Formatting in pasted text is dropped, in line with the plain text that ok() stores.
    m_rtbDesc->setAcceptRichText(false);
    Place(m_rtbDesc, 120, 1300, 4800, 1500);
    auto* cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    Place(cmdOK, 5160, 120, 1215, 375);
    cmdOK->setDefault(true);
    auto* cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    Place(cmdCancel, 5160, 600, 1215, 375);
    LayOut(*this);
    connect(cmdOK, &QPushButton::clicked, this, &dlgUseCase::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgUseCase::SetUseCase(const std::shared_ptr<repUseCase>& useCase)
{
    m_useCase = useCase;
    // Without a use case the controls keep what they hold, which is nothing in a new dialog.
    if (!useCase)
        return;
    m_txtName->setText(useCase->Name());
    m_rtbDesc->setPlainText(useCase->Description());
    m_txtID->setText(useCase->ID());
}

void dlgUseCase::ok()
{
    // A refused name ends here, before anything is written, and the dialog stays open.
    if (!dialog_layout::NameGiven(*m_txtName, QStringLiteral("use case")))
        return;
    if (m_useCase) {
        m_useCase->SetName(m_txtName->text());
        m_useCase->SetDescription(m_rtbDesc->toPlainText());
        m_useCase->SetID(m_txtID->text());
    }
    m_accepted = true;
    // Hiding a modal QDialog ends its run but sets no accepted result code, so m_accepted has to
    // be set to tell OK from Cancel.
    hide();
}

bool dlgUseCase::Edit(const std::shared_ptr<repUseCase>& useCase, QWidget* parent)
{
    dlgUseCase dialog(parent);
    dialog.SetUseCase(useCase);
    DialogRunner::Exec(dialog);
    // True means OK was pressed with a valid name, even if no use case was given or no text was
    // changed.
    return dialog.m_accepted;
}

} // namespace korrin
