/*
 * Lets the user move charts between the "Out" and "In" lists, tick them and change their order,
 * working on list items alone until Close. SetRL has to come before the dialog runs: it keeps the
 * registry, then builds the order list from it and the four chart lists from the specification. An
 * entry holds its chart's number and not the chart, so the move methods only shift items, and
 * apply finds the charts again through ChartOf. apply writes the flags into the charts first and
 * then rebuilds the registry's lists from the rows. Install gives mgrExecutionMgr the function
 * that opens the dialog.
 */
#include "dlgExecutionConfig.h"

#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"

#include "application/ui/DialogRunner.h"
#include "core/Singletons.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace korrin {

namespace {

// The new item belongs to no list yet, so the caller has to add it to one, which then owns it.
// RevRepIndex makes the stored number and RepIndex in ChartOf turns it back, so these two calls
// have to change together.
QListWidgetItem* chartEntry(const QString& text, const repLSC& chart)
{
    auto* item = new QListWidgetItem(text);
    // Only the "In" lists carry a tick.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, repRepository::RevRepIndex(elem_type::kChart, chart.ID()));
    return item;
}

// Gives an entry its tick box or takes it away as it changes sides; the ticked argument counts
// only when the entry is tickable.
void setTickable(QListWidgetItem& item, bool tickable, bool ticked)
{
    if (tickable) {
        item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
        item.setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    } else {
        item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
        // Qt draws a box for as long as an item has a check state, whatever its flags say. The
        // empty QVariant removes that state, so an entry moved to an "Out" list loses its box
        // instead of keeping one that cannot be clicked.
        item.setData(Qt::CheckStateRole, QVariant());
    }
}

QListWidget* chartList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    // Only a starting width: SetRL sets the minimum again once the entries are known.
    list->setMinimumWidth(130);
    return list;
}

QPushButton* arrowButton(const char* name, const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    QFont font = button->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    button->setFont(font);
    button->setFixedWidth(32);
    // Push buttons in a dialog are auto-default, so without this Enter on a focused arrow would
    // move charts instead of reaching Close.
    button->setAutoDefault(false);
    return button;
}

// Widgets placed in the box inherit its bold font, which is why the constructor calls plainFont on
// the lists and labels.
QGroupBox* frame(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    QFont font = box->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    box->setFont(font);
    return box;
}

// Labels and lists inside a bold frame keep the ordinary font.
void plainFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

} // namespace

