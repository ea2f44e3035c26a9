// The edited function library: its name, the library file and class its
// descriptor last named, and its functions (at most 50), 1-based in list
// order. It is written as the function-library descriptor, the file Korrin
// and PanelComposer read (document element Function_Library).
//
// The tool allows 50 functions; Korrin's reader takes at most
// korrin::repFuncLib::kMaxFunctions, which the save warns about.
#pragma once

#include "RoutineComposer/repImpFunc.h"

#include "application/AppItemList.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin::routinecomposer {

class repFuncLib : public std::enable_shared_from_this<repFuncLib> {
public:
    static constexpr int kMaxFunctions = 50;
    // The class of every library plug-in, which the descriptor names.
    static QString ModuleClass() { return QStringLiteral("clsFuncs"); }

    // The library's identifier; the tool neither sets nor writes it.
    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    // The library name, written as LibName.
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    // PathName and ModuleName as the descriptor last read gave them.
    QString PathName() const { return m_pathName; }
    QString ModuleName() const { return m_moduleName; }

    // Appends the function and makes this library its library (the
    // library must be held by a shared_ptr). False, with nothing changed,
    // when the library holds kMaxFunctions already.
    bool AddImpFunc(const std::shared_ptr<repImpFunc>& function);
    // Removes the first function whose ID is `function`'s and moves the
    // later ones down; nothing when no function has that ID.
    void DeleteFunc(const repImpFunc& function);
    // Removes the function at position 1..ImpFuncs(); false outside.
    bool RemoveFuncAt(int position);
    // The last function with that ID; null when none has it.
    std::shared_ptr<repImpFunc> GetImpFuncByID(int id) const;
    // The position of the last function of that exact name; 1 when none.
    int GetFuncIndxByName(const QString& name) const;
    // A function other than `besides` that is called by `name` (the call
    // text names a function by its exported name, exactly); null when none.
    std::shared_ptr<repImpFunc> OtherNamed(const QString& name, const repImpFunc* besides) const;
    int ImpFuncs() const { return m_functions.Count(); }
    // The function at position 1..ImpFuncs(); null outside.
    std::shared_ptr<repImpFunc> ImpFunc(int position) const { return m_functions.Item(position); }
    // The ID a new function takes: one above the highest held or given
    // (1 in a new library), or the lowest free positive number when that
    // would pass the 16-bit range.
    int NewFunctionID() const;

    // Reads a descriptor into this library (a fresh one): LibName,
    // PathName and ModuleName (each required, the first anywhere in the
    // document) and every function of Implemented_Functions (optional);
    // two functions of one ID or one exported name are refused. Types are
    // looked up with `lookup`. Returns an error text, empty on success.
    QString LoadFromXML(const QDomDocument& doc, const TypeLookup& lookup);
    // The Function_Library element, not attached: LibName,
    // Implemented_Functions, then Source_Files with `pathName` (taken after
    // its last "/" or "\") and the module "clsFuncs".
    QDomElement SaveXML(QDomDocument& doc, const QString& pathName) const;

    // Binds the functions' unloaded type names that `lookup` now finds.
    void ResolveTypes(const TypeLookup& lookup);

    // Releases every function.
    void Clean()
    {
        m_functions.Clear();
        m_highestGiven = 0;
    }

private:
    QString m_id;
    QString m_name;
    QString m_pathName;
    QString m_moduleName;
    AppItemList<repImpFunc> m_functions{kMaxFunctions};
    // The highest ID the library has given a function: each function held
    // counts, and each one removed, and what the descriptor read recorded.
    // Korrin's function terms call a function by its number, so a number a
    // function had is not given to a new one: the descriptor keeps it (an
    // attribute of its root, which the readers pass by) where it is above
    // the IDs of the functions it holds.
    int m_highestGiven = 0;
    void noteGiven(int id);
};

// The file name part of a path: the text after its last "/" or "\".
QString FileNamePart(const QString& path);

} // namespace korrin::routinecomposer
