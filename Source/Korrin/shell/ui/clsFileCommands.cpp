#include "clsFileCommands.h"
#include "clsFileCommandsParts.h"

#include "MainModule.h"
#include "WorkTie.h"
#include "clsMainCommands.h"
#include "frmMain.h"
#include "mgrBrowserMgr.h"

#include "ComponentLoader.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/ItemMeanings.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlExtensionHandler.h"
#include "export/utlWordSpecHandler.h"
#include "model/FunctionCalls.h"
#include "model/ItemIndex.h"
#include "model/ItemNames.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/utlAddSpecHandler.h"
#include "core/IChartSeam.h"
#include "core/WorkHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/ExtensionFileHolds.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"
#include "core/utlIExplorerHandler.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <utility>

#include <sys/stat.h>

namespace korrin {

namespace file_commands {

void loadFailed(const QString& text)
{
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, kTitle);
}

void saveFailed(const QString& path, const QString& error)
{
    Prompts::Warning(QStringLiteral("The file %1 could not be saved.").arg(QDir::toNativeSeparators(path)) + kLineBreak
                         + error,
                     kTitle);
}

// A command that replaces the work waits until nothing runs (a reaction,
// a model check, a replay, a waiting play-out message): what runs would
// go on in the work that replaced it. Refused, before anything is asked,
// with the warning that names what runs.
bool refusedWhileHeld(int parts)
{
    return WorkHolders::Refused(parts);
}

// Once the user chose what replaces the work and it was read, before
// anything of the work changes: what holds it (play modes, play-in's
// dialogs, tool windows, replays and traces with their live copies) is
// ended, or the command is refused naming what runs.
bool releaseWork(int parts)
{
    return WorkHolders::Release(parts);
}

clsWorkSpace& workspace()
{
    return Singletons::Get<mgrWorkspaceMgr>().Workspace();
}

// The work's extension or specification file: empty when the work has
// none, or when the workspace named one that did not open (that file is
// not the work's, and nothing is written to it unasked).
QString workPath(clsFileCommands::FileKind kind)
{
    const clsWorkSpace& work = workspace();
    if (kind == clsFileCommands::FileKind::Extension)
        return work.ExtensionNotOpened() ? QString() : work.ExtensionPath();
    return work.SpecificationNotOpened() ? QString() : work.SpecificationPath();
}

mgrBrowserMgr& fileExplorer()
{
    return Singletons::Get<mgrBrowserMgr>();
}

QDomDocument extensionFileDocument()
{
    QDomDocument doc;
    doc.appendChild(utlExtensionHandler(*Singletons::Get<repRepository>().Application()).SaveXML(doc));
    return doc;
}

QDomDocument specificationFileDocument()
{
    // The chart open for editing is opened again with the file.
    QString openLSC;
    if (const std::shared_ptr<IChartSeam> current = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        openLSC = current->ID();
    QDomDocument doc;
    repRepository& repository = Singletons::Get<repRepository>();
    doc.appendChild(repository.Specification()->SaveFileXML(doc, *repository.Application(), openLSC));
    return doc;
}

const QString kSpecificationLoadError = QStringLiteral("Error Loading the XML specification File");

// Why a specification file read without fault is still not one: its root
// element is not a specification's. Empty when it is one.
QString wrongRoot(const xml::LoadResult& loaded)
{
    const QString root = loaded.document.documentElement().tagName();
    return root == QLatin1String("Specification")
               ? QString()
               : QStringLiteral("The root element is \"%1\", not \"Specification\".").arg(root);
}

// A specification file read for opening or adding. One that cannot be
// read, or whose root element is not a specification's, is reported with
// its name and gives an error.
xml::LoadResult checkedSpecificationFile(const QString& path, xml::LoadResult loaded)
{
    if (loaded.ok())
        loaded.error = wrongRoot(loaded);
    if (!loaded.ok())
        loadFailed(kSpecificationLoadError + kLineBreak + QDir::toNativeSeparators(path) + kLineBreak + loaded.error);
    return loaded;
}

xml::LoadResult readSpecificationFile(const QString& path)
{
    return checkedSpecificationFile(path, repSpecification::OpenFile(path));
}

// Whether a regular file is at `path` (through its links) and holds other
// text than `doc` would write: replacing it loses something. Anything else
// there is the save's own refusal.
bool holdsOtherText(const QString& path, const QDomDocument& doc)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const QByteArray text = xml::DocumentText(doc).toUtf8();
    QFile file(path);
    if (status.st_size != text.size() || !file.open(QIODevice::ReadOnly))
        return true;
    return file.readAll() != text;
}

xml::WorkFileKind workFileKind(clsFileCommands::FileKind kind)
{
    switch (kind) {
    case clsFileCommands::FileKind::GuiApplication:
        return xml::WorkFileKind::GuiApplication;
    case clsFileCommands::FileKind::Extension:
        return xml::WorkFileKind::Extension;
    case clsFileCommands::FileKind::Specification:
        return xml::WorkFileKind::Specification;
    case clsFileCommands::FileKind::Workspace:
        return xml::WorkFileKind::Workspace;
    case clsFileCommands::FileKind::Document:
        break;
    }
    return xml::WorkFileKind::None;
}

} // namespace file_commands

