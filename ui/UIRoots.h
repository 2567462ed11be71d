#pragma once
// The interface roots as the screens use them, and the shared dimming image of the pop-up
// root.

namespace platform {
class Node;
class Image;
}  // namespace platform

namespace UIRoots {

// The dimming image made at boot under the pop-up root; null before boot.
platform::Image* TipsImage();
// Layer numbers of shown and hidden screens.
int UILayer();
int HideUILayer();

}  // namespace UIRoots
