/*
 * Runs the mining screen: taps become hammer strikes, strikes pay coins or scatter ore, and filled
 * rows present their weapon. OnTapBtn only sends a message; the hit comes back as
 * PlayDiamonListAnimation and the end of the swing as OnHammerDone, so tapState and flyState
 * together decide when the next strike may start. PayBurst strikes again by itself until the batch
 * is used up, then the tokens fly and OnHandleSlideDone brings the buttons back. Presentations
 * follow one another through isPlaying and animationQueue. ShowEquips has to run before SlideIn,
 * which starts the batch.
 */
#include "economy/OreView.h"

#include <algorithm>
#include <string>

#include "economy/WeaponTexts.h"
#include "frame/AtlasMgr.h"
#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Camera.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "player/EffectMgr.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"
#include "ui/DIYTool.h"

namespace {

namespace tw = platform::tween;
constexpr std::string_view kTag = "OreView";
constexpr int kMaxRows = 3;
// Written into `type` of the view's own copy of a weapon when its presentation starts; AllGranted
// looks for this value.
constexpr int kGranted = -99;

void Show(platform::Node* node, bool on) {
    if (node) node->SetActive(on);
}

// Switches the whole node, not just the component, so children go with it: hiding tapBtn hides its
// smash label too. A null component is skipped.
template <typename T>
void ShowCom(T* com, bool on) {
    if (com) com->GetNode()->SetActive(on);
}

// Runs `fn` only while the view behind `life` still exists.
template <typename Fn>
auto Guarded(std::weak_ptr<const void> life, Fn fn) {
    // The generic arguments let one wrapper serve button clicks without arguments and token
    // callbacks with two. Whatever `fn` returns is dropped, so it suits only callbacks whose
    // result nobody needs.
    return [life = std::move(life), fn = std::move(fn)](auto&&... args) {
        if (life.expired()) return;
        fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

platform::Node* OreView::_root() const { return CommonComs::SecondUIRoot; }

void OreView::InitCommponent() {
    rotateBg = Find("bg/Rotate");
    tapBtn = FindCom<platform::Button>("bg/TapBtn");
    tapImage = FindCom<platform::Image>("bg/TapBtn");
    smash = Find("bg/TapBtn/smash");
    closeBtn = FindCom<platform::Button>("bg/CloseBtn");
    backBtn = FindCom<platform::Button>("bg/BackBtn");
    backText = FindCom<platform::Text>("bg/BackBtn/Text");
    goldNum = FindCom<platform::Text>("bg/Gold/num");
    addGoldBtn = FindCom<platform::Button>("bg/Gold/AddBtn");
    goldFly = Find("bg/GoldFly");
    goldFlyNum = FindCom<platform::Text>("bg/GoldFly/num");
    tip = Find("bg/Tip");
    tipIcon = FindCom<platform::Image>("bg/Tip/icon");
    tipName = FindCom<platform::Text>("bg/Tip/name");
    tipDes = FindCom<platform::Text>("bg/Tip/des");
    tipNew = Find("bg/Tip/new");

    // Rows are built before tokens, because each token takes its target from the row with the same
    // index. Clearing first keeps a repeated call from doubling the rows.
    items.clear();
    if (platform::Node* list = Find("bg/List")) {
        for (size_t i = 0; i < list->ChildCount(); ++i) {
            items.push_back(std::make_unique<OreListItem>(list->Child(i), static_cast<int>(i)));
        }
    }
    diamons.clear();
    if (platform::Node* group = Find("bg/DiamonGroup")) {
        for (size_t i = 0; i < group->ChildCount(); ++i) {
            // Token i flies to row i's count; a token without a row keeps its own place.
            glm::vec3 target = group->Child(i)->Position();
            // The position is read once, here, while the rows stand where the template puts them;
            // SlideIn shifts them aside only later.
            if (i < items.size() && items[i]->countText) target = items[i]->countText->GetNode()->Position();
            diamons.push_back(std::make_unique<DiamonItem>(group->Child(i), target));
        }
    }
    if (items.size() != diamons.size()) {
        platform::Logf(platform::LogLevel::Warning, kTag, "{} rows but {} tokens", items.size(),
                       diamons.size());
    }
    if (goldFly) {
        if (auto* rect = goldFly->GetComponent<platform::RectTransform>())
            goldFlyStart_ = rect->AnchoredPosition();
        // The coin label stays active and is hidden by a scale of 0; PlayDiamonListAnimation
        // scales it up and down again for each burst.
        goldFly->SetLocalScale(0.0f);
    }
    if (tip) tip->SetActive(false);
    if (tipIcon) tipIconStart_ = tipIcon->GetNode()->LocalPosition();

    auto life = LifeToken();
    if (tapBtn) tapBtn->onClick.AddListener(Guarded(life, [this] { OnTapBtn(); }));
    if (closeBtn) closeBtn->onClick.AddListener(Guarded(life, [this] { OnCloseClick(); }));
    if (backBtn) backBtn->onClick.AddListener(Guarded(life, [this] { OnCloseClick(); }));
    WireButton("bg/Gold/AddBtn", MsgId(MainMes::AddGoldClick));
}

void OreView::ShowEquips(std::vector<EquipList> equips) {
    // The smallest of three limits wins: 5 weapons with 3 rows show 3, and 2 weapons with 3 rows
    // show 2 and hide the third row through a null SetData.
    const int shown = std::min<int>({static_cast<int>(equips.size()), kMaxRows, RowCount()});
    if (static_cast<int>(equips.size()) > shown) {
        platform::Logf(platform::LogLevel::Warning, kTag, "{} weapons for {} rows", equips.size(), shown);
        equips.resize(static_cast<size_t>(shown));
    }
    // The weapons are stored before the rows are filled, since SetData is handed pointers into
    // this vector.
    oreEquipArr = std::move(equips);
    for (int i = 0; i < RowCount(); ++i) {
        items[static_cast<size_t>(i)]->SetData(i < shown ? &oreEquipArr[static_cast<size_t>(i)] : nullptr);
    }
    curHitNum = 0;
    // A strike, burst or presentation left over from the last opening would otherwise block the
    // first tap or leave new presentations waiting in the queue.
    tapState = flyState = closeState = isPlaying = pendingTap_ = false;
    animationQueue.clear();
    tapBtnFlay = 0;
    if (tip) tip->SetActive(false);
    ShowCom(tapBtn, true);
    if (tapBtn) tapBtn->SetInteractable(true);
    Show(smash, true);
    ShowCom(backBtn, false);
    ShowCom(closeBtn, false);
    if (rotateBg) {
        // The loop never ends by itself, so an older one is removed first; two at once would turn
        // the background twice as fast.
        tw::KillTweensOf(rotateBg->Handle());
        // 0.5° a frame at 60 frames a second.
        tw::ValueTo(0.0f, 1.0f, 1.0f / 60.0f)
            .SetLoops(tw::kInfiniteLoops)
            .SetLink(rotateBg->Handle())
            .OnStepComplete([node = rotateBg] {
                node->Rotate({0.0f, 0.0f, 1.0f}, 0.5f);
            });
    }
}

void OreView::StopRotate() {
    if (rotateBg) tw::KillTweensOf(rotateBg->Handle());
}

// The shift is added to the row's present x, so a row at 100 starts from 1600 and is scrolled back
// by the same 1500 after 0.2 s. The batch and the pulse start in that same delayed call.
void OreView::SlideIn() {
    for (auto& item : items) {
        if (auto* rect = item->rectTrans()) rect->SetAnchoredPositionX(rect->AnchoredPosition().x + 1500.0f);
    }
    tw::DelayedCall(
        0.2f,
        [this] {
            for (size_t i = 0; i < items.size(); ++i) {
                if (auto* rect = items[i]->rectTrans())
                    DIYTool::ScrollItemAction(rect, 1500.0f, 0.0f, static_cast<int>(i));
            }
            ResetHitNum();
            PulseTapBtn();
        },
        LifeToken());
}

void OreView::PulseTapBtn() {
    if (!tapBtn) return;
    platform::Node* node = tapBtn->GetNode();
    // The old pulse goes first and the scale returns to 1, so the new one swings between 1 and 1.5
    // and no second loop works on the same scale.
    tw::KillTweensOf(node->Handle());
    node->SetLocalScale(1.0f);
    tw::ScaleTo(node, 1.5f, 0.8f).SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo).SetLink(node->Handle());
}

void OreView::ResetHitNum() {
    curHitNum = 0;
    // The upper bound is exclusive, giving 3, 4, 5 or 6 strikes.
    randomHitNum = platform::RandomRange(3, 7);
    if (tapImage) tapImage->sprite = AtlasMgr::Instance()->GetMainSprite("big");
    ShowCom(closeBtn, false);
}

// Starts one strike, whether called by a tap, by PayBurst or by OnHammerDone. While the hammer or
// the coins are moving no strike starts; a call that arrives after the coins have landed but
// during the swing is kept in pendingTap_.
void OreView::OnTapBtn() {
    if (tapState || flyState) {
        // A coin burst that lands before the hammer is back strikes again when it is.
        if (!flyState && curHitNum > 0 && curHitNum < randomHitNum) pendingTap_ = true;
        return;
    }
    // The batch is used up, so the tap asks for an advert instead of striking. More strikes need
    // ResetHitNum, which sets the count back to 0.
    if (curHitNum >= randomHitNum) {
        AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::OreHitCount, 0);
        return;
    }
    tapState = true;
    pendingTap_ = false;
    // Counted before the hammer lands, so PlayDiamonListAnimation already sees this strike. With
    // randomHitNum 4, strikes 1 to 3 find 1 to 3 < 4 and throw coins, and strike 4 scatters the
    // ore.
    ++curHitNum;
    // Only ShowEquips shows the label again, so it is gone after the first strike of an opening.
    Show(smash, false);
    if (!tapBtn) {
        MessageSend::Send(OreViewMes::TapBtn);
        return;
    }
    tapBtn->SetInteractable(false);
    platform::Node* node = tapBtn->GetNode();
    node->SetActive(false);
    tw::KillTweensOf(node->Handle());
    auto life = LifeToken();
    // The node is already inactive, so the two scalings of 0.1 s act as a pause of 0.2 s before
    // the hammer is sent off. They also leave the button at scale 1, wherever the pulse had it.
    DIYTool::UIScale(node, glm::vec3(1.0f), glm::vec3(0.8f), 0.1f, Guarded(life, [this, node] {
                         DIYTool::UIScale(
                             node, glm::vec3(0.8f), glm::vec3(1.0f), 0.1f, Guarded(LifeToken(), [this] {
                                 // On the last strike the button gets its other picture while
                                 // still hidden, so it comes back after the scatter already
                                 // showing it. ResetHitNum restores the first one.
                                 if (curHitNum >= randomHitNum && tapImage)
                                     tapImage->sprite = AtlasMgr::Instance()->GetMainSprite("tapTap");
                                 MessageSend::Send(OreViewMes::TapBtn);
                             }));
                     }));
}

void OreView::OnHammerDone() {
    // Cleared before the stored strike is replayed, or OnTapBtn would turn it away. Without a
    // stored strike, either the coins are still flying and PayBurst will strike, or the batch is
    // over.
    tapState = false;
    if (!pendingTap_) return;
    pendingTap_ = false;
    OnTapBtn();
}

// Times of a burst: out and growing until 0.1 s, from 0.2 to 0.3 s to the balance, paid at 0.3 s,
// shrinking from 0.4 to 0.7 s. flyState holds back the next strike until the payment.
void OreView::PlayDiamonListAnimation() {
    if (curHitNum < randomHitNum) {
        flyState = true;
        const int count = platform::RandomRange(1, 6);
        if (!goldFly) {
            PayBurst(count);
            return;
        }
        auto* rect = goldFly->GetComponent<platform::RectTransform>();
        if (goldFlyNum) goldFlyNum->text = "x" + std::to_string(count);
        tw::KillTweensOf(goldFly->Handle());
        if (rect) rect->SetAnchoredPosition(goldFlyStart_);
        goldFly->SetLocalScale(0.0f);
        const glm::vec2 burst(platform::RandomRange(-150.0f, 150.0f), -60.0f);
        glm::vec2 target = goldFlyStart_;
        if (addGoldBtn && goldFly->Parent()) {
            // The button's place is converted into the coordinates of the label's parent, since
            // the label moves by its anchored position there. The offset comes to (-50, -30).
            target = DIYTool::GetRectPosToOtherRect(goldFly->Parent(), addGoldBtn->GetNode()) +
                     glm::vec2(-50.0f, -100.0f + 70.0f);
        }
        auto seq = tw::Sequence::Create();
        if (rect) {
            auto get = [rect] { return rect->AnchoredPosition(); };
            auto set = [rect](const glm::vec2& p) { rect->SetAnchoredPosition(p); };
            seq.Insert(0.0f, tw::PropertyTo(goldFly->Handle(), get, set, burst, 0.1f));
            seq.Insert(0.2f, tw::PropertyTo(goldFly->Handle(), get, set, target, 0.1f));
        }
        seq.Insert(0.0f, tw::ScaleTo(goldFly, 1.0f, 0.1f));
        seq.Insert(0.4f, tw::ScaleTo(goldFly, 0.0f, 0.3f));
        seq.InsertCallback(0.3f, Guarded(LifeToken(), [this, count] { PayBurst(count); }));
        seq.SetLink(goldFly->Handle());
        return;
    }
    // Rows first: each slider has to stand at its current count before a token adds ore to it.
    RevealRows();
    PlayDimonAnimation();
}

void OreView::PayBurst(int count) {
    SaveStep step(fmt::format("{} ore coins paid", count));
    UserDataCtrl::Instance()->AddGold(count);
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_gain,
        {AnalyticsParam::Text(AnalyticsParamName::Coin_gain_type, CoinGainType::Tap),
         AnalyticsParam::Integer(AnalyticsParamName::Coin_gain_value, count)});
    step.Then(Guarded(LifeToken(), [this] { RefreshGold(UserDataCtrl::Instance()->GetAllGold()); }));
    // flyState has to drop before OnTapBtn, which would return at once otherwise. This call is
    // what lets one tap play a whole batch.
    flyState = false;
    OnTapBtn();
}

