#pragma once
// The layout pass: places every root canvas of the scene and the rectangles below it that
// changed. The renderer runs it before drawing; without a renderer (headless) the app runs it
// once a frame so that UI world positions stay right.
//
// A rectangle is laid out again only when something marked it: a changed anchor, pivot or
// size, a move under a new parent, a new RectTransform, a root canvas whose rectangle changed
// (screen size, camera), or a return from the park. Below a marked node, a child whose own
// rectangle comes out unchanged keeps its subtree as it is, and a parked child's subtree is
// left alone. A frame in which nothing of that happened visits no interface node.

namespace platform {

class SceneGraph;
class Node;
class Canvas;

void UpdateUiLayout(SceneGraph& graph);
// Places one root canvas node and lays out its whole subtree.
void LayoutCanvasTree(Node* canvasNode);
// Lays out a node's whole subtree against its parent's current rectangle (after instantiation
// or reparenting, so world positions are right at once).
void LayoutSubtree(Node* node);

// Marks a node whose place inside its parent's rectangle must be worked out again (with its
// subtree); the next layout pass does it.
void MarkLayoutDirty(Node* node);

// What the last UpdateUiLayout did.
struct LayoutStats {
    int nodesVisited = 0;     // interface nodes placed (or walked through) by the pass
    int canvasesChecked = 0;  // root canvases whose placement was checked
    int canvasesPlaced = 0;   // of those, the ones moved or resized
};
const LayoutStats& LastLayoutStats();

// The canvases' own registration (Canvas calls these as it is attached and destroyed).
void RegisterCanvas(Canvas* canvas);
void UnregisterCanvas(Canvas* canvas);

}  // namespace platform
