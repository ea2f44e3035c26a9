// The surface on which method calls are drawn: a frameless, always-on-top
// window over the screen area of the arrow (above the GUI panel and the
// object map alike) that lets every input through and shows only the
// arrow's strokes. Where the windowing system places no such window (a
// Wayland session), Begin refuses and the call shows by its highlights and
// the status text alone.
#pragma once

#include "playout/utlMethodAnimator.h"

#include <QWidget>

#include <vector>

namespace korrin {

class frmMethodCallOverlay : public QWidget, public IMethodCallView {
    Q_OBJECT
public:
    // A window of its own; `owner` (the main window) only holds it.
    explicit frmMethodCallOverlay(QWidget* owner = nullptr);

    bool Begin(const QRect& screenArea, const QPoint& start) override;
    void DrawLine(const QLine& line) override;
    void Pause() override;
    void Erase() override;
    void DisplayStatus(const QString& text) override;

    const std::vector<QLine>& Lines() const { return m_lines; }
    // The pause after each step of the drawing (microseconds).
    static void SetPauseMicroseconds(int microseconds);

    // Makes one overlay, held by `owner`, the method-call view (start-up,
    // with the main window, which also shows the call's status text);
    // Uninstall removes it.
    static void Install(QWidget* owner);
    static void Uninstall();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintStrokes(QPainter& painter) const;
    void updateMask();

    std::vector<QLine> m_lines;
    QPoint m_start;
};

} // namespace korrin
