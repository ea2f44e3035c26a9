#include "RoutineComposer/RoutineSession.h"

#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"

#include "ComponentLoader.h"
#include "XmlUtil.h"

#include <QFileInfo>

namespace korrin::routinecomposer {

RoutineSession::RoutineSession() : m_application(std::make_shared<repApplication>())
{
    MarkSaved();
}

RoutineSession::~RoutineSession() = default;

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
    return DescriptorText() != m_savedText;
}

void RoutineSession::MarkSaved()
{
    m_savedText = DescriptorText();
}

} // namespace korrin::routinecomposer
