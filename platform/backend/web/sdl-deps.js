// SDL2 built from Debian's sources (not emscripten's port) calls these runtime helpers from
// its JavaScript; the link pulls them in through this one library function.
mergeInto(LibraryManager.library, {
  cadence_sdl_runtime_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  cadence_sdl_runtime_deps: function () {},
});
