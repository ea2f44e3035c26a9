/*
 * Routes each operation on an application object to whoever shows it or keeps its value.
 * destination() classifies the object first, and the highlight, write, read and position methods
 * switch on its answer. Reads run through readValue(), which hands back a pointer into the model
 * where it can and otherwise fetches a copy. The one piece of state is the static s_tried, shared
 * by all instances: while it is set, GetObjValue() answers with the tried value for the matching
 * property and KeptValue() gives null.
 */
#include "application/utlAppMgrUtils.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repProperty.h"
#include "application/repInternalObject.h"
#include "model/repRepository.h"
#include "application/ObjectMapHooks.h"
#include "application/mgrClockMgr.h"
#include "NumberText.h"

#include <algorithm>
#include <utility>

namespace korrin {

utlAppMgrUtils::Destination utlAppMgrUtils::destination(const IAppObject& obj)
{
    // A model object tells what its ID names as it worked it out when the
    // ID was set; any other's ID is asked as the interface gives it.
    if (const repAppObjectBase* model = obj.ModelObject()) {
        switch (model->KindOfID()) {
        case repAppObjectBase::IDKind::Clock:
            return Destination::Clock;
        case repAppObjectBase::IDKind::Gui:
            return Destination::Gui;
        // Other does not yet mean nowhere: it leaves the switch for the internal-object test
        // below.
        case repAppObjectBase::IDKind::Other:
            break;
        }
    } else {
        const QString id = obj.ID();
        if (repRepository::IsClock(id))
            return Destination::Clock;
        if (repRepository::ElemType(id) == elem_type::kGuiObject)
            return Destination::Gui;
    }
    // Reached only when the ID named neither the clock nor a panel object, so the ID outranks the
    // class of the object. The reference casts to repInternalObject in the other methods rely on
    // this test: once Internal is returned they cannot throw.
    if (dynamic_cast<const repInternalObject*>(&obj))
        return Destination::Internal;
    return Destination::None;
}

void utlAppMgrUtils::HighlightObject(IAppObject& obj)
{
    switch (destination(obj)) {
    case Destination::Gui:
        Singletons::Get<mgrGuiMgr>().HighlightObject(obj);
        break;
    case Destination::Internal:
        // The object map draws the object by this flag.
        dynamic_cast<repInternalObject&>(obj).SetHighlighted(true);
        // The flag has to be set before this call, so that a map redrawn by it shows the new
        // state.
        ObjectMapHooks::Get().MapUpdated();
        break;
    case Destination::Clock:
        Singletons::Get<mgrClockMgr>().HighlightClock();
        break;
    case Destination::None:
        break;
    }
}

void utlAppMgrUtils::ClearObject(IAppObject& obj)
{
    switch (destination(obj)) {
    case Destination::Gui:
        Singletons::Get<mgrGuiMgr>().ClearObject(obj);
        break;
    case Destination::Internal:
        dynamic_cast<repInternalObject&>(obj).SetHighlighted(false);
        ObjectMapHooks::Get().MapUpdated();
        break;
    case Destination::Clock:
        Singletons::Get<mgrClockMgr>().ClearClock();
        break;
    case Destination::None:
        break;
    }
}

void utlAppMgrUtils::SetObjValue(IAppObject& obj, const repProperty& prop, const QString& value)
{
    switch (destination(obj)) {
    case Destination::Clock:
        // The test asks whether a number was parsed, not whether it is nonzero, so the text 0 sets
        // the time to 0.
        if (const auto time = contract::ParseInteger32(value.toStdString()))
            Singletons::Get<mgrClockMgr>().SetTime(*time);
        break;
    case Destination::Gui:
        Singletons::Get<mgrGuiMgr>().SetGUIObject(obj, prop, value);
        break;
    case Destination::Internal:
        dynamic_cast<repInternalObject&>(obj).SetPropertyValue(prop, value);
        ObjectMapHooks::Get().MapUpdated();
        break;
    case Destination::None:
        break;
    }
}

const utlAppMgrUtils::TriedValue* utlAppMgrUtils::s_tried = nullptr;

utlAppMgrUtils::TriedValue::TriedValue(const IAppObject& obj, const repProperty& prop, QString value)
    : m_object(&obj)
    , m_propertyID(prop.ID())
    , m_value(std::move(value))
    , m_previous(s_tried)
{
    // Published last, when the members are filled. The old pointer is kept in m_previous, so tried
    // values nest like a stack and must end in the reverse order of their making.
    s_tried = this;
}

utlAppMgrUtils::TriedValue::~TriedValue()
{
    s_tried = m_previous;
}

bool utlAppMgrUtils::TriedValue::concerns(const IAppObject& obj, const repProperty& prop) const
{
    // Cheapest test first: the property number, then the object's address, and the ID text only
    // when those leave the question open.
    if (prop.ID() != m_propertyID)
        return false;
    if (&obj == m_object)
        return true;
    // Another object with the tried one's ID: the model's objects compare
    // their IDs in place, without copying either.
    const repAppObjectBase* model = obj.ModelObject();
    const repAppObjectBase* tried = m_object->ModelObject();
    if (model && tried)
        return model->IDText() == tried->IDText();
    return obj.ID() == m_object->ID();
}

QString utlAppMgrUtils::GetObjValue(const IAppObject& obj, const repProperty& prop)
{
    // Only the innermost tried value is asked; one it replaced is not looked up through
    // m_previous.
    if (s_tried && s_tried->concerns(obj, prop))
        return s_tried->m_value;
    const repAppObjectBase* model = nullptr;
    QString read;
    if (const QString* kept = readValue(obj, prop, model, &read))
        return *kept;
    return read;
}

const QString* utlAppMgrUtils::KeptValue(const IAppObject& obj, const repProperty& prop,
                                         const repAppObjectBase*& model)
{
    model = nullptr;
    // Holds for every property, not just the tried one: the caller gets null and has to use
    // GetObjValue().
    if (s_tried)
        return nullptr;
    // No place for a read value is passed, so for the clock or a value the panel owns nothing is
    // fetched.
    return readValue(obj, prop, model, nullptr);
}

const QString* utlAppMgrUtils::readValue(const IAppObject& obj, const repProperty& prop,
                                         const repAppObjectBase*& model, QString* read)
{
    // Static because its address is returned and must stay valid after the call.
    static const QString none;
    model = nullptr;
    switch (destination(obj)) {
    case Destination::Clock:
        if (read)
            *read = QString::number(Singletons::Get<mgrClockMgr>().Time());
        return nullptr;
    case Destination::Gui: {
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        if (const QString* kept = gui.KeptGUIValue(obj, prop)) {
            model = obj.ModelObject();
            return kept;
        }
        if (read)
            *read = gui.GetGUIValue(obj, prop);
        return nullptr;
    }
    case Destination::Internal:
        model = dynamic_cast<const repInternalObject&>(obj).ModelObject();
        return &model->KeptPropertyValue(prop);
    case Destination::None:
        break;
    }
    return &none;
}

void utlAppMgrUtils::GetObjPosition(const IAppObject& obj, qint16& top, qint16& left)
{
    top = 0;
    left = 0;
    switch (destination(obj)) {
    case Destination::Gui:
        Singletons::Get<mgrGuiMgr>().GetGUIPosition(obj, top, left);
        break;
    case Destination::Clock: {
        int clockTop = 0;
        int clockLeft = 0;
        Singletons::Get<mgrClockMgr>().GetClockPosition(clockTop, clockLeft);
        // Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
        top = static_cast<qint16>(std::clamp(clockTop, -32768, 32767));
        left = static_cast<qint16>(std::clamp(clockLeft, -32768, 32767));
        break;
    }
    case Destination::Internal:
        if (const auto* internal = dynamic_cast<const repInternalObject*>(&obj)) {
            int mapTop = 0;
            int mapLeft = 0;
            ObjectMapHooks::Get().ObjectPosition(*internal, mapTop, mapLeft);
            top = static_cast<qint16>(std::clamp(mapTop, -32768, 32767));
            left = static_cast<qint16>(std::clamp(mapLeft, -32768, 32767));
        }
        break;
    case Destination::None:
        break;
    }
}

} // namespace korrin
