#pragma once

// Base of everything in the scene that can be destroyed while others still refer to it. Such references are
// Weak<T> handles, which read as empty once the object is gone: nobody holds a dangling pointer.
// UI thread only, like the objects themselves.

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
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { *this = Weak(); }

private:
    std::weak_ptr<const void> alive;
    T* target = nullptr;
};

} // namespace platform
