// A fresh explorer on a tree of its own, with scripted prompts and a
// dialog handler that each test sets as it needs.
#pragma once

#include "TestSupport.h"

#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "application/ui/DialogRunner.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "model/utlAddSpecHandler.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace korrin::test {

// Members carry the state of one test: the explorer keeps a raw pointer to the tree, and the
// dialog handler captures this fixture, so both have to end before the members they use. TearDown
// sees to that order rather than leaving it to the destructors.
class ExplorerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left, so that the first Get below starts from new
        // objects.
        Singletons::Release();
        // Saved before the assertion, because GoogleTest runs TearDown even after a fatal failure
        // in SetUp and the old path is needed there.
        m_oldDir = QDir::currentPath();
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        tree = std::make_unique<QTreeWidget>();
        explorer().InitBrowser(tree.get());
        // The title is recorded before the test's own handler runs, so a dialog is counted even
        // when onDialog is empty and nothing presses a button.
        m_dialogs.emplace([this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            if (onDialog)
                onDialog(dialog);
        });
    }
    void TearDown() override
    {
        // Ended first, so no dialog reaches the handler while the rest is taken down.
        m_dialogs.reset();
        utlAddSpecHandler::ResetHooks();
        utlConfigHandler::ResetHooks();
        mgrBrowserMgr::SetChartExporter(nullptr);
        mgrBrowserMgr::SetAssumptionWindow(nullptr);
        // The explorer goes before the tree, since it was handed the bare pointer in InitBrowser.
        Singletons::Release();
        tree.reset();
        // Left before m_dir is destroyed and removes its directory; some platforms refuse to
        // remove the current one.
        QDir::setCurrent(m_oldDir);
    }

    static mgrBrowserMgr& explorer() { return Singletons::Get<mgrBrowserMgr>(); }
    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }
    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }

    // Presses the named button of the dialog.
    static void press(QDialog& dialog, const char* button)
    {
        // Searches by object name through all levels of the dialog. A failed assertion returns
        // from this function only, so the button is not clicked but the test goes on.
        auto* b = dialog.findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Answers every dialog with its OK button ("cmdOK" or "OKButton").
    void answerOK()
    {
        onDialog = [](QDialog& d) {
            auto* b = d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
            if (!b)
                b = d.findChild<QAbstractButton*>(QStringLiteral("OKButton"));
            if (b)
                b->click();
        };
    }
    void answerCancel()
    {
        onDialog = [](QDialog& d) { press(d, "cmdCancel"); };
    }

    // Goes through the explorer's own click handling without a mouse event, so the tree needs no
    // layout and need not be shown.
    void select(const QString& key)
    {
        QTreeWidgetItem* node = explorer().Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        explorer().TreeNodeClick(node);
    }
    // Keys of a node's children, in order.
    QStringList children(const QString& key) const
    {
        // A missing node gives an empty list just like a node without children; tests that need
        // the difference ask Node or text.
        QStringList keys;
        if (QTreeWidgetItem* node = explorer().Node(key))
            for (int i = 0; i < node->childCount(); ++i)
                keys << mgrBrowserMgr::KeyOf(node->child(i));
        return keys;
    }
    QString text(const QString& key) const
    {
        QTreeWidgetItem* node = explorer().Node(key);
        return node ? node->text(0) : QStringLiteral("<none>");
    }

    // A top-level internal object added to the application.
    std::shared_ptr<repInternalObject> addObject(const QString& name)
    {
        // EXPECT is used here because ASSERT cannot stand in a function that returns a value.
        auto object = std::make_shared<repInternalObject>();
        EXPECT_TRUE(object->InitSelf(*app()));
        object->SetstrName(name);
        EXPECT_TRUE(app()->AddIntObject(object));
        return object;
    }
    // A use case with `charts` charts in the specification (not in the tree).
    std::shared_ptr<repUseCase> addUseCase(int n, const QList<int>& charts = {})
    {
        // The numbers become the ends of the IDs: addUseCase(3, {12, 4}) gives ID5003 with charts
        // ID6012 and ID6004, in the order listed.
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, n));
        useCase->SetName(QStringLiteral("UseCase%1").arg(n));
        for (int c : charts) {
            auto lsc = std::make_shared<repLSC>();
            EXPECT_TRUE(lsc->InitSelf(c));
            useCase->AddLSC(lsc);
        }
        EXPECT_TRUE(spec()->AddUseCase(useCase));
        return useCase;
    }

    PromptScope prompts;
    std::unique_ptr<QTreeWidget> tree;
    std::function<void(QDialog&)> onDialog;
    // Window titles of the dialogs shown so far, oldest first.
    QStringList dialogs;
    QTemporaryDir m_dir;

private:
    QString m_oldDir;
    // Optional so that the handler can start in SetUp and end at a chosen point in TearDown.
    std::optional<DialogRunner::HandlerScope> m_dialogs;
};

} // namespace korrin::test
