/*
 * Connects a plug-in application to the model and carries calls both ways. Loading first builds
 * everything in a Trial, which can fail without replacing what is loaded, and then swaps it in.
 * Requests turn a model object into its number before they reach the plug-in; reports arrive at
 * Host, are turned back into model objects and leave as signals. The map m_held follows the
 * panel's values, and m_reporting remembers the value before the change now being announced, so a
 * listener can undo it.
 */
#include "application/mgrGuiMgr.h"
#include "application/FunctionValue.h"

#include "application/IAppObject.h"
#include "application/repAppObjectBase.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "model/repRepository.h"
#include "ComponentLoader.h"
#include "IKorrin.h"
#include "IUserApp.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <utility>

namespace korrin {

namespace {

using contract::Integer;
using contract::Status;

const QString kTitle = QStringLiteral("Korrin");

void warnBinding(const QString& file, const QString& reason, bool keepsCurrent)
{
    QString text = QStringLiteral("The GUI application \"%1\" could not be loaded.\r\n%2")
                       .arg(QDir::toNativeSeparators(file), reason);
    if (keepsCurrent)
        text += QStringLiteral("\r\nThe current application stays loaded.");
    Prompts::Warning(text, kTitle);
}

} // namespace

// The IKorrin object the plug-in reports on; each report becomes an event of
// the manager.
class mgrGuiMgr::Host : public IKorrin {
public:
    explicit Host(mgrGuiMgr& owner) : m_owner(owner) {}

