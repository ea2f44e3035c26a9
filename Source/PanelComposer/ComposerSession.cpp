/*
 * Holds what is being composed: the application, the open form, the loaded libraries and types,
 * and the paths of form and description. OpenProject starts all of this afresh; RefreshForm later
 * takes over a changed form file, binds the application's objects to its controls and emits
 * FormChanged. Unsaved work is found by comparing texts: MarkSaved keeps the description's text,
 * and IsModified compares the current one with it. While the session lives, a registered callback
 * tells the XML helper which files it works with.
 */
#include "PanelComposer/ComposerSession.h"

#include "PanelComposer/PanelChecks.h"

#include "PanelComposer/DesignForm.h"
#include "PanelComposer/EngineCode.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"

#include "XmlUtil.h"
#include "application/clsLayout.h"

#include <QDir>
#include <QFileInfo>

namespace korrin::panelcomposer {

ComposerSession::ComposerSession() : m_application(std::make_shared<repApplication>())
{
    MarkSaved();
    xml::SetWorkFiles(this, [this] { return WorkFiles(); });
}

ComposerSession::~ComposerSession()
{
    // The registered callback holds a bare this, so it must go before the session does.
    xml::ClearWorkFiles(this);
}

std::vector<xml::WorkFile> ComposerSession::WorkFiles() const
{
    std::vector<xml::WorkFile> files{
        {xml::WorkFileKind::Form, m_formPath, QStringLiteral("the panel's form")},
        {xml::WorkFileKind::Description, m_descriptionPath, QStringLiteral("the description")},
    };
    // The descriptors the function libraries were loaded from.
    for (const auto& library : m_libraries)
        files.push_back({xml::WorkFileKind::Loaded, library->DescriptorFile,
                         QStringLiteral("the function library's descriptor (%1)")
                             .arg(QFileInfo(library->DescriptorFile).fileName())});
    for (const QString& source : m_typesSources)
        files.push_back({xml::WorkFileKind::Loaded, source,
                         QStringLiteral("the loaded types (%1)").arg(QFileInfo(source).fileName())});
    // The code's file names come from the form's name, so without a form the list ends here.
    if (!m_form)
        return files;
    const QDir folder(ProjectFolder());
    QStringList names = EngineCode::FileNamesOf(m_form->FormName());
    names << EngineCode::kProjectFile;
    for (const QString& name : names)
        files.push_back({xml::WorkFileKind::ProjectCode, folder.filePath(name),
                         QStringLiteral("the project's code (%1)").arg(name)});
    // The library modules the panel's code compiles.
    for (const auto& library : m_libraries) {
        for (const FuncLib::SourceFile& source : library->collSrcFiles) {
            // Backslashes in PathName are turned so that Qt sees folders on every platform:
            // sub\mod.cpp becomes sub/mod.cpp under the descriptor's folder. An absolute path
            // stays as it is.
            const QString file = QDir(library->DescriptorFolder)
                                     .filePath(QString(source.PathName).replace(QLatin1Char('\\'), QLatin1Char('/')));
            files.push_back({xml::WorkFileKind::ProjectCode, file,
                             QStringLiteral("the project's code (%1)").arg(QFileInfo(file).fileName())});
        }
    }
    return files;
}

void ComposerSession::AddLibrary(const std::shared_ptr<FuncLib>& library)
{
    m_libraries.push_back(library);
}

void ComposerSession::AddTypesSource(const QString& path)
{
    // Made absolute first, so that a relative and a full path to one file count once.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!m_typesSources.contains(full))
        m_typesSources << full;
}

void ComposerSession::SetDescriptionPath(const QString& path)
{
    m_descriptionPath = path;
}

QString ComposerSession::ProjectFolder() const
{
    return m_formPath.isEmpty() ? QString() : QFileInfo(m_formPath).absolutePath();
}

void ComposerSession::OpenProject(const QString& formPath, const std::shared_ptr<const DesignForm>& form)
{
    m_formPath = QFileInfo(formPath).absoluteFilePath();
    m_form = form;
    // Cleared first: if the file cannot be read now, the empty text makes the next RefreshForm
    // that can read it build the form anew.
    m_formText.clear();
    if (const xml::LoadResult loaded = xml::LoadFile(m_formPath, DesignForm::kFileLimit); loaded.ok())
        m_formText = xml::DocumentText(loaded.document);
    m_application->ClearApplication();
    m_libraries.clear();
    m_typesSources.clear();
    m_descriptionPath.clear();
    // Comes after the clearing, so that the cleared application is the saved state and a newly
    // opened project does not count as modified.
    MarkSaved();
    m_controlKeyLines.clear();
    warnOfControlKeys();
    emit FormChanged();
    emit DescriptionChanged();
}

void ComposerSession::warnOfControlKeys()
{
    const QStringList lines = m_form ? PanelChecks::ControlKeyLines(*m_form) : QStringList();
    QStringList fresh;
    for (const QString& line : lines) {
        if (!m_controlKeyLines.contains(line))
            fresh << line;
    }
    // Keeps the current lines only, so a line that vanished and comes back is warned of again.
    m_controlKeyLines = lines;
    PanelChecks::Warn(fresh);
}

QString ComposerSession::RefreshForm()
{
    if (m_formPath.isEmpty())
        return QString();
    const xml::LoadResult loaded = xml::LoadFile(m_formPath, DesignForm::kFileLimit);
    if (!loaded.ok())
        return loaded.error;
    const QString text = xml::DocumentText(loaded.document);
    // The same text keeps the same form object, without binding or signal; GenerateCode therefore
    // calls BindToForm itself afterwards.
    if (text == m_formText)
        return QString();
    QString error;
    const auto form = DesignForm::FromDocument(loaded.document, error);
    if (!form)
        return error;
    // Replaced only after both reading and building succeeded: on an error the old form and its
    // text stay together.
    m_form = form;
    m_formText = text;
    BindToForm();
    warnOfControlKeys();
    emit FormChanged();
    return QString();
}

void ComposerSession::BindToForm()
{
    for (int i = 1; i <= m_application->GUIObjects(); ++i) {
        const auto object = m_application->GUIObject(i);
        // Passing null drops the binding to a control that the form no longer has.
        object->SetVBControl(m_form ? m_form->GetControlByNameAndIndex(object->EngName(), object->EngCtrlIndx())
                                    : nullptr);
    }
    if (!m_form)
        return;
    // Each control gives its rectangle to the first object bound to it.
    for (const auto& control : m_form->Controls()) {
        for (int i = 1; i <= m_application->GUIObjects(); ++i) {
            const auto object = m_application->GUIObject(i);
            if (object->EngName() != control->Name || object->EngCtrlIndx() != control->Index)
                continue;
            const auto layout = object->Layout();
            layout->SetTop(control->TwipsTop());
            layout->SetHeight(control->TwipsHeight());
            layout->SetLeft(control->TwipsLeft());
            layout->SetWidth(control->TwipsWidth());
            break;
        }
    }
}

QString ComposerSession::DescriptionText() const
{
    QString error;
    return m_application->SaveText(error);
}

bool ComposerSession::IsModified() const
{
    const QString text = DescriptionText();
    // A null text counts as modified: two null texts compare equal, so the comparison alone would
    // report nothing to save.
    return text.isNull() || text != m_savedText;
}

void ComposerSession::MarkSaved()
{
    m_savedText = DescriptionText();
}

} // namespace korrin::panelcomposer
