// CRC-32 over the saved texts and the one-line format of the sums file.
#include "toolkit/persistence/SaveChecksums.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace TAMRIK::PellorToolkit {
namespace {

constexpr std::string_view kTag = "crc32";
constexpr std::size_t kHexDigits = 8;

// Entry n is what eight single-bit steps, lowest bit first, make of byte n, so Crc32 needs one
// lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

void AppendHex(std::uint32_t value, std::string& out) {
  char hex[kHexDigits + 1];
  std::snprintf(hex, sizeof hex, "%08x", value);
  out.append(hex, kHexDigits);
}

// Exactly eight lower-case hexadecimal digits, as AppendHex writes them.
bool ReadHex(std::string_view token, std::uint32_t& value) {
  if (token.size() != kHexDigits) return false;
  value = 0;
  for (const char c : token) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    // Eight digits of four bits fill value exactly, so nothing overflows: "0000001f" ends as 1 *
    // 16 + 15 = 31.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return true;
}

}  // namespace

std::uint32_t SaveChecksums::Crc32(std::string_view text) {
  // Starting from all ones makes leading zero bytes change the sum; an empty text gives 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : text) c = kTable[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void SaveChecksums::Format(std::string_view newest, std::string_view previous, std::string& out) {
  out.assign(kTag);
  out.push_back(' ');
  AppendHex(Crc32(newest), out);
  if (!previous.empty() && previous != newest) {
    out.push_back(' ');
    AppendHex(Crc32(previous), out);
  }
  // Taken before the separating space is added, because Parse cuts at the last space and must hash
  // the same bytes.
  const std::uint32_t line = Crc32(out);
  out.push_back(' ');
  AppendHex(line, out);
  out.push_back('\n');
}

bool SaveChecksums::Parse(std::string_view text, std::vector<std::uint32_t>& sums) {
  sums.clear();
  // Format ends with a newline, so a text cut short anywhere fails here or at the check below.
  if (text.empty() || text.back() != '\n') return false;
  text.remove_suffix(1);
  const std::size_t lastSpace = text.rfind(' ');
  std::uint32_t check = 0;
  if (lastSpace == std::string_view::npos || !ReadHex(text.substr(lastSpace + 1), check)) return false;
  const std::string_view line = text.substr(0, lastSpace);
  if (Crc32(line) != check || line.substr(0, kTag.size()) != kTag) return false;
  std::string_view rest = line.substr(kTag.size());
  while (!rest.empty()) {
    std::uint32_t sum = 0;
    // Each round takes nine characters, a space and eight digits: " 0000000a 0000000b" gives 10,
    // then 11. On a bad group the sums already collected are dropped, so a caller never sees a
    // partial list.
    if (rest.front() != ' ' || !ReadHex(rest.substr(1, kHexDigits), sum)) {
      sums.clear();
      return false;
    }
    sums.push_back(sum);
    rest.remove_prefix(std::min(rest.size(), kHexDigits + 1));
  }
  // A tag with a valid check but no sums between them is refused too.
  return !sums.empty();
}

bool SaveChecksums::Lists(const std::vector<std::uint32_t>& sums, std::string_view text) {
  return std::find(sums.begin(), sums.end(), Crc32(text)) != sums.end();
}

}  // namespace TAMRIK::PellorToolkit
