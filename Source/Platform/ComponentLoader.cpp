#include "ComponentLoader.h"

#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <map>

namespace korrin {

QString ComponentLoader::FileTitle(const QString& path)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QStringList ComponentLoader::ProgramPluginFolders()
{
    if (!QCoreApplication::instance())
        return {};
    const QString bin = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(bin + QStringLiteral("/plugins")), QDir::cleanPath(bin + QStringLiteral("/../plugins"))};
}

QStringList ComponentLoader::PluginFolders()
{
    QStringList folders = ProgramPluginFolders();
    const QString listed = SettingsStore::Get(QStringLiteral("Korrin"), QStringLiteral("Components"),
                                              QStringLiteral("PluginFolders"));
    for (const QString& f : listed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        folders << f.trimmed();
    return folders;
}

namespace {

QString libraryIn(const QString& folder, const QString& title)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    for (const QString& candidate : {title + QStringLiteral(".so"), QStringLiteral("lib") + title + QStringLiteral(".so")}) {
        const QFileInfo fi(dir.filePath(candidate));
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return {};
}

// Loaded libraries by absolute path; never unloaded.
std::map<QString, std::unique_ptr<QLibrary>>& loaded()
{
    static std::map<QString, std::unique_ptr<QLibrary>> libraries;
    return libraries;
}

// The symbol as the library file `path` itself defines it; null when only a
// library it depends on does (a lookup through the library's handle also
// searches those).
QFunctionPointer ownSymbol(QLibrary& library, const QString& path, const QByteArray& name)
{
    const QFunctionPointer symbol = library.resolve(name.constData());
    if (!symbol)
        return nullptr;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(symbol), &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    const QString definedIn = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    return !definedIn.isEmpty() && definedIn == QFileInfo(path).canonicalFilePath() ? symbol : nullptr;
}

QString versionText(int major, int minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

// Empty when the library was built against the program's version of each
// contract; else the message that refuses it, with `told` set when the
// library named a version (another one). Only the version functions of the
// library are called.
QString contractMismatch(QLibrary& library, const QString& path, std::span<const contract::ContractVersion> contracts,
                         bool& told)
{
    told = false;
    for (const contract::ContractVersion& needed : contracts) {
        const QString name = QString::fromLatin1(needed.library);
        const QString ours = name + QLatin1Char(' ') + versionText(needed.major, needed.minor);
        const auto version = reinterpret_cast<contract::ContractVersionFunction>(
            ownSymbol(library, path, QByteArray(contract::kContractVersionSymbolPrefix) + needed.library));
        if (!version) {
            return QStringLiteral("The component library \"%1\" does not tell which version of %2 it was built "
                                  "against; Korrin takes %3 only. Build it again against this Korrin.")
                .arg(path, name, ours);
        }
        int major = -1;
        int minor = -1;
        version(&major, &minor);
        if (major != needed.major || minor != needed.minor) {
            told = true;
            return QStringLiteral("The component library \"%1\" was built against %2 %3; Korrin takes %4 only. "
                                  "Build it again against this Korrin.")
                .arg(path, name, versionText(major, minor), ours);
        }
    }
    return {};
}

} // namespace

QString ComponentLoader::FindLibrary(const QString& title, const QString& pathHint)
{
    if (!pathHint.isEmpty()) {
        QString hint = pathHint;
        hint.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo fi(hint);
        if (fi.isFile() && fi.suffix() == QLatin1String("so") && FileTitle(hint) == title)
            return fi.absoluteFilePath();
        if (const QString found = libraryIn(fi.absolutePath(), title); !found.isEmpty())
            return found;
    }
    for (const QString& folder : PluginFolders()) {
        if (const QString found = libraryIn(folder, title); !found.isEmpty())
            return found;
    }
    return {};
}

QString ComponentLoader::LocateShippedFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Paths read from files may be written with either separator.
    QString portable = path;
    portable.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(portable))
        return portable;
    const QString name = portable.section(QLatin1Char('/'), -1);
    if (!IsRelativePath(path) || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    for (const QString& folder : ProgramPluginFolders()) {
        const QFileInfo shipped(QDir(folder).filePath(name));
        if (shipped.isFile())
            return shipped.absoluteFilePath();
    }
    return path;
}

bool ComponentLoader::IsRelativePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return false;
    return !(path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter());
}

void* ComponentLoader::createRaw(const QString& registeredName, const QString& pathHint, const char* interfaceId,
                                 const char* interfaceName, std::span<const contract::ContractVersion> contracts,
                                 QString* error, Failure* failure)
{
    QString ignored;
    QString& err = error ? *error : ignored;
    err.clear();
    Failure ignoredFailure = Failure::None;
    Failure& why = failure ? *failure : ignoredFailure;
    // Every way out below without an object is an Other failure unless it
    // says otherwise.
    why = Failure::Other;

    const int dot = registeredName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == registeredName.size() - 1) {
        err = QStringLiteral("\"%1\" is not a component name of the form Library.Class.").arg(registeredName);
        return nullptr;
    }
    const QString title = registeredName.left(dot);
    const QString className = registeredName.mid(dot + 1);

    const QString path = FindLibrary(title, pathHint);
    if (path.isEmpty()) {
        err = QStringLiteral("The component library \"%1\" was not found.").arg(title);
        return nullptr;
    }

    auto& libraries = loaded();
    auto it = libraries.find(path);
    if (it == libraries.end()) {
        auto lib = std::make_unique<QLibrary>(path);
        if (!lib->load()) {
            err = QStringLiteral("The component library \"%1\" could not be loaded: %2")
                      .arg(path, lib->errorString());
            return nullptr;
        }
        it = libraries.emplace(path, std::move(lib)).first;
    }

    auto factory = reinterpret_cast<contract::FactoryFunction>(it->second->resolve(contract::kFactorySymbol));
    if (!factory) {
        err = QStringLiteral("The library \"%1\" is not a Korrin component: it has no %2 function.")
                  .arg(path, QLatin1String(contract::kFactorySymbol));
        return nullptr;
    }
    // Before anything of the plug-in is called: its objects' members stand
    // where the contract it was built against puts them.
    bool told = false;
    if (QString mismatch = contractMismatch(*it->second, path, contracts, told); !mismatch.isEmpty()) {
        err = std::move(mismatch);
        if (told)
            why = Failure::AnotherContract;
        return nullptr;
    }

    int result = contract::kFactoryFailed;
    void* object = nullptr;
    const QByteArray cls = className.toUtf8();
    try {
        object = factory(cls.constData(), interfaceId, &result);
    } catch (...) {
        object = nullptr;
        result = contract::kFactoryFailed;
    }
    if (object && result == contract::kFactoryCreated) {
        why = Failure::None;
        return object;
    }

    switch (result) {
    case contract::kFactoryUnknownClass:
        err = QStringLiteral("The library \"%1\" has no class \"%2\".").arg(title, className);
        break;
    case contract::kFactoryNoInterface:
        err = QStringLiteral("The class \"%1\" does not implement %2.")
                  .arg(registeredName, QLatin1String(interfaceName));
        break;
    default:
        err = QStringLiteral("The object \"%1\" could not be created.").arg(registeredName);
        break;
    }
    return nullptr;
}

} // namespace korrin
