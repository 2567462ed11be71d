#pragma once
// Keeps the created views by screen id (at most one each) and opens, hides and destroys
// them. Each screen's view type is registered under its id (a controller registers its view
// when it is made); Open creates the registered type on first use.

#include <functional>
#include <map>
#include <memory>

#include "frame/Singleton.h"
#include "ui/UIView.h"
#include "ui/ViewBase.h"

class UIManager : public Utils::Singleton<UIManager> {
  public:
    using ViewFactory = std::function<std::shared_ptr<ViewBase>()>;

    UIManager();

    std::map<UIView, std::shared_ptr<ViewBase>> ViewDic;

    void Open(UIView id);
    void Close(UIView id);
    void Dispose(UIView id);
    // The created view, or null (not created, or its template is missing).
    ViewBase* GetView(UIView id) const;
    std::shared_ptr<ViewBase> GetViewShared(UIView id) const;

    static void RegisterView(UIView id, ViewFactory factory);
    template <typename V>
    static void RegisterView(UIView id) {
        if (!HasViewType(id)) RegisterView(id, [] { return std::make_shared<V>(); });
    }
    static bool HasViewType(UIView id);

  private:
    static std::map<UIView, ViewFactory>& Factories();
};
