// The text window of an object's property values ("Property Values"): a
// read-only text box sized to its text, placed at a screen point, on top
// and modal.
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
    void SetProperties(const QString& text);
    // At (x, y) twips, captioned "Property Values", as high as the box + 200
    // twips; returns when the user closes it.
    void ShowProperties(qint16 x, qint16 y);
    QString Text() const;

private:
    QTextEdit* m_box;
};

} // namespace korrin
