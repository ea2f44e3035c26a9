/*
 * Builds a group of three radio buttons and a text box, and converts between them and a loop-count
 * text. Show turns a text into a selection, Count turns the selection back into text, and Edited
 * tells the host that the user changed something.
 */
#include "LoopChoice.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace korrin {

LoopChoice::LoopChoice(QWidget* parent) : QGroupBox(QStringLiteral("Loop Iterations"), parent)
{
    setObjectName(QStringLiteral("fraIterations"));
    m_fixed = new QRadioButton(QStringLiteral("N:"), this);
    m_fixed->setObjectName(QStringLiteral("optFixed"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtTimes"));
    m_dynamic = new QRadioButton(QStringLiteral("Dynamic (?)"), this);
    m_dynamic->setObjectName(QStringLiteral("optDynamic"));
    m_unbound = new QRadioButton(QStringLiteral("Unbound (*)"), this);
    m_unbound->setObjectName(QStringLiteral("optUnbound"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_fixed, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_dynamic, 1, 0, 1, 2);
    layout->addWidget(m_unbound, 2, 0, 1, 2);
    // clicked and textEdited come from user input, not from setChecked or setText, so Show does
    // not emit Edited. That is also why Show sets the box's enabled state itself.
    for (QRadioButton* option : {m_fixed, m_dynamic, m_unbound}) {
        connect(option, &QRadioButton::clicked, this, [this] {
            m_text->setEnabled(m_fixed->isChecked());
            emit Edited();
        });
    }
    connect(m_text, &QLineEdit::textEdited, this, [this] { emit Edited(); });
}

void LoopChoice::Show(const QString& loopTimes)
{
    if (loopTimes == QLatin1String("?")) {
        m_dynamic->setChecked(true);
        m_text->clear();
    } else if (loopTimes == QLatin1String("*")) {
        m_unbound->setChecked(true);
        m_text->clear();
    } else {
        m_fixed->setChecked(true);
        m_text->setText(loopTimes);
    }
    m_text->setEnabled(m_fixed->isChecked());
}

bool LoopChoice::FixedChosen() const
{
    return m_fixed->isChecked();
}

QString LoopChoice::Count() const
{
    // The typed text is returned as it stands, even when empty. With no option chosen yet the
    // result is "*".
    if (m_fixed->isChecked())
        return m_text->text();
    return m_dynamic->isChecked() ? QStringLiteral("?") : QStringLiteral("*");
}

} // namespace korrin
