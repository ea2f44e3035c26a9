/*
 * Shows the program's options on six tabs and writes them back on OK. SetOptions keeps a pointer
 * to the caller's options and fill copies them into the controls; ApplyAndClose checks the number
 * boxes, copies everything back and notifies the object map and the clock. The area colour arrows
 * are the exception, writing their value at each step. The pointer is cleared on OK and on Cancel
 * alike, and a dialog without options just closes. The five model checkers are addressed by one
 * index, which several tables here share.
 */
#include "dlgOptions.h"

#include "application/ui/DialogRunner.h"

#include "MainModule.h"
#include "PromptService.h"
#include "UpDownControl.h"
#include "frmMain.h"
#include "application/mgrClockMgr.h"
#include "core/clsOptions.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace korrin {

namespace {

// Shared by the window title and the warning about a faulty number.
const QString kCaption = QStringLiteral("Korrin Options");

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// An ordinary text box without a validator: anything can be typed, and the text is first judged in
// ApplyAndClose.
QLineEdit* numberBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaximumWidth(70);
    return box;
}

// A label, a number box and, when given, its arrows on one line.
void addNumberRow(QVBoxLayout* column, const QString& caption, QLineEdit* box, UpDownControl* arrows)
{
    // The stretch pushes the box and its arrows to the right edge, so the boxes line up whatever
    // the length of their labels. The label needs no parent here; Qt gives it the page when the
    // row joins the page's column.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addStretch(1);
    row->addWidget(box);
    if (arrows)
        row->addWidget(arrows);
    column->addLayout(row);
}

} // namespace

