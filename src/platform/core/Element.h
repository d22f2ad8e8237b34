// Elements: the nodes of the scene tree. An element has a name, an active flag, a parent and
// ordered children, a transform (local position, Euler rotation in degrees, scale; world values
// derived through the parents, world = parent world × local), optionally an interface rectangle,
// and components.
//
// Ownership: the engine owns root elements, an element owns its children and its components.
// Raw pointers returned here stay valid until the end of the frame in which the element is
// destroyed; keep a Ref<Element> for anything that lives longer.
//
// Interface rectangle. An element gets one the first time any rectangle value is set; it then
// starts from the default rectangle (100 × 100, centred on the parent's rectangle) and its x and
// y position come from the rectangle from then on (its z stays its own):
//   anchorMin/anchorMax  fractions of the parent's rectangle the corners hang from
//   offsetMin/offsetMax  lower-left / upper-right corner offsets from those anchor points
//   sizeDelta            offsetMax − offsetMin: the size added to the span between the anchors
//   pivot                the point of the rectangle (0..1) that sits at the local position
//   anchoredPosition     the pivot's offset from the anchor reference point
// The parent's rectangle is the parent's own rect(); a root interface element is laid out
// against the whole screen (origin at its lower-left corner, units are pixels); under a parent
// without a rectangle it is laid out against an empty rectangle at the parent's origin.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace marrowby {

class Engine;

class Element : public Object {
public:
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // ---- creation and destruction ------------------------------------------------------------

    // A new active element under parent (a root when parent is null) in the current engine.
    static Element* create(std::string name, Element* parent = nullptr);
    // A deep copy of original (its transform, rectangle, active flags, components and children)
    // under parent. Its components wake after the whole copy is built.
    static Element* instantiate(const Element& original, Element* parent = nullptr);
    // Destroys this element with its children and components at the end of the frame (at once
    // between frames); afterwards every Ref to any of them reads as none.
    void destroy();
    // True once destroy() was called.
    bool destroyRequested() const { return destroyRequested_; }

    // ---- identity and activity ---------------------------------------------------------------

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all of its ancestors.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Keeps this element's tree (its root) when a scene is loaded.
    void surviveSceneLoads();
    bool survivesSceneLoads() const;

    // ---- hierarchy ---------------------------------------------------------------------------

    Element* parent() const { return parent_; }
    Element* root();
    // Moves the element under parent (null: a root). keepWorld keeps its world position,
    // rotation and scale; otherwise its local values are kept.
    void setParent(Element* parent, bool keepWorld = true);
    const std::vector<Element*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at index, or nullptr when out of range.
    Element* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Moves the element to the end of its parent's child order (drawn last, on top).
    void setAsLastSibling();
    void setAsFirstSibling();
    // The descendant at a path of child names separated by '/' ("Panel/OK"), or nullptr.
    Element* findChild(std::string_view path) const;
    // findChild that logs a missing path.
    Element* getChild(std::string_view path) const;
    // True when ancestor is this element or one of its parents.
    bool isChildOf(const Element* ancestor) const;

    // ---- transform ---------------------------------------------------------------------------

    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 p);
    // Euler angles in degrees exactly as last set.
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return Quat::euler(euler_); }
    void setLocalRotation(Quat q) { setLocalEulerAngles(q.eulerAngles()); }
    // World rotation: the parents' rotations and then the local one.
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);
    // The world scale, as the product of the local scales up the tree.
    Vec3 lossyScale() const;

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().affineInverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const;

    // ---- interface rectangle -----------------------------------------------------------------

    bool hasRect() const { return hasRect_; }
    Vec2 anchorMin() const { return r_.anchorMin; }
    Vec2 anchorMax() const { return r_.anchorMax; }
    Vec2 pivot() const { return r_.pivot; }
    Vec2 sizeDelta() const { return r_.sizeDelta; }
    Vec2 anchoredPosition() const { return r_.anchoredPosition; }
    Vec2 offsetMin() const { return r_.anchoredPosition - r_.sizeDelta.scaled(r_.pivot); }
    Vec2 offsetMax() const {
        return r_.anchoredPosition + r_.sizeDelta.scaled(Vec2{1, 1} - r_.pivot);
    }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    // Keeps anchoredPosition, so the rectangle moves around the new pivot.
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    // Each keeps the opposite corner in place (the rectangle stretches).
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // The rectangle in local space (around the pivot at the origin).
    Rect rect() const;
    // The rectangle's corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> worldCorners() const;
    // The axis-aligned bounds of worldCorners() in x and y (screen pixels for interface trees).
    Rect worldRect() const;
    // Whether a world (screen) point falls inside the rectangle, in the rectangle's own space.
    bool containsWorldPoint(Vec2 p) const;

    // ---- components --------------------------------------------------------------------------

    // Adds a T; configure (optional) runs on it before it wakes.
    template <class T> T* addComponent() {
        return addComponent<T>([](T&) {});
    }
    template <class T, class F> T* addComponent(F&& configure);

    // The first component that is a T (a component type or any interface), or nullptr.
    template <class T> T* findComponent() const;
    // findComponent that logs an error naming the element and the type when there is none.
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> findComponents() const;
    // The first T on this element or its descendants (depth first, in child order); inactive
    // elements are skipped unless includeInactive.
    template <class T> T* findComponentInChildren(bool includeInactive = false) const;
    // The first T on this element or its ancestors, nearest first.
    template <class T> T* findComponentInParents() const;
    const std::vector<Component*>& components() const { return components_; }

    // Typed messages: calls fn(T&) on every component of this element that is a T.
    //   parent->send<HoldReceiver>([&](HoldReceiver& r) { r.PointerHeld(id); });
    template <class T, class F> int send(F&& fn) const;
    // send() to this element and then each ancestor.
    template <class T, class F> int sendUpwards(F&& fn) const;

