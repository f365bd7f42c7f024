#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "tests/support/MomentRecorder.h"
#include "tests/support/SceneFixture.h"

namespace {
using Moments = std::vector<std::string>;

// The moment list outlives the scene: objects still report OnDestroy when the fixture tears down.
class LifecycleTest : public SceneFixture {
protected:
    Moments m;
};

MomentRecorder* AddRecorder(GameObject* go, Moments& out, const std::string& label) {
    auto* r = go->AddComponent<MomentRecorder>();
    r->out = &out;
    r->label = label;
    return r;
}

// Creates a child object with a recorder during its own Start.
class SpawnInStart : public Component {
public:
    Moments* out = nullptr;
    void Start() override {
        auto* go = GameObject::Create("spawned");
        AddRecorder(go, *out, "child");
    }
};
}  // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideInstantiateWithBuilderFieldsInPlace) {
    std::string seenInAwake;
    struct Probe : Component {
        std::string field;
        std::string* seen = nullptr;
        void Awake() override { *seen = field; }
    };
    Prefab p{"thing", [&](GameObject& root) {
                 AddRecorder(&root, m, "root");
                 auto* probe = root.AddComponent<Probe>();
                 probe->field = "set by builder";
                 probe->seen = &seenInAwake;
                 auto* child = GameObject::Create("child", root.transform());
                 AddRecorder(child, m, "child");
                 EXPECT_TRUE(m.empty()) << "nothing wakes while the template is being built";
             }};
    GameObject* go = Instantiate(&p);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(m, (Moments{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_EQ(seenInAwake, "set by builder");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    Prefab p{"off", [&](GameObject& root) {
                 AddRecorder(&root, m, "r");
                 root.SetActive(false);
             }};
    GameObject* go = Instantiate(&p);
    EXPECT_TRUE(m.empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(m, (Moments{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, StartOnceBeforeFirstUpdateAlsoForObjectsCreatedInStart) {
    auto* a = Create("a");
    AddRecorder(a, m, "a");
    auto* spawner = a->AddComponent<SpawnInStart>();
    spawner->out = &m;
    Step(2);
    // Awake and OnEnable went by before the recorders were wired; Start is what counts here.
    Moments expected{"a:Start",      "child:Start",  "a:FixedUpdate",    "child:FixedUpdate", "a:Update",
                     "child:Update", "a:LateUpdate", "child:LateUpdate", "a:FixedUpdate",     "child:FixedUpdate",
                     "a:Update",     "child:Update", "a:LateUpdate",     "child:LateUpdate"};
    EXPECT_EQ(m, expected);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameMomentsAndStartWaitsForEnable) {
    auto* go = Create("a");
    auto* r = AddRecorder(go, m, "a");
    r->SetEnabled(false);
    Step(3);
    EXPECT_EQ(r->Count("Update"), 0);
    EXPECT_EQ(r->Count("Start"), 0);
    r->SetEnabled(true);
    Step(1);
    EXPECT_EQ(r->Count("Start"), 1);
    EXPECT_EQ(r->Count("Update"), 1);
    EXPECT_EQ(r->Count("OnEnable"), 1) << "OnEnable ran once when re-enabled (Awake disabled it before the first one)";
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullAfterEndOfFrameAndGetsOnDestroy) {
    auto* go = Create("victim");
    auto* r = AddRecorder(go, m, "v");
    auto* child = Create("child", go->transform());
    Ref<GameObject> ref(go), childRef(child);
    Ref<MomentRecorder> compRef(r);
    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(m.back(), "v:OnDestroy");
    EXPECT_EQ(std::count(m.begin(), m.end(), "v:OnDisable"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    auto* go = Create("later");
    Ref<GameObject> ref(go);
    Time::timeScale = 0.5f;
    Destroy(go, 1.0f);
    StepSeconds(1.9);
    EXPECT_TRUE(ref);
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = Create("a");
    auto* r = go->AddComponent<MomentRecorder>();
    Destroy(r);
    Step();
    EXPECT_EQ(go->GetComponent<MomentRecorder>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, FindsAndHierarchyQueries) {
    auto* root = Create("root");
    auto* kid = Create("kid", root->transform());
    kid->tag = "Player";
    kid->AddComponent<MomentRecorder>();
    EXPECT_EQ(GameObject::Find("kid"), kid);
    EXPECT_EQ(GameObject::FindWithTag("Player"), kid);
    EXPECT_EQ(root->GetComponentInChildren<MomentRecorder>(), kid->GetComponent<MomentRecorder>());
    EXPECT_EQ(FindObjectOfType<MomentRecorder>(), kid->GetComponent<MomentRecorder>());
    EXPECT_EQ(root->transform()->Find("kid"), kid->transform());
    root->SetActive(false);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("kid"), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<MomentRecorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::Find("nobody"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    auto* a = Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto* b = Create("b");
    b->transform()->SetPosition({10, 0, 5});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(b->transform()->position(), Vec3(10, 0, 5));
    EXPECT_EQ(b->transform()->localPosition(), Vec3(-5, 0, 0));
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(b->transform()->position(), Vec3(0, 0, 5));
}
