#include "engine/physics/Physics.h"

#include <array>

#include <algorithm>
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// A trigger pair by the two physics handles, lower first, so that a sorted list of keys can be
// compared with last frame's in one pass.
std::uint64_t Key(int a, int b) {
    auto lo = static_cast<std::uint32_t>(std::min(a, b));
    auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{lo} << 32) | hi;
}
int First(std::uint64_t k) {
    return static_cast<int>(k >> 32);
}
int Second(std::uint64_t k) {
    return static_cast<int>(k & 0xffffffffu);
}

// Trigger pairs a collider is given room for: a zombie in a couple of zones, with its leaves and
// enters in the same frame.
constexpr std::size_t kPairRoomPerCollider = 4;

struct PairEvent {
    Collider* a;
    Collider* b;
    int ha, hb;
    bool enter;
    bool dead;
};

struct Leave {
    Collider* self;
    Collider* other;
    // An enter of this pair being delivered, by place in State::deliveries, or -1: the leave then
    // goes only to the receivers that enter had reached.
    int cut = -1;
};

// One delivery in progress: its receivers sit in State::receivers from `begin`; the first
// `countA` are a's object's and are told b, the rest are b's and are told a.
struct Delivery {
    std::size_t begin;
    std::size_t countA;
    Collider* a;
    Collider* b;
    bool enter;
    bool gone;  // a or b was freed by a receiver: the rest of this delivery is dropped
    // Receivers reached so far, the one being called included.
    std::size_t told;
};

// Everything here keeps its capacity from frame to frame, so a steady game allocates nothing.
struct State {
    CollisionWorld world;
    std::vector<Collider*> byHandle;
    // What the pair search asks of each collider, by handle, refreshed at every placement: kept
    // dense so that testing a thousand triggers does not chase a pointer per neighbour.
    struct Info {
        const GameObject* go = nullptr;
        bool trigger = false;
        bool leaving = false;
        bool live = false;
        // Live pairs of `pairs` it is part of: a collider in none goes away without a look at
        // them, so destroying a large family costs nothing per member that touches no trigger.
        int pairCount = 0;
        // Its pairs as of the last step: pairOf[pairBegin, pairBegin + pairSlots) are their
        // places in `pairs` (some may have ended since, see pairLive).
        int pairBegin = 0;
        int pairSlots = 0;
        // Events of this step's queue that name it: one in none skips the queue when it goes.
        int queued = 0;
    };
    std::vector<Info> info;
    std::vector<Collider*> registered;
    // Overlapping as of the last step, sorted. A pair that ends because one side goes away is
    // not erased but marked dead in pairLive, so the list stays sorted for the next step's
    // comparison and a removal costs only the remover's own pairs, found through pairOf.
    // Measured (BM_PhysicsRemoveFromCrowd: n zombies, each in about 3 of 20 auras, all switched
    // off), the scan-and-erase this replaces took 1.29 ms for 1 000 and 18.9 ms for 4 000 (the
    // square of the crowd); now 51 us and 228 us. Keeping the places costs the step one pass over
    // the colliders and pairs, which it makes anyway.
    std::vector<std::uint64_t> pairs;
    std::vector<std::uint8_t> pairLive;
    std::vector<int> pairOf;  // by collider, the places of its pairs (see Info::pairBegin)
    int livePairs = 0;
    std::vector<std::uint64_t> next;
    std::vector<PairEvent> queue;  // this step's enters and leaves, being delivered
    std::vector<Leave> leaving;    // leaves of colliders going away, being delivered
    std::vector<Component*> receivers;
    std::vector<Delivery> deliveries;
    std::vector<ShapeHit> hits;
    // Per layer, the layers it ignores (a bit each); kept whole across resets of the world,
    // like the layer names, since a game sets it once at start-up.
};

std::array<std::uint32_t, 32>& IgnoredLayers() {
    static std::array<std::uint32_t, 32> ignored{};
    return ignored;
}

void OnComponentDestroyed(Component* c);

bool Same(const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.a == b.a && a.b == b.b && a.radius == b.radius &&
           a.half == b.half && a.axis[0] == b.axis[0] && a.axis[1] == b.axis[1] &&
           a.axis[2] == b.axis[2];
}

State& S() {
    static State state;
    static ResetHook hook([] { S() = State(); });
    return state;
}

