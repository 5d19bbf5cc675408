// Materials loaded by path and shared, and the renderer's own copies.
#include <gtest/gtest.h>

#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Writes small material files into a temporary resource root, then loads them directly and through
// renderer templates. The first tests cover what Load returns: one shared object per path, or null
// for a missing or malformed file. The later ones follow those shared objects into renderers,
// where asking for materials() makes private copies that can change without touching the shared
// ones. The resource root is static state, so it is saved before each test and put back after it.
class Materials : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        oldRoot = Resources::Root();
        Resources::SetRoot(tempDir);
        WriteFile("Material/Crack.mat", R"({"shader": "Dissolve",
            "floats": {"_DissolveMaskOffset": -0.1, "_Glow": 2},
            "colors": {"_Color": "#FF000080"}})");
        // Its name differs from the file's, to show that a name given inside wins; Crack.mat gives
        // none and takes its file's name.
        WriteFile("Material/buildChange.mat", R"({"name": "buildChange_01"})");
        // A string stands where a number belongs, so the file is found but cannot be read as a
        // material.
        WriteFile("Material/Broken.mat", R"({"floats": {"_A": "high"}})");
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        RuntimeFixture::TearDown();
    }
    std::filesystem::path oldRoot;
};

TEST_F(Materials, LoadedOnceByPathWithTheirParameters) {
    Material* m = Material::Load("Material/Crack");
    ASSERT_NE(m, nullptr);
    // The same pointer comes back, so a change made through one holder of the material is seen by
    // the others.
    EXPECT_EQ(Material::Load("Material/Crack"), m);
    EXPECT_EQ(m->name(), "Crack");
    EXPECT_EQ(m->path(), "Material/Crack");
    EXPECT_EQ(m->shader, "Dissolve");
    EXPECT_FLOAT_EQ(m->GetFloat("_DissolveMaskOffset"), -0.1f);
    EXPECT_TRUE(m->HasProperty("_Glow"));
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // Reading an absent property gives zero; HasProperty is what tells that apart from a stored
    // zero.
    EXPECT_EQ(m->GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m->color(), Color::FromHex(0xFF000080u, true));
    EXPECT_EQ(Material::Load("Material/buildChange")->name(), "buildChange_01");
}

TEST_F(Materials, MissingAndBrokenFilesGiveNothingAndABrokenOneIsReportedOnce) {
    LogCapture log;
    EXPECT_EQ(Material::Load("Material/None"), nullptr);
    EXPECT_EQ(Material::Load("Material/Broken"), nullptr);
    // The second load fails again but adds no log entry.
    EXPECT_EQ(Material::Load("Material/Broken"), nullptr);
    EXPECT_EQ(Material::Load("../outside"), nullptr);
    // Four failed loads leave one entry: the missing file and the path leading out of the root
    // give null without a word.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.entries()[0].message.find("Broken.mat"), std::string::npos);
    EXPECT_NE(log.entries()[0].message.find("_A"), std::string::npos);
}

TEST_F(Materials, ARendererSharesUntilAskedThenChangesOnlyItsOwnCopies) {
    auto tpl = Template::Parse(
        R"({"name": "building", "components": [{"type": "Renderer",
            "materials": ["Material/Crack", "Material/buildChange"]}]})",
        "building.json");
    Renderer* a = Prefabs::Instantiate(*tpl)->GetComponent<Renderer>();
    Renderer* b = Prefabs::Instantiate(*tpl)->GetComponent<Renderer>();
    Material* shared = Material::Load("Material/Crack");
    EXPECT_EQ(a->sharedMaterial(), shared);
    // Until materials() is called, the renderer draws with the shared list itself.
    EXPECT_EQ(a->drawnMaterials(), a->sharedMaterials());
    EXPECT_FALSE(a->hasOwnMaterials());

    // This first call makes the copies and switches drawing over to them; the shared list stays in
    // place beside them.
    const auto& mine = a->materials();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_NE(mine[0], shared);
    EXPECT_EQ(mine[1]->name(), "buildChange_01 (Instance)");
    EXPECT_EQ(a->materials(), mine);  // made once
    EXPECT_EQ(a->drawnMaterials(), mine);
    // Only a's copy takes 0.7. The shared material, b's and a's own shared list all still read the
    // file's -0.1.
    mine[0]->SetFloat("_DissolveMaskOffset", 0.7f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_DissolveMaskOffset"), -0.1f);
    EXPECT_FLOAT_EQ(b->material()->GetFloat("_DissolveMaskOffset"), -0.1f);
    EXPECT_FLOAT_EQ(a->sharedMaterials()[0]->GetFloat("_DissolveMaskOffset"), -0.1f);

    // A copy of the live object starts from the shared materials again.
    Renderer* c = Prefabs::Instantiate(a->gameObject())->GetComponent<Renderer>();
    EXPECT_EQ(c->sharedMaterials(), a->sharedMaterials());
}

TEST_F(Materials, ATemplateNamingAMissingMaterialIsRefused) {
    // Load answers a missing material with null, but a template that names one fails as a whole,
    // while it is parsed and before anything is instantiated.
    EXPECT_THROW(Template::Parse(R"({"name": "x", "components": [{"type": "Renderer",
                                     "materials": ["Material/None"]}]})",
                                 "x.json"),
                 TemplateError);
}

}  // namespace
