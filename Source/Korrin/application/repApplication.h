// The application model: the GUI objects (200), internal objects (50),
// classes (50), function libraries (10) and types (100, EngineVariant
// included) of the GUI application under design and of the user's additions,
// with lookups by ID and by name, and the reader of the application-
// description file. Held by the repository root for the life of the process.
//
// Lists are 1-based (Item(1)..Count). The model owns its items; items removed
// from a list stay valid for whatever still refers to them.
#pragma once

#include "XmlUtil.h"

#include "application/AppFileLimits.h"
#include "application/AppItemList.h"
#include "application/TypeRefOf.h"
#include "core/ItemHolders.h"
#include "model/TextKeys.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class clsLayout;
class repClass;
class repFuncLib;
class repGUIObject;
class repInternalObject;
class repMethod;
class repProperty;
class repType;

class repApplication {
public:
    static constexpr int kMaxGUIObjects = 200;
    static constexpr int kMaxIntObjects = 50;
    static constexpr int kMaxClasses = 50;
    static constexpr int kMaxFuncLibs = 10;
    static constexpr int kMaxTypes = 100;
    // The largest application description read: as much as the lists above
    // hold, many times over.
    static constexpr xml::FileLimit kDescriptionFileLimit = app_files::kDescriptionLimit;

    repApplication();
    ~repApplication();
    repApplication(const repApplication&) = delete;
    repApplication& operator=(const repApplication&) = delete;

    std::shared_ptr<repFuncLib> GUIFuncLib() const { return m_guiFuncLib; }

    // Appending: refused with a warning when the list is full (the Add
    // functions return whether the item was added).
    bool AddGUIObject(const std::shared_ptr<repGUIObject>& object);
    bool AddIntObject(const std::shared_ptr<repInternalObject>& object);
    bool AddClass(const std::shared_ptr<repClass>& cls);
    // Gives the library the ID of element type 9 numbered one above the
    // highest library number in use (1 for an empty list), then appends it.
    // Refused with a warning when the list is full or the number would pass
    // 999. The library's name is not checked here: a descriptor's library
    // is refused by its name as it is read (FuncLibNameRefusal).
    bool AddFuncLib(const std::shared_ptr<repFuncLib>& library);
    bool AddAppType(const std::shared_ptr<repType>& type);

    // Lookups compare the whole text exactly; the last match wins.
    std::shared_ptr<repGUIObject> GetGuiObjectByID(const QString& id) const;
    std::shared_ptr<repInternalObject> GetIntObjectByID(const QString& id) const;
    std::shared_ptr<repClass> GetClassByID(const QString& id) const;
    std::shared_ptr<repClass> GetClassByName(const QString& name) const;
    // Every delete of an item asks the work's index (ChartHooks::ItemUses)
    // where the item is named, its properties and methods included. A user
    // whose holder cannot let go (the specification's charts, default
    // assumptions and jump starts, the run) refuses the delete, with a
    // warning that lists the users: "<Kind> <name> is used by the
    // following:", a line each, then "<Kind> cannot be deleted!". When only
    // holders that let go name it (the explorer's clipboard), they let go
    // and one notice tells what they let go of.
    //
    // Refuses (with a warning, answering false) an object that contains
    // others or that the work names (a lifeline, a condition, an
    // assignment, a method call, a jump start, a run event, ...);
    // otherwise its owner forgets it and it leaves the list. True when it
    // was found in the list.
    bool DeleteIntObj(const repInternalObject& object);
    // Refuses (with a warning, answering false) a class that the work
    // names; otherwise it leaves the list. True when it was found in the
    // list. (Charts reach a class through the objects that belong to it,
    // whose lifelines name them; the explorer refuses a class that objects
    // belong to.)
    bool DeleteClass(const repClass& cls);

