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
    // As high as the box + 200 twips, and as wide as the box or as the whole
    // title needs (the box then widens with it); returns when the user
    // closes it.
    void ShowTranslation();
    // The same as SetTranslation.
    void SetProperties(const QString& text);
    // At (x, y) twips, captioned "Property Values", then ShowTranslation.
    void ShowProperties(qint16 x, qint16 y);
    QString Text() const;

    // The width the window's title needs with its icon and buttons.
    int TitleWidth() const;

private:
    QTextEdit* m_box;
};

} // namespace korrin
