// What the tool holds: the loaded types (at most 50, in load order, each
// with its 1-based position as its ID) and the one function library being
// edited, which exists from its first use.
//
// The owner stays the tool's own: it holds one library being edited and
// the tool's own types (their Type element is laid out differently), not
// an application. Its functions are the shared implemented function over
// those types (repImpFunc).
//
// Documents are read whole before anything changes: ReadXML gives what a
// document holds (its Types, and a new library when it has a
// Function_Library), TakeLoaded adds the types and puts the library in
// place of the held one. Types are only ever appended; names may repeat.
#pragma once

#include "RoutineComposer/repImpFunc.h"

#include "application/AppItemList.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;

namespace korrin::routinecomposer {

class repFuncLib;
class repType;

class repApplication {
public:
    static constexpr int kMaxTypes = 50;

    // What one document holds, read but not yet taken.
    struct Loaded {
        std::vector<std::shared_ptr<repType>> types;
        std::shared_ptr<repFuncLib> library; // null when the document has none
    };

    repApplication();
    ~repApplication();
    repApplication(const repApplication&) = delete;
    repApplication& operator=(const repApplication&) = delete;

    // The library; an empty one is made when there is none.
    std::shared_ptr<repFuncLib> FuncLib();

    // Appends the type and gives it its position as ID; false, with
    // nothing changed, when the list holds kMaxTypes already.
    bool AddAppType(const std::shared_ptr<repType>& type);
    // The last type whose ID is exactly `id`; null when none.
    std::shared_ptr<repType> GetAppTypeByID(const QString& id) const;
    // The first type whose name is exactly `name`; null when none.
    std::shared_ptr<repType> GetAppTypeByName(const QString& name) const;
    int AppTypes() const { return m_types.Count(); }
    // The type at position 1..AppTypes(); null outside.
    std::shared_ptr<repType> AppType(int position) const { return m_types.Item(position); }
    // The types' names in order, as a type box lists them.
    QStringList TypeNames() const;
    // Lookup of the held types by name, as functions resolve their types.
    TypeLookup Lookup() const;

    // Reads a document without changing the model: every child of its
    // first Types element as a type, and, when it has a Function_Library,
    // a new library read from the whole document, whose type names are
    // looked up among the held types and then the document's. Refuses
    // types that would pass kMaxTypes. Returns an error text, empty on
    // success.
    QString ReadXML(const QDomDocument& doc, Loaded& loaded) const;
    // Appends the loaded types, puts a loaded library in place of the held
    // one, and binds the unloaded type names of the library now held.
    void TakeLoaded(Loaded loaded);
    // ReadXML and, on success, TakeLoaded.
    QString LoadFromXML(const QDomDocument& doc);

    // Drops the library and every type.
    void ClearApplication();

private:
    std::shared_ptr<repFuncLib> m_library;
    AppItemList<repType> m_types{kMaxTypes};
};

} // namespace korrin::routinecomposer
