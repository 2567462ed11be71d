#pragma once
// A read-only text resource (tables, charts) as loaded by LoadMgr.

#include <string>

struct TextAsset {
    std::string name;  // the resource path it was loaded from
    std::string text;
};
