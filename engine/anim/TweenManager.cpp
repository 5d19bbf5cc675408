/*
 * Owns the pool of tween slots and moves the live ones forward once per frame. Alloc hands out a
 * slot and lists it as active; Step takes each listed tween through Advance, Goto and Render, and
 * Finish runs its completion callback. Killing or finishing only sets a flag: Step frees the slot
 * afterwards and raises its generation, which turns old handles dead. Tweens placed in a sequence
 * drop off the active list and are driven through the same Goto by their parent, which also frees
 * them.
 */
#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Slots are named by index, and one that is not in use has its index on exactly one of freeList
// and freedInStep.
struct State {
    std::deque<TweenSlot> slots;  // a deque: slots never move as it grows
    std::vector<std::uint32_t> freeList;
    std::vector<std::uint32_t> active;  // tweens on their own, in creation order
    // How many tweens name a pointer in each bucket: most components that die are no tween's
    // target, and this lets them go without a look through every slot.
    std::array<std::uint32_t, 4096> refs{};
    // Slots freed during a step are reused only after it, so no slot is listed twice.
    std::vector<std::uint32_t> freedInStep;
    bool stepping = false;
};

void OnComponentDestroyed(Component* c);
void Free(State& s, std::uint32_t index);
State& S();

// Mixes the address and keeps the top 12 bits, giving 0 to 4095 to match the size of refs.
// Different pointers may share a bucket, so a count above 0 means that a tween may name the
// pointer, while 0 proves that none does.
size_t Bucket(const void* p) {
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    v ^= v >> 29;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(v >> 52);  // 12 bits
}

// Every change of a slot's target or transform goes through here, to keep the counts right.
void Link(TweenSlot& t, Component* target, Transform* transform) {
    // The old pointers are counted out before the new ones are counted in. A tween from Create
    // names its transform twice, as target and as transform, and so counts twice in that bucket.
    auto& refs = S().refs;
    if (t.target) --refs[Bucket(t.target)];
    if (t.transform) --refs[Bucket(t.transform)];
    t.target = target;
    t.transform = transform;
    t.targetObject = target ? target->gameObject() : nullptr;
    if (t.target) ++refs[Bucket(t.target)];
    if (t.transform) ++refs[Bucket(t.transform)];
}

State& S() {
    static State state;
    static ResetHook hook([] {
        // Free rather than forget, so handles kept across a restart stay dead.
        for (std::uint32_t i = 0; i < state.slots.size(); ++i)
            if (state.slots[i].inUse) Free(state, i);
        // Free does not touch the active list, so its stale indices are dropped here.
        state.active.clear();
    });
    // Initialised once, on the first use of S(), so the listener and the frame stage are connected
    // before any tween exists.
    static const bool wired = [] {
        World::Instance().componentDestroyed.Add(
            Handler<Component*>(HandlerId::Tagged(&state, 1), &OnComponentDestroyed));
        App::AddStageHandler(FrameStage::Tweens, &TweenManager::Step);
        return true;
    }();
    (void)wired;
    return state;
}

void Free(State& s, std::uint32_t index) {
    TweenSlot& t = s.slots[index];
    // A part can be reached twice, through its sequence and by the reset loop; without this its
    // index would be listed as free twice and handed to two tweens.
    if (!t.inUse) return;
    t.inUse = false;
    for (const SequenceEntry& e : t.children)
        Free(s, e.index);
    t.children.clear();
    // Emptying the functions releases whatever they captured now, not when the slot is next used.
    t.getFloat = nullptr;
    t.setFloat = nullptr;
    t.getVector2 = nullptr;
    t.setVector2 = nullptr;
    t.getVector3 = nullptr;
    t.setVector3 = nullptr;
    t.getColor = nullptr;
    t.setColor = nullptr;
    t.onComplete = nullptr;
    Link(t, nullptr, nullptr);
    // Handles with the old number stop matching in Find. 0 marks an empty handle, so a wrapped
    // counter skips it.
    if (++t.generation == 0) t.generation = 1;
    (s.stepping ? s.freedInStep : s.freeList).push_back(index);
}