const Handler<Component*>& DestroyedHandler() {
    static const Handler<Component*> handler(HandlerId::Tagged(&S(), 1), &OnComponentDestroyed);
    return handler;
}

// Marked for destruction at the end of the frame: it makes no new overlaps and its old ones end
// in this step, like those of a disabled collider.
bool Leaving(const Collider* c) {
    return c->destroyed() || c->gameObject()->destroyed();
}

// A receiver freed in the middle of a delivery is skipped; a collider that is an argument of
// a delivery in progress ends that delivery (its leaves were already sent when it was disabled).
void OnComponentDestroyed(Component* c) {
    State& s = S();
    if (s.deliveries.empty()) return;
    for (Component*& r : s.receivers)
        if (r == c) r = nullptr;
    for (Delivery& d : s.deliveries)
        if (d.a == c || d.b == c) d.gone = true;
}

// With `cut`, a leave that ends the enter being delivered at s.deliveries[cut]: only the
// receivers that enter had reached hear it, so that no one hears a leave without its enter.
void Deliver(Collider* a, Collider* b, bool enter, int cut = -1) {
    State& s = S();
    std::size_t begin = s.receivers.size();
    std::size_t countA = 0;
    if (cut >= 0) {
        const Delivery src = s.deliveries[static_cast<std::size_t>(cut)];
        a = src.a;
        b = src.b;
        for (std::size_t i = 0; i < src.told; ++i) {
            Component* r = s.receivers[src.begin + i];
            s.receivers.push_back(r);
        }
        countA = std::min(src.told, src.countA);
    } else {
        // Every component but the transform, which has no trigger callbacks to hear.
        auto collect = [&s](const GameObject* go) {
            for (const auto& comp : go->components())
                if (comp.get() != go->transform()) s.receivers.push_back(comp.get());
        };
        collect(a->gameObject());
        countA = s.receivers.size() - begin;
        collect(b->gameObject());
    }
    std::size_t end = s.receivers.size();
    std::size_t self = s.deliveries.size();
    s.deliveries.push_back({begin, countA, a, b, enter, false, 0});
    for (std::size_t i = begin; i < end && !s.deliveries[self].gone; ++i) {
        Component* r = s.receivers[i];
        if (!r) continue;
        s.deliveries[self].told = i - begin + 1;
        Collider* other = i - begin < countA ? b : a;
        if (enter)
            r->OnTriggerEnter(other);
        else
            r->OnTriggerExit(other);
    }
    s.deliveries.pop_back();
    s.receivers.resize(begin);
}

}  // namespace

void Physics::Register(Collider* c) {
    if (c->handle_ >= 0) return;
    State& s = S();
    App::AddStageHandler(FrameStage::Physics, &Physics::Step);
    Event<Component*>& destroyed = World::Instance().componentDestroyed;
    if (!destroyed.Contains(DestroyedHandler())) destroyed.Add(DestroyedHandler());
    c->shape_ = c->ComputeWorldShape();
    int h = s.world.Add(c->shape_, c->gameObject()->layer);
    if (h >= static_cast<int>(s.byHandle.size())) {
        s.byHandle.resize(h + 1, nullptr);
        s.info.resize(h + 1);
    }
    s.byHandle[h] = c;
    s.info[h] = {c->gameObject(), c->isTrigger, Leaving(c), true, 0};
    c->handle_ = h;
    c->slot_ = static_cast<int>(s.registered.size());
    s.registered.push_back(c);
    // The step's pair lists keep their size between frames, so they would grow during play,
    // each time more colliders touch triggers at once than ever before. Room for a few pairs per
    // collider, made as colliders arrive, keeps that out of the frame for any ordinary scene.
    std::size_t room = kPairRoomPerCollider * s.registered.size();
    if (s.pairs.capacity() < room) {
        room = std::max(room, 2 * s.pairs.capacity());
        s.pairs.reserve(room);
        s.next.reserve(room);
        s.queue.reserve(room);
        s.pairLive.reserve(room);
        s.pairOf.reserve(2 * room);
    }
}

