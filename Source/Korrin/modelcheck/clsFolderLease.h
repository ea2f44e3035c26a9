// The hold of one check on a shared folder. The exchange files of a shared
// folder have fixed names, so one Korrin at a time may use the folder: a
// check takes the folder before it writes its request and gives it back
// when it ends. The hold is the file "Korrin.lease" in the folder, which
// names the check's request, the computer, the user and the process of the
// program, and a count the program raises each time it renews the hold
// (every kRenewal while the check waits), so that anyone can see that the
// holder still runs.
//
// A program that has ended is told apart from one that runs:
//  - on this computer (the same system start and process space), by the
//    process the file names: the holder runs while a process with that id
//    and that start time does;
//  - otherwise, by the file's age as the folder's own clock gives it: a
//    hold not renewed for kStale has no program left. The age is the
//    difference of two times the file server sets, the hold's last write
//    and a file this program has just written, so the computers' clocks
//    need not agree.
// A hold whose program has ended is taken over: moved aside under a name
// of this program's own (which only one taker can do), checked to be the
// one judged, and deleted. A new hold is made with a hard link of a file
// written whole under a name of this program's own, which fails when a
// hold is there; where the file system has no hard links, the file is
// made exclusively and written.
//
// Limits: a file system that lets clients set modification times from
// their own clocks makes the age as wrong as the clocks are apart; a
// program stopped (suspended) for longer than kStale may have lost its
// request to the other side, which drops a hold not renewed for that long:
// its next renewal gives the hold back and fails, saying so; two programs
// that take over one ended program's hold at the very same moment may both
// find the hold changed, and one of them tries again.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace korrin {

class clsFolderLease {
public:
    // The hold's file in the shared folder.
    static QString FileName() { return QStringLiteral("Korrin.lease"); }
    // How often a waiting check renews its hold, and how long a hold that
    // is not renewed stays a running program's.
    static constexpr int kRenewal = 5000;
    static constexpr int kStale = 30000;
    // Tests shorten them; each returns the time it replaces.
    static int SetRenewal(int milliseconds);
    static int SetStale(int milliseconds);
    static int Stale();

    enum class Outcome { Held, Refused, Failed };
    struct Taken {
        Outcome outcome = Outcome::Failed;
        // Refused: who holds the folder (Describe); Failed: why the hold
        // could not be made.
        QString text;
        // The hold of a program that has ended was taken over.
        bool tookOver = false;
    };

    clsFolderLease() = default;
    // Gives the folder back (Release).
    ~clsFolderLease();
    clsFolderLease(const clsFolderLease&) = delete;
    clsFolderLease& operator=(const clsFolderLease&) = delete;

    // Takes `folder` for the request `request` (a hold of this start of
    // the program, left by an earlier check, is taken as this one's).
    Taken Take(const QString& folder, const QString& request);
    // Renews the hold once kRenewal has passed since it was last written.
    // False when the hold is no longer this check's (`lost` says whose it
    // is, or that it is gone), or when it went unrenewed for longer than
    // kStale, so that the other side may have dropped the request: the
    // hold is then given back, and `lost` says so.
    bool Renew(QString* lost);
    // Deletes the hold when it is still this check's. Safe to call more
    // than once.
    void Release();
    bool Held() const { return m_held; }

    // The hold's file `text` as a user reads it: "the Korrin of alice on
    // the computer lab-3 (process 4711), holding it since ...".
    static QString Describe(const QByteArray& text);
    // The request a hold's file names; empty when it names none.
    static QString RequestOf(const QByteArray& text);

private:
    QByteArray content() const;
    QString path(const QString& name) const;
    // Writes the text whole under this program's own name in the folder;
    // `written` is the time the folder's clock gave it (nanoseconds).
    bool writeCandidate(const QByteArray& text, qint64* written, QString* error) const;
    QString candidate() const;

    QString m_folder;
    QString m_request;
    QString m_since;
    qint64 m_renewed = 0;
    bool m_held = false;
    // Since the hold was last written.
    QElapsedTimer m_written;
};

} // namespace korrin
