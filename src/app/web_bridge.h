#pragma once
// The browser build's bridge to its page (web/index.html): the page's text field feeds the game's
// text entries, the saves go out and come in as the desktop tools' JSON, and the page's own tests
// ask where things are (the scene shown, a widget's place on the screen in CSS pixels, a label's
// text, a map object's position, the character's level).
namespace mk {

class Engine;
class SdlFrontEnd;
struct WorldOptions;

// What the page asked for before it restarted the game: a save to import (import.json in the data
// folder) is stored, or the save is exported (export-request) and handed to the page. Both run on
// a World of their own before the game's opens, so nothing the running game holds is replaced.
void RunPendingSaveTransfers(const WorldOptions& options);
void InstallWebBridge(Engine& engine, SdlFrontEnd& frontEnd);

}  // namespace mk