void Physics::Unregister(Collider* c) {
    if (c->handle_ < 0) return;
    State& s = S();
    int h = c->handle_;
    std::size_t start = s.leaving.size();

    // Leaves another collider that is going away had still to deliver to this one: deliver them
    // now, while this one still exists.
    for (std::size_t i = 0; i < start; ++i) {
        Leave& l = s.leaving[i];
        if (l.self == c || l.other == c) {
            s.leaving.push_back(l);
            l.self = l.other = nullptr;
        }
    }
    // This step's events not yet delivered: an enter that never arrived needs no leave; a leave
    // is delivered now.
    if (s.info[h].queued > 0) {
        for (PairEvent& ev : s.queue) {
            if (ev.dead || (ev.ha != h && ev.hb != h)) continue;
            ev.dead = true;
            if (ev.enter) {
                auto it = std::lower_bound(s.pairs.begin(), s.pairs.end(), Key(ev.ha, ev.hb));
                auto i = static_cast<std::size_t>(it - s.pairs.begin());
                if (it != s.pairs.end() && *it == Key(ev.ha, ev.hb) && s.pairLive[i]) {
                    s.pairLive[i] = 0;
                    --s.livePairs;
                    --s.info[ev.ha].pairCount;
                    --s.info[ev.hb].pairCount;
                }
            } else {
                s.leaving.push_back({ev.a, ev.b, -1});
            }
        }
    }
    // Every pair it is part of ends, in pair order.
    if (s.info[h].pairCount > 0) {
        const State::Info& self = s.info[h];
        for (int n = 0; n < self.pairSlots; ++n) {
            auto i = static_cast<std::size_t>(s.pairOf[self.pairBegin + n]);
            if (!s.pairLive[i]) continue;
            s.pairLive[i] = 0;
            --s.livePairs;
            std::uint64_t k = s.pairs[i];
            int o = First(k) == h ? Second(k) : First(k);
            Collider* other = s.byHandle[o];
            // The pair's enter still going out (a receiver switched off a side): it stops here,
            // and only those it reached are told the leave.
            int cut = -1;
            for (std::size_t d = s.deliveries.size(); d-- > 0;) {
                Delivery& dv = s.deliveries[d];
                if (dv.enter && !dv.gone &&
                    ((dv.a == c && dv.b == other) || (dv.a == other && dv.b == c))) {
                    dv.gone = true;
                    cut = static_cast<int>(d);
                    break;
                }
            }
            s.leaving.push_back({c, other, cut});
            --s.info[o].pairCount;
        }
    }

    s.world.Remove(h);
    s.byHandle[h] = nullptr;
    s.info[h] = {};
    Collider* moved = s.registered.back();
    s.registered[c->slot_] = moved;
    moved->slot_ = c->slot_;
    s.registered.pop_back();
    c->handle_ = -1;
    c->slot_ = -1;

    std::size_t end = s.leaving.size();
    for (std::size_t i = start; i < end; ++i) {
        Leave l = s.leaving[i];
        if (!l.self) continue;  // taken over by a collider that went away meanwhile
        s.leaving[i].self = s.leaving[i].other = nullptr;
        Deliver(l.self, l.other, false, l.cut);
    }
    s.leaving.resize(start);
}

void Physics::SyncTransforms() {
    State& s = S();
    for (Collider* c : s.registered) {
        // Reading the placement is cheap (transforms cache it); the broad phase is only told of
        // colliders whose solid changed, so a level of standing props costs a compare each.
        Shape next = c->ComputeWorldShape();
        if (!Same(next, c->shape_)) {
            c->shape_ = next;
            s.world.Update(c->handle_, c->shape_);
        }
        s.world.SetLayer(c->handle_, c->gameObject()->layer);
        State::Info& info = s.info[c->handle_];
        info.go = c->gameObject();
        info.trigger = c->isTrigger;
        info.leaving = Leaving(c);
        info.live = true;
    }
}

