/*
 * Loops a wave file by running a command-line player once per pass: PlayLoop stores the path and
 * starts a process, and its finished handler starts the next one after a clean exit. m_process
 * names the current process, and handlers of another one do nothing.
 */
#include "SoundPlayer.h"

#include <QProcess>
#include <QStandardPaths>

namespace handset {

QtSoundPlayer::QtSoundPlayer(const QString& program)
    : m_program(program)
{
    if (!m_program.isEmpty())
        return;
    for (const char* name : {"paplay", "aplay"}) {
        m_program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!m_program.isEmpty())
            break;
    }
}

QtSoundPlayer::~QtSoundPlayer()
{
    Stop();
}

void QtSoundPlayer::PlayLoop(const QString& path)
{
    // Stop clears m_path, so the new path is stored only afterwards.
    Stop();
    if (m_program.isEmpty() || path.isEmpty())
        return;
    m_path = path;
    StartOnce();
}

void QtSoundPlayer::Stop()
{
    m_path.clear();
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    // No handler may run during the kill and the wait, as the process is deleted right here.
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    delete process;
}

void QtSoundPlayer::StartOnce()
{
    auto* process = new QProcess(this);
    m_process = process;
    // Played to its end, the file starts again; a player that fails ends the
    // loop rather than restarting without pause.
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        m_process = nullptr;
        process->deleteLater();
        if (status == QProcess::NormalExit && exitCode == 0 && !m_path.isEmpty())
            StartOnce();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A failed start never emits finished, so it is cleaned up here.
        if (error != QProcess::FailedToStart || process != m_process)
            return;
        m_process = nullptr;
        process->deleteLater();
    });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(m_program, QStringList{m_path});
}

} // namespace handset