using namespace file_commands;

QString clsFileCommands::GuiApplicationFilter()
{
    return QStringLiteral("GUI Application Files (*.so)|*.so");
}

QString clsFileCommands::Suffix(FileKind kind)
{
    switch (kind) {
    case FileKind::GuiApplication:
        return QStringLiteral("so");
    case FileKind::Extension:
        return QStringLiteral("ext");
    case FileKind::Specification:
        return QStringLiteral("xml");
    case FileKind::Workspace:
        return QStringLiteral("ews");
    case FileKind::Document:
        return QStringLiteral("odt");
    }
    return QString();
}

QString clsFileCommands::chosen(FileKind kind, const QString& path)
{
    if (path.isEmpty())
        return path;
    const QString full = QFileInfo(path).absoluteFilePath();
    m_last[static_cast<int>(kind)] = full;
    // The chosen file's folder becomes the current folder.
    QDir::setCurrent(QFileInfo(full).absolutePath());
    return full;
}

// The name a dialog of `kind` starts with: the one last chosen in it (for
// a document, only while the same work is open), else the work's file of
// that kind (for the GUI application the library the
// program found for it, else the plug-in folder); a save dialog without
// either proposes the workspace's (or the specification's) name with the
// kind's suffix, or "Untitled" with it.
QString clsFileCommands::proposal(FileKind kind, bool forSave) const
{
    const clsWorkSpace& work = workspace();
    const QString& last = m_last[static_cast<int>(kind)];
    // The last document is proposed again only for the work it was written
    // for: another workspace's document must not be offered for writing over.
    if (!last.isEmpty() && (kind != FileKind::Document || m_documentWork == documentWork()))
        return last;
    QString known;
    switch (kind) {
    case FileKind::GuiApplication:
        known = work.ApplicationPath();
        // A workspace names its application by title, which the program
        // finds among its plug-ins: the dialog starts at the library it
        // found, else in the plug-in folder.
        if (!known.isEmpty() && !QFileInfo(known).isFile())
            known = ComponentLoader::FindLibrary(ComponentLoader::FileTitle(known), known);
        if (known.isEmpty() && !forSave) {
            for (const QString& folder : ComponentLoader::PluginFolders())
                if (QFileInfo(folder).isDir())
                    return QDir(folder).absolutePath() + QLatin1Char('/');
        }
        break;
    case FileKind::Extension:
    case FileKind::Specification:
        known = workPath(kind);
        break;
    case FileKind::Workspace:
        known = work.WorkspaceFile();
        break;
    case FileKind::Document:
        break;
    }
    if (!known.isEmpty() || !forSave)
        return known;
    QString base = !m_pendingWorkspace.isEmpty() ? m_pendingWorkspace : work.WorkspaceFile();
    if (base.isEmpty())
        base = work.SpecificationPath();
    if (base.isEmpty())
        return QDir::current().filePath(QStringLiteral("Untitled.") + Suffix(kind));
    const QFileInfo info(base);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + Suffix(kind));
}

QString clsFileCommands::GetFileNameToOpen(FileKind kind, const QString& title, const QString& filter)
{
    return chosen(kind, Prompts::Get().OpenFileName(title, filter, proposal(kind, false)));
}

