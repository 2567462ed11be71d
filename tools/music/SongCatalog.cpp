/*
 * Holds the hand-written tables from which the game's songs and sound effects are composed.
 * BuildStyles fills one SongStyle per song: Make sets identity, tempo grid, root and scale, a
 * local helper adds instruments and playing styles, and the lines after it override single
 * defaults. SongStyles builds that list once and shares it, while SoundStyles assembles its list
 * afresh on each call from short note lists. The scales are globals filled at start-up, so
 * SongStyles must not be called from another file's static initialiser, where they may still be
 * empty.
 */
#include "tools/music/SongCatalog.h"

namespace music {
namespace {

// Scales list semitones above the root, rising from 0. With root 57, kMinor gives the keys 57, 59,
// 60, 62, 64, 65 and 67.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

// The tempo follows from grid: a sixteenth lasts grid * 64 samples, so grid 80 gives 5120 samples,
// about 129 bpm at 44100 Hz, and a smaller grid is faster. Title and artist are kept as bare
// pointers, so they must outlive the style, as string literals do.
SongStyle Make(int id, const char* title, const char* artist, int grid, int root,
               const std::vector<int>& scale) {
    SongStyle s;
    s.id = id;
    s.title = title;
    s.artist = artist;
    s.grid = grid;
    s.root = root;
    s.scale = scale;
    return s;
}

std::vector<SongStyle> BuildStyles() {
    using D = DrumStyle;
    using C = ChordStyle;
    using B = BassStyle;
    std::vector<SongStyle> all;
    // The style comes in by value, is completed here and copied into the list. The returned
    // pointer serves to override defaults and holds only until the next add, since a growing
    // vector may move its elements; the s-> lines must therefore directly follow the add they
    // belong to. Songs that drop the result keep the defaults, such as straight eighths and no
    // accent voice.
    auto add = [&](SongStyle s, int bass, int chord, int lead, int kit, D d, C c, B b, int seconds, int gap,
                   double density) {
        s.bassProgram = bass;
        s.chordProgram = chord;
        s.leadProgram = lead;
        s.kit = kit;
        s.drums = d;
        s.chords = c;
        s.bass = b;
        s.seconds = seconds;
        s.blockGap = gap;
        s.leadDensity = density;
        all.push_back(s);
        return &all.back();
    };
    // Menu and ore screen: calm loops without charts.
    SongStyle* s = add(Make(0, "Menu Theme", "Cadence Studio", 120, 53, kMajor), 32, 89, 4, 40, D::Calm,
                       C::Pad, B::Root, 45, 32, 0.35);
    s->audio = "content";
    // The aimed seconds agree with the bar count: grid 120 is about 86 bpm, so 16 bars of four
    // beats last about 44.6 s against the 45 given. A change to grid or loopBars calls for new
    // seconds too.
    s->loop = true;
    s->loopBars = 16;
    s->sevenths = true;
    s = add(Make(1, "Ore Cavern", "Cadence Studio", 108, 50, kDorian), 32, 12, 11, 0, D::Latin, C::Arp,
            B::Root5, 40, 32, 0.4);
    s->audio = "content";
    s->loop = true;
    s->loopBars = 16;

    s = add(Make(2209, "Neon Drift", "Mira Vale", 80, 57, kMinor), 38, 89, 81, 24, D::FourFloor, C::Pad,
            B::Octave, 140, 16, 0.6);
    s->audio = "content";
    s = add(Make(2253, "First Steps", "Kite Theory", 100, 60, kMajor), 33, 0, 73, 0, D::Backbeat, C::Pulse,
            B::Root, 95, 32, 0.45);
    s->audio = "content";
    // The gap of 32 units is exactly one beat, so neighbouring beats can still both carry a block.
    s->beatsOnly = true;
    s->holds = false;
    add(Make(2210, "Paper Lanterns", "Juno Park", 112, 62, kMajor), 32, 46, 107, 0, D::HalfTime, C::Arp,
        B::Root, 125, 16, 0.55);
    add(Make(2211, "Iron Orchard", "The Lowlight Trio", 72, 52, kDorian), 34, 30, 29, 16, D::Rock, C::Power,
        B::Eighths, 150, 16, 0.55);
    s = add(Make(2212, "Midnight Ferry", "Mira Vale", 120, 53, kMinor), 32, 4, 65, 40, D::Brush, C::Pad,
            B::Walking, 140, 32, 0.5);
    s->sevenths = true;
    s->accentProgram = 11;  // vibraphone under the saxophone
    s = add(Make(2213, "Copper Sky", "Kite Theory", 84, 55, kMixolydian), 33, 25, 22, 8, D::Backbeat,
            C::Strum, B::Root5, 130, 16, 0.55);
    // The harmonica's high octave speaks about 12 ms after its note and flams on every block
    // of the last chorus; the strummed steel guitar doubles it with an attack on the note.
    s->doubleProgram = 25;
    add(Make(2214, "Glass Harbor", "Juno Park", 98, 52, kMajor), 35, 88, 11, 0, D::HalfTime, C::Pad, B::Root,
        115, 16, 0.5);
    s = add(Make(2215, "Velvet Engine", "The Lowlight Trio", 75, 58, kDorian), 36, 17, 62, 24, D::Funk,
            C::Stab, B::Syncop, 145, 16, 0.6);
    s->sevenths = true;
    add(Make(2216, "Tidal Clockwork", "Mira Vale", 70, 61, kMinor), 39, 12, 80, 25, D::Breakbeat, C::Arp,
        B::Octave, 140, 16, 0.55);
    s = add(Make(2217, "Saffron Road", "Kite Theory", 105, 62, kPhrygianDominant), 32, 48, 104, 0, D::Latin,
            C::Pad, B::Root5, 135, 16, 0.55);
    s->padProgram = 52;
    s = add(Make(2218, "Polar Bloom", "Juno Park", 125, 53, kMajor), 32, 49, 71, 40, D::Calm, C::Pad, B::Root,
            120, 32, 0.45);
    s->sevenths = true;
    s->accentProgram = 8;  // celesta under the clarinet
    s->padProgram = 89;
    // An odd grid suits only a straight song: a sixteenth is 63 whole synth blocks, but a single
    // unit is 7.875, so a swung eighth at unit 21 would fall between blocks.
    add(Make(2219, "Hollow Comet", "The Lowlight Trio", 63, 59, kMinor), 38, 90, 84, 25, D::Breakbeat, C::Pad,
        B::Eighths, 150, 32, 0.5);
    s = add(Make(2220, "Marble Rain", "Mira Vale", 108, 57, kMajor), 43, 0, 40, 0, D::HalfTime, C::Arp,
            B::Root, 155, 16, 0.5);
    s->accentProgram = 46;  // harp under the violin and the bowed bass
    add(Make(2221, "Ember Circuit", "Kite Theory", 60, 52, kMinor), 38, 30, 81, 16, D::Rock, C::Power,
        B::Eighths, 130, 32, 0.5);
    add(Make(2222, "Lucky Static", "Juno Park", 90, 60, kMajor), 37, 16, 56, 0, D::Ska, C::Stab, B::Walking,
        125, 16, 0.55);
    s = add(Make(2223, "Winter Relay", "The Lowlight Trio", 64, 62, kHarmonicMinor), 33, 48, 60, 48, D::March,
            C::Pulse, B::Root5, 165, 32, 0.5);
    s->accentProgram = 9;  // glockenspiel under the horn, as in a marching band
    s->padProgram = 52;

    // A slow jazz trio, swung: piano over walking bass and brushes.
    s = add(Make(2224, "Lamplight Alley", "Rue Calder", 128, 53, kMajor), 32, 26, 0, 40, D::Swing, C::Stab,
            B::Walking, 150, 32, 0.5);
    // Grid 128 over the 8 units of a sixteenth gives 16 synth blocks per unit, so the swung eighth
    // at unit 21 starts exactly on block 336.
    s->swing = 21;
    s->sevenths = true;
    s->padProgram = 61;
    // A blues shuffle: clean guitar over organ, swung eighths.
    s = add(Make(2225, "Gravel Gospel", "The Night Ferns", 96, 52, kMixolydian), 33, 16, 27, 0, D::Shuffle,
            C::Pad, B::Root5, 140, 16, 0.55);
    s->swing = 21;
    s->sevenths = true;
    s->padProgram = 52;
    // Drum and bass above 170: a chiff lead racing over breaks, blocks on the bass between.
    s = add(Make(2226, "Gridline Sprint", "Ada Quill", 58, 57, kMinor), 38, 95, 83, 24, D::Jungle, C::Pad,
            B::Octave, 160, 16, 0.65);
    s->bassFill = true;
    // Six sixteenths at grid 58 last about 0.51 s; the default of eight would ask for 0.67 s
    // before a lead note becomes a held block.
    s->holdSteps = 6;
    // Calypso: steel pans, strummed guitar, a soca groove.
    add(Make(2227, "Coral Carnival", "Tomas Reyne", 88, 60, kMajor), 33, 25, 114, 0, D::Soca, C::Strum,
        B::Root5, 135, 16, 0.6);
    // Baroque: a harpsichord's running sixteenths over strings.
    s = add(Make(2228, "Gilded Storm", "Ada Quill", 92, 62, kHarmonicMinor), 32, 48, 6, 0, D::March, C::Arp,
            B::Eighths, 150, 8, 0.8);
    s->bassFill = true;
    s->holdSteps = 6;
    // Split eighths put lead notes 8 units apart, and this song's block gap of 8 is small enough
    // for blocks to follow both halves.
    s->runs = 0.5;
    s->padProgram = 19;
    // The harpsichord's quills are quiet under the strings: a glockenspiel marks the blocks.
    s->accentProgram = 9;
    // A shamisen's folk tune on taiko-like toms, fast.
    s = add(Make(2229, "Ronin Wind", "Tomas Reyne", 65, 64, kPhrygianDominant), 34, 107, 106, 0, D::Rock,
            C::Arp, B::Root5, 155, 16, 0.65);
    s->bassFill = true;
    s->holdSteps = 6;
    s->padProgram = 89;
    // A music box lullaby: harp and a slow pad.
    s = add(Make(2230, "Moth Lullaby", "Rue Calder", 104, 65, kMajor), 32, 46, 10, 0, D::Calm, C::Arp,
            B::Root, 120, 32, 0.45);
    s->padProgram = 89;
    // Punk: distorted guitar lead over power chords, flat out.
    s = add(Make(2231, "Rust Riot", "The Night Ferns", 62, 55, kMinor), 34, 29, 30, 16, D::Rock, C::Strum,
            B::Eighths, 150, 16, 0.6);
    s->bassFill = true;
    s->holdSteps = 6;
    return all;
}

// The name doubles as the file path and may contain a folder: "Equip/choose01" becomes
// "assets/Audio/Equip/choose01.wav". A channel used in the notes needs its entry in programs.
SoundStyle Sound(const std::string& name, std::vector<std::pair<int, int>> programs,
                 std::vector<SoundNote> notes, double seconds) {
    SoundStyle s;
    s.name = name;
    s.path = "assets/Audio/" + name + ".wav";
    s.programs = std::move(programs);
    s.notes = std::move(notes);
    s.seconds = seconds;
    return s;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep
// references to its elements.
const std::vector<SongStyle>& SongStyles() {
    static const std::vector<SongStyle> styles = BuildStyles();
    return styles;
}

std::vector<SoundStyle> SoundStyles() {
    std::vector<SoundStyle> all;
    // Interface sounds: short and bright, so that they sit above the menu music.
    all.push_back(Sound("btn1", {{0, 115}}, {{0, 4, 0, 76, 110}}, 0.25));
    all.push_back(Sound("btn2", {{0, 13}}, {{0, 4, 0, 84, 105}}, 0.3));
    all.push_back(Sound("btn3", {{0, 12}}, {{0, 4, 0, 79, 110}}, 0.3));
    // Note fields run start, length, channel, key, velocity. The second note ends at unit 24, or
    // 375 ms, which leaves the rest of the 0.6 s for the sound to die away.
    all.push_back(Sound("error", {{0, 81}}, {{0, 8, 0, 50, 100}, {10, 14, 0, 49, 100}}, 0.6));
    all.push_back(Sound("gold", {{0, 9}}, {{0, 4, 0, 83, 110}, {5, 12, 0, 88, 115}}, 0.5));
    // Three rising notes 6 units apart lead to a top note on channel 0, held over a chord on
    // channel 1 that starts with it at unit 18.
    all.push_back(Sound("overWin", {{0, 61}, {1, 48}},
                        {{0, 6, 0, 60, 110},
                         {6, 6, 0, 64, 110},
                         {12, 6, 0, 67, 115},
                         {18, 40, 0, 72, 120},
                         {18, 40, 1, 60, 90},
                         {18, 40, 1, 64, 90},
                         {18, 40, 1, 67, 90}},
                        1.6));
    all.push_back(Sound("getgold", {{0, 9}},
                        {{0, 3, 0, 79, 105}, {3, 3, 0, 83, 108}, {6, 3, 0, 86, 110}, {9, 12, 0, 91, 115}},
                        0.6));
    all.push_back(Sound("4-1", {{0, 80}}, {{0, 10, 0, 81, 100}}, 0.35));
    all.push_back(Sound("1-0", {{0, 80}}, {{0, 24, 0, 93, 110}}, 0.7));
    all.push_back(Sound("orehappy", {{0, 12}},
                        {{0, 4, 0, 72, 110}, {4, 4, 0, 76, 110}, {8, 4, 0, 79, 110}, {12, 16, 0, 84, 118}},
                        0.8));
    std::vector<SoundNote> slide;
    slide.reserve(8);
    // Eight whole-tone steps climb from key 67 to 81 while velocity grows from 80 to 108. Each
    // note lasts 3 units but the next starts after 2, so they overlap and sound like one slide.
    for (int i = 0; i < 8; ++i) slide.push_back({i * 2, 3, 0, 67 + i * 2, 80 + i * 4});
    all.push_back(Sound("oreslider", {{0, 46}}, slide, 0.6));
    // Channel 9, counted from zero, is General MIDI's percussion channel, where the key picks a
    // drum instead of a pitch.
    all.push_back(Sound("oretap", {{9, 0}}, {{0, 4, 9, 75, 120}, {0, 4, 9, 76, 90}}, 0.25));
    all.push_back(
        Sound("getore", {{0, 8}}, {{0, 6, 0, 84, 110}, {4, 6, 0, 88, 110}, {8, 20, 0, 91, 115}}, 0.8));
    all.push_back(Sound("getequip", {{0, 61}, {9, 0}},
                        {{0, 8, 0, 67, 110}, {8, 32, 0, 72, 120}, {8, 32, 9, 49, 110}}, 1.2));
    // Weapon choice sounds, one character each.
    struct Choose {
        std::vector<std::pair<int, int>> programs;
        std::vector<SoundNote> notes;
        double seconds;
    };
    // The order decides the file names: the first entry becomes choose01 and the last choose08, so
    // inserting one in the middle renames those after it.
    const Choose choose[8] = {
        {{{0, 116}, {9, 0}}, {{0, 16, 0, 48, 120}, {0, 16, 9, 57, 100}}, 0.9},
        {{{0, 114}}, {{0, 8, 0, 72, 110}, {6, 16, 0, 79, 115}}, 0.7},
        {{{0, 119}}, {{0, 40, 0, 60, 110}}, 0.9},
        {{{0, 55}}, {{0, 16, 0, 60, 120}}, 0.8},
        {{{0, 112}}, {{0, 4, 0, 84, 100}, {4, 4, 0, 88, 105}, {8, 16, 0, 91, 110}}, 0.7},
        {{{0, 118}, {9, 0}}, {{0, 6, 0, 55, 120}, {6, 6, 0, 48, 120}, {6, 6, 9, 49, 90}}, 0.7},
        {{{0, 47}}, {{0, 4, 0, 45, 110}, {4, 4, 0, 45, 100}, {8, 16, 0, 52, 120}}, 0.8},
        {{{0, 98}}, {{0, 24, 0, 76, 110}, {0, 24, 0, 83, 90}}, 0.9},
    };
    // The bound must match the size of the table, and the fixed "0" in the name gives two digits
    // only up to 9.
    for (int i = 0; i < 8; ++i) {
        SoundStyle s = Sound("Equip/choose0" + std::to_string(i + 1), choose[i].programs, choose[i].notes,
                             choose[i].seconds);
        all.push_back(s);
    }
    return all;
}

}  // namespace music
