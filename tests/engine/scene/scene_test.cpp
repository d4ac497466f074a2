/*
 * Tests how scene, template and project JSON files become live objects, and how bad ones are
 * refused. Two probe components, registered through reflection, take their fields from fixture
 * data; the tests then look objects up by path and compare fields, references and wake counts.
 * Most scene tests share a fixture that loads the project and then its Main scene into a new
 * world. Tables of malformed input pair each text with fragments of the expected message, and the
 * loops over them also check that a failed load changed nothing. The limit tests write their own
 * asset folders into a temporary directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/builder.h"
#include "engine/scene/project.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using dovo::GameObject;
using dovo::Ref;
using dovo::Transform;

namespace {

// Values run 0, 1, 2 in this order, so a number in data picks an enumerator by position. The
// bad-file table relies on 7 lying outside the range.
enum class Mood { Calm, Angry, Sleepy };

// A plain struct used as a field value, alone and in a list. It has no object or component
// identity, so errors inside it are reported under the owning component's field.
struct Banner {
    std::string id;
    int weight = 1;
    dovo::Color tint;
    // The strings are the keys data must use. A key left out keeps the member's initial value, so
    // a banner without a weight has weight 1; a key not listed here is an error.
    static void Reflect(dovo::StructBuilder<Banner>& b) {
        b.Field("id", &Banner::id).Field("weight", &Banner::weight).Field("tint", &Banner::tint);
    }
};

// A reference target that also records when it wakes and what it could see then.
class Marker : public dovo::Behaviour {
    // The component's type name in data is the class name, "Marker", as the expected messages in
    // the bad-file table show.
    DOVO_COMPONENT(Marker)
    int id = 0;
    // Filled from a path in data. A Ref turns false once its target is destroyed, which the scene
    // replacement tests depend on.
    Ref<GameObject> target;
    // A counter rather than a flag, so that waking twice would show up as 2 instead of passing
    // unnoticed.
    int awakes = 0;
    // Not registered for reflection, so a scene file cannot set it; its value comes from Awake.
    bool targetSetAtAwake = false;
    // Counts frames in which this component was updated, which lets tests tell whether a load came
    // before or after the update pass.
    int updates = 0;
    void Awake() override {
        ++awakes;
        // Captured at wake time, because checking the reference after the load would not show
        // whether it was already resolved when Awake ran.
        targetSetAtAwake = static_cast<bool>(target);
    }
    void Update() override { ++updates; }
};

// One field of every kind the loader knows.
class Kinds : public dovo::Behaviour {
    // Fields start at values that differ from what the fixture is expected to supply, so a field
    // that was silently skipped fails its check.
    DOVO_COMPONENT(Kinds)
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    dovo::Vec3 offset{0, 0, 0};
    dovo::Color tint;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Marker> marker;
    // Written in data as a template name with a leading "@". Without the "@" the loader rejects
    // the string, even if a template of that name exists.
    dovo::TemplateRef prefab;
    std::vector<int> numbers;
    // Each element is resolved on its own, so one dangling path in the list fails the load, and an
    // element may also end up as none.
    std::vector<Ref<GameObject>> targets;
    Banner banner;
    std::vector<Banner> banners;

private:
    // Registered as state and not as a field: data that names "hits" is refused with a message of
    // its own instead of "unknown field".
    int hits_ = 0;
};

}  // namespace

// What is registered here decides what data may say: id and target can be set from a file, awakes
// is run-time state. The members updates and targetSetAtAwake are left out and are read directly
// by the tests.
DOVO_REFLECT(Marker, type) {
    type.Base<dovo::Behaviour>()
        .Field("id", &Marker::id)
        .Field("target", &Marker::target)
        .State("awakes", &Marker::awakes);
}

// The keys must match those in the fixture scenes and in the bad-file table. Renaming one here
// turns it into an unknown field there.
DOVO_REFLECT(Kinds, type) {
    // Gives the enum its names in data. The "one of: Calm, Angry, Sleepy" text expected for a bad
    // mood lists them in this order, so a new value changes that message too.
    dovo::RegisterEnum<Mood>(
        {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
    type.Base<dovo::Behaviour>()
        .Field("count", &Kinds::count)
        .Field("speed", &Kinds::speed)
        .Field("flag", &Kinds::flag)
        .Field("label", &Kinds::label)
        .Field("mood", &Kinds::mood)
        .Field("offset", &Kinds::offset)
        .Field("tint", &Kinds::tint)
        .Field("target", &Kinds::target)
        .Field("anchor", &Kinds::anchor)
        .Field("marker", &Kinds::marker)
        .Field("prefab", &Kinds::prefab)
        .Field("numbers", &Kinds::numbers)
        .Field("targets", &Kinds::targets)
        .Field("banner", &Kinds::banner)
        .Field("banners", &Kinds::banners)
        .State("hits", &Kinds::hits_);
}

namespace {

// DOVO_FIXTURES must be defined by the build as the fixture root. SceneManager finds the scenes
// and templates directories below the folder it is given.
const fs::path kAssets = fs::path(DOVO_FIXTURES) / "scene";

// Compares by the distance between the two points, not axis by axis, which absorbs rounding from
// matrix and quaternion work. A NaN component also fails, since no comparison with NaN is true.
void ExpectNear(const dovo::Vec3& actual, const dovo::Vec3& expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// GoogleTest builds a new fixture object for each test, so objects made or moved by one test do
// not reach the next. The log is a process-wide singleton and needs its own cleanup.
class SceneTest : public ::testing::Test {
protected:
    // The project comes first because LoadNow looks a scene name up in the project's list. A
    // failed ASSERT here makes GoogleTest skip the test body, so the tests can count on Main being
    // loaded.
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        std::string error;
        ASSERT_TRUE(scenes.LoadProject(error)) << error;
        // LoadNow reports through its return value: an empty string means success, other text is
        // the error message.
        ASSERT_EQ(scenes.LoadNow("Main"), "");
    }
    // Drains the shared log so that messages from this test are not counted by a later one that
    // checks the captured lines.
    void TearDown() override { dovo::Log::Get().TakeCaptured(); }

    // Returns a reference so that tests can chain calls. When the path is missing it records a
    // non-fatal failure and hands back a placeholder object, which keeps the test running without
    // a null dereference but adds one object to the world.
    GameObject& Find(const std::string& path) {
        GameObject* go = world.FindByPath(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        return go ? *go : world.CreateObject("missing-" + path);
    }
    template <class T>
    T& Get(const std::string& path) {
        // Yields the first component of the type when an object holds several, as Crate does with
        // its two Markers. Use GetComponents where the order or the number matters.
        T* c = Find(path).GetComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no component";
        return c ? *c : *Find(path).AddComponent<T>();
    }

    // Must stay declared before scenes: members are initialised in declaration order, and the next
    // initialiser uses the world.
    dovo::World world;
    // A reference, not an owned object. Install ties the manager to this world and to the fixture
    // folder.
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, kAssets);
};

// ----- good files ------------------------------------------------------------------------------

TEST_F(SceneTest, EveryFieldKindLoads) {
    // The expected values below mirror the Main fixture scene, so a change to that file has to be
    // made here as well.
    GameObject& player = Find("Player");
    EXPECT_EQ(player.tag(), "Player");
    ExpectNear(player.transform().localPosition(), {1, 2, 3});
    EXPECT_NEAR(player.transform().heading(), 90, 1e-3);
    ExpectNear(player.transform().localScale(), {2, 2, 2});

    // Two components of the same type may sit on one object. They come back in a fixed order, and
    // the checks below rely on it: the first has the fields filled, the second covers the special
    // forms.
    const auto all = player.GetComponents<Kinds>();
    // Fatal on purpose, because the lines below index the list.
    ASSERT_EQ(all.size(), 2u);
    const Kinds& k = *all[0];
    EXPECT_EQ(k.count, -7);
    EXPECT_FLOAT_EQ(k.speed, 2.5f);
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.label, "hello");
    EXPECT_EQ(k.mood, Mood::Angry);
    ExpectNear(k.offset, {1, 2, 3});
    EXPECT_FLOAT_EQ(k.tint.r, 1);
    // Colour channels are bytes divided by 255: 128 gives about 0.502 and 64 about 0.251. Neither
    // is exact in binary, hence a tolerance where 0 and 1 are compared directly.
    EXPECT_NEAR(k.tint.g, 128 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(k.tint.b, 0);
    EXPECT_NEAR(k.tint.a, 64 / 255.0, 1e-6);
    // Stops the test if the template is unset, since the next line dereferences it.
    ASSERT_TRUE(k.prefab);
    EXPECT_EQ(k.prefab->name(), "Bomb");
    EXPECT_EQ(k.numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(k.banner.id, "top");
    EXPECT_EQ(k.banner.weight, 3);
    // Exact comparison works here because 0, 1 and 0.5 have exact binary forms.
    EXPECT_EQ(k.banner.tint, (dovo::Color{0, 0, 1, 1}));
    ASSERT_EQ(k.banners.size(), 2u);
    EXPECT_EQ(k.banners[0].id, "a");
    EXPECT_EQ(k.banners[0].weight, 1);  // the default where data says nothing
    EXPECT_EQ(k.banners[1].tint, (dovo::Color{0.5f, 0.5f, 0.5f, 0.5f}));

    const Kinds& second = *all[1];  // enum by number, a property through its setter
    EXPECT_EQ(second.mood, Mood::Sleepy);
    EXPECT_FALSE(second.enabled());

    // Lookup by path also finds inactive objects, which is what makes this check possible.
    GameObject& hidden = Find("Player/Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.GetComponent<Marker>()->awakes, 0);  // an inactive object does not wake
}

// The checks compare addresses, so a reference has to lead to the very object in the world and not
// to an equal copy.
TEST_F(SceneTest, ReferencesResolveToObjectsTransformsAndComponents) {
    const Kinds& k = *Find("Player").GetComponent<Kinds>();
    EXPECT_EQ(k.target.Get(), &Find("Canvas/Panel"));
    EXPECT_EQ(k.anchor.Get(), &Find("Canvas").transform());
    // The data names an object path. The field's type, Ref<Marker>, decides that the component on
    // that object is what gets stored.
    EXPECT_EQ(k.marker.Get(), Find("Canvas/Panel/Button").GetComponent<Marker>());
    ASSERT_EQ(k.targets.size(), 3u);
    EXPECT_EQ(k.targets[0].Get(), &Find("Canvas"));
    EXPECT_EQ(k.targets[1].Get(), &Find("Canvas/Panel"));  // a leading "/" means the same here
    // An element left empty on purpose resolves to none without an error and keeps its place in
    // the list. That differs from a path that names nothing, which fails the load.
    EXPECT_TRUE(k.targets[2].IsNone());
    // Resolved before anything wakes, so Awake may use them.
    const Marker& button = Get<Marker>("Canvas/Panel/Button");
    EXPECT_EQ(button.target.Get(), &Find("Player"));
    EXPECT_EQ(button.awakes, 1);
    EXPECT_TRUE(button.targetSetAtAwake);
}

// Covers what an instance may change: its name, transform, component fields, children at any
// depth, and added children or components. Whatever the instance does not mention has to come
// through from the template.
TEST_F(SceneTest, TemplateInstanceTakesItsOverrides) {
    GameObject& bomb = Find("Bomb1");  // the name replaced
    EXPECT_EQ(bomb.tag(), "Pickup");   // kept from the template
    ExpectNear(bomb.transform().localPosition(), {10, 0, 0});
    ExpectNear(bomb.transform().localScale(), {2, 2, 2});

    // The component field patched, the rest of the template's values kept; relative paths
    // start at the instance root, a leading "/" at the scene root.
    const Kinds& k = Get<Kinds>("Bomb1");
    EXPECT_EQ(k.count, 42);
    EXPECT_EQ(k.label, "bomb");
    // This target lies outside the instance, so its path has to start at the scene root. The
    // bad-file table holds the opposite case, where a bare "A" from inside a Bomb is not found.
    EXPECT_EQ(k.target.Get(), &Find("Canvas/Panel"));
    EXPECT_EQ(k.anchor.Get(), &Find("Bomb1/Flash/Glow").transform());
    // The path is looked up below the renamed instance, so replacing the root's name does not
    // break the template's inner references.
    EXPECT_EQ(k.marker.Get(), Find("Bomb1/Flash").GetComponent<Marker>());

    // A child's field patched; the merge does not add a second component.
    const auto flash = Find("Bomb1/Flash").GetComponents<Marker>();
    // Size 1 shows that the override was merged into the template's Marker. Had it been appended,
    // there would be two, with the patched id on the second.
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0]->id, 8);
    EXPECT_EQ(flash[0]->target.Get(), &Find("Bomb1/Flash/Glow"));

    // An added child and an added component.
    EXPECT_EQ(Get<Marker>("Bomb1/Extra").target.Get(), &Find("Bomb1/Flash/Glow"));
    const Marker& added = Get<Marker>("Bomb1");
    EXPECT_EQ(added.id, 100);
    EXPECT_EQ(added.target.Get(), &Find("Bomb1/Extra"));
    // Two children are Flash from the template and Extra from the instance. A patch for Flash that
    // failed to match by name would raise this to 3.
    EXPECT_EQ(Find("Bomb1").transform().childCount(), 2);
    EXPECT_FALSE(Find("Bomb1/Flash/Glow").activeSelf());  // a grandchild patched by name
}

// Crate holds an instance of another template named Inner. Each template's relative paths start at
// the root of its own instance, so the same template works at whatever depth it is placed.
TEST_F(SceneTest, NestedTemplatesResolveAgainstTheirOwnRoot) {
    ExpectNear(Find("Crate").transform().localPosition(), {0, 0, -5});
    // Components merge by type and occurrence: the first Marker patches the template's, the
    // second is added.
    const auto markers = Find("Crate").GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->id, 11);
    // The outer override reaches into the nested instance by path, which needs the inner objects
    // to exist before the outer references are resolved.
    EXPECT_EQ(markers[0]->target.Get(), &Find("Crate/Inner/Flash"));
    EXPECT_EQ(markers[1]->id, 12);
    EXPECT_TRUE(markers[1]->target.IsNone());
    const Kinds& inner = Get<Kinds>("Crate/Inner");
    EXPECT_EQ(inner.count, 5);
    EXPECT_EQ(inner.label, "bomb");
    EXPECT_EQ(inner.target.Get(), &Find("Crate/Inner"));  // "." of the inner instance
    EXPECT_EQ(inner.anchor.Get(), &Find("Crate/Inner/Flash/Glow").transform());
}

// Covers copies made by code at run time, where references, waking and failure must behave as they
// do in a scene load.
TEST_F(SceneTest, InstantiatePlacesAWakeCopyUnderAParent) {
    Transform& parent = Find("Canvas").transform();
    // The parent is moved and turned first so that world and local placement differ. With a parent
    // at the origin, a position wrongly taken as local would still pass.
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    std::string error;
    // FindTemplate returns an empty reference on failure and puts the reason in error.
    dovo::TemplateRef bombTemplate = scenes.FindTemplate("Bomb", error);
    ASSERT_TRUE(bombTemplate) << error;

    const dovo::Quat rotation = dovo::QuatFromHeading(45);
    // The pose is checked through position(), not localPosition(): the copy stands at {1, 2, 3}
    // although its parent is at {5, 0, 0} with a 90 degree turn.
    GameObject* copy = dovo::Instantiate(world, bombTemplate, {1, 2, 3}, rotation, &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent);
    ExpectNear(copy->transform().position(), {1, 2, 3});
    EXPECT_NEAR(copy->transform().heading(), 45, 1e-3);
    ExpectNear(copy->transform().lossyScale(), {2, 2, 2});  // the template's own scale

    // Awake ran inside the call, with the copy's references already pointing into the copy.
    Marker* flash = copy->transform().Find("Flash")->gameObject().GetComponent<Marker>();
    EXPECT_EQ(flash->awakes, 1);
    EXPECT_TRUE(flash->targetSetAtAwake);
    // The path is looked up from the copy, so this fails if the reference still led into the
    // template or into another instance such as Bomb1.
    EXPECT_EQ(flash->target.Get(), &copy->transform().Find("Flash/Glow")->gameObject());
    const Kinds& k = *copy->GetComponent<Kinds>();
    EXPECT_EQ(k.target.Get(), copy);
    EXPECT_EQ(k.marker.Get(), flash);

    // A second copy is a separate tree; the scene's own instance is untouched.
    GameObject* other = dovo::Instantiate(world, bombTemplate, {0, 0, 0}, dovo::Quat{1, 0, 0, 0});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->transform().parent(), nullptr);
    EXPECT_EQ(other->GetComponent<Kinds>()->target.Get(), other);
    EXPECT_EQ(Get<Kinds>("Bomb1").anchor.Get(), &Find("Bomb1/Flash/Glow").transform());

    // A null template gives a null result instead of a crash.
    EXPECT_EQ(dovo::Instantiate(world, nullptr, {0, 0, 0}, dovo::Quat{1, 0, 0, 0}), nullptr);

    // Scene paths of a template are checked where the copy is made; a failed copy leaves
    // nothing behind and says why.
    dovo::TemplateRef stray = scenes.FindTemplate("Stray", error);
    ASSERT_TRUE(stray) << error;
    // Emptied just before the failing call, so the single line expected below can come only from
    // it.
    dovo::Log::Get().TakeCaptured();
    // Taken before the call; an equal count afterwards shows that the partly built copy was
    // removed again.
    const std::size_t objects = world.objectCount();
    EXPECT_EQ(dovo::Instantiate(world, stray, {0, 0, 0}, dovo::Quat{1, 0, 0, 0}, &parent), nullptr);
    EXPECT_EQ(world.objectCount(), objects);
    const auto log = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Stray.json: object \"Stray\": component Marker: field \"target\": "
                          "no object at path \"/Nowhere\""),
              std::string::npos)
        << log[0];
}

// Refs are used to watch the old objects, because a plain reference to one of them would dangle
// after the load.
TEST_F(SceneTest, LoadNowReplacesTheSceneButKeepsSurvivors) {
    GameObject& keeper = world.CreateObject("Keeper");
    // Needed before the load: it exempts the object from being destroyed with the scene.
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(&keeper);
    Ref<GameObject> player(&Find("Player"));
    // A grandchild inside a template instance, to check that destruction reaches below the scene's
    // root objects.
    Ref<GameObject> glow(&Find("Bomb1/Flash/Glow"));

    ASSERT_EQ(scenes.LoadNow("Second"), "");
    EXPECT_FALSE(player);
    EXPECT_FALSE(glow);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    // The index counts from 0 in the project's list, Main, Second, Broken.
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_EQ(Get<Marker>("Level2").target.Get(), &keeper);  // a new scene may reach survivors
    // The two roots are Keeper and Level2, so no root of Main is left.
    EXPECT_EQ(world.roots().size(), 2u);

    // An unlisted name is refused by the returned message, and the text repeats the name that was
    // asked for.
    EXPECT_NE(scenes.LoadNow("Nowhere").find("no scene named \"Nowhere\""), std::string::npos);
}

// LoadScene queues a load, unlike LoadNow, so that code running inside a frame does not have its
// own objects destroyed under it.
TEST_F(SceneTest, DeferredLoadHappensAtTheEndOfTheFrame) {
    world.DontDestroyOnLoad(world.CreateObject("Keeper"));  // the next scene refers to it
    // Held as a Ref because the component is destroyed during the test and that has to be
    // observable.
    Ref<Marker> button(&Get<Marker>("Canvas/Panel/Button"));
    // One full frame first, so the count of 1 proves the button was being updated before the load
    // was queued.
    world.Step(1.0 / 60);
    ASSERT_EQ(button->updates, 1);

    scenes.LoadScene("Second");
    EXPECT_TRUE(button);  // nothing happens before the frame
    EXPECT_EQ(scenes.activeSceneName(), "Main");
    // This frame updates the old scene and then swaps it. The new Marker therefore has one wake
    // but no update until the following step.
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.TakeLoadError(), "");
    EXPECT_FALSE(button);  // gone at step 8, after it had its update in this frame
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    Marker& level = Get<Marker>("Level2");
    EXPECT_EQ(level.awakes, 1);
    EXPECT_EQ(level.updates, 0);
    world.Step(1.0 / 60);
    EXPECT_EQ(level.updates, 1);

    // A broken file is reported and the running scene stays.
    scenes.LoadScene(2);
    world.Step(1.0 / 60);
    // Fetches the outcome of a deferred load, which has no return value of its own; an empty
    // string means it went well.
    const std::string error = scenes.TakeLoadError();
    EXPECT_NE(error.find("Broken.json: object \"Level3\": component Marker: field \"id\""),
              std::string::npos)
        << error;
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    EXPECT_TRUE(world.FindByPath("Level2"));
    // No Step is needed here: a bad index is known without reading a file, so the error is there
    // as soon as the call returns.
    scenes.LoadScene(7);
    EXPECT_NE(scenes.TakeLoadError().find("no scene at build index 7"), std::string::npos);
}

// ----- bad files -------------------------------------------------------------------------------

struct BadCase {
    // Short label shown through SCOPED_TRACE, so a failure names its row in the table.
    const char* what;
    // The whole scene file as text. It goes straight to the loader and is not written to disk.
    std::string text;
    // Each fragment must occur, in no particular order. Fragments keep the table independent of
    // the full wording while still pinning down where the error was found.
    std::vector<std::string> expected;  // substrings of the message: object path, field, reason
};

// Builds a chain of objects, each the only child of the one before. Nested(2) gives {"objects":
// [{"name": "N", "children": [{"name": "N", "children": []}]}]}. The repeated name is no
// duplicate, because the paths N and N/N differ.
std::string Nested(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// One object A holding one component; `fields` is the rest of the component.
std::string WithKinds(const std::string& fields) {
    // The component sits on B, a child of A, which is why expected messages speak of "A/B". Pass
    // at least one field: the text before it ends in a comma, so an empty string would give
    // malformed JSON.
    return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [)"
           R"({"type": "Kinds", )" +
           fields + "}]}]}]}";
}

// Built once, on the first call, and returned by reference, so the long texts are not copied. A
// new row needs a label, a text that must fail, and fragments of its message.
const std::vector<BadCase>& BadCases() {
    static const std::vector<BadCase> cases = {
        {"malformed JSON",
         "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         {"Bad.json: parse error at line 2, column 16: syntax error"}},
        {"empty file", "", {"parse error at line 1, column 1"}},
        {"top level not an object", "[1, 2]", {"a scene is an object with a list \"objects\""}},
        {"missing objects", R"({"object": []})", {"a scene is an object with a list \"objects\""}},
        {"objects not a list", R"({"objects": {}})", {"with a list \"objects\""}},
        {"unknown top-level key", R"({"objects": [], "lights": 1})", {"unknown key \"lights\""}},
        {"object not an object", R"({"objects": [3]})", {"expected an object, got a number"}},
        {"unknown key",
         R"({"objects": [{"name": "A", "colour": 1}]})",
         {"object \"A\"", "unknown key \"colour\""}},
        {"object without name",
         R"({"objects": [{"name": "A", "children": [{"tag": "Player"}]}]})",
         {"object \"A\": a child has no \"name\""}},
        {"empty name", R"({"objects": [{"name": ""}]})", {"every object needs a \"name\""}},
        {"slash in name", R"({"objects": [{"name": "A/B"}]})", {"\"A/B\" contains '/'"}},
        {"active not a bool",
         R"({"objects": [{"name": "A", "active": "yes"}]})",
         {"object \"A\"", "\"active\" must be true or false"}},
        {"bad transform vector",
         R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         {"object \"A\"", "transform: position: expected a list of 3 numbers"}},
        {"unknown transform key",
         R"({"objects": [{"name": "A", "transform": {"pos": [1, 2, 3]}}]})",
         {"object \"A\"", "unknown transform key \"pos\""}},
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"object \"A\"", "unknown component type \"Nope\""}},
        {"component without type",
         R"({"objects": [{"name": "A", "components": [{"id": 1}]}]})",
         {"object \"A\"", "each component needs a \"type\""}},
        {"abstract component type",
         R"({"objects": [{"name": "A", "components": [{"type": "Behaviour"}]}]})",
         {"object \"A\"", "\"Behaviour\" cannot be created"}},
        {"transform as a component",
         R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
         {"object \"A\"", "set with \"transform\""}},
        {"unknown field",
         WithKinds(R"("speedy": 1)"),
         {"object \"A/B\": component Kinds", "unknown field \"speedy\""}},
        {"state field from data",
         WithKinds(R"("hits": 3)"),
         {"object \"A/B\": component Kinds", "field \"hits\" is run-time state"}},
        {"string for int",
         WithKinds(R"("count": "3")"),
         {"object \"A/B\": component Kinds: field \"count\"",
          "expected a whole number, got a string"}},
        {"float for int",
         WithKinds(R"("count": 2.5)"),
         {"field \"count\"", "expected a whole number"}},
        {"huge float for int", WithKinds(R"("count": 1e30)"), {"field \"count\"", "out of range"}},
        {"out-of-range int",
         WithKinds(R"("count": 3000000000)"),
         {"field \"count\"", "number 3000000000 is out of range"}},
        {"number only an unsigned 64-bit fits",
         WithKinds(R"("count": 18446744073709551615)"),
         {"field \"count\"", "out of range"}},
        {"string for float",
         WithKinds(R"("speed": "fast")"),
         {"field \"speed\"", "expected a number, got a string"}},
        {"float beyond a float",
         WithKinds(R"("speed": 1e300)"),
         {"field \"speed\"", "out of range"}},
        {"number for bool",
         WithKinds(R"("flag": 1)"),
         {"field \"flag\"", "expected true or false, got a number"}},
        {"number for string",
         WithKinds(R"("label": 5)"),
         {"field \"label\"", "expected a string, got a number"}},
        {"wrong vector length",
         WithKinds(R"("offset": [1, 2])"),
         {"field \"offset\"", "expected a list of 3 numbers, got a list of 2"}},
        {"string in a vector",
         WithKinds(R"("offset": [1, "2", 3])"),
         {"field \"offset\"", "expected numbers in the list"}},
        {"bad colour",
         WithKinds(R"("tint": "#12345")"),
         {"field \"tint\"", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""}},
        {"bad colour digits", WithKinds(R"("tint": "#GG0000")"), {"field \"tint\"", "colour"}},
        {"colour of two numbers", WithKinds(R"("tint": [1, 0])"), {"field \"tint\"", "colour"}},
        {"unknown enum name",
         WithKinds(R"("mood": "Furious")"),
         {"field \"mood\"", "unknown value \"Furious\" (one of: Calm, Angry, Sleepy)"}},
        {"unknown enum number",
         WithKinds(R"("mood": 7)"),
         {"field \"mood\"", "no value numbered 7"}},
        {"bad list element",
         WithKinds(R"("numbers": [1, "two"])"),
         {"field \"numbers\"", "[1]: expected a whole number"}},
        {"list expected", WithKinds(R"("numbers": 4)"), {"field \"numbers\"", "expected a list"}},
        {"bad struct field",
         WithKinds(R"("banner": {"weight": "x"})"),
         {"field \"banner\"", "weight: expected a whole number"}},
        {"unknown struct field",
         WithKinds(R"("banners": [{"id": "a"}, {"size": 1}])"),
         {"field \"banners\"", "[1]: unknown field \"size\""}},
        {"reference not a path",
         WithKinds(R"("target": 5)"),
         {"field \"target\"", "expected the path of an object"}},
        {"dangling reference",
         WithKinds(R"("target": "A/Nowhere")"),
         {"object \"A/B\": component Kinds: field \"target\"", "no object at path \"A/Nowhere\""}},
        {"dangling reference in a list",
         WithKinds(R"("targets": ["A", "Gone"])"),
         {"field \"targets\"", "no object at path \"Gone\""}},
        {"reference lacking the component",
         WithKinds(R"("marker": "A")"),
         {"field \"marker\"", "object \"A\" has no Marker"}},
        {"reference into the scene being replaced",
         WithKinds(R"("target": "Canvas")"),
         {"field \"target\"", "no object at path \"Canvas\""}},
        {"duplicate path",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
         {"object \"A/B\"", "duplicate object path"}},
        {"duplicate root",
         R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         {"object \"A\"", "duplicate object path"}},
        {"unknown tag",
         R"({"objects": [{"name": "A", "tag": "Enemy"}]})",
         {"object \"A\"", "unknown tag \"Enemy\""}},
        {"unknown template",
         R"({"objects": [{"name": "A", "children": [{"template": "Nope"}]}]})",
         {"object \"A\"", "no template named \"Nope\""}},
        {"template name not a string",
         R"({"objects": [{"template": 4}]})",
         {"\"template\" must be a template name"}},
        {"template field without @",
         WithKinds(R"("prefab": "Bomb")"),
         {"field \"prefab\"", "expected a template name such as"}},
        {"unknown template field",
         WithKinds(R"("prefab": "@Nope")"),
         {"field \"prefab\"", "no template named \"Nope\""}},
        {"template that contains itself",
         R"({"objects": [{"template": "Loop"}]})",
         {"Loop.json", "template \"Loop\" contains itself"}},
        {"template path traversal",
         R"({"objects": [{"template": "../Outside"}]})",
         {"\"../Outside\" is not a plain template name"}},
        {"template field path traversal",
         WithKinds(R"("prefab": "@../Outside")"),
         {"field \"prefab\"", "\"../Outside\" is not a plain template name"}},
        {"absolute template path",
         R"({"objects": [{"template": "/tmp/Outside"}]})",
         {"is not a plain template name"}},
        {"broken template",
         R"({"objects": [{"template": "BadField"}]})",
         {"BadField.json: object \"BadField/Part\": component Marker", "unknown field \"idd\""}},
        {"bad override",
         R"({"objects": [{"template": "Bomb", "components": [{"type": "Kinds", "count": "x"}]}]})",
         {"object \"Bomb\": component Kinds: field \"count\"", "expected a whole number"}},
        {"override reference outside the instance",
         R"({"objects": [{"name": "A"}, {"template": "Bomb", "components": )"
         R"([{"type": "Kinds", "target": "A"}]}]})",
         {"object \"Bomb\": component Kinds: field \"target\"", "no object at path \"A\""}},
        {"number too large for a double",
         "{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"position\": [1e400, 0, 0]}}]}",
         {"Bad.json: line 2, column", "number overflow"}},
        {"position beyond a float",
         R"({"objects": [{"name": "A", "transform": {"position": [1e39, 0, 0]}}]})",
         {"object \"A\"", "transform: position: number 1e+39 is not a finite float"}},
        {"rotation beyond a float",
         R"({"objects": [{"name": "A", "transform": {"rotation": [0, -4e38, 0]}}]})",
         {"object \"A\"", "transform: rotation:", "not a finite float"}},
        {"scale beyond a float",
         R"({"objects": [{"name": "A", "transform": {"scale": [1, 1, 1e300]}}]})",
         {"object \"A\"", "transform: scale:", "not a finite float"}},
        {"vector field beyond a float",
         WithKinds(R"("offset": [0, 1e39, 0])"),
         {"field \"offset\"", "out of range"}},
        {"colour beyond a float",
         WithKinds(R"("tint": [1e39, 0, 0])"),
         {"field \"tint\"", "out of range"}},
        {"box collider of zero size",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, 0, 1]}]}]})",
         {"object \"A\": component BoxCollider", "field \"size\": every edge must be above 0"}},
        {"box collider of negative size",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [-2, 1, 1]}]}]})",
         {"component BoxCollider", "above 0"}},
        {"sphere collider of zero radius",
         R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": 0}]}]})",
         {"object \"A\": component SphereCollider", "field \"radius\": must be above 0"}},
        {"two rigid bodies on one object",
         R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody"}, {"type": "Rigidbody"}]}]})",
         {"object \"A\": component Rigidbody", "a second Rigidbody on one object"}},
        {"NUL in a name",
         R"({"objects": [{"name": "A\u0000B"}]})",
         {"an object name contains a NUL character"}},
        {"objects nested too deep", Nested(70), {"objects nest deeper than 64"}},
        {"JSON nested too deep",
         R"({"objects": [{"name": "A", "x": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}]}",
         {"values nested deeper than 512 levels"}},
    };
    return cases;
}

// Runs the whole table against one loaded scene, so damage left by an earlier row would also show
// up in the later ones.
TEST_F(SceneTest, BadFilesAreReportedAndTheSceneStays) {
    Ref<GameObject> player, glow;
    std::size_t objects = 0, roots = 0;
    // Captures by reference and records the current state as the baseline. It has to run again
    // whenever the scene is reloaded, since the old Refs and counts no longer apply.
    const auto remember = [&] {
        player = &Find("Player");
        glow = &Find("Bomb1/Flash/Glow");
        objects = world.objectCount();
        roots = world.roots().size();
    };
    remember();

    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.what);
        // The third argument is the name used for the text in messages. No such file has to exist.
        const std::string error = scenes.LoadFromText("Bad", c.text, "scenes/Bad.json");
        if (error.empty()) {  // loaded: put the scene back so the other cases still count
            ADD_FAILURE() << "a bad file loaded";
            // Fatal if Main cannot be restored, because the remaining rows would then be compared
            // with a scene that is not there.
            ASSERT_EQ(scenes.LoadNow("Main"), "");
            remember();
            continue;
        }
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(error.rfind("scenes/Bad.json: ", 0), 0u) << error;
        for (const std::string& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;

        // Nothing of the old scene lost, nothing of the new one left behind.
        EXPECT_EQ(scenes.activeSceneName(), "Main");
        EXPECT_TRUE(player);
        EXPECT_TRUE(glow);
        // Catches objects left over from a half-built scene, which the two Refs would not notice.
        EXPECT_EQ(world.objectCount(), objects);
        EXPECT_EQ(world.roots().size(), roots);
    }
    // The first frame of this test. A count of exactly 1 shows that the old scene still runs and
    // that no failed load updated it on the way.
    world.Step(1.0 / 60);
    EXPECT_EQ(Get<Marker>("Canvas/Panel/Button").updates, 1);
}

// A template name must be a single plain file name; the check is on the name itself, so whether a
// file exists at the resulting path makes no difference.
TEST_F(SceneTest, TemplateLookupRefusesPathsOutsideTheTemplateFolder) {
    std::string error;
    for (const char* name : {"../Outside", "..", "/Outside", "sub/Outside", ""}) {
        // Cleared on each pass so that the text of the previous name cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(scenes.FindTemplate(name, error)) << name;
        EXPECT_NE(error.find("not a plain template name"), std::string::npos) << error;
    }
    // A template that cannot be built is refused where code asks for it too.
    EXPECT_FALSE(scenes.FindTemplate("Loop", error));
    // This name is plain and gets past the name check; the refusal comes from building the
    // template, which finds the bad field.
    EXPECT_FALSE(scenes.FindTemplate("BadField", error));
    EXPECT_NE(error.find("unknown field \"idd\""), std::string::npos) << error;
}

// Twelve templates, each holding four instances of the next: sixteen million objects if built.
TEST(SceneLimitTest, ATemplateBombIsALoadErrorNotMemoryExhaustion) {
    // The assets live in a temporary directory because the chain is generated and one entry is
    // deliberately a directory.
    const dovo::test::TempDir temp("bomb");
    const fs::path assets = temp.path();
    fs::create_directories(assets / "templates");
    // Creates a directory under the name a scene file would have, for the last check of the test.
    fs::create_directories(assets / "scenes" / "Dir.json");
    // Writes T0 to T11, where each Ti refers to T(i+1) four times. Expanded from T0, that is 1 + 4
    // + ... + 4^11 = 5,592,405 objects from twelve small files.
    for (int i = 0; i < 12; ++i) {
        std::string children;
        // The test on i leaves T11 without children, which ends the chain. The four children get
        // the names C0 to C3, since siblings with equal names would fail as duplicate paths before
        // the limit was reached.
        for (int k = 0; i < 11 && k < 4; ++k)
            children += std::string(k ? ", " : "") + "{\"template\": \"T" + std::to_string(i + 1) +
                        "\", \"name\": \"C" + std::to_string(k) + "\"}";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and complete before it is read.
        std::ofstream(assets / "templates" / ("T" + std::to_string(i) + ".json"))
            << "{\"name\": \"T" << i << "\", \"children\": [" << children << "]}";
    }
    dovo::World world;
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, assets);
    // The project is built in code, so no project.json is needed in the temporary folder.
    dovo::Project project;
    project.scenes = {"Bomb", "Dir"};
    scenes.SetProject(project);
    // Chosen to lie between the two loads below: far under what T0 expands to and well above the
    // 1365 objects of T6.
    scenes.SetObjectLimit(20000);
    const std::string error =
        scenes.LoadFromText("Bomb", R"({"objects": [{"template": "T0"}]})", "scenes/Bomb.json");
    EXPECT_NE(error.find("more than 20000 objects in one load"), std::string::npos) << error;
    // Objects made before the limit was hit must be gone again, not left as a partial scene.
    EXPECT_EQ(world.objectCount(), 0u);
    // Below the limit the same chain builds.
    EXPECT_EQ(scenes.LoadFromText("Small", R"({"objects": [{"template": "T6"}]})"), "");
    // T6 to T11 are six levels, so the sum is (4^6 - 1) / 3 = 1365. The count starts from an empty
    // world, and the failed load before it does not use up the limit.
    EXPECT_EQ(world.objectCount(), 1365u);  // 1 + 4 + ... + 4^5
    // A directory where a scene file should be says so.
    EXPECT_EQ(scenes.LoadNow("Dir"),
              (assets / "scenes" / "Dir.json").string() + ": is a directory, not a file");
}

// A scene, template or project file that is a FIFO or leads to a device is refused unread: a
// FIFO would hang the game waiting for a writer, /dev/zero would fill its memory. So is one
// over its kind's size limit, before a byte of it is read.
TEST(SceneLimitTest, SpecialAndEndlessFilesAreRefusedUnread) {
    const dovo::test::TempDir temp("special");
    const fs::path assets = temp.path();
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    // GoogleTest's ASSERT macros return from the enclosing function, here the lambda, so they
    // require a void result and do not stop the test itself.
    const auto fifo = [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    // Callers pass the limit plus one byte, the smallest size that must be refused.
    const auto huge = [](const fs::path& path, std::size_t bytes) {
        std::ofstream(path).close();
        fs::resize_file(path, bytes);  // sparse: no room taken
    };
    fifo(assets / "scenes" / "Fifo.json");
    // A link and not the device itself, so the loader has to judge what the link leads to. The
    // expected message names a character device, not a link.
    fs::create_symlink("/dev/zero", assets / "scenes" / "Zero.json");
    fs::create_symlink("/dev/urandom", assets / "scenes" / "Random.json");
    huge(assets / "scenes" / "Huge.json", dovo::kMaxSceneFileBytes + 1);
    fifo(assets / "templates" / "Fifo.json");
    fs::create_symlink("/dev/zero", assets / "templates" / "Zero.json");
    huge(assets / "templates" / "Huge.json", dovo::kMaxTemplateFileBytes + 1);
    // Created after the files, and nothing is loaded into it, so the count at the end must still
    // be 0.
    dovo::World world;
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, assets);
    dovo::Project project;
    // The names must be listed for LoadNow to get as far as looking at the file; an unlisted one
    // would fail with "no scene named".
    project.scenes = {"Fifo", "Zero", "Random", "Huge"};
    scenes.SetProject(project);
    // Builds the path as the messages print it, so whole messages can be compared instead of
    // fragments.
    const auto path = [&](const char* folder, const char* name) {
        return (assets / folder / (std::string(name) + ".json")).string();
    };
    const std::string fifoKind = ": is a FIFO, not a regular file";
    const std::string deviceKind = ": is a character device, not a regular file";
    EXPECT_EQ(scenes.LoadNow("Fifo"), path("scenes", "Fifo") + fifoKind);
    EXPECT_EQ(scenes.LoadNow("Zero"), path("scenes", "Zero") + deviceKind);
    EXPECT_EQ(scenes.LoadNow("Random"), path("scenes", "Random") + deviceKind);
    EXPECT_EQ(scenes.LoadNow("Huge"), path("scenes", "Huge") + ": is larger than the limit of " +
                                          std::to_string(dovo::kMaxSceneFileBytes) + " bytes");
    // Repeats the checks for templates, which have a size limit of their own. The scene text is
    // valid, so the failure can come only from the template it refers to.
    for (const auto& [name, why] :
         {std::pair{"Fifo", fifoKind}, std::pair{"Zero", deviceKind},
          std::pair{"Huge", ": is larger than the limit of " +
                                std::to_string(dovo::kMaxTemplateFileBytes) + " bytes"}}) {
        const std::string error = scenes.LoadFromText(
            "Uses", std::string(R"({"objects": [{"template": ")") + name + "\"}]}",
            "scenes/Uses.json");
        // Searched for and not compared whole, because the template's message arrives inside the
        // one for the scene that uses it.
        EXPECT_NE(error.find(path("templates", name) + why), std::string::npos) << error;
    }
    // CheckFile returns a list of problems. Exactly one entry is expected, as there is no content
    // to go on with.
    EXPECT_EQ(scenes.CheckFile(assets / "scenes" / "Fifo.json"),
              std::vector<std::string>{path("scenes", "Fifo") + fifoKind});
    EXPECT_EQ(scenes.CheckFile(assets / "scenes" / "Zero.json"),
              std::vector<std::string>{path("scenes", "Zero") + deviceKind});
    // None of the refused loads may leave an object behind.
    EXPECT_EQ(world.objectCount(), 0u);
    for (const char* name : {"Fifo", "Zero"}) {
        std::string error;
        // The project reader takes a path, so the special files made for scenes serve here as
        // well. A reader that opened the FIFO would block and the test would never end.
        EXPECT_FALSE(dovo::LoadProject(path("scenes", name), project, error));
        // One side is made a std::string so that the characters are compared and not two pointers.
        EXPECT_EQ(error,
                  path("scenes", name) + (name == std::string("Fifo") ? fifoKind : deviceKind));
    }
}

// ----- project.json ----------------------------------------------------------------------------

TEST(ProjectTest, ReadsTheFixtureProject) {
    // Reads the project file directly, with no world or scene manager involved.
    dovo::Project project;
    std::string error;
    ASSERT_TRUE(dovo::LoadProject(kAssets / "project.json", project, error)) << error;
    EXPECT_EQ(project.identifier, "com.example.scenetests");
    EXPECT_EQ(project.scenes, (std::vector<std::string>{"Main", "Second", "Broken"}));
    EXPECT_EQ(project.SceneIndex("Second"), 1);
    // An unlisted scene gives -1, so callers have to check the result before using it as an index.
    EXPECT_EQ(project.SceneIndex("Other"), -1);
    EXPECT_TRUE(project.HasTag("Pickup"));
    EXPECT_TRUE(project.HasTag("Untagged"));
    EXPECT_FALSE(project.HasTag("Enemy"));
    // Fatal because the levels are indexed below.
    ASSERT_EQ(project.qualityLevels.size(), 3u);
    EXPECT_EQ(project.qualityLevels[0].name, "Low");
    EXPECT_FLOAT_EQ(project.qualityLevels[0].profile.renderScale, 0.5f);
    EXPECT_FALSE(project.qualityLevels[0].profile.shadows);
    EXPECT_FALSE(project.qualityLevels[0].profile.blendMipmaps);
    EXPECT_TRUE(project.qualityLevels[1].profile.blendMipmaps);
    EXPECT_TRUE(project.qualityLevels[2].profile.shadows);
    // Compared with a default-constructed profile instead of a number, so changing the default
    // does not break the test.
    EXPECT_EQ(project.qualityLevels[2].profile.shadowMapSize, dovo::QualityProfile{}.shadowMapSize)
        << "a key left out keeps the default";
    // Counts from 0, so with three levels this is the last one.
    EXPECT_EQ(project.defaultQuality, 2);
}

// Each row is a complete project file with one fault. The expected fragment names the key at fault
// and, for a quality level, the level too, so the message leads to the right place.
TEST(ProjectTest, BadProjectFilesAreReported) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The limits show in the rows: renderScale excludes 0, shadowMapSize runs from 256 to 8192,
    // and defaultQuality must index an existing level, so with a single level only 0 is accepted.
    // As in scenes, 1e400 already fails in the parser and is reported by line, while 1e39 is read
    // but does not fit a float.
    const std::vector<Case> cases = {
        {"{\"scenes\": [\"A\"],\n \"tags\": [}", "parse error at line 2"},
        {"[]", "top level: expected an object"},
        {R"({"identifier": "x"})", "scenes: the project needs at least one scene"},
        {R"({"scenes": []})", "scenes: the project needs at least one scene"},
        {R"({"scenes": "Main"})", "scenes: expected a list of names"},
        {R"({"scenes": ["Main", 3]})", "scenes: expected names"},
        {R"({"scenes": ["Main"], "tags": [""]})", "tags: expected names"},
        {R"({"scenes": ["Main"], "identifier": 5})", "identifier: expected a string"},
        {R"({"scenes": ["Main"], "qualityLevels": {}})", "qualityLevels: expected a list"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"renderScale": 1}]})",
         "qualityLevels: each level needs a name"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "renderScale": "half"}]})",
         "renderScale must be a number"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "shadows": 1}]})",
         "qualityLevels: Low: shadows must be true or false"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "blendMipmaps": "no"}]})",
         "qualityLevels: Low: blendMipmaps must be true or false"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "renderScale": 0}]})",
         "renderScale must lie in (0, 2]"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Hi", "shadowMapSize": 100000}]})",
         "shadowMapSize must be a whole number from 256 to 8192"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Hi", "drawDistance": -5}]})",
         "drawDistance must be 0 or more"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Hi", "fancy": true}]})",
         "qualityLevels: Hi: fancy: unknown key"},
        {R"({"scenes": ["Main"], "defaultQuality": "1"})",
         "defaultQuality: expected a whole number"},
        {R"({"scenes": ["Main"], "levels": []})", "levels: unknown key"},
        {"{\"scenes\": [\"Main\"],\n \"defaultQuality\": 1e400}", "line 2, column"},
        {R"({"scenes": ["Main", "Other", "Main"]})", "scenes: scene \"Main\" is listed twice"},
        {R"({"scenes": ["Ma\u0000in"]})", "scenes: a name contains a NUL character"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low"}], "defaultQuality": 1})",
         "defaultQuality: 1 is out of range (0 to 0)"},
        {R"({"scenes": ["Main"], "defaultQuality": -1})", "defaultQuality: is out of range"},
        {R"({"scenes": ["Main"], "qualityLevels": [{"name": "Low", "shadowDistance": 1e39}]})",
         "shadowDistance 1e+39 is out of range"},
    };
    const dovo::test::TempDir temp("project");
    // One file is rewritten for every row; opening it for output truncates it, so nothing of a
    // longer earlier text remains.
    const fs::path file = temp / "project.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Binary mode keeps the bytes as written, including line breaks, and the temporary stream
        // closes the file before LoadProject opens it.
        std::ofstream(file, std::ios::binary) << c.text;
        dovo::Project project;
        // A marker value that none of the rows contains, so a partly applied read would be visible
        // in it.
        project.identifier = "kept";
        std::string error;
        EXPECT_FALSE(dovo::LoadProject(file, project, error));
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The JSON library puts this prefix in its own exception texts. Messages meant for the
        // user must not pass it on.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(project.identifier, "kept");  // a failed read leaves the project as it was
    }
    dovo::Project project;
    std::string error;
    // A file that does not exist gets an error text too, instead of being taken as an empty
    // project.
    EXPECT_FALSE(dovo::LoadProject(kAssets / "missing.json", project, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    // Passes the fixture folder itself; the message has the same wording as the one for a
    // directory in place of a scene file.
    EXPECT_FALSE(dovo::LoadProject(kAssets, project, error));
    EXPECT_EQ(error, kAssets.string() + ": is a directory, not a file");
}

}  // namespace
