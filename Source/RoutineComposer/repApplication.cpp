/*
 * Holds the types and the one function library being edited, and fills them from descriptor
 * documents in two steps. ReadXML builds everything in separate objects and returns the first
 * error it meets; TakeLoaded then moves the result into the model, so a refused document leaves
 * the model unchanged. Type names in functions are resolved through a TypeLookup, over the held
 * types first and then over the ones just read.
 */
#include "RoutineComposer/repApplication.h"

#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repType.h"

#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin::routinecomposer {

repApplication::repApplication() = default;
repApplication::~repApplication() = default;

std::shared_ptr<repFuncLib> repApplication::FuncLib()
{
    if (!m_library)
        m_library = std::make_shared<repFuncLib>();
    return m_library;
}

bool repApplication::AddAppType(const std::shared_ptr<repType>& type)
{
    if (!type || !m_types.Add(type))
        return false;
    // The position replaces the ID the type was read with, so the third type gets "3" whatever its
    // document said.
    type->SetID(QString::number(m_types.Count()));
    return true;
}

std::shared_ptr<repType> repApplication::GetAppTypeByID(const QString& id) const
{
    return m_types.FindLast([&id](const repType& t) { return t.ID() == id; });
}

std::shared_ptr<repType> repApplication::GetAppTypeByName(const QString& name) const
{
    return m_types.FindFirst([&name](const repType& t) { return t.Name() == name; });
}

QStringList repApplication::TypeNames() const
{
    QStringList names;
    for (const auto& type : m_types)
        names << type->Name();
    return names;
}

TypeLookup repApplication::Lookup() const
{
    // The lookup captures this, so it must not outlive the application object.
    return [this](const QString& name) { return GetAppTypeByName(name); };
}

QString repApplication::ReadXML(const QDomDocument& doc, Loaded& loaded) const
{
    Loaded read;
    int index = 0;
    for (const QDomElement& e : xml::ChildElements(xml::FirstDescendant(doc, QStringLiteral("Types")))) {
        ++index;
        auto type = std::make_shared<repType>();
        if (const QString error = type->LoadXML(e); !error.isEmpty())
            return QStringLiteral("Types item %1: %2").arg(index).arg(error);
        read.types.push_back(std::move(type));
    }
    // With 48 types held, a document with 3 makes 51 and is refused before its library is read.
    if (AppTypes() + static_cast<int>(read.types.size()) > kMaxTypes)
        return QStringLiteral("Its %1 types do not fit beside the %2 loaded: the tool holds at most %3 types.")
            .arg(read.types.size())
            .arg(AppTypes())
            .arg(kMaxTypes);

    if (xml::HasDescendant(doc, QStringLiteral("Function_Library"))) {
        // The document's own types come after the held ones, as they will
        // stand once taken.
        const TypeLookup lookup = [this, &read](const QString& name) -> std::shared_ptr<repType> {
            // A held type wins over a new one of the same name, as it will in GetAppTypeByName
            // once the new ones are appended.
            if (auto held = GetAppTypeByName(name))
                return held;
            for (const auto& type : read.types)
                if (type->Name() == name)
                    return type;
            return nullptr;
        };
        auto library = std::make_shared<repFuncLib>();
        if (const QString error = library->LoadFromXML(doc, lookup); !error.isEmpty())
            return error;
        read.library = std::move(library);
    }
    loaded = std::move(read);
    return QString();
}

void repApplication::TakeLoaded(Loaded loaded)
{
    // The result is not looked at: ReadXML checked the room, so no types may be added between the
    // two calls.
    for (auto& type : loaded.types)
        AddAppType(type);
    if (loaded.library)
        m_library = std::move(loaded.library);
    // Runs for a library that stays as well, so a document with types only can bind names still
    // open in it.
    if (m_library)
        m_library->ResolveTypes(Lookup());
}

QString repApplication::LoadFromXML(const QDomDocument& doc)
{
    Loaded loaded;
    const QString error = ReadXML(doc, loaded);
    if (error.isEmpty())
        TakeLoaded(std::move(loaded));
    return error;
}

void repApplication::ClearApplication()
{
    if (m_library)
        m_library->Clean();
    m_library.reset();
    m_types.Clear();
}

} // namespace korrin::routinecomposer
