// An application object named by its ID, as a chart's lifeline names it:
// the ID's text, the fixed object it names (told once, as the ID is set),
// and the object the repository's application gave for the ID, kept while
// the application's lookups cannot answer otherwise.
//
// Play-out asks a lifeline for its object on nearly every step; the kept
// answer spares the hashing of the ID each time. A copy names the same
// object and shares the kept answer with the reference it was copied from
// (and with every other copy of it): whichever of them looks the object up
// first answers for all of them, so the many copies of a chart's lifeline
// that play-out makes look it up once, not once each. Naming another
// object leaves the shared answer to the others.
#pragma once

#include "model/repRepository.h"

#include <QString>

#include <memory>

namespace korrin {

class ChartSpares;
class IAppObject;

class AppObjectRef {
public:
    AppObjectRef() = default;
    // A copy shares the kept answer of the reference it copies.
    AppObjectRef(const AppObjectRef& other) : m_id(other.m_id), m_fixed(other.m_fixed), m_kept(other.shared()) {}
    AppObjectRef& operator=(const AppObjectRef& other)
    {
        if (this != &other) {
            m_id = other.m_id;
            m_fixed = other.m_fixed;
            m_kept = other.shared();
        }
        return *this;
    }
    AppObjectRef(AppObjectRef&&) noexcept = default;
    AppObjectRef& operator=(AppObjectRef&&) noexcept = default;
    // Names another object: the answer kept with the copies is left to them.
    AppObjectRef& operator=(const QString& id)
    {
        m_id = id;
        m_fixed = repRepository::FixedObjectOf(id);
        m_kept.reset();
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
    // The answer for an ID that names no fixed object, as of the lookup
    // generation noted (kNoneKept: none kept). The application holds the
    // object while the generation stays, so the plain pointer stays valid.
    struct Kept {
        std::weak_ptr<IAppObject> object;
        const IAppObject* ptr = nullptr;
        unsigned long long generation = kNoneKept;
    };
    // The kept answer, made when first needed, for this reference and its
    // copies to share; none for a fixed object, which needs no lookup.
    const std::shared_ptr<Kept>& shared() const
    {
        if (!m_kept && m_fixed == FixedObject::None)
            m_kept = std::make_shared<Kept>();
        return m_kept;
    }
    // Looks the object up again unless the kept answer still holds.
    const Kept& refresh() const;

    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;

    QString m_id;
    FixedObject m_fixed = FixedObject::None;
    mutable std::shared_ptr<Kept> m_kept;
};

} // namespace korrin
