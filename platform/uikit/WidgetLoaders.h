#pragma once
// Template component kinds of the interface widgets: "button", "toggle", "slider",
// "scroll", "list", "carousel", "raycaster" and "eventTrigger" (fields in docs/ui.md).

namespace platform {

void RegisterWidgetComponentLoaders();

}  // namespace platform
