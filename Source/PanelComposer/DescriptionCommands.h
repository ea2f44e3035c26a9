// The commands that move descriptions between files and the tool: open a
// panel project, save the description file, load a description in place of
// the one composed, load predefined types (merging other descriptions) and
// load function libraries (adding their functions).
//
// Each kind of file has its own dialog and remembers the name last chosen
// in it. Every file read is read whole into a fresh model and taken only on
// success; a file that cannot be read is reported with the reason and
// changes nothing. A command that replaces the description asks about its
// unsaved changes first.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace korrin::panelcomposer {

class ComposerSession;

class DescriptionCommands {
public:
    enum class FileKind { Project, Description, PredefinedTypes, FunctionLibraries };

    explicit DescriptionCommands(ComposerSession& session);

    // The filter every description dialog offers.
    static QString XmlFilter();

    // "Open Project...": chooses a form (.ui) and opens its folder as the
    // project, with an empty description. True when a project was opened.
    bool OpenProject();
    bool OpenProjectFile(const QString& formPath);
    // "Save to XML...": chooses a file and saves the description there with
    // the form's current rectangles. True when it was saved.
    bool SaveXML();
    // Saves to `path` without a dialog; true when it was saved.
    bool SaveTo(const QString& path);
    // "Load from XML...".
    void LoadXML();
    // "Load Predefined Types...": one or several descriptions, merged. A
    // type whose name the description already has is not added again;
    // one message then names those left out and the files they came from.
    void LoadTypes();
    // "Load Function Libraries...": one or several descriptors.
    void LoadFunction();

    // Asks "Save changes to ...?" when the description has unsaved changes;
    // Yes saves. False when the command asking should stop (Cancel, or a
    // save that did not happen).
    bool SaveChangesFirst();

private:
    QString proposal(FileKind kind) const;
    void remember(FileKind kind, const QString& path);
    // Merges one file; `skipped` gains a line for each type left out
    // because the description has its name.
    bool loadTypesFile(const QString& path, QStringList& skipped);
    bool loadLibraryFile(const QString& path);

    ComposerSession& m_session;
    std::array<QString, 4> m_last;
};

} // namespace korrin::panelcomposer
