#pragma once
// The start scene: the persistent root "MainScript" with the cameras, the two audio
// sources, the interface canvas and the log viewer.

namespace platform {
class SceneGraph;
}

namespace app {

void BuildStartScene(platform::SceneGraph& graph);

}  // namespace app
