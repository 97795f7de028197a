/*
 * Checks scene switching in a headless world, where a scene is a function registered under a name
 * that fills the world when loaded. Loading one drops the objects of the scene before it, while an
 * object marked to outlive loads stays together with its children. A name that was not registered
 * makes the load fail, keeps the present objects and logs one line.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

using Scenes = testsupport::HeadlessWorld;

TEST_F(Scenes, LoadingReplacesEverythingButTheSurvivors) {
    auto& scenes = world().Service<engine::SceneManager>();
    scenes.Register("Splash", [](engine::World& w) { w.CreateObject("Logo"); });
    scenes.Register("GamePlay", [](engine::World& w) { w.CreateObject("Arena").AddComponent<engine::Component>(); });
    auto& fader = world().CreateObject("FadeSystem");
    fader.DontDestroyOnLoad();
    auto& child = world().CreateObject("KeptChild", &fader);

    ASSERT_TRUE(scenes.LoadScene("Splash"));
    EXPECT_NE(world().Find("Logo"), nullptr);
    ASSERT_TRUE(scenes.LoadScene("GamePlay"));
    EXPECT_EQ(world().Find("Logo"), nullptr) << "gone at once";
    EXPECT_NE(world().Find("Arena"), nullptr);
    Frames(1);
    EXPECT_EQ(scenes.activeScene(), "GamePlay");
    EXPECT_TRUE(fader.IsAlive());
    EXPECT_TRUE(child.IsAlive()) << "children of a survivor survive";
    // FadeSystem, KeptChild and Arena make three. Logo must be out of the list itself by now, not
    // just hidden from Find.
    EXPECT_EQ(world().objects().size(), 3u);
}

TEST_F(Scenes, AnUnknownSceneChangesNothing) {
    auto& scenes = world().Service<engine::SceneManager>();
    world().CreateObject("Menu");
    testsupport::LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    EXPECT_NE(world().Find("Menu"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
