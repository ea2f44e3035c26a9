// The note dialog ("Note"): a note's text, link and hidden text, with its ID
// shown but not edited. OK writes the fields into the note; Cancel and the
// close box leave it unchanged and report a cancel.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QTextEdit;

namespace korrin {

class repNote;

class dlgNote : public QDialog {
    Q_OBJECT
public:
    explicit dlgNote(QWidget* parent = nullptr);

    std::shared_ptr<repNote> Note() const { return m_note; }
    void SetNote(const std::shared_ptr<repNote>& note);
    bool Canceled() const { return m_canceled; }

    // Shows the dialog modally on the note; true when the user cancelled.
    static bool Edit(const std::shared_ptr<repNote>& note, QWidget* parent = nullptr);

private:
    void ok();

    std::shared_ptr<repNote> m_note;
    bool m_canceled = true;
    QLineEdit* m_txtID;
    QTextEdit* m_rtbText;
    QLineEdit* m_txtURL;
    QTextEdit* m_rtbHidden;
};

} // namespace korrin