// Builds and connects the widgets only; the lists stay empty until SetRL. The widgets hang below
// the dialog as its children, so Qt deletes them with it.
dlgExecutionConfig::dlgExecutionConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Execution Configuration"));
    setObjectName(QStringLiteral("dlgExecutionConfig"));

    // One frame of two lists with the arrow buttons between them.
    auto chartFrame = [this](const char* frameName, const QString& caption, QListWidget*& out, QListWidget*& in,
                             const char* outName, const char* inName, const char* names[4]) {
        auto* box = frame(frameName, caption, this);
        // The parameters refer to the member pointers, so these assignments also set the members
        // the other methods use.
        out = chartList(outName, box);
        in = chartList(inName, box);
        auto* outLabel = new QLabel(QStringLiteral("Out:"), box);
        auto* inLabel = new QLabel(QStringLiteral("In:"), box);
        for (QWidget* w : {static_cast<QWidget*>(out), static_cast<QWidget*>(in), static_cast<QWidget*>(outLabel),
                           static_cast<QWidget*>(inLabel)})
            plainFont(w);
        auto* to = arrowButton(names[0], "->", box);
        auto* from = arrowButton(names[1], "<-", box);
        auto* allTo = arrowButton(names[2], "=>", box);
        auto* allFrom = arrowButton(names[3], "<=", box);
        auto* buttons = new QVBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* b : {to, from, allTo, allFrom})
            buttons->addWidget(b);
        buttons->addStretch(1);
        auto* grid = new QGridLayout(box);
        grid->addWidget(outLabel, 0, 0);
        grid->addWidget(inLabel, 0, 2);
        grid->addWidget(out, 1, 0);
        grid->addLayout(buttons, 1, 1);
        grid->addWidget(in, 1, 2);
        // The handlers capture these copies by value, because they run long after the parameters
        // are gone.
        QListWidget* outList = out;
        QListWidget* inList = in;
        // The last argument says whether the target list carries ticks: true on the way into "In",
        // false on the way back.
        connect(to, &QPushButton::clicked, this, [this, outList, inList] { moveSelected(outList, inList, true); });
        connect(from, &QPushButton::clicked, this, [this, outList, inList] { moveSelected(inList, outList, false); });
        connect(allTo, &QPushButton::clicked, this, [this, outList, inList] { moveAll(outList, inList, true); });
        connect(allFrom, &QPushButton::clicked, this, [this, outList, inList] { moveAll(inList, outList, false); });
        // A double click first makes its entry the current and selected one, so moveSelected moves
        // just that entry.
        connect(outList, &QListWidget::itemDoubleClicked, this,
                [this, outList, inList] { moveSelected(outList, inList, true); });
        connect(inList, &QListWidget::itemDoubleClicked, this,
                [this, outList, inList] { moveSelected(inList, outList, false); });
        return box;
    };
    // The names are read by index, so their order is fixed: to, from, all to, all from.
    const char* univButtons[4] = {"cmdToUniv", "cmdFromUniv", "cmdAllToUniv", "cmdAllFromUniv"};
    const char* registButtons[4] = {"cmdToRegist", "cmdFromRegist", "cmdAllToRegist", "cmdAllFromRegist"};
    auto* univ = chartFrame("Frame1", QStringLiteral("Participating Universal LSCs"), m_lstAllUniv, m_lstUniv,
                            "lstAllUniv", "lstUniv", univButtons);
    auto* regist = chartFrame("Frame4", QStringLiteral("Traced LSCs"), m_lstAllRegist, m_lstRegist, "lstAllRegist",
                              "lstRegist", registButtons);

    auto* order = frame("Frame2", QStringLiteral("LSC Search Order"), this);
    m_lstOrder = chartList("lstOrder", order);
    auto* orderLabel = new QLabel(QStringLiteral("Order:"), order);
    plainFont(m_lstOrder);
    plainFont(orderLabel);
    m_cmdOrderUp = new QToolButton(order);
    m_cmdOrderUp->setObjectName(QStringLiteral("udOrderUp"));
    m_cmdOrderUp->setArrowType(Qt::UpArrow);
    m_cmdOrderDown = new QToolButton(order);
    m_cmdOrderDown->setObjectName(QStringLiteral("udOrderDown"));
    m_cmdOrderDown->setArrowType(Qt::DownArrow);
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addStretch(1);
    upDown->addWidget(m_cmdOrderUp);
    upDown->addWidget(m_cmdOrderDown);
    upDown->addStretch(1);
    auto* orderGrid = new QGridLayout(order);
    orderGrid->addWidget(orderLabel, 0, 0);
    orderGrid->addWidget(m_lstOrder, 1, 0);
    orderGrid->addLayout(upDown, 1, 1);
    // The order list lines up with the "Out" lists above it.
    orderGrid->addItem(new QSpacerItem(130, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    // Columns 0 and 2 share the spare width equally, and column 1 is as wide as the 32 pixel arrow
    // buttons, which repeats the three columns of the frames above.
    orderGrid->setColumnStretch(0, 1);
    orderGrid->setColumnStretch(2, 1);
    orderGrid->setColumnMinimumWidth(1, 32);

    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setDefault(true);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(m_cmdClose);

    auto* column = new QVBoxLayout(this);
    column->addWidget(univ, 1);
    column->addWidget(regist, 1);
    column->addWidget(order, 1);
    column->addLayout(closeRow);
    resize(380, 600);

    // Rows count from the top, so -1 moves the entry up and 1 moves it down.
    connect(m_cmdOrderUp, &QToolButton::clicked, this, [this] { moveOrder(-1); });
    connect(m_cmdOrderDown, &QToolButton::clicked, this, [this] { moveOrder(1); });
    // This is the only call of apply. Escape ends in reject, as the window frame does, and leaves
    // the charts and the registry as they were.
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
}

// Looks the chart up anew at every call, so an entry may stay in its list after its chart has
// gone. The result is also null while there is no specification, and apply skips such entries.
std::shared_ptr<repLSC> dlgExecutionConfig::ChartOf(const QListWidgetItem& item)
{
    const auto spec = Singletons::Get<repRepository>().Specification();
    if (!spec)
        return nullptr;
    return spec->GetLSCByID(repRepository::RepIndex(elem_type::kChart, item.data(Qt::UserRole).toInt()));
}

// Only a pointer is kept, so the registry has to outlive the dialog. The lists are cleared before
// they are filled, so a second call replaces the entries of the first.
void dlgExecutionConfig::SetRL(clsRunningCopies& registry)
{
    m_registry = &registry;
    m_lstOrder->clear();
    // The registry counts its charts from 1, while list rows count from 0. A number without a
    // chart gets no row, and so apply does not put it back.
    for (int i = 1; i <= registry.OrigLSCs(); ++i) {
        if (const auto chart = registry.OrigLSC(i))
            m_lstOrder->addItem(chartEntry(chart->Name(), *chart));
    }
    // Has to run before the measuring below, which reads the entries of all five lists.
    fillChartLists();
    // Every list is wide enough for the longest entry any of them holds
    // (a chart moves between them), as far as a sensible width allows; a
    // name still longer shows whole in its tip.
    int widest = 0;
    const auto lists = {m_lstOrder, m_lstAllUniv, m_lstUniv, m_lstAllRegist, m_lstRegist};
    for (QListWidget* list : lists)
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            item->setToolTip(item->text());
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(item->text()));
        }
    constexpr int kTickAndFrame = 48;
    // A widest name of 100 pixels gives 100 + 48 = 148. One of 400 pixels is held at 360, and one
    // of 50 gives 98 and is raised to 130.
    for (QListWidget* list : lists)
        list->setMinimumWidth(std::clamp(widest + kTickAndFrame, 130, 360));
}

