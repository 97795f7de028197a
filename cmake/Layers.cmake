# The layers of src/, lowest first, and the layers each one may include.
#
# This is the one statement of the include directions. The build gives each layer's sources only
# the include roots named here (build/include-roots/<layer>/<layer> links to src/<layer>), and
# scripts/check-includes.cmake, run by every build and by ctest, refuses any include that reaches
# another layer's folder -- by its root ("game/GridManager.h") or by a relative path
# ("../../game/GridManager.h") -- unless the row of the including layer names it.
#
# platform   the engine: knows nothing of the game.
# shared     project identity, shared enumerations, log helpers.
# ads        the placement gate and mediation wrapper read the placements and the save record
#            of the framework.
# framework  the screens reach the ad layer's gate; the flow controller and the screens run the
#            GameManager handshake (subscribe to OnGameInitialized, call InitializeGame) and the
#            flow controller starts the arena (GridManager, PlayerControls).
# game       the game-wide state keeps the save record, fades and the flow controller; the pieces
#            and characters play through the sound controller; the selection uses the menu's
#            buttons (see docs/architecture.md for each include).
# house_ads  the house ads answer the ad layer's cross-promotion calls and read the settings.
# assembly   registers every component type, builds the scenes, the bot and the simulation:
#            the one place that sees every layer.
set(TILECHASE_LAYERS platform shared ads framework game house_ads assembly)
set(TILECHASE_LAYER_SEES_platform "")
set(TILECHASE_LAYER_SEES_shared platform)
set(TILECHASE_LAYER_SEES_ads platform shared framework)
set(TILECHASE_LAYER_SEES_framework platform shared ads game)
set(TILECHASE_LAYER_SEES_game platform shared framework)
set(TILECHASE_LAYER_SEES_house_ads platform shared ads framework)
set(TILECHASE_LAYER_SEES_assembly platform shared ads framework game house_ads)
