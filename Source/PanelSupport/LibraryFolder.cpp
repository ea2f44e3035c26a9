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
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

std::string FileBesideLibrary(const void* addressInside, const char* name)
{
    const QString folder = LibraryFolder(addressInside);
    const QString file = QString::fromUtf8(name);
    return (folder.isEmpty() ? file : folder + QLatin1Char('/') + file).toStdString();
}

} // namespace korrin::panel
