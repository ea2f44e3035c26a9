// A weak reference that also keeps where it points, so that a reader on a
// hot path reaches the object without taking a share of it. The address is
// given only while the reference has not expired, which is what
// lock().get() would give: a live object's address is not reused.
//
// A link without an address reads as no object, whatever its weak
// reference: a link put aside (Hide) keeps its reference, so that linking
// it again to the same object (Relink) takes no new one. Relinking knows
// the object by its owner alone, so it is only for objects that are each
// made by a shared pointer of their own (one owner, one object), as a
// chart's elements and lines are.
#pragma once

#include <memory>

namespace korrin {

template <class T>
class WeakLink {
public:
    WeakLink& operator=(const std::shared_ptr<T>& v)
    {
        m_weak = v;
        m_address = v.get();
        return *this;
    }
    // Links to `object` by the weak reference it keeps to itself (an
    // object made by a shared pointer, with enable_shared_from_this): the
    // same link as one made from that pointer, taking no share of it.
    void LinkTo(T& object)
    {
        m_weak = object.weak_from_this();
        m_address = &object;
    }
    // The link made from `v` (as assigning it makes it), keeping the weak
    // reference the link has where it is one of v's owner: one owner owns
    // one object, so it is that very reference.
    void Relink(const std::shared_ptr<T>& v)
    {
        if (m_weak.owner_before(v) || v.owner_before(m_weak))
            m_weak = v;
        m_address = v.get();
    }
    // LinkTo for `object`, which `owner` holds (a share of it from its
    // owner's list): the weak reference the link has is kept where it is
    // one of owner's.
    template <class Owner>
    void RelinkTo(T& object, const std::shared_ptr<Owner>& owner)
    {
        if (m_weak.owner_before(owner) || owner.owner_before(m_weak))
            m_weak = object.weak_from_this();
        m_address = &object;
    }
    // Reads as no object from now on (as once the object went), keeping
    // the weak reference for Relink.
    void Hide() { m_address = nullptr; }
    std::shared_ptr<T> lock() const { return m_address ? m_weak.lock() : std::shared_ptr<T>(); }
    // The object, nullptr once it is gone; no share is taken.
    T* get() const { return m_weak.expired() ? nullptr : m_address; }

private:
    std::weak_ptr<T> m_weak;
    T* m_address = nullptr;
};

} // namespace korrin
