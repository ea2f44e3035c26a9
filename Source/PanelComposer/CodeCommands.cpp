#include "PanelComposer/CodeCommands.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/EngineCode.h"
#include "PanelComposer/PanelChecks.h"
#include "PanelComposer/repApplication.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace korrin::panelcomposer {

namespace {

const QString kNotGenerated = QStringLiteral("The code was not generated.");

void refuse(const QString& reason)
{
    Prompts::Warning(kNotGenerated + kLineBreak + reason, kComposerTitle);
}

// Writes the text whole or not at all, through the save helper: a write the
// system cuts short (a full device, the file-size limit) fails naming the
// file and the reason, and the file keeps what it held. An error text on
// failure.
QString writeWhole(const QString& path, const QString& text)
{
    return xml::SaveText(path, text, xml::WorkFileKind::ProjectCode);
}

} // namespace

bool CodeCommands::mayReplaceCodeGeneratedBefore(const std::vector<EngineCode::File>& files,
                                                 const std::map<QString, QString>& existing, const QDir& folder) const
{
    if (!m_session.DescriptionPath().isEmpty())
        return true;
    // Without a description file the plug-in names none, and the panel holds
    // only what was composed since the project was opened (nothing, when no
    // description was loaded): written over code generated before, it would
    // lose that code's objects, calls and description file unasked.
    QStringList replaced;
    for (const EngineCode::File& file : files) {
        const QString& before = existing.at(file.Name);
        if (!before.isEmpty() && before != file.Text)
            replaced << file.Name;
    }
    if (replaced.isEmpty())
        return true;
    const repApplication& app = *m_session.Application();
    // Yes, the answer Enter gives, is the one that loses nothing.
    const QString text =
        QStringLiteral("No description is loaded: the code would name no description file (\".\") and hold only "
                       "what was composed since the project was opened (%1 GUI objects, %2 functions).")
            .arg(app.GUIObjects())
            .arg(app.ImpFuncs())
        + kLineBreak
        + QStringLiteral("It would replace the code generated before in %1: %2.")
              .arg(QDir::toNativeSeparators(folder.path()), replaced.join(QStringLiteral(", ")))
        + kLineBreak
        + QStringLiteral("Keep the code generated before? Yes writes nothing (load its description with Load from "
                         "XML... first); No generates the code all the same.");
    return Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::Warning, kComposerTitle) == MsgResult::No;
}

CodeCommands::CodeCommands(ComposerSession& session, DescriptionCommands& descriptions)
    : m_session(session)
    , m_descriptions(descriptions)
{
}

bool CodeCommands::GenerateCode()
{
    m_lastResult.clear();
    if (!m_session.Form()) {
        refuse(QStringLiteral("The code is generated into a panel project: open one with File > Open Project..."));
        return false;
    }
    // The plug-in names its description file: offer to save one first.
    if (m_session.DescriptionPath().isEmpty()
        && Prompts::Get().MessageBox(QStringLiteral("Save the application to an XML file first?"), MsgButtons::YesNo,
                                     MsgIcon::Question, kComposerTitle)
               == MsgResult::Yes)
        m_descriptions.SaveXML();

    // The form as the designer now has it.
    if (const QString error = m_session.RefreshForm(); !error.isEmpty()) {
        refuse(QStringLiteral("The form %1 could not be read: %2")
                   .arg(QDir::toNativeSeparators(m_session.FormPath()), error));
        return false;
    }
    m_session.BindToForm();
    // Two objects bound to one control are refused below, naming both.
    PanelChecks::Warn(PanelChecks::ObjectIDLines(*m_session.Application())
                      + PanelChecks::ControlKeyLines(*m_session.Form()));

    const QDir folder(m_session.ProjectFolder());
    const EngineCode code(*m_session.Application(), *m_session.Form(), m_session.FormPath(),
                          m_session.DescriptionPath(), m_session.Libraries());
    std::map<QString, QString> existing;
    for (const QString& name : code.FileNames()) {
        const QFileInfo info(folder.filePath(name));
        if (!info.exists()) {
            existing[name] = QString();
            continue;
        }
        QFile file(info.filePath());
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            refuse(QStringLiteral("The file %1 could not be read: %2")
                       .arg(QDir::toNativeSeparators(info.filePath()),
                            info.isFile() ? file.errorString() : QStringLiteral("it is not a file")));
            return false;
        }
        existing[name] = QString::fromUtf8(file.readAll());
    }
    // A new panel gets its project file; an existing one is the developer's.
    const bool newProject = !QFileInfo::exists(folder.filePath(EngineCode::kProjectFile));
    existing[EngineCode::kProjectFile] = QString();
    QString error;
    const std::vector<EngineCode::File> files =
        code.Generate([&existing](const QString& name) { return existing.at(name); }, error, newProject);
    if (files.empty()) {
        refuse(error);
        return false;
    }
    if (!mayReplaceCodeGeneratedBefore(files, existing, folder))
        return false;

    QStringList written;
    for (const EngineCode::File& file : files) {
        if (file.Text == existing.at(file.Name))
            continue;
        if (const QString failure = writeWhole(folder.filePath(file.Name), file.Text); !failure.isEmpty()) {
            Prompts::Warning(QStringLiteral("The code was generated only in part: the file %1 could not be written.")
                                     .arg(QDir::toNativeSeparators(folder.filePath(file.Name)))
                                 + kLineBreak + failure
                                 + (written.isEmpty() ? QString()
                                                      : kLineBreak + QStringLiteral("Written: ")
                                                            + written.join(QStringLiteral(", "))),
                             kComposerTitle);
            return false;
        }
        written << file.Name;
    }
    m_lastResult = written.isEmpty()
                       ? QStringLiteral("The generated code in %1 is up to date.").arg(QDir::toNativeSeparators(folder.path()))
                       : QStringLiteral("Generated in %1: %2")
                             .arg(QDir::toNativeSeparators(folder.path()), written.join(QStringLiteral(", ")));
    return true;
}

} // namespace korrin::panelcomposer
