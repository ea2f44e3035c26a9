/*
 * Builds an automaton panel whose three widgets the program reads and writes as text. The
 * constructor registers a widget with AddObject under its object number, then attaches a getter
 * and a setter with AddProperty, so the value stays in the widget and the form keeps no copy. In
 * the other direction, the input control's Clicked signal leads to a change report.
 */
#include "frmAutomaton.h"

#include "NumberText.h"
#include "PanelError.h"

#include "UserControl1.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>

#include <optional>

namespace statetoy {

using korrin::panel::PanelProperty;

namespace {

// Wide enough for the whole title beside a window manager's buttons.
constexpr int kClientWidth = 6000;
// The input control ends at 720 + 1095 = 1815 twips, which leaves 45 below it.
constexpr int kClientHeight = 1860;
// The system's tooltip background.
const QColor kTooltipYellow(255, 255, 225);

} // namespace

frmAutomaton::frmAutomaton(korrin::panel::PanelShared& shared)
    : PanelForm(shared, QStringLiteral("General Automaton User Interface"), kClientWidth, kClientHeight)
{
    setObjectName(QStringLiteral("frmAutomaton"));

    m_label = new QLabel(QStringLiteral("q0"), this);
    // A label does not fill its own background by default; without this the yellow set below would
    // not show.
    m_label->setAutoFillBackground(true);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::Window, kTooltipYellow);
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(labelPalette);
    AddObject(id_gLabel1, m_label, QStringLiteral("Label1"), QRect(480, 240, 3855, 375), false);
    AddProperty(id_gLabel1, id_Value, PanelProperty::LabelCaption(m_label));
    ReportMouseUps(id_gLabel1);

    m_input = new entrybox::UserControl1(this);
    AddObject(id_gUserControl11, m_input, QStringLiteral("UserControl11"), QRect(480, 720, 2055, 1095), false);
    AddProperty(id_gUserControl11, id_Value,
                {[this] { return QString::number(m_input->Value()); },
                 [this](const QString& v) {
                     // Text that does not parse throws before the control is touched, so the old
                     // value stands. 40000, for example, lies beyond the 16-bit limit of 32767.
                     const std::optional<std::int16_t> value = korrin::contract::ParseInteger16(v.toStdString());
                     if (!value)
                         throw korrin::panel::PanelError("\"" + v.toStdString()
                                                         + "\" is no whole number within the 16-bit range");
                     m_input->SetValue(*value);
                 }});
    // A symbol entered is the user's by nature: reported whatever the mode.
    connect(m_input, &entrybox::UserControl1::Clicked, this,
            [this] { ReportChangeAlways(id_gUserControl11, id_Value); });

    m_check = new QCheckBox(QStringLiteral("Accepting"), this);
    AddObject(id_gCheck1, m_check, QStringLiteral("Check1"), QRect(2880, 1080, 1215, 495), true);
    AddProperty(id_gCheck1, id_Value,
                {[this] { return CheckToString(m_check->isChecked()); },
                 [this](const QString& v) { m_check->setChecked(CheckFromString(v) == 1); }});
    ReportMouseUps(id_gCheck1);
}

int frmAutomaton::CheckFromString(const QString& text)
{
    // Case counts: "true" and "1" both give 0, and the setter then clears the box instead of
    // refusing the text.
    return text == QLatin1String("True") ? 1 : 0;
}

QString frmAutomaton::CheckToString(bool ticked)
{
    return ticked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace statetoy
