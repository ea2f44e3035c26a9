/*
 * Moves files in and out of the session. A load opens a dialog at proposal(), passes the choice to
 * remember(), and reads the file into a fresh object, which the session takes only once it has
 * loaded. SaveTo goes the other way: it refreshes the form and binds the objects before the text
 * is made, so the file holds current rectangles. OpenProjectFile and LoadXML go through
 * SaveChangesFirst, which may itself end in SaveTo; a false result stops them before the
 * description is replaced. A file that cannot be loaded or saved is told through warnAbout.
 */
#include "PanelComposer/DescriptionCommands.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/PanelChecks.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repImpFunc.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace korrin::panelcomposer {

namespace {

// The largest files read: a description (or a file of predefined types in
// its form) holds far less than this, a function library's descriptor a
// few kilobytes.
constexpr xml::FileLimit kDescriptionFileLimit{"application description", qint64(8) * 1024 * 1024};
constexpr xml::FileLimit kLibraryFileLimit{"function library descriptor", qint64(1) * 1024 * 1024};

// For message texts only: on Windows the slashes become backslashes, while file calls keep the
// path as it was given.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void warnAbout(const QString& firstLine, const QString& reason)
{
    Prompts::Warning(firstLine + kLineBreak + reason, kComposerTitle);
}

bool sameFile(const QString& a, const QString& b)
{
    // An empty path matches nothing, so before a project is opened the empty form path equals no
    // file. Relative paths are made absolute first; links are not followed here.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

DescriptionCommands::DescriptionCommands(ComposerSession& session) : m_session(session) {}

QString DescriptionCommands::XmlFilter()
{
    return QStringLiteral("XML Files (*.xml)|*.xml");
}

// A dialog of `kind` starts at the name last chosen in it; a description
// dialog otherwise at the description file, and every dialog at the
// project folder.
QString DescriptionCommands::proposal(FileKind kind) const
{
    // The FileKind values run from 0 to 3 in the order declared, one slot of m_last for each. A
    // further kind needs a larger m_last, or the index runs past its end.
    const QString& last = m_last[static_cast<std::size_t>(kind)];
    if (!last.isEmpty())
        return last;
    if (kind == FileKind::Description && !m_session.DescriptionPath().isEmpty())
        return m_session.DescriptionPath();
    return m_session.ProjectFolder();
}

void DescriptionCommands::remember(FileKind kind, const QString& path)
{
    // Stored absolute, so a later change of the current folder does not move the place where the
    // dialog opens.
    m_last[static_cast<std::size_t>(kind)] = QFileInfo(path).absoluteFilePath();
}

bool DescriptionCommands::OpenProject()
{
    const QString path = Prompts::Get().OpenFileName(QStringLiteral("Open Panel Project..."),
                                                     QStringLiteral("Qt Designer Forms (*.ui)|*.ui"),
                                                     proposal(FileKind::Project));
    return !path.isEmpty() && OpenProjectFile(path);
}

bool DescriptionCommands::OpenProjectFile(const QString& formPath)
{
    // Remembered before the read, so the next project dialog starts here even when this form fails
    // to open.
    remember(FileKind::Project, formPath);
    QString error;
    // Read before SaveChangesFirst asks: a form that cannot be read ends the command without a
    // needless question and leaves the open project in place.
    const auto form = DesignForm::Read(formPath, error);
    if (!form) {
        warnAbout(QStringLiteral("The panel project %1 could not be opened.").arg(shown(formPath)), error);
        return false;
    }
    // The new project starts with an empty description.
    if (!SaveChangesFirst())
        return false;
    m_session.OpenProject(formPath, form);
    return true;
}

bool DescriptionCommands::SaveXML()
{
    const QString path = Prompts::Get().SaveFileName(QStringLiteral("Save Application XML File..."), XmlFilter(),
                                                     proposal(FileKind::Description));
    if (path.isEmpty())
        return false;
    remember(FileKind::Description, path);
    return SaveTo(path);
}

bool DescriptionCommands::SaveTo(const QString& path)
{
    // The form gets a message of its own; the project's other files are left to ResolveSaveTarget
    // below.
    if (sameFile(path, m_session.FormPath())) {
        warnAbout(QStringLiteral("The file %1 was not saved: it is the panel's form.").arg(shown(path)),
                  QStringLiteral("Save the description under another name."));
        return false;
    }
    // Reached through links too, no file of the project of another kind is
    // replaced: the form, the generated code, the libraries' sources.
    if (const xml::SaveTarget target = xml::ResolveSaveTarget(path, xml::WorkFileKind::Description); !target.ok()) {
        warnAbout(target.refusal, QStringLiteral("Save the description under another name."));
        return false;
    }
    // The layouts are taken from the form as it now stands.
    if (const QString error = m_session.RefreshForm(); !error.isEmpty()) {
        warnAbout(QStringLiteral("The description was not saved: the form %1 could not be read for the controls' "
                                 "layouts.")
                      .arg(shown(m_session.FormPath())),
                  error);
        return false;
    }
    // RefreshForm binds only when the form file changed. Binding again covers the unchanged form
    // too, and it must come before SaveText, or the file would carry old rectangles.
    m_session.BindToForm();
    // The findings are shown and the save goes on; they do not stop it.
    PanelChecks::Warn(PanelChecks::AllLines(*m_session.Application(), m_session.Form().get()));
    QString error;
    const QString text = m_session.Application()->SaveText(error);
    // A null text means failure, with the reason in error; the test is isNull and not isEmpty.
    if (text.isNull()) {
        warnAbout(QStringLiteral("The description was not saved to %1.").arg(shown(path)), error);
        return false;
    }
    // The path, the saved mark and the notice follow only after this write succeeds. After a
    // failure the session still compares with the earlier saved state, so the changes still count
    // as unsaved.
    if (const QString failure = xml::SaveText(path, text, xml::WorkFileKind::Description); !failure.isEmpty()) {
        warnAbout(QStringLiteral("The description was not saved to %1.").arg(shown(path)), failure);
        return false;
    }
    m_session.SetDescriptionPath(QFileInfo(path).absoluteFilePath());
    m_session.MarkSaved();
    m_session.NotifyDescriptionChanged();
    return true;
}

void DescriptionCommands::LoadXML()
{
    const QString path = Prompts::Get().OpenFileName(QStringLiteral("Load Application XML File..."), XmlFilter(),
                                                     proposal(FileKind::Description));
    if (path.isEmpty())
        return;
    remember(FileKind::Description, path);
    const QString failed = QStringLiteral("The description %1 was not loaded.").arg(shown(path));
    const xml::LoadResult loaded = xml::LoadFile(path, kDescriptionFileLimit);
    if (!loaded.ok()) {
        warnAbout(failed, loaded.error);
        return;
    }
    // Read against the form as it now stands, into a fresh model.
    m_session.RefreshForm();
    repApplication fresh;
    // Both checks work on the fresh model, before any question is asked: a file that fails to load
    // or has a clash of type names leaves the composed description as it is.
    QString error = fresh.LoadFromXML(loaded.document, m_session.Form().get());
    if (error.isEmpty())
        error = fresh.TypeNameClash();
    if (!error.isEmpty()) {
        warnAbout(failed, error);
        return;
    }

    const auto app = m_session.Application();
    // Unsaved changes bring the question with Yes, No and Cancel. Without them, a description that
    // holds objects or types, or a session with libraries, brings a plain Yes/No; an empty one is
    // replaced without asking. A description with three objects, just saved, therefore gets the
    // Yes/No question.
    if (m_session.IsModified()) {
        if (!SaveChangesFirst())
            return;
    } else if (app->GUIObjects() > 0 || app->AppTypes() > 0 || !m_session.Libraries().empty()) {
        if (Prompts::Get().MessageBox(QStringLiteral("Load the new application and discard the old data?"),
                                      MsgButtons::YesNo, MsgIcon::Warning, kComposerTitle)
            != MsgResult::Yes)
            return;
    }
    // The content changes but not the object, so pointers obtained from Application() elsewhere
    // stay valid.
    app->Swap(fresh);
    m_session.BindToForm();
    m_session.SetDescriptionPath(QFileInfo(path).absoluteFilePath());
    // Marked after BindToForm, so the rectangles just taken from the form belong to the saved
    // state instead of counting as changes at once.
    m_session.MarkSaved();
    m_session.NotifyDescriptionChanged();
    // What the description brings that Korrin refuses or cannot tell apart.
    PanelChecks::Warn(PanelChecks::ObjectIDLines(*app) + PanelChecks::BoundObjectLines(*app));
}

void DescriptionCommands::LoadTypes()
{
    const QStringList paths = Prompts::Get().OpenFileNames(QStringLiteral("Load Predefined Types..."), XmlFilter(),
                                                           proposal(FileKind::PredefinedTypes));
    if (paths.isEmpty())
        return;
    remember(FileKind::PredefinedTypes, paths.first());
    // Refreshed once for the whole batch; loadTypesFile reads each file against the form the
    // session holds.
    m_session.RefreshForm();
    bool merged = false;
    QStringList skipped;
    // The call stands left of the ||, so it runs for each path; the other way round,
    // short-circuiting would stop after the first success. With a good, a bad and a good file,
    // both good ones are merged and the result is true.
    for (const QString& path : paths)
        merged = loadTypesFile(path, skipped) || merged;
    if (merged) {
        m_session.BindToForm();
        m_session.NotifyDescriptionChanged();
    }
    if (!skipped.isEmpty())
        Prompts::Information(QStringLiteral("These types were not added: the description already has a type of "
                                            "the same name, which it keeps.")
                                 + kLineBreak + skipped.join(kLineBreak),
                             kComposerTitle);
}

bool DescriptionCommands::loadTypesFile(const QString& path, QStringList& skipped)
{
    const QString failed = QStringLiteral("The predefined types of %1 were not loaded.").arg(shown(path));
    const xml::LoadResult loaded = xml::LoadFile(path, kDescriptionFileLimit);
    if (!loaded.ok()) {
        warnAbout(failed, loaded.error);
        return false;
    }
    repApplication fresh;
    // RoomFor is asked before Merge, so a file that does not fit is refused whole and not added in
    // part.
    QString error = fresh.LoadFromXML(loaded.document, m_session.Form().get());
    if (error.isEmpty())
        error = m_session.Application()->RoomFor(fresh);
    if (!error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    // Merge gives back the names it left out, so "Point" becomes "Point (from ...)" with the
    // file's path. The two-argument arg() fills both places in one pass, so a "%2" inside a name
    // stays as it is.
    for (const QString& name : m_session.Application()->Merge(fresh))
        skipped << QStringLiteral("%1 (from %2)").arg(name, shown(path));
    // The file the types came from is not the description's to write over.
    m_session.AddTypesSource(path);
    // Also true when Merge left types out, even all of them: the file itself was read.
    return true;
}

void DescriptionCommands::LoadFunction()
{
    const QStringList paths = Prompts::Get().OpenFileNames(QStringLiteral("Load Function Libraries..."),
                                                           XmlFilter(), proposal(FileKind::FunctionLibraries));
    if (paths.isEmpty())
        return;
    remember(FileKind::FunctionLibraries, paths.first());
    bool loadedAny = false;
    for (const QString& path : paths)
        loadedAny = loadLibraryFile(path) || loadedAny;
    if (!loadedAny)
        return;
    m_session.NotifyDescriptionChanged();
    const auto app = m_session.Application();
    // Lists the functions the description now holds, not just those of this call; impFunc counts
    // from 1. ID 3, Name "Add" and ImpName "add_v1" give the line "3: Add (add_v1)".
    QString text = QStringLiteral("Currently loaded functions:") + kLineBreak;
    for (int i = 1; i <= app->ImpFuncs(); ++i) {
        const auto function = app->impFunc(i);
        text += QString::number(function->ID()) + QStringLiteral(": ") + function->Name() + QStringLiteral(" (") + function->ImpName()
                + QLatin1Char(')') + kLineBreak;
    }
    Prompts::Information(text, kComposerTitle);
}

bool DescriptionCommands::loadLibraryFile(const QString& path)
{
    const QString failed = QStringLiteral("The function library %1 was not loaded.").arg(shown(path));
    const xml::LoadResult loaded = xml::LoadFile(path, kLibraryFileLimit);
    if (!loaded.ok()) {
        warnAbout(failed, loaded.error);
        return false;
    }
    auto library = std::make_shared<FuncLib>();
    // Both paths are absolute, so they do not depend on the current folder later, and they are set
    // before LoadFromXML runs.
    library->DescriptorFolder = QFileInfo(path).absolutePath();
    library->DescriptorFile = QFileInfo(path).absoluteFilePath();
    // Unlike the other loads, this one is given the live application and not a fresh one. The
    // library object joins the session only when no error comes back; otherwise it is dropped on
    // return.
    if (const QString error = library->LoadFromXML(loaded.document, *m_session.Application()); !error.isEmpty()) {
        warnAbout(failed, error);
        return false;
    }
    m_session.AddLibrary(library);
    return true;
}

bool DescriptionCommands::SaveChangesFirst()
{
    if (!m_session.IsModified())
        return true;
    const QString path = m_session.DescriptionPath();
    const QString what = path.isEmpty() ? QStringLiteral("the description")
                                        : QStringLiteral("the description ") + QFileInfo(path).fileName();
    const MsgResult answer = Prompts::Get().MessageBox(QStringLiteral("Save changes to %1?").arg(what),
                                                       MsgButtons::YesNoCancel, MsgIcon::Question, kComposerTitle);
    // No means the caller goes on and the changes are lost, hence true. An answer that is neither
    // No nor Yes counts as Cancel below.
    if (answer == MsgResult::No)
        return true;
    if (answer != MsgResult::Yes)
        return false;
    // A save that did not happen (a cancelled dialog, a failed write) stops
    // the command.
    return path.isEmpty() ? SaveXML() : SaveTo(path);
}

} // namespace korrin::panelcomposer
