#include "mgrWorkspaceMgr.h"

#include "IWorkspaceFileOpener.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/utlExtensionHandler.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/mgrOptionsMgr.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QDir>
#include <QFileInfo>

namespace korrin {

namespace {

// The largest workspace file read: a workspace holds its options and the
// names of three files.
constexpr xml::FileLimit kWorkspaceFileLimit{"workspace", qint64(1) * 1024 * 1024};

const QString kWorkspaceMsgTitle = QStringLiteral("Korrin");
const QString kWorkspaceLineBreak = QStringLiteral("\r\n");

void reportLoadError(const QString& reason)
{
    QString text = QStringLiteral("Error Loading the XML Workspace file");
    if (!reason.isEmpty())
        text += kWorkspaceLineBreak + reason;
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, kWorkspaceMsgTitle);
}

// The folder a workspace file records its files against; empty without a
// file.
QString workspaceFolder(const QString& workspaceFile)
{
    return workspaceFile.isEmpty() ? QString() : QFileInfo(workspaceFile).absolutePath();
}

QString savedOptionsText()
{
    QDomDocument doc;
    doc.appendChild(Singletons::Get<mgrOptionsMgr>().Options().SaveXML(doc));
    return doc.toString(-1);
}

} // namespace

mgrWorkspaceMgr::mgrWorkspaceMgr()
{
    MarkAllSaved();
}

QString mgrWorkspaceMgr::content(WorkFile file) const
{
    QDomDocument doc;
    switch (file) {
    case WorkFile::Extension:
        doc.appendChild(utlExtensionHandler(*Singletons::Get<repRepository>().Application()).SaveXML(doc));
        break;
    case WorkFile::Specification:
        doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveFileXML(
            doc, *Singletons::Get<repRepository>().Application()));
        break;
    case WorkFile::Workspace:
        doc.appendChild(m_workspace.SaveXML(doc, workspaceFolder(m_workspace.WorkspaceFile())));
        break;
    }
    return doc.toString(-1);
}

QByteArray mgrWorkspaceMgr::digest(const QString& text)
{
    // The text's own UTF-16 units: no conversion of a large specification.
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                                   text.size() * qsizetype(sizeof(QChar))),
                                    QCryptographicHash::Sha256);
}

void mgrWorkspaceMgr::MarkSaved(WorkFile file)
{
    m_saved[static_cast<int>(file)] = digest(content(file));
    m_changed[static_cast<int>(file)] = false;
    ++m_marks[static_cast<int>(file)];
    if (file == WorkFile::Workspace)
        m_savedOptions = savedOptionsText();
}

void mgrWorkspaceMgr::MarkAllSaved()
{
    MarkSaved(WorkFile::Extension);
    MarkSaved(WorkFile::Specification);
    MarkSaved(WorkFile::Workspace);
}

bool mgrWorkspaceMgr::IsModified(WorkFile file) const
{
    bool& changed = m_changed[static_cast<int>(file)];
    if (changed)
        return true;
    if (file == WorkFile::Workspace && m_workspace.WorkspaceFile().isEmpty())
        return savedOptionsText() != m_savedOptions; // not kept: naming the workspace changes the test
    changed = digest(content(file)) != m_saved[static_cast<int>(file)];
    return changed;
}

bool mgrWorkspaceMgr::AnyModified() const
{
    return IsModified(WorkFile::Extension) || IsModified(WorkFile::Specification) || IsModified(WorkFile::Workspace);
}

