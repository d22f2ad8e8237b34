/*
 * Builds and edits the tree of elements and works out world transforms from it on demand.
 * Transform setters store local or rectangle values and mark the subtree dirty; reading a derived
 * value goes through clean(), which brings the ancestors up to date before the element itself. An
 * element without a parent sits in the engine's root list, so code that moves or reorders elements
 * picks between that list and the parent's children. Waking, sleeping and destroying components is
 * left to the engine, whose hooks can run user code before a call here returns.
 */
#include "platform/core/Element.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace marrowby {

namespace {
// Falls back to the mangled name when demangling fails; otherwise a result such as
// marrowby::Element is cut to Element.
std::string readableType(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    const std::string ns = "marrowby::";
    if (out.rfind(ns, 0) == 0) out.erase(0, ns.size());
    return out;
}
} // namespace

Element::Element(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Only frees the subtree. Engine::destroyNow() runs the component hooks, unlinks the top element
// and clears the engine's component slots before it deletes.
Element::~Element() {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) delete *it;
    for (Element* c : children_) delete c;
}

// ---- creation ---------------------------------------------------------------------------------

Element* Element::create(std::string name, Element* parent) {
    Engine& engine = parent ? parent->engine_ : Engine::current();
    auto* e = new Element(engine, std::move(name));
    if (parent) {
        e->parent_ = parent;
        parent->children_.push_back(e);
        e->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        engine.roots_.push_back(e);
    }
    return e;
}

Element* Element::instantiate(const Element& original, Element* parent) {
    Engine& engine = original.engine_;
    // A Ref, because an awake() run at the end of the batch may destroy the copy; the caller then
    // gets null.
    Ref<Element> result;
    {
        // Holds back every awake() until this scope ends, after remapRefs() has pointed the copies
        // at each other rather than at the template.
        Engine::Batch batch(engine, true);
        CloneMap map;
        std::vector<Component*> copies;
        // Depth first, so components are created (and later woken) in the template's order.
        auto cloneTree = [&](auto& self, const Element& src, Element* under) -> Element* {
            Element* e = create(src.name_, under);
            e->activeSelf_ = src.activeSelf_;
            // Set before the components are attached, so those of an inactive copy do not wake.
            e->activeInHierarchy_ = src.activeSelf_ && (!under || under->activeInHierarchy_);
            e->localPos_ = src.localPos_;
            e->euler_ = src.euler_;
            e->scale_ = src.scale_;
            e->hasRect_ = src.hasRect_;
            e->r_ = src.r_;
            map.add(&src, e);
            for (Component* c : src.components_) {
                std::unique_ptr<Component> copy = c->clone();
                if (!copy) {
                    Log::line("Instantiate: component " + readableType(c->typeName_) + " of '" +
                              src.name_ + "' cannot be copied; the copy goes without it");
                    continue;
                }
                Component* raw = e->attach(std::move(copy), c->cloner_, c->typeName_);
                if (raw) {
                    map.add(c, raw);
                    copies.push_back(raw);
                }
            }
            for (Element* child : src.children_) self(self, *child, e);
            return e;
        };
        result = cloneTree(cloneTree, original, parent);
        for (Component* c : copies) c->remapRefs(map);
    }
    return result.get();
}

void Element::destroy() {
    engine_.requestDestroy(this);
}

Component* Element::attach(std::unique_ptr<Component> c, Component::Cloner cloner,
                           const char* type) {
    Component* raw = c.release();
    raw->element_ = this;
    raw->cloner_ = cloner;
    raw->typeName_ = type;
    components_.push_back(raw);
    // registerComponent() may wake the component and, between frames, carry out a destroy that
    // awake() asked for, so raw may be gone afterwards.
    Ref<Component> ref(raw);
    engine_.registerComponent(raw);
    return ref.get();
}

void Element::logMissing(const char* what, std::string_view detail) const {
    // For a component, detail is a typeid name. The copy also supplies the terminating zero that a
    // string_view does not promise.
    std::string d = std::string(what) == "component" ? readableType(std::string(detail).c_str())
                                                     : std::string(detail);
    Log::line("Element '" + name_ + "' has no " + what + " " + d);
}

// ---- activity ---------------------------------------------------------------------------------

void Element::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    engine_.activationChanged(this);
}

