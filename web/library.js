// What SDL2, built from its own sources rather than as the compiler's port, calls from JavaScript
// without declaring it: pulled in through this one entry.
mergeInto(LibraryManager.library, {
  murkhold_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  murkhold_sdl_helpers: function () {},
});
