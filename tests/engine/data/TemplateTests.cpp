/*
 * Checks how copies are made from templates and from live objects, and how a scene changes the
 * instances it places. The central rule is that a reference to something inside the copied tree
 * must lead to the same place in the new copy, while a reference to something outside keeps its
 * target. Templates come from the registry and stay unchanged, so each copy starts from the stored
 * values. Event calls are followed as well as fields, since their targets need the same treatment.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/data/Instantiate.h"

using namespace datatest;

namespace {

// Inner references start with the template's own root name, "Enemy/Body". The stored height of 1,
// the speed of 2 and the count of 1 are the values that later tests expect to find kept or
// replaced.
const char* k_Enemy = R"({
  "name": "Enemy", "tag": "Enemy", "transform": { "position": [0, 1, 0] },
  "components": [ { "type": "Probe", "m_Target": "Enemy/Body", "m_Speed": 2,
                    "onClick": [ {"target": "Enemy/Body", "component": "Clicker", "method": "Click"} ] } ],
  "children": [ { "name": "Body", "components": [ { "type": "Clicker" }, { "type": "Probe", "m_Count": 1 } ] } ]
})";

class TemplateFixture : public DataFixture {
  protected:
    // Most tests here copy objects without loading a level, so an empty scene is made first.
    void SetUp() override {
        DataFixture::SetUp();
        Write("templates/Enemy.json", k_Enemy);
        SceneManager::CreateScene("Main");
    }
    // Gives null if the template cannot be loaded, with the reason in the error log.
    std::shared_ptr<Template> Enemy() { return AssetRegistry::Current()->LoadTemplate("templates/Enemy.json"); }
};

} // namespace

TEST_F(TemplateFixture, InstantiateBindsInnerReferencesToTheCopy) {
    auto t = Enemy();
    ASSERT_NE(t, nullptr) << AllErrors();
    EXPECT_EQ(t->position().y, 1.0f);
    // One copy is made through the reference form and one through the shared pointer form. Two
    // copies are needed because a reference bound to the wrong one would not show with a single
    // copy.
    GameObject* a = Instantiate(*t, {5, 0, 10}, Quaternion::Euler(0, 90, 0));
    GameObject* b = Instantiate(t, {-5, 0, 10}, Quaternion::Identity());
    ASSERT_TRUE(a && b) << AllErrors();
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_FLOAT_EQ(a->transform().position().x, 5.0f);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pa->m_Target.Get(), &a->transform().Find("Body")->gameObject());
    EXPECT_EQ(pb->m_Target.Get(), &b->transform().Find("Body")->gameObject());
    EXPECT_TRUE(pa->targetSetAtAwake);
    // Clicking on the first copy must reach only its own Body: the event's target is bound per
    // copy, just like m_Target.
    pa->onClick.Invoke();
    EXPECT_EQ(a->transform().Find("Body")->gameObject().GetComponent<Clicker>()->clicks, 1);
    EXPECT_EQ(b->transform().Find("Body")->gameObject().GetComponent<Clicker>()->clicks, 0);
}

TEST_F(TemplateFixture, InstantiateWithoutPlacementUsesTheStoredOneAndParentKeepsLocal) {
    auto t = Enemy();
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* atStored = Instantiate(*t);
    // The stored position (0, 1, 0) is taken as local to the parent, which stands at x = 10, so
    // the copy ends up at (10, 1, 0) in the world.
    GameObject* under = Instantiate(*t, &parent->transform());
    ASSERT_TRUE(atStored && under);
    EXPECT_EQ(atStored->transform().position().y, 1.0f);
    EXPECT_EQ(under->transform().parent(), &parent->transform());
    EXPECT_FLOAT_EQ(under->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(under->transform().localPosition().y, 1.0f);
}

TEST_F(TemplateFixture, ACopyUnderAnInactiveParentIsInactiveUntilTheParentIs) {
    auto t = Enemy();
    GameObject* parent = world.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* under = Instantiate(*t, &parent->transform());
    ASSERT_TRUE(under);
    GameObject& body = under->transform().Find("Body")->gameObject();
    // The copy's own flag stays on; only the parent holds it back, so activating the parent is
    // enough.
    EXPECT_TRUE(under->activeSelf());
    EXPECT_FALSE(under->activeInHierarchy());
    EXPECT_FALSE(body.activeInHierarchy());
    // Awake waits until the object is first active in the hierarchy. Code that fills in a copy
    // under an inactive parent can therefore do so before its Awake.
    EXPECT_FALSE(under->GetComponent<Probe>()->awoken());
    parent->SetActive(true);
    EXPECT_TRUE(under->activeInHierarchy());
    EXPECT_TRUE(body.activeInHierarchy());
    EXPECT_TRUE(under->GetComponent<Probe>()->awoken());
}

TEST_F(TemplateFixture, InstanceInASceneTakesOverridesAndAdditions) {
    // Keys under "overrides" are paths below the instance: the empty key is its root and "Body"
    // its child. The "children" and "components" lists beside them add to what the template has.
    SceneHandle h = LoadObjects("Level", R"([
      { "template": "templates/Enemy.json", "name": "Enemy 1", "transform": { "position": [2, 0, 10] },
        "children": [ { "name": "Hat" } ],
        "components": [ { "type": "Clicker" } ],
        "overrides": { "": { "tag": "Boss", "components": { "Probe": { "m_Speed": 9 } } },
                       "Body": { "active": false, "transform": { "scale": [3, 3, 3] },
                                 "components": { "Probe": { "m_Count": 4, "m_Target": "Watcher" } } } } },
      { "name": "Watcher", "components": [ { "type": "Probe", "m_Target": "Enemy 1/Body" } ] }
    ])");
    ASSERT_TRUE(h.IsValid()) << AllErrors();
    GameObject* e = Find("Enemy 1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), "Boss");
    EXPECT_FLOAT_EQ(e->transform().position().z, 10.0f);
    // The whole position is replaced, not merged: (0, 1, 0) becomes (2, 0, 10), so y drops to 0.
    EXPECT_FLOAT_EQ(e->transform().position().y, 0.0f); // the instance's transform replaces the stored one
    auto* probe = e->GetComponent<Probe>();
    EXPECT_EQ(probe->m_Speed, 9.0f);
    Transform* body = e->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    // The template wrote this as "Enemy/Body", yet it still binds after the instance was renamed
    // "Enemy 1".
    EXPECT_EQ(probe->m_Target.Get(), &body->gameObject()); // the template's own reference survives
    EXPECT_FALSE(body->gameObject().activeSelf());
    EXPECT_EQ(body->localScale().x, 3.0f);
    EXPECT_EQ(body->gameObject().GetComponent<Probe>()->m_Count, 4);
    // An override may name an object of the scene outside the instance, even one listed after it.
    EXPECT_EQ(body->gameObject().GetComponent<Probe>()->m_Target.Get(), Find("Watcher"));
    EXPECT_NE(e->transform().Find("Hat"), nullptr);
    EXPECT_NE(e->GetComponent<Clicker>(), nullptr);
    // From outside, the instance is reached by its name in the scene, "Enemy 1/Body", and not by
    // the template's name.
    EXPECT_EQ(Find("Watcher")->GetComponent<Probe>()->m_Target.Get(), &body->gameObject());
    // The template itself is unchanged by the overrides.
    GameObject* fresh = Instantiate(*Enemy());
    EXPECT_EQ(fresh->GetComponent<Probe>()->m_Speed, 2.0f);
    EXPECT_EQ(fresh->tag(), "Enemy");
}

TEST_F(TemplateFixture, TemplatesNestAndAFieldMayNameItsOwnTemplate) {
    // Squad names itself in m_Prefab. Loading has to end with a pointer to the same template
    // instead of loading it again without end.
    Write("templates/Squad.json", R"({"name": "Squad",
        "components": [ { "type": "Probe", "m_Prefab": "templates/Squad.json", "m_Target": "Squad/Lead/Body" } ],
        "children": [ { "template": "templates/Enemy.json", "name": "Lead" } ]})");
    auto squad = AssetRegistry::Current()->LoadTemplate("templates/Squad.json");
    ASSERT_NE(squad, nullptr) << AllErrors();
    GameObject* s = Instantiate(*squad);
    ASSERT_NE(s, nullptr) << AllErrors();
    auto* p = s->GetComponent<Probe>();
    EXPECT_EQ(p->m_Prefab, squad);
    EXPECT_EQ(p->m_Target.Get(), &s->transform().Find("Lead/Body")->gameObject());
    auto* lead = s->transform().Find("Lead")->gameObject().GetComponent<Probe>();
    // Lead comes from the Enemy template, whose "Enemy/Body" must now mean the Body under Lead,
    // one level further down and under another name.
    EXPECT_EQ(lead->m_Target.Get(), &s->transform().Find("Lead/Body")->gameObject());
}

TEST_F(TemplateFixture, CloningALiveObjectRemapsInnerReferencesOnly) {
    auto t = Enemy();
    GameObject* outside = world.CreateGameObject("Outside");
    GameObject* a = Instantiate(*t);
    auto* body = a->transform().Find("Body");
    // These changes are made on the live object and are not in the template, so finding them in
    // the copy proves that it was made from the object's present state.
    body->gameObject().GetComponent<Probe>()->m_Target = Ref<GameObject>(outside);
    a->GetComponent<Probe>()->m_Speed = 42.0f;
    a->SetLayer(3);

    GameObject* copy = Instantiate(*a, {0, 0, 50}, Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->name(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform().position().z, 50.0f);
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->m_Speed, 42.0f);
    Transform* copyBody = copy->transform().Find("Body");
    ASSERT_NE(copyBody, nullptr);
    // The Body inside the tree is swapped for the copy's Body, while Outside, which was not
    // copied, is kept as it is.
    EXPECT_EQ(cp->m_Target.Get(), &copyBody->gameObject());
    EXPECT_EQ(copyBody->gameObject().GetComponent<Probe>()->m_Target.Get(), outside);
    // Had the count been carried over from the original, the copy's own Awake would have raised it
    // to 2.
    EXPECT_EQ(cp->awakeCount, 1);
    EXPECT_TRUE(cp->targetSetAtAwake);
    cp->onClick.Invoke();
    EXPECT_EQ(copyBody->gameObject().GetComponent<Clicker>()->clicks, 1);
    // The click went to the copy's Body alone; the original's event and its target were left
    // untouched.
    EXPECT_EQ(body->gameObject().GetComponent<Clicker>()->clicks, 0);
}

TEST_F(TemplateFixture, AMissingTemplateGivesNoObject) {
    // An unset template gives null and a logged error, so callers must check the result before
    // using the object.
    EXPECT_EQ(Instantiate(std::shared_ptr<Template>()), nullptr);
    EXPECT_TRUE(ErrorContains("template to copy is not set"));
    EXPECT_EQ(AssetRegistry::Current()->LoadTemplate("templates/Nope.json"), nullptr);
    EXPECT_TRUE(ErrorContains("templates/Nope.json: no such file"));
}
