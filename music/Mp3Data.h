#pragma once
// The chart file as stored: a song's id, name and author and its chapters. Only the first
// chapter's first period is ever played.

#include <cstdint>
#include <string>
#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct Periods {
    std::string main;  // the entry sequence
    std::string second;
};
SAVE_RECORD_JSON(Periods, main, second)

struct Chapters {
    float bpm = 0.0f;  // every duration is measured against it
    std::string beats;
    std::string baseBeats;
    std::vector<Periods> periods;
};
SAVE_RECORD_JSON(Chapters, bpm, beats, baseBeats, periods)

struct Mp3Data : IData {
    int32_t id = 0;
    std::string name;
    std::string author;
    std::vector<Chapters> chapters;
};
SAVE_RECORD_JSON(Mp3Data, id, name, author, chapters)
