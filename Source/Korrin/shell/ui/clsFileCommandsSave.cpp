// The file commands that write the work's files: Save Extension,
// Save Specification and Save Workspace, with the question a save of the
// extension file asks while that file still holds what the application
// model lost to another GUI application, and the warning when a window's
// own button refused the value typed in it before a save; and the question
// a command that drops the work asks first (Save changes to ...?).
#include "clsFileCommands.h"
#include "clsFileCommandsParts.h"

#include "ComponentLoader.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "core/WorkHolders.h"
#include "model/repRepository.h"
#include "runs/mgrRunManager.h"
#include "shell/clsFileSetWriter.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

namespace file_commands {

bool typedInputTaken(const QString& stopped)
{
    QString window;
    if (WorkHolders::TakeTypedInput(WorkHolders::kWork, &window))
        return true;
    // "the New Value ... window" is the New Value window.
    window.replace(QStringLiteral(" ... window"), QStringLiteral(" window"));
    Prompts::Warning(QStringLiteral("%1: %2 refused the value typed in it.").arg(stopped, window) + kLineBreak
                         + QStringLiteral("No file was changed."),
                     kTitle);
    return false;
}

} // namespace file_commands

using namespace file_commands;

QString clsFileCommands::NotSavedText(const QString& what)
{
    return QStringLiteral("The %1 was not saved").arg(what);
}

QString clsFileCommands::CommandStoppedText()
{
    return QStringLiteral("Nothing was saved and the command stopped");
}

QString clsFileCommands::NotClosedText()
{
    return QStringLiteral("Korrin was not closed and nothing was saved");
}

namespace {

// A function library whose name a saved extension changed, and that name.
struct RenamedLibrary {
    std::shared_ptr<repFuncLib> library;
    QString name;
};

// The extension as a workspace in `folder` writes it: a function library
// named by a relative path that does not lead from `folder` to the
// descriptor it was read from (nor, by its file name, to the program's
// shipped plug-in that is that file) is named by the path that does, as the
// workspace names its files (clsWorkSpace::StoredName); each one renamed
// is listed in `renamed`.
QDomDocument extensionFileDocumentIn(const QString& folder, std::vector<RenamedLibrary>* renamed)
{
    QDomDocument doc = extensionFileDocument();
    const repApplication& app = *Singletons::Get<repRepository>().Application();
    const QDomElement libraries = doc.documentElement().firstChildElement(QStringLiteral("Func_Libs"));
    for (QDomElement entry : xml::ChildElements(libraries)) {
        const QString name = entry.text();
        std::shared_ptr<repFuncLib> library;
        for (int i = 1; i <= app.FuncLibs() && !library; ++i)
            if (app.FuncLib(i)->XMLFile() == name)
                library = app.FuncLib(i);
        const QString from = library ? library->DescriptorFile() : QString();
        if (from.isEmpty() || !ComponentLoader::IsRelativePath(name))
            continue;
        // Where the name leads from the folder, as the load takes it; a
        // name that leads nowhere is looked for by its file name among the
        // program's shipped plug-ins.
        const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString there = QDir(folder).filePath(relative);
        if (QFileInfo::exists(there)) {
            if (xml::SameFile(there, from))
                continue;
        } else {
            bool shipped = false;
            for (const QString& plugins : ComponentLoader::ProgramPluginFolders())
                shipped = shipped || xml::SameFile(QDir(plugins).filePath(QFileInfo(relative).fileName()), from);
            if (shipped)
                continue;
        }
        const QString leads = clsWorkSpace::StoredName(from, folder);
        while (!entry.firstChild().isNull())
            entry.removeChild(entry.firstChild());
        entry.appendChild(doc.createTextNode(leads));
        if (renamed)
            renamed->push_back({library, leads});
    }
    return doc;
}

} // namespace

bool clsFileCommands::extensionLossAccepted(const QString& path)
{
    if (m_extensionLost.isEmpty() || !xml::SameFile(path, m_extensionLostFile))
        return true;
    const QString question =
        QStringLiteral("The application extension file %1 holds what the application model no longer has since "
                       "another GUI application was opened: %2.")
            .arg(QDir::toNativeSeparators(path), m_extensionLost.join(QStringLiteral(", ")))
        + kLineBreak + QStringLiteral("Save the extension without them?");
    return Prompts::Get().MessageBox(question, MsgButtons::YesNo, MsgIcon::Question, kTitle) == MsgResult::Yes;
}

