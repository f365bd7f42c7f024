/*
 * Builds materials and keeps their named properties. Three built-in names go to public fields,
 * while other names live in small vectors of name and value pairs, one per value kind, searched
 * from the front. The setters raise version_ even when the value stays the same, so a reader of
 * version() sees each call as a change.
 */
#include "Material.h"

namespace engine {

// The shader kind picks the starting queue, and with it whether transparent() holds; a later
// SetTransparent overrides that choice.
Material::Material(ShaderKind s, Rgba c, std::string n) : name(std::move(n)), shader(s), color(c) {
    if (s == ShaderKind::Particle || s == ShaderKind::Text || s == ShaderKind::VerticalFog)
        renderQueue = kQueueTransparent;
    // 1000 is below kQueueGeometry, so the sky sorts ahead of opaque geometry and counts as
    // opaque.
    if (s == ShaderKind::Sky) renderQueue = 1000;
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    // The copy takes texture pointers, not pixels, so source and instance show the same Texture2D
    // objects.
    auto m = std::make_shared<Material>(source);
    m->name = source.name + " (Instance)";
    m->version_ = 1;
    return m;
}

void Material::SetColor(const std::string& property, Rgba c) {
    ++version_;
    if (property == "_Color") {
        color = c;
        return;
    }
    if (property == "_EmissionColor") {
        emission = c;
        return;
    }
    // Overwriting an existing entry keeps names unique, which the first-match lookup in GetColor
    // relies on.
    for (auto& [k, v] : colors_)
        if (k == property) {
            v = c;
            return;
        }
    colors_.emplace_back(property, c);
}

Rgba Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    for (auto& [k, v] : colors_)
        if (k == property) return v;
    return Rgba::black();
}

void Material::SetFloat(const std::string& property, float value) {
    ++version_;
    for (auto& [k, v] : floats_)
        if (k == property) {
            v = value;
            return;
        }
    floats_.emplace_back(property, value);
}

float Material::GetFloat(const std::string& property) const {
    for (auto& [k, v] : floats_)
        if (k == property) return v;
    return 0.0f;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    ++version_;
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    for (auto& [k, v] : textures_)
        if (k == property) {
            v = std::move(texture);
            return;
        }
    textures_.emplace_back(property, std::move(texture));
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    for (auto& [k, v] : textures_)
        if (k == property) return v;
    return nullptr;
}

bool Material::HasProperty(const std::string& property) const {
    // The built-in names count as present even while mainTexture is null.
    if (property == "_Color" || property == "_EmissionColor" || property == "_MainTex") return true;
    for (auto& kv : floats_)
        if (kv.first == property) return true;
    for (auto& kv : colors_)
        if (kv.first == property) return true;
    for (auto& kv : textures_)
        if (kv.first == property) return true;
    return false;
}

}  // namespace engine
