// Owner of the one workspace, and the reading and writing of workspace
// files.
#pragma once

#include "core/Singletons.h"
#include "clsWorkSpace.h"

namespace korrin {

class IWorkspaceFileOpener;

class mgrWorkspaceMgr {
public:
    static constexpr int kReleaseOrder = release_order::kWorkspaceMgr;

    // Always the same object.
    clsWorkSpace& Workspace() { return m_workspace; }

    // Opens a workspace file: loads and checks the whole document, takes
    // the names and options, then opens the named files that are not empty
    // through `opener` (may be null) in the order application, extension,
    // specification; a failing one does not stop the later ones, and each
    // one opened records its name again. Last, WorkspaceFile becomes
    // `path`. A file that cannot be read or checked is reported with
    // "Error Loading the XML Workspace file" and changes nothing. Returns
    // whether the workspace was taken.
    bool OpenWorkspace(const QString& path, IWorkspaceFileOpener* opener);

    // Writes the workspace document to `path`. On success WorkspaceFile
    // becomes `path`; on failure a warning names the file and nothing is
    // recorded. Returns whether the file was written.
    bool SaveWorkspaceFile(const QString& path);

private:
    clsWorkSpace m_workspace;
};

} // namespace korrin
