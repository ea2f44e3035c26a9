// The assembled program for end-to-end tests: starts it exactly as main does
// (MainModule::Main, which connects everything through ProgramWiring) on
// the offscreen platform, with scripted prompts and a dialog handler, in a
// temporary current folder; drives it through its menus, toolbar and the
// explorer's pop-up menus; and ends it as the user does (File > Exit).
//
// Use it as the fixture of a feature's end-to-end test:
//
//     class MyFeatureTest : public korrin::test::AssembledProgram {};
//     TEST_F(MyFeatureTest, ...) { menu("mnuNewUseCase"); ... }
//
// Link the test with korrin_ui. Answer dialogs by setting `onDialog`, message
// boxes and file dialogs through `prompts`.
#pragma once

#include "TestSupport.h"

#include "application/ui/DialogRunner.h"
#include "core/Singletons.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace korrin::test {

class AssembledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_dialogs.emplace([this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            if (onDialog)
                onDialog(dialog);
        });
        start();
    }

    void TearDown() override
    {
        // Whatever is left unsaved is dropped.
        if (m_window) {
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            m_window->close();
            delete m_window.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialogs.reset();
        ProgramWiring::Disconnect();
        Singletons::Release();
        QDir::setCurrent(m_oldDir);
    }

    // Starts the program as main does; a test that ended it may start it
    // again (the work starts empty, as after a new start).
    void start()
    {
        MainModule::Main();
        m_window = MainModule::MainWindow();
        ASSERT_NE(m_window.data(), nullptr);
    }

    // The main window; null once the program ended.
    frmMain* window() const { return m_window.data(); }

    // Runs a menu item by its control name, or a toolbar button by its key,
    // as a click on it does.
    void menu(const char* control)
    {
        ASSERT_NE(m_window.data(), nullptr);
        QAction* action = m_window->MenuAction(QLatin1String(control));
        ASSERT_NE(action, nullptr) << control;
        ASSERT_TRUE(action->isEnabled()) << control << " is disabled";
        action->trigger();
    }
    void button(const char* key)
    {
        ASSERT_NE(m_window.data(), nullptr);
        QAction* action = m_window->ToolbarAction(QLatin1String(key));
        ASSERT_NE(action, nullptr) << key;
        ASSERT_TRUE(action->isEnabled()) << key << " is disabled";
        action->trigger();
    }

    // Runs an item of the pop-up menu of the explorer node with `key`, as a
    // click on the node and a choice in its menu do.
    void popup(const QString& key, const char* item)
    {
        mgrBrowserMgr& tree = explorer();
        QTreeWidgetItem* node = tree.Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        tree.TreeNodeClick(node);
        QMenu* menu = tree.PopupMenu(tree.MenuKey());
        ASSERT_NE(menu, nullptr) << key.toStdString();
        auto* action = menu->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item << " is disabled";
        action->trigger();
    }

    // File > Exit; true when the program ended.
    bool quit()
    {
        if (!m_window)
            return true;
        m_window->MenuAction(QStringLiteral("mnuFileExit"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    }

    static mgrBrowserMgr& explorer() { return Singletons::Get<mgrBrowserMgr>(); }

    // A file in the test's temporary folder (the current folder at start).
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The titles of the file dialogs shown, in order.
    QStringList fileDialogs()
    {
        QStringList titles;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::OpenFile || r.kind == PromptRecord::Kind::SaveFile)
                titles << r.title;
        return titles;
    }
    // The message boxes shown, as their texts.
    QStringList messages()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::MessageBox)
                texts << r.text;
        return texts;
    }

    // Presses a dialog's button by its object name.
    static void press(QDialog& dialog, const char* name)
    {
        auto* b = dialog.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    PromptScope prompts;
    // Receives every modal dialog the program shows; unset, dialogs close
    // as cancelled.
    std::function<void(QDialog&)> onDialog;
    QStringList dialogs; // titles of the dialogs shown

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
    QPointer<frmMain> m_window;
    std::optional<DialogRunner::HandlerScope> m_dialogs;
};

} // namespace korrin::test