void OreView::RevealRows() {
    for (auto& item : items) {
        if (item->IsShown()) item->ShowIcon();
    }
}

void OreView::PlayDimonAnimation() {
    tapBtnFlay = 0;
    scatterTotal_ = 0;
    // OnHandleSlideDone adds up the indexes that report back and compares them with this sum;
    // three tokens give 0 + 1 + 2 = 3.
    for (size_t i = 0; i < diamons.size(); ++i) scatterTotal_ += static_cast<int>(i);
    auto life = LifeToken();
    for (size_t n = 0; n < diamons.size(); ++n) {
        const int i = static_cast<int>(n);
        const int k = platform::RandomRange(1, 6);
        OreListItem* row = n < items.size() ? items[n].get() : nullptr;
        // A token carries ore only to a visible row that is not yet full. Otherwise it turns into
        // ten coins for each of its k, so k = 4 pays 40.
        const bool ore = row && row->IsShown() && row->oreNum < row->needNum;
        auto oreArrived = Guarded(life, [this](int kk, int ii) {
            OreListItem* r = items[static_cast<size_t>(ii)].get();
            r->SetSliderValue(kk, ii, Guarded(LifeToken(), [this](int d) { OnHandleSlideDone(d); }));
        });
        auto coinDone = Guarded(life, [this, k](int ii) {
            SaveStep step(fmt::format("{} ore coins paid", 10 * k));
            UserDataCtrl::Instance()->AddGold(10 * k);
            step.Then(Guarded(LifeToken(), [this] { RefreshGold(UserDataCtrl::Instance()->GetAllGold()); }));
            OnHandleSlideDone(ii);
        });
        diamons[n]->DoMovePostion(k, i, oreArrived, !ore, coinDone);
    }
    // No tokens at all: the scatter is over at once.
    if (diamons.empty()) OnHandleSlideDone(0);
}

