/*
 * Records what a tween is aimed at and answers whether that thing still lives and whether two
 * targets are the same. A constructor stores a kind, an address and, where there is one, the
 * handle that alive() reads; a transform borrows its object's handle.
 */
#include "runtime/tween/TweenTarget.h"

#include "runtime/Component.h"
#include "runtime/SceneObject.h"
#include "runtime/Transform.h"

namespace devour {

TweenTarget::TweenTarget(SceneObject& object)
    : kind_(Kind::Object), address_(&object), object_(object) {}

TweenTarget::TweenTarget(Transform& transform)
    : kind_(Kind::Transform), address_(&transform), object_(transform.object()) {}

TweenTarget::TweenTarget(Component& component)
    : kind_(Kind::Component), address_(&component), component_(&component) {}

TweenTarget::TweenTarget(const ObjectRef& object) {
    // A reference that yields null leaves the target at kind None, which alive() reports as true.
    if (SceneObject* o = object.get()) *this = TweenTarget(*o);
}

TweenTarget TweenTarget::Address(const void* address) {
    TweenTarget t;
    if (!address) return t;
    t.kind_ = Kind::Address;
    t.address_ = address;
    return t;
}

bool TweenTarget::alive() const {
    switch (kind_) {
        case Kind::Object:
        case Kind::Transform:
            return static_cast<bool>(object_);
        case Kind::Component:
            return static_cast<bool>(component_);
        case Kind::None:
        case Kind::Address:
            return true;
    }
    return true;
}

bool TweenTarget::operator==(const TweenTarget& o) const {
    // The handles are compared besides the address, since a new object can reuse a freed address.
    return kind_ == o.kind_ && address_ == o.address_ && object_ == o.object_ &&
           component_ == o.component_;
}

}  // namespace devour
