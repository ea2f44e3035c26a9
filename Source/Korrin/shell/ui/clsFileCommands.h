// The File menu's routines: opening and saving the GUI application, the
// application extension, the specification and the workspace, and merging a
// second specification. The current workspace (mgrWorkspaceMgr) keeps the
// names of the open files; the explorer shows what was opened.
//
// Every file dialog goes through the prompt service. Each kind of file keeps
// its own last name and folder: a dialog of one kind never offers a file of
// another. A save dialog proposes a name with the kind's suffix and adds the
// suffix to a name typed without one. No save writes over another file of
// the work (the GUI application, extension, specification or workspace),
// and a failed save records nothing. Saving the workspace writes its
// extension and specification with it as one: every file is written
// before any is replaced, so a failure leaves every file as it was. The
// requirements document's dialog proposes the document last written for
// the open work, else one under the workspace's (or the specification's)
// name in its folder. Choosing a file in one of these dialogs makes its
// folder the current folder; the names the workspace keeps are used with
// the full paths it remembers. A specification or extension file whose root
// element is not of its kind is refused, naming the file. A file a workspace
// named that did not open is never written unasked: its save asks for a
// name, as when the workspace names none.
//
// Unsaved changes (mgrWorkspaceMgr) are offered for saving ("Save changes
// to ...?", Yes / No / Cancel) before the program quits and before another
// specification or workspace is opened over them. A door that merges (Add
// Specification, Open Application Extension) asks nothing first and
// leaves the work changed while it holds what the file read does not. Every command that
// replaces the work is refused while something runs (before it asks
// anything), and once the file chosen was read, before anything changes,
// ends what holds the work (WorkHolders). A specification that replaced
// the open one closes the chart windows of the old one. A GUI application
// or an extension loaded tells the Run Manager, whose run belongs to the
// application it was recorded on.
//
// Open GUI Application and Open Application Extension read, check and try
// the file first (the plug-in through the loader's trial, its description
// into a model of its own; the extension's merge worked out without
// merging): a file that is refused ends nothing. What the work names that
// the new application or the merge would name otherwise, or not at all, is
// asked about once, with the items and their users, before anything
// changes (No changes nothing); so is what of the extension a GUI
// application drops, and the next save that writes the extension file it
// was read from asks before it writes the file without it. A library an
// extension loads tells which of the work's calls it does not answer as
// they were made.
#pragma once

#include "shell/IFileCommands.h"
#include "shell/IWorkspaceFileOpener.h"

#include "XmlUtil.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class utlExtensionHandler;

class clsFileCommands : public IFileCommands, public IWorkspaceFileOpener {
public:
    // While they live, the routines tell every save which files are the
    // open work's (xml::SetWorkFiles), so that no writer of another kind
    // replaces one of them.
    clsFileCommands();
    ~clsFileCommands() override;
    clsFileCommands(const clsFileCommands&) = delete;
    clsFileCommands& operator=(const clsFileCommands&) = delete;

    // The filter of the GUI-application dialog: the applications are
    // shared libraries.
    static QString GuiApplicationFilter();

    // Runs View > "&User Application" after a GUI application was opened;
    // the default runs the main window's menu item when there is one.
    void SetViewUserApplication(std::function<void()> view) { m_viewUserApp = std::move(view); }

    // The kinds of files, each with its own remembered name and suffix.
    enum class FileKind { GuiApplication, Extension, Specification, Workspace, Document };
    static QString Suffix(FileKind kind);

    // The dialogs; empty when cancelled. The save dialog's answer carries
    // the kind's suffix.
    QString GetFileNameToOpen(FileKind kind, const QString& title, const QString& filter);
    QString GetFileNameToSave(FileKind kind, const QString& title, const QString& filter);

    // Offers to save the unsaved changes of the files a command is about to
    // replace (a mask of the values below), once every window that keeps
    // typed input has handed it to the work (WorkHolders::TakeTypedInput).
    // False when the command must not go on (Cancel, or a save that did not
    // happen).
    static constexpr int kExtensionChanges = 1;
    static constexpr int kSpecificationChanges = 2;
    static constexpr int kWorkspaceChanges = 4;
    static constexpr int kAllChanges = 7;
    // A recorded run not saved (the Run Manager's): named in the same
    // question; Yes saves it too, No leaves it unsaved and unasked.
    static constexpr int kRunChanges = 8;
    // What Exit and Open Workspace leave behind: the files and the run.
    static constexpr int kWorkChanges = kAllChanges | kRunChanges;
    bool SaveChangesFirst(int files = kAllChanges);
    // The texts that open the warning after a window's own button refused
    // the value typed in it (file_commands::typedInputTaken): a save, a
    // command that asks first, and Exit.
    static QString NotSavedText(const QString& what);
    static QString CommandStoppedText();
    static QString NotClosedText();

