/*
 * Edits one note through a modal form. Edit builds a fresh dialog, SetNote copies the note's
 * values into the fields, and the note stays untouched until ok copies them back. The outcome
 * travels in m_canceled, which starts true and is cleared only by ok, so every other way of
 * closing counts as a cancel.
 */
#include "dlgNote.h"

#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "model/repNote.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace korrin {

using namespace dialog_layout;

dlgNote::dlgNote(QWidget* parent) : QDialog(parent)
{
    MakeFixedDialog(*this, QStringLiteral("Note"), 6600, 4800);
    Place(new QLabel(QStringLiteral("ID:"), this), 120, 180, 1200, 255);
    m_txtID = Named(new QLineEdit(this), QStringLiteral("txtID"));
    Place(m_txtID, 1440, 120, 1575, 315);
    m_txtID->setEnabled(false);
    Place(new QLabel(QStringLiteral("Text:"), this), 120, 600, 1200, 255);
    m_rtbText = Named(new QTextEdit(this), QStringLiteral("rtbText"));
    // Pasted formatting is dropped, in keeping with ok, which reads the box back as plain text.
    m_rtbText->setAcceptRichText(false);
    Place(m_rtbText, 1440, 540, 3480, 1500);
    Place(new QLabel(QStringLiteral("URL:"), this), 120, 2220, 1200, 255);
    m_txtURL = Named(new QLineEdit(this), QStringLiteral("txtURL"));
    Place(m_txtURL, 1440, 2160, 3480, 315);
    QFont linkFont = m_txtURL->font();
    linkFont.setUnderline(true);
    m_txtURL->setFont(linkFont);
    m_txtURL->setStyleSheet(QStringLiteral("color: blue;"));
    Place(new QLabel(QStringLiteral("Hidden Text:"), this), 120, 2700, 1300, 255);
    m_rtbHidden = Named(new QTextEdit(this), QStringLiteral("rtbHidden"));
    m_rtbHidden->setAcceptRichText(false);
    Place(m_rtbHidden, 1440, 2640, 3480, 1500);
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OKButton"));
    Place(ok, 5160, 120, 1215, 375);
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("CancelButton"));
    Place(cancel, 5160, 600, 1215, 375);
    LayOut(*this);
    connect(ok, &QPushButton::clicked, this, &dlgNote::ok);
    // reject leaves m_canceled at its initial true.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgNote::SetNote(const std::shared_ptr<repNote>& note)
{
    m_note = note;
    // With no note the fields keep their contents, and ok then writes nothing back but still
    // reports acceptance.
    if (!note)
        return;
    m_txtID->setText(QString::number(note->ID()));
    m_rtbText->setPlainText(note->Text());
    m_txtURL->setText(note->URL());
    m_rtbHidden->setPlainText(note->HiddenText());
}

void dlgNote::ok()
{
    if (m_note) {
        m_note->SetText(m_rtbText->toPlainText());
        m_note->SetHiddenText(m_rtbHidden->toPlainText());
        m_note->SetURL(m_txtURL->text());
    }
    // Set before hiding, because hiding a QDialog ends its modal loop and the caller reads the
    // flag next. Nothing sets it back to true, so a dialog shown a second time would start out as
    // accepted.
    m_canceled = false;
    hide();
}

bool dlgNote::Edit(const std::shared_ptr<repNote>& note, QWidget* parent)
{
    // A new dialog for each call starts with m_canceled true.
    dlgNote dialog(parent);
    dialog.SetNote(note);
    DialogRunner::Exec(dialog);
    return dialog.Canceled();
}

} // namespace korrin
