#pragma once
// One numbered end platform. The flying end enemy that hits it hard bounces on with three
// quarters of its speed; the first platform it lands on softly becomes the final platform: it
// lights up, the camera turns to it and the level is won. A platform counts one contact at
// most, only from a body part moving down onto it, and only while the enemy touches no other
// counted platform; a counted platform stays touched until the last of the ragdoll's parts
// has left it.
//
// The multiplier label is display only; nothing is derived from it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine

using engine::Animator;
using engine::Collision;
using engine::Component;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Ref;
using engine::TextMesh;

class EndPlatte : public Component {
public:
    /// The finale as the level's platforms share it, as a new level starts; every platform puts
    /// it back with `= {}` as the scene unloads (OnDestroy), and so does the process reset.
    struct State {
        /// The final platform, empty until decided; the camera follows it in its EndPlatte pose.
        Ref<EndPlatte> platte;
        /// The final platform has been decided.
        bool finalOnce = false;
        /// The counted platforms the enemy is touching now.
        std::vector<Ref<EndPlatte>> platten;
    };
    static State state;
    static constexpr Ref<EndPlatte>& platte = state.platte;
    static constexpr bool& finalOnce = state.finalOnce;
    static constexpr std::vector<Ref<EndPlatte>>& platten = state.platten;
    static void ResetState() { state = {}; }

    /// (editor) Played on the final platform.
    Ref<ParticleSystem> ps;
    /// (editor) The platform's renderer: slot 0 the surface (replaced by matPass on the final
    /// platform), slot 1 the tinted body.
    Ref<MeshRenderer> mr;
    /// (editor) Our GL backend draws one material per renderer, so the body shape that shows
    /// slot 1 is its own renderer; Init gives it the same tinted instance. May be empty.
    Ref<MeshRenderer> mrBody;
    /// (editor) The surface look of the final platform.
    std::shared_ptr<Material> matPass;
    /// (editor) Has the state "Bounce" on layer 0.
    Ref<Animator> anim;
    /// (editor) The multiplier labels, all showing the same text.
    std::vector<Ref<TextMesh>> txt;

private:
    bool once = false;
    int touchingParts_ = 0;  // enemy colliders touching this platform now
    int index_ = -1;         // j of Init

public:
    /// Landings at or below this vertical speed bounce.
    static constexpr float kHardLanding = -9.0f;
    /// Share of the falling and forward speed a bounce keeps.
    static constexpr float kBounce = 0.75f;

    /// Numbers and colours platform j (0 .. 99): tint from the end palette, label "1.1X" ..
    /// "11X".
    void Init(int j);
    /// The label of platform j: 1 + (j + 1) x 0.1 in the shortest form, then "X".
    static std::string LabelFor(int j);
    /// The multiplier of platform j: 1 + (j + 1) x 0.1, rounded to its one decimal.
    static double MultiplierFor(int j);
    /// This platform's multiplier (as its label reads); 0 before Init.
    double multiplier() const { return index_ >= 0 ? MultiplierFor(index_) : 0.0; }

    /// Whether this platform has already counted a contact.
    bool counted() const { return once; }

    void OnCollisionEnter(Collision& other) override;
    void OnCollisionExit(Collision& other) override;
    void OnDestroy() override;
};

inline EndPlatte::State EndPlatte::state;
