/*
 * Turns a back key press into a click on the front screen. SystemBack picks the shown view that
 * lies highest, searches its node tree for a usable button with a known leaving name, and invokes
 * that button's onClick. If there is none and the main menu is in front, it asks for confirmation
 * instead, and a yes sets a flag that stays set until ClearQuitRequest.
 */
#include "app/SystemBack.h"

#include <array>
#include <string_view>

#include "frame/CommonComs.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Button.h"
#include "ui/ConfirmViewCtrl.h"
#include "ui/UIManager.h"
#include "ui/ViewBase.h"

namespace app {
namespace {

// The names the screens give the button that leaves them, in order of preference.
constexpr std::array<std::string_view, 9> kBackNames = {"Close", "CloseBtn",    "BackBtn", "Back", "back",
                                                        "No",    "NoThanksBtn", "Cancel",  "Pause"};

int RootRank(const platform::Node* root) {
    if (root == CommonComs::TripleUIRoot) return 3;
    if (root == CommonComs::SecondUIRoot) return 2;
    if (root == CommonComs::MainUIRoot) return 1;
    return 0;
}

platform::Button* FindUsable(platform::Node* node, std::string_view name) {
    // An inactive node ends the search for its whole subtree.
    if (!node->ActiveInHierarchy()) return nullptr;
    if (node->Name() == name) {
        auto* button = node->GetComponent<platform::Button>();
        // A matching name without a usable button is no dead end: the search goes on into the
        // children.
        if (button && button->Interactable() && button->Enabled()) return button;
    }
    for (const auto& child : node->Children()) {
        if (platform::Button* b = FindUsable(child.get(), name)) return b;
    }
    return nullptr;
}

ViewBase* TopmostOpenView() {
    ViewBase* top = nullptr;
    // Below the lowest rank, 0, so the first shown view is taken even under an unknown root.
    int topRank = -1;
    int topIndex = -1;
    for (const auto& [id, view] : UIManager::Instance()->ViewDic) {
        if (!view || !view->IsShown()) continue;
        platform::Node* ui = view->Ui();
        const int rank = RootRank(ui->Parent());
        const int index = ui->SiblingIndex();
        // The root outweighs the sibling index: rank 2 at index 0 beats rank 1 at index 7.
        if (rank > topRank || (rank == topRank && index > topIndex)) {
            top = view.get();
            topRank = rank;
            topIndex = index;
        }
    }
    return top;
}

bool& QuitFlag() {
    static bool quit = false;
    return quit;
}

// `top` must not be null; SystemBack returns before this when no view is shown.
bool MainMenuInFront(const ViewBase* top) {
    const ViewBase* menu = UIManager::Instance()->GetView(UIView::MainView);
    return menu && menu->IsShown() && RootRank(top->Ui()->Parent()) <= 1;
}

}  // namespace

bool QuitRequested() { return QuitFlag(); }
void ClearQuitRequest() { QuitFlag() = false; }

bool SystemBack() {
    ViewBase* top = TopmostOpenView();
    if (!top) return false;
    // Names form the outer loop, so a deeply nested "Close" wins over a "Pause" near the top.
    for (std::string_view name : kBackNames) {
        if (platform::Button* button = FindUsable(top->Ui(), name)) {
            platform::Logf(platform::LogLevel::Info, "app", "back: {} of {}", name, top->_path());
            button->onClick.Invoke();
            return true;
        }
    }
    if (MainMenuInFront(top)) {
        platform::LogInfo("app", "back on the main menu: asking whether to quit");
        ConfirmViewCtrl::Instance()->Ask({}, [] {
            platform::LogInfo("app", "the player chose to quit");
            QuitFlag() = true;
        });
        return true;
    }
    return false;
}

}  // namespace app
