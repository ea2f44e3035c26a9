#include "frmEventTracer.h"

#include "runs/clsEventLog.h"

#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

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

void frmEventTracer::AddLine(const QString& line)
{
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
            area->addSubWindow(tracer);
            tracer->show();
        }
        tracer->AddLine(line);
    });
}

} // namespace korrin