QString clsFileCommands::GetFileNameToSave(FileKind kind, const QString& title, const QString& filter)
{
    QString path = Prompts::Get().SaveFileName(title, filter, proposal(kind, true));
    if (path.isEmpty())
        return path;
    // A name typed without a suffix gets the kind's, so the open dialog's
    // filter shows the file again.
    if (QFileInfo(path).suffix().isEmpty()) {
        while (path.endsWith(QLatin1Char('.')))
            path.chop(1);
        path += QLatin1Char('.') + Suffix(kind);
    }
    return chosen(kind, path);
}

clsFileCommands::clsFileCommands()
{
    xml::SetWorkFiles(this, [this] { return workFiles(); });
}

clsFileCommands::~clsFileCommands()
{
    xml::ClearWorkFiles(this);
}

std::vector<xml::WorkFile> clsFileCommands::workFiles() const
{
    // Read from what the work holds now, so that whatever it loaded since,
    // and nothing it let go, counts.
    const clsWorkSpace& work = workspace();
    std::vector<xml::WorkFile> files{
        {xml::WorkFileKind::GuiApplication, work.ApplicationPath(), QStringLiteral("the GUI application")},
        {xml::WorkFileKind::Extension, workPath(FileKind::Extension), QStringLiteral("the application extension")},
        {xml::WorkFileKind::Specification, workPath(FileKind::Specification), QStringLiteral("the specification")},
        {xml::WorkFileKind::Workspace, work.WorkspaceFile(), QStringLiteral("the workspace")},
        // The names a workspace save is writing.
        {xml::WorkFileKind::Extension, m_pendingExtension, QStringLiteral("the application extension")},
        {xml::WorkFileKind::Specification, m_pendingSpecification, QStringLiteral("the specification")},
        {xml::WorkFileKind::Workspace, m_pendingWorkspace, QStringLiteral("the workspace")},
    };
    // The loaded application's library, where the loader found it, and the
    // description it was read from: written over, the application would no
    // longer open, or open without its objects.
    if (Singletons::Exists<mgrGuiMgr>()) {
        const mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        files.push_back({xml::WorkFileKind::GuiApplication, gui.LibraryFile(), QStringLiteral("the GUI application")});
        files.push_back({xml::WorkFileKind::GuiApplication, gui.AppDataXMLFile(),
                         QStringLiteral("the GUI application's description")});
    }
    // Every function library the application holds: its descriptor and
    // its code.
    if (Singletons::Exists<repRepository>()) {
        if (const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application()) {
            for (int i = 1; i <= app->FuncLibs(); ++i) {
                const std::shared_ptr<repFuncLib> library = app->FuncLib(i);
                if (!library)
                    continue;
                files.push_back({xml::WorkFileKind::Loaded, library->DescriptorFile(),
                                 QStringLiteral("the function library %1's descriptor").arg(library->Name())});
                files.push_back({xml::WorkFileKind::Loaded, library->ComponentFile(),
                                 QStringLiteral("the function library %1").arg(library->Name())});
            }
        }
    }
    // The run the Run Manager shows.
    if (Singletons::Exists<mgrRunManager>())
        files.push_back({xml::WorkFileKind::Run, Singletons::Get<mgrRunManager>().RunFile(), QStringLiteral("the open run")});
    return files;
}

bool clsFileCommands::refusedName(FileKind kind, const QString& path) const
{
    const xml::SaveTarget target = xml::ResolveSaveTarget(path, workFileKind(kind));
    if (!target.workFile)
        return false;
    Prompts::Warning(target.refusal + kLineBreak + QStringLiteral("Save it under another name."), kTitle);
    return true;
}

// --- opening ------------------------------------------------------------------

bool clsFileCommands::workReplacedByWorkspace() const
{
    // A workspace that names a specification replaces the charts, jump
    // starts and assumptions after its application and extension: what the
    // old work names is not carried onto them.
    return m_openingWorkspace && m_workspaceNamesSpecification;
}