void Element::surviveSceneLoads() {
    root()->survives_ = true;
}
bool Element::survivesSceneLoads() const {
    const Element* e = this;
    while (e->parent_) e = e->parent_;
    return e->survives_;
}

// ---- hierarchy --------------------------------------------------------------------------------

Element* Element::root() {
    Element* e = this;
    while (e->parent_) e = e->parent_;
    return e;
}

bool Element::isChildOf(const Element* ancestor) const {
    for (const Element* e = this; e; e = e->parent_)
        if (e == ancestor) return true;
    return false;
}

void Element::setParent(Element* parent, bool keepWorld) {
    if (parent == parent_) return;
    // isChildOf() counts the element itself, so moving it under itself is refused too; either move
    // would make a loop that walks up the tree never leave.
    if (parent && parent->isChildOf(this)) {
        Log::line("Element '" + name_ + "' cannot move under its own descendant '" + parent->name_ +
                  "'");
        return;
    }
    // These are derived through the old parent, so they are read before the links change.
    Vec3 pos, scale;
    Quat rot;
    if (keepWorld) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }
    auto& from = parent_ ? parent_->children_ : engine_.roots_;
    from.erase(std::find(from.begin(), from.end(), this));
    auto& to = parent ? parent->children_ : engine_.roots_;
    to.push_back(this);
    parent_ = parent;
    markDirty();
    if (keepWorld) {
        setRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 gives local 0.5. An axis where the parent's
        // scale is 0 cannot be divided and keeps the local scale.
        auto div = [](float a, float b, float keep) { return b != 0 ? a / b : keep; };
        setLocalScale({div(scale.x, ps.x, scale_.x), div(scale.y, ps.y, scale_.y),
                       div(scale.z, ps.z, scale_.z)});
        setPosition(pos);
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    engine_.activationChanged(this);
}

Element* Element::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Element::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.roots_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Element::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts positions with this element taken out: of three siblings two remain, so 5
    // is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Element::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}
void Element::setAsFirstSibling() {
    setSiblingIndex(0);
}

Element* Element::findChild(std::string_view path) const {
    const Element* e = this;
    // "Panel/OK" is taken as Panel, then OK. At each level the first child with the name is
    // followed, without going back to try a later namesake.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Element* next = nullptr;
        for (Element* c : e->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        e = next;
    }
    return e == this ? nullptr : const_cast<Element*>(e);
}

Element* Element::getChild(std::string_view path) const {
    Element* e = findChild(path);
    if (!e) logMissing("child", path);
    return e;
}

// ---- transform --------------------------------------------------------------------------------

void Element::markDirty() {
    // A dirty element already has a dirty subtree, since clean() on a descendant cleans its
    // ancestors first; stopping here makes repeated setters cheap.
    if (dirty_) return;
    dirty_ = true;
    for (Element* c : children_) c->markDirty();
}

Rect Element::parentRect() const {
    if (!parent_) return engine_.screenRect();
    if (parent_->hasRect_) return parent_->rect_;
    return {};
}

void Element::clean() const {
    // A changed screen size marks the roots dirty, and through them this element, so this must
    // come before the test.
    engine_.syncScreen();
    if (!dirty_) return;
    const Mat4* parentWorld = nullptr;
    if (parent_) {
        parent_->clean();
        parentWorld = &parent_->world_;
    }
    Vec3 local = localPos_;
    if (hasRect_) {
        // A root on an 800 × 600 screen with anchors (0,0) to (1,1), centre pivot and sizeDelta
        // (-20,-20) gets size 780 × 580, anchorRef_ (400,300) and rect_ starting at (-390,-290).
        Rect pr = parentRect();
        Vec2 amin = pr.min() + pr.size().scaled(r_.anchorMin);
        Vec2 amax = pr.min() + pr.size().scaled(r_.anchorMax);
        Vec2 size = amax - amin + r_.sizeDelta;
        anchorRef_ = amin + (amax - amin).scaled(r_.pivot);
        Vec2 lp = anchorRef_ + r_.anchoredPosition;
        local = {lp.x, lp.y, localPos_.z};
        rect_ = Rect(-r_.pivot.x * size.x, -r_.pivot.y * size.y, size.x, size.y);
    }
    derivedLocal_ = local;
    Mat4 m = Mat4::trs(local, Quat::euler(euler_), scale_);
    world_ = parentWorld ? *parentWorld * m : m;
    dirty_ = false;
}

