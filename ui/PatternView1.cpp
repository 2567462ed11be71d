/*
 * Runs the mode dialog: one choice out of Simple, Full and, where HasExpert allows it, Expert. A
 * press goes through Press, which plays the sound, sends the choice's message and calls Select to
 * redraw. Each choice has a button for when it can be picked and a marker node for when it is
 * picked, and Select shows exactly one of the two. A subclass without Expert reuses all of this
 * and overrides just the path, id and HasExpert.
 */
#include "ui/PatternView1.h"

#include "config/LanguageMgr.h"
#include "frame/CommonComs.h"
#include "frame/MessageCtrl.h"
#include "music/AudioMgr.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Text.h"

namespace {

void SetText(const PatternView1& view, std::string_view path, const std::string& text) {
    // A path the prefab lacks is skipped, so dialogs with different nodes can share the same
    // SetLanguage.
    if (!view.Ui() || !view.Ui()->Find(path)) return;
    if (auto* t = view.Ui()->Find(path)->GetComponent<platform::Text>()) t->text = text;
}

void ShowButton(platform::Button* b, bool on) {
    if (b) b->GetNode()->SetActive(on);
}
void ShowNode(platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

platform::Node* PatternView1::_root() const { return CommonComs::TripleUIRoot; }

void PatternView1::InitCommponent() {
    simpleness = FindCom<platform::Button>("simpleness");
    Full = FindCom<platform::Button>("Full");
    Simpled = Find("Simpled");
    Fulled = Find("Fulled");
    // HasExpert is virtual, so the subclass's answer decides whether the Expert nodes are looked
    // up at all.
    if (HasExpert()) {
        Difficulty = FindCom<platform::Button>("Difficulty");
        Greey = FindCom<platform::Button>("Greey");
        Difficultyed = Find("Difficultyed");
    }
    if (simpleness)
        simpleness->onClick.AddListener([this, life = LifeToken()] {
            // The listener holds `this`, so a press that arrives after the dialog has gone is
            // dropped by the token test.
            if (!life.expired()) Press(Choice::Simple);
        });
    if (Full)
        Full->onClick.AddListener([this, life = LifeToken()] {
            if (!life.expired()) Press(Choice::Full);
        });
    if (Difficulty)
        Difficulty->onClick.AddListener([this, life = LifeToken()] {
            if (!life.expired()) Press(Choice::Expert);
        });
    if (Greey)
        Greey->onClick.AddListener([] {
            // Only reports the press: the selection does not move. It captures nothing, so it
            // needs no token test.
            AudioMgr::Instance()->BtnSoun();
            MessageSend::Send(PatternMes::GreeyClick);
        });
    // A fresh dialog starts on Simple.
    MessageSend::Send(PatternMes::SimpleClick);
    // Message and redraw are done here without Press, so opening the dialog makes no button sound.
    Select(Choice::Simple);
}

void PatternView1::OpenFrom() {
    ViewBase::OpenFrom();
    // Each opening puts the Expert button back in its usable state. The choice is not reset, so a
    // reopened dialog still shows the last one.
    ShowButton(Greey, false);
    if (Difficulty) Difficulty->SetInteractable(true);
}

void PatternView1::Press(Choice choice) {
    AudioMgr::Instance()->BtnSoun();
    switch (choice) {
        case Choice::Simple:
            MessageSend::Send(PatternMes::SimpleClick);
            break;
        case Choice::Full:
            MessageSend::Send(PatternMes::FullClick);
            break;
        case Choice::Expert:
            MessageSend::Send(PatternMes::DifficultyClick);
            break;
    }
    Select(choice);
}

// With Full chosen, the Full button hides and Fulled shows, while simpleness shows and Simpled
// hides. The picked mode therefore has no button left to press a second time.
void PatternView1::Select(Choice choice) {
    selected_ = choice;
    ShowButton(simpleness, choice != Choice::Simple);
    ShowNode(Simpled, choice == Choice::Simple);
    ShowButton(Full, choice != Choice::Full);
    ShowNode(Fulled, choice == Choice::Full);
    if (HasExpert()) {
        ShowButton(Difficulty, choice != Choice::Expert);
        ShowNode(Difficultyed, choice == Choice::Expert);
    }
}

void PatternView1::SetLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    const std::string simple = lang->GetString(LanguageID::game_simple);
    const std::string full = lang->GetString(LanguageID::game_full);
    // Button and marker get the same word, so a label does not change when its choice is picked.
    SetText(*this, "simpleness/Text", simple);
    SetText(*this, "Simpled/Text", simple);
    SetText(*this, "Full/Text", full);
    SetText(*this, "Fulled/Text", full);
    if (!HasExpert()) return;
    const std::string expert = lang->GetString(LanguageID::game_expert);
    SetText(*this, "Difficulty/Text", expert);
    SetText(*this, "Difficultyed/Text", expert);
    SetText(*this, "Greey/Text", expert);
}
