#include "ComponentLoader.h"

#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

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

// A library loaded by absolute path. One whose factory was ever called
// stays loaded for the life of the process, so no object outlives its code;
// one refused before that is unloaded and forgotten (see forget()).
struct LoadedLibrary {
    std::unique_ptr<QLibrary> library;
    bool factoryCalled = false;
};

std::map<QString, LoadedLibrary>& loaded()
{
    static std::map<QString, LoadedLibrary> libraries;
    return libraries;
}

// Unloads a library refused before anything of it was created and forgets
// it, so that the file at that path, built again, is read afresh the next
// time; a library whose factory ran is kept.
void forget(std::map<QString, LoadedLibrary>::iterator it)
{
    if (it->second.factoryCalled)
        return;
    it->second.library->unload();
    loaded().erase(it);
}

// What the library file `path` itself defines under `name`.
enum class OwnSymbol {
    None,        // nothing, or only a library it depends on (a lookup
                 // through the library's handle also searches those)
    NotFunction, // data or anything else that is not code
    Function,
};

// The symbol as the library file `path` itself defines it, in `symbol`
// when it is a function.
OwnSymbol ownSymbol(QLibrary& library, const QString& path, const QByteArray& name, QFunctionPointer& symbol)
{
    symbol = nullptr;
    const QFunctionPointer found = library.resolve(name.constData());
    if (!found)
        return OwnSymbol::None;
    Dl_info info{};
    void* entryAddress = nullptr;
    if (::dladdr1(reinterpret_cast<const void*>(found), &info, &entryAddress, RTLD_DL_SYMENT) == 0
        || info.dli_fname == nullptr)
        return OwnSymbol::None;
    const auto* entry = static_cast<const ElfW(Sym)*>(entryAddress);
    const QString definedIn = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    if (definedIn.isEmpty() || definedIn != QFileInfo(path).canonicalFilePath())
        return OwnSymbol::None;
    // Called, anything but code would crash the program: the symbol's own
    // entry in the library's symbol table says what it is.
    const unsigned char type = entry ? ELF64_ST_TYPE(entry->st_info) : STT_NOTYPE;
    if (info.dli_saddr != reinterpret_cast<void*>(found) || (type != STT_FUNC && type != STT_GNU_IFUNC))
        return OwnSymbol::NotFunction;
    symbol = found;
    return OwnSymbol::Function;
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
        const QByteArray symbol = QByteArray(contract::kContractVersionSymbolPrefix) + needed.library;
        QFunctionPointer function = nullptr;
        switch (ownSymbol(library, path, symbol, function)) {
        case OwnSymbol::None:
            return QStringLiteral("The component library \"%1\" does not tell which version of %2 it was built "
                                  "against; Korrin takes %3 only. Build it again against this Korrin.")
                .arg(path, name, ours);
        case OwnSymbol::NotFunction:
            return QStringLiteral("The component library \"%1\" does not tell which version of %2 it was built "
                                  "against: its %3 is not a function. Korrin takes %4 only. Build it again against "
                                  "this Korrin.")
                .arg(path, name, QLatin1String(symbol), ours);
        case OwnSymbol::Function:
            break;
        }
        const auto version = reinterpret_cast<contract::ContractVersionFunction>(function);
        int major = -1;
        int minor = -1;
        // Guarded as the factory is: the plug-in's failure is a refusal,
        // never an exception in the program.
        bool answered = false;
        try {
            version(&major, &minor);
            answered = true;
        } catch (...) {
        }
        if (!answered) {
            return QStringLiteral("The component library \"%1\" failed when asked which version of %2 it was built "
                                  "against; Korrin takes %3 only. Build it again against this Korrin.")
                .arg(path, name, ours);
        }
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
        it = libraries.emplace(path, LoadedLibrary{std::move(lib)}).first;
    }
    QLibrary& library = *it->second.library;

    auto factory = reinterpret_cast<contract::FactoryFunction>(library.resolve(contract::kFactorySymbol));
    if (!factory) {
        err = QStringLiteral("The library \"%1\" is not a Korrin component: it has no %2 function.")
                  .arg(path, QLatin1String(contract::kFactorySymbol));
        forget(it);
        return nullptr;
    }
    // Before anything of the plug-in is called: its objects' members stand
    // where the contract it was built against puts them.
    bool told = false;
    if (QString mismatch = contractMismatch(library, path, contracts, told); !mismatch.isEmpty()) {
        err = std::move(mismatch);
        if (told)
            why = Failure::AnotherContract;
        forget(it);
        return nullptr;
    }

    int result = contract::kFactoryFailed;
    void* object = nullptr;
    const QByteArray cls = className.toUtf8();
    it->second.factoryCalled = true;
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
