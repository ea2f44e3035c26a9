// A composer tool started through its one start-up routine, offscreen, with
// scripted prompts, a dialog handler and a folder of its own; closed as the
// user closes it (declining to save) at the end of each test.
#pragma once

#include "DialogAnswers.h"
#include "TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace korrin::test {

// `Module` starts the tool (Main) and gives its window (MainWindow), a
// `Window` with MenuAction.
template <class Module, class Window>
class ToolWindowProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        prepare();
        dialogs.emplace();
        Module::Main();
        window = Module::MainWindow();
        ASSERT_NE(window.data(), nullptr);
    }

    void TearDown() override
    {
        if (window) {
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.reset();
    }

    // What the folder holds before the tool starts.
    virtual void prepare() {}

    QString path(const QString& name) const { return dir.filePath(name); }

    // The menu item of that name, enabled, triggered.
    void menu(const char* name)
    {
        QAction* action = window->MenuAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    QTemporaryDir dir;
    PromptScope prompts;
    std::optional<DialogAnswers> dialogs;
    QPointer<Window> window;
};

} // namespace korrin::test
