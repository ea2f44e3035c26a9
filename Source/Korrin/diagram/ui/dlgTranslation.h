// The small text window of a chart's English translation ("Natural Language
// Description") and of an object's property values ("Property Values"): a
// read-only text box sized to its text, on top and modal. A text larger
// than the screen gets scroll bars instead of a window past the screen's
// edge.
#pragma once

#include <QDialog>

class QTextEdit;

namespace korrin {

class dlgTranslation : public QDialog {
    Q_OBJECT
public:
    explicit dlgTranslation(QWidget* parent = nullptr);

    // Puts the text into the box and sizes the box to it (+ 200 twips wide,
    // + 300 high).
    void SetTranslation(const QString& text);
    // As high as the box + 200 twips; returns when the user closes it.
    void ShowTranslation();
    // The same as SetTranslation.
    void SetProperties(const QString& text);
    // At (x, y) twips, captioned "Property Values", then ShowTranslation.
    void ShowProperties(qint16 x, qint16 y);
    QString Text() const;

private:
    QTextEdit* m_box;
};

} // namespace korrin