// Sorts the charts of all use cases by their present flags. A universal chart gets two entries,
// one in the participation lists and one in the tracing lists; a chart of another mode gets only
// the second. For example, a universal chart that takes part but is not traced stands in m_lstUniv
// under its bare name and in m_lstAllRegist with " (u)" added. Without a specification the lists
// are left empty.
void dlgExecutionConfig::fillChartLists()
{
    for (QListWidget* list : {m_lstAllUniv, m_lstUniv, m_lstAllRegist, m_lstRegist})
        list->clear();
    const auto spec = Singletons::Get<repRepository>().Specification();
    if (!spec)
        return;
    for (int u = 1; u <= spec->UseCases(); ++u) {
        const auto useCase = spec->UseCase(u);
        if (!useCase)
            continue;
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const auto chart = useCase->LSC(c);
            if (!chart)
                continue;
            if (chart->Mode() == repLSC::kUniversal) {
                auto* item = chartEntry(chart->Name(), *chart);
                if (chart->ParticipateInExecution()) {
                    // Both entries of a chart start from the same ShowInExecution flag, but the
                    // user can tick them separately afterwards; apply settles a difference.
                    setTickable(*item, true, chart->ShowInExecution());
                    m_lstUniv->addItem(item);
                } else {
                    m_lstAllUniv->addItem(item);
                }
            }
            // The tracing lists mix both kinds of chart, so the text tells them apart. The suffix
            // is for display only, since ChartOf goes by the number.
            const QString suffix =
                chart->Mode() == repLSC::kExistential ? QStringLiteral(" (e)") : QStringLiteral(" (u)");
            auto* item = chartEntry(chart->Name() + suffix, *chart);
            if (chart->IsTraced()) {
                setTickable(*item, true, chart->ShowInExecution());
                m_lstRegist->addItem(item);
            } else {
                m_lstAllRegist->addItem(item);
            }
        }
    }
}

// Moves the current entry to the end of the other list, and does nothing when there is none or it
// is not selected. An entry arriving in an "In" list is ticked whatever it was before, so an
// unticked one moved out and back returns ticked.
void dlgExecutionConfig::moveSelected(QListWidget* from, QListWidget* to, bool checkable)
{
    QListWidgetItem* item = from->currentItem();
    if (!item || !item->isSelected())
        return;
    // takeItem removes the item without deleting it, so nothing owns it until addItem below.
    item = from->takeItem(from->row(item));
    setTickable(*item, checkable, true);
    to->addItem(item);
}

