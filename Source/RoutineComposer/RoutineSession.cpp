/*
 * Keeps the edited library together with its build name, its descriptor path and the files its
 * types came from. Whether it is modified is decided by comparing the descriptor text made now
 * with the one recorded by MarkSaved. While it lives, the session also tells the XML helpers which
 * files it works with.
 */
#include "RoutineComposer/RoutineSession.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"

#include "ComponentLoader.h"
#include "XmlUtil.h"

#include <QDir>
#include <QFileInfo>

namespace korrin::routinecomposer {

RoutineSession::RoutineSession() : m_application(std::make_shared<repApplication>())
{
    // Records the empty library's text, so a new session does not count as modified.
    MarkSaved();
    // The callback captures this, so the destructor has to withdraw it.
    xml::SetWorkFiles(this, [this] { return WorkFiles(); });
}

RoutineSession::~RoutineSession()
{
    xml::ClearWorkFiles(this);
}

std::vector<xml::WorkFile> RoutineSession::WorkFiles() const
{
    std::vector<xml::WorkFile> files{{xml::WorkFileKind::Description, m_descriptorPath, QStringLiteral("the descriptor")}};
    for (const QString& source : m_typesSources)
        files.push_back({xml::WorkFileKind::Loaded, source,
                         QStringLiteral("the loaded types (%1)").arg(QFileInfo(source).fileName())});
    // The generated files' paths derive from the descriptor's folder, so without one there are
    // none to list.
    if (m_descriptorPath.isEmpty())
        return files;
    const QDir folder(ProjectFolder());
    for (const QString& name : LibraryCode::FileNames())
        files.push_back({xml::WorkFileKind::ProjectCode, folder.filePath(name),
                         QStringLiteral("the library's code (%1)").arg(name)});
    return files;
}

void RoutineSession::AddTypesSource(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!m_typesSources.contains(full))
        m_typesSources << full;
}

QString RoutineSession::ProjectFolder() const
{
    return m_descriptorPath.isEmpty() ? QString() : QFileInfo(m_descriptorPath).absolutePath();
}

QString RoutineSession::PluginTitle() const
{
    return m_buildFileName.isEmpty() ? QString() : ComponentLoader::FileTitle(m_buildFileName);
}

QDomDocument RoutineSession::Descriptor() const
{
    QDomDocument doc;
    doc.appendChild(m_application->FuncLib()->SaveXML(doc, m_buildFileName));
    return doc;
}

QString RoutineSession::DescriptorText() const
{
    return xml::DocumentText(Descriptor());
}

bool RoutineSession::IsModified() const
{
    // An edit that is reversed by hand makes the library unmodified again, as only the texts
    // count.
    return DescriptorText() != m_savedText;
}

void RoutineSession::MarkSaved()
{
    m_savedText = DescriptorText();
}

} // namespace korrin::routinecomposer
