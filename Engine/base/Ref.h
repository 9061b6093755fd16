#pragma once

#include <concepts>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. Objects start with one reference (the creation reference);
// `create(...)` functions hand that reference to the autorelease pool, which drops it at the
// end of the frame unless a holder (a RefPtr, a parent node, a container) has taken one.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    // Gives the creation reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

// Collects autoreleased objects and releases them when drained (the director drains it at the
// end of every frame).
class AutoreleasePool {
public:
    // Never destroyed: objects autoreleased since the last drain stay reachable when a program
    // ends without a last frame, and objects released during static destruction may still
    // autorelease.
    static AutoreleasePool& getInstance();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning handle: retains on construction and assignment, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

template <class T, class U>
RefPtr<T> refCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

// Builds an object and autoreleases it: the usual body of a `create(...)` function. When the
// class has a matching `bool init(args...)`, it is default-constructed and init runs (on false the
// object is destroyed and nullptr returned); otherwise the constructor takes the arguments.
//     static Sprite* create(const std::string& file) { return makeAutoreleased<Sprite>(file); }
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object;
    if constexpr (requires(T& t, Args&&... a) {
                      { t.init(std::forward<Args>(a)...) } -> std::convertible_to<bool>;
                  }) {
        object = new T();
        if (!object->init(std::forward<Args>(args)...)) {
            delete object;
            return nullptr;
        }
    } else {
        object = new T(std::forward<Args>(args)...);
    }
    object->autorelease();
    return object;
}

}  // namespace engine
