#pragma once
// Reference counting for everything the scene graph holds (nodes, actions).
//
// Ownership rule, in one place: an object is born with one reference that belongs to the
// autorelease pool; the pool drops it at the end of the frame (Director::mainLoop) or when the
// test driver drains it. Whoever keeps an object past that point retains it: a parent retains
// its children, the action list retains its actions and their targets, the timer list its
// targets. So a raw pointer a scene keeps in a field stays valid while the node is in the tree,
// and removing a node during a frame is safe: anything still running on it holds a reference
// until it finishes.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release();
    int referenceCount() const { return refs_; }

    static long liveObjects();  // for leak checks at the end of a run

protected:
    // Puts a freshly made object in the pool; factories call it once.
    void autorelease();

private:
    int refs_ = 1;
};

// Holds the references of objects born in this frame.
class AutoreleasePool {
public:
    static void add(Ref* r);
    static void drain();
    static std::size_t size();
};

// Strong pointer for code that keeps an object beyond the frame.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ptr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Makes a pool-owned object: the usual way a factory creates one.
template <class T, class... Args>
T* make(Args&&... args) {
    T* t = new T(std::forward<Args>(args)...);
    AutoreleasePool::add(t);
    return t;
}

}  // namespace eng
