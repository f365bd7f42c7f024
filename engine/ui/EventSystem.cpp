#include "EventSystem.h"

#include <algorithm>

#include "CanvasGroup.h"
#include "Graphic.h"
#include "IPointerClickHandler.h"
#include "IPointerDownHandler.h"
#include "IPointerUpHandler.h"
#include "UIRenderList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Enabled systems in enable order; each leaves in OnDisable, which precedes its freeing.
std::vector<EventSystem*>& systems() {
    static std::vector<EventSystem*> v;
    return v;
}

struct PointerState {
    int processedFrame = -1;
    bool over = false;
    // False while this frame's answer to "over the interface?" is not looked up yet.
    bool overKnown = false;
    int pressedFinger = -1;
    Ref<GameObject> pressed;
    Ref<GameObject> rawPressed;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool eligibleForClick = false;
    float lastClickTime = -1.0f;
    int clickCount = 0;
};
PointerState& state() {
    static PointerState s;
    return s;
}

GameObject* HitObject(const UIRenderList::Entry* e) { return e ? e->graphic->gameObject() : nullptr; }

// The first enabled handler of kind I on go or above it. A handler under a non-interactable
// group swallows the event: the search ends there with nothing.
template <class I>
GameObject* FindHandler(GameObject* go, I** out) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<I*>(c.get());
            if (!h || !c->isActiveAndEnabled() || c->destroyRequested()) continue;
            if (!CanvasGroup::Interactable(o)) return nullptr;
            if (out) *out = h;
            return o;
        }
    }
    return nullptr;
}

// The handler of kind I on go itself (no bubbling), ignoring groups.
template <class I>
I* HandlerOn(GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<I*>(c.get());
        if (h && c->isActiveAndEnabled() && !c->destroyRequested()) return h;
    }
    return nullptr;
}

PointerEventData MakeEvent(int finger, Vec2 position, GameObject* current) {
    PointerState& s = state();
    PointerEventData e;
    e.pointerId = finger;
    e.position = position;
    e.delta = position - s.lastPosition;
    e.pressPosition = s.pressPosition;
    e.pointerCurrentRaycast = current;
    e.pointerPress = s.pressed.get();
    e.rawPointerPress = s.rawPressed.get();
    e.eligibleForClick = s.eligibleForClick;
    e.clickCount = s.clickCount;
    e.clickTime = s.lastClickTime;
    return e;
}

void Press(int finger, Vec2 position, GameObject* hit) {
    PointerState& s = state();
    s.pressPosition = position;
    s.lastPosition = position;
    s.pressed = nullptr;
    s.rawPressed = hit;
    s.eligibleForClick = true;
    s.pressedFinger = hit ? finger : -1;
    if (!hit) return;
    IPointerDownHandler* down = nullptr;
    GameObject* target = FindHandler<IPointerDownHandler>(hit, &down);
    if (!target) target = FindHandler<IPointerClickHandler>(hit, nullptr);
    s.pressed = target;
    if (down) {
        PointerEventData e = MakeEvent(finger, position, hit);
        down->OnPointerDown(e);
    }
}

void Release(int finger, Vec2 position, bool clickAllowed) {
    PointerState& s = state();
    GameObject* pressed = s.pressed.get();
    bool eligible = s.eligibleForClick && clickAllowed;
    GameObject* over = HitObject(UIRenderList::Raycast(position));
    PointerEventData e = MakeEvent(finger, position, over);
    e.eligibleForClick = eligible;
    s.pressedFinger = -1;
    s.eligibleForClick = false;
    if (!pressed) {
        s.pressed = nullptr;
        return;
    }
    if (auto* up = HandlerOn<IPointerUpHandler>(pressed)) up->OnPointerUp(e);
    IPointerClickHandler* click = nullptr;
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(over, &click);
    // The up handler may have destroyed or disabled the pressed object.
    if (eligible && click && clickTarget == pressed && s.pressed.get() == pressed && !pressed->destroyRequested()) {
        s.clickCount = (s.lastClickTime >= 0 && Time::unscaledTime - s.lastClickTime < 0.3f) ? s.clickCount + 1 : 1;
        s.lastClickTime = Time::unscaledTime;
        e.clickCount = s.clickCount;
        e.clickTime = s.lastClickTime;
        click->OnPointerClick(e);
    }
    s.pressed = nullptr;
    s.rawPressed = nullptr;
}
}  // namespace

