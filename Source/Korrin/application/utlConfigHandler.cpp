/*
 * Carries values between configurations and the running application, and presents a configuration
 * as tips, text, highlights or a window. A configuration is walked as object entries, each with
 * its property values, both counted from 1. Reading, writing and highlighting go through a
 * utlAppMgrUtils made for the call. The hooks are one static set shared by all instances, while
 * the tips and the window belong to the instance that made them. ShowConfDialog() sets up the
 * window's state and confDialogFinished() takes it down again.
 */
#include "application/utlConfigHandler.h"

#include "application/IAppObject.h"
#include "application/IConfigTip.h"
#include "application/IJumpStartWindow.h"
#include "application/repApplication.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repRepository.h"
#include "core/mgrEnvironmentMgr.h"

#include <cmath>
#include <utility>

namespace korrin {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

struct Hooks {
    utlConfigHandler::TipFactory tipFactory;
    utlConfigHandler::TipLayout tipLayout;
    utlConfigHandler::JumpStartWindowFactory windowFactory;
    utlConfigHandler::JumpStartFinished windowFinished;
};

Hooks& hooks()
{
    // Built on first use, so a hook can be installed during static initialisation whatever its
    // order. ResetHooks() assigns to this same object, so references taken earlier stay valid.
    static Hooks h;
    return h;
}

// The object of an entry when values can be moved to or shown for it: it
// exists in the application and is not the User or ENV.
IAppObject* usableObject(const repConfigObject& entry)
{
    // The result does not own the object; callers use it at once, within their walk over the
    // configuration, and do not keep it.
    IAppObject* object = entry.AppObject().get();
    if (!object || repRepository::IsUserOrEnv(object->ID()))
        return nullptr;
    return object;
}

// Appends an entry for `object` with the current value of each of its
// properties, read through the routing.
void addCurrentValues(repConfiguration& configuration, const std::shared_ptr<IAppObject>& object,
                      utlAppMgrUtils& router)
{
    auto entry = std::make_shared<repConfigObject>();
    entry->SetAppObject(object);
    for (int i = 1; i <= object->AppProperties(); ++i) {
        const std::shared_ptr<repProperty> property = object->AppProperty(i);
        if (!property)
            continue;
        auto value = std::make_shared<repConfigProperty>();
        value->SetAppProperty(property);
        // While a TriedValue lives the routing answers with it, so a capture made then records the
        // tried value as if it were current.
        value->SetValue(router.GetObjValue(*object, *property));
        entry->AddPropConfig(value);
    }
    configuration.AddObjConfig(entry);
}

} // namespace

void utlConfigHandler::SetTipFactory(TipFactory factory)
{
    hooks().tipFactory = std::move(factory);
}

void utlConfigHandler::SetTipLayout(TipLayout layout)
{
    hooks().tipLayout = std::move(layout);
}

void utlConfigHandler::SetJumpStartWindowFactory(JumpStartWindowFactory factory)
{
    hooks().windowFactory = std::move(factory);
}

void utlConfigHandler::SetJumpStartFinished(JumpStartFinished finished)
{
    hooks().windowFinished = std::move(finished);
}

void utlConfigHandler::ResetHooks()
{
    hooks() = Hooks();
}

// Defaulted here and not in the header, where IConfigTip and IJumpStartWindow are only declared:
// destroying the unique_ptr members needs the complete types.
utlConfigHandler::utlConfigHandler() = default;
utlConfigHandler::~utlConfigHandler() = default;

// Finds or creates in two steps, the object's entry and then the property's record, and writes the
// value last. Recording ">=2" and then "<8" for one property thus leaves a single record holding
// "<8". A null object or property changes nothing.
void utlConfigHandler::UpdatePropertyValue(repConfiguration& configuration, const std::shared_ptr<IAppObject>& object,
                                           const std::shared_ptr<repProperty>& property, const QString& value)
{
    if (!object || !property)
        return;
    std::shared_ptr<repConfigObject> entry = configuration.GetObjConfig(*object);
    if (!entry) {
        entry = std::make_shared<repConfigObject>();
        entry->SetAppObject(object);
        if (!configuration.AddObjConfig(entry))
            return;
    }
    std::shared_ptr<repConfigProperty> recorded = entry->GetPropConfig(*property);
    if (!recorded) {
        recorded = std::make_shared<repConfigProperty>();
        recorded->SetAppProperty(property);
        // By now a new object entry may already be in the configuration; it stays there without
        // this value.
        if (!entry->AddPropConfig(recorded))
            return;
    }
    recorded->SetValue(value);
}

