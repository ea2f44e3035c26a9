// The description being composed: the panel's GUI objects (at most 200),
// the implemented functions its loaded libraries bring (50) and the types
// of its values (20), each list in the order of adding, 1-based.
//
// Types are Korrin's own repType; here their ID holds a plain number, which
// the model gives each type it takes (one above the highest it holds).
// Properties and parameters name their types, so numbers can change freely.
//
// Adding past a capacity is refused with a warning (the Add members answer
// false) and leaves the model as it was.
//
// The owner stays the tool's own: a description holds GUI objects, types
// and functions only (no classes, internal objects or libraries as the
// program's repApplication does), read against the form. Its items are
// the shared ones where the files agree: repType, repImpFunc, and
// repProperty under its GUI objects.
#pragma once

#include "PanelComposer/repImpFunc.h"

#include "application/AppItemList.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;

namespace korrin {
class repType;
}

namespace korrin::panelcomposer {

class DesignForm;
class repGUIObject;

class repApplication {
public:
    static constexpr int kMaxGUIObjects = 200;
    static constexpr int kMaxImpFuncs = 50;
    static constexpr int kMaxTypes = 20;

    repApplication();
    ~repApplication();
    repApplication(const repApplication&) = delete;
    repApplication& operator=(const repApplication&) = delete;

    bool AddGUIObject(const std::shared_ptr<repGUIObject>& object);
    // Removes the first GUI object whose number is that of `object`.
    void DeleteObject(const repGUIObject& object);
    // Removes this very object; false when the model does not hold it.
    bool RemoveGUIObject(const repGUIObject& object);
    bool AddImpFunc(const std::shared_ptr<repImpFunc>& function);
    // Appends the type, numbered one above the highest number held (1 in
    // an empty list), whatever ID it carried.
    bool AddAppType(const std::shared_ptr<repType>& type);

    // Lookups compare texts exactly. By ID the last match wins, by name the
    // first.
    std::shared_ptr<repGUIObject> GetGuiObjectByID(const QString& id) const;
    std::shared_ptr<repGUIObject> GetAppObjectByID(const QString& id) const { return GetGuiObjectByID(id); }
    std::shared_ptr<repImpFunc> GetImpFuncByID(int id) const;
    // The position of the last function of that name; 1 when none has it.
    int GetFuncIndxByName(const QString& name) const;
    std::shared_ptr<repType> GetAppTypeByID(const QString& id) const;
    // The first type of that name; null when none has it.
    std::shared_ptr<repType> GetAppTypeByName(const QString& name) const;

    // Why a GUI object numbered `id` cannot stand beside the objects other
    // than `besides`: another holds that number, by which Korrin finds an
    // object (the elements of a control array share a name); empty when
    // none does.
    QString ObjectClash(int id, const repGUIObject* besides) const;
    // Why the types held cannot stand as a description's: two of one name,
    // while properties and parameters name their types; empty when each
    // name is one type's. (Predefined types are merged by name instead.)
    QString TypeNameClash() const;
    // Why a function named `name` cannot join the functions held: a call
    // text names its function by that name alone; empty when none has it.
    QString FunctionNameClash(const QString& name) const;

    int GUIObjects() const { return m_guiObjects.Count(); }
    int ImpFuncs() const { return m_impFuncs.Count(); }
    int AppTypes() const { return m_types.Count(); }
    std::shared_ptr<repGUIObject> GUIObject(int position) const { return m_guiObjects.Item(position); }
    std::shared_ptr<repImpFunc> impFunc(int position) const { return m_impFuncs.Item(position); }
    std::shared_ptr<repType> AppType(int position) const { return m_types.Item(position); }
    // The types in order, as a type box lists them.
    std::vector<std::shared_ptr<repType>> Types() const;

    // One above the highest type number held or given;
    // 1 when there is no type and none was given.
    int GetNewTypeID() const;
    // The highest number the description has given a GUI object: each
    // object held counts, and each one removed, and what the file read
    // recorded. Korrin's files name objects and types by number, so a
    // number an item had is not proposed to a new one (a type's alike,
    // through GetNewTypeID): the description file keeps these numbers
    // (attributes of its root that Korrin's reader passes by) where they are
    // above the numbers of the items it holds.
    int HighestObjectGiven() const { return m_highestObject; }
    // Removes the first type whose ID is that of `type`.
    void DeleteType(const repType& type);
    // Removes this very type; false when the model does not hold it.
    bool RemoveType(const repType& type);
    // "Object.Property" of the first property whose type is `type`; empty
    // when no property uses it.
    QString TypeUser(const repType& type) const;

    // The "Application" element with its whole tree, not attached. A null
    // element when a property has no type, with `error` naming it.
    QDomElement SaveXML(QDomDocument& doc, QString& error) const;
    // The text of the description file holding this model, as the save
    // writes it; a null text when it cannot be written, with `error` set.
    QString SaveText(QString& error) const;
    // Adds what the document describes: its types (each keeping its number
    // when it is a positive number no type held has, else numbered above
    // the highest), its GUI objects whose controls `form` holds (each other one is
    // refused with a warning and left out) and its implemented functions
    // with their numbers. Two objects of one number, two properties of an
    // object of one number or name and two functions of one number or name
    // are refused. Returns an error text, empty on success; reading
    // stops at the first fault, after what was added before it. Callers
    // read into a fresh model and take it only on success.
    QString LoadFromXML(const QDomDocument& doc, const DesignForm* form);
    // Empties the three lists.
    void ClearApplication();

    // Whether what Merge takes of `other` fits beside what this model
    // holds; otherwise the text says which list would pass its capacity,
    // or which object or function of `other` would share its number or
    // name with one held.
    QString RoomFor(const repApplication& other) const;
    // Appends everything of `other`, which must fit, except the types whose
    // name this model (or an earlier type of `other`) already has: the type
    // held keeps the name, and the properties of `other` that used the
    // type left out use it instead. Types taken are renumbered. Returns the
    // names of the types left out, in the order of `other`.
    QStringList Merge(const repApplication& other);
    // Puts the content of `other` in place of this model's.
    void Swap(repApplication& other) noexcept;

private:
    // The distinct names of the types of `other` that this model has not.
    QStringList newTypeNames(const repApplication& other) const;
    void noteObjectGiven(int number);
    void noteTypeGiven(const QString& id);
    bool addType(const std::shared_ptr<repType>& type, bool keepNumber);

    AppItemList<repGUIObject> m_guiObjects{kMaxGUIObjects};
    AppItemList<repImpFunc> m_impFuncs{kMaxImpFuncs};
    AppItemList<repType> m_types{kMaxTypes};
    int m_highestObject = 0;
    int m_highestType = 0;
};

} // namespace korrin::panelcomposer
