// Small archives that make an archive library spend far more memory or time
// than their size suggests, built byte by byte for the tests of the bounds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvell::testing {

// A 7z whose LZMA-packed header lists `files` empty files and nothing else:
// a few kilobytes that a reader holds a record of each file for.
std::string SevenZipHeaderBomb(std::uint64_t files);

// A tar.xz of a member of `zero_bytes` zeros, then a FILE_ID.DIZ holding
// `diz`, compressed fast and then declared to need a dictionary of
// `dictionary_bytes` (rounded up to a size xz can declare): a reader
// allocates what the header declares and fills it as it decodes.
std::string XzTarWithDictionary(std::uint64_t zero_bytes, std::string_view diz,
                                std::uint64_t dictionary_bytes);

// A tar.bz2 of one member declared 8 GB long whose data is zeros: the
// header in a bzip2 stream of its own, then `streams` bzip2 streams of
// 40 MB of zeros each, concatenated (each about 50 bytes). A reader spends
// seconds on each few kilobytes.
std::string Bzip2TarOfZeros(int streams);

// The CRC-32 of zip, gzip and 7z.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace quorvell::testing
