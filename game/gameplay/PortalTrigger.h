#pragma once
// One gate of a portal: its trigger volume is tagged "Portal" and gives one fusion kind. Once
// its portal is used, every gate of it swells briefly and flattens away.
#include <memory>
#include <vector>

#include "PortalTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class TextMesh;
class Transform;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Ref;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;

class PortalTrigger : public Component {
public:
    /// One possible look of a gate.
    struct FusionObject {
        PortalFusion fusion = PortalFusion::Human;
        /// The symbol shown for that kind.
        Ref<GameObject> obj;
        /// The frame's outer and inner material for that kind.
        std::shared_ptr<Material> matOut;
        std::shared_ptr<Material> matIn;
    };

    /// The kind this gate gives.
    PortalFusion fusion = PortalFusion::Human;
    std::vector<FusionObject> fusionObjects;
    /// Both labels show the kind's name.
    Ref<TextMesh> txt;
    Ref<TextMesh> txt2;
    /// The frame's outer and inner parts.
    Ref<MeshRenderer> mrOut;
    Ref<MeshRenderer> mrIn;
    /// The vanish animation runs; set by Vanish.
    bool scale = false;

    /// Starts the vanish animation (the portal has been passed).
    void Vanish();

    /// Content-time step: shows the symbol of this gate's kind, names it on both labels and
    /// gives the frame that kind's materials.
    void RefreshLook();

    /// Current key of the vanish animation and its key scales (for tests and the autopilot).
    int index() const { return index_; }
    const std::vector<Vec3>& keys() const { return to_; }

    void Start() override;
    void Update() override;

private:
    Ref<Transform> tr_;
    int index_ = 0;
    std::vector<Vec3> to_;
};
