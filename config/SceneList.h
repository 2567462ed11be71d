/*
 * Describes one line of the scene table and the singleton manager that names its resource.
 */
#pragma once
// The scene table: one row per buyable scene, keyed by scene id.

#include <array>
#include <cstdint>
#include <string>

#include "config/CsvBaseMgr.h"
#include "config/CsvField.h"
#include "frame/Singleton.h"

struct SceneList {
    int32_t id = 0;
    std::string icon;
    std::string scene;  // scene resource name
    std::string name;
    std::string describe;
    int32_t unlock = 0;
    int32_t cost = 0;  // price or ad views
    std::string sceneTitle;

    static constexpr std::string_view TypeName = "SceneList";
    // Keep the array size equal to the number of entries: a larger size still compiles, but the
    // extra entries hold null member pointers that the reader would write through. Cells beyond
    // the last entry are ignored.
    static constexpr std::array<CsvField<SceneList>, 8> Fields() {
        return {{{"id", &SceneList::id},
                 {"icon", &SceneList::icon},
                 {"scene", &SceneList::scene},
                 {"name", &SceneList::name},
                 {"describe", &SceneList::describe},
                 {"unlock", &SceneList::unlock},
                 {"cost", &SceneList::cost},
                 {"sceneTitle", &SceneList::sceneTitle}}};
    }
};

class SceneListMgr : public CsvBaseMgr<SceneList>, public Utils::Singleton<SceneListMgr> {
  protected:
    std::string filePath() const override { return "csv/scene_list"; }
};
