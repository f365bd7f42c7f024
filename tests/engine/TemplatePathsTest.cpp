/*
 * Checks what the template registry does with a path that is already taken. A second Register ends
 * the process with a message naming both callers, while Replace works whether or not the path
 * exists and overwrites the entry where it stands. Engine::ResetGlobals empties the registry, so
 * the same paths can be registered again in one process.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/runtime/Engine.h"
#include "tests/support/SceneFixture.h"

using engine::Engine;
using engine::GameObject;
using engine::Prefab;
using engine::Resources;

namespace {
class TemplatePaths : public SceneFixture {};

Prefab Named(const std::string& name) {
    return Prefab{name, [](GameObject&) {}};
}

// Two callers of their own, so the message has two different places to name.
void RegisterTheFirst() { Resources::Register("Test/Twice", Named("first")); }
void RegisterTheSecond() { Resources::Register("Test/Twice", Named("second")); }
}  // namespace

TEST_F(TemplatePaths, SecondRegistrationOfAPathStopsTheProcessNamingBothCallers) {
    // The block runs in a child process, so these registrations never reach the registry that the
    // other test uses.
    EXPECT_DEATH(
        {
            RegisterTheFirst();
            RegisterTheSecond();
        },
        "\"Test/Twice\" is registered twice: first by [^\n]*RegisterTheFirst[^\n]*TemplatePathsTest\\.cpp:[0-9]+\\), "
        "again by [^\n]*RegisterTheSecond[^\n]*TemplatePathsTest\\.cpp:[0-9]+\\)");
}

TEST_F(TemplatePaths, ReplaceSwapsTheTemplateInPlaceAndAResetStartsAfresh) {
    Resources::Replace("Test/Level", Named("absent before"));
    EXPECT_EQ(Resources::Load("Test/Level")->name, "absent before");
    // Held across the second Replace: a pointer from Load must stay valid and show the new
    // content.
    const Prefab* held = Resources::Load("Test/Level");
    Resources::Replace("Test/Level", Named("reloaded"));
    EXPECT_EQ(Resources::Load("Test/Level"), held);
    EXPECT_EQ(held->name, "reloaded");

    // The next start registers the same paths again without a complaint.
    Engine::ResetGlobals();
    EXPECT_FALSE(Resources::Exists("Test/Level"));
    Resources::Register("Test/Level", Named("next start"));
    EXPECT_EQ(Resources::Load("Test/Level")->name, "next start");
}
