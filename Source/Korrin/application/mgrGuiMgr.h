// The program's side of the loaded GUI application: binds the plug-in by
// its registered name, reads the description file it names into the
// application model, turns the plug-in's reports (objects and properties by
// number) into events carrying the model's objects, and forwards the
// program's requests on GUI objects to the plug-in by number.
//
// Values of properties the application does not declare (IsOriginal False),
// and of every property while OverrideGUI is on, are kept in the GUI objects
// of the model and never reach the plug-in.
//
// The program keeps the value each declared property of the panel holds as
// far as the application knows it: read as the application is bound, then
// every value the program sets or reads and every change the panel
// reports. A listener that refuses a reported change puts the panel's
// control back to the value held before it (RestoreHeldValue), through the
// panel's SetGUIObject, which the panel does not report as a change.
//
// A binding that fails (no such plug-in, no IUserApp, an unreadable
// description) leaves the current application and model in place and warns,
// naming the file. With no application loaded the requests that need it do
// nothing and give empty results.
//
// A global manager: reach it with korrin::Singletons::Get<mgrGuiMgr>().
#pragma once

#include "application/ValueRouteChanges.h"
#include "core/Singletons.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class IUserApp;
class QDomDocument;

namespace korrin {

class IAppObject;
class repApplication;
class repProperty;

class mgrGuiMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kGuiMgr;

    mgrGuiMgr();
    ~mgrGuiMgr() override;

    // Binds the application whose plug-in file (or registered title) is
    // `path`: creates "<title>.clsUserApp", hands it this manager as its
    // host and reads its description file into `application`, the model in
    // which the panel's clicks and changes then find their objects. A
    // relative description name is looked for beside the plug-in, then in
    // the current folder. Returns whether the application was bound.
    bool LoadGUI(const QString& path, const std::shared_ptr<repApplication>& application);
    // LoadGUI in two steps, so that a door can refuse before it ends
    // anything: TryGUI creates the plug-in (through the loader's trial),
    // hands it the host and reads its description into a model of its own,
    // leaving the loaded application and the model as they are; null after
    // the warning that names the file when any of that fails. TakeGUI then
    // binds the tried application: its model's content takes the place of
    // `application`'s, and the previous application is released.
    struct Trial {
        std::shared_ptr<IUserApp> app;
        std::shared_ptr<repApplication> model;
        QString description;
        QString library;
    };
    std::unique_ptr<Trial> TryGUI(const QString& path);
    void TakeGUI(Trial trial, const std::shared_ptr<repApplication>& application);
    // Ends and releases the loaded application; nothing when none is loaded.
    void TerminateGUI();
    // Loads `fileName` into `doc`. Returns an error text naming the file,
    // empty on success.
    static QString LoadAppXML(QDomDocument& doc, const QString& fileName);

    // True while an application is loaded.
    bool IsLoaded() const { return static_cast<bool>(m_app); }
    // The description file of the loaded application (full path); empty when
    // none is loaded.
    QString AppDataXMLFile() const { return m_descriptionFile; }
    // The library file the loaded application came from (full path, where
    // the loader found it); empty when none is loaded.
    QString LibraryFile() const { return m_libraryFile; }

    void ShowGUI();
    void HideGUI();
    // Sets the property's value: in the application for a declared property
    // while the override is off, else in the GUI object of the model.
    // Returns false when the application refused the value or none is loaded.
    bool SetGUIObject(IAppObject& obj, const repProperty& prop, const QString& value);
    // The property's value, from the same place; empty when it cannot be read.
    QString GetGUIValue(const IAppObject& obj, const repProperty& prop);
    // Where GetGUIValue reads the value when the model keeps it (a property
    // the panel does not own, or the override on), read in place; null when
    // the panel is asked.
    const QString* KeptGUIValue(const IAppObject& obj, const repProperty& prop) const;
    // The user's change of the property, which the panel reported, is
    // refused: the panel's control shows the value the application holds
    // again (the one before the change being reported, when it is this
    // property's), without a report of its own. Nothing when the value is
    // not known, the property is not the panel's, or no application is
    // loaded.
    void RestoreHeldValue(const IAppObject& obj, const repProperty& prop);
    // The screen position of the object in twips. Returns false, leaving
    // `top` and `left` unchanged, when the application cannot tell.
    bool GetGUIPosition(const IAppObject& obj, qint16& top, qint16& left);
    void SetInfoMode(bool on);
    // The value of a call text from the application's own functions; "N/A"
    // when the call fails or no application is loaded.
    QString ApplyImpFunction(const QString& callText);
    void HighlightObject(const IAppObject& obj);
    void ClearObject(const IAppObject& obj);

    bool OverrideGUI() const { return m_override; }
    void SetOverrideGUI(bool on)
    {
        m_override = on;
        ValueRouteChanges::Note();
    }

signals:
    // The object of a report; reports naming nothing in the model raise none.
    void ObjectClicked(std::shared_ptr<korrin::IAppObject> obj);
    void ObjectRightClicked(std::shared_ptr<korrin::IAppObject> obj);
    void ObjectChanged(std::shared_ptr<korrin::IAppObject> obj, std::shared_ptr<korrin::repProperty> prop,
                       QString value);

private:
    class Host;

    // The number of a GUI object (ID1005 is 5); -1 for an ID that names no
    // GUI object.
    static int objectNumber(const IAppObject& obj);
    void reportClicked(int number, bool right);
    void reportChanged(int number, int property, const QString& value);
    // Reads every declared property of the bound application's GUI objects
    // into the values held.
    void holdPanelValues();

    std::unique_ptr<Host> m_host;       // the IKorrin object handed to every application
    std::shared_ptr<IUserApp> m_app;    // the loaded application, or none
    QString m_descriptionFile;
    QString m_libraryFile;
    // Where the panel's object numbers are resolved: the model its
    // description was read into.
    std::shared_ptr<repApplication> m_application;
    bool m_override = false;
    // The values the panel's properties hold, by object and property number.
    std::map<std::pair<int, int>, QString> m_held;
    // The change the panel is reporting now, and the value held before it.
    struct Reported {
        std::pair<int, int> key;
        std::optional<QString> before;
    };
    std::optional<Reported> m_reporting;
};

} // namespace korrin