// The engine tells us after a component's OnDestroy, before its memory goes: forget it.
void OnComponentDestroyed(Component* c) {
    State& s = S();
    // Each Link below lowers the count, so the search ends as soon as the bucket is empty and does
    // not start when it already was.
    for (size_t i = 0; i < s.slots.size() && s.refs[Bucket(c)] > 0; ++i) {
        TweenSlot& t = s.slots[i];
        if (!t.inUse) continue;
        if (t.target == c || t.transform == c) {
            // The callers of Goto test killed first, which keeps Start and Render away from the
            // transform that is null from here on.
            t.killed = true;
            Link(t, nullptr, nullptr);
        }
    }
}

// The pointers can be read here because OnComponentDestroyed clears them before the memory goes. A
// tween without a target is never gone by this test and runs until it ends or is killed.
bool TargetGone(const TweenSlot& t) {
    if (t.targetObject && t.targetObject->destroyed()) return true;
    if (t.target && t.target->destroyed()) return true;
    return false;
}

Vector3 V3(const float* f) {
    return {f[0], f[1], f[2]};
}
void Put(float* f, Vector3 v) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
// Not clamped, so the Back eases can carry a value past its ends: from 0 to 10 with e = 1.1 gives
// 11.
float Lerp(const TweenSlot& t, int i, float e) {
    return t.fromF[i] + (t.toF[i] - t.fromF[i]) * e;
}
Vector3 Lerp3(const TweenSlot& t, float e) {
    return {Lerp(t, 0, e), Lerp(t, 1, e), Lerp(t, 2, e)};
}
void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// Passes through p1 at u = 0 and p2 at u = 1, where the factors of p0, p1 and p3 add up to 0. The
// outer points shape the direction only: at p1 the curve heads along (p2 - p0) / 2.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

// Samples the path from `start` through the waypoints into t.points with cumulative lengths.
void BuildPath(TweenSlot& t, Vector3 start) {
    // Control points without repeats: a waypoint on top of the previous one would make the
    // curve loop on the spot.
    std::vector<Vector3>& c = t.waypoints;
    // The waypoints are changed in place, so this may run just once per tween; Start sees to that.
    c.insert(c.begin(), start);
    // w counts the points kept, and c[w - 1] is the last of them. The limit is a squared distance,
    // so points closer than about a millionth of a unit merge: A, A, B becomes A, B.
    size_t w = 1;
    for (size_t i = 1; i < c.size(); ++i)
        if ((c[i] - c[w - 1]).sqrMagnitude() > 1e-12f) c[w++] = c[i];
    c.resize(w);

    t.points.clear();
    t.points.push_back(c[0]);
    // At least one step per segment, so that each segment adds its end point.
    const int res = std::max(1, t.resolution);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (!t.catmullRom) {
            t.points.push_back(c[i + 1]);
            continue;
        }
        Vector3 p1 = c[i], p2 = c[i + 1];
        // The first and last segments lack a neighbour, so one is mirrored: with p1 = 2 and p2 = 5
        // on an axis, p0 becomes -1, and the curve leaves p1 heading straight for p2.
        Vector3 p0 = i > 0 ? c[i - 1] : p1 - (p2 - p1);
        Vector3 p3 = i + 2 < c.size() ? c[i + 2] : p2 + (p2 - p1);
        for (int k = 1; k <= res; ++k)
            t.points.push_back(k == res ? p2 : CatmullRom(p0, p1, p2, p3, float(k) / float(res)));
    }
    // lengths[i] is the distance travelled up to points[i]. The two lists have the same size and
    // the lengths never fall, which the binary search in PathPoint relies on.
    t.lengths.clear();
    t.lengths.push_back(0);
    for (size_t i = 1; i < t.points.size(); ++i)
        t.lengths.push_back(t.lengths.back() + Vector3::Distance(t.points[i - 1], t.points[i]));
}

// Goes by distance, not by point index, so uneven waypoints do not change the pace. For points at
// 0, 1 and 4 on a line, e = 0.5 gives d = 2, which lies in the segment from 1 to 4 with u = 1/3,
// hence position 2.
Vector3 PathPoint(const TweenSlot& t, float e) {
    const float total = t.lengths.back();
    if (t.points.size() < 2 || total <= 0) return t.points.front();
    // Clamped, so an ease that overshoots stops at the ends of the path; there is nothing beyond
    // them to sample.
    float d = Mathf::Clamp(e, 0.0f, 1.0f) * total;
    auto it = std::upper_bound(t.lengths.begin(), t.lengths.end(), d);
    if (it == t.lengths.end()) return t.points.back();
    size_t i = static_cast<size_t>(it - t.lengths.begin());  // lengths[i-1] <= d < lengths[i]
    float seg = t.lengths[i] - t.lengths[i - 1];
    float u = seg > 0 ? (d - t.lengths[i - 1]) / seg : 0;
    return Vector3::LerpUnclamped(t.points[i - 1], t.points[i], u);
}

