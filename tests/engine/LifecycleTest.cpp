#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/support/MomentRecorder.h"
#include "tests/support/SceneFixture.h"

using engine::Component;
using engine::Destroy;
using engine::FindObjectOfType;
using engine::GameObject;
using engine::Instantiate;
using engine::Matrix4;
using engine::Prefab;
using engine::Quat;
using engine::Ref;
using engine::Time;
using engine::Transform;
using engine::Vec3;

namespace {
using Moments = std::vector<std::string>;

// The moment list outlives the scene: objects still report OnDestroy when the fixture tears down.
class LifecycleTest : public SceneFixture {
protected:
    Moments m;
};

// The list and label are set after AddComponent returns. On a live object Awake and OnEnable have
// already run by then and leave no line; inside a prefab builder they are still to come, so they
// are recorded.
MomentRecorder* AddRecorder(GameObject* go, Moments& out, const std::string& label) {
    auto* r = go->AddComponent<MomentRecorder>();
    r->out = &out;
    r->label = label;
    return r;
}

// Creates a child object with a recorder during its own Start.
class SpawnInStart : public Component {
public:
    // Must be set before the first frame, because Start dereferences it without a check.
    Moments* out = nullptr;
    void Start() override {
        auto* go = GameObject::Create("spawned");
        AddRecorder(go, *out, "child");
    }
};

// A look-up's answer is remembered per most-derived type, so the same type must keep giving
// the right part (an interface sits at an offset from the Component part) and a type that is
// not one must keep giving nothing, in whichever order the types are first met.
class Clickable {
public:
    virtual ~Clickable() = default;
    int clicks = 0;
};
class Widget : public Component {
public:
    int size = 1;
};
class ClickWidget : public Widget, public Clickable {};
class Plain final : public Component {};
struct Mark {
    int mark = 0;
};
// Forty distinct types, half of them widgets and a third clickable.
template <int I>
class Numbered : public std::conditional_t<I % 2 == 0, Widget, Component>,
                 public std::conditional_t<I % 3 == 0, Clickable, Mark> {};
}  // namespace

// Resting components keep their place in the Update order while the scene passes over them.
class Sleeper : public Component {
public:
    int id = 0;
    std::vector<int>* order = nullptr;
    std::function<void()> once;  // run in the next Update
    void Sleep(bool resting) { RestUpdate(resting); }
    void Update() override {
        order->push_back(id);
        if (auto f = std::exchange(once, nullptr)) f();
    }
};

