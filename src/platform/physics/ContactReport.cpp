#include "platform/physics/ContactReport.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

enum class Phase { Enter, Stay, Leave };

// Puts the object's components that `wanted` picks into `out`, at most
// `most` of them (`out` has room for as many), and says how many.
template <class Wanted>
size_t PickReceivers(const SceneObject& object, size_t most, Wanted&& wanted, Component** out) {
    size_t count = 0;
    for (const auto& c : object.Components()) {
        if (wanted(*c)) out[count++] = c.get();
        if (count == most) break;
    }
    return count;
}

// Over a snapshot of receivers: a callback may add components or switch them.
template <class Call>
void CallEnabled(Component* const* snapshot, size_t count, Call&& call) {
    for (size_t i = 0; i < count; ++i) {
        if (snapshot[i]->IsActiveAndEnabled()) call(*snapshot[i]);
    }
}

// The behaviours on the object that take part now, of those `wanted` picks
// (at most `most` of them are there).
template <class Wanted, class Call>
void ForEachReceiver(SceneObject* object, size_t most, Wanted&& wanted, Call&& call) {
    if (!object || most == 0 || !object->ActiveInScene()) return;
    const size_t components = object->Components().size();
    constexpr size_t kInline = 16;
    std::array<Component*, kInline> inlineSnapshot;
    std::vector<Component*> heapSnapshot;
    Component** snapshot = inlineSnapshot.data();
    if (components > kInline) {
        heapSnapshot.resize(components);
        snapshot = heapSnapshot.data();
    }
    CallEnabled(snapshot, PickReceivers(*object, most, wanted, snapshot), call);
}

template <class Call>
void ForEachReceiver(SceneObject* object, Call&& call) {
    ForEachReceiver(object, SIZE_MAX, [](const Component&) { return true; }, call);
}

// Most objects in a pair (field patches, the tractor's parts) have no stay
// step of their own; calling the empty one on each would be the bulk of the
// dispatch. Components are only ever added and a pair is dropped whenever a
// collider or body goes, so while the object, its component count and the
// drops stand, the receivers found last time are the ones a fresh look finds.
void SendStay(SceneObject* target, Collider& other, ContactReport::StayReceivers& kept, uint64_t drops) {
    if (!target) return;
    const size_t most = target->TriggerStayReceivers();
    if (most == 0 || !target->ActiveInScene()) return;
    auto wanted = [](const Component& c) { return c.Class().receivesTriggerStay; };
    auto call = [&](Component& c) { c.OnTriggerStay(other); };
    if (most > kept.list.size()) {
        ForEachReceiver(target, most, wanted, call);
        return;
    }
    const size_t components = target->Components().size();
    if (kept.object != target || kept.components != components || kept.drops != drops) {
        kept.count = PickReceivers(*target, most, wanted, kept.list.data());
        kept.object = target;
        kept.components = components;
        kept.drops = drops;
    }
    // A snapshot: a callback may add components or meet this cache again.
    const auto snapshot = kept.list;
    CallEnabled(snapshot.data(), kept.count, call);
}

void SendTrigger(SceneObject* target, Collider& other, Phase phase, ContactReport::StayReceivers& kept,
                 const PairSet<ContactReport::TriggerPair>& pairs) {
    switch (phase) {
        case Phase::Enter: ForEachReceiver(target, [&](Component& c) { c.OnTriggerEnter(other); }); break;
        case Phase::Stay: SendStay(target, other, kept, pairs.Drops()); break;
        case Phase::Leave: ForEachReceiver(target, [&](Component& c) { c.OnTriggerLeave(other); }); break;
    }
}

void DeliverTrigger(const ContactReport::TriggerPair& pair, Phase phase, ContactReport::StayReceivers& kept,
                    const PairSet<ContactReport::TriggerPair>& pairs) {
    auto side = [&](const ContactReport::TriggerSide& self, const ContactReport::TriggerSide& other) {
        SendTrigger(self.object, *other.collider, phase, kept, pairs);
        if (self.bodyObject && self.bodyObject != self.object) {
            SendTrigger(self.bodyObject, *other.collider, phase, kept, pairs);
        }
    };
    side(pair.a, pair.b);
    side(pair.b, pair.a);
}

// Whether a stay of the pair reaches anything: most pairs (a patch under a
// volume) have no stay step on either side.
bool TakesStays(const SceneObject* object) { return object && object->TriggerStayReceivers() > 0; }
bool WantsStay(const ContactReport::TriggerPair& pair) {
    return TakesStays(pair.a.object) || TakesStays(pair.a.bodyObject) || TakesStays(pair.b.object) ||
           TakesStays(pair.b.bodyObject);
}
bool WantsStay(const ContactReport::ContactPair&) { return true; }

