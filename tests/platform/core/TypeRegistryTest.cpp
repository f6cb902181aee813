// The type registry: what Describe lists, and the engine operations scene data can call.
#include "platform/core/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "support/EngineProbe.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

using TypeRegistryTest = EngineTest;

// Checks the registry from three sides: finding types, fields and operations by name, finding the
// type of a live object, and calling an operation once it is found. The first three tests ask the
// engine's registry directly. The last one starts a JSON scene whose events list names the same
// kind of operations, then reads the probes' log to see what the calls caused and in which order.
TEST_F(TypeRegistryTest, DescribeListsFieldsAndOperationsWithTheirArguments) {
  const TypeRegistry& r = engine_->Registry();
  const TypeInfo* probe = r.Find("Probe");
  ASSERT_NE(probe, nullptr);
  std::vector<std::string> fields;
  for (const FieldInfo& f : probe->fields) fields.push_back(f.name);
  // ElementsAre compares order as well as content, so adding, renaming or moving a described Probe
  // field means changing this list too.
  EXPECT_THAT(fields, ElementsAre("label", "number", "speed", "flag", "text", "target", "other",
                                  "items", "events"));
  struct Case {
    const char* call;
    ParamKind param;
  };
  const Case cases[] = {
      {"Probe.Ping", ParamKind::None},           {"Probe.Add", ParamKind::Int},
      {"Probe.SetText", ParamKind::String},      {"Probe.Receive", ParamKind::Object},
      {"GameObject.SetActive", ParamKind::Bool}, {"Behaviour.enabled", ParamKind::Bool},
      {"EarlyProbe.Ping", ParamKind::None},      {"Button.interactable", ParamKind::Bool},
      {"EarlyProbe.enabled", ParamKind::Bool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const OpInfo* op = r.FindCall(c.call);
    // Fatal, because the next line dereferences op.
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->param, c.param);
  }
  // Covers a misspelt operation, an unknown type, a name without a type, and a dot with either
  // side left empty; each must give null, not a near match.
  for (const char* missing : {"Probe.Pnig", "Nobody.Ping", "Ping", "Probe.", ".Ping"})
    EXPECT_EQ(r.FindCall(missing), nullptr) << missing;
  // A derived class finds its base's fields; the creation order is its own.
  EXPECT_NE(r.Find("EarlyProbe")->FindField("number"), nullptr);
  EXPECT_EQ(r.Find("EarlyProbe")->creationOrder, 0);
  EXPECT_EQ(probe->creationOrder, 100);
  EXPECT_TRUE(r.Find("EarlyProbe")->IsA(*probe));
  EXPECT_FALSE(probe->IsA(*r.Find("EarlyProbe")));
  // Both names lead to the same TypeInfo object, so the comparison is of pointers, not contents.
  EXPECT_EQ(r.Find("Behaviour"), r.Find("Component"));
}

TEST_F(TypeRegistryTest, TypeOfNamesTheMostDerivedRegisteredClass) {
  GameObject& o = engine_->CreateObject("o");
  // Held as a Probe& on purpose: the lookups below must go by the object's dynamic type, as the
  // static type would give "Probe".
  Probe& early = o.AddComponent<EarlyProbe>();
  EXPECT_EQ(engine_->Registry().TypeOf(early)->name, "EarlyProbe");
  EXPECT_EQ(early.Type().name, "EarlyProbe");
  EXPECT_EQ(engine_->Registry().TypeOf(o)->name, "GameObject");
  EXPECT_EQ(engine_->Registry().TypeOf(o.transform())->name, "Transform");
}

TEST_F(TypeRegistryTest, OperationsAreCalledThroughTheRegistryWithTheirArgument) {
  Probe& p = NewProbe("P");
  const TypeRegistry& r = engine_->Registry();
  r.FindCall("Probe.Add")->call(p, Value(3));
  r.FindCall("Probe.SetText")->call(p, Value(std::string("ready")));
  r.FindCall("Behaviour.enabled")->call(p, Value(false));
  r.FindCall("GameObject.SetActive")->call(p.gameObject(), Value(false));
  EXPECT_EQ(p.number, 3);
  EXPECT_EQ(p.text, "ready");
  EXPECT_FALSE(p.enabled());
  EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(TypeRegistryTest, SceneDataSwitchesObjectsAndComponents) {
  Start(R"({"objects": [
    {"name": "Desk", "components": [{"type": "Probe", "events": [
      {"target": "Waypoint3", "call": "GameObject.SetActive", "arg": false},
      {"target": "Hint", "call": "GameObject.SetActive", "arg": true},
      {"target": "Timer#Probe", "call": "Behaviour.enabled", "arg": false},
      {"target": "Guard", "call": "Behaviour.enabled", "arg": false},
      {"target": "Ok", "call": "Button.interactable", "arg": false}]}]},
    {"name": "Waypoint3", "components": [{"type": "Probe"}]},
    {"name": "Hint", "active": false, "components": [{"type": "Probe"}]},
    {"name": "Timer", "components": [{"type": "Probe"}]},
    {"name": "Guard", "components": [{"type": "Probe"}]},
    {"name": "Ok", "components": [{"type": "Button"}]}]})");
  // Throws away what the start itself logged, so that the next Take holds just what Invoke causes.
  Take();
  ProbeAt("Desk").events.Invoke();
  // The log follows the order of the events list. Hint was inactive at the start, so its Awake
  // comes now, right before OnEnable; switching the button leaves no entry.
  EXPECT_THAT(Take(), ElementsAre("Waypoint3.OnDisable", "Hint.Awake", "Hint.OnEnable",
                                  "Timer.OnDisable", "Guard.OnDisable"));
  EXPECT_FALSE(Find("Waypoint3").activeSelf());
  EXPECT_TRUE(Find("Hint").activeInHierarchy());
  EXPECT_FALSE(ProbeAt("Timer").enabled());
  // A call on "any component" of a plain object path means its own component, not the transform.
  EXPECT_FALSE(ProbeAt("Guard").enabled());
  EXPECT_TRUE(Find("Guard").transform().enabled());
  EXPECT_FALSE(Get<Button>("Ok").interactable);
}

}  // namespace
}  // namespace cp::test
