// Templates: parsing, building objects with their components and settings, copying live objects,
// scenes, and the errors that name the file and the place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Settings.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// A small component with settings of three kinds, used to see what templates hand over. Save
// writes the same keys that Load reads; a setting added to one has to be added to the other, or it
// is lost when saved settings are read back.
class Spinner : public Component {
public:
    float speed = 1;
    std::string label;
    Vector3 axis = Vector3::up();
    // Awake sets this once, so it keeps what the tree looked like at that moment even if children
    // are added later.
    bool awakeSawChild = false;
    // The fallbacks for speed and axis repeat the members' initial values, so leaving them out of
    // a template gives the same as a fresh component. A speed of 0 passes; only negative ones are
    // refused, in an error that names the field.
    void Load(const Settings& s) override {
        speed = s.Float("speed", 1);
        label = s.String("label");
        axis = s.Vec3("axis", Vector3::up());
        if (speed < 0) s.Fail("speed", "must not be negative");
    }
    void Save(nlohmann::json& out) const override {
        out["speed"] = speed;
        out["label"] = label;
        // Written as three numbers in a row, the form in which templates give an axis.
        out["axis"] = {axis.x, axis.y, axis.z};
    }
    // True only if the children were attached before Awake ran. Blade is inactive in kFan, so Find
    // has to see inactive children too.
    void Awake() override { awakeSawChild = transform()->Find("Blade") != nullptr; }
};

class Templates : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Must come before a template naming "Spinner" is loaded, or the load fails on an unknown
        // component type.
        ComponentRegistry::Register<Spinner>("Spinner");
        // Points resource names at this test's own directory, where the files it writes are looked
        // up.
        Resources::SetRoot(tempDir);
    }
};

const char* kFan = R"({
  "name": "Fan", "tag": "Prop", "layer": "UI",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Spinner", "speed": 4.5, "label": "fan", "axis": [0, 0, 1]}],
  "children": [
    {"name": "Blade", "active": false, "transform": {"position": [0, 1, 0]}},
    {"name": "Base"}
  ]
})";

TEST_F(Templates, BuildsTheTreeWithSettingsAndWakesItWhole) {
    WriteFile("Prefab/Fan.json", kFan);
    const Template* tpl = Resources::LoadTemplate("Prefab/Fan");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Fan"), tpl) << "loaded once, then cached";
    GameObject* fan = Prefabs::Instantiate(*tpl);
    EXPECT_EQ(fan->name, "Fan");
    EXPECT_EQ(fan->tag, "Prop");
    // The template gives the layer by name; "UI" is number 5 on the object.
    EXPECT_EQ(fan->layer, 5);
    auto* spinner = fan->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 4.5f);
    EXPECT_EQ(spinner->label, "fan");
    EXPECT_TRUE(spinner->awakeSawChild);
    Transform* blade = fan->transform()->Find("Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_FALSE(blade->gameObject()->activeSelf());
    // The fan stands at y 2 and doubles its children's offsets, so Blade's local 1 becomes 2 + 2 *
    // 1 = 4. The turn of 90 degrees is about the vertical axis and leaves the height alone.
    EXPECT_NEAR(blade->position().y, 4.0f, 1e-5f);

    // Two instances share nothing.
    GameObject* second = Prefabs::Instantiate(*tpl, {10, 0, 0}, Quaternion::identity());
    second->GetComponent<Spinner>()->speed = 9;
    EXPECT_FLOAT_EQ(spinner->speed, 4.5f);
    // A position passed to Instantiate replaces the template's own, here 10 instead of 1.
    EXPECT_NEAR(second->transform()->position().x, 10.0f, 1e-5f);
}

TEST_F(Templates, CopiesALiveObjectWithItsCurrentSettings) {
    WriteFile("Prefab/Fan.json", kFan);
    GameObject* fan = Prefabs::Instantiate(*Resources::LoadTemplate("Prefab/Fan"));
    // Differs from the template's 4.5 on purpose: a copy made from the template rather than from
    // the live object would show the old speed.
    fan->GetComponent<Spinner>()->speed = 7;
    GameObject* parent = World::Instance().CreateGameObject("Shelf");
    GameObject* copy = Prefabs::Instantiate(fan, parent->transform());
    // Copies of live objects get this suffix, while objects built from a template keep its plain
    // name. Looking a copy up by name has to allow for it.
    EXPECT_EQ(copy->name, "Fan(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(copy->GetComponent<Spinner>()->speed, 7.0f);
    EXPECT_EQ(copy->transform()->childCount(), 2);
    // The copy keeps each child's own active flag, so Blade stays off under an active parent.
    EXPECT_FALSE(copy->transform()->Find("Blade")->gameObject()->activeSelf());
}

TEST_F(Templates, MalformedTemplatesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The speed 1e300 is a valid JSON number but far beyond what a float can hold (about 3.4e38),
    // so it is refused at the field and not by the parser. Places are given as a path of names,
    // such as A/B; a component of unknown type is named by its index, a known one by its type.
    const Case cases[] = {
        {R"({"name": "A", )", "not valid JSON"},
        // Numbers past double range are the reader's own kind of error, not a syntax error.
        {R"({"name": "A", "components": [{"type": "Spinner", "speed": 1e400}]})", "not valid JSON"},
        {R"({"name":3e308W})", "not valid JSON"},
        {R"({"name": "A", "components": [{"type": "Spinner", "speed": 1e300}]})",
         "\"speed\": number out of range"},
        {R"({"tag": "x"})", "root object: every object needs a \"name\""},
        {R"({"name": "A", "children": [{"name": "B", "layer": "Nope"}]})",
         "object A/B: unknown layer \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Missing"}]})",
         "object A, component 0: unknown component type \"Missing\""},
        {R"({"name": "A", "components": [{"type": "Spinner", "speed": "fast"}]})",
         "object A, component Spinner, \"speed\": expected a number"},
        {R"({"name": "A", "components": [{"type": "Spinner", "speed": -1}]})",
         "\"speed\": must not be negative"},
        {R"({"name": "A", "transform": {"position": [1, 2]}})", "\"position\" must be [x, y, z]"},
        {R"({"name": "A", "colour": "red"})", "unknown field \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile("Prefab/Bad.json", c.text);
        Resources::SetRoot(tempDir);  // drops the cache
        LogCapture log;
        // LoadTemplate turns the error into a log entry and returns null, whereas Template::Parse
        // throws; callers of the former have to check the pointer.
        EXPECT_EQ(Resources::LoadTemplate("Prefab/Bad"), nullptr);
        // An assertion rather than an expectation, because the lines below read the first entry,
        // which an empty log does not have. It also checks that one bad file gives one message.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.entries()[0].message.find("Bad.json"), std::string::npos);
        EXPECT_NE(log.entries()[0].message.find(c.mentions), std::string::npos)
            << log.entries()[0].message;
    }
}

