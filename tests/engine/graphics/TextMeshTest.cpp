// World texts from templates: their settings, a copy that keeps them, and bad ones refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/graphics/TextMesh.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Builds one-component templates as JSON text and feeds them to the template parser. One test
// instantiates the result, changes the live object and copies it, then compares what both
// components save. The other expects each faulty setting to raise an error whose text names the
// problem.
class TextMeshTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        RegisterEngineComponents();
    }
    // The settings must be comma-separated JSON pairs with no trailing comma, since the closing
    // brackets follow them directly.
    static std::string WithSettings(const std::string& settings) {
        return R"({"name": "Label", "components": [{"type": "TextMesh", )" + settings + "}]}";
    }
};

TEST_F(TextMeshTest, SettingsAreReadAndACopyKeepsThem) {
    auto tpl =
        Template::Parse(WithSettings(R"("text": "+125", "fontSize": 7.5, "characterSize": 0.05,
        "anchor": "lowerright", "color": "#FFD54AFF", "faceCamera": false)"),
                        "label.json");
    GameObject* go = Prefabs::Instantiate(*tpl);
    auto* t = go->GetComponent<TextMesh>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "+125");
    EXPECT_FLOAT_EQ(t->fontSize, 7.5f);
    EXPECT_FLOAT_EQ(t->characterSize, 0.05f);
    // The lower-case anchor name is accepted and held as the number 8.
    EXPECT_EQ(t->anchor, 8);
    EXPECT_FALSE(t->faceCamera);
    // Differs from the template's "+125", so a copy that went back to the template would show.
    t->SetText("+250");
    auto* copy = Prefabs::Instantiate(go)->GetComponent<TextMesh>();
    // Comparing saved JSON covers whatever Save writes, not just the fields checked above.
    nlohmann::json a, b;
    t->Save(a);
    copy->Save(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copy->text(), "+250");
}

TEST_F(TextMeshTest, BadSettingsAreRefused) {
    struct Case {
        const char* settings;
        const char* message;
    };
    const Case cases[] = {
        {R"("anchor": "Middle")", "expected one of UpperLeft"},
        {R"("fontSize": -1)", "must not be negative"},
        {R"("characterSize": 0)", "must be more than 0"},
        {R"("size": 3)", "unknown setting \"size\""},
    };
    for (const Case& c : cases) {
        try {
            Template::Parse(WithSettings(c.settings), "bad.json");
            // Reached only if parsing did not throw; it is non-fatal, so later cases still run.
            ADD_FAILURE() << "accepted: " << c.settings;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