void OreView::OnHandleSlideDone(int i) {
    tapBtnFlay += i;
    if (tapBtnFlay != scatterTotal_) return;
    tapBtnFlay = 0;
    if (tapBtn) tapBtn->SetInteractable(true);
    // A tap button that is already showing means there is nothing to bring back.
    if (tapBtn && tapBtn->GetNode()->ActiveSelf()) return;
    if (!AllGranted()) {
        ShowCom(tapBtn, true);
        PulseTapBtn();
        tw::DelayedCall(
            1.0f,
            [this] {
                // Not once everything is granted: then only the back button leads out.
                if (!closeState && !AllGranted()) ShowCom(closeBtn, true);
            },
            LifeToken());
    } else {
        ShowCom(backBtn, true);
        ShowCom(tapBtn, false);
    }
}

// True for an empty list as well, so a screen without weapons ends its scatter with the back
// button.
bool OreView::AllGranted() const {
    return std::all_of(oreEquipArr.begin(), oreEquipArr.end(),
                       [](const EquipList& e) { return e.type == kGranted; });
}

void OreView::RefreshTipEquip(int i) {
    if (i < 0 || i >= static_cast<int>(oreEquipArr.size())) {
        platform::Logf(platform::LogLevel::Warning, kTag, "no weapon in row {}", i);
        return;
    }
    // A queued row is not marked as granted yet. If two rows fill in one scatter, AllGranted stays
    // false until the second presentation begins.
    if (isPlaying) {
        animationQueue.push_back(i);
        return;
    }
    isPlaying = true;
    AudioMgr::Instance()->PlayOneShot(ShotName::getequip);
    EquipList& equip = oreEquipArr[static_cast<size_t>(i)];
    equip.type = kGranted;
    ShowTip(i);
    if (AllGranted()) {
        ShowCom(backBtn, true);
        ShowCom(tapBtn, false);
        ShowCom(closeBtn, false);
    }
}