TEST_F(LifecycleTest, RestingAndWakingDuringAnUpdateTakeEffectAtEachOnesTurn) {
    // Twenty in a row, so that the passed-over ones span more than one group of eight.
    std::vector<int> order;
    std::vector<Sleeper*> s;
    for (int i = 0; i < 20; ++i) {
        auto* c = Create("s" + std::to_string(i))->AddComponent<Sleeper>();
        c->id = i;
        c->order = &order;
        s.push_back(c);
    }
    Step();
    std::vector<int> all(20);
    for (int i = 0; i < 20; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(order, all);

    for (int i = 1; i < 20; i += 2) s[static_cast<size_t>(i)]->Sleep(true);
    // s2 wakes one before it (its turn is gone this frame) and one after it (still to come), puts
    // s4 to rest before its turn, disables s8 and adds a newcomer (both wait for the next frame).
    s[2]->once = [&] {
        s[1]->Sleep(false);
        s[15]->Sleep(false);
        s[4]->Sleep(true);
        s[8]->SetEnabled(false);
        auto* late = Create("late")->AddComponent<Sleeper>();
        late->id = 20;
        late->order = &order;
    };
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 6, 10, 12, 14, 15, 16, 18}));

    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 6, 10, 12, 14, 15, 16, 18, 20})) << "woken ones run in their places";

    // Waking all again after the holes were closed at frame end gives the first order back.
    for (Sleeper* c : s) c->Sleep(false);
    s[8]->SetEnabled(true);
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 8}))
        << "a re-enabled component joins at the end";
}

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideInstantiateWithBuilderFieldsInPlace) {
    std::string seenInAwake;
    // Copies its field at the moment Awake runs, which shows whether the builder's assignments
    // were already in place by then. The builder has to set seen as well, since Awake writes
    // through it.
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
    // Waking goes object by object: the root gets both Awake and OnEnable before the child gets
    // its Awake.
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
    // The first activation brings the Awake that Instantiate held back; the second one brings only
    // OnEnable.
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
    // The first frame starts "a", whose spawner creates the child; the child's Start still runs
    // before any FixedUpdate of that frame. The second frame repeats the frame moments without
    // another Start.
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
    // Refs are taken before the destroy because they can still be tested once the objects are
    // gone. The child and the component are never destroyed directly; they go with the object that
    // holds them.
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
    // At half speed 1.9 seconds count as 0.95, short of the delay of 1. The next 0.2 bring the
    // scaled time to 1.05, and the object goes.
    StepSeconds(1.9);
    EXPECT_TRUE(ref);
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = Create("a");
    auto* r = go->AddComponent<MomentRecorder>();
    // Like an object, a component is removed as the frame is stepped, so the lookup comes after
    // Step.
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
    // Only the root is switched off, yet the kid counts as inactive and drops out of Find. The
    // search below still reaches it because it passes true.
    root->SetActive(false);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("kid"), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<MomentRecorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::Find("nobody"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupsGiveTheRightPartEveryTime) {
    auto* a = Create("a");
    auto* b = Create("b", a->transform());
    auto* plain = a->AddComponent<Plain>();
    auto* widget = a->AddComponent<Widget>();
    auto* click = b->AddComponent<ClickWidget>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(b->GetComponent<Clickable>(), static_cast<Clickable*>(click));
        EXPECT_EQ(b->GetComponent<Widget>(), static_cast<Widget*>(click));
        EXPECT_EQ(a->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(a->GetComponent<Widget>(), widget);
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(a->GetComponentsInChildren<Widget>(), (std::vector<Widget*>{widget, click}));
        EXPECT_EQ(a->GetComponentsInChildren<Clickable>().size(), 1u);
    }
    // Many types met by one look-up still each get their own answer.
    std::vector<Component*> made;
    auto add = [&]<int... I>(std::integer_sequence<int, I...>) {
        ((made.push_back(Create("t" + std::to_string(I))->AddComponent<Numbered<I>>())), ...);
    };
    add(std::make_integer_sequence<int, 40>{});
    for (Component* c : made) {
        EXPECT_EQ(GameObject::As<Widget>(c), static_cast<Widget*>(dynamic_cast<Widget*>(c)));
        EXPECT_EQ(GameObject::As<Clickable>(c), dynamic_cast<Clickable*>(c));
    }
    EXPECT_EQ(b->GetComponentInParent<Plain>(), plain);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    auto* a = Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto* b = Create("b");
    b->transform()->SetPosition({10, 0, 5});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(b->transform()->position(), Vec3(10, 0, 5));
    // The parent's yaw of 90 turns its right axis to world -z. The child lies 5 along world +z
    // from the parent, which is -5 along that axis.
    EXPECT_EQ(b->transform()->localPosition(), Vec3(-5, 0, 0));
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(b->transform()->position(), Vec3(0, 0, 5));
}

// World rotations, inverse matrices and versions are kept between reads; every move above must still
// reach them, in whatever order moves and reads come, and the kept values must be exactly what
// a fresh computation gives.
TEST_F(LifecycleTest, ParentingANewObjectKeepsItsLocalPoseWhetherOrNotItsWorldPoseWasRead) {
    auto* parent = Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    for (bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "world pose read before parenting" : "world pose never read");
        auto* b = Create("b");
        auto* grandchild = Create("c", b->transform());
        grandchild->transform()->SetLocalPosition({0, 1, 0});
        b->transform()->SetLocalPosition({0, 0, 5});
        if (readFirst) {
            EXPECT_EQ(grandchild->transform()->position(), Vec3(0, 1, 5));
            EXPECT_LT(Quat::Angle(b->transform()->rotation(), Quat{}), 1e-3f);
        }
        b->transform()->SetParent(parent->transform(), false);
        EXPECT_EQ(b->transform()->localPosition(), Vec3(0, 0, 5));
        EXPECT_LT((b->transform()->position() - Vec3(15, 0, 0)).magnitude(), 1e-5f);
        EXPECT_LT((grandchild->transform()->position() - Vec3(15, 1, 0)).magnitude(), 1e-5f);
        EXPECT_LT(Quat::Angle(b->transform()->rotation(), Quat::Euler(0, 90, 0)), 1e-3f);
    }
}

