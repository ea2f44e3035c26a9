#include "application/repApplication.h"

#include "application/clsLayout.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/repUser.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QHash>

namespace korrin {

namespace {

const QString kApplicationMsgTitle = QStringLiteral("Korrin");

bool refuseFull(const QString& what, int capacity)
{
    Prompts::Warning(QStringLiteral("The application holds at most %1 %2.").arg(capacity).arg(what), kApplicationMsgTitle);
    return false;
}

template <class T>
int idIndex(const AppItemList<T>& list, const QString& id)
{
    return list.FirstIndex([&id](const T& item) { return item.ID() == id; });
}

// Refuses, with a warning listing them, the deletion of an item that
// `users` still use: "<kind> <name> is used by the following:", a line
// each, then "<kind> cannot be deleted!". False when there are none.
bool refuseUsed(const QString& kind, const QString& name, const QStringList& users)
{
    if (users.isEmpty())
        return false;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("%1 %2 is used by the following:").arg(kind, name) + lineBreak;
    for (const QString& user : users)
        text += user + lineBreak;
    text += lineBreak + kind + QStringLiteral(" cannot be deleted!");
    Prompts::Warning(text, kApplicationMsgTitle);
    return true;
}

} // namespace

repApplication::repApplication() = default;
repApplication::~repApplication() = default;

bool repApplication::AddGUIObject(const std::shared_ptr<repGUIObject>& object)
{
    if (m_guiObjects.IsFull())
        return refuseFull(QStringLiteral("GUI objects"), kMaxGUIObjects);
    return object && m_guiObjects.Add(object);
}

bool repApplication::AddIntObject(const std::shared_ptr<repInternalObject>& object)
{
    if (m_intObjects.IsFull())
        return refuseFull(QStringLiteral("internal objects"), kMaxIntObjects);
    return object && m_intObjects.Add(object);
}

bool repApplication::AddClass(const std::shared_ptr<repClass>& cls)
{
    if (m_classes.IsFull())
        return refuseFull(QStringLiteral("classes"), kMaxClasses);
    return cls && m_classes.Add(cls);
}

std::shared_ptr<repType> repApplication::ReadType(const QDomElement& item, QString& error)
{
    auto type = std::make_shared<repType>();
    error = type->LoadXML(item);
    if (!error.isEmpty())
        return nullptr;
    if (const std::shared_ptr<repType> builtIn = repType::BuiltInOfID(type->ID())) {
        error = QStringLiteral("the type ID %1 is the ID of the built-in type %2.")
                    .arg(repRepository::RevRepIndex(elem_type::kType, type->ID()))
                    .arg(builtIn->Name());
        return nullptr;
    }
    return type;
}

QString repApplication::FuncLibNameRefusal(const QString& name) const
{
    if (name == repFuncLib::GuiAppName())
        return QStringLiteral("A function library may not be named \"%1\": that name stands for the GUI "
                              "application's own functions.")
            .arg(name);
    if (const std::shared_ptr<repFuncLib> held = GetFuncLibByName(name)) {
        const QString from = held->XMLFile();
        return QStringLiteral("A function library named \"%1\" is loaded already%2.")
            .arg(name, from.isEmpty() ? QString()
                                      : QStringLiteral(" (from \"%1\")").arg(QDir::toNativeSeparators(from)));
    }
    return QString();
}

bool repApplication::AddFuncLib(const std::shared_ptr<repFuncLib>& library)
{
    if (!library)
        return false;
    if (m_funcLibs.IsFull())
        return refuseFull(QStringLiteral("function libraries"), kMaxFuncLibs);
    // One above the highest number in use, so that a library added after a
    // removal never repeats the ID of a library still in the list.
    int n = 0;
    for (const auto& lib : m_funcLibs)
        n = std::max(n, repRepository::RevRepIndex(elem_type::kFunctionLibrary, lib->ID()));
    ++n;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new function library can be added: library numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         kApplicationMsgTitle);
        return false;
    }
    library->SetID(repRepository::RepIndex(elem_type::kFunctionLibrary, n));
    return m_funcLibs.Add(library);
}

bool repApplication::AddAppType(const std::shared_ptr<repType>& type)
{
    if (m_types.IsFull())
        return refuseFull(QStringLiteral("types"), kMaxTypes);
    return type && m_types.Add(type);
}

