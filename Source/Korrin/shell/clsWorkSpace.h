// The workspace: the names of the GUI application's component file, the
// application extension and the specification, plus the workspace file's
// own path. The options travel with it in the file but live in
// mgrOptionsMgr.
//
// In memory the workspace keeps the full path of each file opened or saved,
// so a later save goes back to that file wherever the current folder has
// moved meanwhile. A workspace file records each file relative to its own
// folder ("spec.xml", "../specs/spec.xml"), or by its absolute path when the
// two share no folder below the file system's root, so the workspace finds
// its files again wherever it was saved. Older workspace files, which hold
// only base name, dot and extension, are read as before: a name without a
// folder is taken in the workspace file's folder.
#pragma once

#include <QString>
#include <QStringList>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsWorkSpace {
public:
    // Each setter stores the reduced name of `path` (see ReduceFileName)
    // and remembers the full path.
    QString ApplicationFile() const { return m_applicationFile; }
    void SetApplicationFile(const QString& path);
    QString SpecificationFile() const { return m_specificationFile; }
    void SetSpecificationFile(const QString& path);
    QString ExtensionFile() const { return m_extensionFile; }
    void SetExtensionFile(const QString& path);

    // The full path of the workspace file last opened or saved, as given.
    QString WorkspaceFile() const { return m_workspaceFile; }
    void SetWorkspaceFile(const QString& path) { m_workspaceFile = path; }

    // Full paths of the three files: the path last given to the setter, or
    // for a name read from a workspace file the name resolved against that
    // file's folder. Empty while the name is empty.
    QString ApplicationPath() const { return m_applicationPath; }
    QString SpecificationPath() const { return m_specificationPath; }
    QString ExtensionPath() const { return m_extensionPath; }

    // A name read from a workspace file whose file could not be opened with
    // it (missing, unreadable, or not a file of its kind). The name is kept,
    // and a workspace saved without another one still names it, but the
    // file is none of the work's: no save writes to it unless the user
    // chooses it again. Setting the name, or reading a workspace document,
    // clears the mark.
    bool ExtensionNotOpened() const { return m_extensionNotOpened; }
    void SetExtensionNotOpened() { m_extensionNotOpened = !m_extensionFile.isEmpty(); }
    bool SpecificationNotOpened() const { return m_specificationNotOpened; }
    void SetSpecificationNotOpened() { m_specificationNotOpened = !m_specificationFile.isEmpty(); }

    // Checks a workspace document as LoadXML does, changing nothing.
    static bool Check(const QDomDocument& doc, QString* error = nullptr);

    // The full paths of the application, the extension and the
    // specification that a workspace document names, as LoadXML resolves
    // them against `folder` (empty for an empty name).
    struct NamedPaths {
        QString application;
        QString extension;
        QString specification;
    };
    static NamedPaths PathsOf(const QDomDocument& doc, const QString& folder);

    // Reads the three names and the options of a workspace document. The
    // document is checked whole first: when one of ApplicationFile,
    // SpecificationFile, ExtensionFile or Options is missing, or the options
    // cannot be loaded, nothing changes and false is returned with the
    // reason in *error. Names are stored as they appear; relative ones are
    // resolved against `folder` for the full paths. WorkspaceFile is not
    // touched. An option the options dialog would refuse is read as its
    // default, with a line in *replaced (clsOptions::LoadXML).
    bool LoadXML(const QDomDocument& doc, QString* error = nullptr, const QString& folder = QString(),
                 QStringList* replaced = nullptr);

    // Creates (without attaching it) the Workspace element with the three
    // names and the options, in that order. Without a folder each name is
    // written as kept (base name, dot and extension); with the folder of the
    // workspace file each file known by its full path is written as
    // StoredName gives it.
    QDomElement SaveXML(QDomDocument& doc, const QString& folder = QString()) const;

    // How a workspace file in `folder` records the file at `fullPath`: the
    // path relative to the folder with "/" between folders ("../" where it
    // climbs), or the absolute path when the two share no folder below the
    // root (another drive, or only "/" in common).
    static QString StoredName(const QString& fullPath, const QString& folder);

    // Base name, a dot and extension of a path's last component ("/a/b.c.xml"
    // gives "b.c.xml", "spec" gives "spec.", "" gives ".").
    static QString ReduceFileName(const QString& path);

    // The path under which to open a name stored in a workspace: relative
    // names are taken in `folder`, either slash separates folders, and a
    // name that ends in "." and does not exist is tried without the dot.
    static QString ResolveStoredName(const QString& name, const QString& folder);

private:
    QString m_applicationFile;
    QString m_specificationFile;
    QString m_extensionFile;
    QString m_workspaceFile;
    QString m_applicationPath;
    QString m_specificationPath;
    QString m_extensionPath;
    bool m_specificationNotOpened = false;
    bool m_extensionNotOpened = false;
};

} // namespace korrin
