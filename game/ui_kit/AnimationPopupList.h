#pragma once
// Reveals groups of elements one group after another, popupListSpeed seconds of game time
// apart (the first one interval after enabling), or all at once when the list animation is
// switched off. Disabling hides every group; enabling (or Init) starts over from the first.
//
//     auto* list = obj->AddComponent<ui_kit::AnimationPopupList>();
//     list->parentList.childList.push_back({{star1, star2}});   // one group
//     list->Init();
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::GameObject;
using engine::Ref;
}  // namespace ui_kit

namespace ui_kit {

class AnimationPopupList : public Component {
public:
    struct Child {
        /// Objects revealed together.
        std::vector<Ref<GameObject>> childElement;
    };
    struct Parent {
        std::vector<Child> childList;
    };

    Parent parentList;

    void OnEnable() override { Init(); }
    void OnDisable() override { DisableAllChildren(); }
    /// Hides every group and starts the reveal again from the first.
    void Init();

    /// The next group to reveal.
    int nextGroup() const { return currentIndex; }

private:
    void ActivateAll();
    void DisableAllChildren();
    void QueueNext();
    void ActivateElement();

    int currentIndex = 0;
    int pendingInvoke = 0;
};

}  // namespace ui_kit
