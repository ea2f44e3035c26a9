#include "frmEventTracer.h"

#include "runs/clsEventLog.h"

#include <QEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace korrin {

namespace {

QPointer<frmEventTracer>& openEventTracer()
{
    static QPointer<frmEventTracer> window;
    return window;
}

} // namespace

frmEventTracer::frmEventTracer(QWidget* parent) : QMdiSubWindow(parent), m_events(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmEventTracer"));
    setWindowTitle(QStringLiteral("Events Tracer"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_events->setObjectName(QStringLiteral("rtbEvents"));
    m_events->setReadOnly(true);
    m_events->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_events->setAccessibleName(QStringLiteral("Events"));
    setWidget(m_events);
    resize(460, 250);
}

void frmEventTracer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // The user maximises the active window; the area maximises the one
        // it is about to make active.
        const QMdiArea* area = mdiArea();
        m_maximisedByArea = isMaximized() && area && area->activeSubWindow() != this;
    }
    QMdiSubWindow::changeEvent(event);
}

void frmEventTracer::AddLine(const QString& line)
{
    // The lines are the open work's: a command that replaces the work
    // empties the log.
    if (!m_holder)
        m_holder = WorkHolders::Register({QStringLiteral("the Events Tracer"), WorkHolders::kWork, {},
                                          [this] { ClearLines(); }, {}});
    // Each line is preceded by a line break, so the log starts with an
    // empty line.
    QTextCursor end(m_events->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\n") + line);
    // The view follows the newest line, at the start of the line: a cursor
    // at its end would scroll a long line's beginning out of sight. A view
    // the user scrolled sideways stays where it was.
    QScrollBar* sideways = m_events->horizontalScrollBar();
    const int across = sideways->value();
    end.movePosition(QTextCursor::StartOfBlock);
    m_events->setTextCursor(end);
    sideways->setValue(across);
}

void frmEventTracer::ClearLines()
{
    m_events->clear();
    m_holder.Reset();
}

QString frmEventTracer::Text() const
{
    return m_events->toPlainText();
}

frmEventTracer* frmEventTracer::Current()
{
    return openEventTracer();
}

void frmEventTracer::Install(QMdiArea* chartArea)
{
    if (!chartArea) {
        clsEventLog::SetSink(nullptr);
        return;
    }
    clsEventLog::SetSink([area = QPointer<QMdiArea>(chartArea)](const QString& line) {
        QPointer<frmEventTracer>& tracer = openEventTracer();
        if (!tracer) {
            if (!area)
                return;
            tracer = new frmEventTracer();
            // It opens at its own size in the area's lower right corner and
            // leaves the active chart window (the chart play-in records
            // into) active and as it was: the area would otherwise show the
            // new window maximised in that window's place.
            QMdiSubWindow* const active = area->activeSubWindow();
            const bool maximised = active && active->isMaximized();
            const bool keepsSize = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
            area->addSubWindow(tracer);
            QObject::connect(area, &QMdiArea::subWindowActivated, tracer, [window = tracer.data()](QMdiSubWindow* now) {
                if (now == window && window->m_maximisedByArea) {
                    window->m_maximisedByArea = false;
                    window->showNormal();
                }
            });
            const QSize room = area->viewport()->size();
            tracer->move(std::max(0, room.width() - tracer->width()), std::max(0, room.height() - tracer->height()));
            tracer->show();
            if (active && active != tracer) {
                area->setActiveSubWindow(active);
                if (maximised && !active->isMaximized())
                    active->showMaximized();
            }
            area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepsSize);
            tracer->raise();
        }
        tracer->AddLine(line);
    });
}

} // namespace korrin
