// What makes one program's checks its own among the programs of a user and
// of other computers: a folder of its own for its working files and its
// local checker's exchange, and request numbers no other program and no
// other start of this one gives.
//
// The folder is "run-<process id>-<token>" in the per-user folder of the
// checks ("SmartPlayOut" in the per-user data folder), made at first use and
// locked (an exclusive file lock on its ".lock" file, held while the program
// runs, which the system releases when the program ends however it ends).
// It is removed when the program ends. Folders of programs that have ended
// without removing theirs (killed) are removed when a program makes its
// own: a folder whose lock can be taken has no program left. Making a folder
// and cleaning up happen under one lock of the per-user folder, so a folder
// is never seen before its program holds its lock.
//
// The token is 64 random bits drawn once per start of the program; the
// request numbers are "<process id>.<count>.<token>".
#pragma once

#include <QString>

namespace korrin {

class clsCheckFolder {
public:
    // This program's folder below `base`: made when first asked for (after
    // removing the folders of programs that have ended), and made again
    // when it has gone or `base` changed. `base` itself when it cannot be
    // made or written, so the caller names it in its warning.
    static QString Below(const QString& base);

    // This start of the program's token, 16 hexadecimal digits.
    static QString Token();
    // The next request number.
    static QString NextRequest();
    // Whether a request number is one of this start of the program.
    static bool IsOwnRequest(const QString& number);
    // The name pattern of the programs' folders.
    static bool IsProgramFolderName(const QString& name);
};

} // namespace korrin