// A shake is a run of offsets around the start, each reached in turn, the last one zero. Each
// offset turns roughly half round from the one before, by up to `randomness` degrees off, and
// with fade-out each is weaker and slower than the one before.
void BuildShake(TweenSlot& t) {
    // Past a few thousand offsets nobody sees the difference; a long shake must not eat memory.
    const float wanted = static_cast<float>(t.vibrato) * t.duration;
    // Comparing before the cast keeps a huge value out of the int conversion. The minimum of 2
    // leaves at least one real offset before the closing zero: a vibrato of 10 over 0.5 seconds
    // gives 5.
    const int n = wanted >= 4096.0f ? 4096 : std::max(2, static_cast<int>(wanted));
    float magnitude = t.shakeStrength.magnitude();
    const float decay = magnitude / static_cast<float>(n);
    t.points.clear();
    t.lengths.clear();
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        // With fade-out the stretches grow as 1, 2, 3 and so on. For n = 4 the sums are 0.25,
        // 0.75, 1.5 and 2.5, which the division below turns into end times of 0.1, 0.3, 0.6 and 1.
        float d = t.fadeOut ? static_cast<float>(i + 1) / static_cast<float>(n)
                            : 1.0f / static_cast<float>(n);
        sum += d;
        t.lengths.push_back(sum);
    }
    for (float& l : t.lengths)
        l /= sum;
    t.lengths.back() = 1;
    float angle = Random::Range(0.0f, 360.0f);
    const Vector3 limit{std::fabs(t.shakeStrength.x), std::fabs(t.shakeStrength.y),
                        std::fabs(t.shakeStrength.z)};
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            t.points.push_back(Vector3::zero());
            break;
        }
        // From an angle of 30 with a randomness of 20, the next one falls between -170 and -130.
        if (i > 0) angle = angle - 180.0f + Random::Range(-t.randomness, t.randomness);
        Quaternion tilt =
            Quaternion::AngleAxis(Random::Range(-t.randomness, t.randomness), Vector3::up());
        Vector3 v = tilt * Vector3(std::cos(angle * Mathf::Deg2Rad) * magnitude,
                                   std::sin(angle * Mathf::Deg2Rad) * magnitude, 0);
        // The tilt gives the offset some depth, and magnitude is the length of the whole strength
        // vector, so each axis is cut back to its own strength; an axis with strength 0 stays
        // still.
        v = Vector3::Max(Vector3::Min(v, limit), -limit);
        t.points.push_back(v);
        // Falls by an equal share each time: a strength of 1 with n = 4 gives 1, 0.75 and 0.5
        // before the final zero.
        if (t.fadeOut) magnitude -= decay;
    }
}

// Moves from the previous offset, or from zero on the first stretch, to the one due at lengths[i].
// The ease is applied within each stretch, which is why p must come in without one.
Vector3 ShakeOffset(const TweenSlot& t, float p) {
    auto it = std::upper_bound(t.lengths.begin(), t.lengths.end(), p);
    // At p = 1 no length is greater, and the last offset is zero, so the shake ends on the
    // position it began from.
    if (it == t.lengths.end()) return t.points.back();
    size_t i = static_cast<size_t>(it - t.lengths.begin());
    float segStart = i > 0 ? t.lengths[i - 1] : 0;
    Vector3 prev = i > 0 ? t.points[i - 1] : Vector3::zero();
    float seg = t.lengths[i] - segStart;
    float u = seg > 0 ? (p - segStart) / seg : 1;
    return Vector3::LerpUnclamped(prev, t.points[i], EaseValue(t.ease, u));
}

void SortChildren(TweenSlot& seq) {
    // Insertion sort by start time keeps the placing order of equal starts and needs no buffer.
    auto& c = seq.children;
    for (size_t i = 1; i < c.size(); ++i)
        for (size_t j = i; j > 0 && c[j].start < c[j - 1].start; --j)
            std::swap(c[j], c[j - 1]);
}

