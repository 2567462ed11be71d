/*
 * Flies one token of the ore screen along a fixed timeline and reports its landing through a
 * callback. The constructor records where the token rests and where its row is, then hides it at
 * the start position; DoMovePostion can then be called for each scatter and resets position,
 * scale, label and sprite itself.
 */
#include "economy/DiamonItem.h"

#include <string>
#include <utility>

#include "frame/AtlasMgr.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"

DiamonItem::DiamonItem(platform::Node* trans, glm::vec3 rowCountWorldPos) {
    if (!trans) return;
    node_ = trans->Handle();
    platform::Node* label = trans->Find("num");
    num = label ? label->GetComponent<platform::Text>() : nullptr;
    image = trans->GetComponent<platform::Image>();
    // Read before the node is moved to startPos, or the resting place in the layout would be lost.
    originPos = trans->LocalPosition();
    endPos = rowCountWorldPos + glm::vec3(0.5f, 0.1f, 0.0f);
    trans->SetLocalPosition(startPos);
    trans->SetLocalScale(0.0f);
}

void DiamonItem::DoMovePostion(int k, int i, OreArrived oreArrived, bool isGold, RowDone rowDone) {
    namespace tw = platform::tween;
    platform::Node* token = node_.Get();
    carriesGold_ = isGold;
    // With k = 3 a coin token shows "x30" and an ore token "x3"; oreArrived still receives the
    // plain k.
    carried_ = isGold ? 10 * k : k;
    if (!token) {
        // Nothing to fly: the row still settles, so the scatter can end.
        if (isGold) {
            if (rowDone) rowDone(i);
        } else if (oreArrived) {
            oreArrived(k, i);
        }
        return;
    }
    // A tween left from an earlier flight would keep moving the token away from the pose set
    // below.
    tw::KillTweensOf(token);
    token->SetLocalPosition(startPos);
    token->SetLocalScale(1.0f);
    if (num) num->text = "x" + std::to_string(carried_);
    if (image) {
        image->sprite = AtlasMgr::Instance()->GetMainSprite(isGold ? "ore2" : "ore1");
        if (image->sprite) {
            image->SetNativeSize();
        } else {
            platform::LogWarning("OreToken", "token sprite missing");
        }
    }

    const float bob = 0.3f + 0.1f * static_cast<float>(i);
    // Row 0 bobs at 0.3 s, once the rise is over, leaves at 1.7 s and lands at 2.2 s; each further
    // row runs 0.1 s later.
    const float flight = bob + 0.4f + delayTime;
    auto seq = tw::Sequence::Create();
    seq.Insert(0.0f, tw::LocalMoveTo(token, originPos, 0.3f));
    seq.Insert(bob, tw::LocalMoveYTo(token, originPos.y + moveValue, 0.2f).SetEase(tw::Ease::InOutBack));
    seq.Insert(bob + 0.2f, tw::LocalMoveYTo(token, originPos.y, 0.2f).SetEase(tw::Ease::Flash));
    if (isGold) {
        seq.Insert(flight, tw::LocalMoveTo(token, coinPos, 0.5f));
    } else {
        seq.Insert(flight, tw::MoveTo(token, endPos, 0.5f));
    }
    seq.Insert(flight, tw::ScaleTo(token, 0.0f, 1.0f));
    // Paid when the token lands, not when it finishes shrinking.
    seq.InsertCallback(flight + 0.5f,
                       [k, i, isGold, oreArrived = std::move(oreArrived), rowDone = std::move(rowDone)] {
                           if (isGold) {
                               if (rowDone) rowDone(i);
                           } else if (oreArrived) {
                               oreArrived(k, i);
                           }
                       });
    seq.SetLink(token->Handle());
}
