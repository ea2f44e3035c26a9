/*
 * Keeps a library's ordered functions, hands out their numbers and converts the library from and
 * to its descriptor element. Successful adds and removals pass the function's ID to noteGiven,
 * whose running maximum lets NewFunctionID avoid numbers that removed functions had. SaveXML
 * records that maximum when the held IDs alone would not show it, and LoadFromXML takes it back.
 * Positions are 1-based, and a search index of 0 means not found.
 */
#include "RoutineComposer/repFuncLib.h"

#include "XmlUtil.h"

#include <QDomDocument>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace korrin::routinecomposer {

QString FileNamePart(const QString& path)
{
    // Without a separator both searches give -1, and the cut at 0 keeps the whole text;
    // "build/GeoLib.so" gives "GeoLib.so".
    const auto cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool repFuncLib::AddImpFunc(const std::shared_ptr<repImpFunc>& function)
{
    if (!function || !m_functions.Add(function))
        return false;
    // The lock gives null while no shared_ptr owns this library, and the function would then have
    // no link back.
    function->SetFuncLib(weak_from_this().lock());
    noteGiven(function->ID());
    return true;
}

void repFuncLib::noteGiven(int id)
{
    // Numbers outside 1 to 32767 are passed by; a larger one would push NewFunctionID into its
    // search for gaps.
    if (id > 0 && id <= std::numeric_limits<qint16>::max())
        m_highestGiven = std::max(m_highestGiven, id);
}

void repFuncLib::DeleteFunc(const repImpFunc& function)
{
    const int id = function.ID();
    // Matched by ID, not by object, so a copy with the same ID removes the held function.
    const int position = m_functions.FirstIndex([id](const repImpFunc& f) { return f.ID() == id; });
    if (position > 0)
        noteGiven(id);
    m_functions.RemoveAt(position);
}

bool repFuncLib::RemoveFuncAt(int position)
{
    if (const auto function = m_functions.Item(position))
        noteGiven(function->ID());
    return m_functions.RemoveAt(position);
}

std::shared_ptr<repImpFunc> repFuncLib::GetImpFuncByID(int id) const
{
    return m_functions.FindLast([id](const repImpFunc& f) { return f.ID() == id; });
}

int repFuncLib::GetFuncIndxByName(const QString& name) const
{
    const int index = m_functions.LastIndex([&name](const repImpFunc& f) { return f.Name() == name; });
    return index > 0 ? index : 1;
}

std::shared_ptr<repImpFunc> repFuncLib::OtherNamed(const QString& name, const repImpFunc* besides) const
{
    // Compares addresses, so a function can be left out of the check of its own name; a null
    // besides leaves out none.
    return m_functions.FindLast([&](const repImpFunc& f) { return &f != besides && f.Name() == name; });
}

int repFuncLib::NewFunctionID() const
{
    int highest = m_highestGiven;
    std::set<int> used;
    for (const auto& f : m_functions) {
        highest = std::max(highest, f->ID());
        used.insert(f->ID());
    }
    // With IDs 1, 2 and 5 held and 7 once given, the new ID is 8.
    if (highest < std::numeric_limits<qint16>::max())
        return highest + 1;
    // Once 32767 is reached, gaps are filled: held IDs 1, 2 and 32767 give 3. At most 50 IDs are
    // held, so the search ends by 51, and here a removed function's number can come back.
    int id = 1;
    while (used.count(id) > 0)
        ++id;
    return id;
}

QString repFuncLib::LoadFromXML(const QDomDocument& doc, const TypeLookup& lookup)
{
    // Only presence is checked, so an empty element passes. An error further down leaves this
    // library partly filled; ReadXML then drops it.
    for (const char* required : {"LibName", "PathName", "ModuleName"})
        if (!xml::HasDescendant(doc, QLatin1String(required)))
            return QStringLiteral("the element \"%1\" is missing.").arg(QLatin1String(required));
    m_name = xml::DescendantText(doc, QStringLiteral("LibName"));
    m_pathName = xml::DescendantText(doc, QStringLiteral("PathName"));
    m_moduleName = xml::DescendantText(doc, QStringLiteral("ModuleName"));

    int index = 0;
    for (const QDomElement& e : xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions")))) {
        ++index;
        if (ImpFuncs() >= kMaxFunctions)
            return QStringLiteral("Implemented_Functions holds more than %1 functions; a library holds at most %1.")
                .arg(kMaxFunctions);
        auto function = std::make_shared<repImpFunc>();
        if (const QString error = function->LoadXML(e, lookup); !error.isEmpty())
            return QStringLiteral("Implemented_Functions item %1: %2").arg(index).arg(error);
        // A call names its function by name, a function term by ID: either
        // held twice would call one function for the other.
        const int sameID = m_functions.FirstIndex([&](const repImpFunc& f) { return f.ID() == function->ID(); });
        // The index found is also the item number in the document, since each earlier item was
        // added in turn.
        if (sameID > 0)
            return QStringLiteral("Implemented_Functions item %1: the function ID %2 is held by item %3 too.")
                .arg(index)
                .arg(function->ID())
                .arg(sameID);
        const int sameName = m_functions.FirstIndex([&](const repImpFunc& f) { return f.Name() == function->Name(); });
        if (sameName > 0)
            return QStringLiteral("Implemented_Functions item %1: the function name \"%2\" is held by item %3 too.")
                .arg(index)
                .arg(function->Name())
                .arg(sameName);
        AddImpFunc(function);
    }
    // The number the descriptor records as given; a value that is no
    // number is passed by.
    if (const std::optional<int> given =
            xml::ParseInt(doc.documentElement().attribute(QStringLiteral("HighestFunctionNumber")).trimmed()))
        noteGiven(*given);
    return QString();
}

QDomElement repFuncLib::SaveXML(QDomDocument& doc, const QString& pathName) const
{
    QDomElement library = doc.createElement(QStringLiteral("Function_Library"));
    int held = 0;
    for (const auto& function : m_functions)
        held = std::max(held, function->ID());
    // With functions 1 to 3 held and 5 once given, 5 is written. When the highest held ID is
    // itself the maximum, loading finds it again from the functions.
    if (m_highestGiven > held)
        library.setAttribute(QStringLiteral("HighestFunctionNumber"), m_highestGiven);
    xml::AppendText(doc, library, QStringLiteral("LibName"), m_name);
    QDomElement functions = doc.createElement(QStringLiteral("Implemented_Functions"));
    library.appendChild(functions);
    for (const auto& function : m_functions)
        functions.appendChild(function->SaveXML(doc));
    QDomElement sources = doc.createElement(QStringLiteral("Source_Files"));
    library.appendChild(sources);
    xml::AppendText(doc, sources, QStringLiteral("PathName"), FileNamePart(pathName));
    xml::AppendText(doc, sources, QStringLiteral("ModuleName"), ModuleClass());
    return library;
}

void repFuncLib::ResolveTypes(const TypeLookup& lookup)
{
    for (const auto& function : m_functions)
        function->ResolveTypes(lookup);
}

} // namespace korrin::routinecomposer
