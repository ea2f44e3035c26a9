#include "clsEditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korrin {

namespace {

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

clsEditCommands::clsEditCommands(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
        follow(QApplication::focusWidget());
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &clsEditCommands::StateChanged);
}

QWidget* clsEditCommands::TextField(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

void clsEditCommands::follow(QWidget* focused)
{
    QWidget* field = TextField(focused);
    if (field == m_field && !m_fieldConnections.isEmpty())
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_fieldConnections))
        disconnect(c);
    m_fieldConnections.clear();
    m_field = field;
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
    emit StateChanged();
}

bool clsEditCommands::CanCopy() const
{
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

bool clsEditCommands::CanPaste() const
{
    if (auto* line = qobject_cast<QLineEdit*>(m_field))
        return !line->isReadOnly() && clipboardHoldsText();
    if (auto* text = qobject_cast<QTextEdit*>(m_field))
        return !text->isReadOnly() && text->canPaste();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field))
        return !plain->isReadOnly() && plain->canPaste();
    return false;
}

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