// Runs on the first Goto, not at creation. For a part of a sequence that is when the timeline
// reaches it, so a second move of the same transform sets out from where the first one left it.
void Start(TweenSlot& t) {
    t.started = true;
    switch (t.kind) {
        case TweenKind::Float:
            // Without a setter there is nothing to write; the flag makes Goto return before Render
            // would call an empty function.
            if (!t.setFloat) t.killed = true;
            // Without a getter the tween starts from 0.
            t.fromF[0] = t.getFloat ? t.getFloat() : 0;
            break;
        case TweenKind::Vector2: {
            if (!t.setVector2) t.killed = true;
            Vector2 v = t.getVector2 ? t.getVector2() : Vector2{};
            t.fromF[0] = v.x;
            t.fromF[1] = v.y;
            break;
        }
        case TweenKind::Vector3:
            if (!t.setVector3) t.killed = true;
            Put(t.fromF, t.getVector3 ? t.getVector3() : Vector3{});
            break;
        case TweenKind::Color: {
            if (!t.setColor) t.killed = true;
            Color c = t.getColor ? t.getColor() : Color{};
            t.fromF[0] = c.r;
            t.fromF[1] = c.g;
            t.fromF[2] = c.b;
            t.fromF[3] = c.a;
            break;
        }
        case TweenKind::Position:
            Put(t.fromF, t.transform->position());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::Shake:
            Put(t.fromF, t.transform->localPosition());
            if (t.kind == TweenKind::Shake) BuildShake(t);
            break;
        case TweenKind::LocalScale:
            Put(t.fromF, t.transform->localScale());
            break;
        case TweenKind::Rotation:
            t.fromQ = t.transform->rotation();
            break;
        case TweenKind::LocalRotation:
            t.fromQ = t.transform->localRotation();
            break;
        case TweenKind::EulerAngles:
            Put(t.fromF, t.transform->eulerAngles());
            break;
        case TweenKind::LocalEulerAngles:
            Put(t.fromF, t.transform->localEulerAngles());
            break;
        case TweenKind::Path:
            BuildPath(t, t.transform->position());
            break;
        case TweenKind::LocalPath:
            BuildPath(t, t.transform->localPosition());
            break;
        case TweenKind::Sequence:
            // Sorting once is enough, as Place refuses to add to a sequence that has started.
            SortChildren(t);
            break;
        case TweenKind::Callback:
        case TweenKind::Interval:
            break;
    }
}

// Declared early because sequences and their parts call each other: Goto renders a sequence, which
// brings its parts forward with Goto.
void Goto(TweenSlot& t, float time);

// Brings every part to `at`. A part whose end is at or before `at` (or every part, when `final`)
// is taken to its end, so rounding never leaves a part a hair short of finishing.
void RenderPartsAt(TweenSlot& seq, float at, bool final) {
    State& s = S();
    for (size_t k = 0; k < seq.children.size(); ++k) {
        const SequenceEntry e = seq.children[k];
        TweenSlot& c = s.slots[e.index];
        // Ended parts are left alone, so they do not write their end value again over a later part
        // that moves the same thing.
        if (c.killed || c.finished || at < e.start) continue;
        if (TargetGone(c)) {
            c.killed = true;
            continue;
        }
        const bool ends = final || at >= e.start + c.duration;
        // A part starting at 1 and lasting 2 is at 1.5 when `at` is 2.5, and at its end from 3 on.
        Goto(c, ends ? c.duration : at - e.start);
        // A callback run by that part may have killed the whole sequence; the parts after it then
        // stay where they are.
        if (seq.killed) return;
    }
}

// A long frame may pass the ends of several parts: stop at each end in turn, so parts finish
// and callbacks run in the order of the timeline.
void RenderSequence(TweenSlot& seq, float time) {
    const bool atEnd = time >= seq.duration;
    State& s = S();
    for (;;) {
        // Finds the earliest end still to come, but no later than `time`. With parts over 0 to 1
        // and 1 to 2 and a frame that reaches 1.8, the first round stops at 1, finishing the first
        // part and starting the second; the next round goes to 1.8 and is the last.
        float next = time;
        for (const SequenceEntry& e : seq.children) {
            const TweenSlot& c = s.slots[e.index];
            if (c.killed || c.finished) continue;
            next = std::min(next, e.start + c.duration);
        }
        // A round that is not the last finishes or kills the part that ends at `next`, so the loop
        // always gets closer to its end.
        const bool last = next >= time;
        RenderPartsAt(seq, last ? time : next, last && atEnd);
        if (last || seq.killed) return;
    }
}

