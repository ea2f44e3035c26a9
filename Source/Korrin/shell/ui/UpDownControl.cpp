/*
 * Steps the number in a text box with two small arrow buttons. Clicks and direct StepUp or
 * StepDown calls both end in step, which keeps no number itself but reads the box afresh each
 * time.
 */
#include "UpDownControl.h"

#include "core/clsOptions.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korrin {

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
    , m_min(minimum)
    , m_max(maximum)
    , m_increment(increment)
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepDown(); });
}

bool UpDownControl::step(int direction)
{
    if (!m_buddy)
        return false;
    const std::optional<qint16> current = ParseOptionNumber(m_buddy->text());
    if (!current)
        return false;
    // With a range of 0 to 10 and an increment of 5, 8 steps up to 10, and a typed 50 steps down
    // to 10.
    const int next = std::clamp(*current + direction * m_increment, m_min, m_max);
    const QString text = QString::number(next);
    // At a limit nothing is written or signalled, unless the text differs in form, as "010" does
    // from "10".
    if (text == m_buddy->text())
        return false;
    m_buddy->setText(text);
    emit Changed(next);
    return true;
}

} // namespace korrin
