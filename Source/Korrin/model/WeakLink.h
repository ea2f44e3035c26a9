// A weak reference that also keeps where it points, so that a reader on a
// hot path reaches the object without taking a share of it. The address is
// given only while the reference has not expired, which is what
// lock().get() would give: a live object's address is not reused.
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
    std::shared_ptr<T> lock() const { return m_weak.lock(); }
    // The object, nullptr once it is gone; no share is taken.
    T* get() const { return m_weak.expired() ? nullptr : m_address; }

private:
    std::weak_ptr<T> m_weak;
    T* m_address = nullptr;
};

} // namespace korrin
