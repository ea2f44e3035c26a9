// Owner of the one workspace, the reading and writing of workspace files,
// and what the user changed since the files of the work were last opened
// or saved.
#pragma once

#include "core/Singletons.h"
#include "clsWorkSpace.h"

#include <QDomDocument>

namespace korrin {

class IWorkspaceFileOpener;

class mgrWorkspaceMgr {
public:
    static constexpr int kReleaseOrder = release_order::kWorkspaceMgr;

    // The files of the work whose changes are followed.
    enum class WorkFile { Extension, Specification, Workspace };

    // The work as it stands counts as saved.
    mgrWorkspaceMgr();

    // Always the same object.
    clsWorkSpace& Workspace() { return m_workspace; }

    // Opens a workspace file: loads and checks the whole document, asks
    // `opener` whether the specification it names can be opened and then
    // to release the open work (ReleaseWork), takes the names and options,
    // then opens the named files that are not empty through `opener` (may
    // be null) in the order application, extension, specification; a
    // failing one does not stop the later ones, and each one opened
    // records its name again, while the extension or specification that
    // failed keeps its name marked as not opened
    // (clsWorkSpace::ExtensionNotOpened). Last, WorkspaceFile becomes
    // `path`. A workspace file that cannot be read or checked, or whose
    // specification cannot be opened, is reported with "Error Loading the
    // XML Workspace file" and changes nothing; so does one the open work
    // was not released for (told by the opener). Returns whether the
    // workspace was taken.
    bool OpenWorkspace(const QString& path, IWorkspaceFileOpener* opener);

    // Writes the workspace document to `path`, each file recorded relative
    // to the folder of `path` (clsWorkSpace::StoredName). On success WorkspaceFile
    // becomes `path`; on failure a warning names the file and nothing is
    // recorded. Returns whether the file was written.
    bool SaveWorkspaceFile(const QString& path);
    // The document a workspace file at `path` holds for `workspace`: its
    // names recorded relative to the folder of `path`, and the options.
    static QDomDocument WorkspaceDocument(const clsWorkSpace& workspace, const QString& path);
    // The files the workspace file at `path` names as it now stands on the
    // disk, resolved as opening it resolves them; none when it cannot be
    // read.
    static clsWorkSpace::NamedPaths NamedInFile(const QString& path);

    // Takes the current content of `file` as what its file holds: after it
    // was opened or saved (or the work started). Only a digest of the
    // content is kept, not the content.
    void MarkSaved(WorkFile file);
    void MarkAllSaved();
    // Counts `file` as changed until it is marked saved again: what is open
    // was changed as it was read (given free IDs), or holds what the file
    // read does not (an extension merged into one the model held).
    void MarkChanged(WorkFile file)
    {
        m_changed[static_cast<int>(file)] = true;
        ++m_changeMarks[static_cast<int>(file)];
    }
    // The content differs from what was last marked saved. A workspace
    // without a file of its own counts as changed only when its options
    // changed: the names of the files it would hold are kept by the files.
    // Once found changed, a file counts as changed until it is marked saved
    // again, without comparing (the comparison writes the whole file out).
    bool IsModified(WorkFile file) const;
    bool AnyModified() const;
    // A digest of the content of `file` as it stands now.
    QByteArray ContentDigest(WorkFile file) const { return digest(content(file)); }

private:
    QString content(WorkFile file) const;
    static QByteArray digest(const QString& text);

    clsWorkSpace m_workspace;
    // The digest of each file's content when it was last marked saved, and
    // how often it was marked.
    QByteArray m_saved[3];
    int m_marks[3] = {0, 0, 0};
    // How often each file was marked changed.
    int m_changeMarks[3] = {0, 0, 0};
    mutable bool m_changed[3] = {false, false, false};
    QString m_savedOptions;
};

} // namespace korrin
