/*
 * Binds the nodes of the results prefab to the view's pointers and fills them with the run's
 * figures. InitCommponent has to run first, because the setters write through the pointers it
 * finds; a part that was not found is skipped. Button presses leave as messages, and
 * AccountViewCtrl lists the reward, replay and key ones among its ids. Delayed stars and running
 * counters hold node handles rather than pointers, so they can outlast the screen.
 */
#include "ui/AccountsView.h"

#include <fmt/format.h>

#include <algorithm>

#include "config/LanguageMgr.h"
#include "config/SongList.h"
#include "frame/AtlasMgr.h"
#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/core/Log.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr std::string_view kTag = "Accounts";

void Show(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// A star that lands: 1.1, down to 0.9 in 0.2 s, settling at 1 in 0.1 s.
void PopStar(const platform::NodeHandle& h) {
    // The handle is resolved here, not by the caller, because a delayed pop may fire after its
    // node is gone.
    platform::Node* n = h.Get();
    if (!n) return;
    n->SetActive(true);
    n->SetLocalScale(1.1f);
    platform::tween::ScaleTo(n, 0.9f, 0.2f).SetLink(h).OnComplete([h] {
        if (platform::Node* node = h.Get()) platform::tween::ScaleTo(node, 1.0f, 0.1f).SetLink(h);
    });
}

}  // namespace

platform::Node* AccountsView::_root() const { return CommonComs::SecondUIRoot; }

void AccountsView::InitCommponent() {
    goldText = FindCom<platform::Text>("OverGold/goldText");
    addBtn = FindCom<platform::Button>("OverGold");
    if (platform::Node* star = Find("Star")) {
        for (const auto& slot : star->Children()) {
            // Both lists grow by one for each slot, with null where a part is missing, so the same
            // index means the same star in each.
            starBgs.push_back(slot->GetComponent<platform::Image>());
            Stars.push_back(slot->Find("fg"));
        }
    }
    keys_trans = Find("keys");
    RewardBtn = FindCom<platform::Button>("bottom/RewardBtn");
    ReStart = FindCom<platform::Button>("bottom/ReStart");
    ReStartImage = FindCom<platform::Image>("bottom/ReStart");
    songName = FindCom<platform::Text>("spectre");
    AuthorText = FindCom<platform::Text>("AuthorBtn/Author");
    songImage = FindCom<platform::Image>("bg/songIcon");
    bestScore = FindCom<platform::Text>("bg/bestScore");
    Sorce = FindCom<platform::Text>("Sorce");
    diamonText = FindCom<platform::Text>("songLines/diamonds/value");
    comboText = FindCom<platform::Text>("songLines/combo/value");
    blockCountText = FindCom<platform::Text>("songLines/prefect/value");
    rewardText = FindCom<platform::Text>("bottom/RewardBtn/Text");

    WireButton("OverGold", MsgId(MainMes::AddGoldClick));
    WireButton("keys/Btn", MsgId(AccountMes::ClickBox));
    WireButton("bottom/ReStart", MsgId(AccountMes::ResetStart));
    if (RewardBtn) {
        // Wired by hand rather than through WireButton, because the press must disable the button
        // before its message goes out.
        RewardBtn->onClick.AddListener([this] {
            // One press only: the screen is on its way out.
            SetRewardUsable(false);
            MessageSend::Send(AccountMes::RewardClick);
        });
    }

    // The suggestions are computed once per screen.
    accountList = std::make_unique<AccountList>(Ui());
    accountList->Build(SongViewCtrl::Instance()->RefreshAccountSongArr());
}

// With three slots and a count of 2, slot 0 pops at once, slot 1 after 0.5 s, and slot 2 keeps
// only its background. A count of zero or less lights none, and one above the number of slots
// lights them all.
void AccountsView::GetStar(int count) {
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (i < starBgs.size() && starBgs[i]) starBgs[i]->SetEnabled(true);
        Show(Stars[i], false);
        if (static_cast<int>(i) >= count || !Stars[i]) continue;
        const platform::NodeHandle h = Stars[i]->Handle();
        if (i == 0) {
            PopStar(h);
        } else if (IEnumeratorMgr* jobs = IEnumeratorMgr::Instance()) {
            // A disposed screen's star is gone, and the call finds nothing to do.
            jobs->InvokeCall(0.5f * static_cast<float>(i), [h] { PopStar(h); });
        }
    }
}

void AccountsView::SetGold(int total) {
    if (!goldText) return;
    // A count-up left running would write over the new total at its next step.
    platform::tween::KillTweensOf(goldText->GetNode()->Handle());
    goldText->text = std::to_string(total);
}

void AccountsView::SetGain(int coins) {
    if (diamonText) diamonText->text = "+" + std::to_string(coins);
}

