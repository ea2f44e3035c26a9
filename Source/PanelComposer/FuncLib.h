// One function library loaded from its descriptor: the source files its
// descriptor names. Its functions join the description's implemented
// functions when it is read.
#pragma once

#include <QString>

#include <vector>

class QDomDocument;

namespace korrin::panelcomposer {

class repApplication;

class FuncLib {
public:
    // One source file of the library: the file and the module it holds.
    struct SourceFile {
        QString PathName;
        QString ModuleName;
        bool operator==(const SourceFile&) const = default;
    };

    // The library's source files, each once.
    std::vector<SourceFile> collSrcFiles;
    // The folder of the descriptor the library was read from: a relative
    // PathName starts there.
    QString DescriptorFolder;
    // The descriptor itself (full path): a file of the open project that no
    // save of the tool replaces.
    QString DescriptorFile;

    // Reads a function-library descriptor: every function of its first
    // "Implemented_Functions" is read first; when all read and fit, they are
    // added to `app` numbered one after another above the highest number it
    // holds, and the source file of "Source_Files" is recorded. Returns an
    // error text, empty on success; on error `app` and the library are
    // unchanged.
    QString LoadFromXML(const QDomDocument& doc, repApplication& app);
};

} // namespace korrin::panelcomposer
