// Safe handles to engine objects (elements and components). An Object is owned by the engine
// (an element by its parent or the scene, a component by its element); a Ref never owns it. Once
// the object is destroyed (at the end of the frame it was destroyed in) every Ref to it reads as
// none, so anything that outlives an element — a queued animation step, a routine, a callback —
// can hold a Ref and test it instead of dangling.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace marrowby {

// The common base of everything a Ref can point at. Not copyable: a copy of an element or a
// component is made by the engine (Instantiate) and gets its own identity.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // False once the engine has destroyed the object (the object is then about to be freed).
    bool alive() const { return life_->alive; }

private:
    template <class T> friend class Ref;
    struct Life {
        bool alive = true;
    };
    std::shared_ptr<Life> life_;
};

// A handle that reads as none once its object is destroyed. Main thread only for reading;
// copying a Ref is safe from any thread.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            ptr_ = object;
            life_ = static_cast<const Object*>(object)->life_;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), life_(other.life_) {}

    // The object, or nullptr when there is none or it was destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        assert(get() && "Ref used after its object was destroyed; test it first");
        return get();
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two Refs are equal when they name the same live object, or are both none.
    template <class U> bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<Object::Life> life_;
};

} // namespace marrowby
