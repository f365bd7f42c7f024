/*
 * Builds sprites from a texture region or an icon id, and turns the pixel region into texture
 * coordinates.
 */
#include "Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(const std::string& name, std::shared_ptr<Texture2D> texture, Rect rect) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // A rect without a positive size selects the whole texture: {} on a 256 x 128 texture becomes
    // {0, 0, 256, 128}.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->rect = rect;
    s->nativeSize = rect.size();
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::Procedural(const std::string& name, int iconId, Vec2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->iconId = iconId;
    s->rect = {0, 0, size.x, size.y};
    s->nativeSize = size;
    return s;
}

Rect Sprite::uv() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // On a 256 x 128 texture, {64, 0, 64, 128} gives {0.25, 0, 0.25, 1}.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
