/*
 * Edits one jump start in place while the application stays usable. Values reported by the panel
 * or the property menu pass through recordValue to the configuration handler, while getAppClicked
 * replaces the contents with a snapshot. After such a change BuildLineTable flattens the
 * configuration into m_lines and FillConfList shows it, in that order, so that a row number is
 * also an index into m_lines. The handler owns a JumpStartWindowHandle rather than the window;
 * m_finished makes sure that the end is handled once, whether it comes from closing or from
 * Detach.
 */
#include "application/ui/frmConfiguration.h"

#include "PromptService.h"
#include "TopMost.h"
#include "application/IAppObject.h"
#include "application/IJumpStartWindow.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/ui/DialogLayout.h"
#include "application/utlConfigHandler.h"
#include "model/repRepository.h"
#include "core/Singletons.h"
#include "application/ObjectMapHooks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// One opener is shared by all windows. As a local static it is built on first use, so it can be
// set during start-up whatever the order in which other statics are built. It is empty until then.
frmConfiguration::PropertyMenuOpener& propertyMenuOpener()
{
    static frmConfiguration::PropertyMenuOpener opener;
    return opener;
}

// The handler's hold on one window. The handler drops it inside the
// window's Finished, so the window is deleted later, not at once.
class JumpStartWindowHandle : public IJumpStartWindow {
public:
    explicit JumpStartWindowHandle(frmConfiguration* window) : m_window(window) {}
    // The pointer is null if the window was already deleted, for instance with its owner. Detach
    // comes first because the window still exists until the event loop runs the deletion, and must
    // not use the handler in that time.
    ~JumpStartWindowHandle() override
    {
        if (!m_window)
            return;
        m_window->Detach();
        m_window->hide();
        m_window->deleteLater();
    }
    JumpStartWindowHandle(const JumpStartWindowHandle&) = delete;
    JumpStartWindowHandle& operator=(const JumpStartWindowHandle&) = delete;

    void Show() override
    {
        if (!m_window)
            return;
        SetTopMost(m_window, true);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    // Works on a local copy of the pointer, since this handle, and m_window with it, may be
    // destroyed before close() returns.
    void Close() override
    {
        // The handler drops this handle inside the window's Finished.
        if (const QPointer<frmConfiguration> window = m_window)
            window->close();
    }
    void StoreTypedInput() override
    {
        if (m_window)
            m_window->StoreTypedInput();
    }

private:
    QPointer<frmConfiguration> m_window;
};

} // namespace

// Replaces the opener for windows already open as well, because they fetch it at each right-click.
void frmConfiguration::SetPropertyMenuOpener(PropertyMenuOpener opener)
{
    propertyMenuOpener() = std::move(opener);
}

void frmConfiguration::Install(const Services& services, QWidget* owner)
{
    // The factory keeps a copy of the services, which are references, so both objects must outlive
    // the factory too. The owner is held by a QPointer: if it is gone when a window is made, the
    // window simply gets no parent.
    utlConfigHandler::SetJumpStartWindowFactory(
        [services, owner = QPointer<QWidget>(owner)](const std::shared_ptr<repConfiguration>& configuration,
                                                     utlConfigHandler& handler,
                                                     std::function<void()> finished) -> std::unique_ptr<IJumpStartWindow> {
            auto* window = new frmConfiguration(services, owner.data());
            window->SetConfHandler(&handler);
            window->SetConfiguration(configuration);
            // With the window as context object, the connection ends when the window is deleted.
            // The callback may drop the handle while the signal is still being raised.
            connect(window, &frmConfiguration::Finished, window, [finished = std::move(finished)] {
                if (finished)
                    finished();
            });
            return std::make_unique<JumpStartWindowHandle>(window);
        });
}

// Subscribing comes last, because a reported value refills the list box, which buildControls must
// have made.
frmConfiguration::frmConfiguration(const Services& services, QWidget* parent)
    : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmConfiguration"));
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Jump Start"), 3705, 4395);
    setModal(false);
    buildControls();
    subscribe();
}

frmConfiguration::~frmConfiguration() = default;

