/*
 * Runs the commands that carry a function library between the session and disk. Loads parse a file
 * into a temporary content object, and the session takes it over only when the checks pass and the
 * user agrees to give up or save pending changes. Saves and code generation start from the
 * session's state, and generation needs a descriptor path because the code goes into that folder.
 * The session's build file name is part of the descriptor text, so it is set before the session is
 * marked saved. Failures are shown to the user as warnings and returned as false, or end a void
 * command early.
 */
#include "RoutineComposer/LibraryCommands.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/RoutineTitle.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"

#include "FileNames.h"
#include "PromptService.h"
#include "application/AppFileLimits.h"
#include "XmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korrin::routinecomposer {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void warnAbout(const QString& firstLine, const QString& reason)
{
    Prompts::Warning(firstLine + kLineBreak + reason, kRoutineTitle);
}

// The text of a generated file as it stands: a null text when there is no
// file; false, with `error` set, when it cannot be read.
bool readSource(const QString& path, QString& text, QString& error)
{
    const QFileInfo info(path);
    text = QString();
    if (!info.exists())
        return true;
    QFile file(path);
    // A folder bearing the name or a file above the size limit counts as unreadable, and both are
    // found before the file is opened.
    if (!info.isFile() || info.size() > xml::kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file %1 cannot be read.").arg(shown(path));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

// Only a reference is kept, so the session must outlive this object.
LibraryCommands::LibraryCommands(RoutineSession& session) : m_session(session) {}

QString LibraryCommands::XmlFilter()
{
    return QStringLiteral("XML Files (*.xml)|*.xml");
}

// The descriptor's dialog proposes the library's name in the folder last
// used; the types' dialog the name last chosen in it.
QString LibraryCommands::proposal(FileKind kind) const
{
    // The enum value is the index into m_last, which has two slots; a new FileKind needs a larger
    // array.
    const QString& last = m_last[static_cast<std::size_t>(kind)];
    if (kind == FileKind::PredefinedTypes)
        return last.isEmpty() ? m_session.ProjectFolder() : last;
    // The library's current name replaces the file name but keeps the folder: with "/work/old.xml"
    // known and a library named Geo, the proposal is "/work/Geo.xml", provided SafeFileName leaves
    // the name as it is. With no known path the bare file name is proposed.
    const QString known = last.isEmpty() ? m_session.DescriptorPath() : last;
    const QString name = m_session.Application()->FuncLib()->Name();
    if (name.isEmpty())
        return known;
    const QString file = SafeFileName(name, QStringLiteral("Untitled")) + QStringLiteral(".xml");
    return known.isEmpty() ? file : QFileInfo(known).dir().filePath(file);
}

void LibraryCommands::remember(FileKind kind, const QString& path)
{
    m_last[static_cast<std::size_t>(kind)] = QFileInfo(path).absoluteFilePath();
}

// The extension is added only when the chosen name has no suffix at all: "geo" becomes "geo.xml",
// while "geo.v2" is kept.
bool LibraryCommands::SaveXML()
{
    QString path = Prompts::Get().SaveFileName(QStringLiteral("Save Function Library File..."), XmlFilter(),
                                               proposal(FileKind::Descriptor));
    if (path.isEmpty())
        return false;
    // The dialog's default extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    // Remembered before the write, so the next dialog starts from this folder even when the save
    // fails.
    remember(FileKind::Descriptor, path);
    return SaveTo(path);
}

bool LibraryCommands::SaveTo(const QString& path)
{
    const QString failed = QStringLiteral("The function library was not saved to %1.").arg(shown(path));
    // GenerateCode writes its files beside the descriptor, so a descriptor bearing one of those
    // names would collide with the generated file. The name is compared without its folder.
    if (LibraryCode::FileNames().contains(QFileInfo(path).fileName())) {
        warnAbout(failed, QStringLiteral("That name belongs to the library's generated code."));
        return false;
    }
    if (const QString error = xml::SaveDocument(path, m_session.Descriptor(), xml::WorkFileKind::Description);
        !error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    // Reached only after a successful write: a failed save leaves the old path and the modified
    // state as they were, so the user is asked about the changes again.
    m_session.SetDescriptorPath(QFileInfo(path).absoluteFilePath());
    m_session.MarkSaved();
    m_session.NotifyChanged();
    // Korrin's reader of descriptors takes fewer functions than the tool.
    const int count = m_session.Application()->FuncLib()->ImpFuncs();
    if (count > app_files::kMaxLibraryFunctions)
        Prompts::Warning(QStringLiteral("The function library was saved to %1 with %2 functions.")
                                 .arg(shown(path))
                                 .arg(count)
                             + kLineBreak
                             + QStringLiteral("Korrin reads at most %1 functions of a library and will refuse "
                                              "this descriptor.")
                                   .arg(app_files::kMaxLibraryFunctions),
                         kRoutineTitle);
    return true;
}

void LibraryCommands::LoadXML()
{
    const QString path = Prompts::Get().OpenFileName(QStringLiteral("Load Function Library File..."), XmlFilter(),
                                                     proposal(FileKind::Descriptor));
    if (path.isEmpty())
        return;
    remember(FileKind::Descriptor, path);
    LoadFile(path);
}

bool LibraryCommands::LoadFile(const QString& path)
{
    const xml::LoadResult loaded = xml::LoadFile(path, app_files::kDescriptorLimit);
    if (!loaded.ok()) {
        warnAbout(QStringLiteral("Error in loading the XML file!"), loaded.error);
        return false;
    }
    const QString failed = QStringLiteral("The function library %1 was not loaded.").arg(shown(path));
    const auto app = m_session.Application();
    repApplication::Loaded content;
    // ReadXML fills the local content, not the held library, so the returns below can leave
    // without undoing anything.
    if (const QString error = app->ReadXML(loaded.document, content); !error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    // A file with types but no library is accepted; it then adds types and leaves the held
    // library, its path and its modified state alone.
    if (!content.library && content.types.empty()) {
        warnAbout(failed, QStringLiteral("It holds neither a Function_Library nor Types."));
        return false;
    }
    const bool replaces = content.library != nullptr;
    // Asked only once the file has proved usable, and only when a library would be lost. Cancel
    // drops the content just read.
    if (replaces && !SaveChangesFirst())
        return false;
    // Taken out now because the next statement moves content away.
    const QString buildFile = replaces ? content.library->PathName() : QString();
    app->TakeLoaded(std::move(content));
    if (!replaces)
        m_session.AddTypesSource(path);
    if (replaces) {
        // The build name goes into the descriptor text that MarkSaved records, so it must come
        // first; in the other order a freshly loaded library could count as modified.
        m_session.SetBuildFileName(buildFile);
        m_session.SetDescriptorPath(QFileInfo(path).absoluteFilePath());
        m_session.MarkSaved();
    }
    m_session.NotifyChanged();
    return true;
}

void LibraryCommands::LoadTypes()
{
    const QStringList paths = Prompts::Get().OpenFileNames(QStringLiteral("Load Predefined Types..."), XmlFilter(),
                                                           proposal(FileKind::PredefinedTypes));
    if (paths.isEmpty())
        return;
    remember(FileKind::PredefinedTypes, paths.first());
    bool loadedAny = false;
    // The call stands left of the ||, so each file is tried even after one has loaded. A file that
    // fails does not undo those taken before it.
    for (const QString& path : paths)
        loadedAny = loadTypesFile(path) || loadedAny;
    // One notification covers the whole batch; loadTypesFile sends none itself.
    if (loadedAny)
        m_session.NotifyChanged();
}

// Takes a file's types entirely or not at all: the names are checked before anything is handed to
// the application.
bool LibraryCommands::loadTypesFile(const QString& path)
{
    const QString failed = QStringLiteral("The predefined types of %1 were not loaded.").arg(shown(path));
    // Types come from a descriptor or from an application description, the
    // larger of the two kinds.
    const xml::LoadResult loaded = xml::LoadFile(path, app_files::kDescriptionLimit);
    if (!loaded.ok()) {
        warnAbout(failed, loaded.error);
        return false;
    }
    const auto app = m_session.Application();
    repApplication::Loaded content;
    if (const QString error = app->ReadXML(loaded.document, content); !error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    // A type's name is what the library's code and its descriptor call it
    // by: two types of one name would be one type to both.
    QStringList names;
    // AppType counts from 1, so the loop runs up to and including AppTypes().
    for (int i = 1; i <= app->AppTypes(); ++i)
        names << app->AppType(i)->Name();
    for (const auto& type : content.types) {
        if (!type)
            continue;
        if (names.contains(type->Name())) {
            warnAbout(failed, QStringLiteral("The type \"%1\" is there already.").arg(type->Name()));
            return false;
        }
        // Adding each accepted name also catches a repeat within the file: with Point listed
        // twice, the first enters the list and the second is refused.
        names << type->Name();
    }
    // A file that holds a library brings it too, in place of the held one.
    if (content.library) {
        // Cancel here gives up the whole file, its types included.
        if (!SaveChangesFirst())
            return false;
        m_session.SetBuildFileName(content.library->PathName());
        m_session.SetDescriptorPath(QFileInfo(path).absoluteFilePath());
    }
    // Noted before the move, after which content.library can no longer be asked.
    const bool replaced = content.library != nullptr;
    app->TakeLoaded(std::move(content));
    // MarkSaved records the text of the library the application now holds, so it has to follow
    // TakeLoaded.
    if (replaced)
        m_session.MarkSaved();
    else
        m_session.AddTypesSource(path);
    return true;
}

bool LibraryCommands::TypesLoaded() const
{
    if (m_session.Application()->AppTypes() > 0)
        return true;
    Prompts::Get().MessageBox(QStringLiteral("No types are loaded yet!"), MsgButtons::Ok, MsgIcon::Warning,
                              kRoutineTitle);
    return false;
}

void LibraryCommands::ApplyFunctionLibrary()
{
    // A library named Geo gets "GeoLib.so". The build name is part of the descriptor, so a changed
    // one makes the library modified and GenerateCode will offer to save first.
    m_session.SetBuildFileName(m_session.Application()->FuncLib()->Name() + QStringLiteral("Lib.so"));
    m_session.NotifyChanged();
}

bool LibraryCommands::GenerateCode()
{
    // Without a descriptor there is no project folder to write into, so any answer but Yes, or a
    // save that fails, ends the command. SaveXML sets the path on success.
    if (m_session.DescriptorPath().isEmpty()) {
        if (Prompts::Get().MessageBox(QStringLiteral("The library's code is generated beside its descriptor, "
                                                     "which has no file yet. Save the descriptor now?"),
                                      MsgButtons::YesNo, MsgIcon::Question, kRoutineTitle)
                != MsgResult::Yes
            || !SaveXML())
            return false;
    } else if (!SaveChangesFirst()) {
        // Answering No to the save question does not stop here: the code is then generated from
        // the library as held in memory, which the descriptor on disk does not match.
        return false;
    }
    const QString failed = QStringLiteral("The library's code was not generated.");
    const QString title = m_session.PluginTitle();
    if (title.isEmpty()) {
        warnAbout(failed, QStringLiteral("The library's build has no name yet: confirm the library's name with "
                                         "OK in \"Edit Function Library...\"."));
        return false;
    }
    const QDir folder(m_session.ProjectFolder());
    // All present texts are collected before anything is written, so one unreadable file stops the
    // command with the folder untouched. A file not there yet is left out of the map, which tells
    // Generate that it is new.
    QMap<QString, QString> existing;
    for (const QString& name : LibraryCode::FileNames()) {
        QString text;
        QString error;
        if (!readSource(folder.filePath(name), text, error)) {
            warnAbout(failed, error);
            return false;
        }
        if (!text.isNull())
            existing.insert(name, text);
    }
    QMap<QString, QString> files;
    const QString error = LibraryCode::Generate(*m_session.Application()->FuncLib(), title,
                                                QFileInfo(m_session.DescriptorPath()).fileName(), existing, files);
    if (!error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    // Files are written one by one with no rollback. The names written so far let the warning tell
    // a partial result from one where nothing was changed.
    QStringList written;
    for (const QString& name : LibraryCode::FileNames()) {
        // A file whose text is unchanged is left alone, so a second run
        // changes nothing a build sees.
        if (existing.value(name) == files.value(name))
            continue;
        if (const QString failure = xml::SaveText(folder.filePath(name), files.value(name), xml::WorkFileKind::ProjectCode);
            !failure.isEmpty()) {
            warnAbout(written.isEmpty() ? failed
                                        : QStringLiteral("The library's code was generated only in part: %1 "
                                                         "were written.")
                                              .arg(written.join(QStringLiteral(", "))),
                      failure);
            return false;
        }
        written << name;
    }
    // Set only when the loop finished, which includes a run where no file needed writing; a failed
    // run keeps the earlier folder.
    m_generatedFolder = folder.absolutePath();
    m_session.NotifyChanged();
    return true;
}

// True means the caller may go on, not that something was saved: it is also the answer for an
// unmodified library and for No.
bool LibraryCommands::SaveChangesFirst()
{
    if (!m_session.IsModified())
        return true;
    const QString path = m_session.DescriptorPath();
    const QString name = m_session.Application()->FuncLib()->Name();
    // The question names the descriptor's file if there is one, else the library's name, else
    // neither.
    const QString what = !path.isEmpty() ? QStringLiteral("the function library ") + QFileInfo(path).fileName()
                         : !name.isEmpty() ? QStringLiteral("the function library ") + name
                                           : QStringLiteral("the function library");
    const MsgResult answer = Prompts::Get().MessageBox(QStringLiteral("Save changes to %1?").arg(what),
                                                       MsgButtons::YesNoCancel, MsgIcon::Question, kRoutineTitle);
    if (answer == MsgResult::No)
        return true;
    // Anything other than Yes or No, such as Cancel, stops the calling command.
    if (answer != MsgResult::Yes)
        return false;
    // A save that did not happen (a cancelled dialog, a failed write) stops
    // the command.
    return path.isEmpty() ? SaveXML() : SaveTo(path);
}

} // namespace korrin::routinecomposer
