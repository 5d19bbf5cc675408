/*
 * Answers ray, sphere-overlap and pair queries with a Bullet collision world built from the
 * engine's shapes. Each shape becomes a Bullet shape holding its size and a collision object
 * holding its placement, kept in input order so that an index means the same on both sides. One
 * constructor filters by layer, for masked queries, and the other by trigger or solid, for
 * counting pairs. Moving objects takes two steps: Place sets transforms, then DetectPairs
 * refreshes the bounds and pairs.
 */
#include "bench/reference/BulletReference.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace bench {
namespace {

btVector3 B(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

btTransform Placement(const engine::Shape& s) {
    btTransform t;
    t.setIdentity();
    switch (s.kind) {
        case engine::Shape::Kind::Sphere:
            t.setOrigin(B(s.a));
            break;
        case engine::Shape::Kind::Capsule: {
            // Bullet's capsule lies along its local y.
            t.setOrigin(B((s.a + s.b) * 0.5f));
            btVector3 axis = B(s.b - s.a);
            // A capsule whose ends coincide has no direction to normalise, so it keeps the
            // identity rotation.
            if (axis.length2() > 1e-12f) {
                axis.normalize();
                btVector3 up(0, 1, 0);
                // The cross product is the axis that turns y onto the capsule, and the dot product
                // is the cosine of the angle. For a capsule along +x they are (0, 0, -1) and 0: a
                // quarter turn.
                btVector3 c = up.cross(axis);
                float d = up.dot(axis);
                if (c.length2() > 1e-12f)
                    t.setRotation(
                        btQuaternion(c.normalized(), std::acos(std::clamp(d, -1.f, 1.f))));
                else if (d < 0)
                    t.setRotation(btQuaternion(btVector3(1, 0, 0), SIMD_PI));
            }
            break;
        }
        case engine::Shape::Kind::Box:
            t.setOrigin(B(s.a));
            // The matrix constructor reads row by row, so this order puts the box's axes in the
            // columns, and local x maps to axis[0].
            t.setBasis(btMatrix3x3(s.axis[0].x, s.axis[1].x, s.axis[2].x, s.axis[0].y, s.axis[1].y,
                                   s.axis[2].y, s.axis[0].z, s.axis[1].z, s.axis[2].z));
            break;
    }
    return t;
}

btCollisionShape* MakeShape(const engine::Shape& s) {
    switch (s.kind) {
        case engine::Shape::Kind::Sphere:
            return new btSphereShape(s.radius);
        // Bullet's capsule height runs between the cap centres, without the caps, so the segment's
        // length is passed as it is.
        case engine::Shape::Kind::Capsule:
            return new btCapsuleShape(s.radius, (s.b - s.a).magnitude());
        case engine::Shape::Kind::Box:
            return new btBoxShape(B(s.half));
    }
    return nullptr;
}

// Collects every hit into a fixed buffer, as our query does; sorted afterwards.
struct AllHits : btCollisionWorld::RayResultCallback {
    float fractions[64];
    int count = 0;
    int cap = 64;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (count < 64) fractions[count++] = r.m_hitFraction;
        return m_closestHitFraction;  // keep looking at everything
    }
};

// Bullet reports contact points, not objects, and the probe may be on either side of one; this
// keeps each other object once.
struct Touching : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* found[64];
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* o = a->getCollisionObject();
        if (o == probe) o = b->getCollisionObject();
        for (int i = 0; i < count; ++i)
            if (found[i] == o) return 0;
        if (count < 64) found[count++] = o;
        return 0;
    }
    const btCollisionObject* probe = nullptr;
};

}  // namespace

// Members are destroyed in reverse order, so the world goes before the dispatcher, broadphase and
// configuration it points to.
struct BulletReference::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;
};

BulletReference::BulletReference(const std::vector<engine::Shape>& shapes,
                                 const std::vector<int>& layers)
    : impl_(std::make_unique<Impl>()) {
    for (size_t i = 0; i < shapes.size(); ++i) {
        impl_->shapes.emplace_back(MakeShape(shapes[i]));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(impl_->shapes.back().get());
        obj->setWorldTransform(Placement(shapes[i]));
        // One bit per layer, so layer 8 becomes 256 and a query's layerMask can be tested against
        // it directly.
        int group = 1 << layers[i];
        impl_->world.addCollisionObject(obj.get(), group, -1);
        impl_->objects.push_back(std::move(obj));
    }
    impl_->probe.setCollisionShape(&impl_->probeShape);
    impl_->world.updateAabbs();
}

BulletReference::BulletReference(const std::vector<engine::Shape>& shapes,
                                 const std::vector<bool>& trigger, int fixed)
    : impl_(std::make_unique<Impl>()) {
    constexpr int kTriggers = 1, kSolids = 2;
    impl_->world.setForceUpdateAllAabbs(false);
    for (size_t i = 0; i < shapes.size(); ++i) {
        impl_->shapes.emplace_back(MakeShape(shapes[i]));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(impl_->shapes.back().get());
        obj->setWorldTransform(Placement(shapes[i]));
        if (static_cast<int>(i) < fixed)
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        bool t = trigger[i];
        // Bullet needs each side's mask to accept the other's group. Triggers therefore pair with
        // everything, while two solids (group 2, mask 1) never form a pair.
        impl_->world.addCollisionObject(obj.get(), t ? kTriggers : kSolids,
                                        t ? kTriggers | kSolids : kTriggers);
        impl_->objects.push_back(std::move(obj));
    }
    impl_->probe.setCollisionShape(&impl_->probeShape);
    impl_->world.updateAabbs();
}

// The objects are freed before the world, being declared after it, so they must leave it first.
BulletReference::~BulletReference() {
    for (auto& o : impl_->objects)
        impl_->world.removeCollisionObject(o.get());
}

int BulletReference::Raycast(engine::Vector3 from, engine::Vector3 to, int cap, int layerMask,
                             float& nearestDistance) {
    AllHits cb;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    impl_->world.rayTest(B(from), B(to), cb);
    std::sort(cb.fractions, cb.fractions + cb.count);
    // After sorting, the first fraction is the nearest: 0.25 along a ray of 40 gives 10. A miss
    // gives -1.
    nearestDistance = cb.count ? cb.fractions[0] * (to - from).magnitude() : -1;
    return std::min(cb.count, cap);
}

int BulletReference::OverlapSphere(engine::Vector3 centre, float radius, int cap, int layerMask) {
    // One probe is resized and moved for every query, so calls on the same instance must not
    // overlap.
    impl_->probeShape.setUnscaledRadius(radius);
    btTransform t;
    t.setIdentity();
    t.setOrigin(B(centre));
    impl_->probe.setWorldTransform(t);
    Touching cb;
    cb.probe = &impl_->probe;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    impl_->world.contactTest(&impl_->probe, cb);
    return std::min(cb.count, cap);
}

// Only position and rotation are taken from s; the size stays as constructed.
void BulletReference::Place(int i, const engine::Shape& s) {
    impl_->objects[i]->setWorldTransform(Placement(s));
}

int BulletReference::DetectPairs() {
    impl_->world.performDiscreteCollisionDetection();
    // Counts pairs whose bounding boxes overlap, which can be more than the shapes that really
    // touch.
    return impl_->world.getPairCache()->getNumOverlappingPairs();
}

}  // namespace bench
