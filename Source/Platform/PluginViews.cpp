#include "PluginViews.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <link.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

namespace korrin::plugin_views {

// ---------------------------------------------------------------------------
// The program's private folders.
//
// Each program keeps its views of plug-in folders in one folder of its own,
// "korrin-plugin-views-" and six letters or digits, under $XDG_RUNTIME_DIR
// (or /tmp), made with the user's rights only. The program holds a lock on
// it (flock) for as long as it runs and removes it when it ends; a folder of
// that naming, owned by the user, whose lock nobody holds was left by a
// program that ended abnormally and is removed by the next one.

constexpr char kViewsPrefix[] = "korrin-plugin-views-";
constexpr int kViewsSuffixLength = 6;
// The name a new folder has until its lock is taken, which the clean-up
// never takes for a leftover.
constexpr char kPendingViewsPrefix[] = "korrin-plugin-views.";

struct PrivateBase {
    QByteArray path;
    int lock = -1; // the locked descriptor of the folder, open for the program's life
    pid_t owner = 0;
};

PrivateBase& privateBase()
{
    static PrivateBase base;
    return base;
}

QByteArray viewsRoot()
{
    QByteArray root = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (root.isEmpty() || ::stat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || ::access(root.constData(), W_OK) != 0)
        root = "/tmp";
    return root;
}

// Removes the entry `name` of the folder open as `parent`, and, when it is a
// folder, everything in it. Links are removed, never followed: a view holds
// only links and folders of its own, and nothing a link leads to is touched.
void removeTreeAt(int parent, const char* name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        if (DIR* dir = ::fdopendir(folder)) {
            const int at = ::dirfd(dir);
            while (dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                struct stat st {};
                if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                    removeTreeAt(at, entry->d_name);
                else
                    ::unlinkat(at, entry->d_name, 0);
            }
            ::closedir(dir);
        } else {
            ::close(folder);
        }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

bool isViewsFolderName(const char* name)
{
    const std::size_t prefix = sizeof kViewsPrefix - 1;
    if (std::strncmp(name, kViewsPrefix, prefix) != 0 || std::strlen(name) != prefix + kViewsSuffixLength)
        return false;
    for (const char* c = name + prefix; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

// Removes, from the folder `root`, the private folders of programs that
// ended without removing theirs: a folder (not a link) of this naming,
// owned by the user, whose lock no running program holds.
void removeLeftovers(const QByteArray& root)
{
    const int rootFolder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFolder < 0)
        return;
    std::vector<QByteArray> names;
    if (DIR* dir = ::fdopendir(::dup(rootFolder))) {
        while (dirent* entry = ::readdir(dir)) {
            if (isViewsFolderName(entry->d_name))
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(rootFolder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const int folder = ::openat(rootFolder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat opened {};
        // Held while it is removed, so that no other program takes it meanwhile.
        if (::fstat(folder, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino
            && ::flock(folder, LOCK_EX | LOCK_NB) == 0)
            removeTreeAt(rootFolder, name.constData());
        ::close(folder);
    }
    ::close(rootFolder);
}

void removePrivateBase()
{
    // Only the process that made it: a child that ends through exit() runs
    // the same handlers.
    PrivateBase& base = privateBase();
    if (::getpid() == base.owner && !base.path.isEmpty())
        removeTreeAt(AT_FDCWD, base.path.constData());
}

// The program's private folder, made (and locked) on first use after the
// leftovers of programs that ended abnormally are removed. Empty when it
// cannot be made.
QByteArray privateBasePath()
{
    PrivateBase& base = privateBase();
    if (!base.path.isEmpty())
        return base.path;
    const QByteArray root = viewsRoot();
    removeLeftovers(root);
    // Made under a name the clean-up never takes, locked, and only then
    // given its name, so that no program starting meanwhile takes it for a
    // leftover.
    QByteArray pending = root + '/' + kPendingViewsPrefix + "XXXXXX";
    if (!::mkdtemp(pending.data()))
        return {};
    const int lock = ::open(pending.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray named = root + '/' + kViewsPrefix + pending.right(kViewsSuffixLength);
    const auto giveName = [&] {
        if (::renameat2(AT_FDCWD, pending.constData(), AT_FDCWD, named.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // A file system that cannot refuse to replace: the name is as
        // unlikely to be taken as the random one mkdtemp chose.
        struct stat st {};
        return (errno == EINVAL || errno == ENOSYS) && ::lstat(named.constData(), &st) != 0 && errno == ENOENT
               && ::rename(pending.constData(), named.constData()) == 0;
    };
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0 || !giveName()) {
        if (lock >= 0)
            ::close(lock);
        ::rmdir(pending.constData());
        return {};
    }
    base.path = named;
    base.lock = lock;
    base.owner = ::getpid();
    std::atexit(removePrivateBase);
    return base.path;
}

// Links every name of the folder `original` into the folder `mirror`, each
// to the original of that name, except `skip`.
void linkEntries(const QByteArray& original, const QByteArray& mirror, const QByteArray& skip)
{
    DIR* dir = ::opendir(original.isEmpty() ? "/" : original.constData());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || name == skip)
            continue;
        [[maybe_unused]] const int linked =
            ::symlink((original + '/' + name).constData(), (mirror + '/' + name).constData());
    }
    ::closedir(dir);
}

// A private view of the folder of `path` in which the library's own name
// leads to the file open as `descriptor`, and every other name leads where
// it leads there. The view holds the library's folder and every folder
// above it, each under its own name, and in each, every other name a link
// to the original: so every path the library forms from its own folder
// ($ORIGIN, $ORIGIN/../lib, a file beside it) leads where it leads from
// the original, as in a plain load, while the library itself is exactly
// the file that was opened, whatever is renamed into its place meanwhile.
// Not made (`file` empty) when the private folder cannot be made.
View viewOf(const QString& path, int descriptor)
{
    static unsigned views = 0;
    const QByteArray base = privateBasePath();
    if (base.isEmpty())
        return {};
    View view;
    view.root = base + '/' + QByteArray::number(++views);
    if (::mkdir(view.root.constData(), 0700) != 0)
        return {};
    const QFileInfo fi(path);
    // The folder as the system resolves it, links and all, as the dynamic
    // loader's paths from the library's folder are resolved.
    QByteArray folder = QFile::encodeName(fi.absolutePath());
    if (char* real = ::realpath(folder.constData(), nullptr)) {
        folder = real;
        std::free(real);
    }
    const QByteArray own = QFile::encodeName(fi.fileName());
    QByteArray original;
    QByteArray mirror = view.root;
    for (const QByteArray& component : folder.split('/')) {
        if (component.isEmpty())
            continue;
        linkEntries(original, mirror, component);
        original += '/' + component;
        mirror += '/' + component;
        if (::mkdir(mirror.constData(), 0700) != 0) {
            removeTreeAt(AT_FDCWD, view.root.constData());
            return {};
        }
    }
    linkEntries(original, mirror, own);
    // Read by whichever process loads the view: the program, or the trial's
    // child, which inherits the descriptor.
    const QByteArray file = mirror + '/' + own;
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(descriptor);
    if (::symlink(opened.constData(), file.constData()) != 0) {
        removeTreeAt(AT_FDCWD, view.root.constData());
        return {};
    }
    view.file = file;
    return view;
}

View copyBeside(const QString& path, int descriptor, QString& error)
{
    const QFileInfo fi(path);
    QByteArray name = QFile::encodeName(fi.absolutePath()) + "/." + QFile::encodeName(fi.fileName()) + ".XXXXXX";
    const auto failed = [&error](int code) {
        error = QString::fromLocal8Bit(std::strerror(code));
        return View{};
    };
    const QByteArray pattern = name;
    int copy = -1;
    for (int tries = 0; copy < 0 && tries < 16; ++tries) {
        name = pattern;
        copy = ::mkostemp(name.data(), O_CLOEXEC);
        if (copy < 0)
            return failed(errno);
        // A name the dynamic loader knows (an earlier copy, removed once
        // loaded, that chanced on the same letters) would be answered with
        // that load.
        if (void* held = ::dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD)) {
            ::dlclose(held);
            ::close(copy);
            ::unlink(name.constData());
            copy = -1;
        } else {
            ::dlerror();
        }
    }
    if (copy < 0)
        return failed(EEXIST);
    const auto discard = [&](int code) {
        ::close(copy);
        ::unlink(name.constData());
        return failed(code);
    };
    // Read by offset, so that the descriptor's own position, which the
    // trial's child shares, is left alone.
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(descriptor, buffer, sizeof buffer, at);
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return discard(errno);
        }
        if (read == 0)
            break;
        for (ssize_t written = 0; written < read;) {
            const ssize_t n = ::write(copy, buffer + written, static_cast<std::size_t>(read - written));
            if (n < 0 && errno != EINTR)
                return discard(errno);
            written += std::max<ssize_t>(n, 0);
        }
        at += read;
    }
    if (::fchmod(copy, 0700) != 0 || ::close(copy) != 0) {
        const int code = errno;
        ::unlink(name.constData());
        return failed(code);
    }
    View view;
    view.file = name;
    view.copy = true;
    return view;
}

void removeView(const View& view)
{
    if (view.copy)
        ::unlink(view.file.constData());
    if (!view.root.isEmpty())
        removeTreeAt(AT_FDCWD, view.root.constData());
    for (const Helper& helper : view.helpers)
        ::unlink(helper.file.constData());
}

void replaceView(View& view, View next)
{
    next.helpers = std::move(view.helpers);
    view.helpers.clear();
    removeView(view);
    view = std::move(next);
}

void knowAs(void* handle, const QByteArray& name)
{
    link_map* map = nullptr;
    if (name.isEmpty() || !handle || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return;
    // The dynamic loader tells a library's path (dladdr, dl_iterate_phdr)
    // and matches names asked for against it from this field; $ORIGIN was
    // taken from the copy's folder, the same folder, as the load was made.
    // The text stays for the life of the process, as the load does.
    map->l_name = ::strdup(name.constData());
}

// A text of the dynamic loader in the user's terms: the path the library
// was loaded by is the user's path, and a path through a view is the
// original it leads to.
QString inUserTerms(const QString& text, const View& view, const QString& path)
{
    QString told = text;
    if (!view.file.isEmpty())
        told.replace(QFile::decodeName(view.file), path);
    for (const Helper& helper : view.helpers)
        told.replace(QFile::decodeName(helper.file), QFile::decodeName(helper.knownAs));
    if (!view.root.isEmpty())
        told.replace(QFile::decodeName(view.root), QString());
    return told;
}

void RemoveLeftoverViews()
{
    removeLeftovers(viewsRoot());
}

QByteArray PrivateFolderPath()
{
    return privateBase().path;
}

} // namespace korrin::plugin_views