bool clsFileCommands::SaveExtensionFile(const QString& path)
{
    // What a window keeps typed and the work does not hold yet (a jump
    // start's name) goes into the work before it is written.
    if (!typedInputTaken(NotSavedText(QStringLiteral("application extension"))))
        return false;
    if (refusedName(FileKind::Extension, path))
        return false;
    if (!extensionLossAccepted(path))
        return false;
    const QString error = xml::SaveDocument(path, extensionFileDocument(), xml::WorkFileKind::Extension);
    if (!error.isEmpty()) {
        saveFailed(path, error);
        return false;
    }
    workspace().SetExtensionFile(path);
    Singletons::Get<mgrWorkspaceMgr>().MarkSaved(mgrWorkspaceMgr::WorkFile::Extension);
    if (xml::SameFile(path, m_extensionLostFile))
        m_extensionLost.clear();
    return true;
}

bool clsFileCommands::SaveSpecificationFile(const QString& path)
{
    // What a window keeps typed and the work does not hold yet (a jump
    // start's name) goes into the work before it is written.
    if (!typedInputTaken(NotSavedText(QStringLiteral("specification"))))
        return false;
    if (refusedName(FileKind::Specification, path))
        return false;
    const QString error = xml::SaveDocument(path, specificationFileDocument(), xml::WorkFileKind::Specification);
    if (!error.isEmpty()) {
        saveFailed(path, error);
        return false;
    }
    workspace().SetSpecificationFile(path);
    Singletons::Get<mgrWorkspaceMgr>().MarkSaved(mgrWorkspaceMgr::WorkFile::Specification);
    return true;
}

QString clsFileCommands::ExtensionFileNotice()
{
    return QStringLiteral("The workspace also keeps what was added to the application inside Korrin (classes, "
                          "internal objects, types and function libraries) in an application extension file.")
        + kLineBreak + QStringLiteral("Choose where to save that file in the next dialog; cancelling it saves the "
                                      "workspace without one.");
}

QString clsFileCommands::savePath(FileKind kind, bool ask)
{
    if (const QString known = workPath(kind); !ask && !known.isEmpty())
        return known;
    if (kind == FileKind::Extension)
        return GetFileNameToSave(kind, QStringLiteral("Save Application Extensions"), kExtFilter);
    return GetFileNameToSave(FileKind::Specification, QStringLiteral("Save Specification"), kSpecFilter);
}

