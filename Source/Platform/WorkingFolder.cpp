/*
 * Tries the program's folder and then the user data folder afresh on each call of Path, so the
 * answer can change while the program runs, with the rights on the folders or with SetFolders.
 * Both getters read one static pair and fall back to Qt's own locations where an entry is empty.
 */
#include "WorkingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korrin {

namespace {

struct Folders {
    QString program;
    QString userData;
};

Folders& folders()
{
    static Folders chosen;
    return chosen;
}

bool writableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}

} // namespace

QString WorkingFolder::ProgramFolder()
{
    return folders().program.isEmpty() ? QCoreApplication::applicationDirPath() : folders().program;
}

QString WorkingFolder::UserDataFolder()
{
    return folders().userData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                        : folders().userData;
}

QString WorkingFolder::Path()
{
    const QString program = ProgramFolder();
    if (writableFolder(program))
        return QFileInfo(program).absoluteFilePath();
    const QString userData = UserDataFolder();
    // The emptiness test comes first, so that no folder is made from an empty path; mkpath also
    // succeeds for a folder that already stands.
    if (userData.isEmpty() || !QDir().mkpath(userData) || !writableFolder(userData))
        return QString();
    return QFileInfo(userData).absoluteFilePath();
}

void WorkingFolder::SetFolders(const QString& programFolder, const QString& userDataFolder)
{
    folders() = Folders{programFolder, userDataFolder};
}

} // namespace korrin
