// The execution configuration dialog: which universal charts take part in
// play-out, which charts are traced, which of both are shown while they
// run (the ticks of the "In" lists) and the order in which charts are
// searched. Every entry carries its chart's number as item data.
//
// Nothing reaches the charts or the registry before "Close": it writes the
// charts' flags, then rebuilds the registry's search order, participating
// and traced lists (the clones taking the flags just written) and re-sorts
// the live copies. Closing the window by its frame applies nothing.
#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace korrin {

class clsRunningCopies;
class repLSC;

class dlgExecutionConfig : public QDialog {
    Q_OBJECT
public:
    explicit dlgExecutionConfig(QWidget* parent = nullptr);

    // Keeps the registry and fills the order list and the chart lists.
    void SetRL(clsRunningCopies& registry);

    // Shows the dialog modally on the registry through the dialog runner.
    static void Present(clsRunningCopies& registry);
    // Makes the dialog the one the execution manager opens.
    static void Install();

    // The chart with that number in the specification, or null.
    static std::shared_ptr<repLSC> ChartOf(const QListWidgetItem& item);

private:
    void fillChartLists();
    void apply();
    void moveSelected(QListWidget* from, QListWidget* to, bool checkable);
    void moveAll(QListWidget* from, QListWidget* to, bool checkable);
    void moveOrder(int delta);

    clsRunningCopies* m_registry = nullptr;
    QListWidget* m_lstAllUniv;
    QListWidget* m_lstUniv;
    QListWidget* m_lstAllRegist;
    QListWidget* m_lstRegist;
    QListWidget* m_lstOrder;
    QToolButton* m_cmdOrderUp;
    QToolButton* m_cmdOrderDown;
    QPushButton* m_cmdClose;
};

} // namespace korrin