// Shows the panel for 2 s, shrinks it while the icon flies to its row, and at 2.7 s hides it and
// runs `finish`. That unlocks the row, whose end calls EndPresentation for the next in the queue.
void OreView::ShowTip(int i) {
    const EquipList& equip = oreEquipArr[static_cast<size_t>(i)];
    OreListItem* row = i < RowCount() ? items[static_cast<size_t>(i)].get() : nullptr;
    // The rock and the hammer are drawn over the interface: they step aside while the panel
    // presents the weapon, and come back once it has gone.
    ShowRockAndHammer(false);
    // Takes the index and the row but not `equip`, which points into oreEquipArr and would dangle
    // once ShowEquips replaces that vector.
    auto finish = Guarded(LifeToken(), [this, i, row] {
        ShowRockAndHammer(true);
        auto end = Guarded(LifeToken(), [this, i] { EndPresentation(i); });
        if (row) {
            row->PlayUnlock(end);
        } else {
            end();
        }
    });
    if (!tip) {
        finish();
        return;
    }
    tw::KillTweensOf(tip->Handle());
    tip->SetActive(true);
    tip->SetLocalScale(1.0f);
    const WeaponTexts texts = WeaponTextsOf(equip.id);
    // The table's own text stands in where the language in use has none.
    if (tipName) tipName->text = texts.name.empty() ? equip.equipName : texts.name;
    if (tipDes) tipDes->text = texts.describe.empty() ? equip.describe : texts.describe;
    platform::Node* iconNode = tipIcon ? tipIcon->GetNode() : nullptr;
    if (tipIcon) {
        tipIcon->sprite = AtlasMgr::Instance()->GetEquipSprite(equip.icon);
        tipIcon->SetAlpha(tipIcon->sprite ? 1.0f : 0.0f);
        // The last presentation left the icon on a row at scale 0 and the backing at alpha 0, so
        // everything is put back before the new sequence.
        iconNode->SetLocalPosition(tipIconStart_);
        iconNode->SetLocalScale(1.0f);
    }
    auto* tipImg = tip->GetComponent<platform::Image>();
    if (tipImg) tipImg->SetAlpha(1.0f);
    auto seq = tw::Sequence::Create();
    // The panel's texts shrink and its backing fades; the icon is left to fly.
    for (platform::Node* part :
         {tipName ? tipName->GetNode() : nullptr, tipDes ? tipDes->GetNode() : nullptr, tipNew}) {
        if (!part) continue;
        part->SetLocalScale(part == tipNew ? 1.5f : 1.0f);
        seq.Insert(2.0f, tw::ScaleTo(part, 0.0f, 0.3f));
    }
    if (tipNew) seq.Insert(0.0f, tw::ScaleTo(tipNew, 1.0f, 0.3f));
    if (tipImg) {
        seq.Insert(2.0f, tw::PropertyTo(
                             tip->Handle(), [tipImg] { return tipImg->Alpha(); },
                             [tipImg](const float& a) { tipImg->SetAlpha(a); }, 0.0f, 0.3f));
    }
    if (iconNode && row && row->icon) {
        // The icon leaves the shrinking panel and lands on its row.
        seq.InsertCallback(2.0f, [iconNode, target = row->icon->GetNode()] {
            tw::Sequence::Create()
                .Append(tw::MoveTo(iconNode, target->Position(), 0.4f))
                .Append(tw::ScaleTo(iconNode, 0.0f, 0.3f))
                .SetLink(iconNode->Handle());
        });
    }
    seq.InsertCallback(2.7f, [this, finish] {
        if (tip) tip->SetActive(false);
        finish();
    });
    seq.SetLink(tip->Handle());
}

