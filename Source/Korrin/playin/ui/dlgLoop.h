// The properties of an existing loop: its ID and its number of iterations,
// written on OK (a number outside 0 to 32767 is refused there, and the
// dialog stays open). A subchart only shows its ID and is left with Cancel. The
// close box means Cancel.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace korrin {

class LoopChoice;
class repSubLSC;

class dlgLoop : public QDialog {
    Q_OBJECT
public:
    explicit dlgLoop(QWidget* parent = nullptr);

    void SetSubLSC(const std::shared_ptr<repSubLSC>& construct);

    // Opens the dialog modally on the construct (through DialogRunner).
    static void ShowProperties(const std::shared_ptr<repSubLSC>& construct, QWidget* parent = nullptr);

    LoopChoice* Choice() const { return m_choice; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLineEdit* IdField() const { return m_id; }

private:
    void ok();

    LoopChoice* m_choice = nullptr;
    QLineEdit* m_id = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::shared_ptr<repSubLSC> m_construct;
};

} // namespace korrin
