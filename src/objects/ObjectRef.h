// References between game objects that cannot dangle.
//
// A class that follows or aims at another object (a target, an owner, a
// partner) holds an ObjectRef, never a plain pointer. Every object keeps the
// references that point at it in a chain threaded through the references
// themselves, and its destructor clears each one. So when the update pass or
// clearList deletes an object, every reference to it reads as none from that
// moment on, even one that its holder tests only now and then. Setting,
// clearing and reading a reference allocate nothing; deleting an object
// costs one step per reference that still points at it.
#pragma once

class GameObject;

class ObjectRef {
public:
    ObjectRef() = default;
    // Implicit, so a reference is set like the pointer it replaces.
    ObjectRef(GameObject* object) { attach(object); }
    ObjectRef(const ObjectRef& other) { attach(other.object_); }
    ObjectRef& operator=(const ObjectRef& other) {
        if (this != &other) reset(other.object_);
        return *this;
    }
    ObjectRef& operator=(GameObject* object) {
        reset(object);
        return *this;
    }
    ~ObjectRef() { detach(); }

    // The object, or null when none was set or it has been deleted since.
    GameObject* get() const { return object_; }
    template <class T>
    T* as() const {
        return static_cast<T*>(object_);
    }
    GameObject* operator->() const { return object_; }
    GameObject& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const GameObject* object) const { return object_ == object; }

    void reset(GameObject* object = nullptr) {
        if (object == object_) return;
        detach();
        attach(object);
    }

private:
    friend class GameObject;
    void attach(GameObject* object);
    void detach();

    GameObject* object_ = nullptr;
    // Neighbours in the chain of references to object_.
    ObjectRef* before_ = nullptr;
    ObjectRef* after_ = nullptr;
};