// With a gain of 30 and a total of 130, the first text runs from +0 to +30 and the second from 100
// to 130.
void AccountsView::CountUp(int gain, int total) {
    // Both counters run from before the reward to after it; they end on the exact values.
    const auto run = [](platform::Text* text, int from, int to, const char* prefix) {
        // With a gain of 0 there is nothing to run, and both texts keep what they already show.
        if (!text || from == to) return;
        platform::Node* n = text->GetNode();
        platform::tween::KillTweensOf(n->Handle());
        // The starting value is written at once, so the text does not show an older figure until
        // the first step.
        text->text = prefix + std::to_string(from);
        platform::tween::ValueTo(static_cast<float>(from), static_cast<float>(to), kCountUpSeconds,
                                 [h = n->Handle(), prefix, to](float v) {
                                     platform::Node* node = h.Get();
                                     auto* t = node ? node->GetComponent<platform::Text>() : nullptr;
                                     // The cast drops the fraction, so 29.7 shows as 29, and the
                                     // cap keeps a step from showing more than the target.
                                     if (t)
                                         t->text = prefix + std::to_string(std::min(to, static_cast<int>(v)));
                                 })
            .SetLink(n->Handle())
            .OnComplete([h = n->Handle(), prefix, to] {
                // The end value is written from the integer because a float cannot hold each large
                // total: 16777217 would come out as 16777216.
                platform::Node* node = h.Get();
                if (auto* t = node ? node->GetComponent<platform::Text>() : nullptr)
                    t->text = prefix + std::to_string(to);
            });
    };
    run(diamonText, 0, gain, "+");
    run(goldText, total - gain, total, "");
}

void AccountsView::SetSongHeader(int songId) {
    const SongList* song = SongListMgr::Instance()->GetSong(songId);
    if (!song) {
        platform::Logf(platform::LogLevel::Warning, kTag, "song {} has no table row; the header stays empty",
                       songId);
        if (songName) songName->text.clear();
        if (AuthorText) AuthorText->text.clear();
        return;
    }
    if (songName) songName->text = song->name;
    if (AuthorText) AuthorText->text = song->author;
    if (songImage) {
        // An empty icon name skips the atlas, and it ends in the same null sprite and warning as a
        // cover that is not found.
        songImage->sprite = song->icon.empty() ? nullptr : AtlasMgr::Instance()->GetSongSprite(song->icon);
        if (songImage->sprite) {
            songImage->SetNativeSize();
        } else {
            platform::Logf(platform::LogLevel::Warning, kTag, "song {}: no cover '{}'", songId, song->icon);
        }
    }
}

void AccountsView::SetBestScore(int best, bool newBest) {
    if (!bestScore) return;
    const LanguageID line = newBest ? LanguageID::check_newbest : LanguageID::check_best;
    // The pattern is picked from the language table at run time, so fmt::runtime is needed to pass
    // fmt's compile-time format check.
    bestScore->text = fmt::format(fmt::runtime(LanguageMgr::Instance()->GetString(line)), best);
}

void AccountsView::SetScore(int score) {
    if (Sorce) Sorce->text = std::to_string(score);
}

void AccountsView::SetStatistics(int combo, int blocks) {
    if (comboText) comboText->text = std::to_string(combo);
    if (blockCountText) blockCountText->text = std::to_string(blocks);
}

void AccountsView::ShowReStart(bool show) {
    if (ReStart) ReStart->GetNode()->SetActive(show);
}

void AccountsView::MirrorLines(bool rightToLeft) {
    // Mirroring is its own inverse, so a second pass for the same direction would undo the first.
    // The flag lets only a change of direction through.
    if (rightToLeft == linesMirrored_) return;
    linesMirrored_ = rightToLeft;
    platform::Node* lines = Find("songLines");
    if (!lines) return;
    for (const auto& line : lines->Children()) {
        for (const auto& part : line->Children()) {
            if (auto* rt = part->GetComponent<platform::RectTransform>()) {
                // A part anchored at x = 0 with pivot 0 and position 12 ends at anchor 1, pivot 1
                // and position -12: the same distance, measured from the other edge.
                rt->SetAnchors({1.0f - rt->AnchorMin().x, rt->AnchorMin().y},
                               {1.0f - rt->AnchorMax().x, rt->AnchorMax().y});
                rt->SetPivot({1.0f - rt->Pivot().x, rt->Pivot().y});
                rt->SetAnchoredPositionX(-rt->AnchoredPosition().x);
            }
            if (auto* t = part->GetComponent<platform::Text>()) {
                // Only the two side alignments swap, and centred text stays. The else matters, as
                // a second separate test would turn the text straight back.
                if (t->alignment == platform::TextAnchor::MiddleLeft) {
                    t->alignment = platform::TextAnchor::MiddleRight;
                } else if (t->alignment == platform::TextAnchor::MiddleRight) {
                    t->alignment = platform::TextAnchor::MiddleLeft;
                }
            }
        }
    }
}

void AccountsView::SetRewardUsable(bool usable) {
    if (RewardBtn) RewardBtn->SetInteractable(usable);
}
