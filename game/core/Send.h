#pragma once
// The game's message bus.
#include "game/core/BaseSend.h"
#include "game/core/SendType.h"

namespace game {

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType type, const MsgArgs& objs = MsgArgs()) {
        Instance()->BaseSendMsg(type, objs);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void SendMsg(SendType type, A&&... values) {
        Instance()->BaseSendMsg(type, MsgArgs(std::forward<A>(values)...));
    }
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance()->BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance()->BaseUnregisterMsg(type, callback);
    }
};

}  // namespace game
