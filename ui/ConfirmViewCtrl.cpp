#include "ui/ConfirmViewCtrl.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <utility>

#include "config/LanguageMgr.h"
#include "economy/EquipViewCtrl.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"

namespace {

// A translation with a bad placeholder shows as written rather than throwing.
std::string Fill(const std::string& pattern, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& a : args) store.push_back(a);
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error& e) {
        platform::Logf(platform::LogLevel::Warning, "ConfirmView", "question '{}': {}", pattern, e.what());
        return pattern;
    }
}

}  // namespace

void ConfirmViewCtrl::ProcessEvent(const MessageBody& m) {
    if (m.msgId != MsgId(ConfirmMes::Yes) && m.msgId != MsgId(ConfirmMes::No)) return;
    AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
    // Taken before the dialog goes: what runs may ask again.
    std::function<void()> then = m.msgId == MsgId(ConfirmMes::Yes) ? std::move(onYes_) : nullptr;
    onYes_ = nullptr;
    DisposeFrom();
    // The shop's weapon comes back only where it stands: on the shop page.
    EquipViewCtrl::RestoreStand();
    if (then) then();
}

void ConfirmViewCtrl::SetLanguage() {
    ConfirmView* view = GetConfirmView();
    if (!view) return;
    LanguageMgr* texts = LanguageMgr::Instance();
    if (view->question) view->question->text = Fill(texts->GetString(asked_.question), asked_.args);
    if (view->yes) view->yes->text = texts->GetString(asked_.yes);
    if (view->no) view->no->text = texts->GetString(asked_.no);
}

void ConfirmViewCtrl::Ask(ConfirmQuestion question, std::function<void()> onYes) {
    asked_ = std::move(question);
    onYes_ = std::move(onYes);
    // The shop's 3-D weapon is drawn above the interface: it steps aside while the question is up.
    if (PreviewEquip::HasInstance()) PreviewEquip::Instance()->HideEquip();
    OpenFrom();
    if (!GetConfirmView()) {
        platform::LogError("ConfirmView", "the question cannot be shown; nothing is done");
        onYes_ = nullptr;
    }
}

bool ConfirmViewCtrl::IsAsking() const {
    const ConfirmView* view = GetConfirmView();
    return view && view->IsShown();
}