// Builds the pages and their connections without reading any option, so the controls mean nothing
// until SetOptions has run. Only the tab to open with is taken from the options manager.
dlgOptions::dlgOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("dlgOptions"));
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    // General
    auto* general = new QWidget;
    auto* generalColumn = new QVBoxLayout(general);
    m_chkAddInstance = checkBox("chkAddInstance", QStringLiteral("Ask before Adding a new instance automatically"), general);
    m_chkLogEvents = checkBox("chkLogEvents", QStringLiteral("Log Events as they occur"), general);
    m_chkSortMenus = checkBox("chkSortMenus", QStringLiteral("Sort properties in menus alphabetically"), general);
    m_chkOpenLastLSC = checkBox("chkOpenLastLSC", QStringLiteral("Load last open LSC automatically"), general);
    for (QCheckBox* b : {m_chkAddInstance, m_chkLogEvents, m_chkSortMenus, m_chkOpenLastLSC})
        generalColumn->addWidget(b);
    generalColumn->addStretch(1);

    // Graphics
    auto* graphics = new QWidget;
    auto* graphicsColumn = new QVBoxLayout(graphics);
    m_txtMsgSlope = numberBox("txtMsgSlope", graphics);
    m_txtMouseSense = numberBox("txtMouseSense", graphics);
    m_txtAreaDark = numberBox("txtAreaDark", graphics);
    m_txtGUIWidth = numberBox("txtGUIWidth", graphics);
    // These numbers go to the arrows only. What is typed into a box is held against the least
    // values in ApplyAndClose instead.
    m_upDown1 = new UpDownControl(m_txtMsgSlope, 0, 2, 1, graphics);
    m_upDown2 = new UpDownControl(m_txtMouseSense, 0, 20, 1, graphics);
    m_upDown3 = new UpDownControl(m_txtGUIWidth, 50, 200, 5, graphics);
    m_upDown4 = new UpDownControl(m_txtAreaDark, 0, 50, 1, graphics);
    m_upDown1->setObjectName(QStringLiteral("UpDown1"));
    m_upDown2->setObjectName(QStringLiteral("UpDown2"));
    m_upDown3->setObjectName(QStringLiteral("UpDown3"));
    m_upDown4->setObjectName(QStringLiteral("UpDown4"));
    m_chkShowMsgPrefix = checkBox("chkShowMsgPrefix", QStringLiteral("Show Message kind as message prefix."), graphics);
    m_chkShowLoopInfo = checkBox("chkShowLoopInfo", QStringLiteral("Show Loops trace kind and #iterations."), graphics);
    m_chkShowMethodParams =
        checkBox("chkShowMethodParams", QStringLiteral("Show Method parameters with method name"), graphics);
    addNumberRow(graphicsColumn, QStringLiteral("Message line slope (deg):"), m_txtMsgSlope, m_upDown1);
    addNumberRow(graphicsColumn, QStringLiteral("Mouse Sensitivity:"), m_txtMouseSense, m_upDown2);
    addNumberRow(graphicsColumn, QStringLiteral("Area color intensity"), m_txtAreaDark, m_upDown4);
    graphicsColumn->addWidget(m_chkShowMsgPrefix);
    graphicsColumn->addWidget(m_chkShowLoopInfo);
    graphicsColumn->addWidget(m_chkShowMethodParams);
    addNumberRow(graphicsColumn, QStringLiteral("Width of GUI Icon in Object Map"), m_txtGUIWidth, m_upDown3);
    graphicsColumn->addStretch(1);
    // The only arrows connected to the dialog; the other three just change their box, which is
    // read on OK.
    connect(m_upDown4, &UpDownControl::Changed, this, &dlgOptions::areaIntensityStepped);

    // Execution
    auto* execution = new QWidget;
    auto* executionColumn = new QVBoxLayout(execution);
    m_chkPauseAtChartEnd = checkBox("chkPauseAtChartEnd", QStringLiteral("Pause at chart completion"), execution);
    auto* violations = new QGroupBox(QStringLiteral("Allowed Violations"), execution);
    auto* violationsColumn = new QVBoxLayout(violations);
    m_chkViolatePrechart = checkBox("chkViolatePrechart", QStringLiteral("Allow violating precharts"), violations);
    m_chkViolateCold = checkBox("chkViolateCold", QStringLiteral("Allow violating charts in cold cuts"), violations);
    violationsColumn->addWidget(m_chkViolatePrechart);
    violationsColumn->addWidget(m_chkViolateCold);
    m_chkPauseAtConditions =
        checkBox("chkPauseAtConditions", QStringLiteral("Pause when evaluating conditions"), execution);
    m_chkPauseAtAssignments = checkBox("chkPauseAtAssignments", QStringLiteral("Pause at assignments"), execution);
    // Shown, never enabled: they display their options and write them back
    // unchanged.
    m_chkPauseAtConditions->setEnabled(false);
    m_chkPauseAtAssignments->setEnabled(false);
    executionColumn->addWidget(m_chkPauseAtChartEnd);
    executionColumn->addWidget(violations);
    executionColumn->addWidget(m_chkPauseAtConditions);
    executionColumn->addWidget(m_chkPauseAtAssignments);
    executionColumn->addStretch(1);

    // Debug
    auto* debug = new QWidget;
    auto* debugColumn = new QVBoxLayout(debug);
    m_chkShowLSCCopyID =
        checkBox("chkShowLSCCopyID", QStringLiteral("Add LSC ID to LSC Name when creating copies."), debug);
    debugColumn->addWidget(m_chkShowLSCCopyID);
    debugColumn->addStretch(1);

    // Time
    auto* time = new QWidget;
    auto* timeColumn = new QVBoxLayout(time);
    m_chkAutoTimeAdvance = checkBox("chkAutoTimeAdvance", QStringLiteral("Automatic Clock Ticks"), time);
    m_txtTimeUnitDuration = numberBox("txtTimeUnitDuration", time);
    timeColumn->addWidget(m_chkAutoTimeAdvance);
    addNumberRow(timeColumn, QStringLiteral("Duration of one time unit (msec):"), m_txtTimeUnitDuration, nullptr);
    timeColumn->addStretch(1);

    // Smart Play-Out
    auto* smart = new QWidget;
    auto* smartColumn = new QVBoxLayout(smart);
    m_chkPlayOutMC = checkBox("chkPlayOutMC", QStringLiteral("Play-out using Model Checking"), smart);
    auto* checkers = new QGroupBox(QStringLiteral("Active Model Checker"), smart);
    auto* grid = new QGridLayout(checkers);
    // The order of the rows fixes the checker index from 0 to 4. The flags and folders in fill and
    // the setters in ApplyAndClose rely on it, so a row can't be moved or inserted here alone.
    const struct {
        const char* option;
        const char* folder;
        const char* caption;
    } checkerControls[5] = {
        {"optCMUPC", "txtCMUPC", "CMU - PC"},       {"optCMUUnix", "txtCMUUnix", "CMU - Unix"},
        {"optTLVPC", "txtTLVPC", "TLV - PC"},       {"optTLVUnix", "txtTLVUnix", "TLV - Unix"},
        {"optNuSMVPC", "txtNuSMVPC", "NuSMV - PC"},
    };
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(QLatin1String(checkerControls[i].caption), checkers);
        option->setObjectName(QLatin1String(checkerControls[i].option));
        // Exclusivity is kept by hand so that no choice at all can be shown.
        option->setAutoExclusive(false);
        auto* folder = new QLineEdit(checkers);
        folder->setObjectName(QLatin1String(checkerControls[i].folder));
        grid->addWidget(option, i, 0);
        grid->addWidget(folder, i, 1);
        m_checkers[static_cast<std::size_t>(i)] = option;
        m_checkerFolders[static_cast<std::size_t>(i)] = folder;
        // Listens to clicked, which setChecked doesn't emit, so the buttons set by checkerClicked
        // don't call it again. A click on the button already selected would turn it off, as Qt's
        // own exclusivity is disabled; checkerClicked turns it on again.
        connect(option, &QRadioButton::clicked, this, [this, i] { checkerClicked(i); });
    }
    m_txtMCTimeLimit = numberBox("txtMCTimeLimit", smart);
    smartColumn->addWidget(m_chkPlayOutMC);
    smartColumn->addWidget(checkers);
    addNumberRow(smartColumn, QStringLiteral("Time limit of a check on this computer (sec, 0 = none):"),
                 m_txtMCTimeLimit, nullptr);
    smartColumn->addStretch(1);
    connect(m_chkPlayOutMC, &QCheckBox::clicked, this, &dlgOptions::enableCheckerChoices);

    m_tabs->addTab(general, QStringLiteral("General"));
    m_tabs->addTab(graphics, QStringLiteral("Graphics"));
    m_tabs->addTab(execution, QStringLiteral("Execution"));
    m_tabs->addTab(debug, QStringLiteral("Debug"));
    m_tabs->addTab(time, QStringLiteral("Time"));
    m_tabs->addTab(smart, QStringLiteral("Smart Play-Out"));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The result can be dropped here: on a faulty number ApplyAndClose has told the user and left
    // the dialog open.
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { ApplyAndClose(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &dlgOptions::reject);
    // The close box and Escape end as Cancel does.
    connect(this, &QDialog::rejected, this, &dlgOptions::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(buttons);
    // Every tab's title shows at once.
    m_tabs->setUsesScrollButtons(false);
    // Set before the fixed size below, which is taken from the size hint and so includes this
    // width.
    m_tabs->setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 8);
    setFixedSize(sizeHint());

    // The remembered index may not fit the tabs there are. With six tabs, -1 or 6 falls back to
    // the first one.
    const int tab = Singletons::Get<mgrOptionsMgr>().CurrentTab();
    m_tabs->setCurrentIndex(tab >= 0 && tab < m_tabs->count() ? tab : 0);
}