// Takes row 0 until the list is empty, so the entries keep their order and follow those already in
// the target.
void dlgExecutionConfig::moveAll(QListWidget* from, QListWidget* to, bool checkable)
{
    while (from->count() > 0) {
        QListWidgetItem* item = from->takeItem(0);
        setTickable(*item, checkable, true);
        to->addItem(item);
    }
}

// Moves the selected entry by delta rows. A step beyond either end of the list is ignored.
void dlgExecutionConfig::moveOrder(int delta)
{
    QListWidgetItem* item = m_lstOrder->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = m_lstOrder->row(item);
    const int target = row + delta;
    if (target < 0 || target >= m_lstOrder->count())
        return;
    // An entry in row 2 moved down has target 3: taking it out lets the old row 3 slide up to 2,
    // and inserting at 3 puts the entry right behind it. Upwards no row before the target shifts,
    // so the target needs no correction either way.
    m_lstOrder->takeItem(row);
    m_lstOrder->insertItem(target, item);
    // Taking the item out lost its selection; setting it again lets the user press the arrow
    // several times in a row.
    m_lstOrder->setCurrentItem(item);
}

// Without a registry nothing is written, not even the charts' flags, so SetRL has to have run.
void dlgExecutionConfig::apply()
{
    if (!m_registry)
        return;
    // The charts' flags first, so that the clones made below carry them
    // (the traced list's tick, written last, wins for a chart in both).
    auto each = [](QListWidget* list, const std::function<void(repLSC&, const QListWidgetItem&)>& action) {
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem& item = *list->item(row);
            if (const auto chart = ChartOf(item))
                action(*chart, item);
        }
    };
    each(m_lstUniv, [](repLSC& chart, const QListWidgetItem& item) {
        chart.SetParticipateInExecution(true);
        chart.SetShowInExecution(item.checkState() == Qt::Checked);
    });
    each(m_lstAllUniv, [](repLSC& chart, const QListWidgetItem&) { chart.SetParticipateInExecution(false); });
    // A chart ticked in m_lstUniv but unticked here ends with ShowInExecution false. The passes
    // over the "Out" lists do not touch that flag, so a chart in neither "In" list keeps its old
    // value.
    each(m_lstRegist, [](repLSC& chart, const QListWidgetItem& item) {
        chart.SetIsTraced(true);
        chart.SetShowInExecution(item.checkState() == Qt::Checked);
    });
    each(m_lstAllRegist, [](repLSC& chart, const QListWidgetItem&) { chart.SetIsTraced(false); });

    // Then the registry's lists; a chart deleted since the order list was
    // built is left out.
    m_registry->ClearOrigLSCs();
    m_registry->ClearUnivLSCs();
    m_registry->ClearRegistLSCs();
    // The rows are handed over from top to bottom, which makes the list's order the registry's new
    // one.
    for (int row = 0; row < m_lstOrder->count(); ++row) {
        if (const auto chart = ChartOf(*m_lstOrder->item(row)))
            m_registry->AddOrigLSC(chart);
    }
    each(m_lstUniv, [this](repLSC& chart, const QListWidgetItem&) { m_registry->AddUnivLSC(chart); });
    each(m_lstRegist, [this](repLSC& chart, const QListWidgetItem&) { m_registry->AddRegistLSC(chart); });
    // Comes last, when the new search order is in place.
    m_registry->OrderCopies();
}

// The dialog lives on the stack for the length of the modal run, so its entries and any moves not
// applied go with it.
void dlgExecutionConfig::Present(clsRunningCopies& registry)
{
    dlgExecutionConfig dialog;
    dialog.SetRL(registry);
    DialogRunner::Exec(dialog);
}

// A function is handed over, not a dialog, so every opening builds a new one from the current
// charts.
void dlgExecutionConfig::Install()
{
    mgrExecutionMgr::SetConfigurationDialog(&dlgExecutionConfig::Present);
}

} // namespace korrin
