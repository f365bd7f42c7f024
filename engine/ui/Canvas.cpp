#include "Canvas.h"

#include <algorithm>

#include "CanvasScaler.h"
#include "RectTransform.h"
#include "UIRenderList.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Enabled canvases, in the order they were enabled. Raw pointers are safe here: a canvas
// leaves the list in OnDisable, which the engine always sends before freeing it. The list is
// never destroyed: a scene still loaded when the process exits is freed by the scene
// manager's own static state, whose OnDisable calls may come after every function-local
// static of this file is gone.
std::vector<Canvas*>& enabledCanvases() {
    static auto* v = new std::vector<Canvas*>();
    return *v;
}
int nextSerial = 0;
// Bumped whenever a canvas joins or leaves the enabled list, or an object becomes or stops
// being a canvas (which decides which canvases below it are roots).
uint64_t enabledChanges = 0;
}  // namespace

float Canvas::scaleFactor() const { return ScaleFactorOf(rectTransform()); }

float Canvas::ScaleFactorOf(const RectTransform* rt) const {
    // A scaler not yet awake (its object inactive since it was added) has no slot yet.
    CanvasScaler* scaler = rt ? rt->parts().scaler : nullptr;
    if (!scaler) scaler = gameObject()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

// A disabled canvas above still counts, since OnDisable leaves the parts entry in place.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (RectTransform* rt = RectTransform::Find(t->gameObject()); rt && rt->parts().canvas) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Climbs to the top without stopping early, so the highest canvas found wins.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (RectTransform* rt = RectTransform::Find(t->gameObject()); rt && rt->parts().canvas)
            root = rt->parts().canvas;
    return root;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Find(gameObject()); }

void Canvas::UpdateRootRect() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    FitRoot();
}

inline Canvas::FitInputs Canvas::InputsNow(const RectTransform* rt) const {
    FitInputs in;
    in.screenWidth = Screen::width;
    in.screenHeight = Screen::height;
    const CanvasScaler* scaler = rt->parts().scaler;
    if (!scaler) scaler = gameObject()->GetComponent<CanvasScaler>();
    in.scaler = scaler;
    if (scaler) {
        in.scalerOn = scaler->enabled();
        in.scaleMode = static_cast<int>(scaler->uiScaleMode);
        in.refX = scaler->referenceResolution.x;
        in.refY = scaler->referenceResolution.y;
        in.match = scaler->matchWidthOrHeight;
        in.constantFactor = scaler->scaleFactor;
    }
    in.shape = rt->shapeVersion();
    in.moved = transform()->version();
    return in;
}

void Canvas::FitRoot() {
    RectTransform* rt = rect_.get();
    if (!rt) {
        rt = rectTransform();
        if (!rt) return;
        rect_ = rt;
    }
    // Nearly every frame finds the fit of the last one still standing.
    FitInputs in = InputsNow(rt);
    if (in == fitted_) return;
    float s = ScaleFactorOf(rt);
    if (s <= 0) s = 1.0f;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    rt->SetDrivenRect({w / s, h / s}, {w * 0.5f, h * 0.5f}, s);
    // The fit itself may have moved and reshaped the rectangle: what it left is the new start.
    in.shape = rt->shapeVersion();
    in.moved = transform()->version();
    fitted_ = in;
}

void Canvas::Awake() {
    RectTransform* rt = RectTransform::Require(gameObject());
    if (!rt->parts().canvas) rt->mutableParts().canvas = this;
    // The canvases below this object stop being roots, even while this one stays disabled.
    ++enabledChanges;
}

void Canvas::RefitAll() {
    // The list holds root canvases only.
    for (Canvas* c : RootCanvasesInOrder())
        if (c->renderMode != RenderMode::WorldSpace) c->FitRoot();
}

void Canvas::OnEnable() {
    enableSerial_ = ++nextSerial;
    fitted_ = {};
    enabledCanvases().push_back(this);
    ++enabledChanges;
    if (RectTransform* rt = rectTransform()) {
        bool drives = renderMode != RenderMode::WorldSpace && isRootCanvas();
        rt->SetDrivenByCanvas(drives ? this : nullptr);
        if (drives) UpdateRootRect();
    }
}

void Canvas::OnDisable() {
    auto& v = enabledCanvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    ++enabledChanges;
    if (RectTransform* rt = rectTransform())
        if (rt->drivingCanvas() == this) rt->SetDrivenByCanvas(nullptr);
}

void Canvas::OnDestroy() {
    // Repeating OnDisable is harmless: erasing an absent pointer does nothing, and the driver is
    // cleared only if it is this canvas.
    OnDisable();
    RectTransform::Forget<Canvas>(gameObject(), this, &RectTransform::Parts::canvas);
}

const std::vector<Canvas*>& Canvas::RootCanvasesInOrder() {
    static std::vector<Canvas*> order;
    // The list stands while no hierarchy changed (activity and parents included), no canvas
    // came or went and no sorting order was set: the frame step and every rebuild of the
    // interface ask, and most frames change none of it.
    static std::vector<int> orderSeen;
    static uint64_t structureSeen = 0, enabledSeen = 0;
    static bool valid = false;
    if (valid && structureSeen == GameObject::structureChanges() && enabledSeen == enabledChanges) {
        bool same = true;
        for (size_t i = 0; i < order.size() && same; ++i) same = order[i]->sortingOrder == orderSeen[i];
        if (same) return order;
    }
    structureSeen = GameObject::structureChanges();
    enabledSeen = enabledChanges;
    valid = true;
    order.clear();
    for (Canvas* c : enabledCanvases())
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) order.push_back(c);
    // Insertion sort: stable, allocation-free, and the list is short.
    for (size_t i = 1; i < order.size(); ++i) {
        Canvas* c = order[i];
        size_t j = i;
        while (j > 0 &&
               (order[j - 1]->sortingOrder > c->sortingOrder ||
                (order[j - 1]->sortingOrder == c->sortingOrder && order[j - 1]->enableSerial_ > c->enableSerial_))) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = c;
    }
    orderSeen.clear();
    for (Canvas* c : order) orderSeen.push_back(c->sortingOrder);
    return order;
}

void Canvas::CollectDrawItems(std::vector<UIDrawItem>& out) { UIRenderList::Collect(out); }

}  // namespace engine