bool clsFileCommands::SaveWorkspaceFile(const QString& path, WorkspaceSave how)
{
    const auto notSaved = [](const QString& file, const QString& error) {
        Prompts::Warning(QStringLiteral("The workspace could not be saved: the file %1 could not be written.")
                                 .arg(QDir::toNativeSeparators(file))
                             + kLineBreak + error + kLineBreak + QStringLiteral("No file of the workspace was changed."),
                         kTitle);
    };
    // What a window keeps typed and the work does not hold yet (a jump
    // start's name) goes into the work before it is written.
    if (!typedInputTaken(NotSavedText(QStringLiteral("workspace"))))
        return false;
    if (refusedName(FileKind::Workspace, path))
        return false;
    // A place no save may write (a pipe, a device, a folder) is refused
    // before the questions about the other files.
    if (const xml::SaveTarget target = xml::ResolveSaveTarget(path, xml::WorkFileKind::Workspace); !target.ok()) {
        notSaved(target.file.isEmpty() ? QFileInfo(path).absoluteFilePath() : target.file, target.refusal);
        return false;
    }
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    // The names chosen count from here for the dialogs and checks of the
    // files that follow, but are recorded only once every file is written.
    struct Pending {
        clsFileCommands& files;
        ~Pending()
        {
            files.m_pendingWorkspace.clear();
            files.m_pendingExtension.clear();
            files.m_pendingSpecification.clear();
        }
    } pending{*this};
    m_pendingWorkspace = QFileInfo(path).absoluteFilePath();
    // A copy writes the work's files under their own names beside the new
    // workspace, which names them without a folder; the files the work was
    // read from stay as they are.
    const bool copy = how == WorkspaceSave::Copy;
    const auto besideWorkspace = [&](FileKind kind) {
        const QString known = workPath(kind);
        return known.isEmpty() ? QString() : QFileInfo(path).dir().filePath(QFileInfo(known).fileName());
    };
    const QString extensionCopy = copy ? besideWorkspace(FileKind::Extension) : QString();
    const QString specificationCopy = copy ? besideWorkspace(FileKind::Specification) : QString();
    m_pendingSpecification = specificationCopy;
    // A workspace names an extension file too: before its save dialog
    // follows the workspace's, the user learns why. Once the user let this
    // workspace go without one (the dialog cancelled), its next saves ask
    // no more while the extension is as it was then.
    QString extension;
    if (const QString known = workPath(FileKind::Extension); !known.isEmpty()) {
        extension = extensionCopy.isEmpty() ? known : extensionCopy;
    } else {
        const QByteArray content = manager.ContentDigest(mgrWorkspaceMgr::WorkFile::Extension);
        if (m_extensionDeclinedFor != m_pendingWorkspace || m_extensionDeclinedAs != content) {
            Prompts::Get().MessageBox(ExtensionFileNotice(), MsgButtons::Ok, MsgIcon::Information, kTitle);
            extension = savePath(FileKind::Extension, false);
            if (extension.isEmpty()) {
                m_extensionDeclinedFor = m_pendingWorkspace;
                m_extensionDeclinedAs = content;
            }
        }
    }
    // A dialog cancelled, or a name refused, leaves that file out: the
    // workspace keeps the name it had for it.
    if (!extension.isEmpty() && refusedName(FileKind::Extension, extension))
        extension.clear();
    m_pendingExtension = extension.isEmpty() ? QString() : QFileInfo(extension).absoluteFilePath();
    QString specification = specificationCopy.isEmpty() ? savePath(FileKind::Specification, false) : specificationCopy;
    if (!specification.isEmpty() && refusedName(FileKind::Specification, specification))
        specification.clear();
    m_pendingSpecification = specification.isEmpty() ? QString() : QFileInfo(specification).absoluteFilePath();

    // Every file is written before any is replaced: a save that fails
    // leaves every file, and the workspace's names and state, as they were.
    clsWorkSpace saved = workspace();
    clsFileSetWriter writer;
    // A copy that would replace a file of other content is asked about
    // first, in one question (No saves nothing): a file that is not the
    // work's own of its kind, or one the original workspace file names.
    // The work's own file that no workspace names is saved as Save would
    // save it.
    const clsWorkSpace::NamedPaths original =
        copy ? mgrWorkspaceMgr::NamedInFile(workspace().WorkspaceFile()) : clsWorkSpace::NamedPaths();
    QStringList replaced;
    QStringList replacedWhat;
    const auto add = [&](FileKind kind, const QString& file, const QString& copyName, const QDomDocument& doc,
                         const char* what) {
        const bool ownFile = xml::SameFile(file, workPath(kind));
        const auto named = [&file](const QString& name) { return !name.isEmpty() && xml::SameFile(file, name); };
        const bool originals = named(original.extension) || named(original.specification);
        if (file == copyName && (!ownFile || originals) && holdsOtherText(file, doc)) {
            replaced << QFileInfo(file).fileName();
            replacedWhat << QLatin1String(what);
        }
        writer.Add(file, doc, workFileKind(kind));
    };
    // A copy in another folder names each function library by a path that
    // leads from there to the descriptor it was read from.
    std::vector<RenamedLibrary> renamed;
    if (!extension.isEmpty()) {
        saved.SetExtensionFile(extension);
        add(FileKind::Extension, extension, extensionCopy,
            copy ? extensionFileDocumentIn(QFileInfo(path).absolutePath(), &renamed) : extensionFileDocument(),
            "extension");
    }
    if (!specification.isEmpty()) {
        saved.SetSpecificationFile(specification);
        add(FileKind::Specification, specification, specificationCopy, specificationFileDocument(), "specification");
    }
    if (!replaced.isEmpty()) {
        const bool one = replaced.size() == 1;
        const QString question =
            QStringLiteral("The folder %1 already holds %2.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), replaced.join(QStringLiteral(" and ")))
            + kLineBreak
            + QStringLiteral("Replace %1 with the work's %2?")
                  .arg(one ? QStringLiteral("it") : QStringLiteral("them"), replacedWhat.join(QStringLiteral(" and ")));
        if (Prompts::Get().MessageBox(question, MsgButtons::YesNo, MsgIcon::Question, kTitle) != MsgResult::Yes)
            return false;
    }
    // A copy names the application by a path that leads from there to the
    // file the loader loaded it from, where the name the work has leads to
    // no file (the loader found the plug-in by its name).
    if (const QString loadedFrom = Singletons::Get<mgrGuiMgr>().LibraryFile();
        copy && !loadedFrom.isEmpty() && !saved.ApplicationPath().isEmpty()
        && !QFileInfo::exists(saved.ApplicationPath()))
        saved.SetApplicationFile(loadedFrom);
    // The extension file that still holds what the model lost is written
    // without it only when the user says so (No saves nothing).
    if (!extension.isEmpty() && !extensionLossAccepted(extension))
        return false;
    saved.SetWorkspaceFile(path);
    writer.Add(path, mgrWorkspaceMgr::WorkspaceDocument(saved, path), xml::WorkFileKind::Workspace);
    if (!writer.Write()) {
        notSaved(writer.FailedFile(), writer.Error());
        return false;
    }
    manager.Workspace() = saved;
    // The libraries are named from now on as the copy names them.
    for (const RenamedLibrary& library : renamed)
        library.library->SetXMLFile(library.name);
    if (!extension.isEmpty()) {
        manager.MarkSaved(mgrWorkspaceMgr::WorkFile::Extension);
        if (xml::SameFile(extension, m_extensionLostFile))
            m_extensionLost.clear();
    }
    if (!specification.isEmpty())
        manager.MarkSaved(mgrWorkspaceMgr::WorkFile::Specification);
    manager.MarkSaved(mgrWorkspaceMgr::WorkFile::Workspace);
    return true;
}

// --- asking to save first ----------------------------------------------------

bool clsFileCommands::QueryUnload()
{
    return saveChangesFirst(kWorkChanges, NotClosedText());
}

bool clsFileCommands::SaveChangesFirst(int files)
{
    return saveChangesFirst(files, CommandStoppedText());
}

bool clsFileCommands::saveChangesFirst(int files, const QString& stopped)
{
    // What a window keeps typed and the work does not hold yet (a jump
    // start's name) goes into the work first: the question and the file
    // saved include it. A value the window's button refuses stops the
    // command, and the warning after the window's own says so.
    if (!typedInputTaken(stopped))
        return false;
    using WorkFile = mgrWorkspaceMgr::WorkFile;
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    const clsWorkSpace& work = manager.Workspace();
    const auto named = [](const char* what, const QString& path) {
        return path.isEmpty() ? QLatin1String(what) : QLatin1String(what) + QLatin1Char(' ') + QFileInfo(path).fileName();
    };
    QStringList changed;
    const bool specification = (files & kSpecificationChanges) && manager.IsModified(WorkFile::Specification);
    const bool extension = (files & kExtensionChanges) && manager.IsModified(WorkFile::Extension);
    const bool workspaceFile = (files & kWorkspaceChanges) && manager.IsModified(WorkFile::Workspace);
    if (extension)
        changed << named("the application extension", workPath(FileKind::Extension));
    if (specification)
        changed << named("the specification", workPath(FileKind::Specification));
    if (workspaceFile)
        changed << named("the workspace", work.WorkspaceFile());
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    const bool run = (files & kRunChanges) && runs.RunUnsaved();
    if (run)
        changed << runs.RunTitle();
    if (changed.isEmpty())
        return true;
    QString list = changed.join(QStringLiteral(", "));
    if (changed.size() > 1)
        list = changed.mid(0, changed.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + changed.last();
    const MsgResult answer = Prompts::Get().MessageBox(QStringLiteral("Save changes to %1?").arg(list),
                                                       MsgButtons::YesNoCancel, MsgIcon::Question, kTitle);
    if (answer == MsgResult::No) {
        // The run stays, but is not asked about again.
        if (run)
            runs.MarkRunSaved();
        return true;
    }
    if (answer != MsgResult::Yes)
        return false;
    if (run && !runs.SaveRun())
        return false;
    if (!specification && !extension && !workspaceFile)
        return true;
    if (workspaceFile) {
        SaveWorkspace(); // the extension and the specification with it
    } else {
        if (extension)
            SaveAppExt();
        if (specification)
            SaveSpec();
    }
    // Whatever was not saved (a dialog cancelled, a failed write) keeps the
    // command from going on.
    return !(specification && manager.IsModified(WorkFile::Specification))
        && !(extension && manager.IsModified(WorkFile::Extension))
        && !(workspaceFile && manager.IsModified(WorkFile::Workspace));
}

} // namespace korrin
