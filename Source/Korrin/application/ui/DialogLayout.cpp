#include "application/ui/DialogLayout.h"

#include "PromptService.h"
#include "application/repType.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korrin::dialog_layout {

QString MessageTitle()
{
    return QCoreApplication::applicationName();
}

QString TypeName(const std::shared_ptr<repType>& type)
{
    return type ? type->Name() : QString();
}

namespace {

const char* const kDesignRect = "korrinDesignRect";
const char* const kAlternative = "korrinAlternativeSet";
// Edges of design rectangles closer than this (twips) are one grid line.
constexpr int kEdgeTolerance = 100;

// The grid lines of one direction: the leading edges (left or top) of the
// controls, merged while each is within the tolerance of the first of its
// run. A control starts on the line of its leading edge and ends on the
// first line at or past its trailing edge (less the tolerance), or at the
// far side of the grid: so a control whose design rectangle reaches a
// little into its neighbour's (a label drawn wider than its text) ends
// where the neighbour starts, and never overlaps it.
class GridLines {
public:
    void Add(int edge) { m_edges.push_back(edge); }
    void Finish()
    {
        std::sort(m_edges.begin(), m_edges.end());
        for (int e : m_edges)
            if (m_starts.empty() || e - m_starts.back() > kEdgeTolerance)
                m_starts.push_back(e);
    }
    int Start(int edge) const
    {
        int index = 0;
        for (int i = 0; i < static_cast<int>(m_starts.size()); ++i)
            if (edge >= m_starts[i])
                index = i;
        return index;
    }
    int End(int edge) const
    {
        for (int i = 0; i < static_cast<int>(m_starts.size()); ++i)
            if (m_starts[i] >= edge - kEdgeTolerance)
                return i;
        return static_cast<int>(m_starts.size());
    }

private:
    std::vector<int> m_edges;
    std::vector<int> m_starts;
};

bool takesTextWidth(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

bool isSingleLine(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}

void layOutContainer(QWidget& container, const QList<QWidget*>& controls)
{
    GridLines columns;
    GridLines rows;
    for (QWidget* w : controls) {
        const QRect r = w->property(kDesignRect).toRect();
        columns.Add(r.left());
        rows.Add(r.top());
    }
    columns.Finish();
    rows.Finish();

    // A design rectangle that reaches into a neighbour's (a label drawn
    // wider than its text over the field beside it) ends where the
    // neighbour starts: to the right within its row, below within its column.
    const auto trimmed = [&controls](const QWidget* w) {
        const QRect r = w->property(kDesignRect).toRect();
        const int set = w->property(kAlternative).toInt();
        int right = r.left() + r.width();
        int bottom = r.top() + r.height();
        for (const QWidget* other : controls) {
            const int otherSet = other->property(kAlternative).toInt();
            if (other == w || (set != 0 && otherSet != 0 && set != otherSet))
                continue;
            const QRect o = other->property(kDesignRect).toRect();
            if (!o.intersects(r))
                continue;
            // Starting on one row: side by side; else one above the other.
            if (std::abs(o.top() - r.top()) <= kEdgeTolerance) {
                if (o.left() > r.left() + kEdgeTolerance)
                    right = std::min(right, o.left());
            } else if (o.top() > r.top()) {
                bottom = std::min(bottom, o.top());
            }
        }
        return QRect(r.left(), r.top(), right - r.left(), bottom - r.top());
    };

    auto* grid = new QGridLayout(&container);
    for (QWidget* w : controls) {
        const QRect r = trimmed(w);
        const int column = columns.Start(r.left());
        const int row = rows.Start(r.top());
        const int columnSpan = std::max(1, columns.End(r.left() + r.width()) - column);
        const int rowSpan = std::max(1, rows.End(r.top() + r.height()) - row);
        // The design's sizes stay as relative sizes: least widths for fields
        // and buttons, least heights for lists and text boxes.
        if (!takesTextWidth(w) && !qobject_cast<QGroupBox*>(w)) {
            // Never below what the control needs for its own text.
            const int needed = qobject_cast<QAbstractButton*>(w) ? w->sizeHint().width() : 0;
            w->setMinimumWidth(std::max({w->minimumWidth(), TwipsToPixels(r.width()), needed}));
            if (!isSingleLine(w))
                w->setMinimumHeight(std::max(w->minimumHeight(), TwipsToPixels(r.height())));
        }
        grid->addWidget(w, row, column, rowSpan, columnSpan);
    }
}

} // namespace

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setProperty(kDesignRect, QRect(left, top, width, height));
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void MarkAlternative(QWidget* w, int set)
{
    w->setProperty(kAlternative, set);
}

void MakeFixedDialog(QDialog& dialog, const QString& caption, int width, int height)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.resize(TwipsToPixels(width), TwipsToPixels(height));
}

void LayOut(QWidget& top)
{
    // Containers in the order their first control was made, so a group
    // box's own grid exists before the dialog's grid measures it.
    QList<QWidget*> containers;
    QHash<QWidget*, QList<QWidget*>> controls;
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (!w->property(kDesignRect).isValid())
            continue;
        QWidget* parent = w->parentWidget();
        if (!parent || parent->layout())
            continue;
        if (!controls.contains(parent))
            containers << parent;
        controls[parent] << w;
    }
    for (QWidget* container : containers)
        layOutContainer(*container, controls.value(container));
    if (QLayout* layout = top.layout()) {
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        layout->activate();
        top.resize(top.sizeHint().expandedTo(top.minimumSizeHint()));
    }
}

bool NameGiven(QLineEdit& box, const QString& what)
{
    if (!box.text().trimmed().isEmpty())
        return true;
    Prompts::Warning(QStringLiteral("The %1 needs a name.").arg(what) + QLatin1Char('\n')
                         + QStringLiteral("Names are shown in the explorer and the charts and become identifiers in "
                                          "generated models; type one and press OK again."),
                     MessageTitle());
    box.setFocus(Qt::OtherFocusReason);
    return false;
}

void FocusFirstField(QDialog& dialog)
{
    if (dialog.focusWidget())
        return;
    QWidget* w = dialog.nextInFocusChain();
    for (int guard = 0; w && w != &dialog && guard < 1000; w = w->nextInFocusChain(), ++guard) {
        if (!w->isEnabled() || !w->isVisibleTo(&dialog) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->isReadOnly()) {
            line->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (auto* text = qobject_cast<QTextEdit*>(w); text && !text->isReadOnly()) {
            text->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QFont FixedFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace korrin::dialog_layout
