#pragma once
// The browser build's bridge to its page (web/index.html): the page's text field feeds the game's
// text entries, the saves go out and come in as the desktop tools' JSON, and the page's own tests
// ask where things are (the scene shown, a widget's place on the screen in CSS pixels, a label's
// text, a map object's position, the character's level).
namespace mk {

class Engine;
class SdlFrontEnd;
class World;

// A save the page was given to import (kept in the data folder until the next start) is stored
// before the game reads its records; false when there was one and it was refused.
bool ImportPendingSave(World& world);
void InstallWebBridge(Engine& engine, SdlFrontEnd& frontEnd);

}  // namespace mk
