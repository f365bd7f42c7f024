#pragma once
// A piece of the heads-up display, tagged with the band it belongs to, so that the layout can
// be kept free of collisions: the top band (level caption, fever and sprint bars, the corner
// button), the titles and hints of the menu, the prompts, the end panels' parts, and the
// pieces that follow something in the world (the health counter over the character, the labels
// of gates and portals). A follower moves itself clear of every other shown piece each frame;
// the look test asks all shown pieces for their rectangles and checks that none intersect.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

namespace engine {
class TextMesh;
}

namespace ui_kit {
using engine::Component;
using engine::GameObject;
using engine::Rect;
using engine::TextMesh;
using engine::Vec3;
}  // namespace ui_kit

namespace ui_kit {

class HudPiece : public Component {
public:
    enum class Role {
        TopBand,   ///< fixed pieces along the top edge
        Title,     ///< the menu's game title
        Hint,      ///< the menu's start hint and the prompts of the run
        Panel,     ///< parts of an end panel (plate, title, readout, button)
        Follower,  ///< world text that follows an object; moves clear of the others
        Label      ///< world text fixed on an object (gate, portal, platform); never moved
    };
    Role role = Role::TopBand;

    /// The top band's rows, in reference units (720 wide) from the top edge, so they keep
    /// their distances on tall and on wide screens alike: the corner button and the level
    /// caption in the first row, the fever and sprint bars centred on the second.
    static constexpr float kBarRowFromTop = 290.0f;
    static constexpr float kBarHeight = 56.0f;
    /// Tags obj (a screen holder or a world text) as a piece of the given role.
    static HudPiece* Tag(GameObject* obj, Role role);
    /// Pixels kept free around a follower.
    float margin = 6.0f;

    /// Whether the piece is drawn now: active, enabled, not faded out by its groups, not
    /// empty, and (for world text) in front of the camera.
    bool Shown() const;
    /// The piece's rectangle in screen pixels (origin bottom left): a screen element's
    /// rectangle, or the projection of a world text's block.
    Rect ScreenRect() const;
    /// Every shown piece.
    static std::vector<HudPiece*> AllShown();
    /// The screen rectangle of a world text's block, projected by the main camera; false when
    /// there is no camera or the block reaches behind it.
    static bool ProjectWorldText(const TextMesh& text, Rect& out);
    /// Two pieces may overlap when one is inside the other's hierarchy, or both are world
    /// labels (gates far away overlap in perspective; they are part of the world).
    static bool MayOverlap(const HudPiece& a, const HudPiece& b);

    /// A follower moves its world text clear of the shown screen pieces: below the top band,
    /// above the prompts and hints.
    void LateUpdate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Enabled pieces, kept as they come and go, so that a follower's per-frame layout does not
    // search the whole scene for them.
    static std::vector<HudPiece*>& Enabled();
    Vec3 restLocal_{};
    bool haveRest_ = false;
    // The way a follower last stepped off a hazard (left, right, down, up); -1 none yet.
    int lastWay_ = -1;
};

}  // namespace ui_kit