TEST_F(LifecycleTest, KeptWorldRotationAndInverseFollowEveryMoveAbove) {
    auto* root = Create("root");
    auto* mid = Create("mid", root->transform());
    auto* leaf = Create("leaf", mid->transform());
    auto* other = Create("other");
    Transform* r = root->transform();
    Transform* m = mid->transform();
    Transform* l = leaf->transform();
    m->SetLocalPosition({0, 2, 0});
    m->SetLocalRotation(Quat::Euler(10, 20, 30));
    l->SetLocalPosition({1, 0, 3});
    l->SetLocalRotation(Quat::Euler(-5, 40, 0));
    // The rotation the long way: down from the top, normalised at each level.
    auto fresh = [](const Transform* t) {
        std::vector<const Transform*> chain;
        for (; t; t = t->parent()) chain.insert(chain.begin(), t);
        Quat q = chain.front()->localRotation();
        for (size_t i = 1; i < chain.size(); ++i) q = (q * chain[i]->localRotation()).normalized();
        return q;
    };
    auto freshMatrix = [](const Transform* t) {
        std::vector<const Transform*> chain;
        for (; t; t = t->parent()) chain.insert(chain.begin(), t);
        auto local = [](const Transform* c) {
            return Matrix4::TRS(c->localPosition(), c->localRotation(), c->localScale());
        };
        Matrix4 w = local(chain.front());
        for (size_t i = 1; i < chain.size(); ++i) w = w * local(chain[i]);
        return w;
    };
    auto same = [](Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"first read", [] {}},
        // Only rotations are read between the two turns, the top's matrix stays unread: the
        // second turn must still reach the leaf.
        {"top turned twice, the leaf's rotation read between",
         [&] {
             r->SetLocalRotation(Quat::Euler(0, 90, 0));
             (void)l->rotation();
             r->SetLocalRotation(Quat::Euler(0, 45, 15));
         }},
        {"middle turned",
         [&] {
             m->Rotate({0, 0, 25});
         }},
        {"top moved and scaled",
         [&] {
             r->SetPosition({5, -1, 2});
             r->SetLocalScale({2, 2, 2});
         }},
        {"leaf moved under another parent", [&] { l->SetParent(other->transform(), true); }},
        {"new parent turned", [&] { other->transform()->SetRotation(Quat::Euler(30, 0, 0)); }},
        {"back under the middle, local pose kept", [&] { l->SetParent(m, false); }},
        {"top turned by world euler",
         [&] {
             r->Rotate({0, 10, 0}, true);
         }},
    };
    uint64_t seen = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // Every step moves the leaf or something above it; physics watches the version for that.
        EXPECT_GT(l->version(), seen);
        seen = l->version();
        // Positions read before any matrix are made on their own; they must be the column 3 the
        // full product makes, to the last bit.
        const Vec3 mp = m->position(), lp = l->position();
        const Matrix4 mw = freshMatrix(m), lw = freshMatrix(l);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(mp[i]), std::bit_cast<uint32_t>(mw(i, 3))) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(lp[i]), std::bit_cast<uint32_t>(lw(i, 3))) << i;
        }
        EXPECT_TRUE(same(l->rotation(), fresh(l)));
        EXPECT_TRUE(same(m->rotation(), fresh(m)));
        const Matrix4 inverse = l->localToWorldMatrix().InverseAffine();
        const Matrix4& kept = l->worldToLocalMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(kept.m[i], inverse.m[i]) << i;
        // And once more from the cache.
        EXPECT_TRUE(same(l->rotation(), fresh(l)));
        EXPECT_LT(l->InverseTransformPoint(l->position()).magnitude(), 1e-3f);
    }
}