TEST_F(Templates, ResourcesResolveByKindAndStayInsideTheRoot) {
    WriteFile("refdata/corpse.txt", "Id\n");
    WriteFile("Prefab/Fan.json", kFan);
    // Names carry no extension. The kind asked for decides which file is looked up, so the same
    // name cannot be loaded as another kind.
    EXPECT_TRUE(Resources::LoadText("refdata/corpse").has_value());
    EXPECT_EQ(Resources::LoadTemplate("refdata/corpse"), nullptr) << "a text is not a template";
    EXPECT_FALSE(Resources::LoadText("Prefab/Fan").has_value()) << "a template is not a text";
    EXPECT_EQ(Resources::LoadSprite("Prefab/Fan"), nullptr);
    EXPECT_FALSE(Resources::LoadText("../outside").has_value());
    // On Unix systems this file exists, so the empty result comes from refusing an absolute path,
    // not from a failed read.
    EXPECT_FALSE(Resources::LoadText("/etc/passwd").has_value());
    // A missing text and a refused path both come back empty; the caller cannot tell them apart
    // from the result.
    EXPECT_FALSE(Resources::LoadText("refdata/missing").has_value());
}

// The root's names.tsv lets a resource live in a file of another name; its lines are checked
// like any other input (told by number, skipped), and they may not lead out of the root either.
TEST_F(Templates, ResourcesNamedInTheTableAreReadFromTheFileItNames) {
    // There is no Prefab/Fan.json here, so loading "Prefab/Fan" can succeed only through the
    // table.
    WriteFile("Prefab/Stored/Fan.json", kFan);
    WriteFile("names.tsv",
              "# resource\tfile\n"
              "Prefab/Fan\tPrefab/Stored/Fan\r\n"
              "Prefab/NoTab\n"
              "Prefab/Out\t../outside\n"
              "Prefab/Gone\tPrefab/Missing\n"
              "Prefab/Fan\tPrefab/Other\n");
    engine::LogCapture log;
    // SetUp had already set this root, before the table was written; setting it again makes the
    // table count.
    Resources::SetRoot(tempDir);
    const engine::Template* fan = Resources::LoadTemplate("Prefab/Fan");
    // Also shows that the first of two entries wins, since Prefab/Other does not exist.
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan, Resources::LoadTemplate("Prefab/Fan")) << "loaded once, as any resource";
    EXPECT_NE(Resources::LoadTemplate("Prefab/Stored/Fan"), nullptr)
        << "the file is still a resource under its own name";
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Gone"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Out"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names.tsv:3:"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names.tsv:4:"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names.tsv:6: the resource is named twice"));
    // Five loads have been made by now, yet only the three bad lines have been reported, once
    // each.
    EXPECT_EQ(log.Count("names.tsv"), 3) << "the table is read once";
}

TEST_F(Templates, LoadingASceneReplacesEveryRootNotKept) {
    WriteFile("Scenes/Battle.json", R"({"name": "Battle", "children": [{"name": "Ground"}]})");
    GameObject* kept = World::Instance().CreateGameObject("Launch");
    World::Instance().DontDestroyOnLoad(kept);
    World::Instance().CreateGameObject("OldScene");
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Battle"));
    // No frame has run since LoadScene, so the old roots must be gone by the time the call
    // returns.
    EXPECT_EQ(World::Instance().Find("OldScene"), nullptr);
    EXPECT_EQ(World::Instance().Find("Launch"), kept);
    EXPECT_NE(World::Instance().Find("Battle/Ground"), nullptr);

    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Scenes/Battle");
    // Below any progress value, so that a first reading of 0 passes the check.
    float last = -1;
    int frames = 0;
    // The limit of ten frames makes a load that never finishes fail the checks below instead of
    // hanging the run.
    while (!op->isDone() && frames < 10) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_GT(frames, 1) << "an asynchronous load takes more than one frame";
    // The kept Launch and the newly loaded Battle. The Battle from the first load was not kept, so
    // the second load has replaced it rather than added to it.
    EXPECT_EQ(World::Instance().roots().size(), 2u);
}

}  // namespace
