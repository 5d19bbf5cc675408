#pragma once
// Scene helpers every window and scene component uses to find its parts, hear pointer events
// and set texts by key, and a shuffle.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/EventTrigger.h"
#include "game/refdata/TaskTarget.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Util {
public:
    // The T on the descendant of root at a slash-separated path of child names; nullptr when
    // the path or the component is missing.
    template <class T>
    static T* GetChildControl(const engine::GameObject* root, std::string_view path) {
        if (!root) return nullptr;
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(const engine::Component* root, std::string_view path) {
        return root ? GetChildControl<T>(root->gameObject(), path) : nullptr;
    }

    // The object's T, added first when missing.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        T* t = go->GetComponent<T>();
        return t ? t : go->AddComponent<T>();
    }
    template <class T>
    static T* AddMissingComponent(engine::Component* c) {
        return c ? AddMissingComponent<T>(c->gameObject()) : nullptr;
    }

    // Adds a callback for one kind of pointer event to the trigger, making the trigger's entry
    // for that kind when it has none. A missing trigger (a part not in the template) hears
    // nothing.
    static void AddListener(engine::EventTrigger* trigger, engine::EventTriggerType type,
                            engine::EventTrigger::Callback::HandlerType callback) {
        if (trigger) trigger->AddListener(type, std::move(callback));
    }

    // Sets the text to the language table's words for `key`; a missing text or an empty key
    // sets nothing and logs the error.
    static void SetText(engine::Text* text, const std::string& key);

    // A mission's title by its target, from the language table and upper-cased; empty for a
    // target without one.
    static std::string GetTaskTittle(TaskTarget target);

    // For each index, swaps with a uniformly drawn one (itself included).
    template <class V>
    static void OutOrder(std::vector<V>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = engine::Random::Range(0, count);
            if (j != i) std::swap(list[i], list[j]);
        }
    }
};

}  // namespace game
