#include "clsWorkSpace.h"

#include "XmlUtil.h"
#include "core/clsOptions.h"
#include "core/mgrOptionsMgr.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace korrin {

namespace {

const QString kWsApplicationFile = QStringLiteral("ApplicationFile");
const QString kWsSpecificationFile = QStringLiteral("SpecificationFile");
const QString kWsExtensionFile = QStringLiteral("ExtensionFile");
const QString kWsOptions = QStringLiteral("Options");

QString workspaceFullPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).absoluteFilePath();
}

} // namespace

QString clsWorkSpace::ReduceFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString last = path.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return last + QLatin1Char('.');
    return last.left(dot) + QLatin1Char('.') + last.mid(dot + 1);
}

QString clsWorkSpace::ResolveStoredName(const QString& name, const QString& folder)
{
    if (name.isEmpty())
        return QString();
    QString p = name;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(p).isRelative() && !folder.isEmpty())
        p = QDir(folder).filePath(p);
    p = QFileInfo(p).absoluteFilePath();
    // An extension-less name is written with a trailing dot; the file itself
    // has none.
    if (p.endsWith(QLatin1Char('.')) && !QFileInfo::exists(p))
        p.chop(1);
    return p;
}

void clsWorkSpace::SetApplicationFile(const QString& path)
{
    m_applicationFile = ReduceFileName(path);
    m_applicationPath = workspaceFullPath(path);
}

void clsWorkSpace::SetSpecificationFile(const QString& path)
{
    m_specificationFile = ReduceFileName(path);
    m_specificationPath = workspaceFullPath(path);
}

void clsWorkSpace::SetExtensionFile(const QString& path)
{
    m_extensionFile = ReduceFileName(path);
    m_extensionPath = workspaceFullPath(path);
}

bool clsWorkSpace::LoadXML(const QDomDocument& doc, QString* error, const QString& folder)
{
    const QDomElement application = xml::FirstDescendant(doc, kWsApplicationFile);
    const QDomElement specification = xml::FirstDescendant(doc, kWsSpecificationFile);
    const QDomElement extension = xml::FirstDescendant(doc, kWsExtensionFile);
    const QDomElement options = xml::FirstDescendant(doc, kWsOptions);
    for (const auto& [element, name] : {std::pair{&application, &kWsApplicationFile},
                                        std::pair{&specification, &kWsSpecificationFile},
                                        std::pair{&extension, &kWsExtensionFile},
                                        std::pair{&options, &kWsOptions}}) {
        if (element->isNull()) {
            if (error)
                *error = QStringLiteral("The workspace lacks the element \"%1\".").arg(*name);
            return false;
        }
    }
    clsOptions& current = Singletons::Get<mgrOptionsMgr>().Options();
    if (!current.Validate(options, error))
        return false;

    // Everything checked: only now change the names and the options.
    m_applicationFile = application.text();
    m_specificationFile = specification.text();
    m_extensionFile = extension.text();
    m_applicationPath = ResolveStoredName(m_applicationFile, folder);
    m_specificationPath = ResolveStoredName(m_specificationFile, folder);
    m_extensionPath = ResolveStoredName(m_extensionFile, folder);
    return current.LoadXML(options, error);
}

QDomElement clsWorkSpace::SaveXML(QDomDocument& doc) const
{
    QDomElement workspace = doc.createElement(QStringLiteral("Workspace"));
    xml::AppendText(doc, workspace, kWsApplicationFile, m_applicationFile);
    xml::AppendText(doc, workspace, kWsSpecificationFile, m_specificationFile);
    xml::AppendText(doc, workspace, kWsExtensionFile, m_extensionFile);
    workspace.appendChild(Singletons::Get<mgrOptionsMgr>().Options().SaveXML(doc));
    return workspace;
}

} // namespace korrin