template <class T>
std::shared_ptr<T> repApplication::findByID(const AppItemList<T>& list, ObjectIndex& index, const QString& id)
{
    if (index.listVersion != list.Version() || index.idChanges != repAppObjectBase::IDChanges()) {
        index.positions.clear();
        for (int i = 1; i <= list.Count(); ++i) {
            if (const auto item = list.Item(i))
                index.positions[item->ID()] = i;
        }
        index.listVersion = list.Version();
        index.idChanges = repAppObjectBase::IDChanges();
    }
    const auto it = index.positions.find(id);
    if (it == index.positions.end())
        return nullptr;
    auto item = list.Item(it->second);
    if (item && item->ID() == id)
        return item;
    return list.FindLast([&id](const T& o) { return o.ID() == id; });
}

std::shared_ptr<repGUIObject> repApplication::GetGuiObjectByID(const QString& id) const
{
    return findByID(m_guiObjects, m_guiIndex, id);
}

std::shared_ptr<repInternalObject> repApplication::GetIntObjectByID(const QString& id) const
{
    return findByID(m_intObjects, m_intIndex, id);
}

std::shared_ptr<repClass> repApplication::GetClassByID(const QString& id) const
{
    return m_classes.FindLast([&id](const repClass& c) { return c.ID() == id; });
}

std::shared_ptr<repClass> repApplication::GetClassByName(const QString& name) const
{
    return m_classes.FindLast([&name](const repClass& c) { return c.Name() == name; });
}

bool repApplication::DeleteIntObj(const repInternalObject& object)
{
    if (object.IntObjects() > 0) {
        Prompts::Warning(QStringLiteral("Objects that contain other objects cannot be removed!"), kApplicationMsgTitle);
        return false;
    }
    // A reference the object leaves would name nothing, or the next new
    // object that took its ID.
    if (refuseUsed(QStringLiteral("Object"), object.strName(), ChartHooks::Get().ItemUsers(object.ID())))
        return false;
    if (const auto owner = object.OwnerObject())
        owner->DeleteIntObj(object);
    return m_intObjects.RemoveAt(idIndex(m_intObjects, object.ID()));
}

bool repApplication::DeleteClass(const repClass& cls)
{
    if (refuseUsed(QStringLiteral("Class"), cls.strName(), ChartHooks::Get().ItemUsers(cls.ID())))
        return false;
    return m_classes.RemoveAt(idIndex(m_classes, cls.ID()));
}

std::shared_ptr<IAppObject> repApplication::GetAppObjectByID(const QString& id) const
{
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsClock(id))
        return repository.Clock();
    if (repository.IsUser(id))
        return repository.User();
    if (repository.IsEnv(id))
        return repository.Env();
    if (auto gui = GetGuiObjectByID(id))
        return gui;
    if (auto internal = GetIntObjectByID(id))
        return internal;
    return nullptr;
}

unsigned long long repApplication::ObjectLookupGeneration()
{
    // Both counts only grow, so their sum changes whenever either does.
    return ItemListChanges::Count() + repAppObjectBase::IDChanges();
}

std::shared_ptr<repFuncLib> repApplication::GetFuncLibByID(const QString& id) const
{
    return m_funcLibs.FindLast([&id](const repFuncLib& l) { return l.ID() == id; });
}

std::shared_ptr<repFuncLib> repApplication::GetFuncLibByName(const QString& name) const
{
    return m_funcLibs.FindLast([&name](const repFuncLib& l) { return l.Name() == name; });
}

void repApplication::DeleteFuncLib(const repFuncLib& library)
{
    const int index = idIndex(m_funcLibs, library.ID());
    if (index == 0)
        return;
    const std::shared_ptr<repFuncLib> removed = m_funcLibs.Item(index);
    removed->Clean();
    m_funcLibs.RemoveAt(index);
    if (m_guiFuncLib == removed)
        m_guiFuncLib.reset();
}

std::shared_ptr<repType> repApplication::GetAppTypeByID(const QString& id) const
{
    if (auto type = m_types.FindLast([&id](const repType& t) { return t.ID() == id; }))
        return type;
    return GetAppTypeByName(QStringLiteral("EngineVariant"), true);
}

