#pragma once
// Tap tables: each part of a scene declares, in one table, the widgets it answers and how: the
// widget's name (or a numbered family of names), the sound the tap makes and the action it runs.
// At scene start the tables are checked against the scene's layouts, so that a renamed button is
// a LayoutError naming the file and the widget instead of a button that silently does nothing.
//
//   std::span<const Tap<QuestPart>> QuestPart::Taps() {
//     static constexpr Tap<QuestPart> kTaps[] = {
//         {"Sprite Quest Close", SFX::BUTTON_NORMAL, [](QuestPart& q) { q.TogglePanelQuestDO(); }},
//         {Numbered("Sprite Reward ", 1, kQuestCount), kOwnSound,
//          [](QuestPart& q, int32_t n) { q.QuestGetReward(n - 1); }},
//         {Press("Sprite Quest Dim")},  // no action: it only keeps taps from what lies behind
//     };
//     return kTaps;
//   }
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/sound_tags_fwd.h"

namespace mk {

class Scene;

// A row acts on the click of its widget (pressed and released on it) or on the press alone.
enum class TapOn : uint8_t { Click, Press };

// The widget or widgets a row owns.
struct TapName {
  // The exact widget name; for a numbered family, the name before the number ("Sprite Reward ").
  std::string_view name;
  // A family owns the names `name` + first ... `name` + last; a plain row has first > last.
  int32_t first = 1;
  int32_t last = 0;
  TapOn on = TapOn::Click;

  constexpr TapName(const char* exact) : name(exact) {}
  constexpr TapName(std::string_view exact) : name(exact) {}
  constexpr TapName(std::string_view n, int32_t f, int32_t l, TapOn o)
      : name(n), first(f), last(l), on(o) {}

  constexpr bool numbered() const { return first <= last; }
  // Whether `widget` is one of this row's names; a family member's number goes to `number`.
  bool Matches(std::string_view widget, int32_t& number) const;
  // The names this row owns, for messages and checks.
  std::vector<std::string> Names() const;
};

// A row that acts on the press of its widget.
constexpr TapName Press(std::string_view name) { return TapName(name, 1, 0, TapOn::Press); }
// A numbered family: "Sprite Reward 1" ... "Sprite Reward 16" is Numbered("Sprite Reward ", 1, 16).
constexpr TapName Numbered(std::string_view prefix, int32_t first, int32_t last,
                           TapOn on = TapOn::Click) {
  return TapName(prefix, first, last, on);
}

// The sound a row plays before its action: a sound effect, a voice line (TapSound::Voice), or
// kOwnSound: the action plays its own, or none (a tap that may be refused sounds different when
// it is).
struct TapSound {
  enum class Kind : uint8_t { None, Sfx, Voice };
  Kind kind = Kind::None;
  int32_t tag = 0;

  constexpr TapSound() = default;
  constexpr TapSound(SFX_TAG sfx) : kind(Kind::Sfx), tag(static_cast<int32_t>(sfx)) {}
  static constexpr TapSound Voice(VOICE_TAG voice) {
    TapSound s;
    s.kind = Kind::Voice;
    s.tag = static_cast<int32_t>(voice);
    return s;
  }
  constexpr explicit operator bool() const { return kind != Kind::None; }
};
inline constexpr TapSound kOwnSound{};

// One row of a part's table. A row without an action owns a widget that does nothing when
// tapped (a dim that keeps taps from reaching the panel behind it, a tab that switches itself).
template <class Part>
struct Tap {
  TapName widget;
  TapSound sound = kOwnSound;
  void (*act)(Part&) = nullptr;
  void (*actNumbered)(Part&, int32_t number) = nullptr;

  constexpr Tap(TapName w) : widget(w) {}
  constexpr Tap(TapName w, TapSound s, void (*a)(Part&)) : widget(w), sound(s), act(a) {}
  constexpr Tap(TapName w, TapSound s, void (*a)(Part&, int32_t))
      : widget(w), sound(s), actNumbered(a) {}
};

// A part's rows seen without the part's type, with the layout files whose widgets they own.
class TapTable {
 public:
  template <class Part>
  TapTable(Part& part, std::span<const Tap<Part>> rows, std::span<const std::string_view> layouts)
      : part_(&part),
        rows_(rows.data()),
        count_(rows.size()),
        layouts_(layouts),
        name_([](const void* all, size_t i) -> const TapName& {
          return static_cast<const Tap<Part>*>(all)[i].widget;
        }),
        run_([](void* owner, const void* all, size_t i, int32_t number, Scene& scene) {
          const Tap<Part>& row = static_cast<const Tap<Part>*>(all)[i];
          if (row.sound) PlayTapSound(scene, row.sound);
          if (row.act) row.act(*static_cast<Part*>(owner));
          if (row.actNumbered) row.actNumbered(*static_cast<Part*>(owner), number);
        }) {}

  size_t size() const { return count_; }
  const TapName& name(size_t i) const { return name_(rows_, i); }
  std::span<const std::string_view> layouts() const { return layouts_; }
  bool Owns(std::string_view layout) const;

  // The row of `on` that owns `widget` plays its sound and runs its action; false when no row of
  // this table owns it.
  bool Run(TapOn on, std::string_view widget, Scene& scene) const;

 private:
  static void PlayTapSound(Scene& scene, TapSound sound);

  void* part_;
  const void* rows_;
  size_t count_;
  std::span<const std::string_view> layouts_;
  const TapName& (*name_)(const void* rows, size_t i);
  void (*run_)(void* part, const void* rows, size_t i, int32_t number, Scene& scene);
};

// A widget that carries its scene's button dispatcher, and the layout file it comes from.
struct TappableWidget {
  std::string layout;
  std::string name;
};

// The table rows that own `widget`: those of tables that own its layout and match its name.
struct TapOwner {
  size_t table = 0;
  size_t row = 0;
};
std::vector<TapOwner> TapOwners(const TappableWidget& widget, std::span<const TapTable> tables);

// The number written as the last word of a widget name ("Sprite Skill Blue 3" -> 3); false when the
// name does not start with `prefix` followed by a decimal number and nothing else.
bool ParseNumbered(std::string_view name, std::string_view prefix, int32_t& number);

// Throws a LayoutError naming the file and the widget when a tappable widget has no row, rows of
// two tables or two rows for the same event, or when a row owns no tappable widget of its
// table's layouts (every member of a numbered family must exist).
void CheckTapTables(std::span<const TappableWidget> widgets, std::span<const TapTable> tables);

}  // namespace mk
