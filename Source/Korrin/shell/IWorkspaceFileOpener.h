// Opens the files that a workspace names, with the same routines as the
// matching Open commands. Each routine reports its own failure to the user
// and returns false then.
#pragma once

class QString;

namespace korrin {

class IWorkspaceFileOpener {
public:
    virtual ~IWorkspaceFileOpener() = default;
    virtual bool OpenApplication(const QString& path) = 0;
    virtual bool OpenExtension(const QString& path) = 0;
    virtual bool OpenSpecification(const QString& path) = 0;
};

} // namespace korrin