void Render(TweenSlot& t, float time) {
    // A tween without duration counts as complete, which also avoids dividing by 0.
    const float p = t.duration > 0 ? time / t.duration : 1.0f;
    switch (t.kind) {
        case TweenKind::Sequence:
            RenderSequence(t, time);
            return;
        case TweenKind::Shake:
            t.transform->SetLocalPosition(V3(t.fromF) + ShakeOffset(t, p));
            return;
        // Nothing to write here: a callback's work is its onComplete, which Finish runs.
        case TweenKind::Callback:
        case TweenKind::Interval:
            return;
        default:
            break;
    }
    const float e = EaseValue(t.ease, p);
    switch (t.kind) {
        case TweenKind::Float:
            t.setFloat(Lerp(t, 0, e));
            break;
        case TweenKind::Vector2:
            t.setVector2({Lerp(t, 0, e), Lerp(t, 1, e)});
            break;
        case TweenKind::Vector3:
            t.setVector3(Lerp3(t, e));
            break;
        case TweenKind::Color:
            t.setColor({Lerp(t, 0, e), Lerp(t, 1, e), Lerp(t, 2, e), Lerp(t, 3, e)});
            break;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            Vector3 v;
            if (t.axis < 0) {
                v = Lerp3(t, e);
            } else {
                // One axis: the others keep whatever they are now, so another mover can share.
                v = t.kind == TweenKind::Position        ? t.transform->position()
                    : t.kind == TweenKind::LocalPosition ? t.transform->localPosition()
                                                         : t.transform->localScale();
                // Start read all three axes into fromF, so the same index fits both the start and
                // the end value.
                SetAxis(v, t.axis, Lerp(t, t.axis, e));
            }
            if (t.kind == TweenKind::Position)
                t.transform->SetPosition(v);
            else if (t.kind == TweenKind::LocalPosition)
                t.transform->SetLocalPosition(v);
            else
                t.transform->SetLocalScale(v);
            break;
        }
        case TweenKind::Rotation:
            t.transform->SetRotation(Quaternion::Slerp(t.fromQ, t.toQ, e));
            break;
        case TweenKind::LocalRotation:
            t.transform->SetLocalRotation(Quaternion::Slerp(t.fromQ, t.toQ, e));
            break;
        case TweenKind::EulerAngles:
            // Angles are blended as plain numbers, so 0 to 720 on one axis makes two full turns,
            // where a Slerp between the same orientations would not move.
            t.transform->SetEulerAngles(Lerp3(t, e));
            break;
        case TweenKind::LocalEulerAngles:
            t.transform->SetLocalEulerAngles(Lerp3(t, e));
            break;
        case TweenKind::Path:
            t.transform->SetPosition(PathPoint(t, e));
            break;
        case TweenKind::LocalPath:
            t.transform->SetLocalPosition(PathPoint(t, e));
            break;
        default:
            break;
    }
}

void Finish(TweenSlot& t) {
    t.finished = true;
    if (t.onComplete) {
        // Moved out, not copied: no allocation, and a callback that kills or restarts its own
        // tween finds it already finished.
        std::function<void()> callback = std::move(t.onComplete);
        t.onComplete = nullptr;
        callback();
    }
}

// Brings a tween to `time` seconds past its start (its delay already waited).
void Goto(TweenSlot& t, float time) {
    // Start may kill the tween, hence the test right after it.
    if (!t.started) Start(t);
    if (t.killed) return;
    const bool end = time >= t.duration;
    // Capped at the duration, so a long frame still writes the exact end value.
    Render(t, end ? t.duration : time);
    // The setter called by Render may itself have killed or completed the tween; its callback must
    // then not run from here.
    if (end && !t.killed && !t.finished) Finish(t);
}

void Advance(TweenSlot& t, float dt) {
    if (t.paused) return;
    if (TargetGone(t)) {
        t.killed = true;
        return;
    }
    t.elapsed += dt;
    // Time left over from the wait counts: with a delay of 1 and 1.25 seconds elapsed, the tween
    // starts 0.25 seconds in.
    if (t.elapsed < t.delay) return;
    Goto(t, t.elapsed - t.delay);
}

}  // namespace

