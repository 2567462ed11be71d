#pragma once
// A run started from the command line, until the song list starts runs: the song is started
// as the list would start it, the first tap in RunWait starts the song, and the outcome is
// watched so that the program can report it and end.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class SongProblem { None, Unknown, BadChart };
// Whether `songId` can be played: it has a table row and a chart that reads. `why` says
// what is wrong, for the player.
SongProblem CheckSong(int32_t songId, std::string& why);
// The song ids of the table, comma-separated, for an error message.
std::string SongIds();

// Records the first-play tutorial as finished.
void SkipTutorial();
// Starts `songId` as the song list's play button does.
void StartSong(int32_t songId);

// What a run ended with.
struct RunOutcome {
    bool completed = false;  // reached the rewards; false when it died or could not load
    int stars = 0;
    int score = 0;
    int maxCombo = 0;
    int struck = 0;
    int missed = 0;
    int coins = 0;
};
std::string OutcomeLine(const RunOutcome& outcome);

// Watches one run frame by frame: starts it on the first tap in RunWait and says when it is
// over (a short while after the weapon's exit flight begins, so the hand-over is seen, or
// when it dies or the song cannot load).
class RunWatch {
  public:
    // Once per frame before the game's step: until the run screen exists, the first tap at
    // the start line starts the song.
    static void StartTap();
    // Once per frame, after the game's step.
    void Step(double gameTimeSeconds);
    // Set once the run is over.
    const std::optional<RunOutcome>& Outcome() const { return outcome_; }
    bool LoadFailed() const { return loadFailed_; }

  private:
    RunOutcome Snapshot(bool completed) const;

    bool sawRun_ = false;      // BlockRun was reached
    double endSeenAt_ = -1.0;  // game time the run handed over to its rewards
    std::optional<RunOutcome> pending_;
    std::optional<RunOutcome> outcome_;
    bool loadFailed_ = false;
};

}  // namespace app
