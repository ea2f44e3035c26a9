// Edit > Cut, Copy and Paste: they act on the text field that has the
// keyboard focus (a line edit, a text box, or an editable combo box's
// field), whichever window of the program holds it. Copy needs selected
// text that may be shown (not a password field); Cut also needs a field
// that may be changed; Paste needs a field that may be changed and text on
// the clipboard. StateChanged tells when any of these may have changed: the
// focus moved, the field's selection, text or the clipboard changed.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace korrin {

class clsEditCommands : public QObject {
    Q_OBJECT
public:
    explicit clsEditCommands(QObject* parent = nullptr);

    // The text field inside `widget` that the commands act on: the widget
    // itself, or an editable combo box's field; null for any other widget.
    static QWidget* TextField(QWidget* widget);
    // The focused text field; null when the focus is elsewhere.
    QWidget* Field() const { return m_field; }

    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    // Each does nothing when it cannot.
    void Cut();
    void Copy();
    void Paste();

signals:
    void StateChanged();

private:
    void follow(QWidget* focused);

    QPointer<QWidget> m_field;
    QList<QMetaObject::Connection> m_fieldConnections;
};

} // namespace korrin
