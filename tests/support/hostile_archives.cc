#include "support/hostile_archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace quorvell::testing {

namespace {

la_ssize_t Collect(struct archive*, void* data, const void* buffer, size_t size) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
  return static_cast<la_ssize_t>(size);
}

void Check(struct archive* archive, int status, const char* what) {
  if (status < ARCHIVE_WARN)
    throw std::runtime_error(std::string(what) + ": " + archive_error_string(archive));
}

struct WriterFree {
  void operator()(struct archive* archive) const { archive_write_free(archive); }
};

enum class Filter { kLzmaAlone, kBzip2 };

// `bytes` through one of libarchive's compression filters, as a file of its
// own (the raw format adds nothing around the data).
std::string Compressed(std::string_view bytes, Filter filter) {
  std::unique_ptr<struct archive, WriterFree> archive(archive_write_new());
  Check(archive.get(), archive_write_set_format_raw(archive.get()), "raw");
  switch (filter) {
    case Filter::kLzmaAlone:
      Check(archive.get(), archive_write_add_filter_lzma(archive.get()), "lzma");
      break;
    case Filter::kBzip2:
      Check(archive.get(), archive_write_add_filter_bzip2(archive.get()), "bzip2");
      break;
  }
  archive_write_set_bytes_in_last_block(archive.get(), 1);
  std::string out;
  Check(archive.get(), archive_write_open(archive.get(), &out, nullptr, Collect, nullptr), "open");
  struct archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, "data");
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  int status = archive_write_header(archive.get(), entry);
  archive_entry_free(entry);
  Check(archive.get(), status, "header");
  if (!bytes.empty() && archive_write_data(archive.get(), bytes.data(), bytes.size()) < 0)
    Check(archive.get(), ARCHIVE_FATAL, "data");
  Check(archive.get(), archive_write_close(archive.get()), "close");
  return out;
}

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A number as 7z writes one: the leading one bits of the first byte count
// the bytes that follow, which hold the low part, least significant first.
void Put7zNumber(std::string& out, std::uint64_t value) {
  for (int extra = 0; extra < 8; ++extra) {
    int high_bits = 7 - extra;
    if (value >> (8 * extra) < (std::uint64_t{1} << high_bits)) {
      auto mask = static_cast<unsigned char>(0xff00 >> extra);
      out.push_back(static_cast<char>(mask | (value >> (8 * extra))));
      PutLittleEndian(out, value, extra);
      return;
    }
  }
  out.push_back(static_cast<char>(0xff));
  PutLittleEndian(out, value, 8);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      made[i] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

std::string SevenZipHeaderBomb(std::uint64_t files) {
  constexpr char kHeader = 0x01, kFilesInfo = 0x05, kEmptyStream = 0x0e, kEmptyFile = 0x0f,
                 kEnd = 0x00;
  // Every file an empty stream, and every empty stream a file: no data, no
  // names, only the flags.
  std::string header{kHeader, kFilesInfo};
  Put7zNumber(header, files);
  std::uint64_t flag_bytes = (files + 7) / 8;
  for (char property : {kEmptyStream, kEmptyFile}) {
    header.push_back(property);
    Put7zNumber(header, flag_bytes);
    header.append(flag_bytes, '\xff');
  }
  header += {kEnd, kEnd};

  // The .lzma file's 13-byte header gives the coder's 5 property bytes;
  // what follows is the raw stream a 7z folder holds.
  std::string alone = Compressed(header, Filter::kLzmaAlone);
  std::string properties = alone.substr(0, 5);
  std::string packed = alone.substr(13);

  constexpr char kEncodedHeader = 0x17, kPackInfo = 0x06, kSize = 0x09, kUnPackInfo = 0x07,
                 kFolder = 0x0b, kCodersUnPackSize = 0x0c;
  std::string next{kEncodedHeader, kPackInfo};
  Put7zNumber(next, 0);  // the packed header starts right after the signature header
  Put7zNumber(next, 1);
  next.push_back(kSize);
  Put7zNumber(next, packed.size());
  next.push_back(kEnd);
  next.push_back(kUnPackInfo);
  next.push_back(kFolder);
  Put7zNumber(next, 1);
  next.push_back(0);  // not external
  Put7zNumber(next, 1);  // one coder: LZMA (03 01 01) with its properties
  next += std::string{0x23, 0x03, 0x01, 0x01};
  Put7zNumber(next, properties.size());
  next += properties;
  next.push_back(kCodersUnPackSize);
  Put7zNumber(next, header.size());
  next += {kEnd, kEnd};

  std::string start;
  PutLittleEndian(start, packed.size(), 8);
  PutLittleEndian(start, next.size(), 8);
  PutLittleEndian(start, Crc32(next), 4);
  std::string archive = "7z\xbc\xaf\x27\x1c";
  archive += {0x00, 0x04};
  PutLittleEndian(archive, Crc32(start), 4);
  return archive + start + packed + next;
}

std::string XzTarWithDictionary(std::uint64_t zero_bytes, std::string_view diz,
                                std::uint64_t dictionary_bytes) {
  std::unique_ptr<struct archive, WriterFree> archive(archive_write_new());
  Check(archive.get(), archive_write_set_format_pax_restricted(archive.get()), "tar");
  Check(archive.get(), archive_write_add_filter_xz(archive.get()), "xz");
  Check(archive.get(), archive_write_set_options(archive.get(), "xz:compression-level=0"), "level");
  archive_write_set_bytes_in_last_block(archive.get(), 1);
  std::string xz;
  Check(archive.get(), archive_write_open(archive.get(), &xz, nullptr, Collect, nullptr), "open");
  const std::string zeros(1 << 20, '\0');
  for (auto [name, size] : {std::pair<const char*, std::uint64_t>{"ZEROS.BIN", zero_bytes},
                            {"FILE_ID.DIZ", diz.size()}}) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    int status = archive_write_header(archive.get(), entry);
    archive_entry_free(entry);
    Check(archive.get(), status, "header");
    if (name == std::string_view("FILE_ID.DIZ")) {
      if (archive_write_data(archive.get(), diz.data(), diz.size()) < 0)
        Check(archive.get(), ARCHIVE_FATAL, "data");
      continue;
    }
    for (std::uint64_t left = size; left > 0;) {
      std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
      if (archive_write_data(archive.get(), zeros.data(), piece) < 0)
        Check(archive.get(), ARCHIVE_FATAL, "data");
      left -= piece;
    }
  }
  Check(archive.get(), archive_write_close(archive.get()), "close");

  // The first block's header follows the 12-byte stream header: its size
  // byte, its flags, then (with no sizes given) the LZMA2 filter: id 0x21,
  // one property byte, the dictionary size; padding; its CRC-32.
  std::size_t block = 12;
  std::size_t header_size = (static_cast<unsigned char>(xz.at(block)) + 1) * 4;
  if (xz.compare(block + 2, 2, "\x21\x01") != 0)
    throw std::runtime_error("xz: an unexpected block header");
  int code = 0;
  while (code < 40 && ((std::uint64_t{2} | (code & 1)) << (code / 2 + 11)) < dictionary_bytes)
    ++code;
  xz[block + 4] = static_cast<char>(code);
  std::string crc;
  PutLittleEndian(crc, Crc32(std::string_view(xz).substr(block, header_size - 4)), 4);
  xz.replace(block + header_size - 4, 4, crc);
  return xz;
}

std::string Bzip2TarOfZeros(int streams) {
  // A ustar header by hand: libarchive's writer would pad the member out.
  std::string header(512, '\0');
  auto put = [&](std::size_t at, std::string_view text) { header.replace(at, text.size(), text); };
  put(0, "DATA.BIN");
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  put(124, "77777777777");  // 8 GB less one byte, the most 11 octal digits hold
  put(136, "14210560000");
  put(156, "0");
  put(257, "ustar");
  put(263, "00");
  put(148, "        ");
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  char checksum[8];
  std::snprintf(checksum, sizeof checksum, "%06o", sum);
  put(148, std::string_view(checksum, 7));
  std::string zeros = Compressed(std::string(40 << 20, '\0'), Filter::kBzip2);
  std::string out = Compressed(header, Filter::kBzip2);
  out.reserve(out.size() + zeros.size() * static_cast<std::size_t>(streams));
  for (int i = 0; i < streams; ++i) out += zeros;
  return out;
}

}  // namespace quorvell::testing
