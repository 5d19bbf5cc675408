#pragma once
// A message bus keyed by an enumeration: handlers register per identifier and are called in
// registration order, over the list as it was when the send began; nested sends go depth first.
//
// Handlers are removed by identity (object and method). A component that is destroyed while
// still registered is dropped from every list at its destruction: calling it afterwards would
// call into freed memory.
#include <map>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "game/core/MsgArgs.h"
#include "game/core/Singleton.h"

namespace game {

using BroadcastCallBack = engine::Handler<const MsgArgs&>;

template <class T, class U>
class BaseSend : public Singleton<U> {
public:
    BaseSend() {
        engine::World::Instance().componentDestroyed.Add(
            engine::MakeHandler(this, &BaseSend::OnComponentDestroyed));
    }
    ~BaseSend() override {
        engine::World::Instance().componentDestroyed.Remove(
            engine::MakeHandler(this, &BaseSend::OnComponentDestroyed));
    }

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        if (!list.Contains(callback)) list.Add(callback);
    }
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it != broadcastTable.end()) it->second.Remove(callback);
    }
    void BaseSendMsg(T type, const MsgArgs& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        it->second.Invoke(objs);
    }

private:
    void OnComponentDestroyed(engine::Component* c) {
        // Handlers name their object by its most-derived address.
        const void* owner = dynamic_cast<const void*>(c);
        for (auto& [type, list] : broadcastTable)
            list.RemoveOwnedBy(owner);
    }

    std::map<T, engine::Event<const MsgArgs&>> broadcastTable;
};

}  // namespace game
