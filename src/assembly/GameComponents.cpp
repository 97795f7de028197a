/*
 * Fills the registry that ties the type names written in templates to C++ classes. One function
 * does it all: the platform's own types first, then the game's pieces, characters, framework
 * screens and house-ad views. It has to run before a template naming one of these types is used.
 */
#include "assembly/GameComponents.h"

#include "framework/FadeEvents.h"
#include "framework/FadeVisual.h"
#include "framework/LMF_Demo.h"
#include "framework/MenuWallet.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_GameSettings.h"
#include "framework/LMF_InAppController.h"
#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_LeaderboardManager.h"
#include "framework/LMF_LoadingScreen.h"
#include "framework/LMF_MainMenu.h"
#include "framework/LMF_NotificationManager.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_SFXController.h"
#include "framework/LMF_SplashScreen.h"
#include "framework/LMF_StoreManager.h"
#include "game/GameSelection.h"

#include "ads/ConsentDialogue.h"
#include "game/GridManager.h"
#include "game/ScoreCaption.h"
#include "game/characters/AIComponent.h"
#include "game/characters/EnemyAI.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/CameraFollow.h"
#include "game/pieces/KeyBehavior.h"
#include "game/pieces/Marker.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "house_ads/TovaniAdsBanner.h"
#include "house_ads/TovaniAdsIcon.h"
#include "house_ads/TovaniAdsInterstitial.h"
#include "house_ads/TovaniAdsNative.h"
#include "house_ads/TovaniAdsVideo.h"
#include "platform/resources/ComponentTypes.h"

void RegisterGameComponents() {
    using engine::ComponentTypes;
    // Templates can mix platform and game components, so both sets go into the same registry.
    engine::RegisterPlatformComponents();
    // The string is what templates write, so when a class is renamed its string must stay or the
    // templates must change with it.
    ComponentTypes::Register<TileBehavior>("TileBehavior");
    ComponentTypes::Register<Safezone>("Safezone");
    ComponentTypes::Register<KeyBehavior>("KeyBehavior");
    ComponentTypes::Register<Marker>("Marker");
    ComponentTypes::Register<CameraFollow>("CameraFollow");
    // GamePlayScene::Arena finds this component by type once the scene's templates are placed.
    ComponentTypes::Register<GridManager>("GridManager");
    ComponentTypes::Register<ScoreCaption>("ScoreCaption");
    // The match's cast: AIComponent drives the computer runners, EnemyAI the Neighbor, and
    // PlayerControls the player on either side.
    ComponentTypes::Register<AIComponent>("AIComponent");
    ComponentTypes::Register<EnemyAI>("EnemyAI");
    ComponentTypes::Register<PlayerControls>("PlayerControls");
    // Components that are added from code, such as Adweave and LMF_Initializer in
    // StartupObjects::Create, have no entry here, because AddComponent names the class directly.
    ComponentTypes::Register<LMF_GamePlay>("LMF_GamePlay");
    ComponentTypes::Register<LMF_InAppController>("LMF_InAppController");
    ComponentTypes::Register<LMF_StoreManager>("LMF_StoreManager");
    ComponentTypes::Register<LMF_PlayerSelection>("LMF_PlayerSelection");
    ComponentTypes::Register<LMF_NotificationManager>("LMF_NotificationManager");
    ComponentTypes::Register<LMF_LeaderboardManager>("LMF_LeaderboardManager");
    ComponentTypes::Register<LMF_SFXController>("LMF_SFXController");
    ComponentTypes::Register<LMF_GameSettings>("LMF_GameSettings");
    ComponentTypes::Register<ConsentDialogue>("ConsentDialogue");
    ComponentTypes::Register<FadeEvents>("FadeEvents");
    ComponentTypes::Register<FadeVisual>("FadeVisual");
    ComponentTypes::Register<LMF_SplashScreen>("LMF_SplashScreen");
    ComponentTypes::Register<LMF_LoadingScreen>("LMF_LoadingScreen");
    ComponentTypes::Register<LMF_InterfaceController>("LMF_InterfaceController");
    ComponentTypes::Register<LMF_MainMenu>("LMF_MainMenu");
    ComponentTypes::Register<LMF_Demo>("LMF_Demo");
    ComponentTypes::Register<MenuWallet>("MenuWallet");
    ComponentTypes::Register<GameSelection>("GameSelection");
    {
        using namespace TovaniInteractive::TovaniAds;
        // These names are registered without their namespace, so they share one flat set of names
        // with the types above and must differ from them. The using directive stays inside this
        // block to keep the namespace's names out of the rest of the function.
        ComponentTypes::Register<TovaniAdsIcon>("TovaniAdsIcon");
        ComponentTypes::Register<TovaniAdsBanner>("TovaniAdsBanner");
        ComponentTypes::Register<TovaniAdsInterstitial>("TovaniAdsInterstitial");
        ComponentTypes::Register<TovaniAdsNative>("TovaniAdsNative");
        ComponentTypes::Register<TovaniAdsVideo>("TovaniAdsVideo");
    }
}
