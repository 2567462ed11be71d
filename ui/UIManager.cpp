/*
 * Builds screens on demand from registered factories and keeps one view per id in ViewDic. Open
 * creates and initialises a missing view, then opens it; Close leaves it stored for the next Open,
 * while Dispose removes it.
 */
#include "ui/UIManager.h"

#include "platform/core/Log.h"
#include "platform/uikit/UiInput.h"

namespace {
constexpr std::string_view kTag = "UI";
}

UIManager::UIManager() { platform::InitUiToolkit(); }

// A static inside the function exists from the first call, so registration doesn't depend on the
// order in which globals are built.
std::map<UIView, UIManager::ViewFactory>& UIManager::Factories() {
    static std::map<UIView, ViewFactory> factories;
    return factories;
}

void UIManager::RegisterView(UIView id, ViewFactory factory) { Factories()[id] = std::move(factory); }

bool UIManager::HasViewType(UIView id) { return Factories().count(id) != 0; }

void UIManager::Open(UIView id) {
    auto it = ViewDic.find(id);
    if (it == ViewDic.end()) {
        auto f = Factories().find(id);
        if (f == Factories().end() || !f->second) {
            platform::Logf(platform::LogLevel::Error, kTag, "no view type for screen {} ({})", UIViewName(id),
                           static_cast<int>(id));
            return;
        }
        std::shared_ptr<ViewBase> view = f->second();
        if (!view) return;
        // Stored before Init, so a screen that opens another while it builds finds itself.
        it = ViewDic.emplace(id, view).first;
        view->Init();
    }
    // This copy keeps the view alive if opening it leads to its own removal from ViewDic.
    std::shared_ptr<ViewBase> view = it->second;
    view->OpenFrom();
}

void UIManager::Close(UIView id) {
    auto it = ViewDic.find(id);
    if (it == ViewDic.end()) return;
    std::shared_ptr<ViewBase> view = it->second;
    view->CloseFrom();
}

void UIManager::Dispose(UIView id) {
    auto it = ViewDic.find(id);
    if (it == ViewDic.end()) return;
    std::shared_ptr<ViewBase> view = it->second;
    // Erased before the dispose call, so code running inside it no longer finds the view.
    ViewDic.erase(it);
    view->DisposeFrom();
}

std::shared_ptr<ViewBase> UIManager::GetViewShared(UIView id) const {
    auto it = ViewDic.find(id);
    // A view stored but not yet loaded counts as absent.
    if (it == ViewDic.end() || !it->second->Loaded()) return nullptr;
    return it->second;
}

ViewBase* UIManager::GetView(UIView id) const { return GetViewShared(id).get(); }
