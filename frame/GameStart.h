#pragma once
// The boot: a creation phase and a start phase, each a fixed sequence of steps.

struct GameStart {
    static void CreationPhase();
    static void StartPhase();

    static void AddScripts();
    static void InitLanguage();
    static void AddRoot();
    static void CreateMainImage();
    static void SpecialRoot();
    static void InitSDK();
    static void InitDefaultWind();
    // A new player goes straight into the tutorial run.
    static void CheckNoviceGuide();
    static void InitScript();
};