    Status ObjectClicked(Integer ObjID) override
    {
        m_owner.reportClicked(ObjID, false);
        return Status::Ok;
    }
    // PropID and strValue come by reference but are only read, so the plug-in's variables keep
    // their values. Ok is returned even when the numbers name nothing in the model.
    Status ObjectChanged(Integer ObjID, Integer& PropID, std::string& strValue) override
    {
        m_owner.reportChanged(ObjID, PropID, QString::fromStdString(strValue));
        return Status::Ok;
    }
    Status ObjectRightClicked(Integer ObjID) override
    {
        m_owner.reportClicked(ObjID, true);
        return Status::Ok;
    }

private:
    mgrGuiMgr& m_owner;
};

mgrGuiMgr::mgrGuiMgr() : m_host(std::make_unique<Host>(*this))
{
    // A new manager starts with the override off.
    ValueRouteChanges::Note();
}

mgrGuiMgr::~mgrGuiMgr()
{
    // The application goes before the host it may still hold.
    m_app.reset();
}

QString mgrGuiMgr::LoadAppXML(QDomDocument& doc, const QString& fileName)
{
    xml::LoadResult loaded = xml::LoadFile(fileName, repApplication::kDescriptionFileLimit);
    if (!loaded.ok())
        return loaded.error;
    // Assigned only after a successful load, so on an error the caller's document stays as it was.
    doc = loaded.document;
    return QString();
}

bool mgrGuiMgr::LoadGUI(const QString& path, const std::shared_ptr<repApplication>& application)
{
    // Checked first, so that no plug-in is created when there is no model to receive its
    // description.
    if (!application)
        return false;
    std::unique_ptr<Trial> trial = TryGUI(path);
    if (!trial)
        return false;
    TakeGUI(std::move(*trial), application);
    return true;
}

// Each failure warns and returns null, which drops the trial and its hold on the new plug-in. The
// manager's own fields are not assigned here; that is left to TakeGUI.
std::unique_ptr<mgrGuiMgr::Trial> mgrGuiMgr::TryGUI(const QString& path)
{
    const QString title = ComponentLoader::FileTitle(path);
    const QString registered = title + QLatin1Char('.') + QString::fromLatin1(IUserApp::kAppClassName);
    QString error;
    auto trial = std::make_unique<Trial>();
    trial->app = ComponentLoader::Create<IUserApp>(registered, path, &error);
    if (!trial->app) {
        warnBinding(path, error, IsLoaded());
        return nullptr;
    }
    // The plug-in may report to its host as soon as it has one; until it
    // is taken its reports find their objects in the model in place.
    if (!CallPlugin([&] { return trial->app->SetKorrin(m_host.get()); })) {
        warnBinding(path, QStringLiteral("The application did not accept its host."), IsLoaded());
        return nullptr;
    }
    std::string named;
    if (!CallPlugin([&] { return trial->app->AppDataXMLFile(named); })) {
        warnBinding(path, QStringLiteral("The application did not name its description file."), IsLoaded());
        return nullptr;
    }

    // A relative name is taken beside the plug-in first, then in the
    // current folder.
    const QString library = ComponentLoader::FindLibrary(title, path);
    QString description = QString::fromStdString(named);
    if (QFileInfo(description).isRelative()) {
        // If the loader found no library there is no folder to look beside, so the test for an
        // empty path sends the name to the current folder. The result is made absolute, so a later
        // change of the current folder does not alter what it refers to.
        const QString beside = QDir(QFileInfo(library).absolutePath()).filePath(description);
        description = !library.isEmpty() && QFileInfo::exists(beside) ? beside
                                                                      : QFileInfo(description).absoluteFilePath();
    }
    QDomDocument doc;
    error = LoadAppXML(doc, description);
    trial->model = std::make_shared<repApplication>();
    // The model is filled only if the file could be read, so the one check below reports whichever
    // step failed.
    if (error.isEmpty())
        error = trial->model->LoadFromXML(doc);
    if (!error.isEmpty()) {
        warnBinding(path, QStringLiteral("Its description file \"%1\" could not be read: %2")
                              .arg(QDir::toNativeSeparators(description), error),
                    IsLoaded());
        return nullptr;
    }
    trial->description = description;
    trial->library = library.isEmpty() ? QString() : QFileInfo(library).absoluteFilePath();
    return trial;
}

void mgrGuiMgr::TakeGUI(Trial trial, const std::shared_ptr<repApplication>& application)
{
    if (!application || !trial.app || !trial.model)
        return;
    // The content moves into the caller's object instead of replacing that object, so others who
    // share the pointer see the new application.
    application->TakeContent(*trial.model);
    m_application = application;
    // The previous application is released without further calls.
    const std::shared_ptr<IUserApp> previous = std::exchange(m_app, std::move(trial.app));
    m_descriptionFile = trial.description;
    m_libraryFile = trial.library;
    // Comes after m_app and m_application are set, because it reads the panel through them. The
    // local pointer to the previous application lives until this method ends, so its release comes
    // after the new state is complete.
    holdPanelValues();
}

void mgrGuiMgr::holdPanelValues()
{
    // Object and property numbers have meaning only within one application, so values held for the
    // previous one must not survive.
    m_held.clear();
    // The local copy shares ownership, so the plug-in stays alive during the calls even if one of
    // them leads back to code that clears m_app. The other requests take a copy for the same
    // reason.
    const std::shared_ptr<IUserApp> app = m_app;
    if (!app || !m_application)
        return;
    for (int i = 1; i <= m_application->GUIObjects(); ++i) {
        const auto object = m_application->GUIObject(i);
        const int number = object ? objectNumber(*object) : -1;
        if (number < 0)
            continue;
        for (int p = 1; p <= object->AppProperties(); ++p) {
            const auto property = object->AppProperty(p);
            if (!property || !property->IsOriginal())
                continue;
            Integer objID = static_cast<Integer>(number);
            Integer propID = static_cast<Integer>(property->ID());
            std::string result;
            // A property that cannot be read gets no entry, and RestoreHeldValue then has nothing
            // to put back until a value becomes known.
            if (CallPlugin([&] { return app->GetGUIValue(objID, propID, result); }))
                m_held[{number, property->ID()}] = QString::fromStdString(result);
        }
    }
}

void mgrGuiMgr::TerminateGUI()
{
    // m_app is emptied before the plug-in is told to end, so code reached from that call sees no
    // application loaded and a nested TerminateGUI returns at once. The local pointer keeps the
    // plug-in alive until the call is over.
    const std::shared_ptr<IUserApp> app = std::exchange(m_app, nullptr);
    if (!app)
        return;
    m_held.clear();
    m_descriptionFile.clear();
    m_libraryFile.clear();
    CallPlugin([&] { return app->TerminateGUI(); });
}

void mgrGuiMgr::ShowGUI()
{
    if (const std::shared_ptr<IUserApp> app = m_app)
        CallPlugin([&] { return app->ShowGUI(); });
}

void mgrGuiMgr::HideGUI()
{
    if (const std::shared_ptr<IUserApp> app = m_app)
        CallPlugin([&] { return app->HideGUI(); });
}

int mgrGuiMgr::objectNumber(const IAppObject& obj)
{
    const QString id = obj.ID();
    // Other kinds of element give -1, which callers test before they contact the plug-in.
    if (repRepository::ElemType(id) != elem_type::kGuiObject)
        return -1;
    return repRepository::RevRepIndex(elem_type::kGuiObject, id);
}

bool mgrGuiMgr::SetGUIObject(IAppObject& obj, const repProperty& prop, const QString& value)
{
    // This route needs no plug-in, so such values can be set with no application loaded. It fails
    // only when the object has no model object to keep them.
    if (!prop.IsOriginal() || m_override) {
        auto* kept = obj.ModelObject();
        if (!kept)
            return false;
        kept->SetPropertyValue(prop, value);
        return true;
    }
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    if (!app || number < 0)
        return false;
    Integer objID = static_cast<Integer>(number);
    Integer propID = static_cast<Integer>(prop.ID());
    std::string text = value.toStdString();
    if (!CallPlugin([&] { return app->SetGUIObject(objID, propID, text); }))
        return false;
    // Stored only after the plug-in accepted the value, so a refused one is not later restored as
    // if the panel had held it.
    m_held[{number, prop.ID()}] = value;
    return true;
}

void mgrGuiMgr::RestoreHeldValue(const IAppObject& obj, const repProperty& prop)
{
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    if (!app || number < 0 || !prop.IsOriginal())
        return;
    const std::pair<int, int> key{number, prop.ID()};
    std::optional<QString> held;
    // During a report m_held already contains the new value, so the earlier one is taken from the
    // report. If "3" was held and the panel reports "7", m_held says "7" and before says "3";
    // refusing writes "3" to both m_held and the panel. If before is empty, there is no fall back
    // to m_held, since that would restore the refused value.
    if (m_reporting && m_reporting->key == key) {
        held = m_reporting->before;
    } else if (const auto it = m_held.find(key); it != m_held.end()) {
        held = it->second;
    }
    if (!held)
        return;
    m_held[key] = *held;
    Integer objID = static_cast<Integer>(number);
    Integer propID = static_cast<Integer>(prop.ID());
    std::string text = held->toStdString();
    CallPlugin([&] { return app->SetGUIObject(objID, propID, text); });
}

// Null means that the panel has to be asked, which differs from a pointer to an empty text. An
// object without a model object gets the shared empty string, so the caller does not turn to the
// panel for it. Otherwise the pointer refers to the text kept in the model; GetGUIValue copies it
// at once.
const QString* mgrGuiMgr::KeptGUIValue(const IAppObject& obj, const repProperty& prop) const
{
    if (prop.IsOriginal() && !m_override)
        return nullptr;
    static const QString none;
    const auto* kept = obj.ModelObject();
    return kept ? &kept->KeptPropertyValue(prop) : &none;
}

QString mgrGuiMgr::GetGUIValue(const IAppObject& obj, const repProperty& prop)
{
    if (const QString* kept = KeptGUIValue(obj, prop))
        return *kept;
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    if (!app || number < 0)
        return QString();
    Integer objID = static_cast<Integer>(number);
    Integer propID = static_cast<Integer>(prop.ID());
    std::string result;
    if (!CallPlugin([&] { return app->GetGUIValue(objID, propID, result); }))
        return QString();
    const QString value = QString::fromStdString(result);
    // Read outside a report, it is what the panel holds now.
    if (!m_reporting)
        m_held[{number, prop.ID()}] = value;
    return value;
}

bool mgrGuiMgr::GetGUIPosition(const IAppObject& obj, qint16& top, qint16& left)
{
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    if (!app || number < 0)
        return false;
    Integer objID = static_cast<Integer>(number);
    // The plug-in works on copies, so a failed call leaves the caller's values alone. It takes
    // left before top, the reverse of this method's order.
    Integer appLeft = left;
    Integer appTop = top;
    if (!CallPlugin([&] { return app->GetObjectPosition(objID, appLeft, appTop); }))
        return false;
    left = appLeft;
    top = appTop;
    return true;
}

void mgrGuiMgr::SetInfoMode(bool on)
{
    if (const std::shared_ptr<IUserApp> app = m_app)
        CallPlugin([&] { return app->SetInfoMode(on); });
}

QString mgrGuiMgr::ApplyImpFunction(const QString& callText)
{
    const std::shared_ptr<IUserApp> app = m_app;
    if (!app)
        return NotAvailableValue();
    std::string text = callText.toStdString();
    std::string result;
    // On failure anything already written to result is dropped.
    if (!CallPlugin([&] { return app->ApplyFunction(text, result); }))
        return NotAvailableValue();
    return QString::fromStdString(result);
}

void mgrGuiMgr::HighlightObject(const IAppObject& obj)
{
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    // An object that is not a GUI object has number -1 and ends here.
    if (!app || number < 0)
        return;
    Integer objID = static_cast<Integer>(number);
    CallPlugin([&] { return app->HighlightObject(objID); });
}

void mgrGuiMgr::ClearObject(const IAppObject& obj)
{
    const std::shared_ptr<IUserApp> app = m_app;
    const int number = objectNumber(obj);
    if (!app || number < 0)
        return;
    Integer objID = static_cast<Integer>(number);
    CallPlugin([&] { return app->ClearObject(objID); });
}

void mgrGuiMgr::reportClicked(int number, bool right)
{
    // The number comes from the plug-in, so its range is checked before an ID is built from it.
    if (number < 0 || number > repRepository::kMaxNumber)
        return;
    // The reverse of objectNumber: 5 becomes ID1005.
    const QString id = repRepository::RepIndex(elem_type::kGuiObject, number);
    std::shared_ptr<IAppObject> obj = m_application ? m_application->GetGuiObjectByID(id) : nullptr;
    if (!obj)
        return;
    if (right)
        emit ObjectRightClicked(obj);
    else
        emit ObjectClicked(obj);
}

void mgrGuiMgr::reportChanged(int number, int property, const QString& value)
{
    if (number < 0 || number > repRepository::kMaxNumber)
        return;
    const QString id = repRepository::RepIndex(elem_type::kGuiObject, number);
    std::shared_ptr<IAppObject> obj = m_application ? m_application->GetGuiObjectByID(id) : nullptr;
    std::shared_ptr<repProperty> prop = obj ? obj->GetPropertyByID(property) : nullptr;
    if (!prop)
        return;
    // The change is held from now on, unless a listener refuses it and
    // restores the value held before.
    const std::pair<int, int> key{number, property};
    // The earlier value stays empty when none is known, which is different from a known empty
    // text.
    Reported reported{key, std::nullopt};
    if (const auto it = m_held.find(key); it != m_held.end())
        reported.before = it->second;
    m_held[key] = value;
    // A listener may run before emit returns and cause the panel to report again. The guard saves
    // the outer report and puts it back when this scope ends, also on an exception. If a report on
    // A leads to one on B, m_reporting names B during the inner signal, A again afterwards, and
    // nothing once A is done.
    struct Reporting {
        std::optional<Reported>& now;
        std::optional<Reported> outer;
        ~Reporting() { now = std::move(outer); }
    } reporting{m_reporting, std::exchange(m_reporting, std::move(reported))};
    // Has to stay within the guard's lifetime, since RestoreHeldValue finds the earlier value
    // through m_reporting only while the signal is being handled.
    emit ObjectChanged(obj, prop, value);
}

} // namespace korrin
