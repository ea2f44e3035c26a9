// Helpers shared by the tests.
#pragma once

#include "ScriptedPrompts.h"
#include "WorkingFolder.h"

#include <QFile>

#include <memory>

namespace korrin::test {

// Installs a fresh scripted prompt service for the life of the scope.
class PromptScope {
public:
    PromptScope()
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        m_previous = Prompts::Install(std::move(prompts));
    }
    ~PromptScope() { Prompts::Install(std::move(m_previous)); }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

    ScriptedPrompts& operator*() { return *m_prompts; }
    ScriptedPrompts* operator->() { return m_prompts; }

private:
    ScriptedPrompts* m_prompts = nullptr;
    std::unique_ptr<IPromptService> m_previous;
};

// Puts an empty file at `path`, so that no folder of that name can be
// written or made there (a read-only folder even for the root user).
inline bool FileInPlaceOfFolder(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Points the program's working folder (its own folder and the per-user
// data folder behind it) elsewhere for the life of the scope; the test may
// point it again meanwhile.
class WorkingFolderScope {
public:
    WorkingFolderScope(const QString& programFolder, const QString& userDataFolder)
        : m_program(WorkingFolder::ProgramFolder())
        , m_user(WorkingFolder::UserDataFolder())
    {
        WorkingFolder::SetFolders(programFolder, userDataFolder);
    }
    ~WorkingFolderScope() { WorkingFolder::SetFolders(m_program, m_user); }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    QString m_program;
    QString m_user;
};

} // namespace korrin::test