void frmConfiguration::buildControls()
{
    auto* label1 = Named(new QLabel(QStringLiteral("Name:"), this), "Label1");
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    Place(label1, 120, 120, 615, 255);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 840, 120, 1335, 288);
    m_cmdClose = Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    Place(m_cmdClose, 2640, 120, 972, 372);
    m_chkAutoApply = Named(new QCheckBox(QStringLiteral("Automatic Apply on Load"), this), "chkAutoApply");
    Place(m_chkAutoApply, 120, 480, 2412, 192);
    m_lstConf = Named(new QListWidget(this), "lstConf");
    // Lets the user mark several rows, which delLineClicked then removes in one go.
    m_lstConf->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Place(m_lstConf, 240, 720, 3012, 2010);
    m_cmdDelLine = Named(new QPushButton(QStringLiteral("Delete Lines"), this), "cmdDelLine");
    Place(m_cmdDelLine, 480, 3000, 1095, 372);
    m_cmdClear = Named(new QPushButton(QStringLiteral("Clear All"), this), "cmdClear");
    Place(m_cmdClear, 2040, 3000, 972, 372);
    m_cmdGetApp = Named(new QPushButton(QStringLiteral("Get Application State"), this), "cmdGetApp");
    Place(m_cmdGetApp, 480, 3480, 2532, 372);
    m_cmdSetApp = Named(new QPushButton(QStringLiteral("Set and Highlight Application"), this), "cmdSetApp");
    Place(m_cmdSetApp, 480, 3960, 2532, 372);

    // Enter in the name box must not press a button (some delete values).
    for (QPushButton* button : {m_cmdClose, m_cmdDelLine, m_cmdClear, m_cmdGetApp, m_cmdSetApp}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so clearing the
        // default flag alone would not be enough.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    dialog_layout::LayOut(*this);

    connect(m_cmdClose, &QPushButton::clicked, this, [this] { closeClicked(); });
    connect(m_cmdDelLine, &QPushButton::clicked, this, [this] { delLineClicked(); });
    connect(m_cmdClear, &QPushButton::clicked, this, [this] { clearClicked(); });
    connect(m_cmdGetApp, &QPushButton::clicked, this, [this] { getAppClicked(); });
    connect(m_cmdSetApp, &QPushButton::clicked, this, [this] { setAppClicked(); });
}

// The claim and both connections are kept in members so that Detach can end them before the window
// itself is deleted.
void frmConfiguration::subscribe()
{
    m_panelInput = std::make_unique<PanelInputRouter::EditorClaim>(
        [this](const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
               const QString& value) { recordValue(obj, prop, value); });
    m_panelRightClicks = connect(&m_services.gui, &mgrGuiMgr::ObjectRightClicked, this,
                                 [this](std::shared_ptr<IAppObject> obj) { openPropertyMenu(obj); });
    // The map reports only an ID. It is looked up at the time of the click, in the application the
    // repository holds then; a null result is ignored by openPropertyMenu.
    m_mapRightClicks = ObjectMapHooks::Get().ConnectRightClicks(this, [this](const QString& objectId) {
        openPropertyMenu(m_services.repository.Application()->GetAppObjectByID(objectId));
    });
}

// Setting m_finished makes a later close do nothing: no input is stored and no Finished is raised.
// Calling this twice is harmless.
void frmConfiguration::Detach()
{
    m_finished = true;
    m_confHandler = nullptr;
    m_panelInput.reset();
    disconnect(m_panelRightClicks);
    disconnect(m_mapRightClicks);
}

// Null is accepted and shows an empty name, a cleared check box and no lines. The warning flag is
// reset so that a new jump start with too many values is reported again.
void frmConfiguration::SetConfiguration(const std::shared_ptr<repConfiguration>& configuration)
{
    m_configuration = configuration;
    m_txtName->setText(configuration ? configuration->Name() : QString());
    m_chkAutoApply->setChecked(configuration && configuration->AutoApply());
    m_overflowWarned = false;
    BuildLineTable();
    FillConfList();
}

// Reports that arrive after the end, or without a handler, jump start, object or property, are
// dropped. Otherwise the lines are rebuilt from the configuration, so the list shows what the
// handler stored, not what was passed in.
void frmConfiguration::recordValue(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                                   const QString& value)
{
    if (m_finished || !m_confHandler || !m_configuration || !obj || !prop)
        return;
    m_confHandler->UpdatePropertyValue(*m_configuration, obj, prop, value);
    BuildLineTable();
    FillConfList();
}

void frmConfiguration::openPropertyMenu(const std::shared_ptr<IAppObject>& obj)
{
    if (m_finished || !obj || !propertyMenuOpener())
        return;
    PropertyMenuRequest request;
    request.WithValue = true;
    request.EnableProps = true;
    propertyMenuOpener()(*this, obj, request);
}

void frmConfiguration::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj,
                                         const std::shared_ptr<repProperty>& prop, int kind, const QString& value,
                                         const std::shared_ptr<repVariable>& /*variable*/,
                                         const std::shared_ptr<repFunctionInfo>& /*funcInfo*/, int /*changeType*/)
{
    // Only recorded: neither the GUI application nor the object changes.
    if (kind == kValue)
        recordValue(obj, prop, value);
}

// Leaves no trace, as a line pairs an object with a property value and has no place for a method.
void frmConfiguration::ObjectMethodCalled(const std::shared_ptr<IAppObject>& /*obj*/,
                                          const std::shared_ptr<repMethod>& /*method*/)
{
}

void frmConfiguration::ObjectCalls(const std::shared_ptr<IAppObject>& /*obj*/) {}