namespace {

// What of the application extension (internal objects, classes, the user's
// types and libraries, the user's members of GUI objects) `now` holds that
// `next` does not hold as it is, as repApplication::Describe names it.
QStringList extensionItemsLacking(const repApplication& now, const repApplication& next)
{
    QStringList lacking;
    const auto check = [&](const AppItemRef& ref, const QString& suffix) {
        const QString what = now.Describe(ref);
        if (!what.isEmpty() && next.Describe(ref) != what)
            lacking << what + suffix;
    };
    for (int i = 1; i <= now.IntObjects(); ++i)
        check({AppItemKind::Item, now.IntObject(i)->ID(), {}}, {});
    for (int i = 1; i <= now.Classes(); ++i)
        check({AppItemKind::Item, now.Class(i)->ID(), {}}, {});
    for (int i = 1; i <= now.AppTypes(); ++i)
        if (const auto type = now.AppType(i); type && !type->IsOriginal())
            check({AppItemKind::Item, type->ID(), {}}, {});
    for (int i = 1; i <= now.FuncLibs(); ++i)
        if (const auto library = now.FuncLib(i); library && library != now.GUIFuncLib())
            check({AppItemKind::Library, library->Name(), {}}, {});
    for (int i = 1; i <= now.GUIObjects(); ++i) {
        const auto object = now.GUIObject(i);
        if (!object || object->Class())
            continue;
        const QString of = QStringLiteral(" of GUI object ") + object->strName();
        for (int p = 1; p <= object->AppProperties(); ++p)
            if (const auto property = object->AppProperty(p); property && !property->IsOriginal())
                check({AppItemKind::Property, object->ID(), QString::number(property->ID())}, of);
        for (int m = 1; m <= object->AppMethods(); ++m)
            if (const auto method = object->AppMethod(m); method && !method->IsOriginal())
                check({AppItemKind::Method, object->ID(), QString::number(method->ID())}, of);
    }
    return lacking;
}

} // namespace

bool clsFileCommands::OpenGUIApplication(const QString& path)
{
    // Every window that follows the work shows it as this leaves it.
    const WorkChange change;
    // The application is tried first (the plug-in created through the
    // loader's trial, its description read into a model of its own): a file
    // that is refused, or a change the user declines, changes nothing and
    // ends nothing of the work.
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    std::unique_ptr<mgrGuiMgr::Trial> trial;
    QString failure;
    try {
        trial = gui.TryGUI(path);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("An unknown error occurred.");
    }
    if (!failure.isEmpty())
        Prompts::Warning(QStringLiteral("The GUI application %1 could not be opened.")
                                 .arg(QDir::toNativeSeparators(path))
                             + kLineBreak + failure,
                         kTitle);
    if (!trial)
        return false; // the binding warned, naming the file; the name is not kept

    // The application replaces the whole application model, the
    // extension's items included. What the work names is checked against
    // it by name and kind, and what the extension loses is named, in one
    // question before anything changes.
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    const repApplication& next = *trial->model;
    const QStringList lacking = extensionItemsLacking(*app, next);
    const QString extensionFile = workPath(FileKind::Extension);
    if (!workReplacedByWorkspace()) {
        const QString file = QFileInfo(path).fileName();
        const std::vector<ItemMeanings::Change> changes =
            ItemMeanings::Changes(*app, [&next](const AppItemRef& ref) { return next.Describe(ref); });
        if (!changes.empty() || !lacking.isEmpty()) {
            QString text = QStringLiteral("The GUI application %1 replaces the whole application model.").arg(file);
            if (!changes.empty())
                text += kLineBreak + QStringLiteral("What the work names is not the same in it:") + kLineBreak
                    + ItemMeanings::Lines(changes, QStringLiteral("in ") + file).join(kLineBreak);
            if (!lacking.isEmpty()) {
                text += kLineBreak + QStringLiteral("The application extension's items go with the model: %1.")
                                         .arg(lacking.join(QStringLiteral(", ")));
                if (!extensionFile.isEmpty())
                    text += QStringLiteral(" The next save of the extension file %1 asks before it writes the file "
                                           "without them.")
                                .arg(QDir::toNativeSeparators(extensionFile));
            }
            text += kLineBreak + QStringLiteral("Open the GUI application all the same?");
            if (Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::Question, kTitle) != MsgResult::Yes)
                return false;
        }
    }
    // What holds the work, and the run's replay, let go of it first.
    if (!releaseWork(WorkHolders::kEverything))
        return false;
    fileExplorer().ClearApplicationSection(*app);
    gui.TakeGUI(std::move(*trial), app);
    // What the work names is bound to the new model's items, as opening
    // the specification under it would bind it.
    Singletons::Get<repRepository>().Specification()->BindToApplication(*app);
    // The explorer shows the model as it now is.
    fileExplorer().LoadApplication(*app);
    // The run belongs to the application it was recorded on.
    Singletons::Get<mgrRunManager>().ApplicationChanged();
    // The extension file still holds what the model lost: its next save
    // asks before it writes the file without it. (A workspace being opened
    // reads its own extension next.)
    if (!lacking.isEmpty() && !extensionFile.isEmpty() && !workReplacedByWorkspace()) {
        if (!xml::SameFile(m_extensionLostFile, extensionFile))
            m_extensionLost.clear();
        m_extensionLostFile = extensionFile;
        for (const QString& item : lacking)
            if (!m_extensionLost.contains(item))
                m_extensionLost << item;
    }

    if (m_viewUserApp)
        m_viewUserApp();
    else if (frmMain* main = MainModule::MainWindow())
        main->Commands().MenuClick(QStringLiteral("mnuViewUserApp"));
    workspace().SetApplicationFile(path);
    // The application model was replaced whole, extension included: nothing
    // in it is the user's unsaved change.
    Singletons::Get<mgrWorkspaceMgr>().MarkSaved(mgrWorkspaceMgr::WorkFile::Extension);
    return true;
}

