// The File menu's commands that open and save the files of the current work
// (and the toolbar's Open and Save), and the Tools menu's requirements
// document, which is saved as a file of a kind of its own, as the main
// window's menus call them.
// The routines that carry them out come with the file commands; until one is
// installed the items do nothing.
#pragma once

namespace korrin {

class IFileCommands {
public:
    virtual ~IFileCommands() = default;
    virtual void OpenUserApp() = 0;
    virtual void OpenAppExt() = 0;
    virtual void OpenUserSpec() = 0;
    virtual void AddSpec() = 0;
    virtual void OpenWorkspace() = 0;
    virtual void SaveSpec() = 0;
    virtual void SaveSpecAs() = 0;
    virtual void SaveAppExt() = 0;
    virtual void SaveAppExtAs() = 0;
    virtual void SaveWorkspace() = 0;
    virtual void SaveWorkspaceAs() = 0;
    // Tools > "Create Word Specification".
    virtual void CreateWordSpecification() = 0;

    // Before the program quits: asks whether to save unsaved changes and
    // saves them on Yes. False when the program must stay (Cancel, or a save
    // that was cancelled or failed).
    virtual bool QueryUnload() { return true; }
};

} // namespace korrin
