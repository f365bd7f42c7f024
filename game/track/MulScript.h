#pragma once
// An arithmetic gate across the track: running through it adds to, subtracts from, divides or
// multiplies the character's health, pops the change up and vanishes. Gates usually stand in
// pairs; taking one disarms its partner.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace engine

using engine::Collider;
using engine::Component;
using engine::Material;
using engine::MeshRenderer;
using engine::Ref;
using engine::TextMesh;

class MulScript : public Component {
public:
    enum class Type : int32_t { Add = 0, Sub = 1, Div = 2, Mul = 3 };

    Type type = Type::Add;
    /// The operand.
    int32_t value = 0;
    /// The label on the panel ("+10", "x3", "÷2").
    Ref<TextMesh> txt;
    /// The panel, given matGood or matBad at start.
    Ref<MeshRenderer> mr;
    std::shared_ptr<Material> matGood;
    std::shared_ptr<Material> matBad;
    /// Armed from set-up until the first contact of this gate or of its partner.
    bool activ = false;
    /// The partner gate of a pair, may be empty.
    Ref<MulScript> other;

    /// The label symbol of a type ("+", "-", "÷", "x"), or null outside the table.
    static const char* Symbol(Type t);
    /// Favourable types (Add, Mul) show the good material.
    static bool IsGood(Type t);
    /// The change a gate makes to health h, and the popup it shows first (sign and amount),
    /// computed in 64 bits and clamped to 32 so huge products cannot wrap. False for a type
    /// outside the table or a division by zero.
    static bool Apply(Type t, int32_t value, int32_t h, int32_t& delta, bool& plus, int32_t& shown);

    /// Set-up: label, panel material, armed.
    void Start() override;
    /// A collider tagged "Player" takes the gate.
    void OnTriggerEnter(Collider& other) override;

private:
    void Touch();
};
