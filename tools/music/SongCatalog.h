// The game's songs and sounds as the composer sees them: character, tempo, sounds.
#pragma once

#include <string>
#include <vector>

namespace music {

enum class DrumStyle {
    FourFloor,
    Backbeat,
    HalfTime,
    Rock,
    Brush,
    Funk,
    Breakbeat,
    Latin,
    Calm,
    Ska,
    March,
    Swing,
    Shuffle,
    Jungle,
    Soca
};
enum class ChordStyle { Pad, Pulse, Stab, Arp, Strum, Power };
enum class BassStyle { Root, Octave, Eighths, Root5, Syncop, Walking };

struct SongStyle {
    int id = 0;
    const char* title = "";
    const char* artist = "";
    // The tempo is chosen by its sixteenth: `grid` synth blocks of 64 samples each, so that
    // every note of the sixteenth grid starts exactly on a synth block.
    int grid = 80;
    int root = 57;           // MIDI key of the tonic (A3 = 57)
    std::vector<int> scale;  // semitones of the mode
    int bassProgram = 33;
    int chordProgram = 0;
    int leadProgram = 80;
    int kit = 0;
    DrumStyle drums = DrumStyle::Backbeat;
    ChordStyle chords = ChordStyle::Pad;
    BassStyle bass = BassStyle::Root;
    int seconds = 120;       // aimed length
    int blockGap = 16;       // least distance between blocks, in units
    bool beatsOnly = false;  // blocks only on beats (the tutorial song)
    bool holds = true;       // long lead notes become held blocks
    int holdSteps = 8;       // sixteenths a lead note lasts at least to become a held block
    // Where the lead rests for a beat or more, blocks follow the bass (denser charts).
    bool bassFill = false;
    // Where the second eighth of each beat falls, in units (16 straight, 21 swung); a swung
    // song's tempo must put every unit on a synth block (grid a multiple of 8).
    int swing = 16;
    bool sevenths = false;
    double leadDensity = 0.6;  // chance of a new note on an eighth
    // Chance that an offbeat eighth of the lead splits into two sixteenths, in every section;
    // 0 = only in the choruses of slower songs, a quarter of the time.
    double runs = 0;
    const char* audio = "cdn";  // content (built in) or cdn (download)
    // A percussive voice that doubles the note under every block, for leads whose attack is
    // too soft to hear the beat in (a bowed, blown or swelling lead); -1 = none.
    int accentProgram = -1;
    int padProgram = 49;  // the sustained part that joins later verses and choruses
    // The voice of the octave double in later choruses; -1 = the lead's. A lead whose high
    // octave starts slower than its own note would flam against it on every block.
    int doubleProgram = -1;
    bool loop = false;  // menu music: a calm loop without a chart
    int loopBars = 16;
};

struct SoundNote {
    int at = 0;      // units at 120 bpm (1 unit = 15.625 ms)
    int length = 8;  // units
    int channel = 0;
    int key = 60;
    int velocity = 100;
};

struct SoundStyle {
    std::string path;  // below the generated folder
    std::string name;
    std::vector<std::pair<int, int>> programs;  // (channel, program)
    std::vector<SoundNote> notes;
    double seconds = 0.5;
};

const std::vector<SongStyle>& SongStyles();
std::vector<SoundStyle> SoundStyles();

}  // namespace music
