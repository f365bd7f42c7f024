/*
 * Creates the finale's materials on demand: each function builds its material on the first call,
 * keeps it in a function-local static and hands out the same shared pointer from then on. A change
 * made through one of these pointers therefore shows on everything that uses that material, so a
 * per-object tint needs its own instance.
 */
#include "FinaleLook.h"

#include <string>

#include "engine/math/Rgba.h"
#include "engine/render/Material.h"

using engine::Material;
using engine::Rgba;
using engine::ShaderKind;

const std::vector<std::shared_ptr<Material>>& FinaleLook::EndPalette() {
    static const std::vector<std::shared_ptr<Material>> palette = [] {
        const Rgba colours[] = {
            {0.98f, 0.35f, 0.32f, 1},  // coral
            {1.00f, 0.62f, 0.20f, 1},  // orange
            {1.00f, 0.86f, 0.25f, 1},  // sun
            {0.45f, 0.85f, 0.38f, 1},  // lime
            {0.22f, 0.75f, 0.85f, 1},  // teal
            {0.35f, 0.48f, 0.98f, 1},  // blue
            {0.66f, 0.40f, 0.95f, 1},  // violet
        };
        std::vector<std::shared_ptr<Material>> out;
        int i = 0;
        // The index counts up with the colours, giving the names EndPalette0 (coral) to
        // EndPalette6 (violet). Reordering the table changes which colour a name or index stands
        // for.
        for (Rgba c : colours) out.push_back(Material::Create(ShaderKind::Lit, c, "EndPalette" + std::to_string(i++)));
        return out;
    }();
    return palette;
}

std::shared_ptr<Material> FinaleLook::Surface() {
    static auto m = Material::Create(ShaderKind::Lit, {0.94f, 0.94f, 0.97f, 1}, "EndPlatteSurface");
    return m;
}

std::shared_ptr<Material> FinaleLook::Body() {
    static auto m = Material::Create(ShaderKind::Lit, Rgba::white(), "EndPlatteBody");
    return m;
}

std::shared_ptr<Material> FinaleLook::Pass() {
    static auto m = [] {
        auto p = Material::Create(ShaderKind::Lit, {1.0f, 0.84f, 0.2f, 1}, "EndPlattePass");
        // Set inside the initialiser, so no caller ever receives the material without its glow.
        p->emission = {0.55f, 0.42f, 0.05f, 1};
        return p;
    }();
    return m;
}

std::shared_ptr<Material> FinaleLook::WallGlass() {
    static auto m = [] {
        // Barely there: the flight is watched through the panes, so they must not veil it.
        auto g = Material::Create(ShaderKind::Lit, {0.75f, 0.92f, 1.0f, 0.045f}, "EndWallGlass");
        g->SetTransparent(true);
        return g;
    }();
    return m;
}

std::shared_ptr<Material> FinaleLook::WallShard() {
    static auto m = [] {
        // Alpha 0.55 against the pane's 0.045 makes a splinter about twelve times as opaque as the
        // glass it came from.
        auto g = Material::Create(ShaderKind::Lit, {0.8f, 0.95f, 1.0f, 0.55f}, "EndWallShard");
        g->emission = {0.25f, 0.3f, 0.35f, 1};
        g->SetTransparent(true);
        return g;
    }();
    return m;
}

std::shared_ptr<Material> FinaleLook::WallFrame() {
    static auto m = Material::Create(ShaderKind::Lit, {0.9f, 0.92f, 0.96f, 1}, "EndWallFrame");
    return m;
}

std::shared_ptr<Material> FinaleLook::Confetti() {
    static auto m = Material::Create(ShaderKind::Particle, Rgba::white(), "Confetti");
    return m;
}
