// Every modal interaction of the program (message boxes, questions, input
// boxes, file dialogs) goes through the prompt service. The program installs
// the Qt implementation at start-up; until then, and in tests, a scripted
// implementation records each prompt and answers from a queue.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korrin {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class IPromptService {
public:
    virtual ~IPromptService() = default;

    virtual MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // `filter` is a list of description|pattern pairs separated by '|', as in
    // "XML Files (*.xml)|*.xml". The empty text when the user cancels.
    virtual QString OpenFileName(const QString& title, const QString& filter,
                                 const QString& initialPath) = 0;
    // An open dialog in which several files may be chosen: their full paths
    // in the order the dialog lists them; empty when the user cancels.
    virtual QStringList OpenFileNames(const QString& title, const QString& filter,
                                      const QString& initialPath) = 0;
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& initialPath) = 0;
};

// Access to the installed service.
class Prompts {
public:
    static IPromptService& Get();
    // Installs a service and returns the one it replaces (nullptr for the
    // built-in scripted one). Passing nullptr goes back to the built-in one.
    static std::unique_ptr<IPromptService> Install(std::unique_ptr<IPromptService> service);

    // Convenience forms.
    static void Warning(const QString& text, const QString& title);
    static void Information(const QString& text, const QString& title);
    // A question with Yes and No; true for Yes.
    static bool Question(const QString& text, const QString& title);
};

// Converts a '|'-separated filter into Qt's ";;"-separated form:
// "XML Files (*.xml)|*.xml|All (*.*)|*.*" gives "XML Files (*.xml);;All (*.*)".
// The patterns in a description's parentheses are replaced by the pair's
// pattern, which Qt then uses.
QString QtFileFilter(const QString& filter);

// The suffix a save dialog gives a name typed without one: the first
// pattern of the filter that names a suffix ("*.xml" gives "xml"); empty
// when every pattern takes any file.
QString DefaultSuffixOf(const QString& filter);

} // namespace korrin
