// The "Partial Order Graph" window: the text of a chart's partial-order
// graph in a fixed-pitch box, followed by the legend that names the event of
// each number, and "Save", which asks where to save that text (proposing
// "<chart>_POGraph.txt" in the current folder, named after the chart
// current when Save is pressed) and says where it went, or which file failed
// and why. Cancelling the file dialog saves nothing.
#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace korrin {

class clsPartOrderGraph;

class dlgPartOrdGraph : public QDialog {
    Q_OBJECT
public:
    // `chartName` answers the name of the current chart when Save is
    // pressed.
    explicit dlgPartOrdGraph(std::function<QString()> chartName, QWidget* parent = nullptr);

    // Shows the graph's text (built once, set once).
    void SetGraph(const clsPartOrderGraph& graph);
    // The graph's text and its legend as shown and saved, lines ended by a
    // carriage return and a line feed.
    QString Text() const { return m_text; }

    // What "Save" does.
    void Save();

    // Shows the window on the graph modally and returns when it is closed.
    static void Show(const clsPartOrderGraph& graph, std::function<QString()> chartName, QWidget* parent);

private:
    std::function<QString()> m_chartName;
    QPlainTextEdit* m_rtbGraph;
    QPushButton* m_cmdSave;
    QString m_text;
};

} // namespace korrin
