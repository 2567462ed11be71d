#pragma once
// One durable step of the economy: coins and what they paid for reach the disk together.
//
// Every save record changed by the time the step ends is written in one transaction of the
// key-value store (the copy the boot trusts, see ReconcileSaves), and the JSON files follow
// from it; a kill at any moment leaves the whole step on the disk or none of it. What the
// step shows the player (messages sent inside it, such as the coin display's refresh, and
// its own confirmations) waits until the transaction is durable. A window's frames never
// wait for the disk: the confirmations come in a later frame. Exact headless frames wait,
// so runs repeat frame for frame.

#include <functional>
#include <string>

class SaveStep {
  public:
    // `what` names the step in the log line that says it is on the disk; a step without a
    // name (nothing was bought after all) logs nothing.
    explicit SaveStep(std::string what = {});
    // Ends the step: commits it, unless it is inside another step, which then takes it.
    ~SaveStep();
    SaveStep(const SaveStep&) = delete;
    SaveStep& operator=(const SaveStep&) = delete;

    // Names the step once it is known what it moves (the outermost step's name is logged).
    void Name(std::string what);

    // Runs `shown` on the frame thread once the step is on the disk.
    void Then(std::function<void()> shown);

    // True while a step is open: save writes then wait for its end.
    static bool IsOpen();
};

// Whether the frame that ends a step waits for the disk (true, the default: exact frames)
// or its confirmations follow in a later frame (a window).
void SetSaveStepsWait(bool wait);
bool SaveStepsWait();

// Writes every changed save record as one step with nothing to confirm.
void CommitChangedSaves(const std::string& what);

// Runs the confirmations of steps now on the disk; called at the start of every frame.
void RunDurableConfirmations();
// True while a step's confirmations wait for the disk.
bool HasUnconfirmedSteps();

// At boot, before any record is read: brings every save file up to its copy in the store
// where a kill cut the file's write short.
void ReconcileSaves();
