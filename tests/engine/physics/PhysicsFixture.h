/*
 * Supplies the shared base of the physics tests: a world per test, helpers that build boxes and
 * advance time, and a component that logs contact callbacks. MakeBox attaches that recorder to
 * what it builds, so a test can create boxes, call Step() and read through Rec() what was touched.
 * Rec() and Body() dereference the found component unchecked, so they need an object that has one;
 * a static box has no body.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

enum class Kind { Static, Kinematic, Dynamic };

inline const char* KindName(Kind k) {
    return k == Kind::Static ? "static" : (k == Kind::Kinematic ? "kinematic" : "dynamic");
}

/// Counts the contact callbacks its object receives; optional hooks run inside them.
class ContactRecorder : public Component {
  public:
    std::vector<std::string> triggers;
    std::vector<Collision> collisions;
    std::function<void(ContactRecorder&, Collider&)> onTrigger;
    std::function<void(ContactRecorder&, const Collision&)> onCollision;

    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name());
        // The entry is added before the hook runs, so a hook that reads the list already finds the
        // current contact in it.
        if (onTrigger) onTrigger(*this, other);
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (onCollision) onCollision(*this, c);
    }
};

/// A fresh world stepped one fixed step (0.02 s) per frame.
class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float k_Dt = 0.02f;
    testing_support::TestWorld tw;

    // Steps convert to time at 0.02 s each: Step(50) is one second.
    void Step(int steps = 1) { tw.RunFrames(steps, k_Dt); }
    PhysicsWorld& physics() { return PhysicsWorld::Of(tw.world); }

    /// An object with a box collider (and a body unless static) and a recorder.
    GameObject* MakeBox(const std::string& name, Vector3 position, Kind kind, bool trigger = false,
                        Vector3 size = Vector3::One()) {
        GameObject* go = tw.Make(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        if (kind != Kind::Static) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = kind == Kind::Kinematic;
        }
        go->AddComponent<ContactRecorder>();
        return go;
    }
    GameObject* MakeGround(float y = 0.0f) {
        // The slab is one unit thick and its centre lies half a unit below y, so its top is at y
        // and a unit box rests with its centre at y + 0.5.
        return MakeBox("Ground", {0.0f, y - 0.5f, 0.0f}, Kind::Static, false, {20.0f, 1.0f, 20.0f});
    }
    static ContactRecorder& Rec(GameObject* go) { return *go->GetComponent<ContactRecorder>(); }
    static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
    // Gives one name per collider in the order received, so an object with two colliders in the
    // list appears twice.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    }
};

} // namespace physics_test
