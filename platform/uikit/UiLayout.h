#pragma once
// The layout pass: places every root canvas and the rectangles below it. The renderer runs
// it before drawing; without a renderer (headless) the app runs it once a frame so that UI
// world positions stay right.

namespace platform {

class SceneGraph;
class Node;

void UpdateUiLayout(SceneGraph& graph);
// Lays out the subtree of one root canvas node.
void LayoutCanvasTree(Node* canvasNode);

}  // namespace platform

namespace platform {
// Lays out a node's subtree against its parent's current rectangle (after instantiation or
// reparenting, so world positions are right at once).
void LayoutSubtree(Node* node);
}  // namespace platform
