#pragma once
// Loads, caches and shows weapon records: thrown weapons by id for the run, stand weapons by
// id for the menu stand.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

#include "frame/Singleton.h"
#include "platform/scene/Node.h"

class Equip;

class PreviewEquip : public Utils::Singleton<PreviewEquip> {
  public:
    // Registers the step of the weapons' hit pops.
    PreviewEquip();

    std::map<int32_t, std::unique_ptr<Equip>> equipDic;  // thrown weapons
    std::map<int32_t, std::unique_ptr<Equip>> equips;    // stand weapons
    int32_t lastEquipID = -1;
    Equip* NowEquip = nullptr;
    glm::vec3 lastPos{0.0f};
    glm::vec3 showRoate{0.0f, -90.0f, -90.0f};
    std::string equipName;
    platform::NodeHandle swordTrans;

    // The thrown-weapon record of a weapon id, loaded on first use. A weapon whose model is
    // missing throws weapon 1's (logged); null only when that is missing too.
    Equip* GetEquip(int32_t id);
    // Puts a weapon on the menu stand; `StandPos` is not used.
    void ShowEquip(int32_t _equipID, const glm::vec3& StandPos, const glm::vec3& equipPos);
    void HideEquip();
    // Shows again the weapon that was on the stand.
    void ShowEquip();
    Equip* CreateEquip(int32_t _equipID, bool show);

    // The template name of a weapon id: the table's `name` (or `showName` for the stand),
    // else the legendary table's `fullName`; empty when neither knows the id.
    static std::string ModelName(int32_t id, bool show);

    // One tick of `milliseconds` for every record.
    void StepPops(float milliseconds);

  private:
    Equip* Load(int32_t id, bool show);
};
