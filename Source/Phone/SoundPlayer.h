// The ring sounds of the Handset panel: a wave file played in a loop until
// stopped. The panel talks to ISoundPlayer only, so tests hand in a
// recording player.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace handset {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays the wave file `path` over and over, ending any sound that plays.
    virtual void PlayLoop(const QString& path) = 0;
    // Ends the sound that plays, if any.
    virtual void Stop() = 0;
};

// Plays through the system's command-line player (paplay or aplay, whichever
// is found), started with an argument list and started again each time it
// ends, for the loop. Without a player the sound is silence.
class QtSoundPlayer : public QObject, public ISoundPlayer {
public:
    // `program` plays one file given as its one argument; empty looks for
    // paplay, then aplay.
    explicit QtSoundPlayer(const QString& program = QString());
    ~QtSoundPlayer() override;

    void PlayLoop(const QString& path) override;
    void Stop() override;

    // True while a sound is meant to loop and its player runs.
    bool Playing() const { return m_process != nullptr; }

private:
    void StartOnce();

    QString m_program;
    QString m_path;
    QProcess* m_process = nullptr;
};

} // namespace handset
