#include "WorkMark.h"

#include <QCoreApplication>
#include <QThread>

namespace korrin {

namespace {

void (*&notice())()
{
    static void (*given)() = nullptr;
    return given;
}

// Gives the notice a mark asked for, once control is back in an event
// loop; a command that began meanwhile gives it at its end.
void giveWaitingNotice()
{
    if (work_mark::NoticeWaits() && work_mark::ChangesRunning() == 0 && notice())
        notice()();
}

} // namespace

namespace work_mark {

void SetNotice(void (*given)())
{
    notice() = given;
}

int& ChangesRunning()
{
    static int running = 0;
    return running;
}

bool& Reading()
{
    static bool reading = false;
    return reading;
}

bool& NoticeWaits()
{
    static bool waits = false;
    return waits;
}

} // namespace work_mark

void MarkWorkChanged()
{
    // Inside a command its end gives the notice; the windows reading the
    // work change nothing; with nobody to tell there is nothing to give.
    if (work_mark::ChangesRunning() > 0 || work_mark::Reading() || !notice())
        return;
    // The model is written on the program's own thread; what a worker
    // computes on a copy of its own tells no view.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    // A notice asked for already covers this change too.
    if (work_mark::NoticeWaits())
        return;
    work_mark::NoticeWaits() = true;
    // Given once control is back in an event loop: the change is over by
    // then (a played step, a recorded message, a dialog's caller done with
    // what the dialog returned), or waits in a message the change showed,
    // which the views then show as it stands.
    QMetaObject::invokeMethod(app, &giveWaitingNotice, Qt::QueuedConnection);
}

} // namespace korrin