void TweenManager::Step() {
    State& s = S();
    const float dt = Time::deltaTime();
    const float udt = Time::unscaledDeltaTime();
    // Tweens made by callbacks during this step wait for the next one.
    const size_t n = s.active.size();
    // The list is compacted in place: survivors move down to w and keep their order.
    size_t w = 0;
    s.stepping = true;
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t index = s.active[i];
        // A callback may grow the pool, but the deque keeps this reference good. The active list
        // may be reallocated, so it is read by index on each round.
        TweenSlot& t = s.slots[index];
        // Dropped from the list without being freed, as the sequence does that. A part whose
        // sequence was freed earlier in this same walk is no longer in use and is dropped as well.
        if (!t.inUse || t.hasParent) continue;  // taken over by a sequence
        if (!t.killed && !t.finished) Advance(t, t.unscaled ? udt : dt);
        if (t.killed || t.finished) {
            Free(s, index);
            continue;
        }
        s.active[w++] = index;
    }
    for (size_t i = n; i < s.active.size(); ++i)
        s.active[w++] = s.active[i];
    // The entries from n on were added by callbacks and now sit behind the survivors: with 5
    // entries, 2 freed and 1 added, 4 remain.
    s.active.resize(w);
    s.stepping = false;
    // No freed index is left on the active list by now, so the slots can be handed out again.
    s.freeList.insert(s.freeList.end(), s.freedInStep.begin(), s.freedInStep.end());
    s.freedInStep.clear();
}

// Counts a sequence as one, whatever it holds, and leaves out tweens that have ended but still
// wait for Step to free them.
int TweenManager::ActiveCount() {
    State& s = S();
    int count = 0;
    for (std::uint32_t i : s.active) {
        const TweenSlot& t = s.slots[i];
        if (t.inUse && !t.hasParent && !t.killed && !t.finished) ++count;
    }
    return count;
}

int TweenManager::PoolSize() {
    // Slots are reused but not given back, so this number never falls.
    return static_cast<int>(S().slots.size());
}

int TweenManager::Kill(const Component* target, bool complete) {
    State& s = S();
    int count = 0;
    // Index, not iterate: completion callbacks may start new tweens, which live on.
    const size_t n = s.active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& t = s.slots[s.active[i]];
        // Parts are passed over, since their sequence decides when they end.
        if (!t.inUse || t.hasParent || t.killed || t.finished) continue;
        // Either pointer is enough, so a tween given another target with SetTarget can still be
        // killed through the transform it moves.
        if (t.target != target && t.transform != target) continue;
        if (complete) CompleteNow(t);
        t.killed = true;
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    State& s = S();
    int count = 0;
    // The size is taken before any callback runs, so tweens those callbacks create are left
    // running.
    const size_t n = s.active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& t = s.slots[s.active[i]];
        if (!t.inUse || t.hasParent || t.killed || t.finished) continue;
        if (complete) CompleteNow(t);
        t.killed = true;
        ++count;
    }
    return count;
}

void TweenManager::CompleteNow(TweenSlot& t) {
    // Keeps a tween that has already ended from running its callback again.
    if (t.killed || t.finished) return;
    if (TargetGone(t)) {
        t.killed = true;
        return;
    }
    // Skips what is left of the delay. A tween that had not started reads its start value now, and
    // a sequence takes its parts to their ends in timeline order.
    Goto(t, t.duration);
}

namespace {
// Refuses infinity as well as NaN. The warning is given here, so the To overloads just return an
// empty handle.
bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) {
            Log::Warning("Tween: refused an end value that is not a number");
            return false;
        }
    return true;
}
}  // namespace

std::uint32_t TweenManager::Alloc(TweenKind kind, float duration, bool topLevel) {
    State& s = S();
    std::uint32_t index;
    if (!s.freeList.empty()) {
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
        // Every slot may end up on the free lists at once; room for all of them now means ending
        // many tweens in one frame never grows a list mid-game.
        if (s.freeList.capacity() < s.slots.size()) {
            s.freeList.reserve(2 * s.slots.size());
            s.freedInStep.reserve(2 * s.slots.size());
        }
    }
    // A reused slot still holds its last user's values. The generation must stay as it is, or old
    // handles would come alive again; end values and shake settings are not reset here, so whoever
    // allocates must fill in those its kind reads.
    TweenSlot& t = s.slots[index];
    t.inUse = true;
    t.started = t.finished = t.killed = t.paused = t.unscaled = t.hasParent = false;
    t.kind = kind;
    t.ease = Ease::OutQuad;
    t.axis = -1;
    // NaN, infinite and negative durations become 0, and such a tween ends on the first step after
    // its delay.
    t.duration = duration > 0 && std::isfinite(duration) ? duration : 0;
    t.delay = 0;
    t.elapsed = 0;
    t.waypoints.clear();
    t.points.clear();
    t.lengths.clear();
    t.children.clear();
    t.lastPlacedStart = 0;
    t.resolution = 10;
    t.catmullRom = true;
    // Step reaches a tween through this list. One meant for a sequence is listed too, and drops
    // off once it has a parent.
    if (topLevel) s.active.push_back(index);
    return index;
}

