#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace korrin {

namespace {

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    default:
        return MsgResult::Ok;
    }
}

} // namespace

MsgResult QtPrompts::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title)
{
    QMessageBox box(standardIcon(icon), title, text, standardButtons(buttons), parentWindow());
    return resultOf(box.exec());
}

std::optional<QString> QtPrompts::InputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::OpenFileName(const QString& title, const QString& filter,
                                const QString& initialPath)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, initialPath, QtFileFilter(filter));
}

QString QtPrompts::SaveFileName(const QString& title, const QString& filter,
                                const QString& initialPath)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, initialPath, QtFileFilter(filter));
}

QStringList QtPrompts::OpenFileNames(const QString& title, const QString& filter,
                                     const QString& initialPath)
{
    return QFileDialog::getOpenFileNames(parentWindow(), title, initialPath, QtFileFilter(filter));
}

} // namespace korrin
