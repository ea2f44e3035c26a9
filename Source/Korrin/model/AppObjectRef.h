// An application object named by its ID, as a chart's lifeline names it:
// the ID's text, the fixed object it names (told once, as the ID is set),
// and the object the repository's application gave for the ID, kept while
// the application's lookups cannot answer otherwise.
//
// Play-out asks a lifeline for its object on nearly every step; the kept
// answer spares the hashing of the ID each time. A copy takes the kept
// answer along, as it names the same object.
#pragma once

#include "model/repRepository.h"

#include <QString>

#include <memory>

namespace korrin {

class IAppObject;

class AppObjectRef {
public:
    AppObjectRef() = default;
    // Names another object: the kept answer is dropped.
    AppObjectRef& operator=(const QString& id)
    {
        m_id = id;
        m_fixed = repRepository::FixedObjectOf(id);
        m_object.reset();
        m_kept = nullptr;
        m_generation = kNoneKept;
        return *this;
    }

    const QString& Text() const { return m_id; }
    // The fixed object the ID names, if any.
    FixedObject Fixed() const { return m_fixed; }

    // What the repository's application's GetAppObjectByID gives for the ID.
    std::shared_ptr<IAppObject> Object() const;
    // The same object, borrowed: valid until the application's object lists
    // or the repository change. Meant for a question asked of the object at
    // once.
    const IAppObject* ObjectPtr() const;

private:
    static constexpr unsigned long long kNoneKept = ~0ULL;
    // Looks the object up again unless the kept answer still holds.
    void refresh() const;

    QString m_id;
    FixedObject m_fixed = FixedObject::None;
    // The answer for an ID that names no fixed object, as of the lookup
    // generation noted (kNoneKept: none kept). The application holds the
    // object while the generation stays, so the plain pointer stays valid.
    mutable std::weak_ptr<IAppObject> m_object;
    mutable const IAppObject* m_kept = nullptr;
    mutable unsigned long long m_generation = kNoneKept;
};

} // namespace korrin
