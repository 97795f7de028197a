/*
 * Runs the fade that covers a change of scene or panel. Both LoadScene overloads store what is to
 * change and call StartFade; the change itself waits in OnLoadSceneCompleted, which OnSceneLoaded
 * calls at the end of the fade-out. Without an animator StartFade raises that event itself, so the
 * change happens within the LoadScene call.
 */
#include "framework/FadeSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::Orientation;
using TovaniInteractive::Shared::SharedUtils;

FadeSystem* FadeSystem::Instance() { return Live::Get(); }

void FadeSystem::Awake() {
    // A later copy returns before it builds a visual or is marked to survive scene loads.
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    BuildVisual();
    gameObject().DontDestroyOnLoad();
}

void FadeSystem::BuildVisual() {
    // A transparent full-screen layer on the fader object itself puts the whole fader tree
    // above the panels (the drawing order is read from a root object's first widget).
    engine::Image& layer = gameObject().AddComponent<engine::Image>();
    layer.anchorMin = {0, 0};
    layer.anchorMax = {1, 1};
    layer.size = {0, 0};
    layer.color = {0, 0, 0, 0};
    layer.raycastTarget = false;
    layer.sortingOrder = kSortingOrder;

    const char* path = SharedUtils::GameOrientation() == Orientation::Portrait ? kPortraitTemplate : kLandscapeTemplate;
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) world().Instantiate(*t, &gameObject());
    else engine::Log::Error(std::string("The fader template ") + path + " is missing; fades switch at once");
    fadeAnim = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    SceneName = sceneName;
    StartFade();
}

void FadeSystem::LoadScene(engine::GameObject* objectToHide, engine::GameObject* objectToShow) {
    hideObj = objectToHide;
    showObj = objectToShow;
    StartFade();
}

void FadeSystem::StartFade() {
    // Counted before the event can be raised, because without an animator OnLoadSceneCompleted
    // runs inside this method and counts down again.
    ++pending_;
    OnSceneLoaded.Add(this, &FadeSystem::OnLoadSceneCompleted);
    if (fadeAnim) {
        fadeAnim->SetTrigger("FadeOut");
        return;
    }
    // No visual to play the fade-out: its end comes at once.
    OnSceneLoaded.Invoke();
}

void FadeSystem::OnLoadSceneCompleted() {
    if (pending_ > 0) --pending_;
    if (engine::GameObject* hide = hideObj.get()) hide->SetActive(false);
    if (engine::GameObject* show = showObj.get()) show->SetActive(true);
    if (!SceneName.empty()) world().Service<engine::SceneManager>().LoadScene(SceneName);
    // StartFade adds the handler for each fade; left on, it would run once more at the end of the
    // next one.
    OnSceneLoaded.Remove(this, &FadeSystem::OnLoadSceneCompleted);
    // Otherwise a later fade that only swaps objects would load this scene again.
    SceneName.clear();
    if (fadeAnim) fadeAnim->SetTrigger("FadeIn");
}