std::shared_ptr<repConfiguration> utlConfigHandler::GetCurrentAppConfiguration(const repApplication& app)
{
    auto configuration = std::make_shared<repConfiguration>();
    utlAppMgrUtils router;
    for (int i = 1; i <= app.GUIObjects(); ++i)
        addCurrentValues(*configuration, app.GUIObject(i), router);
    for (int i = 1; i <= app.IntObjects(); ++i)
        addCurrentValues(*configuration, app.IntObject(i), router);
    return configuration;
}

void utlConfigHandler::SetAppConfiguration(const repConfiguration& configuration)
{
    utlAppMgrUtils router;
    for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
        const std::shared_ptr<repConfigObject> entry = configuration.ObjConfig(i);
        IAppObject* object = usableObject(*entry);
        if (!object)
            continue;
        for (int j = 1; j <= entry->PropConfigs(); ++j) {
            const std::shared_ptr<repConfigProperty> value = entry->PropConfig(j);
            if (const std::shared_ptr<repProperty> property = value->AppProperty())
                router.SetObjValue(*object, *property, value->Value());
        }
    }
}

// Works in three passes: make and measure the tips, let the layout move them, then show them. The
// vectors shown, objRects and tipRects are parallel: position k in each describes the same tip.
// Showing waits until the end so that the layout sees the whole set first.
void utlConfigHandler::ShowConfigurationTips(const repConfiguration& configuration)
{
    const Hooks& h = hooks();
    if (!h.tipFactory)
        return;
    utlAppMgrUtils router;
    std::vector<int> shown;
    std::vector<QRectF> objRects;
    std::vector<QRectF> tipRects;
    // The limit counts entries, not tips: i also picks the slot in m_tips, so skipped entries use
    // up theirs and an entry past number 250 gets no tip.
    for (int i = 1; i <= configuration.ObjConfigs() && i <= kMaxTips; ++i) {
        const std::shared_ptr<repConfigObject> entry = configuration.ObjConfig(i);
        IAppObject* object = usableObject(*entry);
        if (!object)
            continue;
        std::unique_ptr<IConfigTip> tip = h.tipFactory();
        if (!tip)
            continue;
        QString text = object->strName() + QStringLiteral(":") + kLineBreak;
        for (int j = 1; j <= entry->PropConfigs(); ++j) {
            const std::shared_ptr<repConfigProperty> value = entry->PropConfig(j);
            // The separator goes before each value but the first, so the text does not end in a
            // semicolon. For Btn with Width ">=5" and Color "=3" the lines are "Btn:",
            // "--Width>=5;" and "--Color=3".
            if (j > 1)
                text += QStringLiteral(";") + kLineBreak;
            const std::shared_ptr<repProperty> property = value->AppProperty();
            text += QStringLiteral("--") + (property ? property->Name() : QString()) + value->Value();
        }
        qint16 top = 0;
        qint16 left = 0;
        router.GetObjPosition(*object, top, left);
        // The label is set before the size is asked, so a tip that sizes itself to its text
        // reports its final size.
        tip->SetTipLabel(text);
        // Puts the tip's lower edge at the object's top: with top 3000 and height 400 it starts at
        // 2600.
        const qint16 tipTop = static_cast<qint16>(top - tip->TipHeight());
        shown.push_back(i);
        objRects.emplace_back(left, top, 0, 0);
        tipRects.emplace_back(left, tipTop, tip->TipWidth(), tip->TipHeight());
        m_tips[static_cast<std::size_t>(i - 1)] = std::move(tip);
    }
    // The layout may move the tip rectangles but has to keep their number and order, since the
    // loop below pairs tipRects[k] with shown[k].
    if (h.tipLayout)
        h.tipLayout(objRects, tipRects);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        IConfigTip& tip = *m_tips[static_cast<std::size_t>(shown[k] - 1)];
        // Halves round to the even number.
        tip.ShowTip(static_cast<qint16>(std::nearbyint(tipRects[k].left())),
                    static_cast<qint16>(std::nearbyint(tipRects[k].top())));
    }
}

QString utlConfigHandler::GetConfigurationDescription(const repConfiguration& configuration) const
{
    QString text;
    for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
        const std::shared_ptr<repConfigObject> entry = configuration.ObjConfig(i);
        const IAppObject* object = usableObject(*entry);
        if (!object)
            continue;
        for (int j = 1; j <= entry->PropConfigs(); ++j) {
            const std::shared_ptr<repConfigProperty> value = entry->PropConfig(j);
            const std::shared_ptr<repProperty> property = value->AppProperty();
            if (!property)
                continue;
            // With prefix "Set", object Btn, property Width and value 5 this adds "Set Btn.Width
            // to 5" and a line break.
            text += property->Prefix() + QStringLiteral(" ") + object->strName() + QStringLiteral(".")
                    + property->Name() + QStringLiteral(" to ") + value->Value() + kLineBreak;
        }
    }
    return text;
}