    // Where the work names a property or a method of an object or a class
    // (of a class: also on each object based on it), split as the object
    // dialog tells it: the specification's charts, once per use, by name;
    // every other user that refuses, once each, as the user knows it. The
    // users whose holders let go are left out.
    struct MemberUsers {
        QStringList charts;
        QStringList others;
        bool empty() const { return charts.isEmpty() && others.isEmpty(); }
    };
    MemberUsers PropertyUsers(const IAppObject& owner, const repProperty& property) const;
    MemberUsers MethodUsers(const IAppObject& owner, const repMethod& method) const;
    // The object dialog's warning for a member that users refuse:
    // "Property cannot be deleted!", "It is used in the following LSCs:"
    // and the charts, then "It is also used by the following:" (or "It is
    // used by the following:" without charts) and the others.
    static QString MemberRefusal(const QString& kind, const MemberUsers& users);
    // Deletes the property (or method) from its owner unless users refuse
    // (the warning above; false); holders that let go do so, with one
    // notice. True when it was deleted.
    bool DeleteProperty(IAppObject& owner, const repProperty& property);
    bool DeleteMethod(IAppObject& owner, const repMethod& method);
    // The number of a new property (or method) of the owner: NewMemberID of
    // the owner's own numbers, unless the work names that number of the
    // owner (a reference left by a member gone): then one above every
    // number the owner has or the work names of it.
    int NewPropertyNumber(const IAppObject& owner) const;
    int NewMethodNumber(const IAppObject& owner) const;
    // The Clock, User and ENV for their IDs, else a GUI object, else an
    // internal object; classes are not searched.
    std::shared_ptr<IAppObject> GetAppObjectByID(const QString& id) const;
    // Changes whenever GetAppObjectByID of any application may answer
    // otherwise for an ID that names no fixed object: an item list made,
    // changed or gone, or an object's ID changed. A caller may keep such an
    // answer while this stays the same.
    static unsigned long long ObjectLookupGeneration();
    std::shared_ptr<repFuncLib> GetFuncLibByID(const QString& id) const;
    std::shared_ptr<repFuncLib> GetFuncLibByName(const QString& name) const;
    // Releases the library's functions and removes it.
    void DeleteFuncLib(const repFuncLib& library);
    // Unload Function Library: refused (with a warning, answering false)
    // while the work calls the library ("Function library <name> is used by
    // the following:", a line each, then "Function library cannot be
    // unloaded!"): its calls would name nothing, or another library of the
    // same name loaded later. The clipboard lets go, with one notice.
    // Otherwise the library is removed as DeleteFuncLib removes it.
    bool UnloadFuncLib(const repFuncLib& library);
    // A function a library of that name had when it left the model (it was
    // unloaded, or went with the model another application replaced), so
    // that a library of the same name loaded later can be compared with
    // what the calls were made with; null when none is known.
    struct FunctionGone {
        QString name;
        int params = 0;
    };
    const FunctionGone* FunctionThatLeft(const QString& library, int number) const;
    // The type with that ID (last match), else EngineVariant.
    std::shared_ptr<repType> GetAppTypeByID(const QString& id) const;
    // The first type with that name. Otherwise EngineVariant (the model's,
    // or the built-in one when the model holds none), after the warning
    // "Could not find type ..." when `warn` is set and the name is not
    // "EngineVariant" itself. Never nullptr.
    std::shared_ptr<repType> GetAppTypeByName(const QString& name, bool warn) const;
    // GetAppTypeByName with the warning, as the items read from a file find
    // their types.
    TypeLookupOf<repType> TypesByName() const;
    // Refuses (with a warning, answering false) a type that the
    // specification names (a chart variable's type; the warning lists the
    // charts); otherwise it leaves the list. True when it was found in the
    // list. The application's own users are TypeUsers.
    bool DeleteType(const repType& type);
    // Where the type is still used, as "Owner.Property" for properties and
    // "Owner.Method(parameter)" for method parameters of classes, GUI
    // objects and internal objects; empty when nothing uses it.
    QStringList TypeUsers(const repType& type) const;
    // A new item of that element type (internal object, class, type) is
    // numbered above this: the highest number the application's items of
    // that kind have, and the highest the specification names
    // (ChartHooks::HighestNumberNamed), so that no reference left from an
    // item gone passes to the new one.
    int HighestNumberInUse(int elemType) const;

    int Classes() const { return m_classes.Count(); }
    int IntObjects() const { return m_intObjects.Count(); }
    int GUIObjects() const { return m_guiObjects.Count(); }
    int FuncLibs() const { return m_funcLibs.Count(); }
    int AppTypes() const { return m_types.Count(); }
    std::shared_ptr<repClass> Class(int index) const { return m_classes.Item(index); }
    std::shared_ptr<repInternalObject> IntObject(int index) const { return m_intObjects.Item(index); }
    std::shared_ptr<repGUIObject> GUIObject(int index) const { return m_guiObjects.Item(index); }
    std::shared_ptr<repFuncLib> FuncLib(int index) const { return m_funcLibs.Item(index); }
    std::shared_ptr<repType> AppType(int index) const { return m_types.Item(index); }

    std::shared_ptr<clsLayout> Layout() const { return m_layout; }
    void SetLayout(const std::shared_ptr<clsLayout>& layout) { m_layout = layout; }

    // One above the highest type number in use (HighestNumberInUse;
    // EngineVariant has 0). Refused with a warning, giving -1, when the
    // number would pass 999.
    int GetNewTypeID() const;