// Keeps the pointer without owning it, so the options must live until the dialog is closed. A null
// pointer leaves the controls as they are.
void dlgOptions::SetOptions(clsOptions* options)
{
    m_options = options;
    if (m_options)
        fill();
}

// Copies every option into its control. It needs m_options to be set, which SetOptions checks
// before the call.
void dlgOptions::fill()
{
    const clsOptions& o = *m_options;
    m_chkAddInstance->setChecked(o.AskBeforeAddInstance());
    m_chkLogEvents->setChecked(o.LogEvents());
    m_chkSortMenus->setChecked(o.SortMenus());
    m_chkOpenLastLSC->setChecked(o.OpenLastLSC());
    m_chkShowLoopInfo->setChecked(o.ShowLoopInfo());
    m_chkShowMsgPrefix->setChecked(o.ShowMsgPrefix());
    m_chkShowMethodParams->setChecked(o.ShowMethodParams());
    m_txtMsgSlope->setText(QString::number(o.MessageSlope()));
    m_txtMouseSense->setText(QString::number(o.MouseSensitivity()));
    m_txtAreaDark->setText(QString::number(o.AreaColorIntensity()));
    m_txtGUIWidth->setText(QString::number(o.GUIWidthInObjMap()));
    m_chkPauseAtConditions->setChecked(o.PauseAtConditions());
    m_chkPauseAtAssignments->setChecked(o.PauseAtAssignments());
    m_chkPauseAtChartEnd->setChecked(o.PauseAtChartEnd());
    m_chkViolatePrechart->setChecked(o.ViolatePrecharts());
    m_chkViolateCold->setChecked(o.ViolateColdCuts());
    m_chkShowLSCCopyID->setChecked(o.ShowLSCCopyID());
    // Selecting one checker clears the others, so when several flags are
    // set the last of them in this order stays selected.
    for (QRadioButton* option : m_checkers)
        option->setChecked(false);
    // The order differs from the checker index on purpose of the rule above: 3 comes before 2.
    // With both TLV flags set, checkerClicked(3) runs first and checkerClicked(2) then replaces
    // it, so "TLV - PC" stays selected. With no flag set, no button is selected.
    const std::pair<int, bool> flags[5] = {
        {0, o.MCCmuPC()}, {1, o.MCCmuUnix()}, {3, o.MCTLVUnix()}, {2, o.MCTLVPC()}, {4, o.MCNuSMVPC()},
    };
    for (const auto& [index, set] : flags)
        if (set)
            checkerClicked(index);
    // The folders are kept as they were read, in the order of the checker index, because the boxes
    // show a changed form and folderToStore needs the original to compare with.
    m_storedFolders = {o.CMUPCLocation(), o.CMUUnixLocation(), o.TLVPCLocation(), o.TLVUnixLocation(),
                       o.NuSMVPCLocation()};
    for (std::size_t i = 0; i < m_checkerFolders.size(); ++i)
        m_checkerFolders[i]->setText(ShownFolder(m_storedFolders[i]));
    m_chkPlayOutMC->setChecked(o.PlayOutModelCheck());
    m_txtTimeUnitDuration->setText(QString::number(o.TimeUnitDuration()));
    m_txtMCTimeLimit->setText(QString::number(o.MCTimeLimit()));
    m_chkAutoTimeAdvance->setChecked(o.AutoTimeAdvance());
    // Called directly because setChecked above doesn't emit the clicked signal this is connected
    // to.
    enableCheckerChoices();
}