void utlConfigHandler::HideConfigurationTips()
{
    for (std::unique_ptr<IConfigTip>& tip : m_tips) {
        if (tip) {
            tip->HideTip();
            tip.reset();
        }
    }
}

void utlConfigHandler::HighlightConfiguration(const repConfiguration& configuration, bool highlight)
{
    utlAppMgrUtils router;
    for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
        IAppObject* object = usableObject(*configuration.ObjConfig(i));
        if (!object)
            continue;
        if (highlight)
            router.HighlightObject(*object);
        else
            router.ClearObject(*object);
    }
}

void utlConfigHandler::ClearApplication(const repApplication& app)
{
    utlAppMgrUtils router;
    for (int i = 1; i <= app.GUIObjects(); ++i)
        router.ClearObject(*app.GUIObject(i));
    for (int i = 1; i <= app.IntObjects(); ++i)
        router.ClearObject(*app.IntObject(i));
}

void utlConfigHandler::ShowConfDialog(const std::shared_ptr<repConfiguration>& configuration,
                                      mgrEnvironmentMgr& environment)
{
    const Hooks& h = hooks();
    if (!configuration || !h.windowFactory || m_window)
        return;
    // Turned on before the factory runs, so the window is already built in this mode; if the
    // factory gives no window, the branch below turns it off again.
    environment.SetInitConfMode(true);
    m_windowEnvironment = &environment;
    m_window = h.windowFactory(configuration, *this, [this] { confDialogFinished(); });
    if (!m_window) {
        m_windowEnvironment = nullptr;
        environment.SetInitConfMode(false);
        return;
    }
    m_windowConfiguration = configuration;
    m_holder = WorkHolders::Register({QStringLiteral("the Jump Start window"), WorkHolders::kWork, {},
                                      [this] {
                                          if (m_window)
                                              m_window->Close();
                                          // A window that did not end by itself is ended here.
                                          if (m_window)
                                              confDialogFinished();
                                      },
                                      {},
                                      // The name and Automatic Apply are
                                      // stored before the work is saved.
                                      [this] {
                                          if (m_window)
                                              m_window->StoreTypedInput();
                                          return true;
                                      }});
    m_window->Show();
}

// Reached from the window's callback or from the holder's close function. Each member is emptied
// as it is used, so a second call finds no configuration, window or environment and does nothing
// more.
void utlConfigHandler::confDialogFinished()
{
    m_holder.Reset();
    const std::shared_ptr<repConfiguration> configuration = std::move(m_windowConfiguration);
    // The hook runs while m_window is still set, so ConfDialogOpen() is true during it and
    // ShowConfDialog() would open nothing.
    if (configuration && hooks().windowFinished)
        hooks().windowFinished(*configuration);
    m_window.reset();
    // Turned off last, so the mode still holds while the hook runs and the window is destroyed.
    if (mgrEnvironmentMgr* environment = std::exchange(m_windowEnvironment, nullptr))
        environment->SetInitConfMode(false);
}

std::shared_ptr<repConfiguration> utlConfigHandler::GetCondConfiguration(const std::vector<ConfigCondSection>& sections,
                                                                         bool symbolic)
{
    auto configuration = std::make_shared<repConfiguration>();
    for (const ConfigCondSection& section : sections) {
        if (section.SectionKind != kPropertySection)
            continue;
        // Operator 3 with label 5 gives ">=5"; a code that Oper2String() does not know leaves just
        // the label.
        const QString value = Oper2String(section.Operator) + (symbolic ? section.SymbolicRHSLabel : section.RHSLabel);
        UpdatePropertyValue(*configuration, section.Object, section.Property, value);
    }
    return configuration;
}

QString utlConfigHandler::Oper2String(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("=");
    case 2:
        return QStringLiteral(">");
    case 3:
        return QStringLiteral(">=");
    case 4:
        return QStringLiteral("<");
    case 5:
        return QStringLiteral("<=");
    case 6:
        return QStringLiteral("<>");
    case 7:
        // Carries its own spaces, since a word must stand apart from the name and the label:
        // "State is On".
        return QStringLiteral(" is ");
    default:
        return QString();
    }
}

} // namespace korrin
