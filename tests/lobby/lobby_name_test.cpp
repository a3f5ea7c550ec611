// The character name typed on the on-screen keyboard: what the filter keeps and which lengths pass.
#include "engine/input/text_entry.h"
#include "engine/ui/widgets.h"
#include "lobby_fixture.h"
#include "records/char_name.h"

namespace mk::lobbytest {
namespace {

// The counts are characters, not bytes: the three syllables of 용사님 take nine bytes in UTF-8 but
// count as 3.
TEST(CharName, TheFilterKeepsLettersDigitsAndHangulSyllables) {
  struct Case {
    const char* typed;
    const char* kept;
    size_t chars;
  };
  const Case cases[] = {
      {"a b c", "abc", 3},
      {"  Ada\tLove 42 ", "AdaLove42", 9},
      {"a!b@c#-_.", "abc", 3},
      {"용사님", "용사님", 3},
      {"ㄱㅏ가", "가", 1},   // lone jamo are not syllables
      {"émile", "mile", 4},  // letters beyond ASCII go
      {"ab\xff\xfe"
       "c",
       "abc", 3},           // broken bytes go
      {"\xe1\x84", "", 0},  // a cut sequence too
      {"힣", "힣", 1},      // the last syllable
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterCharName(c.typed), c.kept) << c.typed;
    EXPECT_EQ(CharCount(FilterCharName(c.typed)), c.chars) << c.typed;
  }
}

TEST(TextEntry, BackspaceRemovesAWholeCharacterAndOnlyAnOpenEntryTakesInput) {
  TextEntry entry;
  entry.Append("ignored");
  EXPECT_EQ(entry.text(), "");
  entry.Open({.prefill = "가a"});
  // The prefill counts as typed text, so the first Backspace takes the one-byte letter and the
  // second the three-byte syllable. Removing single bytes would leave a cut sequence behind.
  entry.Backspace();
  EXPECT_EQ(entry.text(), "가");
  entry.Backspace();
  EXPECT_EQ(entry.text(), "");
  entry.Append("x\ny");  // one line
  EXPECT_EQ(entry.text(), "xy");
  entry.Finish();
  EXPECT_TRUE(entry.done());
  entry.Append("z");
  EXPECT_EQ(entry.text(), "xy");
  entry.Close();
  EXPECT_EQ(entry.status(), TextEntryStatus::Closed);
}

// The filter runs before the length is judged, and the length is judged only on OK. So "!a@b#",
// five characters as typed, is refused because two are left, and thirteen letters are shown whole
// before they are refused.
TEST_F(LobbyTest, ATypedNameIsFilteredAndMustBeThreeToTwelveCharacters) {
  struct Case {
    const char* typed;
    const char* shown;
    bool refused;
  };
  const Case cases[] = {
      {"a b c", "abc", false},
      {"용사님", "용사님", false},
      {"ab", "ab", true},
      {"abcdefghijklm", "abcdefghijklm", true},  // 13
      {"abcdefghijkl", "abcdefghijkl", false},   // 12
      {"!a@b#", "ab", true},
  };
  Launch();
  ui().TogglePanelCharName(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The toast of a refused case would otherwise still be up when an accepted one expects none.
    ui().TogglePanelToast(false, "", 0);
    h().Tap("Sprite CharName Frame");
    // From the second case on, the prefill is the name the case before left in the label.
    EXPECT_EQ(h().engine().textEntry().request().prefill, ui().lblCharNameNow->text);
    EXPECT_EQ(h().engine().textEntry().request().placeholder, Text("SceneLobbyUI_nameHolder"));
    h().Type(c.typed);
    EXPECT_EQ(h().LabelText("Label CharNameNow"), c.shown);
    h().Tap("Sprite CharName OK");
    EXPECT_EQ(Toast(), c.refused ? Text("SceneLobbyUI_LongOrShortName") : "");
  }
}

TEST_F(LobbyTest, AnEntryGivenUpKeepsTheNameItHad) {
  Launch();
  ui().TogglePanelCharName(true);
  h().Tap("Sprite CharName Frame");
  h().Type("Hero");
  h().Tap("Sprite CharName Frame");
  // Appending straight to the entry leaves it open, so the label can be seen following it: the
  // prefill Hero plus zz gives Herozz one frame later.
  h().engine().textEntry().Append("zz");
  h().Frames(1);
  EXPECT_EQ(h().LabelText("Label CharNameNow"), "Herozz");  // shown while typed
  h().engine().textEntry().Cancel();
  h().Frames(1);
  EXPECT_EQ(h().LabelText("Label CharNameNow"), "Hero");
  // With no entry open the harness reports typing as an error, where TextEntry itself drops it
  // silently.
  EXPECT_THROW(h().Type("late"), HarnessError);
}

}  // namespace
}  // namespace mk::lobbytest