// Goes on counting past the limit so that the warning can give the real total: 400 objects with 3
// values each give 1000 lines and a message naming 1200. Each line shares ownership of its object
// and entry.
void frmConfiguration::BuildLineTable()
{
    m_lines.clear();
    if (!m_configuration)
        return;
    int total = 0;
    for (int i = 1; i <= m_configuration->ObjConfigs(); ++i) {
        const std::shared_ptr<repConfigObject> object = m_configuration->ObjConfig(i);
        for (int j = 1; j <= object->PropConfigs(); ++j) {
            ++total;
            if (total <= kMaxLines)
                m_lines.push_back(Line{object, object->PropConfig(j)});
        }
    }
    if (total <= kMaxLines) {
        m_overflowWarned = false;
    } else if (!m_overflowWarned) {
        // Set before the message is shown, so that a rebuild during the message would not warn
        // again. The flag falls back once the total is within the limit.
        m_overflowWarned = true;
        Prompts::Warning(QStringLiteral("This jump start holds %1 values; only the first %2 are listed. "
                                        "The others are kept and applied.")
                             .arg(total)
                             .arg(kMaxLines),
                         QCoreApplication::applicationName());
    }
}

// Expects m_lines to be up to date and keeps its order, on which delLineClicked relies.
void frmConfiguration::FillConfList()
{
    m_lstConf->clear();
    for (const Line& line : m_lines)
        m_lstConf->addItem(GetLineText(line));
}

// Gives, for example, \"Caption of Form1 is Hello\"; if neither is found, property 12 of object X7
// reads \"12 of X7 is Hello\".
QString frmConfiguration::GetLineText(const Line& line)
{
    // An entry read from a file that names no property or object of this
    // application shows the number or ID it was stored with.
    const std::shared_ptr<repProperty> property = line.property->AppProperty();
    const std::shared_ptr<IAppObject> object = line.object->AppObject();
    const QString propertyName = property ? property->Name() : QString::number(line.property->PropID());
    const QString objectName = object ? object->strName() : line.object->ObjID();
    return propertyName + QStringLiteral(" of ") + objectName + QStringLiteral(" is ") + line.property->Value();
}

// Deletes from the configuration while m_lines keeps its size, so row numbers stay valid
// throughout the loop. Table and list are rebuilt only afterwards.
void frmConfiguration::delLineClicked()
{
    if (!m_configuration || m_lstConf->currentRow() < 0)
        return;
    const int rows = std::min(m_lstConf->count(), Lines());
    for (int row = 0; row < rows; ++row) {
        if (!m_lstConf->item(row)->isSelected())
            continue;
        Line& line = m_lines[static_cast<std::size_t>(row)];
        line.object->DeletePropConfig(*line.property);
        // An object without values is not kept. If both rows of an object with two values are
        // selected, the first pass leaves one value and the second removes the object.
        if (line.object->PropConfigs() == 0)
            m_configuration->DeleteObjConfig(*line.object);
        line = Line{};
    }
    BuildLineTable();
    FillConfList();
}

// Empties the values only; the name and the check box stay as they are.
void frmConfiguration::clearClicked()
{
    if (m_configuration)
        m_configuration->ClearConf();
    m_lines.clear();
    m_overflowWarned = false;
    m_lstConf->clear();
}

void frmConfiguration::getAppClicked()
{
    if (!m_confHandler || !m_configuration)
        return;
    // The snapshot is taken before the old contents are cleared. The configuration object itself
    // is kept and refilled, since others may share it.
    const std::shared_ptr<repConfiguration> snapshot =
        m_confHandler->GetCurrentAppConfiguration(*m_services.repository.Application());
    m_configuration->ClearConf();
    for (int i = 1; i <= snapshot->ObjConfigs(); ++i) {
        // A refused object ends the copying; those added before it stay.
        if (!m_configuration->AddObjConfig(snapshot->ObjConfig(i)))
            break;
    }
    BuildLineTable();
    FillConfList();
}

// The order matters: clearing removes earlier highlights, so doing it last would also wipe those
// just made for this jump start.
void frmConfiguration::setAppClicked()
{
    if (!m_confHandler || !m_configuration)
        return;
    m_confHandler->ClearApplication(*m_services.repository.Application());
    m_confHandler->SetAppConfiguration(*m_configuration);
    m_confHandler->HighlightConfiguration(*m_configuration, true);
}

// The flag is set first, so a second call, such as a close event during Finished, returns at once.
// For the same reason the private storeTypedInput is called: the public one does nothing once the
// flag is set. Finished comes last, as its receiver may drop the handle and detach the window.
void frmConfiguration::closeClicked()
{
    if (m_finished)
        return;
    m_finished = true;
    storeTypedInput();
    if (m_confHandler)
        m_confHandler->ClearApplication(*m_services.repository.Application());
    hide();
    emit Finished();
}

// Does nothing after the end: Close has already stored the input, and Detach is meant to store
// none.
void frmConfiguration::StoreTypedInput()
{
    if (!m_finished)
        storeTypedInput();
}

void frmConfiguration::storeTypedInput()
{
    if (!m_configuration)
        return;
    m_configuration->SetName(m_txtName->text());
    m_configuration->SetAutoApply(m_chkAutoApply->isChecked());
}

// QDialog::reject is not called, because closeClicked hides the window itself and reports the end
// through Finished.
void frmConfiguration::reject()
{
    closeClicked();
}

// Replaces QDialog's own handling. If the window was already finished, closeClicked returns at
// once and the event is still accepted.
void frmConfiguration::closeEvent(QCloseEvent* event)
{
    // The close box ends the window exactly as "Close" does.
    closeClicked();
    event->accept();
}

} // namespace korrin