TweenSlot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    State& s = S();
    if (generation == 0 || index >= s.slots.size()) return nullptr;
    TweenSlot& t = s.slots[index];
    // A tween that is killed or finished is refused at once, though its slot keeps the generation
    // until it is freed. After that the number differs: a handle with generation 3 does not match
    // a slot at 4.
    if (!t.inUse || t.generation != generation || t.killed || t.finished) return nullptr;
    return &t;
}

// Unchecked: the index must come from Alloc. The reference stays good while the pool grows.
TweenSlot& TweenManager::At(std::uint32_t index) {
    return S().slots[index];
}

Tween TweenManager::HandleOf(std::uint32_t index) {
    return Tween(index, At(index).generation);
}

// Ignores the generation, so use it just for a handle known to be active; Find is the checked way.
TweenSlot& TweenManager::SlotOf(const Tween& t) {
    return At(t.index_);
}

Tween TweenManager::Create(TweenKind kind, float duration, Transform* transform) {
    if (!transform) {
        Log::Warning("Tween: no transform to move");
        return Tween();
    }
    std::uint32_t index = Alloc(kind, duration, true);
    TweenSlot& t = At(index);
    // Naming the transform as target too lets TargetGone notice when it or its object is
    // destroyed.
    Link(t, transform, transform);
    return HandleOf(index);
}

void TweenManager::SetTargetOf(TweenSlot& t, Component* target) {
    // The transform is passed along unchanged, so just the target's count moves.
    Link(t, target, t.transform);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration, Component* target) {
    // Tested before Alloc, so a refused value takes no slot.
    if (const float v[1] = {to}; !Finite(v, 1)) return Tween();
    std::uint32_t index = Alloc(TweenKind::Float, duration, true);
    TweenSlot& t = At(index);
    t.getFloat = std::move(getter);
    t.setFloat = std::move(setter);
    t.toF[0] = to;
    // A null target is allowed; the tween is then tied to no component.
    SetTargetOf(t, target);
    return HandleOf(index);
}

Tween TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                       Vector2 to, float duration, Component* target) {
    if (const float v[2] = {to.x, to.y}; !Finite(v, 2)) return Tween();
    std::uint32_t index = Alloc(TweenKind::Vector2, duration, true);
    TweenSlot& t = At(index);
    t.getVector2 = std::move(getter);
    t.setVector2 = std::move(setter);
    t.toF[0] = to.x;
    t.toF[1] = to.y;
    SetTargetOf(t, target);
    return HandleOf(index);
}

Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 to, float duration, Component* target) {
    if (const float v[3] = {to.x, to.y, to.z}; !Finite(v, 3)) return Tween();
    std::uint32_t index = Alloc(TweenKind::Vector3, duration, true);
    TweenSlot& t = At(index);
    t.getVector3 = std::move(getter);
    t.setVector3 = std::move(setter);
    // Only three of the four floats are set; Lerp3 reads no more than these.
    Put(t.toF, to);
    SetTargetOf(t, target);
    return HandleOf(index);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                       float duration, Component* target) {
    // All four channels are tested, as alpha is blended along with the colour.
    if (const float v[4] = {to.r, to.g, to.b, to.a}; !Finite(v, 4)) return Tween();
    std::uint32_t index = Alloc(TweenKind::Color, duration, true);
    TweenSlot& t = At(index);
    t.getColor = std::move(getter);
    t.setColor = std::move(setter);
    t.toF[0] = to.r;
    t.toF[1] = to.g;
    t.toF[2] = to.b;
    t.toF[3] = to.a;
    SetTargetOf(t, target);
    return HandleOf(index);
}

}  // namespace engine
