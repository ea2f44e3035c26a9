// Edit > Cut, Copy and Paste: they act on the text field that had the
// keyboard focus last (a line edit, a text box, or an editable combo box's
// field), whichever window of the program holds it. Copy needs selected
// text that may be shown (not a password field); Cut also needs a field
// that may be changed; Paste needs a field that may be changed and text on
// the clipboard; none acts on a field that is hidden or disabled.
// StateChanged tells when any of these may have changed: the focus moved,
// the field's selection, text or the clipboard changed.
//
// Reaching the main window's Edit menu with the mouse from another window
// activates the main window, which gives the focus to a widget of its own:
// a field keeps being the one acted on while the focus only moved with the
// active window (or left the program). It stops being so as soon as the
// user clicks or types in another window than the field's (menus aside),
// or its window hides: then, as with the focus on a chart window or the
// explorer, there is no field and the three commands are disabled.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved(QWidget* now);
    void follow(QWidget* focused);
    // The field may be acted on now: shown and enabled.
    bool usable() const;

    QPointer<QWidget> m_field;
    // The field is kept although the focus moved to another window.
    bool m_carried = false;
    QList<QMetaObject::Connection> m_fieldConnections;
};

} // namespace korrin
