/*
 * Turns the mode dialog's button messages into run settings on the shared BlockLogic: a song
 * length plus a difficulty and game model. ProcessEvent routes each handled id to a static
 * function that touches only singletons, which lets PatternViewCtrl call Simple and Full without
 * an instance of this class.
 */
#include "ui/PatternViewCtrl1.h"

#include <array>

#include "gameplay/BlockLogic.h"
#include "ui/TipsViewViewCtrl.h"

namespace {

constexpr std::array<uint16_t, 4> kIds = {MsgId(PatternMes::SimpleClick), MsgId(PatternMes::FullClick),
                                          MsgId(PatternMes::DifficultyClick), MsgId(PatternMes::GreeyClick)};

}  // namespace

PatternViewCtrl1::PatternViewCtrl1() { UIManager::RegisterView<PatternView1>(UIView::PatternView1); }

std::span<const uint16_t> PatternViewCtrl1::msgIds() const { return kIds; }

void PatternViewCtrl1::ProcessEvent(const MessageBody& m) {
    switch (static_cast<PatternMes>(m.msgId)) {
        case PatternMes::SimpleClick:
            SimpleClick();
            break;
        case PatternMes::FullClick:
            FullClick();
            break;
        case PatternMes::DifficultyClick:
            DifficultyClick();
            break;
        case PatternMes::GreeyClick:
            GreeyClick();
            break;
        default:
            break;
    }
}

void PatternViewCtrl1::SetLanguage() {
    if (PatternView1* v = GetPatternView()) v->SetLanguage();
}

// The length is stored before SetDifficultyModel runs, so that call already finds Short in place;
// the other two mode choices keep the same order.
void PatternViewCtrl1::SimpleClick() {
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->songLenth = SongLenth::Short;
    blocks->SetDifficultyModel(DifficultyModel::None, GameModel::Simple);
}

void PatternViewCtrl1::FullClick() {
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->songLenth = SongLenth::Long;
    blocks->SetDifficultyModel(DifficultyModel::None, GameModel::Full);
}

// Shares the Long length with Full; the two differ in the models passed on.
void PatternViewCtrl1::DifficultyClick() {
    BlockLogic* blocks = BlockLogic::Instance();
    blocks->songLenth = SongLenth::Long;
    blocks->SetDifficultyModel(DifficultyModel::Difficulty, GameModel::Difficult);
}

// Shows a hint and leaves the mode and song length as they were.
void PatternViewCtrl1::GreeyClick() {
    TipsViewViewCtrl::Instance()->SetDes("Try the Expert tab in the right corner");
}