EventSystem* EventSystem::current() { return systems().empty() ? nullptr : systems().front(); }

namespace {
Vec2 PointerPosition() { return Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition(); }

// Whether this frame's pointer needs the hit test: a finger goes down, lifts or is cancelled,
// or the finger holding a press is gone. A finger held still or dragged changes nothing.
bool PointerChanges(const PointerState& s) {
    bool pressedSeen = s.pressedFinger < 0;
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) return true;
        if (t.fingerId == s.pressedFinger) pressedSeen = true;
    }
    return !pressedSeen;
}
}  // namespace

bool EventSystem::IsPointerOverUI() {
    PointerState& s = state();
    if (s.processedFrame == Time::frameCount && s.overKnown) return s.over;
    // Nothing pressed or lifted this frame (the event pass left the hit test out), no event
    // pass ran (no EventSystem), or asked outside a frame: look now.
    UIRenderList::Rebuild();
    bool over = UIRenderList::Raycast(PointerPosition()) != nullptr;
    if (s.processedFrame == Time::frameCount) {
        s.over = over;
        s.overKnown = true;
    }
    return over;
}

GameObject* EventSystem::RaycastObject(Vec2 screenPoint) {
    UIRenderList::Rebuild();
    return HitObject(UIRenderList::Raycast(screenPoint));
}

GameObject* EventSystem::pressedObject() { return state().pressed.get(); }

void EventSystem::ProcessFrame() {
    PointerState& s = state();
    if (s.processedFrame == Time::frameCount) return;
    s.processedFrame = Time::frameCount;
    s.overKnown = false;
    // Laying out and listing the whole interface is the costly part; most frames (no finger,
    // or one held down and dragged) press and release nothing and need no hit test.
    if (!PointerChanges(s)) {
        if (systems().empty()) {
            s.pressed = nullptr;
            s.rawPressed = nullptr;
            s.pressedFinger = -1;
        } else if (s.pressedFinger >= 0) {
            for (int i = 0, n = Input::touchCount(); i < n; ++i)
                if (Touch t = Input::GetTouch(i); t.fingerId == s.pressedFinger) {
                    s.lastPosition = t.position;
                    break;
                }
        }
        return;
    }
    UIRenderList::Rebuild();

    int count = Input::touchCount();
    bool touch = count > 0;
    Touch first = touch ? Input::GetTouch(0) : Touch{};
    Vec2 position = touch ? first.position : Input::mousePosition();
    s.over = UIRenderList::Raycast(position) != nullptr;
    s.overKnown = true;

    if (systems().empty()) {
        s.pressed = nullptr;
        s.rawPressed = nullptr;
        s.pressedFinger = -1;
        return;
    }

    // Release of the finger that holds a press: lifted (click), cancelled, or gone.
    if (s.pressedFinger >= 0) {
        bool found = false;
        for (int i = 0; i < count; ++i) {
            Touch t = Input::GetTouch(i);
            if (t.fingerId != s.pressedFinger) continue;
            found = true;
            if (t.phase == TouchPhase::Ended)
                Release(t.fingerId, t.position, true);
            else if (t.phase == TouchPhase::Canceled)
                Release(t.fingerId, t.position, false);
            else
                s.lastPosition = t.position;
            break;
        }
        if (!found) Release(s.pressedFinger, s.lastPosition, false);
    }
    if (s.pressedFinger < 0 && touch && first.phase == TouchPhase::Began) {
        Press(first.fingerId, first.position, HitObject(UIRenderList::Raycast(first.position)));
        // A tap that goes down and up within one frame reports Ended next frame; nothing more here.
    }
}

void EventSystem::ResetState() { state() = PointerState{}; }

void EventSystem::OnEnable() { systems().push_back(this); }

void EventSystem::OnDisable() {
    auto& v = systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace engine