// The form of a folder shown in its box, with forward slashes: "C:\smv" is shown as "C:/smv". The
// replacement works on a copy, so the stored text keeps its backslashes.
QString dlgOptions::ShownFolder(const QString& stored)
{
    QString shown = stored;
    return shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Compares the box with the shown form of the stored folder. Stored "C:\smv" and an untouched box
// "C:/smv" give back "C:\smv"; after an edit to "D:/smv" that text is stored as typed.
QString dlgOptions::folderToStore(std::size_t index) const
{
    // A workspace's own setting is written back as it was read unless the
    // user changed it.
    const QString text = m_checkerFolders[index]->text();
    return text == ShownFolder(m_storedFolders[index]) ? m_storedFolders[index] : text;
}

// Only greys the checker buttons and folders in or out. Their contents stay, and ApplyAndClose
// writes them back even while they are disabled.
void dlgOptions::enableCheckerChoices()
{
    const bool on = m_chkPlayOutMC->isChecked();
    for (std::size_t i = 0; i < m_checkers.size(); ++i) {
        m_checkers[i]->setEnabled(on);
        m_checkerFolders[i]->setEnabled(on);
    }
}

// Sets all five buttons, so exactly the one with this index ends up selected. Both a user's click
// and fill come through here, which keeps the exclusivity in one place.
void dlgOptions::checkerClicked(int index)
{
    for (std::size_t i = 0; i < m_checkers.size(); ++i)
        m_checkers[i]->setChecked(static_cast<int>(i) == index);
}

// Writes the stepped value into the options at once and has the diagrams recoloured, so the user
// sees the effect while the dialog is open. Without options, or without a main window, the part
// that needs it is left out.
void dlgOptions::areaIntensityStepped(int value)
{
    if (!m_options)
        return;
    m_options->SetAreaColorIntensity(static_cast<qint16>(value));
    if (frmMain* frame = MainModule::MainWindow())
        frame->UpdateDiagramsColor();
}

// Returns true when the dialog has closed and false when a faulty number keeps it open. The checks
// run first as one pass, then come the setters, the notices and the closing.
bool dlgOptions::ApplyAndClose()
{
    // Nothing to write to, so even faulty number boxes don't hold up the closing.
    if (!m_options) {
        accept();
        return true;
    }
    // Every number box is converted before anything is copied, so a faulty
    // box leaves every option as it was. The time unit's least value is the
    // one a workspace's options are read with.
    struct NumberField {
        // One number box to convert: its name for the message, the least value it accepts, and the
        // result, which stays empty until the text has been converted. Unless a row gives another
        // least value, the limit is that of a 16-bit number, -32768.
        QLineEdit* box;
        const char* name;
        int least = std::numeric_limits<qint16>::min();
        std::optional<qint16> value = std::nullopt;
    };
    // The setters below pick these rows by position, so the order here and the indexes there must
    // change together. The least time unit depends on the clock tick box as it now stands in the
    // dialog, not on the stored option.
    NumberField numbers[6] = {
        {m_txtMsgSlope, "Message line slope (deg)"},
        {m_txtMouseSense, "Mouse Sensitivity"},
        {m_txtAreaDark, "Area color intensity"},
        {m_txtGUIWidth, "Width of GUI Icon in Object Map"},
        {m_txtTimeUnitDuration, "Duration of one time unit (msec)",
         clsOptions::LeastTimeUnitDuration(m_chkAutoTimeAdvance->isChecked())},
        {m_txtMCTimeLimit, "Time limit of a check on this computer (sec, 0 = none)", 0},
    };
    // Stops at the first faulty box, so the user gets one message at a time. A time limit of -1 is
    // below its least value 0 and is answered with "from 0 to 32767".
    for (NumberField& field : numbers) {
        field.value = ParseOptionNumber(field.box->text());
        if (!field.value || *field.value < field.least) {
            // Brings the page that holds the box to the front, as the user may have pressed OK on
            // another tab. The page is found by ancestry, so the search doesn't depend on the
            // order of the tabs.
            for (int t = 0; t < m_tabs->count(); ++t)
                if (m_tabs->widget(t)->isAncestorOf(field.box))
                    m_tabs->setCurrentIndex(t);
            Prompts::Warning(QStringLiteral("\"%1\" must be a whole number from %2 to 32767.")
                                 .arg(QLatin1String(field.name))
                                 .arg(field.least),
                             kCaption);
            // Leaves the faulty text selected, so typing replaces it.
            field.box->setFocus();
            field.box->selectAll();
            return false;
        }
    }

    // From here on each number holds a value, since the loop above returned otherwise, and nothing
    // below can refuse.
    clsOptions& o = *m_options;
    o.SetAskBeforeAddInstance(m_chkAddInstance->isChecked());
    o.SetLogEvents(m_chkLogEvents->isChecked());
    o.SetSortMenus(m_chkSortMenus->isChecked());
    o.SetOpenLastLSC(m_chkOpenLastLSC->isChecked());
    o.SetMessageSlope(*numbers[0].value);
    o.SetMouseSensitivity(*numbers[1].value);
    o.SetAreaColorIntensity(*numbers[2].value);
    o.SetGUIWidthInObjMap(*numbers[3].value);
    o.SetTimeUnitDuration(*numbers[4].value);
    o.SetMCTimeLimit(*numbers[5].value);
    o.SetShowMsgPrefix(m_chkShowMsgPrefix->isChecked());
    o.SetShowLoopInfo(m_chkShowLoopInfo->isChecked());
    o.SetShowMethodParams(m_chkShowMethodParams->isChecked());
    o.SetPauseAtChartEnd(m_chkPauseAtChartEnd->isChecked());
    o.SetViolatePrecharts(m_chkViolatePrechart->isChecked());
    o.SetViolateColdCuts(m_chkViolateCold->isChecked());
    o.SetPauseAtConditions(m_chkPauseAtConditions->isChecked());
    o.SetPauseAtAssignments(m_chkPauseAtAssignments->isChecked());
    o.SetShowLSCCopyID(m_chkShowLSCCopyID->isChecked());
    o.SetAutoTimeAdvance(m_chkAutoTimeAdvance->isChecked());
    o.SetPlayOutModelCheck(m_chkPlayOutMC->isChecked());
    // At most one of the five flags is written as true. Options that came in with several flags
    // set therefore leave with just the one that was shown as selected.
    o.SetMCCmuPC(m_checkers[0]->isChecked());
    o.SetMCCmuUnix(m_checkers[1]->isChecked());
    o.SetMCTLVPC(m_checkers[2]->isChecked());
    o.SetMCTLVUnix(m_checkers[3]->isChecked());
    o.SetMCNuSMVPC(m_checkers[4]->isChecked());
    o.SetCMUPCLocation(folderToStore(0));
    o.SetCMUUnixLocation(folderToStore(1));
    o.SetTLVPCLocation(folderToStore(2));
    o.SetTLVUnixLocation(folderToStore(3));
    o.SetNuSMVPCLocation(folderToStore(4));

    // Comes after the setters, so whatever reads the options in answer finds the new values.
    Singletons::Get<mgrObjectMapMgr>().NotifyMapUpdated();
    // A clock that play-out runs follows the time options now, not at the
    // user's next event.
    Singletons::Get<mgrClockMgr>().RulesChanged();
    // accept emits no rejected signal, so cancel doesn't run on this path and the pointer has to
    // be let go here.
    m_options = nullptr;
    // The tab is remembered only on this path; closing by Cancel keeps the one remembered before.
    Singletons::Get<mgrOptionsMgr>().SetCurrentTab(static_cast<qint16>(m_tabs->currentIndex()));
    accept();
    return true;
}

// Runs on the rejected signal and only lets go of the options; the controls' contents are dropped
// with the dialog.
void dlgOptions::cancel()
{
    m_options = nullptr;
}

// Runs the dialog on the caller's options, which must stay alive until the call returns. Changes
// are made in place, and the caller isn't told whether OK or Cancel ended it.
void dlgOptions::Run(clsOptions& options)
{
    dlgOptions dialog(MainModule::MainWindow());
    dialog.SetOptions(&options);
    DialogRunner::Exec(dialog);
}

} // namespace korrin
