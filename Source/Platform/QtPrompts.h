// The prompt service over Qt's modal dialogs, installed by the program.
#pragma once

#include "PromptService.h"

class QWidget;

namespace korrin {

class QtPrompts : public IPromptService {
public:
    // Dialogs are centred on the application's active window and open
    // above the windows kept on top; a message box or an input box that
    // would cover a window kept above all others (Chart Trace) opens clear
    // of it.
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString OpenFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
    QStringList OpenFileNames(const QString& title, const QString& filter,
                              const QString& initialPath) override;
};

} // namespace korrin
