#include "LibraryFolder.h"

#include <QFileInfo>
#include <QString>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace korrin::panel {

QString LibraryFolder(const void* addressInside)
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(addressInside), &module))
        return QString();
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return QString();
    return QFileInfo(QString::fromWCharArray(path, static_cast<int>(length))).absolutePath();
#else
    Dl_info info{};
    if (dladdr(addressInside, &info) == 0 || info.dli_fname == nullptr || !*info.dli_fname)
        return QString();
    const QString loadedAs = QString::fromLocal8Bit(info.dli_fname);
    // Korrin loads a plug-in from a copy beside it and makes the load known
    // by the plug-in's own path, which is what dladdr tells. Only a plug-in
    // whose folder takes no copy and whose path led to another file once it
    // was tried (a new build renamed into its place meanwhile) is loaded
    // through a private view of its folder, in which the library's name
    // leads to the file it opened (/proc/self/fd/N): the library's own
    // folder is where that file lies.
    const QString viewTarget = QFileInfo(loadedAs).symLinkTarget();
    if (viewTarget.startsWith(QLatin1String("/proc/self/fd/"))) {
        const QString opened = QFileInfo(viewTarget).symLinkTarget();
        if (opened.startsWith(QLatin1Char('/')))
            return QFileInfo(opened).absolutePath();
    }
    return QFileInfo(loadedAs).absolutePath();
#endif
}

std::string FileBesideLibrary(const void* addressInside, const char* name)
{
    const QString folder = LibraryFolder(addressInside);
    const QString file = QString::fromUtf8(name);
    return (folder.isEmpty() ? file : folder + QLatin1Char('/') + file).toStdString();
}

} // namespace korrin::panel
