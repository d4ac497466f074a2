#pragma once
// Weak handles. Every engine object (game object or component) owns a small shared life block;
// a Ref<T> shares the block, and the block's pointer is cleared the moment the target is
// destroyed. So a Ref reads "present" exactly while it is set and its target lives, through
// every copy that survives the target. Main thread only.
#include <cassert>
#include <memory>
#include <type_traits>

namespace dovo {

class Object;

struct LifeBlock {
    Object* target = nullptr;
};

/// Base of everything a Ref can point to.
class Object {
public:
    Object() : life_(std::make_shared<LifeBlock>(LifeBlock{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    /// False from the moment the object is destroyed (memory may live to the end of the frame).
    bool IsAlive() const { return life_->target != nullptr; }
    const std::shared_ptr<LifeBlock>& Life() const { return life_; }

protected:
    /// Called by the owner when the object is destroyed: every Ref reads absent from now on.
    void Kill() { life_->target = nullptr; }

private:
    std::shared_ptr<LifeBlock> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: a raw pointer converts to a handle on purpose
        if (target) block_ = static_cast<const Object*>(target)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : block_(other.Block()) {}

    /// The target, or nullptr when never set or destroyed.
    T* Get() const {
        return block_ && block_->target ? static_cast<T*>(static_cast<Object*>(block_->target))
                                        : nullptr;
    }
    T* operator->() const {
        T* t = Get();
        assert(t && "dereferencing an absent Ref");
        return t;
    }
    T& operator*() const { return *operator->(); }
    /// "Present": set and not destroyed.
    explicit operator bool() const { return Get() != nullptr; }
    /// Set once, and its target has since been destroyed.
    bool IsDestroyed() const { return block_ && !block_->target; }
    /// Never set (or reset).
    bool IsNone() const { return !block_; }
    void Reset() { block_.reset(); }

    const std::shared_ptr<LifeBlock>& Block() const { return block_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<LifeBlock> block_;
};

}  // namespace dovo
