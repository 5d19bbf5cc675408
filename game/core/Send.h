#pragma once
// The game's message bus.
#include <type_traits>

#include "game/core/BaseSend.h"
#include "game/core/SendType.h"

namespace game {

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType type, const MsgArgs& objs = MsgArgs()) {
        Instance()->BaseSendMsg(type, objs);
    }
    // A MsgArgs goes to the overload above, so a list is passed on as it is.
    template <class... A>
    requires(sizeof...(A) > 0 && !(std::is_same_v<std::remove_cvref_t<A>, MsgArgs> ||
                                   ...)) static void SendMsg(SendType type, A&&... values) {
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