void Physics::Step() {
    State& s = S();
    SyncTransforms();
    if (!s.queue.empty()) return;  // called from inside a trigger callback: next frame

    s.next.clear();
    for (int h = 0; h < static_cast<int>(s.info.size()); ++h) {
        const State::Info& self = s.info[h];
        if (!self.live || !self.trigger || self.leaving) continue;
        const int layer = self.go ? self.go->layer : 0;
        const std::uint32_t mask = layer >= 0 && layer < 32 ? ~IgnoredLayers()[layer] : ~0u;
        auto wanted = [&](int o) {
            const State::Info& other = s.info[o];
            // Two triggers find each other; the pair is tested and kept once.
            if (other.trigger && o < h) return false;
            return other.go != self.go && !other.leaving;
        };
        s.world.ForEachOverlap(h, mask, wanted, [&](int o) { s.next.push_back(Key(h, o)); });
    }
    std::sort(s.next.begin(), s.next.end());

    // Leaves first, then enters, each in pair order.
    for (int pass = 0; pass < 2; ++pass) {
        bool enter = pass == 1;
        const auto& from = enter ? s.next : s.pairs;
        const auto& other = enter ? s.pairs : s.next;
        std::size_t j = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            // A pair that ended when one side went away has had its leave.
            if (!enter && !s.pairLive[i]) continue;
            std::uint64_t k = from[i];
            while (j < other.size() && other[j] < k)
                ++j;
            if (j < other.size() && other[j] == k && (!enter || s.pairLive[j])) continue;
            int a = First(k), b = Second(k);
            s.queue.push_back({s.byHandle[a], s.byHandle[b], a, b, enter, false});
            ++s.info[a].queued;
            ++s.info[b].queued;
        }
    }
    for (std::size_t i = 0; i < s.pairs.size(); ++i) {
        if (!s.pairLive[i]) continue;
        --s.info[First(s.pairs[i])].pairCount;
        --s.info[Second(s.pairs[i])].pairCount;
    }
    for (std::uint64_t k : s.next) {
        ++s.info[First(k)].pairCount;
        ++s.info[Second(k)].pairCount;
    }
    s.pairs.swap(s.next);
    s.pairLive.assign(s.pairs.size(), 1);
    s.livePairs = static_cast<int>(s.pairs.size());
    // Each collider's pairs, by place in `pairs`, in pair order.
    int total = 0;
    for (State::Info& info : s.info) {
        info.pairBegin = total;
        info.pairSlots = 0;
        total += info.pairCount;
    }
    s.pairOf.resize(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i < s.pairs.size(); ++i)
        for (int h : {First(s.pairs[i]), Second(s.pairs[i])}) {
            State::Info& info = s.info[h];
            s.pairOf[info.pairBegin + info.pairSlots++] = static_cast<int>(i);
        }

    for (std::size_t i = 0; i < s.queue.size(); ++i) {
        if (s.queue[i].dead) continue;
        PairEvent ev = s.queue[i];
        s.queue[i].dead = true;
        Deliver(ev.a, ev.b, ev.enter);
    }
    for (const PairEvent& ev : s.queue) {
        s.info[ev.ha].queued = 0;
        s.info[ev.hb].queued = 0;
    }
    s.queue.clear();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
    auto& m = IgnoredLayers();
    const std::uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    m[layer1] = ignore ? (m[layer1] | b2) : (m[layer1] & ~b2);
    m[layer2] = ignore ? (m[layer2] | b1) : (m[layer2] & ~b1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return (IgnoredLayers()[layer1] >> layer2) & 1u;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask) {
    if (results.empty()) return 0;
    State& s = S();
    if (s.hits.size() < results.size()) s.hits.resize(results.size());
    int n = s.world.Raycast(origin, direction, maxDistance, layerMask,
                            std::span<ShapeHit>(s.hits.data(), results.size()));
    for (int i = 0; i < n; ++i) {
        const ShapeHit& h = s.hits[i];
        results[i] = {h.point, h.normal, h.distance, s.byHandle[h.handle]};
    }
    return n;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    RaycastHit one[1];
    if (RaycastNonAlloc(origin, direction, one, maxDistance, layerMask) == 0) return false;
    hit = one[0];
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask) {
    if (results.empty()) return 0;
    State& s = S();
    if (s.hits.size() < results.size()) s.hits.resize(results.size());
    int n = s.world.OverlapSphere(position, radius, layerMask,
                                  std::span<ShapeHit>(s.hits.data(), results.size()));
    for (int i = 0; i < n; ++i)
        results[i] = s.byHandle[s.hits[i].handle];
    return n;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    std::vector<Collider*> out(std::max(1, colliderCount()));
    out.resize(OverlapSphereNonAlloc(position, radius, out, layerMask));
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask) {
    Collider* one[1];
    return OverlapSphereNonAlloc(position, radius, one, layerMask) > 0;
}

int Physics::colliderCount() {
    return static_cast<int>(S().registered.size());
}

int Physics::triggerPairCount() {
    return S().livePairs;
}

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    App::AddStageHandler(FrameStage::Physics, &Physics::Step);
}

}  // namespace engine
