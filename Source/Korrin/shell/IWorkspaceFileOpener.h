// Opens the files that a workspace names, with the same routines as the
// matching Open commands. Each routine reports its own failure to the user
// and returns false then.
#pragma once

#include <QString>

namespace korrin {

class IWorkspaceFileOpener {
public:
    virtual ~IWorkspaceFileOpener() = default;
    virtual bool OpenApplication(const QString& path) = 0;
    virtual bool OpenExtension(const QString& path) = 0;
    virtual bool OpenSpecification(const QString& path) = 0;

    // Asked before the workspace changes anything: why the specification
    // cannot be opened, or empty when it can (the default). A workspace
    // whose specification cannot be opened is not taken at all.
    virtual QString CannotOpenSpecification(const QString& path)
    {
        (void)path;
        return {};
    }

    // Asked once the workspace file passed its checks, before anything
    // changes: whether what holds the open work has let go of it (false:
    // the user was told what must end first, and the workspace is not
    // taken). True by default.
    virtual bool ReleaseWork() { return true; }
};

} // namespace korrin
