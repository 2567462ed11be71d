#pragma once
// Every live screen controller, so that a language switch can put the new texts into all
// created screens at once. Controllers add themselves when made and leave when destroyed.

#include <functional>

namespace LanguageRelabel {

void Add(const void* owner, std::function<void()> relabel);
void Remove(const void* owner);
// Runs every relabel in the order the controllers were made. A relabel may make or destroy
// controllers; those made meanwhile wait for the next switch.
void RelabelAll();
int Count();

}  // namespace LanguageRelabel
