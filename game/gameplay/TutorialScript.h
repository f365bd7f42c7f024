#pragma once
// The prompt overlay: a line of text and an animated finger that teach the two gestures. Other
// components switch the prompt with StartTutorial; the overlay fades in or out in scaled time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

using engine::Animator;
using engine::CanvasGroup;
using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Text;

class TutorialScript : public Component {
public:
    enum class Tutorial : int { None = 0, Tap = 1, Drag = 2, DragLR = 3, SwipeR = 4, SwipeL = 5 };

    /// The live overlay, published at creation.
    static inline Ref<TutorialScript> scr;

    Ref<Text> txt;
    /// The finger's animator, with one state per prompt ("Tap", "Drag", "DragLR", ...).
    Ref<Animator> animFinger;
    Ref<GameObject> objFinger;
    Tutorial currentTutorial = Tutorial::None;
    bool shootDone = false;

    /// Switches the prompt: None fades the overlay out and leaves text and finger as they are;
    /// any other prompt sets its text, plays its finger state and fades in.
    void StartTutorial(Tutorial tut);
    /// The prompt's line ("DRAG TO CONTROL" for DragLR while a level runs), or "" for None.
    static const char* PromptText(Tutorial tut);
    /// The finger state a prompt plays, or "" for None.
    static const char* FingerState(Tutorial tut);

    bool fading() const { return fade_; }
    bool fadingIn() const { return fadeIn_; }

    /// Publishes the overlay, finds its group, wires the shell's prompt switch, shows the
    /// steering prompt.
    void Awake() override;
    void Update() override;

private:
    bool fadeIn_ = false;
    bool fade_ = false;
    Ref<CanvasGroup> cg_;
};