std::shared_ptr<repType> repApplication::GetAppTypeByName(const QString& name, bool warn) const
{
    if (auto type = m_types.FindFirst([&name](const repType& t) { return t.Name() == name; }))
        return type;
    const QString engineVariant = QStringLiteral("EngineVariant");
    if (name != engineVariant && warn) {
        Prompts::Warning(QStringLiteral("Could not find type ") + name + QStringLiteral("!\r\n")
                             + QStringLiteral("Replaced the type with the default EngineVariant type."),
                         kApplicationMsgTitle);
    }
    if (auto type = m_types.FindFirst([&engineVariant](const repType& t) { return t.Name() == engineVariant; }))
        return type;
    return repType::BuiltInEngineVariant();
}

TypeLookupOf<repType> repApplication::TypesByName() const
{
    return [this](const QString& name) { return GetAppTypeByName(name, true); };
}

bool repApplication::DeleteType(const repType& type)
{
    if (refuseUsed(QStringLiteral("Type"), type.Name(), ChartHooks::Get().ItemUsers(type.ID())))
        return false;
    return m_types.RemoveAt(idIndex(m_types, type.ID()));
}

QStringList repApplication::TypeUsers(const repType& type) const
{
    QStringList users;
    const auto uses = [&type](const std::shared_ptr<repType>& used) { return used && used->ID() == type.ID(); };
    const auto scan = [&](const IAppObject& owner) {
        for (int p = 1; p <= owner.AppProperties(); ++p)
            if (const auto property = owner.AppProperty(p); property && uses(property->AppType()))
                users << owner.strName() + QLatin1Char('.') + property->Name();
        for (int m = 1; m <= owner.AppMethods(); ++m) {
            const auto method = owner.AppMethod(m);
            if (!method)
                continue;
            for (int i = 1; i <= method->Params(); ++i)
                if (uses(method->ParamType(i)))
                    users << QStringLiteral("%1.%2(%3)").arg(owner.strName(), method->Name(), method->ParamName(i));
        }
    };
    for (const auto& cls : m_classes)
        scan(*cls);
    for (const auto& object : m_guiObjects)
        scan(*object);
    for (const auto& object : m_intObjects)
        scan(*object);
    return users;
}

int repApplication::HighestNumberInUse(int elemType) const
{
    int n = ChartHooks::Get().HighestNumberNamed(elemType);
    const auto scan = [&n, elemType](const auto& list) {
        for (const auto& item : list)
            n = std::max(n, repRepository::RevRepIndex(elemType, item->ID()));
    };
    if (elemType == elem_type::kInternalObject)
        scan(m_intObjects);
    else if (elemType == elem_type::kClass)
        scan(m_classes);
    else if (elemType == elem_type::kType)
        scan(m_types);
    return n;
}

int repApplication::GetNewTypeID() const
{
    const int n = HighestNumberInUse(elem_type::kType) + 1;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new type can be made: type numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         kApplicationMsgTitle);
        return -1;
    }
    return n;
}

void repApplication::ClearApplication()
{
    m_classes.Clear();
    m_guiObjects.Clear();
    m_intObjects.Clear();
    for (const auto& lib : m_funcLibs)
        lib->Clean();
    m_funcLibs.Clear();
    m_types.Clear();
    m_layout.reset();
    m_guiFuncLib.reset();
}

void repApplication::swapContent(repApplication& other) noexcept
{
    m_guiObjects.Swap(other.m_guiObjects);
    m_intObjects.Swap(other.m_intObjects);
    m_classes.Swap(other.m_classes);
    m_funcLibs.Swap(other.m_funcLibs);
    m_types.Swap(other.m_types);
    m_layout.swap(other.m_layout);
    m_guiFuncLib.swap(other.m_guiFuncLib);
}

QString repApplication::LoadFromXML(const QDomDocument& doc)
{
    // Only a description is read: the sections are found anywhere in the
    // document, so another kind of file would be taken as an application
    // without objects.
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return QStringLiteral("The application description could not be read. The document is empty.");
    if (root.tagName() != QLatin1String("Application"))
        return QStringLiteral("The application description could not be read. The root element is \"%1\", not "
                              "\"Application\".")
            .arg(root.tagName());
    repApplication fresh;
    const QString error = fresh.readDescription(doc);
    if (!error.isEmpty())
        return QStringLiteral("The application description could not be read. ") + error;
    swapContent(fresh);
    // `fresh` now holds the previous content; its libraries release their
    // functions as the model is cleared.
    fresh.ClearApplication();
    return QString();
}

