/*
 * Builds a small panel from a JSON template and clicks its buttons to check how action strings
 * reach game-wide operations. An action is a name, for UpdateScore followed by a colon and a whole
 * number. The strings are judged when the buttons are bound, so a malformed one shows up in the
 * log before any click.
 */
#include <gtest/gtest.h>

#include "framework/LMF_Demo.h"
#include "framework/MenuFixture.h"
#include "game/GameManager.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"

namespace {

class Demo : public testsupport::MenuFixture {
protected:
    /// A panel with one button per action, wired through the template's controls.
    LMF_Demo& Build(const std::vector<std::string>& actions) {
        engine::Json j = {{"name", "Demo"}, {"components", engine::Json::array()}, {"children", engine::Json::array()}};
        engine::Json controls = engine::Json::array();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // The button's position gives its name, which ties the child object to its control
            // entry and lets Click(i) find it again.
            const std::string name = "B" + std::to_string(i);
            j["children"].push_back({{"name", name}, {"components", {{{"type", "Button"}}}}});
            controls.push_back({{"button", name}, {"action", actions[i]}});
        }
        j["components"].push_back({{"type", "LMF_Demo"}, {"controls", controls}});
        std::string error;
        demoTemplate = engine::Template::FromJson(j, "test/Demo", &error);
        EXPECT_TRUE(demoTemplate) << error;
        root = &world().Instantiate(*demoTemplate);
        return *root->GetComponent<LMF_Demo>();
    }
    bool Click(int i) { return root->FindChild("B" + std::to_string(i))->GetComponent<engine::Button>()->Click(); }
    std::optional<engine::Template> demoTemplate;
    engine::GameObject* root = nullptr;
};

TEST_F(Demo, ButtonsReachTheGameWideOperations) {
    Build({"UpdateScore:5", "UpdateScore:-2", "OpenStore"});
    // A known start makes the steps add up: 10 + 5 = 15, then 15 - 2 = 13, so a negative amount is
    // accepted too.
    GameManager::Instance().Score = 10;
    Click(0);
    EXPECT_EQ(GameManager::Instance().Score, 15);
    Click(1);
    EXPECT_EQ(GameManager::Instance().Score, 13);
    Click(2);
    EXPECT_TRUE(log.Contains(LMF_Demo::kNoStoreWarning));
}

TEST_F(Demo, MalformedActionsAreRefusedWhenTheButtonsAreBound) {
    Build({"UpdateScore:", "UpdateScore:5x", "Explode"});
    int refused = 0;
    for (const auto& l : log.lines) refused += l.text.find("unknown action") != std::string::npos;
    EXPECT_EQ(refused, 3);
    // A refused action leaves its button without a listener.
    EXPECT_FALSE(root->FindChild("B0")->GetComponent<engine::Button>()->listenerCount());
}

}  // namespace
