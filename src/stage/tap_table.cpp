/*
 * Finds the table row that answers a tap and runs it, and checks the tables against the layouts'
 * widgets. TapName::Matches decides ownership both for Run and for TapOwners, so the check and the
 * live tap agree on names. Run compares only the event and the name; whether a table covers a
 * layout is answered separately by Owns. CheckTapTables goes from widgets to rows and then from
 * rows to widgets, throwing at the first mismatch.
 */
#include "stage/tap_table.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/layout.h"
#include "records/sound_tags.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

std::string OnText(TapOn on) { return on == TapOn::Press ? "press" : "click"; }

// Builds the file part of an error message: "a.json" and "b.json" become "a.json or b.json", and
// no layouts give an empty string.
std::string Joined(std::span<const std::string_view> layouts) {
  std::string out;
  for (std::string_view l : layouts) out += (out.empty() ? "" : " or ") + std::string(l);
  return out;
}

}  // namespace

// The end check refuses trailing text such as "3b", and ec refuses a missing number or one too
// large for int32_t. Leading zeros and a minus sign do pass here, so callers that care must test
// for them. `number` is written only on success.
bool ParseNumbered(std::string_view name, std::string_view prefix, int32_t& number) {
  if (!name.starts_with(prefix)) return false;
  const std::string_view rest = name.substr(prefix.size());
  if (rest.empty()) return false;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec != std::errc() || end != rest.data() + rest.size()) return false;
  number = value;
  return true;
}

bool TapName::Matches(std::string_view widget, int32_t& number) const {
  // A plain row sets the number to 0 even when the name differs; a family writes it only on a
  // match.
  if (!numbered()) {
    number = 0;
    return widget == name;
  }
  int32_t n = 0;
  // Written plainly: "Sprite Reward 3", never "Sprite Reward 03".
  if (!ParseNumbered(widget, name, n) || n < first || n > last) return false;
  // "03" parses to 3 and passes the range test, so the tail is compared with "3", the one spelling
  // that Names() produces.
  if (widget.substr(name.size()) != std::to_string(n)) return false;
  number = n;
  return true;
}

std::vector<std::string> TapName::Names() const {
  if (!numbered()) return {std::string(name)};
  std::vector<std::string> names;
  for (int32_t n = first; n <= last; ++n) names.push_back(std::string(name) + std::to_string(n));
  return names;
}

bool TapTable::Owns(std::string_view layout) const {
  return std::find(layouts_.begin(), layouts_.end(), layout) != layouts_.end();
}

// Rows are tried in table order and the first match ends the search, so one tap runs at most one
// row. A row with neither sound nor action still returns true, which marks the tap as answered.
bool TapTable::Run(TapOn on, std::string_view widget, Scene& scene) const {
  for (size_t i = 0; i < count_; ++i) {
    const TapName& n = name(i);
    int32_t number = 0;
    if (n.on != on || !n.Matches(widget, number)) continue;
    run_(part_, rows_, i, number, scene);
    return true;
  }
  return false;
}

// The tag is stored as a plain integer, so `kind` must decide which enumeration it is cast back
// to.
void TapTable::PlayTapSound(Scene& scene, TapSound sound) {
  ScenePlaySFX& players = ScenePlaySFX::Of(scene);
  if (sound.kind == TapSound::Kind::Sfx) players.Play_SFX(static_cast<SFX_TAG>(sound.tag));
  if (sound.kind == TapSound::Kind::Voice) players.Play_VOICE(static_cast<VOICE_TAG>(sound.tag));
}

// Gathers every matching row instead of stopping at the first, so that duplicates come to light.
// The event is not compared, so a click row and a press row for the same widget are both returned.
std::vector<TapOwner> TapOwners(const TappableWidget& widget, std::span<const TapTable> tables) {
  std::vector<TapOwner> owners;
  for (size_t t = 0; t < tables.size(); ++t) {
    if (!tables[t].Owns(widget.layout)) continue;
    for (size_t r = 0; r < tables[t].size(); ++r) {
      int32_t number = 0;
      if (tables[t].name(r).Matches(widget.name, number)) owners.push_back({t, r});
    }
  }
  return owners;
}

void CheckTapTables(std::span<const TappableWidget> widgets, std::span<const TapTable> tables) {
  for (const TappableWidget& w : widgets) {
    const std::vector<TapOwner> owners = TapOwners(w, tables);
    if (owners.empty())
      throw LayoutError(w.layout, w.name,
                        "is tappable, but no tap table of its layout has a row for it");
    for (size_t i = 1; i < owners.size(); ++i) {
      const TapOwner& a = owners[0];
      const TapOwner& b = owners[i];
      const TapName& first = tables[a.table].name(a.row);
      const TapName& other = tables[b.table].name(b.row);
      // Tables are compared before events, so rows in two tables are refused even when one acts on
      // the press and the other on the click.
      if (a.table != b.table)
        throw LayoutError(w.layout, w.name,
                          "has rows in two tap tables (\"" + std::string(first.name) + "\" and \"" +
                              std::string(other.name) + "\")");
      // A click row and a press row may share a widget within one table. A row repeating the first
      // one's event would never run, because Run stops at the earlier row.
      if (first.on == other.on)
        throw LayoutError(w.layout, w.name, "has two rows for its " + OnText(first.on));
    }
  }
  // The reverse pass catches rows left behind by a renamed or removed widget. A family is checked
  // name by name, so a range of 1 to 16 needs sixteen widgets, but each name has to appear in only
  // one of the table's layouts.
  for (const TapTable& table : tables) {
    for (size_t r = 0; r < table.size(); ++r) {
      for (const std::string& name : table.name(r).Names()) {
        const bool found = std::any_of(
            widgets.begin(), widgets.end(),
            [&](const TappableWidget& w) { return w.name == name && table.Owns(w.layout); });
        if (!found)
          throw LayoutError(Joined(table.layouts()), name,
                            "has a row in the tap table, but the layout has no tappable widget "
                            "of that name");
      }
    }
  }
}

}  // namespace mk
