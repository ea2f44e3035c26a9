/*
 * Keeps a short name and a full path for each of the three files of a workspace and moves them to
 * and from its XML document. Loading runs Check first, then resolves the stored names against the
 * workspace's folder with ResolveStoredName; saving goes the other way through StoredName. The
 * options are not held here: they are validated, loaded and saved through the mgrOptionsMgr
 * singleton, so loading a workspace changes state that other code shares.
 */
#include "clsWorkSpace.h"

#include "XmlUtil.h"
#include "core/clsOptions.h"
#include "core/mgrOptionsMgr.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace korrin {

namespace {

// Check, PathsOf, LoadXML and SaveXML share these element names. Changing one makes Check refuse
// the workspace files already written.
const QString kWsApplicationFile = QStringLiteral("ApplicationFile");
const QString kWsSpecificationFile = QStringLiteral("SpecificationFile");
const QString kWsExtensionFile = QStringLiteral("ExtensionFile");
const QString kWsOptions = QStringLiteral("Options");

// Makes a path absolute with forward slashes. A relative path is taken from the current folder at
// the time of the call. Empty stays empty, which SaveXML reads as "only the name is known".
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
    // Without a slash both searches give -1, so mid(0) keeps the whole text. For
    // "C:\work\spec.xml" the last slash is at 7 and "spec.xml" remains.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString last = path.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return last + QLatin1Char('.');
    return last.left(dot) + QLatin1Char('.') + last.mid(dot + 1);
}

QString clsWorkSpace::ResolveStoredName(const QString& name, const QString& folder)
{
    // Joined to the folder, an empty name would come out as the folder itself.
    if (name.isEmpty())
        return QString();
    QString p = name;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no folder given, a relative name falls through to the current folder below.
    if (QFileInfo(p).isRelative() && !folder.isEmpty())
        p = QDir(folder).filePath(p);
    p = QFileInfo(p).absoluteFilePath();
    // An extension-less name is written with a trailing dot; the file itself
    // has none.
    if (p.endsWith(QLatin1Char('.')) && !QFileInfo::exists(p))
        p.chop(1);
    // "spec." in "/work" opens "/work/spec" unless a file "/work/spec." really exists.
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
    m_specificationNotOpened = false;
}

void clsWorkSpace::SetExtensionFile(const QString& path)
{
    m_extensionFile = ReduceFileName(path);
    m_extensionPath = workspaceFullPath(path);
    m_extensionNotOpened = false;
}

QString clsWorkSpace::StoredName(const QString& fullPath, const QString& folder)
{
    if (fullPath.isEmpty() || folder.isEmpty())
        return ReduceFileName(fullPath);
    const QString file = QDir::cleanPath(workspaceFullPath(fullPath));
    const QString base = QDir::cleanPath(workspaceFullPath(folder));
    // The first folder of each path below the root ("C:" and "/home" alike):
    // paths that differ there share nothing worth climbing for.
    const auto top = [](const QString& path) {
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return parts.isEmpty() ? QString() : parts.first();
    };
    // From "/home/b", "/home/a/spec.xml" shares "home" and is stored as "../a/spec.xml"; from
    // "C:/work", "D:/x/spec.xml" stays absolute. Both paths were cleaned above, so a ".." cannot
    // pass for a first folder.
    if (top(file).isEmpty() || top(file).compare(top(base), Qt::CaseSensitive) != 0)
        return file;
    return QDir(base).relativeFilePath(file);
}

bool clsWorkSpace::Check(const QDomDocument& doc, QString* error)
{
    for (const QString* name : {&kWsApplicationFile, &kWsSpecificationFile, &kWsExtensionFile, &kWsOptions}) {
        if (xml::FirstDescendant(doc, *name).isNull()) {
            if (error)
                *error = QStringLiteral("The workspace lacks the element \"%1\".").arg(*name);
            return false;
        }
    }
    // Reached only when all four elements exist, so Validate gets a real Options element.
    return Singletons::Get<mgrOptionsMgr>().Options().Validate(xml::FirstDescendant(doc, kWsOptions), error);
}

clsWorkSpace::NamedPaths clsWorkSpace::PathsOf(const QDomDocument& doc, const QString& folder)
{
    const auto named = [&](const QString& element) {
        return ResolveStoredName(xml::FirstDescendant(doc, element).text(), folder);
    };
    // Filled by position in the order of NamedPaths, with the extension before the specification,
    // unlike the order in the file. All three are strings, so a swap would compile unnoticed.
    return {named(kWsApplicationFile), named(kWsExtensionFile), named(kWsSpecificationFile)};
}

bool clsWorkSpace::LoadXML(const QDomDocument& doc, QString* error, const QString& folder, QStringList* replaced)
{
    if (!Check(doc, error))
        return false;

    // Everything checked: only now change the names and the options.
    m_applicationFile = xml::FirstDescendant(doc, kWsApplicationFile).text();
    m_specificationFile = xml::FirstDescendant(doc, kWsSpecificationFile).text();
    m_extensionFile = xml::FirstDescendant(doc, kWsExtensionFile).text();
    m_applicationPath = ResolveStoredName(m_applicationFile, folder);
    m_specificationPath = ResolveStoredName(m_specificationFile, folder);
    m_extensionPath = ResolveStoredName(m_extensionFile, folder);
    // A mark left from the previous workspace must not stick to the names just read.
    m_specificationNotOpened = false;
    m_extensionNotOpened = false;
    // The names are already replaced here, so keeping the old state on failure rests on Validate,
    // called in Check, refusing whatever this load would refuse.
    return Singletons::Get<mgrOptionsMgr>().Options().LoadXML(xml::FirstDescendant(doc, kWsOptions), error, replaced);
}

QDomElement clsWorkSpace::SaveXML(QDomDocument& doc, const QString& folder) const
{
    // A name known only as it was read (no full path) is written as it is.
    const auto stored = [&folder](const QString& name, const QString& path) {
        return folder.isEmpty() || path.isEmpty() ? name : StoredName(path, folder);
    };
    QDomElement workspace = doc.createElement(QStringLiteral("Workspace"));
    xml::AppendText(doc, workspace, kWsApplicationFile, stored(m_applicationFile, m_applicationPath));
    xml::AppendText(doc, workspace, kWsSpecificationFile, stored(m_specificationFile, m_specificationPath));
    xml::AppendText(doc, workspace, kWsExtensionFile, stored(m_extensionFile, m_extensionPath));
    workspace.appendChild(Singletons::Get<mgrOptionsMgr>().Options().SaveXML(doc));
    return workspace;
}

} // namespace korrin
