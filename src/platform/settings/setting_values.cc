/*
 * Turns setting texts into numbers, truth values and lists, with nullopt for a bad number or word;
 * a list cannot fail, only come back empty.
 */
#include "platform/settings/setting_values.h"

#include <array>

#include "platform/text.h"

namespace quorvell {

// Leading zeros count towards the ten digits: "0000000030" is 30, but one more zero in front makes
// it nullopt. Signs and blanks are refused too.
std::optional<long> WholeNumberIn(std::string_view text, long least, long most) {
  // Ten digits pass any bound a setting has, and cannot overflow.
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < least || number > most) return std::nullopt;
  return static_cast<long>(number);
}

std::optional<bool> YesOrNo(std::string_view text) {
  constexpr std::array<std::string_view, 4> kYes = {"YES", "TRUE", "ON", "1"};
  constexpr std::array<std::string_view, 4> kNo = {"NO", "FALSE", "OFF", "0"};
  Text upper = UpperCase(text);
  for (std::string_view word : kYes)
    if (upper == word) return true;
  for (std::string_view word : kNo)
    if (upper == word) return false;
  return std::nullopt;
}

std::vector<std::string> ListItems(std::string_view text) {
  std::vector<std::string> items;
  constexpr std::string_view kPartings = ", \t";
  for (std::size_t at = 0; (at = text.find_first_not_of(kPartings, at)) != std::string_view::npos;) {
    // The last item has no parting after it, so the npos from the search is cut down to the text's
    // length.
    std::size_t end = std::min(text.find_first_of(kPartings, at), text.size());
    items.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return items;
}

}  // namespace quorvell
