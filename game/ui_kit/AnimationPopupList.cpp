/*
 * Reveals the groups in parentList by chaining delayed calls. Init hides everything, resets the
 * index, drops a reveal still waiting and then either shows all groups at once or queues the first
 * step. ActivateElement shows one group and queues the next step, so a single pending call carries
 * the sequence along.
 */
#include "AnimationPopupList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/Config.h"

using engine::GameObject;
using engine::Log;

namespace ui_kit {

namespace {
constexpr const char* kNullObject = "SA: AnimationPopupList - Null GameObject";
}

void AnimationPopupList::Init() {
    DisableAllChildren();
    currentIndex = 0;
    // A reveal still pending from before would run alongside the new one and reveal the
    // groups twice as fast; starting over means starting one chain.
    if (pendingInvoke) {
        CancelInvoke();
        pendingInvoke = 0;
    }
    if (Config::AnimationSettings::animationPopupListActive)
        QueueNext();
    else
        ActivateAll();
}

void AnimationPopupList::DisableAllChildren() {
    for (const Child& group : parentList.childList)
        for (const auto& r : group.childElement)
            if (GameObject* go = r.get()) go->SetActive(false);
}

void AnimationPopupList::ActivateAll() {
    for (const Child& group : parentList.childList)
        for (const auto& r : group.childElement) {
            if (GameObject* go = r.get())
                go->SetActive(true);
            else
                Log::Warning(kNullObject);
        }
}

void AnimationPopupList::QueueNext() {
    pendingInvoke = Invoke([this] { ActivateElement(); }, Config::AnimationSettings::popupListSpeed);
}

void AnimationPopupList::ActivateElement() {
    // This call has fired, so its handle is stale; QueueNext stores a new one if the chain goes
    // on.
    pendingInvoke = 0;
    // Ends the chain. With two groups, the third call finds index 2 equal to the size and returns
    // without queueing another.
    if (currentIndex >= static_cast<int>(parentList.childList.size())) return;
    const Child& group = parentList.childList[static_cast<size_t>(currentIndex)];
    ++currentIndex;
    for (const auto& r : group.childElement) {
        if (GameObject* go = r.get())
            go->SetActive(true);
        else
            Log::Warning(kNullObject);
    }
    QueueNext();
}

}  // namespace ui_kit
