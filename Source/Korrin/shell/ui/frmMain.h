// The main window: a frame whose multiple-document area holds the chart
// windows.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace korrin {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* ChartArea() const { return m_area; }

private:
    QMdiArea* m_area;
};

} // namespace korrin