bool mgrWorkspaceMgr::OpenWorkspace(const QString& path, IWorkspaceFileOpener* opener)
{
    const xml::LoadResult loaded = xml::LoadFile(path, kWorkspaceFileLimit);
    // The file's name comes first in the reason, so the user knows which one.
    const QString file = QDir::toNativeSeparators(path);
    if (!loaded.ok()) {
        reportLoadError(file + kWorkspaceLineBreak + loaded.error);
        return false;
    }
    QString error;
    const QString folder = QFileInfo(path).absolutePath();
    if (!clsWorkSpace::Check(loaded.document, &error)) {
        reportLoadError(error.isEmpty() ? file : file + kWorkspaceLineBreak + error);
        return false;
    }
    // A specification that cannot be opened leaves the work, the options
    // and the workspace's name as they are.
    if (opener) {
        const QString specification = clsWorkSpace::PathsOf(loaded.document, folder).specification;
        const QString reason = specification.isEmpty() ? QString() : opener->CannotOpenSpecification(specification);
        if (!reason.isEmpty()) {
            reportLoadError(file + kWorkspaceLineBreak + reason);
            return false;
        }
    }
    // What holds the work that the workspace replaces lets go of it first.
    if (opener && !opener->ReleaseWork())
        return false;
    QStringList replaced;
    if (!m_workspace.LoadXML(loaded.document, &error, folder, &replaced)) {
        reportLoadError(error.isEmpty() ? file : file + kWorkspaceLineBreak + error);
        return false;
    }
    const int specificationMarks = m_marks[static_cast<int>(WorkFile::Specification)];
    const int extensionChanges = m_changeMarks[static_cast<int>(WorkFile::Extension)];
    if (opener) {
        // Copies: a successful open records its name again.
        const QString application = m_workspace.ApplicationPath();
        const QString extension = m_workspace.ExtensionPath();
        const QString specification = m_workspace.SpecificationPath();
        if (!application.isEmpty() && opener->OpenApplication(application))
            m_workspace.SetApplicationFile(application);
        // A name whose file did not open stays, marked: no save writes to
        // that file without the user choosing it.
        if (!extension.isEmpty()) {
            if (opener->OpenExtension(extension))
                m_workspace.SetExtensionFile(extension);
            else
                m_workspace.SetExtensionNotOpened();
        }
        if (!specification.isEmpty()) {
            if (opener->OpenSpecification(specification))
                m_workspace.SetSpecificationFile(specification);
            else
                m_workspace.SetSpecificationNotOpened();
        }
    }
    m_workspace.SetWorkspaceFile(path);
    // What the workspace opened is the work as saved. A specification the
    // opener opened was marked saved as it was read and nothing has changed
    // it since: writing it out again to mark it would only double the cost
    // of opening a large one. An extension merged into items the model kept
    // (no application opened before it) holds what its file does not: it
    // stays changed.
    const bool extensionChanged = m_changeMarks[static_cast<int>(WorkFile::Extension)] != extensionChanges;
    MarkSaved(WorkFile::Extension);
    if (extensionChanged)
        MarkChanged(WorkFile::Extension);
    if (m_marks[static_cast<int>(WorkFile::Specification)] == specificationMarks)
        MarkSaved(WorkFile::Specification);
    MarkSaved(WorkFile::Workspace);
    // The options taken in place of the file's are told once, with the file.
    if (!replaced.isEmpty())
        Prompts::Get().MessageBox(file + kWorkspaceLineBreak + replaced.join(kWorkspaceLineBreak), MsgButtons::Ok,
                                  MsgIcon::Warning, kWorkspaceMsgTitle);
    return true;
}

QDomDocument mgrWorkspaceMgr::WorkspaceDocument(const clsWorkSpace& workspace, const QString& path)
{
    QDomDocument doc;
    doc.appendChild(workspace.SaveXML(doc, workspaceFolder(path)));
    return doc;
}

clsWorkSpace::NamedPaths mgrWorkspaceMgr::NamedInFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const xml::LoadResult loaded = xml::LoadFile(path, kWorkspaceFileLimit);
    if (!loaded.ok() || !clsWorkSpace::Check(loaded.document))
        return {};
    return clsWorkSpace::PathsOf(loaded.document, QFileInfo(path).absolutePath());
}

bool mgrWorkspaceMgr::SaveWorkspaceFile(const QString& path)
{
    const QString error = xml::SaveDocument(path, WorkspaceDocument(m_workspace, path), xml::WorkFileKind::Workspace);
    if (!error.isEmpty()) {
        Prompts::Warning(QStringLiteral("The workspace could not be saved to ") + path + QStringLiteral(".")
                             + kWorkspaceLineBreak + error,
                         kWorkspaceMsgTitle);
        return false;
    }
    m_workspace.SetWorkspaceFile(path);
    MarkSaved(WorkFile::Workspace);
    return true;
}

} // namespace korrin
