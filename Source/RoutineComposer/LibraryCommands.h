// The commands that move the library between the tool and files: save and
// load the function-library descriptor, load predefined types from
// application descriptions, confirm the library's name (which names the
// library's build), and generate the library's code.
//
// Each kind of file has its own dialog and remembers the name last chosen
// in it. Every file is read whole before anything changes; a file that
// cannot be read is reported with the reason and changes nothing. A
// command that replaces the library asks about its unsaved changes first.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace korrin::routinecomposer {

class RoutineSession;

class LibraryCommands {
public:
    enum class FileKind { Descriptor, PredefinedTypes };

    explicit LibraryCommands(RoutineSession& session);

    static QString XmlFilter();

    // "Save to XML...": chooses a file (proposing the library's name) and
    // saves the descriptor there. Cancel writes nothing. True when saved.
    bool SaveXML();
    // Saves the descriptor to `path` without a dialog; true when saved.
    // A library of more functions than Korrin reads is saved with a
    // warning saying so.
    bool SaveTo(const QString& path);
    // "Load from XML...": reads a descriptor; its library replaces the
    // held one (and types it holds are added).
    void LoadXML();
    // Loads `path` as "Load from XML..." does; true when it was taken.
    bool LoadFile(const QString& path);
    // "Load Predefined Types...": one or several application descriptions,
    // whose types are appended.
    void LoadTypes();
    // Whether "Edit Function Library..." may open its dialog: some types
    // are loaded; otherwise says "No types are loaded yet!".
    bool TypesLoaded() const;
    // The confirmation of the library's dialog: its build is named after
    // the library, "<Name>Lib", making "<Name>Lib.so".
    void ApplyFunctionLibrary();
    // "Generate code": writes the library's code into the descriptor's
    // folder (files whose text is unchanged stay as they are); offers to
    // save first when the library has no descriptor file or unsaved
    // changes. True when the code was generated.
    bool GenerateCode();

    // Asks "Save changes to ...?" when the library has unsaved changes;
    // Yes saves. False when the asking command should stop (Cancel, or a
    // save that did not happen).
    bool SaveChangesFirst();

    // What the last GenerateCode wrote: the folder; empty before.
    QString GeneratedFolder() const { return m_generatedFolder; }

private:
    QString proposal(FileKind kind) const;
    void remember(FileKind kind, const QString& path);
    bool loadTypesFile(const QString& path);

    RoutineSession& m_session;
    std::array<QString, 2> m_last;
    QString m_generatedFolder;
};

} // namespace korrin::routinecomposer
