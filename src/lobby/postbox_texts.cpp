/*
 * Turns gift text and coupon answers from the server into typed entries. Both parsers drop a
 * malformed entry and keep the rest, and both rely on Amount to accept a count. A coupon answer
 * that is not a JSON object gives no verdict at all, which differs from a refusal.
 */
#include "lobby/postbox_texts.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace mk {
namespace {

// A whole number 0..INT32_MAX written with digits only.
std::optional<int32_t> Amount(std::string_view text) {
  // from_chars would take a leading minus for a signed type, so "-5" is turned away here.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12a" stops before the end and 2147483648 is out of range; both are refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::vector<GiftEntry> ParseGiftEntries(std::string_view text) {
  std::vector<GiftEntry> out;
  size_t start = 0;
  // An empty text or a closing '!' gives one empty entry, skipped below; start then passes the
  // size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('!', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    const size_t bar = entry.find('_');
    const std::string_view code = entry.substr(0, bar);
    // A code containing NICK needs no amount and gets 0. So "A_5!NICK!B_x" yields A with 5 and
    // NICK with 0, while B is dropped for its bad amount.
    if (code.find("NICK") != std::string_view::npos) {
      out.push_back({std::string(code), 0});
      continue;
    }
    if (bar == std::string_view::npos) continue;
    if (auto amount = Amount(entry.substr(bar + 1))) out.push_back({std::string(code), *amount});
  }
  return out;
}

std::optional<CouponVerdict> ParseCouponResult(std::string_view json) {
  // With exceptions turned off, broken JSON comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  // Text as the server writes it; a plain number is taken too.
  const auto text = [](const nlohmann::json& o, const char* key) -> std::string {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
  };
  CouponVerdict v;
  v.success = text(j, "result") == "1";
  if (!v.success) {
    v.errorMsg = text(j, "error_msg");
    return v;
  }
  auto items = j.find("items");
  if (items == j.end() || !items->is_array()) return v;
  for (const auto& item : *items) {
    if (!item.is_object()) continue;
    std::string code = text(item, "item_code");
    std::string countText = text(item, "item_count");
    auto count = Amount(countText);
    if (code.empty() || !count) continue;
    v.items.push_back({std::move(code), *count, std::move(countText)});
  }
  return v;
}

}  // namespace mk
