// A picture of the whole screen for the eye, taken only when
// KORRIN_SCREENSHOT_DIR names a folder: the window system is first given a
// moment to map and draw what was just shown.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace korrin::test {

inline void SaveScreenShot(const QString& name)
{
    const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (dir.isEmpty() || !screen)
        return;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    screen->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace korrin::test
