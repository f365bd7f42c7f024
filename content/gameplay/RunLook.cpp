/*
 * Supplies the materials and colours shared by the run's objects. Each material getter builds its
 * material through Make() on the first call and keeps it in a function static, so later calls
 * return the same instance, which stays alive even when no object uses it. KindShade() starts from
 * KindColor().
 */
#include "RunLook.h"

#include "engine/math/Rgba.h"
#include "engine/render/Material.h"

using engine::Material;
using engine::Rgba;
using engine::ShaderKind;

namespace {
std::shared_ptr<Material> Make(ShaderKind shader, Rgba color, const char* name) {
    return Material::Create(shader, color, name);
}
}  // namespace

std::shared_ptr<Material> RunLook::Road() {
    static auto m = Make(ShaderKind::Lit, {0.36f, 0.38f, 0.44f, 1}, "Road");
    return m;
}
std::shared_ptr<Material> RunLook::Kerb() {
    static auto m = Make(ShaderKind::Lit, {0.95f, 0.95f, 0.97f, 1}, "Kerb");
    return m;
}
std::shared_ptr<Material> RunLook::EndRoad() {
    static auto m = Make(ShaderKind::Lit, {0.30f, 0.32f, 0.40f, 1}, "EndRoad");
    return m;
}
std::shared_ptr<Material> RunLook::Figure() {
    static auto m = Make(ShaderKind::Lit, Rgba::white(), "Figure");
    return m;
}
std::shared_ptr<Material> RunLook::Glow() {
    static auto m = [] {
        auto g = Make(ShaderKind::Unlit, Rgba::white(), "Glow");
        return g;
    }();
    return m;
}

Rgba RunLook::KindColor(PortalFusion kind) {
    switch (kind) {
        case PortalFusion::Human:
            return {0.96f, 0.78f, 0.62f, 1};
        case PortalFusion::Fire:
            return {1.00f, 0.38f, 0.10f, 1};
        case PortalFusion::Heart:
            return {1.00f, 0.36f, 0.62f, 1};
        case PortalFusion::Thunder:
            return {1.00f, 0.86f, 0.16f, 1};
        case PortalFusion::Water:
            return {0.18f, 0.56f, 1.00f, 1};
    }
    // Reached only by a value outside the named kinds; having no default case lets compilers warn
    // when a new kind is not handled.
    return Rgba::white();
}

Rgba RunLook::KindShade(PortalFusion kind) {
    Rgba c = KindColor(kind);
    if (kind == PortalFusion::Human) return {0.20f, 0.35f, 0.75f, 1};  // a blue shirt
    // Fire's {1.00, 0.38, 0.10} becomes {0.60, 0.228, 0.06}; alpha stays 1 instead of being
    // scaled.
    return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
}
