#pragma once
// One call from the shell into a component that another part of the game owns. The component
// installs the call in its Awake together with itself as the owner; the link reads as unset
// once the owner is destroyed, so a stale call can never reach a freed component.
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

using engine::Component;
using engine::Ref;

template <class Signature>
class ShellLink;

template <class R, class... Args>
class ShellLink<R(Args...)> {
public:
    /// Installs the call; `owner` is the component behind it. Replaces an earlier one.
    void Set(Component* owner, std::function<R(Args...)> call) {
        owner_ = owner;
        call_ = std::move(call);
    }
    /// Removes the call (an owner's OnDestroy may do this; it is not required).
    void Clear() {
        owner_ = nullptr;
        call_ = nullptr;
    }
    /// True while the owner is alive and a call is installed.
    bool ready() const { return call_ && owner_; }
    /// Runs the call; only when ready().
    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

private:
    Ref<Component> owner_;
    std::function<R(Args...)> call_;
};
