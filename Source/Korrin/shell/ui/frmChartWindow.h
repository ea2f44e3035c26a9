// The chart window until the chart diagram joins the main window: a child
// window of the frame that shows the chart's name on the board colour.
// When it closes it tells the main window, which drops its entry.
#pragma once

#include "shell/IChartWindow.h"

#include <QMdiSubWindow>

#include <functional>

class QLabel;

namespace korrin {

class frmChartWindow : public QMdiSubWindow, public IChartWindow {
    Q_OBJECT
public:
    // `onClosed` runs with the chart's ID when the window closes.
    frmChartWindow(std::shared_ptr<IChartSeam> lsc, std::function<void(const QString&)> onClosed,
                   QWidget* parent = nullptr);

    std::shared_ptr<IChartSeam> LSC() const override { return m_lsc; }
    quint32 AreaColor() const override { return m_areaColor; }
    void SetAreaColor(quint32 color) override;
    void ShowWindow() override;
    void ShowWithoutActivating() override;
    void MaximizeWindow() override;
    void CloseWindow() override;
    int DiagramMode() const override { return m_diagramMode; }
    void SetDiagramMode(int mode) override { m_diagramMode = mode; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<IChartSeam> m_lsc;
    std::function<void(const QString&)> m_onClosed;
    QLabel* m_board;
    quint32 m_areaColor = 0xFFFFFF;
    bool m_closed = false;
    int m_diagramMode = 1;
};

} // namespace korrin
