#pragma once
// The browser build's window for the page's own tests: the scene shown, where a widget is on the
// screen (in the page's CSS pixels), what a label says, where a map object stands, a record field.
namespace mk {

class Engine;
class SdlFrontEnd;

void InstallWebProbe(Engine& engine, SdlFrontEnd& frontEnd);

}  // namespace mk
