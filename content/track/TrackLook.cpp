/*
 * Supplies the materials, meshes and label font that the track's builders draw with. Nearly
 * everything sits in a function-local static: the first call makes it, and later calls hand out
 * the same object. The portal materials fill a table slot by slot, one per fusion kind. Since
 * callers hold pointers to one shared object, a colour changed through any of them shows on every
 * renderer that uses it.
 */
#include "TrackLook.h"

#include <string>

#include "content/AssetsFolder.h"
#include "content/gameplay/RunLook.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Font.h"
#include "game/shell/Config.h"
#include "game/ui_kit/FontList.h"

using engine::Font;
using engine::Material;
using engine::Mesh;
using engine::Rgba;
using engine::ShaderKind;

namespace {
// Builds a new lit material on each call; the sharing comes from the statics in the callers.
std::shared_ptr<Material> Translucent(Rgba c, const char* name) {
    auto m = Material::Create(ShaderKind::Lit, c, name);
    m->SetTransparent(true);
    return m;
}
}  // namespace

std::shared_ptr<Material> TrackLook::GateGood() {
    static auto m = [] {
        auto g = Translucent({0.20f, 0.85f, 0.35f, 0.55f}, "GateGood");
        g->emission = {0.05f, 0.25f, 0.08f, 1};
        return g;
    }();
    return m;
}

std::shared_ptr<Material> TrackLook::GateBad() {
    static auto m = [] {
        auto b = Translucent({0.95f, 0.22f, 0.20f, 0.55f}, "GateBad");
        b->emission = {0.25f, 0.04f, 0.04f, 1};
        return b;
    }();
    return m;
}

// A kind outside 0 to kPortalFusionCount - 1 gives nullptr instead of reading past the table. The
// surface takes the kind's shade, while the emission is 0.3 of its main colour, so the frame keeps
// some of its hue in shadow.
std::shared_ptr<Material> TrackLook::PortalOuter(PortalFusion kind) {
    static std::shared_ptr<Material> mats[kPortalFusionCount];
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= kPortalFusionCount) return nullptr;
    if (!mats[i]) {
        mats[i] = Material::Create(ShaderKind::Lit, RunLook::KindShade(kind),
                                   std::string("PortalOut") + PortalFusionName(kind));
        Rgba c = RunLook::KindColor(kind);
        mats[i]->emission = {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 1};
    }
    return mats[i];
}

std::shared_ptr<Material> TrackLook::PortalInner(PortalFusion kind) {
    static std::shared_ptr<Material> mats[kPortalFusionCount];
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= kPortalFusionCount) return nullptr;
    if (!mats[i]) {
        Rgba c = RunLook::KindColor(kind);
        // Only this local copy of the colour becomes see-through. The emission below reads r, g
        // and b from the same copy, so the alpha does not affect it.
        c.a = 0.45f;
        mats[i] = Translucent(c, (std::string("PortalIn") + PortalFusionName(kind)).c_str());
        mats[i]->emission = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1};
    }
    return mats[i];
}

Rgba TrackLook::BuildingColor() { return {0.93f, 0.82f, 0.66f, 1}; }

const std::vector<std::shared_ptr<Material>>& TrackLook::BuildingMaterials() {
    // One shared wall material: every zone recolours it, so all buildings change together.
    static const std::vector<std::shared_ptr<Material>> mats{
        Material::Create(ShaderKind::Lit, BuildingColor(), "Building")};
    return mats;
}

std::shared_ptr<Material> TrackLook::Display() {
    static auto m = [] {
        // White and unlit, so a tint put on a copy of it appears unshaded by the scene's lights.
        auto d = Material::Create(ShaderKind::Unlit, Rgba::white(), "BuildingDisplay");
        d->SetTransparent(true);
        return d;
    }();
    return m;
}

std::shared_ptr<Material> TrackLook::Figure() { return RunLook::Figure(); }
std::shared_ptr<Material> TrackLook::Glow() { return RunLook::Glow(); }

std::shared_ptr<Material> TrackLook::HazardMark() {
    static auto m = Material::Create(ShaderKind::Unlit, {1.0f, 0.80f, 0.10f, 1}, "HazardMark");
    return m;
}

std::shared_ptr<Material> TrackLook::VerticalFog() {
    static auto m = [] {
        auto f = Material::Create(ShaderKind::VerticalFog, {0.80f, 0.90f, 1.0f, 0.8f}, "VerticalFog");
        f->SetFloat("_Height", 14.0f);
        f->SetTransparent(true);
        return f;
    }();
    return m;
}

const char* TrackLook::LabelFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// The choice is made on the first call and kept, so a later change of uiFont does not reach labels
// that ask afterwards.
std::shared_ptr<Font> TrackLook::LabelFont() {
    // The world's labels speak the interface kit's language: the kit's configured face (it has
    // the division sign), with the plain bold sans only when the kit's fonts are not installed.
    static std::shared_ptr<Font> font = [] {
        auto fonts = ui_kit::FontList::Load(AssetsFolder() + "/fonts/fonts.list");
        int i = static_cast<int>(Config::DesignSettings::uiFont);
        // An index outside the loaded list becomes nullptr, which leads into the same fallback as
        // a font without data: first the file of LabelFontPath, then Font::Default. With an empty
        // list, every index takes this path.
        std::shared_ptr<Font> f =
            i >= 0 && i < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(i)] : nullptr;
        if (!f || f->data().empty()) f = Font::Load(LabelFontPath());
        return f ? f : Font::Default();
    }();
    return font;
}

const std::shared_ptr<Mesh>& TrackLook::Cube() {
    static auto m = Mesh::Cube();
    return m;
}
const std::shared_ptr<Mesh>& TrackLook::Sphere() {
    static auto m = Mesh::Sphere(12);
    return m;
}
const std::shared_ptr<Mesh>& TrackLook::Cone() {
    static auto m = Mesh::Cone(8);
    return m;
}
const std::shared_ptr<Mesh>& TrackLook::Cylinder() {
    static auto m = Mesh::Cylinder(12);
    return m;
}
const std::shared_ptr<Mesh>& TrackLook::Quad() {
    static auto m = Mesh::Quad();
    return m;
}
