/*
 * Forwards the component's creation and start calls to the boot phases and its pause changes to
 * GameLogic.
 */
#include "frame/MainScript.h"

#include "frame/GameStart.h"
#include "gameplay/GameLogic.h"

void MainScript::Awake() { GameStart::CreationPhase(); }

void MainScript::Start() { GameStart::StartPhase(); }

void MainScript::OnApplicationPause(bool paused) { GameLogic::Instance()->ApplicationPauseChanged(paused); }
