#include "EndWall.h"

#include <cstdio>
#include <locale>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/gameplay/TimeManager.h"

std::string EndWall::LabelFor(float multi, char decimalPoint) {
    // Seven significant digits is the shortest form that reads a float back unchanged in
    // practice ("1.5", "2", "12.25"), the way a phone shows a number by default.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(multi));
    std::string s = std::string("x") + buf;
    for (char& c : s)
        if (c == '.') c = decimalPoint;
    return s;
}

char EndWall::DeviceDecimalPoint() {
    // The device's own language settings, not the program's "C" default; a machine without
    // usable settings falls back to the point.
    static const char point = [] {
        try {
            return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        } catch (const std::exception&) {
            return '.';
        }
    }();
    return point;
}

void EndWall::Start() {
    if (TextMesh* label = txt.get()) label->text = LabelFor(multi, DeviceDecimalPoint());
}

void EndWall::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("EnemyEnd")) Bruch();
}

void EndWall::Bruch() {
    if (TimeManager* tm = TimeManager::scr.get()) tm->Slowmo(0.05f, 12.0f, 0.25f);
    if (Collider* c = gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
    if (TextMesh* label = txt.get()) label->gameObject()->SetActive(false);
}
