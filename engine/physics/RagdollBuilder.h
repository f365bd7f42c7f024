#pragma once
// Builds a humanoid ragdoll under a root object: hips, spine, chest, head, upper and lower
// arms, upper and lower legs (twelve bodies), standing on the root's origin, facing the root's
// +z, arms hanging. Every body is a direct child of the root (not nested in each other), so
// that physics can write each one back without dragging the others along; visuals go on the
// body objects as children. Limbs are capsules, the trunk boxes, the head a sphere, joined by
// CharacterJoints (trunk, neck, shoulders, hips) and HingeJoints (elbows, knees).
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody;

/// Stateless: Build creates objects and components owned by the root's scene.
class RagdollBuilder {
public:
    struct Settings {
        float height = 1.8f;      // feet to crown, in the root's (unscaled) units
        float totalMass = 70.0f;  // shared between the parts by a typical distribution
        std::string tag = "Untagged";
        int layer = 0;
        bool startKinematic = true;
    };
    struct Result {
        Rigidbody* hips = nullptr;
        /// Every body, hips first, then spine, chest, head, arms (left, right), legs (left, right).
        std::vector<Rigidbody*> bodies;
    };

    /// Creates the parts as children of root. Returns empty (and logs) for a null root or a
    /// non-positive height or mass.
    static Result Build(GameObject* root, const Settings& settings);
};

}  // namespace engine