Vec3 Element::localPosition() const {
    if (!hasRect_) return localPos_;
    clean();
    return derivedLocal_;
}

void Element::setLocalPosition(Vec3 p) {
    // The inverse of clean(): with anchorRef_ (400,300), p (410,290) is stored as anchoredPosition
    // (10,-10). clean() runs first, as anchorRef_ may be stale.
    if (hasRect_) {
        clean();
        r_.anchoredPosition = p.xy() - anchorRef_;
    }
    localPos_ = p;
    markDirty();
}

Vec3 Element::position() const {
    return localToWorld().translation();
}

void Element::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Element::setLocalEulerAngles(Vec3 degrees) {
    euler_ = degrees;
    markDirty();
}

Quat Element::rotation() const {
    Quat q = localRotation();
    for (const Element* e = parent_; e; e = e->parent_) q = e->localRotation() * q;
    return q;
}

void Element::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Element::setLocalScale(Vec3 s) {
    scale_ = s;
    markDirty();
}

Vec3 Element::lossyScale() const {
    Vec3 s = scale_;
    for (const Element* e = parent_; e; e = e->parent_) s = s.scaled(e->scale_);
    return s;
}

const Mat4& Element::localToWorld() const {
    clean();
    return world_;
}

Vec3 Element::inverseTransformPoint(Vec3 world) const {
    return worldToLocal().transformPoint(world);
}

// ---- rectangle --------------------------------------------------------------------------------

void Element::ensureRect() {
    if (hasRect_) return;
    hasRect_ = true;
    r_ = RectData{};
    markDirty();
}

void Element::setAnchorMin(Vec2 v) {
    ensureRect();
    r_.anchorMin = v;
    markDirty();
}

void Element::setAnchorMax(Vec2 v) {
    ensureRect();
    r_.anchorMax = v;
    markDirty();
}

void Element::setAnchors(Vec2 min, Vec2 max) {
    ensureRect();
    r_.anchorMin = min;
    r_.anchorMax = max;
    markDirty();
}

void Element::setPivot(Vec2 v) {
    ensureRect();
    r_.pivot = v;
    markDirty();
}

void Element::setSizeDelta(Vec2 v) {
    ensureRect();
    r_.sizeDelta = v;
    markDirty();
}

void Element::setAnchoredPosition(Vec2 v) {
    ensureRect();
    r_.anchoredPosition = v;
    markDirty();
}

void Element::setOffsetMin(Vec2 v) {
    ensureRect();
    // With width 100, pivot 0.5 and anchoredPosition 0 the x offsets are -50 and 50. Setting the
    // lower to -30 gives change 20, size 80 and position 10, so the upper stays 10 + 40 = 50.
    Vec2 change = v - offsetMin();
    r_.sizeDelta -= change;
    r_.anchoredPosition += change.scaled(Vec2{1, 1} - r_.pivot);
    markDirty();
}

void Element::setOffsetMax(Vec2 v) {
    ensureRect();
    Vec2 change = v - offsetMax();
    r_.sizeDelta += change;
    // Mirrors setOffsetMin(): the pivot moves by its own fraction of the growth, which leaves the
    // lower-left corner where it was.
    r_.anchoredPosition += change.scaled(r_.pivot);
    markDirty();
}

Rect Element::rect() const {
    if (!hasRect_) return {};
    clean();
    return rect_;
}

std::array<Vec3, 4> Element::worldCorners() const {
    Rect r = rect();
    const Mat4& m = localToWorld();
    return {m.transformPoint({r.xMin(), r.yMin(), 0}), m.transformPoint({r.xMin(), r.yMax(), 0}),
            m.transformPoint({r.xMax(), r.yMax(), 0}), m.transformPoint({r.xMax(), r.yMin(), 0})};
}

Rect Element::worldRect() const {
    auto c = worldCorners();
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromCorners(lo, hi);
}

bool Element::containsWorldPoint(Vec2 p) const {
    if (!hasRect_) return false;
    // Taken at the element's own world z and tested in local space, so a rectangle turned about z
    // is hit by its real outline, not by its worldRect() bounds.
    Vec3 local = inverseTransformPoint({p.x, p.y, position().z});
    return rect().contains(local.xy());
}

} // namespace marrowby