void OreView::ShowRockAndHammer(bool on) {
    // Only their camera: the hammer's strike goes on, and its end still chains the next one.
    platform::Node* node = CommonComs::MainObj ? CommonComs::MainObj->Find("OreCamera") : nullptr;
    if (auto* camera = node ? node->GetComponent<platform::Camera>() : nullptr) camera->SetEnabled(on);
}

void OreView::EndPresentation(int /*i*/) {
    // Cleared before the next row is taken, or RefreshTipEquip would put that row straight back
    // into the queue.
    isPlaying = false;
    if (animationQueue.empty()) return;
    const int next = animationQueue.front();
    animationQueue.pop_front();
    RefreshTipEquip(next);
}

void OreView::SetEquipedID(int id) {
    for (auto& item : items) item->SetEquiped(id);
}

void OreView::RefreshGold(int gold) {
    if (goldNum) goldNum->text = std::to_string(gold);
}

void OreView::OnCloseClick() {
    // Close and back share this handler; further clicks are ignored during the 0.8 s so that only
    // one close message goes out.
    if (closeState) return;
    closeState = true;
    EffectMgr::Instance()->PlayEffect(EffectType::BT_UIEF_Conversion_001, EffectDimensionality::_3D,
                                      glm::vec3(0.0f), glm::vec3(0.0f), 5.0f, true, false, false);
    tw::DelayedCall(
        0.8f,
        [this] {
            closeState = false;
            MessageSend::Send(OreViewMes::CloseBtn);
        },
        LifeToken());
}
