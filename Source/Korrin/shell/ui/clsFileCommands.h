// The File menu's routines: opening and saving the GUI application, the
// application extension, the specification and the workspace, and merging a
// second specification. The current workspace (mgrWorkspaceMgr) keeps the
// names of the open files; the explorer shows what was opened.
//
// Every file dialog goes through the prompt service. Choosing a file in one
// of these dialogs makes its folder the current folder; the names the
// workspace keeps are used with the full paths it remembers.
#pragma once

#include "shell/IFileCommands.h"
#include "shell/IWorkspaceFileOpener.h"

#include <QString>

#include <functional>

namespace korrin {

class clsFileCommands : public IFileCommands, public IWorkspaceFileOpener {
public:
    // The filter of the GUI-application dialog: the applications are
    // shared libraries.
    static QString GuiApplicationFilter();

    // Runs View > "&User Application" after a GUI application was opened;
    // the default runs the main window's menu item when there is one.
    void SetViewUserApplication(std::function<void()> view) { m_viewUserApp = std::move(view); }

    // The dialogs; empty when cancelled.
    QString GetFileNameToOpen(const QString& title, const QString& filter);
    QString GetFileNameToSave(const QString& title, const QString& filter);

    // The routines; each reports its own failure and answers whether it
    // succeeded.
    bool OpenGUIApplication(const QString& path);
    bool OpenExtensionFile(const QString& path);
    bool OpenSpecificationFile(const QString& path);
    bool OpenWorkspaceFile(const QString& path);
    bool SaveExtensionFile(const QString& path);
    bool SaveSpecificationFile(const QString& path);
    bool SaveWorkspaceFile(const QString& path);

    // IFileCommands: the menu commands.
    void OpenUserApp() override;
    void OpenAppExt() override;
    void OpenUserSpec() override;
    void AddSpec() override;
    void OpenWorkspace() override;
    void SaveSpec() override;
    void SaveSpecAs() override;
    void SaveAppExt() override;
    void SaveAppExtAs() override;
    void SaveWorkspace() override;
    void SaveWorkspaceAs() override;

    // IWorkspaceFileOpener
    bool OpenApplication(const QString& path) override { return OpenGUIApplication(path); }
    bool OpenExtension(const QString& path) override { return OpenExtensionFile(path); }
    bool OpenSpecification(const QString& path) override { return OpenSpecificationFile(path); }

private:
    QString chosen(const QString& path);

    std::function<void()> m_viewUserApp;
    QString m_lastName; // the dialog's file-name box keeps the last choice
};

} // namespace korrin
