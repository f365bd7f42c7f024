#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

using engine::Component;
using engine::Image;
using engine::Ref;
using engine::Text;

/// The start hint ("TAP TO START"), set up before its first frame for the configured publisher
/// variant: with its picture for drovik, text only for the others. Owned by its object.
class StartCondition : public Component {
public:
    Ref<Text> text;
    Ref<Image> image;

    void Start() override;
};