    // Reads a "Type" element of a description or an extension, the one
    // reader of a type the program takes from a file; null with `error` set
    // when it cannot be read or takes a built-in type's ID, which whatever
    // names the type by its ID would confuse with the built-in one.
    static std::shared_ptr<repType> ReadType(const QDomElement& item, QString& error);

    // Whether a function library of that name may join this application:
    // empty when it may, else why not. "GUIApp" names the GUI application's
    // own functions, and a function term finds its library by name, so two
    // libraries of one name would leave a term calling either. Asked by
    // repFuncLib::LoadLibFromFile, the one path by which a descriptor's
    // library joins (Load Function Library, an extension's libraries).
    QString FuncLibNameRefusal(const QString& name) const;
    // Changes whenever an application's content is replaced or emptied
    // (LoadFromXML, ClearApplication): while it stays, every ID names what
    // it named (deletes are asked of the work's index, and new items take
    // new numbers).
    static unsigned long long ContentChanges();
    // What an item reference names in this application, as a paste
    // compares it with what the copied work named: "GUI object Lamp",
    // "internal object Bell", "class Valve", "type Level", "property
    // Level", "method Fill", "function library Geo", "function Area", the
    // fixed objects by their names; empty when it names nothing here.
    QString Describe(const AppItemRef& ref) const;
    // Describe's words for `owner`'s property (kind Property) or method
    // (kind Method) of that number: "property Level", "method Fill"; empty
    // when it has none.
    static QString DescribeMember(const IAppObject& owner, AppItemKind kind, int number);

    // Reads an application description into a fresh model and, when every
    // item read without fault, puts it in place of this model's content.
    // Returns an error text, empty on success; on error this model is
    // unchanged.
    QString LoadFromXML(const QDomDocument& doc);
    // Puts the content of `other` (a model read on its own, as a GUI
    // application is tried before it is taken) in place of this model's;
    // `other` is emptied, its libraries releasing this model's functions.
    void TakeContent(repApplication& other);
    // Empties the model; libraries release their functions first.
    void ClearApplication();

    // The highest number this model has given an item of that element type
    // (internal object, class, type): every item it held counts, deleted
    // ones included, and so does what its extension file recorded. A new
    // item is numbered above it (HighestNumberInUse), so that a number a
    // saved file may still name is not given again; the extension file
    // keeps it where it is above the numbers of the items it holds.
    int HighestNumberGiven(int elemType) const;
    void NoteNumberGiven(int elemType, int number);

private:
    // The position of the last object of each ID in one object list, as of
    // the list's version and the objects' ID changes it was built at.
    struct ObjectIndex {
        unsigned long long listVersion = ~0ULL;
        unsigned long long idChanges = ~0ULL;
        std::unordered_map<QString, int, TextKeyHash, TextKeyEqual> positions;
    };
    template <class T>
    static std::shared_ptr<T> findByID(const AppItemList<T>& list, ObjectIndex& index, const QString& id);

    QString readDescription(const QDomDocument& doc);
    // The IDs a member of `owner` is named on: the owner's, and for a class
    // each object based on it.
    QStringList memberOwners(const IAppObject& owner) const;
    // The uses of the member of that kind and number on the owner.
    std::vector<AppItemUse> memberUses(const IAppObject& owner, AppItemKind kind, int number) const;
    MemberUsers memberUsers(const IAppObject& owner, AppItemKind kind, int number) const;
    int newMemberNumber(const IAppObject& owner, AppItemKind kind) const;
    bool deleteMember(IAppObject& owner, AppItemKind kind, int number, const QString& name);
    void swapContent(repApplication& other) noexcept;
    void noteIDGiven(int elemType, const QString& id);

    AppItemList<repGUIObject> m_guiObjects{kMaxGUIObjects};
    AppItemList<repInternalObject> m_intObjects{kMaxIntObjects};
    mutable ObjectIndex m_guiIndex;
    mutable ObjectIndex m_intIndex;
    AppItemList<repClass> m_classes{kMaxClasses};
    AppItemList<repFuncLib> m_funcLibs{kMaxFuncLibs};
    AppItemList<repType> m_types{kMaxTypes};
    std::shared_ptr<clsLayout> m_layout;
    std::shared_ptr<repFuncLib> m_guiFuncLib;
    // The functions of the libraries that left, by library name and number.
    QHash<QString, QHash<int, FunctionGone>> m_functionsGone;
    void noteLeaving(const repFuncLib& library);
    // HighestNumberGiven of internal objects, classes and types.
    int m_highestObject = 0;
    int m_highestClass = 0;
    int m_highestType = 0;
};

} // namespace korrin