struct clsFileCommands::ExtensionMoves {
    utlExtensionHandler::Moves moves;
};

bool clsFileCommands::OpenExtensionFile(const QString& path)
{
    // Every window that follows the work shows it as this leaves it.
    const WorkChange change;
    const QString message = QStringLiteral("Error Loading the XML application extension file");
    const auto failed = [&](const QString& error) {
        loadFailed(message + kLineBreak + QDir::toNativeSeparators(path) + kLineBreak + error);
        return false;
    };
    const xml::LoadResult loaded = xml::LoadFile(path, utlExtensionHandler::kFileLimit);
    if (!loaded.ok())
        return failed(loaded.error);
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    // Read and checked first: a file the reader refuses, or a change the
    // user declines, ends nothing of the work.
    const utlExtensionHandler::Trial trial = utlExtensionHandler(*app).Try(loaded.document);
    if (!trial.refusal.isEmpty())
        return failed(trial.refusal);
    if (!workReplacedByWorkspace()) {
        const std::vector<ItemMeanings::Change> changes = ItemMeanings::Changes(*app, trial.after);
        if (!changes.empty()) {
            const QString file = QFileInfo(path).fileName();
            const QString text = QStringLiteral("The application extension %1 changes what the work names:").arg(file)
                + kLineBreak + ItemMeanings::Lines(changes, QStringLiteral("with ") + file).join(kLineBreak)
                + kLineBreak + QStringLiteral("Open the application extension all the same?");
            if (Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::Question, kTitle) != MsgResult::Yes)
                return false;
        }
    }
    if (!releaseWork(WorkHolders::kEverything))
        return false;
    // Whether the model held an extension's items of its own before the
    // merge: then the file read may not hold all that the model holds.
    const bool heldItems = extension_file::ModelHoldsItems(*app);
    // The file keeps its numbers: where the work's items yield theirs,
    // what the work names follows them from the specification as it is now.
    QDomDocument workNamed;
    if (trial.workMoves)
        workNamed = specificationFileDocument();
    fileExplorer().ClearApplicationSection(*app);
    QStringList librariesBefore;
    for (int i = 1; i <= app->FuncLibs(); ++i)
        librariesBefore << app->FuncLib(i)->Name();
    utlExtensionHandler extension(*app);
    const QString error = extension.LoadFromXML(loaded.document);
    if (!extension.Moved().workEmpty())
        followWorkMoves(workNamed, extension);
    Singletons::Get<repRepository>().Specification()->BindToApplication(*app);
    fileExplorer().LoadApplication(*app);
    Singletons::Get<mgrRunManager>().ApplicationChanged();
    if (!error.isEmpty())
        return failed(error); // the reader changed nothing, the workspace's name included
    // A library the file loaded answers the calls the work holds of its
    // name: what no longer matches them is told.
    if (!workReplacedByWorkspace()) {
        std::vector<std::shared_ptr<repFuncLib>> loadedNow;
        for (int i = 1; i <= app->FuncLibs(); ++i)
            if (!librariesBefore.contains(app->FuncLib(i)->Name()))
                loadedNow.push_back(app->FuncLib(i));
        QStringList notices;
        if (!loadedNow.empty()) {
            QStringList names;
            for (const auto& library : loadedNow)
                names << library->Name();
            const std::vector<FunctionCalls::Call> calls =
                FunctionCalls::OfLibraries(*Singletons::Get<repRepository>().Specification(), names);
            for (const auto& library : loadedNow)
                if (const QString notice = FunctionCalls::LoadNotice(calls, *library, *app); !notice.isEmpty())
                    notices << notice;
        }
        if (!notices.isEmpty())
            Prompts::Warning(notices.join(kLineBreak), kTitle);
    }
    // Kept for the workspace's specification, which follows them.
    if (m_openingWorkspace && (!extension.Moved().empty() || !extension.Moved().lines.isEmpty()))
        m_extensionMoves = std::make_shared<ExtensionMoves>(ExtensionMoves{extension.Moved()});
    workspace().SetExtensionFile(path);
    // The extension counts as saved only when the file read holds all that
    // the model holds: what else the model holds (the user's unsaved items,
    // another file's) is in no file the work names, and its save, into the
    // file read, is asked about.
    mgrWorkspaceMgr& manager = Singletons::Get<mgrWorkspaceMgr>();
    // Nor does it when anything took another number: the file gives the
    // old one.
    manager.MarkSaved(mgrWorkspaceMgr::WorkFile::Extension);
    if (!extension.Moved().lines.isEmpty()
        || (heldItems && !extension_file::FileHoldsModel(loaded.document, *app)))
        manager.MarkChanged(mgrWorkspaceMgr::WorkFile::Extension);
    // The work's extension is the file read now.
    m_extensionLost.clear();
    m_extensionLostFile.clear();
    return true;
}

