// The folder where the program writes files of its own that the user does
// not name (the text of a partial-order graph, the model checker's working
// files): the program's folder when it can be written, else the per-user
// data folder, made when it is first needed. An installed program usually
// lies in a folder the user cannot write.
#pragma once

#include <QString>

namespace korrin {

class WorkingFolder {
public:
    // The folder, as an absolute path; empty when neither folder can be
    // written (or the per-user one cannot be made).
    static QString Path();

    // Tests: folders taken in place of the program's folder and of the
    // per-user data folder; an empty text gives back the platform's.
    static void SetFolders(const QString& programFolder, const QString& userDataFolder);
    static QString ProgramFolder();
    static QString UserDataFolder();
};

} // namespace korrin
