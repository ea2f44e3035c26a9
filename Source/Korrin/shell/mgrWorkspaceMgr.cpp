#include "mgrWorkspaceMgr.h"

#include "IWorkspaceFileOpener.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDir>
#include <QFileInfo>

namespace korrin {

namespace {

const QString kWorkspaceMsgTitle = QStringLiteral("Korrin");
const QString kWorkspaceLineBreak = QStringLiteral("\r\n");

void reportLoadError(const QString& reason)
{
    QString text = QStringLiteral("Error Loading the XML Workspace file");
    if (!reason.isEmpty())
        text += kWorkspaceLineBreak + reason;
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, kWorkspaceMsgTitle);
}

} // namespace

bool mgrWorkspaceMgr::OpenWorkspace(const QString& path, IWorkspaceFileOpener* opener)
{
    const xml::LoadResult loaded = xml::LoadFile(path);
    // The file's name comes first in the reason, so the user knows which one.
    const QString file = QDir::toNativeSeparators(path);
    if (!loaded.ok()) {
        reportLoadError(file + kWorkspaceLineBreak + loaded.error);
        return false;
    }
    QString error;
    if (!m_workspace.LoadXML(loaded.document, &error, QFileInfo(path).absolutePath())) {
        reportLoadError(error.isEmpty() ? file : file + kWorkspaceLineBreak + error);
        return false;
    }
    if (opener) {
        // Copies: a successful open records its name again.
        const QString application = m_workspace.ApplicationPath();
        const QString extension = m_workspace.ExtensionPath();
        const QString specification = m_workspace.SpecificationPath();
        if (!application.isEmpty() && opener->OpenApplication(application))
            m_workspace.SetApplicationFile(application);
        if (!extension.isEmpty() && opener->OpenExtension(extension))
            m_workspace.SetExtensionFile(extension);
        if (!specification.isEmpty() && opener->OpenSpecification(specification))
            m_workspace.SetSpecificationFile(specification);
    }
    m_workspace.SetWorkspaceFile(path);
    return true;
}

bool mgrWorkspaceMgr::SaveWorkspaceFile(const QString& path)
{
    QDomDocument doc;
    doc.appendChild(m_workspace.SaveXML(doc));
    const QString error = xml::SaveDocument(path, doc);
    if (!error.isEmpty()) {
        Prompts::Warning(QStringLiteral("The workspace could not be saved to ") + path + QStringLiteral(".")
                             + kWorkspaceLineBreak + error,
                         kWorkspaceMsgTitle);
        return false;
    }
    m_workspace.SetWorkspaceFile(path);
    return true;
}

} // namespace korrin