// The specification file a workspace's check read, kept for the open that
// follows it so that the text is parsed once; taken only for the same file
// unchanged since.
struct clsFileCommands::ReadAhead {
    QString path;
    QDateTime modified;
    qint64 size = 0;
    xml::LoadResult loaded;
};

bool clsFileCommands::OpenSpecificationFile(const QString& path)
{
    // Every window that follows the work shows it as this leaves it.
    const WorkChange change;
    const std::shared_ptr<ReadAhead> ahead = std::exchange(m_readAhead, nullptr);
    const QFileInfo file(path);
    const bool unchanged = ahead && ahead->path == file.absoluteFilePath() && ahead->modified == file.lastModified()
                           && ahead->size == file.size();
    bool follow = m_openingWorkspace && m_extensionMoves && !m_extensionMoves->moves.empty();
    // The workspace's specification names what its extension named as both
    // were saved: it follows what of the extension took other numbers. The
    // file is read whole for that (its charts and variables in place, not
    // streamed), which only such a workspace costs.
    xml::LoadResult loaded;
    if (follow)
        loaded = checkedSpecificationFile(path, xml::LoadFile(path, repSpecification::kFileLimit));
    else if (unchanged)
        loaded = checkedSpecificationFile(path, std::move(ahead->loaded));
    else
        loaded = readSpecificationFile(path);
    if (!loaded.ok())
        return false;
    // A file that records what its numbers named follows its items by that
    // record as it is read (ItemNames), whatever moved them: the moves of
    // the extension are for a file written without it.
    if (follow && !ItemNames::SectionOf(loaded.document.documentElement()).isNull())
        follow = false;
    if (follow) {
        const utlExtensionHandler::Moves& moves = m_extensionMoves->moves;
        ItemIndex::Follow(loaded.document.documentElement(),
                          [&moves](const AppItemRef& ref) { return moves.Follow(ref); });
    }
    repRepository& repository = Singletons::Get<repRepository>();
    const std::shared_ptr<repSpecification> spec = repository.Specification();
    // The nodes of the specification as it is, removed only once the file
    // has been read: a refused file leaves specification and tree as they were.
    const QStringList before = mgrBrowserMgr::SpecificationKeys(*spec);
    if (!spec->LoadFromXML(loaded.document, repository, nullptr, path,
                           [] { return releaseWork(WorkHolders::kWork); }))
        return false; // reported by the reader, or refused; nothing changed
    closeReplacedCharts();
    fileExplorer().RemoveSpecificationNodes(before);
    fileExplorer().LoadSpecification(*spec);
    workspace().SetSpecificationFile(path);
    auto& manager = Singletons::Get<mgrWorkspaceMgr>();
    manager.MarkSaved(mgrWorkspaceMgr::WorkFile::Specification);
    // What was mended as the file was read, and what follows the
    // extension's moves, is kept only by a save.
    if (spec->RepairedOnOpen() || spec->FollowedOnOpen() || follow)
        manager.MarkChanged(mgrWorkspaceMgr::WorkFile::Specification);
    return true;
}

