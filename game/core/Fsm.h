/*
 * Runs one current state out of a fixed set handed over at construction. The constructor files
 * each state under its exact class and calls OnInit; Start then enters the first state, and
 * ChangeState leaves one and enters another. Update and FireEvent reach the current state alone.
 * ShutDown leaves that state, calls OnDestroy on all of them and empties the lookup table, after
 * which no state can be found or entered.
 */
#pragma once
// A small generic state machine: an owner holds a Fsm<T> made of state objects, one of which is
// current; the machine forwards updates and events to it and calls enter and leave hooks on
// changes. States are known by their class. Misuse throws TuskitException.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Handler.h"
#include "game/core/TuskitException.h"
#include "game/core/TypeName.h"

namespace game {

// The view of the machine that state hooks and event handlers receive: it gives the owner and the
// status, but no way to change state.
template <class T>
class Ifsm {
public:
    virtual ~Ifsm() = default;
    virtual const std::string& Name() const = 0;
    virtual T* Owner() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
};

// The part that does not depend on the owner's type, so machines with different owners can be held
// and updated through one pointer type.
class FsmBase {
public:
    explicit FsmBase(std::string name) : name_(std::move(name)) {}
    virtual ~FsmBase() = default;
    virtual const std::string& Name() const { return name_; }
    virtual const std::type_info& OwnerType() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // The full class name of the current state; empty when there is none.
    virtual std::string CurrentStateName() const = 0;
    virtual void Update() = 0;
    virtual void ShutDown() = 0;

private:
    std::string name_;
};

template <class T>
class FsmState;

template <class T>
using FsmEventHandler = engine::Handler<Ifsm<T>*, const std::any&, const std::any&>;

// A state class as a value: its type and whether it is a state of this machine's kind at all.
template <class T>
struct FsmStateType {
    // Null means that no class was given; the calls that take a state type throw on it.
    const std::type_info* info = nullptr;
    bool isState = false;
    template <class S>
    static FsmStateType Of() {
        // The base check is made at compile time but only recorded here; CheckStateType throws on
        // it at run time.
        return {&typeid(S), std::is_base_of_v<FsmState<T>, S>};
    }
};

template <class T>
class FsmState {
public:
    virtual ~FsmState() = default;
    virtual void OnInit(Ifsm<T>* /*fsm*/) {}
    virtual void OnEnter(Ifsm<T>* /*fsm*/) {}
    virtual void OnUpdate(Ifsm<T>* /*fsm*/) {}
    // isShutDown is true when ShutDown ends the state and false when ChangeState replaces it.
    virtual void OnLeave(Ifsm<T>* /*fsm*/, bool /*isShutDown*/) {}
    virtual void OnDestroy(Ifsm<T>* /*fsm*/) {}

    void SubscribeEvent(int eventId, const FsmEventHandler<T>& handler) {
        if (!handler) throw TuskitException();
        // Duplicates are not filtered: a handler subscribed twice runs twice per event.
        eventHandlers[eventId].push_back(handler);
    }
    void UnSubscribeEvent(int eventId, const FsmEventHandler<T>& handler) {
        if (!handler) throw TuskitException();
        auto it = eventHandlers.find(eventId);
        if (it == eventHandlers.end()) return;
        auto& list = it->second;
        // Searches from the end and removes one match, so of two equal subscriptions the later one
        // goes and the earlier stays.
        for (size_t i = list.size(); i-- > 0;)
            if (list[i] == handler) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void OnEvent(Ifsm<T>* fsm, const std::any& sender, int eventId, const std::any& userData) {
        auto it = eventHandlers.find(eventId);
        if (it == eventHandlers.end()) return;
        // Because the loop walks a copy, a handler removed during the event still runs this time,
        // and one added waits for the next event.
        auto handlers = it->second;  // a handler may unsubscribe itself
        for (const auto& h : handlers)
            h(fsm, sender, userData);
    }

private:
    std::map<int, std::vector<FsmEventHandler<T>>> eventHandlers;
};

template <class T>
class Fsm : public FsmBase, public Ifsm<T> {
public:
    using StateType = FsmStateType<T>;

    Fsm(std::string name, T* owner, std::vector<std::unique_ptr<FsmState<T>>> states)
        : FsmBase(std::move(name)), owner_(owner) {
        if (!owner) throw TuskitException("FSM owner is invalid");
        if (states.empty()) throw TuskitException("FSM states is invalid");
        for (auto& s : states) {
            if (!s) throw TuskitException("FSM states is invalid");
            // The dereference gives the object's actual class, not FsmState<T>, so each class can
            // appear only once in a machine.
            const std::type_info& type = typeid(*s);
            if (stateDic.count(std::type_index(type)))
                throw TuskitException("FSM:'" + FullName() + "' state:'" + FullTypeName(type) +
                                      "' is already exist!");
            FsmState<T>* raw = s.get();
            stateDic[std::type_index(type)] = raw;
            order_.push_back(std::move(s));
            // States are set up in the order given. A state's OnInit can look up itself and
            // earlier states, but asking for a later one throws because it is not filed yet.
            raw->OnInit(this);
        }
    }

