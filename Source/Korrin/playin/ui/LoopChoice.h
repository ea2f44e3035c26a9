// The iteration choice that the loop assistant and the loop dialog share:
// "N:" with a text box, "Dynamic (?)" or "Unbound (*)", in the frame
// "Loop Iterations".
#pragma once

#include <QGroupBox>

class QLineEdit;
class QRadioButton;

namespace korrin {

class LoopChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit LoopChoice(QWidget* parent = nullptr);

    // Selects the choice for a count: "?" dynamic, "*" unbound, anything
    // else "N:" with the text in the box.
    void Show(const QString& loopTimes);
    // The count the choice stands for.
    QString Count() const;
    bool FixedChosen() const;

    QRadioButton* Fixed() const { return m_fixed; }
    QRadioButton* Dynamic() const { return m_dynamic; }
    QRadioButton* Unbound() const { return m_unbound; }
    QLineEdit* Text() const { return m_text; }

signals:
    // The user chose another option or typed in the box.
    void Edited();

private:
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_dynamic = nullptr;
    QRadioButton* m_unbound = nullptr;
    QLineEdit* m_text = nullptr;
};

} // namespace korrin