QString clsFileCommands::CannotOpenSpecification(const QString& path)
{
    // Read as opening it reads it, within the specification's own limit,
    // and refused for what opening it would refuse. A file that passes is
    // kept for the open that follows.
    m_readAhead.reset();
    if (m_openingWorkspace)
        m_workspaceNamesSpecification = true;
    const QFileInfo file(path);
    auto ahead = std::make_shared<ReadAhead>(
        ReadAhead{file.absoluteFilePath(), file.lastModified(), file.size(), repSpecification::OpenFile(path)});
    xml::LoadResult& loaded = ahead->loaded;
    if (loaded.ok())
        loaded.error = wrongRoot(loaded);
    const QString reason =
        loaded.ok() ? repSpecification::LoadRefusal(loaded.document, Singletons::Get<repRepository>()) : loaded.error;
    if (reason.isEmpty()) {
        m_readAhead = std::move(ahead);
        return {};
    }
    return QStringLiteral("The specification file %1 that it names cannot be opened:").arg(QDir::toNativeSeparators(path))
        + kLineBreak + reason;
}

void clsFileCommands::closeReplacedCharts()
{
    // The windows, play-in's chart and a play mode all refer to the charts
    // just replaced: the play mode ends, the windows close and no chart is
    // play-in's until the user opens one of the new specification.
    if (frmMain* main = MainModule::MainWindow()) {
        if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle)
            main->TogglePlayMode(mgrEnvironmentMgr::kIdle);
        main->CloseAllDiagrams();
    }
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(nullptr);
    // Nor does play-in keep constructs of theirs open: what it records next
    // goes into the charts opened.
    Singletons::Get<mgrSubLSCMgr>().ForgetAll();
}

bool clsFileCommands::ReleaseWork()
{
    return releaseWork(WorkHolders::kEverything);
}

bool clsFileCommands::OpenWorkspaceFile(const QString& path)
{
    // Every window that follows the work shows it as this leaves it.
    const WorkChange change;
    if (refusedWhileHeld(WorkHolders::kEverything))
        return false;
    // A workspace opened again asks for its extension file again.
    m_extensionDeclinedFor.clear();
    struct Opening {
        clsFileCommands& files;
        ~Opening()
        {
            files.m_openingWorkspace = false;
            files.m_workspaceNamesSpecification = false;
        }
    } opening{*this};
    m_openingWorkspace = true;
    m_workspaceNamesSpecification = false;
    m_extensionMoves.reset();
    const bool opened = Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, this);
    if (opened) {
        // The work is the workspace's now, its extension file included.
        m_extensionLost.clear();
        m_extensionLostFile.clear();
        // The extension file still gives the numbers its items no longer
        // have: until it is saved, the work differs from it.
        if (m_extensionMoves)
            Singletons::Get<mgrWorkspaceMgr>().MarkChanged(mgrWorkspaceMgr::WorkFile::Extension);
    }
    m_extensionMoves.reset();
    return opened;
}

} // namespace korrin