    const std::string& Name() const override { return FsmBase::Name(); }
    const std::type_info& OwnerType() const override { return typeid(T); }
    T* Owner() const override { return owner_; }
    int FsmStateCount() const override { return static_cast<int>(stateDic.size()); }
    bool IsRunning() const override { return isRunning_; }
    bool IsDestroyed() const override { return isDestroyed_; }
    std::string CurrentStateName() const override {
        return currentState_ ? FullTypeName(typeid(*currentState_)) : std::string();
    }
    // Set to 0 by Start, ChangeState and ShutDown; Update leaves it alone.
    float CurrentstateTime = 0;

    void Update() override {
        // Before Start and after ShutDown there is no current state, and this does nothing.
        if (currentState_) currentState_->OnUpdate(this);
    }

    void ShutDown() override {
        if (currentState_) {
            currentState_->OnLeave(this, true);
            currentState_ = nullptr;
            CurrentstateTime = 0;
        }
        // Every state gets OnDestroy, in the order given, whether or not it was ever entered. The
        // objects themselves live on in order_ until the machine is destroyed.
        for (auto& s : order_)
            s->OnDestroy(this);
        stateDic.clear();
        isDestroyed_ = true;
    }

    template <class S>
    void Start() {
        if (isRunning_) throw TuskitException("FSM is running ,can not start again");
        Start(StateType::template Of<S>());
    }
    void Start(StateType type) {
        if (!type.info) throw TuskitException("State type is invalid (null)");
        CheckStateType(type);
        // Looked up before anything changes, so an unknown state throws and leaves the machine not
        // started.
        FsmState<T>* s = GetState(type);
        isRunning_ = true;
        // Set before OnEnter, so the hook already finds this state as the current one.
        currentState_ = s;
        CurrentstateTime = 0;
        s->OnEnter(this);
    }

    template <class S>
    S* GetState() {
        // The cast is sound because the table is keyed by the exact class. For the same reason,
        // asking for a base class of a state throws instead of finding the derived one.
        return static_cast<S*>(GetState(StateType::template Of<S>()));
    }
    FsmState<T>* GetState(StateType type) {
        if (!type.info) throw TuskitException("State type is invalid");
        CheckStateType(type);
        auto it = stateDic.find(std::type_index(*type.info));
        if (it == stateDic.end())
            throw TuskitException("FSM: '" + FullName() + "' state: '" + FullTypeName(*type.info) +
                                  "' is not exist!");
        return it->second;
    }

    template <class S>
    bool HasState() const {
        return stateDic.count(std::type_index(typeid(S))) > 0;
    }
    // Throws for a class that is not a state of this owner, where the template form above just
    // answers false.
    bool HasState(StateType type) const {
        if (!type.info) throw TuskitException("State type is invalid (null)");
        CheckStateType(type);
        return stateDic.count(std::type_index(*type.info)) > 0;
    }

    std::vector<FsmState<T>*> GetAllStates() const {
        std::vector<FsmState<T>*> out;
        // The check makes the result empty after ShutDown, when order_ still holds the objects but
        // the table is cleared.
        for (const auto& s : order_)
            if (stateDic.count(std::type_index(typeid(*s)))) out.push_back(s.get());
        return out;
    }

    void FireEvent(const std::any& sender, int eventId, const std::any& userData = {}) {
        // An event needs a current state, so firing one before Start or after ShutDown throws.
        if (!currentState_) throw TuskitException("Current state is invalid (null)");
        currentState_->OnEvent(this, sender, eventId, userData);
    }

    template <class S>
    void ChangeState() {
        ChangeState(StateType::template Of<S>());
    }
    void ChangeState(StateType stateType) {
        if (!stateType.info) throw TuskitException("The state to change is invalid (null)");
        if (!currentState_) throw TuskitException("Current state is invalid (null)");
        // The next state is found before the old one is left: if it does not exist, the throw
        // leaves the current state running. Naming the current state itself is allowed and runs
        // its OnLeave and then its OnEnter.
        FsmState<T>* next = GetState(stateType);
        currentState_->OnLeave(this, false);
        CurrentstateTime = 0;
        currentState_ = next;
        currentState_->OnEnter(this);
    }

private:
    // Used in error texts: the owner's type name, then a dot and the machine's name if it has one.
    std::string FullName() const {
        std::string owner = FullTypeName(typeid(T));
        return Name().empty() ? owner : owner + "." + Name();
    }
    void CheckStateType(StateType type) const {
        if (!type.isState)
            throw TuskitException("The state type '" + FullTypeName(*type.info) + "' is invalid!");
    }

    T* owner_;
    // Points into order_, which owns the states.
    std::map<std::type_index, FsmState<T>*> stateDic;
    std::vector<std::unique_ptr<FsmState<T>>> order_;
    FsmState<T>* currentState_ = nullptr;
    bool isRunning_ = false;
    bool isDestroyed_ = false;
};

}  // namespace game
