// One script of a model check on this computer, with every process it
// starts. The script runs under korrin-checkrun, the small program beside
// korrin that makes itself a child subreaper: whatever the script starts
// stays its descendant (also a process that leaves the script's group or
// session, like `timeout` or `setsid`), and it ends that whole tree when the
// check ends, when the script ends, and when the program ends however it
// ends (the program holds the one writing end of its input pipe, which the
// system closes with the program, SIGKILL included).
//
// The program sends no signal to any of these processes: it ends a check's
// processes by closing that pipe, and korrin-checkrun signals only its own
// children, which nobody else can reap, so no signal ever reaches a process
// id that another program has taken over. korrin-checkrun itself is reaped
// only once it has reported, with the whole tree ended.
//
// Its report says how the script ended (its exit status or signal) and
// holds the end of the script's error output, for the message of a script
// that ended without an answer.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace korrin {

class clsCheckProcess {
public:
    // The program the scripts run under, beside the program.
    static QString SupervisorName() { return QStringLiteral("korrin-checkrun"); }
    static QString SupervisorPath();
    // How long End waits for the processes to be gone before it leaves the
    // rest to be reaped later.
    static constexpr int kEndWait = 5000;

    clsCheckProcess();
    // Ends the processes (End).
    ~clsCheckProcess();
    clsCheckProcess(const clsCheckProcess&) = delete;
    clsCheckProcess& operator=(const clsCheckProcess&) = delete;

    // Runs `program` with `arguments` in `folder`. Empty on success, else
    // why it could not be started.
    QString Start(const QString& folder, const QString& program, const QStringList& arguments);
    // Reads what has been reported, without waiting.
    void Poll();
    // The script ended by itself, and everything it started has ended too.
    bool Ended() const;
    // How it ended: "exit status 127", "signal 9"; empty before.
    QString HowItEnded() const;
    // The end of the script's error output, once it has ended.
    QString ErrorOutput() const;
    // Ends the script and every process it started, and waits (at most
    // kEndWait) until they are gone. Safe to call more than once.
    void End();

    // The supervisors that have not been reaped yet, by process id (tests
    // look for leftovers).
    static QList<qint64> Running();
    // Ends every check's processes: at play-out's end and the program's end.
    static void EndAll();

    struct Run;

private:
    std::shared_ptr<Run> m_run;
};

} // namespace korrin