void SendCollision(SceneObject* target, const Collision& collision, Phase phase) {
    ForEachReceiver(target, [&](Component& c) {
        switch (phase) {
            case Phase::Enter: c.OnCollisionEnter(collision); break;
            case Phase::Stay: c.OnCollisionStay(collision); break;
            case Phase::Leave: c.OnCollisionLeave(collision); break;
        }
    });
}

void DeliverContact(const ContactReport::ContactPair& pair, Phase phase) {
    auto side = [phase](const ContactReport::ContactSide& self, const ContactReport::ContactSide& other,
                        Vector3 normal, Vector3 relativeVelocity, Vector3 point) {
        // Built from the other side's data, because each receiver is told what it touched.
        Collision collision{other.object, other.collider, other.body, point, normal, relativeVelocity};
        SendCollision(self.object, collision, phase);
        // The body's object has been told first; the object of the touching collider follows only
        // if it is a different one.
        if (self.colliderObject && self.colliderObject != self.object) {
            SendCollision(self.colliderObject, collision, phase);
        }
    };
    side(pair.a, pair.b, pair.normal, pair.relativeVelocity, pair.point);
    // Normal and velocity are stored as `a` sees them, so `b` gets them reversed: if `a` rests on
    // `b` with normal (0, 1, 0), `b` is given (0, -1, 0).
    side(pair.b, pair.a, -pair.normal, -pair.relativeVelocity, pair.point);
}

template <class Info, class Deliver>
void RunPhases(PairSet<Info>& set, std::vector<typename PairSet<Info>::Entry>& pendingLeaves,
               std::vector<typename PairSet<Info>::Entry>& leaving, Deliver deliver) {
    using Entry = typename PairSet<Info>::Entry;
    set.EndStep();
    // Leaves queued while these callbacks run wait for the next step.
    leaving.swap(pendingLeaves);
    pendingLeaves.clear();
    leaving.insert(leaving.end(), set.Left().begin(), set.Left().end());
    for (const Entry& e : leaving) deliver(e.info, Phase::Leave);
    leaving.clear();
    for (const Entry& e : set.Entered()) {
        if (Entry* now = set.Find(e.key)) {
            now->announced = true;
            Info info = now->info;
            deliver(info, Phase::Enter);
        }
    }
    // Every pair current as the stays begin, in key order. Callbacks can
    // only drop pairs (no pair joins before the next step): after one did,
    // the walk goes on from the first pair past the last one met.
    const std::vector<Entry>& current = set.Current();
    uint64_t drops = set.Drops();
    for (size_t i = 0; i < current.size();) {
        PairKey key = current[i].key;
        if (current[i].announced && WantsStay(current[i].info)) {
            Info info = current[i].info;
            deliver(info, Phase::Stay);
        }
        if (set.Drops() == drops) {
            ++i;
            continue;
        }
        drops = set.Drops();
        i = static_cast<size_t>(std::upper_bound(current.begin(), current.end(), key,
                                                 [](PairKey k, const Entry& e) { return k < e.key; }) -
                                current.begin());
    }
}

}  // namespace

void ContactReport::FoundTrigger(uint64_t idA, uint64_t idB, const TriggerPair& pair, bool held) {
    if (idA < idB) {
        triggers_.Found({idA, idB}, pair, held);
    } else {
        triggers_.Found({idB, idA}, TriggerPair{pair.b, pair.a}, held);
    }
}

void ContactReport::FoundContact(uint64_t idA, uint64_t idB, const ContactPair& pair) {
    if (idA < idB) {
        contacts_.Found({idA, idB}, pair);
    } else {
        // Normal and velocity depend on which side is `a` and turn round with the swap; the point
        // does not.
        contacts_.Found({idB, idA}, ContactPair{pair.b, pair.a, pair.point, -pair.normal, -pair.relativeVelocity});
    }
}

void ContactReport::Dispatch() {
    RunPhases(triggers_, triggerLeaves_, triggerLeaving_,
              [this](const TriggerPair& pair, Phase phase) { DeliverTrigger(pair, phase, stayReceivers_, triggers_); });
    RunPhases(contacts_, contactLeaves_, contactLeaving_, DeliverContact);
}

void ContactReport::Forget(uint64_t id, bool silently) {
    // A null list makes the set drop announced pairs without a leave. Leaves queued earlier are
    // not touched even when silent; DropPendingLeaves is there for those.
    triggers_.Forget(id, silently ? nullptr : &triggerLeaves_);
    contacts_.Forget(id, silently ? nullptr : &contactLeaves_);
}

void ContactReport::DropPendingLeaves() {
    triggerLeaves_.clear();
    contactLeaves_.clear();
}

}  // namespace furrow
