#pragma once

// Base of everything in the scene that can be destroyed while others still refer to it. Such references are
// Weak<T> handles, which read as empty once the object is gone: nobody holds a dangling pointer.
// UI thread only, like the objects themselves.

#include <cassert>
#include <memory>

namespace platform {

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared by every Weak handle to this object; expires when the object is destroyed.
    std::weak_ptr<const void> AliveToken() const { return alive; }

private:
    std::shared_ptr<const void> alive = std::make_shared<char>(0);
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : alive(object ? object->AliveToken() : std::weak_ptr<const void>{}), target(object) {}

    T* Get() const { return alive.expired() ? nullptr : target; }
    // A call through a handle whose object is gone is a mistake of the caller's, who checks first with Get().
    T* operator->() const
    {
        T* object = Get();
        assert(object && "Call through a Weak handle whose object is gone: check it with Get() first");
        return object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { *this = Weak(); }

private:
    std::weak_ptr<const void> alive;
    T* target = nullptr;
};

} // namespace platform
