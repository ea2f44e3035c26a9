// Helpers shared by the tests.
#pragma once

#include "ScriptedPrompts.h"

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

} // namespace korrin::test
