// Creating plug-in objects by registered name.
//
// A registered name is "Title.Class": Title is the file title of a plug-in
// library (its file name without folder and without its last extension) and
// Class one of the classes its factory creates. The loader looks for the
// library first in the folder of a path the caller gives, then in the
// program's plug-in folders (plugins/ beside the program and beside its bin/
// folder), then in the folders listed in the settings store (application
// "Korrin", section "Components", key "PluginFolders", separated by ';').
// A library, once loaded, stays loaded for the life of the process, even
// when it is then refused: its start-up code ran, and what that code
// registered (a Qt meta type, for one) points into it. A file built again
// at the same path is a new file, loaded afresh the next time it is asked
// for; the same file is loaded once.
//
// Each file is first loaded in a child process, so that start-up code that
// throws, crashes, ends the process or hangs is a refusal naming the file,
// never the end or a freeze of the program; a refusal there is not
// remembered, so a library mended meanwhile loads when asked for again.
// The program then loads the library from a copy it makes beside it
// (removed once loaded), and the helper libraries it brings from its own
// folders from copies beside them: a new build written onto a loaded file
// in place (cp) never changes what runs, and is loaded afresh the next
// time it is asked for. The load is known by the library's own path, so
// that the library finds itself (dladdr) and what lies beside it where it
// lies, and $ORIGIN is its real folder; a rebuilt file at a path loaded
// before is known by that path spelt anew, however often it was rebuilt.
// Where a folder takes no copy, the file itself is loaded, by its own path:
// a file the program holds so from another folder (moved here since) stays
// loaded from there and the user is told so, or, its old folder gone, is
// refused naming its new folder; one written over in place since is
// refused; a path that leads to another file once the child tried it is
// loaded through a private view of its folder. Each load binds every
// symbol, so a library that needs a symbol or a library nobody gives is
// refused naming it. Before it, and each time a file loaded before is
// asked for again, the libraries it depends on are followed: one the
// program holds for another plug-in, or an earlier build of its own
// helper, that its own folder and search path do not lead to now refuses
// it, since the dynamic loader would bind it to that one
// (PluginDependencies.h). The child ends as a process ends, so that what
// its start-up left outside the process is cleaned up; a start-up that
// still throws in the program is caught there and refused (PluginTrial.h).
// Refusals name the user's file; copies are removed once their file is
// loaded or refused, private folders when their file is refused and when
// the program ends.
// Before it creates an object the loader reads, from the library itself,
// the version of each contract the interface is bound to (I::kContracts)
// that the plug-in was built against, and refuses a plug-in built against
// another version or telling none: the program would call its members in
// places where they do not stand. A version symbol that is not a function
// (data exported under its name) is refused without being called, and a
// version function that throws is a refusal, as a factory that throws is
// a failure.
#pragma once

#include "ContractTypes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <iterator>
#include <memory>
#include <span>

namespace korrin {

class ComponentLoader {
public:
    // "Panel.dll", "/x/Panel.so", "C:\\x\\Panel.so" and "Panel" all give "Panel".
    static QString FileTitle(const QString& path);

    // The folders searched after the given path's own folder: the
    // program's own, then those the settings list.
    static QStringList PluginFolders();
    // The program's own plug-in folders, where its shipped plug-ins and
    // their descriptors lie: plugins/ beside the program and beside its bin/
    // folder. Empty without an application object.
    static QStringList ProgramPluginFolders();

    // The file a path read from a file names: where the path leads (from
    // the current folder when relative, either separator taken) and, for a
    // relative path that leads nowhere, the file of its name in the
    // program's own plug-in folders; nowhere else. So a sample that names a
    // shipped library relative to where it was installed finds it wherever
    // it was copied. A path found nowhere is given back as it was.
    static QString LocateShippedFile(const QString& path);
    // Whether a path read from a file is relative: it starts neither with a
    // separator ('/' or '\\') nor with a drive letter and a colon.
    static bool IsRelativePath(const QString& path);

    // The library file of `title`: looked up in the folder of `pathHint`
    // (when given), then in PluginFolders(). Empty when not found.
    static QString FindLibrary(const QString& title, const QString& pathHint = QString());

    // Why Create gave no object: a plug-in that tells a version of a
    // contract other than the program's is refused as AnotherContract; one
    // whose start-up code threw, crashed, ended the process or did not
    // finish in time as StartFailed; a file the dynamic loader refuses (not
    // a library, a symbol or a library it needs that nothing gives, or a
    // library it depends on that the program cannot load while it runs) as
    // NotLoadable; every other failure (no such file, class or interface,
    // no version told, a constructor that failed) is Other.
    enum class Failure { None, Other, AnotherContract, StartFailed, NotLoadable };

    // Removes the private folders that programs which ended abnormally left
    // behind: folders of the loader's own naming, owned by the user, that no
    // running program holds. Run at start-up; the first load runs it too.
    static void RemoveLeftoverFolders();
    // The folder of this program's private views; empty before the first
    // load made it.
    static QString PrivateFolder();

    // How long a library's start-up code may take in the trial before the
    // library is refused (ten seconds unless set).
    static void SetTrialLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds TrialLimit();

    // Creates the object registered as `registeredName` and returns it as
    // interface I (a contract class with kInterfaceId, kInterfaceName and
    // kContracts). On failure returns nullptr and sets `error` to a message
    // that names what is missing, or, for a plug-in built against another
    // contract, the library file and both versions; `failure`, when given,
    // tells which.
    template <class I>
    static std::shared_ptr<I> Create(const QString& registeredName, const QString& pathHint,
                                     QString* error, Failure* failure = nullptr)
    {
        void* raw = createRaw(registeredName, pathHint, I::kInterfaceId, I::kInterfaceName,
                              std::span<const contract::ContractVersion>(std::begin(I::kContracts), std::end(I::kContracts)),
                              error, failure);
        return raw ? std::shared_ptr<I>(static_cast<I*>(raw)) : nullptr;
    }

private:
    static void* createRaw(const QString& registeredName, const QString& pathHint, const char* interfaceId,
                           const char* interfaceName, std::span<const contract::ContractVersion> contracts,
                           QString* error, Failure* failure);
};

// Runs one call into a plug-in. A failed status, or an exception that
// escapes the plug-in, makes it a failed call; the host never sees the
// exception.
template <class F>
bool CallPlugin(F&& call) noexcept
{
    try {
        return korrin::contract::Succeeded(call());
    } catch (...) {
        return false;
    }
}

} // namespace korrin
