#pragma once
#include <cstdint>
#include <vector>

#include "UIDrawItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CanvasScaler;
class RectTransform;

/// The root of a tree of interface elements. A root screen-space canvas covers the screen:
/// its RectTransform is sized to the screen in reference units (screen / scaleFactor) and its
/// Transform places reference units onto screen pixels, so positions below it are pixels in
/// world space. Canvases draw in ascending sortingOrder (ties in the order they were enabled);
/// a canvas nested under another draws in place as part of its parent. Owned by its object.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders draw on top and get the pointer first.
    int sortingOrder = 0;

    /// Screen pixels per reference unit: from the CanvasScaler on this object, else 1.
    float scaleFactor() const;
    /// True when no Canvas sits above this one.
    bool isRootCanvas() const;
    /// The root canvas of this canvas' tree (this one for a root).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    /// Re-fits a root overlay canvas to the current screen. Cheap when nothing changed (the
    /// screen, the scaler's settings, the canvas' own rectangle and its Transform); every
    /// rectangle query below the canvas calls it.
    void UpdateRootRect();
    /// Re-fits every root canvas; the frame step calls it right after input is read, so scaler
    /// changes made by code take effect by the next frame at the latest.
    static void RefitAll();

    /// Every enabled root canvas in drawing order (bottom first). The list is reused; valid
    /// until the next call.
    static const std::vector<Canvas*>& RootCanvasesInOrder();
    /// The draw list of the whole interface for this frame; shorthand for UIRenderList::Collect.
    static void CollectDrawItems(std::vector<UIDrawItem>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The fitting of a canvas already known to be a screen-space root.
    void FitRoot();
    float ScaleFactorOf(const RectTransform* rt) const;

    int enableSerial_ = 0;
    // What the last fit was made from; the same again means the fit would change nothing.
    struct FitInputs {
        int screenWidth = -1, screenHeight = -1;
        const CanvasScaler* scaler = nullptr;
        bool scalerOn = false;
        int scaleMode = -1;
        float refX = 0, refY = 0, match = 0, constantFactor = 0;
        uint64_t shape = 0, moved = 0;
        bool operator==(const FitInputs&) const = default;
    };
    [[gnu::always_inline]] inline FitInputs InputsNow(const RectTransform* rt) const;
    FitInputs fitted_;
    // The rectangle of this object, as last found.
    Ref<RectTransform> rect_;
};

}  // namespace engine
