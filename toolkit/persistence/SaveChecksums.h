// The checksums kept beside a saved file ("<file>.sum"), so that damage which still reads as a
// valid record (a flipped digit in a count) is told from the record the game wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TAMRIK::PellorToolkit {

/// The sums file lists the CRC-32 of every text the saved file may hold: the text being
/// written and the one it replaces (which the backup then holds). It is written before the
/// file, so whichever of the two a crash leaves in place is listed. Its one line ends with the
/// CRC-32 of the line before it: a damaged sums file is recognised and not trusted.
///
///   crc32 <sum of the new text> [<sum of the previous text>] <sum of the line so far>
class SaveChecksums {
 public:
  /// "<subPath>.sum".
  static std::string SumsPath(const std::string& subPath) { return subPath + ".sum"; }

  /// CRC-32 (the IEEE polynomial, as in zip and PNG): it detects every single-bit flip and
  /// every burst of up to 32 bits.
  static std::uint32_t Crc32(std::string_view text);

  /// The sums file's text for newest and previous (left out when empty or equal to newest),
  /// into out, reusing its storage.
  static void Format(std::string_view newest, std::string_view previous, std::string& out);

  /// The sums listed by a sums file's text. False when the text is not one that Format writes
  /// (a damaged or foreign file); sums is then empty.
  static bool Parse(std::string_view text, std::vector<std::uint32_t>& sums);

  /// Whether text's CRC-32 is one of sums.
  static bool Lists(const std::vector<std::uint32_t>& sums, std::string_view text);
};

}  // namespace TAMRIK::PellorToolkit
