#include "game/battle/PeopleBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/battle/People.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"

namespace game {

namespace {

engine::GameObject* Part(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void PeopleBubble::Init() {
    if (hasInit) return;
    hasInit = true;
    goLeft = Part(transform(), "Canvas/Left");
    goRight = Part(transform(), "Canvas/Right");
    txtLeft = Util::GetChildControl<engine::Text>(this, "Canvas/Left/txt");
    txtRight = Util::GetChildControl<engine::Text>(this, "Canvas/Right/txt");
    // The count of bubbles up belongs to the run: a new one starts with none.
    static engine::ResetHook reset([] { People::DialogCount = 0; });
}

void PeopleBubble::Show(bool isLeft, std::string_view content) {
    if (goLeft) goLeft->SetActive(isLeft);
    if (goRight) goRight->SetActive(!isLeft);
    if (txtLeft) txtLeft->SetText(content);
    if (txtRight) txtRight->SetText(content);
    left = engine::Random::Range(MinTime, MaxTime);
    showing = true;
}

void PeopleBubble::Update() {
    if (!showing) return;
    left -= engine::Time::deltaTime();
    if (left > 0) return;
    Finish();
    ObjectPool::Instance()->Recycle(gameObject());
}

void PeopleBubble::Finish() {
    if (!showing) return;
    showing = false;
    if (People::DialogCount > 0) --People::DialogCount;
}

void PeopleBubble::OnDestroy() {
    // A bubble taken away with its scene still gives its place back: otherwise the defenders
    // would fall silent for good once two had gone that way.
    Finish();
}

}  // namespace game
