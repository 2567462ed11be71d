#pragma once
// The controller half of a screen: it listens on the bus for its message ids and opens,
// hides or destroys its view. One lives from its first Instance() (which registers its
// messages) until DisposeFrom(), which destroys the view and retires the controller; the
// next Instance() is a fresh one.
//
// A concrete controller registers its view type in its constructor
// (UIManager::RegisterView<MyView>(UIView::MyView)) and overrides _UIType, msgIds and
// ProcessEvent. When its screen template is missing its view stays empty (GetView() null),
// and its operations must then do nothing.

#include <memory>
#include <span>
#include <stdexcept>

#include "frame/MessageCtrl.h"
#include "frame/Singleton.h"
#include "ui/LanguageRelabel.h"
#include "ui/UIManager.h"
#include "ui/UIView.h"
#include "ui/ViewBase.h"

template <typename T>
class ViewCtrl : public Utils::Singleton<T>, public IEventLister {
  public:
    // The controller, made on first use; a new one registers its message ids.
    static T* Instance() {
        const bool fresh = !Utils::Singleton<T>::HasInstance();
        T* ctrl = Utils::Singleton<T>::Instance();
        if (fresh) ctrl->RegistEventListen(ctrl);
        return ctrl;
    }

    // The view this controller drives (held by the manager); empty when not created.
    std::weak_ptr<ViewBase> View;

    virtual UIView _UIType() const { return UIView::None; }
    std::span<const uint16_t> msgIds() const override { return {}; }

    virtual void OpenFrom() {
        UIManager::Instance()->Open(_UIType());
        View = UIManager::Instance()->GetViewShared(_UIType());
        if (!View.expired()) SetLanguage();
    }
    virtual void CloseFrom() { UIManager::Instance()->Close(_UIType()); }
    virtual void DisposeFrom() {
        UIManager::Instance()->Dispose(_UIType());
        UnRegistEventListen(this);
        LanguageRelabel::Remove(this);
        View.reset();
        if (Utils::Singleton<T>::HasInstance() && Utils::Singleton<T>::Instance() == this)
            Utils::Singleton<T>::ResetInstance();
    }
    // Every concrete controller handles its own messages.
    void ProcessEvent(const MessageBody&) override {
        throw std::logic_error("ProcessEvent is not implemented for this controller");
    }
    // Puts the current language's texts into the view.
    virtual void SetLanguage() {}

    ViewBase* GetView() const { return UIManager::Instance()->GetView(_UIType()); }
    // The view as its own type; null when missing or of another type.
    template <typename V>
    V* ViewAs() const {
        auto v = View.lock();
        // A view whose nodes went with its scene is gone, whatever still holds the object.
        if (!v || !v->Ui()) return nullptr;
        return dynamic_cast<V*>(v.get());
    }

    ~ViewCtrl() override { LanguageRelabel::Remove(this); }

  protected:
    // A language switch relabels this screen while its view exists.
    ViewCtrl() {
        // A retired controller is kept alive but no longer drives its screen.
        LanguageRelabel::Add(this, [this] {
            if (Utils::Singleton<T>::HasInstance() && Utils::Singleton<T>::Instance() == this && GetView())
                SetLanguage();
        });
    }
};