private:
    friend class Engine;
    friend class Component;
    struct RectData {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 sizeDelta{100, 100};
        Vec2 anchoredPosition{0, 0};
    };

    Element(Engine& engine, std::string name);
    ~Element() override;

    Component* attach(std::unique_ptr<Component> c, Component::Cloner cloner, const char* type);
    void ensureRect();
    void markDirty();
    void clean() const;
    Rect parentRect() const;
    void logMissing(const char* what, std::string_view detail) const;

    Engine& engine_;
    std::string name_;
    Element* parent_ = nullptr;
    std::vector<Element*> children_;
    std::vector<Component*> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool destroyRequested_ = false;

    Vec3 localPos_{};
    Vec3 euler_{};
    Vec3 scale_{1, 1, 1};
    bool hasRect_ = false;
    RectData r_;

    // Derived values, recomputed after a change here or above (a changed element marks its
    // whole subtree, so a clean element always has clean ancestors).
    mutable bool dirty_ = true;
    mutable Mat4 world_;
    mutable Vec3 derivedLocal_{};
    mutable Vec2 anchorRef_{};
    mutable Rect rect_{};
};

// What Instantiate copied: originals to their copies, for Component::remapRefs.
class CloneMap {
public:
    // The copy of an element or component inside the template, or nullptr for anything else.
    Object* find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // Points ref at the copy of what it names, when that lies inside the template.
    template <class T> void remap(Ref<T>& ref) const {
        if (T* p = ref.get())
            if (Object* copy = find(p)) ref = Ref<T>(dynamic_cast<T*>(copy));
    }
    void add(const Object* original, Object* copy) { map_[original] = copy; }

private:
    std::map<const Object*, Object*> map_;
};

// ---------------------------------------------------------------------------------------------
// Template definitions
// ---------------------------------------------------------------------------------------------

template <class T, class F> T* Element::addComponent(F&& configure) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    auto c = std::make_unique<T>();
    T* raw = c.get();
    configure(*raw);
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    // Null when the new component was destroyed while waking (between frames).
    return static_cast<T*>(attach(std::move(c), cloner, typeid(T).name()));
}

template <class T> T* Element::findComponent() const {
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T> T* Element::getComponent() const {
    T* t = findComponent<T>();
    if (!t) logMissing("component", typeid(T).name());
    return t;
}

template <class T> std::vector<T*> Element::findComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T> T* Element::findComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = findComponent<T>()) return t;
    for (Element* c : children_)
        if (T* t = c->findComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* Element::findComponentInParents() const {
    for (const Element* e = this; e; e = e->parent_)
        if (T* t = e->findComponent<T>()) return t;
    return nullptr;
}

template <class T, class F> int Element::send(F&& fn) const {
    int n = 0;
    for (T* t : findComponents<T>()) {
        fn(*t);
        ++n;
    }
    return n;
}

template <class T, class F> int Element::sendUpwards(F&& fn) const {
    int n = 0;
    for (const Element* e = this; e; e = e->parent_) n += e->send<T>(fn);
    return n;
}

} // namespace marrowby
