#include "model/AppObjectRef.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/Singletons.h"

namespace korrin {

namespace {

repRepository& repository()
{
    return Singletons::Get<repRepository>();
}

// The repository's fixed object; nullptr for FixedObject::None.
std::shared_ptr<IAppObject> fixedObject(FixedObject fixed)
{
    switch (fixed) {
    case FixedObject::User:
        return repository().User();
    case FixedObject::Env:
        return repository().Env();
    case FixedObject::Clock:
        return repository().Clock();
    case FixedObject::None:
        break;
    }
    return nullptr;
}

// The same object, borrowed: the repository holds it.
const IAppObject* fixedObjectPtr(FixedObject fixed)
{
    switch (fixed) {
    case FixedObject::User:
        return repository().User().get();
    case FixedObject::Env:
        return repository().Env().get();
    case FixedObject::Clock:
        return repository().Clock().get();
    case FixedObject::None:
        break;
    }
    return nullptr;
}

} // namespace

const AppObjectRef::Kept& AppObjectRef::refresh() const
{
    Kept& kept = *shared();
    // Ending an application ends its lists, which moves the generation on:
    // while it stays, the application that gave the kept answer still holds
    // it.
    if (kept.generation == repApplication::ObjectLookupGeneration())
        return kept;
    // The application first: the repository makes it on first read, which
    // itself moves the generation on.
    const std::shared_ptr<repApplication>& application = repository().Application();
    const auto object = application->GetAppObjectByID(m_id);
    kept.object = object;
    kept.ptr = object.get();
    kept.generation = repApplication::ObjectLookupGeneration();
    return kept;
}

std::shared_ptr<IAppObject> AppObjectRef::Object() const
{
    // The fixed objects are the repository's own, not the application's.
    if (m_fixed != FixedObject::None)
        return fixedObject(m_fixed);
    return refresh().object.lock();
}

const IAppObject* AppObjectRef::ObjectPtr() const
{
    if (m_fixed != FixedObject::None)
        return fixedObjectPtr(m_fixed);
    return refresh().ptr;
}

} // namespace korrin
