/*
 * Edits the temperature of one location on a lifeline and, if asked, passes it on to the later
 * ones. SetLocation shows the present temperature by acting out a click, so loading and clicking
 * go through the same rule checks in hotChosen and coldChosen. These turn the buttons back when a
 * rule forbids the choice: the start of a line is hot, its end and the prechart are cold. The
 * model is changed only in ok, which reads the buttons after any such correction.
 */
#include "dlgInstLocation.h"

#include "TemperatureSample.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "playin/mgrSequenceMgr.h"
#include "model/LSCChartSeam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korrin {

// The radio buttons share the group box as parent, which makes them exclude each other. The dialog
// is usable only after SetLocation; until then the handlers find no location and do nothing.
dlgInstLocation::dlgInstLocation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInstLocation"));
    setWindowTitle(QStringLiteral("Instance Location"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_label = new QLabel(QStringLiteral("Location"), this);
    m_label->setObjectName(QStringLiteral("lblLocation"));

    auto* temperature = new QGroupBox(QStringLiteral("Temperature:"), this);
    temperature->setObjectName(QStringLiteral("framTemp"));
    m_hot = new QRadioButton(QStringLiteral("Hot"), temperature);
    m_hot->setObjectName(QStringLiteral("optHot"));
    m_cold = new QRadioButton(QStringLiteral("Cold"), temperature);
    m_cold->setObjectName(QStringLiteral("optCold"));
    auto* grid = new QGridLayout(temperature);
    grid->addWidget(m_hot, 0, 0);
    grid->addWidget(new TemperatureSample(QStringLiteral("lineHot"), 0, temperature), 0, 1);
    grid->addWidget(m_cold, 1, 0);
    grid->addWidget(new TemperatureSample(QStringLiteral("lineCold"), 3, temperature), 1, 1);
    grid->setColumnStretch(2, 1);

    m_fromNowOn = new QCheckBox(QStringLiteral("From this point and on ..."), this);
    m_fromNowOn->setObjectName(QStringLiteral("chkFromNowOn"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(m_label);
    left->addWidget(temperature);
    left->addWidget(m_fromNowOn);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The handlers hang on clicked, not toggled, because they call setChecked themselves. With
    // toggled, putting a button back would set off the other handler.
    connect(m_hot, &QRadioButton::clicked, this, &dlgInstLocation::hotChosen);
    connect(m_cold, &QRadioButton::clicked, this, &dlgInstLocation::coldChosen);
    connect(ok, &QPushButton::clicked, this, &dlgInstLocation::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

dlgInstLocation::~dlgInstLocation() = default;

// Can return null, so callers test the result. The pointer is borrowed and does not keep the chart
// alive.
repLSC* dlgInstLocation::chart() const
{
    // The location's own chart; the chart of play-in when the line has none.
    const auto instance = m_location ? m_location->Instance() : nullptr;
    if (repLSC* own = instance ? instance->LSC() : nullptr)
        return own;
    return LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()).get();
}

// The start of a line never counts as in the prechart, wherever it is drawn; otherwise it would
// have to be hot and cold at once. The test takes the location's display order, not its Order() on
// the line.
bool dlgInstLocation::inPreChart(const repInstLocation& location) const
{
    repLSC* lsc = chart();
    return location.LocationKind() != repInstLocation::kStart && lsc && lsc->IsInPreChart(location.DisplayOrder());
}

// With a null location the label keeps its plain text, no button is checked, and ok closes without
// writing.
void dlgInstLocation::SetLocation(const std::shared_ptr<repInstLocation>& location)
{
    m_location = location;
    if (!location)
        return;
    const auto instance = location->Instance();
    QString name;
    if (instance) {
        repRepository& repository = Singletons::Get<repRepository>();
        // The user and the environment are recognized by ID and get fixed names before the
        // object's own name is tried. Location 3 on the user's line reads "Location #3 of Instance
        // User"; with no instance or object the name stays empty.
        if (repository.IsUser(instance->AppObjectID()))
            name = QStringLiteral("User");
        else if (repository.IsEnv(instance->AppObjectID()))
            name = QStringLiteral("Env");
        else if (const auto object = instance->AppObject())
            name = object->strName();
    }
    m_label->setText(QStringLiteral("Location #") + QString::number(location->Order()) + QStringLiteral(" of Instance ")
                     + name);
    // Loading acts as a click, so a location against a rule opens with the
    // other temperature and the rule's warning.
    choose(location->Temperature() != Temperature::Cold);
}

// setChecked doesn't emit clicked, so the handler is called by hand to have the rules checked.
void dlgInstLocation::choose(bool hot)
{
    if (hot) {
        m_hot->setChecked(true);
        hotChosen();
    } else {
        m_cold->setChecked(true);
        coldChosen();
    }
}

// Warns and goes back to cold for a location in the prechart or at the end of its line. Setting
// the cold button this way doesn't run coldChosen, and a start location passes both tests, so the
// two handlers can't send the choice back and forth.
void dlgInstLocation::hotChosen()
{
    if (!m_location)
        return;
    if (inPreChart(*m_location)) {
        Prompts::Warning(QStringLiteral("Elements in PreChart must be cold!"), dialog_layout::MessageTitle());
        m_cold->setChecked(true);
    }
    if (m_location->LocationKind() == repInstLocation::kEnd) {
        Prompts::Warning(QStringLiteral("Temperature of last location must be cold!"), dialog_layout::MessageTitle());
        m_cold->setChecked(true);
    }
}

// The counterpart for the start of the line, the one place where cold is refused.
void dlgInstLocation::coldChosen()
{
    if (m_location && m_location->LocationKind() == repInstLocation::kStart) {
        Prompts::Warning(QStringLiteral("Temperature of first location must be hot!"), dialog_layout::MessageTitle());
        m_hot->setChecked(true);
    }
}

void dlgInstLocation::ok()
{
    if (m_location) {
        // The cold button alone decides: if it isn't checked, the location becomes hot.
        const int temperature = m_cold->isChecked() ? Temperature::Cold : Temperature::Hot;
        m_location->SetTemperature(temperature);
        const auto instance = m_location->Instance();
        // With Order() 2 and Locations() 6 the loop visits 3, 4 and 5. The edited location is
        // already written above, so it starts one further on.
        if (m_fromNowOn->isChecked() && instance) {
            // The later locations up to, not including, the line's end; a
            // hot temperature passes over the locations in the prechart,
            // which must stay cold.
            for (int i = m_location->Order() + 1; i <= instance->Locations() - 1; ++i) {
                const auto later = instance->Location(i);
                // Skips instead of stopping, so locations beyond the prechart still turn hot. Cold
                // needs no such test, as the prechart allows it.
                if (!later || (temperature == Temperature::Hot && inPreChart(*later)))
                    continue;
                later->SetTemperature(temperature);
            }
        }
        // One notice after all the writes, so listeners find the whole line changed and aren't
        // called once per location.
        if (repLSC* lsc = chart())
            lsc->NotifyLSCUpdated();
    }
    accept();
}

// The dialog lives on the stack, so Exec must not return before the user is done with it. There is
// no result to collect: ok has already written to the model, and Cancel leaves it as it was.
void dlgInstLocation::Edit(const std::shared_ptr<repInstLocation>& location, QWidget* parent)
{
    dlgInstLocation dialog(parent);
    dialog.SetLocation(location);
    DialogRunner::Exec(dialog);
}

} // namespace korrin