    // The routines; each reports its own failure and answers whether it
    // succeeded.
    bool OpenGUIApplication(const QString& path);
    bool OpenExtensionFile(const QString& path);
    bool OpenSpecificationFile(const QString& path);
    bool OpenWorkspaceFile(const QString& path);
    bool SaveExtensionFile(const QString& path);
    bool SaveSpecificationFile(const QString& path);
    // A workspace saved in place writes the work's extension and
    // specification to their own files; a copy (Save Workspace As another
    // workspace, and the first workspace of the work) writes them beside
    // the new workspace under their own names and leaves the files the
    // work was read from as they are. Before it replaces a file there of
    // other content that is not the work's own, or that the original
    // workspace file names, it asks once (No saves nothing). Afterwards
    // the work's files are the ones written.
    enum class WorkspaceSave { InPlace, Copy };
    bool SaveWorkspaceFile(const QString& path, WorkspaceSave how = WorkspaceSave::InPlace);
    // What saving a workspace that names no extension file says before the
    // extension's save dialog follows the workspace's.
    static QString ExtensionFileNotice();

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
    // Asks for the document's name, writes the requirements document of
    // the specification there, opens it with the desktop's program for it
    // and then says "Specification created."; a failed write warns, naming
    // the file, and records no name. Cancel writes and says nothing.
    void CreateWordSpecification() override;
    bool QueryUnload() override;

    // IWorkspaceFileOpener
    bool OpenApplication(const QString& path) override { return OpenGUIApplication(path); }
    bool OpenExtension(const QString& path) override { return OpenExtensionFile(path); }
    bool OpenSpecification(const QString& path) override { return OpenSpecificationFile(path); }
    // The file must be readable XML and a specification that opening it
    // would take (read once more, on its own, for the check).
    QString CannotOpenSpecification(const QString& path) override;
    // What holds the open work is ended (WorkHolders::Release).
    bool ReleaseWork() override;

private:
    // SaveChangesFirst, whose warning after a refused typed value opens
    // with `stopped`.
    bool saveChangesFirst(int files, const QString& stopped);
    QString chosen(FileKind kind, const QString& path);
    QString proposal(FileKind kind, bool forSave) const;
    // Where a save of the extension or the specification goes: the work's
    // file of that kind, or (with `ask`, or when the work has none, or the
    // workspace named one that did not open) the name chosen in its save
    // dialog; empty when cancelled.
    QString savePath(FileKind kind, bool ask);
    // A save of `kind` to `path` would replace a file of the work of
    // another kind: warned, naming the file and what it is.
    bool refusedName(FileKind kind, const QString& path) const;
    // The files of the open work, the names being saved included.
    std::vector<xml::WorkFile> workFiles() const;
    // The work a requirements document is written for: the workspace file,
    // else the specification's.
    static QString documentWork();
    // After another specification replaced the open one.
    void closeReplacedCharts();
    // After a merge gave items of the work new numbers (`merged`'s Moves::
    // FollowWork): `written`, the open specification as it was written
    // before the merge, follows them and is taken in its place; the work's
    // specification counts as changed. False when it could not be taken.
    bool followWorkMoves(QDomDocument& written, const utlExtensionHandler& merged);
    // While a workspace that names a specification is opened, its
    // application and extension are not checked against the old work.
    bool workReplacedByWorkspace() const;
    // Before a save writes the extension to `path`: true unless that file
    // holds what the model lost to another GUI application and the user
    // does not want it written without it.
    bool extensionLossAccepted(const QString& path);

    std::function<void()> m_viewUserApp;
    QString m_last[5];          // per kind, the name last chosen in its dialog
    QString m_pendingWorkspace; // the workspace file being saved
    QString m_pendingExtension; // and the extension file saved with it
    QString m_pendingSpecification; // and the specification file
    QString m_documentWork;     // the work the last document was written for
    // The workspace file whose save the user last let go without an
    // extension file (its dialog cancelled), and the extension as it was
    // then: the same save asks no more while the extension stays so and
    // no workspace was opened since.
    QString m_extensionDeclinedFor;
    QByteArray m_extensionDeclinedAs;
    bool m_openingWorkspace = false;
    bool m_workspaceNamesSpecification = false;
    // The extension file whose items the model lost to another GUI
    // application, and those items as the question names them.
    QString m_extensionLostFile;
    QStringList m_extensionLost;
    struct ReadAhead;
    std::shared_ptr<ReadAhead> m_readAhead; // the specification a workspace's check read
    // While a workspace opens: what of its extension took other numbers as
    // it was read (utlExtensionHandler::Moves), for its specification to
    // follow; and whether anything moved, so that the work counts as
    // changed until it is saved as it now is.
    struct ExtensionMoves;
    std::shared_ptr<ExtensionMoves> m_extensionMoves;
};

} // namespace korrin
