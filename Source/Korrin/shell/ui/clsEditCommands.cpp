/*
 * Tracks one text field at a time and runs the clipboard commands on it. Application focus changes
 * go through focusMoved, which either keeps the present field or hands the new focus widget to
 * follow, the one place that replaces m_field and its signal connections. While a field is kept
 * across windows, m_carried turns on the application-wide event filter, which watches for the
 * input that ends the keeping. The Can... queries work out their answer from the live widget when
 * called, and Cut, Copy and Paste ask them again before acting.
 */
#include "clsEditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace korrin {

namespace {

// Needed for line edits, which have no canPaste of their own. Empty text counts as nothing to
// paste.
bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

clsEditCommands::clsEditCommands(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
        // Sees the clicks and keys that end a field's being kept (only
        // while one is kept).
        app->installEventFilter(this);
        // focusChanged reports only later moves, so a field that already has the focus is picked
        // up here.
        follow(QApplication::focusWidget());
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &clsEditCommands::StateChanged);
}

// A combo box is resolved to its inner line edit, so the other methods need to tell only three
// widget classes apart.
QWidget* clsEditCommands::TextField(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

// With a field in a dialog, focus going to a button of that dialog drops the field, focus going to
// a chart in the main window keeps it, and focus going to another text field switches to it.
void clsEditCommands::focusMoved(QWidget* now)
{
    // The focus went with the active window to another window (a click on
    // the main window's menu bar activates it), or left the program: the
    // field stays the one acted on until the user works in another window.
    if (!TextField(now) && usable() && (!now || now->window() != m_field->window())) {
        // The connections made by follow stay in place, so changes in the kept field are still
        // announced.
        m_carried = true;
        emit StateChanged();
        return;
    }
    follow(now);
}

// Installed on the application, so it sees the events of its objects and must return false to let
// them through; it only observes.
bool clsEditCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_carried)
        return false;
    const QEvent::Type type = event->type();
    // ShortcutOverride comes before a shortcut is triggered, so a shortcut pressed in another
    // window lets go of the field before its command runs.
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!key && !mouse && type != QEvent::Hide)
        return false;
    QWidget* fieldWindow = m_field ? m_field->window() : nullptr;
    if (!fieldWindow)
        return false;
    bool elsewhere = false;
    if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only the hiding of the window itself counts, not that of a child widget or of a menu
        // that closes.
        if (type == QEvent::Hide)
            elsewhere = widget == fieldWindow; // the field's window closed
        else if (key && QApplication::activePopupWidget())
            elsewhere = false; // keys that choose in an open menu
        else
            // The menu bar and the menus the commands are chosen in leave
            // the field as it is.
            elsewhere = !qobject_cast<QMenuBar*>(widget) && !qobject_cast<QMenu*>(widget)
                && widget->window() != fieldWindow;
    } else if (key && watched->isWindowType() && !QApplication::activePopupWidget()) {
        // Keys reach a window without a focused widget as the window.
        elsewhere = static_cast<QWindow*>(watched) != fieldWindow->windowHandle();
    }
    if (elsewhere)
        follow(QApplication::focusWidget());
    return false;
}

bool clsEditCommands::usable() const
{
    return m_field && m_field->isVisible() && m_field->isEnabled();
}

void clsEditCommands::follow(QWidget* focused)
{
    QWidget* field = TextField(focused);
    // Cleared before the early return, so focus coming back to the same live field ends the
    // keeping without connecting again.
    m_carried = false;
    if (field == m_field && !m_fieldConnections.isEmpty())
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_fieldConnections))
        disconnect(c);
    m_fieldConnections.clear();
    m_field = field;
    // Takes no arguments, so it fits both selectionChanged and the line edit's textChanged, which
    // passes the text.
    auto changed = [this] { emit StateChanged(); };
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        m_fieldConnections << connect(line, &QLineEdit::selectionChanged, this, changed)
                           << connect(line, &QLineEdit::textChanged, this, changed);
    } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
        m_fieldConnections << connect(text, &QTextEdit::selectionChanged, this, changed)
                           << connect(text, &QTextEdit::textChanged, this, changed);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        m_fieldConnections << connect(plain, &QPlainTextEdit::selectionChanged, this, changed)
                           << connect(plain, &QPlainTextEdit::textChanged, this, changed);
    }
    if (field)
        m_fieldConnections << connect(field, &QObject::destroyed, this, [this] { follow(nullptr); });
    // Sent last, so a slot that calls the Can... queries already gets answers for the new field.
    emit StateChanged();
}

bool clsEditCommands::CanCopy() const
{
    if (!usable())
        return false;
    // Any echo mode but Normal refuses, NoEcho and PasswordEchoOnEdit included.
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
    if (auto* text = qobject_cast<QTextEdit*>(m_field))
        return text->textCursor().hasSelection();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        return plain->textCursor().hasSelection();
    return false;
}

bool clsEditCommands::CanCut() const
{
    // Brings in the checks for a usable field, a selection and the echo mode; only read-only
    // remains to be tested.
    if (!CanCopy())
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(m_field))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        return !plain->isReadOnly();
    return false;
}

// Needs no selection. The two multi-line editors judge the clipboard by the formats they accept
// themselves.
bool clsEditCommands::CanPaste() const
{
    if (!usable())
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        return !line->isReadOnly() && clipboardHoldsText();
    if (auto* text = qobject_cast<QTextEdit*>(m_field))
        return !text->isReadOnly() && text->canPaste();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        return !plain->isReadOnly() && plain->canPaste();
    return false;
}

// Asks again because the field may have been hidden or disabled since the command was last
// enabled. The widget's own cut keeps its undo history, and its signals lead back to StateChanged.
void clsEditCommands::Cut()
{
    if (!CanCut())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->cut();
    else if (auto* text = qobject_cast<QTextEdit*>(m_field))
        text->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        plain->cut();
}

// Works on read-only fields too, since CanCopy does not look at that.
void clsEditCommands::Copy()
{
    if (!CanCopy())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->copy();
    else if (auto* text = qobject_cast<QTextEdit*>(m_field))
        text->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        plain->copy();
}

// Replaces the selection, if there is one; in a line edit its maximum length and validator still
// apply.
void clsEditCommands::Paste()
{
    if (!CanPaste())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        line->paste();
    else if (auto* text = qobject_cast<QTextEdit*>(m_field))
        text->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        plain->paste();
}

} // namespace korrin
