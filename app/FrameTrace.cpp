/*
 * Appends one text line per frame to a trace file: frame number and clock first, then the player,
 * the end enemy's hip and the camera, each left out of a frame in which it does not exist. Open
 * has to succeed before Write has any effect, and the destructor closes the file.
 */
#include "FrameTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/EndEnemy.h"

using engine::Camera;
using engine::Rigidbody;
using engine::Time;
using engine::Vec3;

namespace {
// The casts only widen float to double, and %a prints the result without rounding, so equal text
// means equal values.
void Put(std::FILE* out, const char* name, const Vec3& v) {
    std::fprintf(out, " %s %a %a %a", name, static_cast<double>(v.x), static_cast<double>(v.y),
                 static_cast<double>(v.z));
}
}  // namespace

FrameTrace::~FrameTrace() {
    if (out_) std::fclose(out_);
}

bool FrameTrace::Open(const std::string& path, std::string& error) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) error = "cannot write the trace " + path;
    return out_ != nullptr;
}

void FrameTrace::Write(int frame) {
    if (!out_) return;
    std::fprintf(out_, "%d t %a scale %a", frame, static_cast<double>(Time::time),
                 static_cast<double>(Time::timeScale));
    if (PlayerScript* p = PlayerScript::scr.get()) {
        Put(out_, "player", p->transform()->position());
        std::fprintf(out_, " health %d", static_cast<int>(p->health));
    }
    if (EndEnemy* e = EndEnemy::scr.get())
        if (Rigidbody* hip = e->hip.get()) Put(out_, "hip", hip->transform()->position());
    if (Camera* c = Camera::main()) Put(out_, "camera", c->transform()->position());
    std::fputc('\n', out_);
}