QString repApplication::readDescription(const QDomDocument& doc)
{
    // Reads every child element of the first element named `section` as
    // one item; `readItem` returns an error text and sets the ID of the
    // item it read, which no other item of the section may hold: the
    // program finds items by their IDs.
    auto readSection = [&doc](const QString& section, int capacity, const QString& what,
                              const auto& readItem) -> QString {
        const QDomElement e = xml::FirstDescendant(doc, section);
        if (e.isNull())
            return QString();
        const std::vector<QDomElement> items = xml::ChildElements(e);
        if (static_cast<int>(items.size()) > capacity)
            return QStringLiteral("%1 holds %2 items; the application holds at most %3 %4.")
                .arg(section)
                .arg(items.size())
                .arg(capacity)
                .arg(what);
        QHash<QString, int> held;
        int index = 0;
        for (const QDomElement& item : items) {
            ++index;
            QString id;
            const QString error = readItem(item, id);
            if (!error.isEmpty())
                return QStringLiteral("%1 item %2: %3").arg(section).arg(index).arg(error);
            if (const auto other = held.constFind(id); other != held.cend()) {
                // Named as the file writes it.
                const QString written = item.firstChildElement(QStringLiteral("ID")).text().trimmed();
                return QStringLiteral("%1 item %2: the ID %3 is held by item %4 too.")
                    .arg(section)
                    .arg(index)
                    .arg(written.isEmpty() ? id : written)
                    .arg(other.value());
            }
            held.insert(id, index);
        }
        return QString();
    };

    // Types first, then EngineVariant after them, then classes: properties
    // name their types and objects their classes.
    QString error = readSection(QStringLiteral("Types"), kMaxTypes - 1, QStringLiteral("types besides EngineVariant"),
                                [this](const QDomElement& item, QString& id) {
                                    QString e;
                                    if (const std::shared_ptr<repType> type = ReadType(item, e)) {
                                        id = type->ID();
                                        m_types.Add(type);
                                    }
                                    return e;
                                });
    if (!error.isEmpty())
        return error;
    m_types.Add(repType::BuiltInEngineVariant());

    error = readSection(QStringLiteral("Classes"), kMaxClasses, QStringLiteral("classes"),
                        [this](const QDomElement& item, QString& id) {
                            auto cls = std::make_shared<repClass>();
                            QString e = cls->LoadXML(item, *this);
                            id = cls->ID();
                            if (e.isEmpty())
                                m_classes.Add(cls);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    error = readSection(QStringLiteral("GUI_Objects"), kMaxGUIObjects, QStringLiteral("GUI objects"),
                        [this](const QDomElement& item, QString& id) {
                            auto object = std::make_shared<repGUIObject>();
                            QString e = object->LoadXML(item, *this);
                            id = object->ID();
                            if (e.isEmpty())
                                m_guiObjects.Add(object);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    error = readSection(QStringLiteral("Internal_Objects"), kMaxIntObjects, QStringLiteral("internal objects"),
                        [this](const QDomElement& item, QString& id) {
                            auto object = std::make_shared<repInternalObject>();
                            QString e = object->LoadXML(item, *this);
                            id = object->ID();
                            if (e.isEmpty())
                                m_intObjects.Add(object);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    if (!xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions")).isNull()) {
        auto library = std::make_shared<repFuncLib>();
        library->SetName(repFuncLib::GuiAppName());
        AddFuncLib(library);
        m_guiFuncLib = library;
        error = readSection(QStringLiteral("Implemented_Functions"), repFuncLib::kMaxFunctions,
                            QStringLiteral("functions in the library GUIApp"),
                            [this, &library](const QDomElement& item, QString& id) {
                                auto function = std::make_shared<repImpFunc>();
                                QString e = function->LoadXML(item, TypesByName(), ImpFuncElement::Rules{});
                                id = QString::number(function->ID());
                                if (e.isEmpty())
                                    library->AddImpFunc(function);
                                return e;
                            });
        if (!error.isEmpty())
            return error;
    }

    if (const QDomElement e = xml::FirstDescendant(doc, QStringLiteral("AppLayout")); !e.isNull()) {
        auto layout = std::make_shared<clsLayout>();
        const QString layoutError = layout->LoadXML(e);
        if (!layoutError.isEmpty())
            return QStringLiteral("AppLayout: ") + layoutError;
        m_layout = std::move(layout);
    }
    return QString();
}

} // namespace korrin
