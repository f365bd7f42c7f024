/*
 * Start runs one renaming pass over the active hierarchy and hands each matching name to
 * ReplaceAll, which builds a new string and leaves its input untouched.
 */
#include "StringReplace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;

std::string StringReplace::ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search resumes behind the match in the source text, so replacing "a" with "aa" still
    // ends.
    for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

void StringReplace::Start() {
    // An empty search text matches without advancing, so ReplaceAll would loop forever.
    if (from.empty()) {
        Log::Warning("StringReplace on " + gameObject()->name + ": field from is empty, nothing renamed");
        return;
    }
    for (Transform* t : gameObject()->GetComponentsInChildren<Transform>(false)) {
        GameObject* go = t->gameObject();
        if (go->name.find(from) != std::string::npos) go->name = ReplaceAll(go->name, from, to);
    }
}
