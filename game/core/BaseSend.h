#pragma once
// A message bus keyed by an enumeration: handlers register per identifier and are called in
// registration order, over the list as it was when the send began; nested sends go depth first.
//
// Handlers are removed by identity (object and method). A component that is destroyed while
// still registered is dropped from every list at its destruction: calling it afterwards would
// call into freed memory. That holds inside a send too: a component destroyed at once by an
// earlier handler (DestroyImmediate, a scene load) is skipped by the rest of that send, although
// the list the send walks was taken before. A handler names its component by the address the
// component has as its most-derived type, which is what MakeHandler(this, ...) gives for any
// component whose first base is the engine's Component.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Handler.h"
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
        ListPtr& list = broadcastTable[type];
        if (list && IndexOf(*list, callback) >= 0) return;
        auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
        next->push_back({callback, nextSerial_++});
        list = std::move(next);
    }
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end() || !it->second) return;
        int i = IndexOf(*it->second, callback);
        if (i < 0) return;
        // A send in progress keeps walking the list it took; the change is for the next send.
        auto next = std::make_shared<List>(*it->second);
        next->erase(next->begin() + i);
        it->second = std::move(next);
    }
    void BaseSendMsg(T type, const MsgArgs& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end() || !it->second) return;
        std::shared_ptr<const List> copy = it->second;
        SendScope scope(*this);
        for (const Entry& e : *copy)
            if (!DiedDuringSend(e)) e.callback(objs);
    }

    // How many handlers are registered for an identifier.
    int HandlerCount(T type) const {
        auto it = broadcastTable.find(type);
        return it == broadcastTable.end() || !it->second ? 0 : static_cast<int>(it->second->size());
    }

private:
    struct Entry {
        BroadcastCallBack callback;
        std::uint64_t serial;  // registration order, to tell a dead owner from a new one
    };
    using List = std::vector<Entry>;
    using ListPtr = std::shared_ptr<const List>;
    struct Death {
        const void* owner;
        std::uint64_t before;  // entries registered earlier than this belonged to the dead one
    };

    // Counts nesting even when a handler throws, and forgets the dead once the outermost send
    // is over.
    struct SendScope {
        explicit SendScope(BaseSend& b) : bus(b) { ++bus.depth_; }
        ~SendScope() {
            if (--bus.depth_ == 0) bus.deaths_.clear();
        }
        BaseSend& bus;
    };

    static int IndexOf(const List& list, const BroadcastCallBack& callback) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].callback == callback) return static_cast<int>(i);
        return -1;
    }

    bool DiedDuringSend(const Entry& e) const {
        for (const Death& d : deaths_)
            if (d.owner == e.callback.id().object && e.serial < d.before) return true;
        return false;
    }

    void OnComponentDestroyed(engine::Component* c) {
        const void* owner = dynamic_cast<const void*>(c);
        for (auto& [type, list] : broadcastTable) {
            if (!list) continue;
            bool owned = false;
            for (const Entry& e : *list)
                owned = owned || e.callback.id().object == owner;
            if (!owned) continue;
            auto next = std::make_shared<List>();
            for (const Entry& e : *list)
                if (e.callback.id().object != owner) next->push_back(e);
            list = std::move(next);
        }
        if (depth_ > 0) deaths_.push_back({owner, nextSerial_});
    }

    // An entry is made the first time a handler registers for its key and is never removed.
    std::map<T, ListPtr> broadcastTable;
    std::vector<Death> deaths_;
    int depth_ = 0;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace game
