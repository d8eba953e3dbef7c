/*
 * Parses and prints four-part versions, and looks up the version note in an ELF file.
 * ReadVersionNote checks the ELF header, goes through the program headers and then the section
 * headers, and hands the note areas to FindNote until one yields a version. All reads go through
 * ReadAt, so a range past the end of the file counts as no note found.
 */
#include "update/common/FileVersion.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "core/FormatSettings.h"

namespace korvant {

TFileVersion TFileVersion::Create(std::string_view aVersion) {
  TFileVersion v;
  v.Update(aVersion);
  return v;
}

std::string TFileVersion::AsString() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Release) + "." +
         std::to_string(Build);
}

void TFileVersion::Update(std::string_view aVersion) {
  Clear();
  std::int32_t* parts[4] = {&Major, &Minor, &Release, &Build};
  int index = 0;
  std::size_t pos = 0;
  while (pos <= aVersion.size() && index < 4) {
    // The last piece ends where the text ends. "1..x.7" gives "1", an empty piece that is dropped,
    // "x" and "7", so the version becomes 1.0.7.0.
    const std::size_t dot = std::min(aVersion.find('.', pos), aVersion.size());
    const std::string_view piece = aVersion.substr(pos, dot - pos);
    if (!piece.empty()) {
      // A number outside the int32 range gives 0 instead of being cut to its low bits.
      const auto n = TryStrToInt(piece);
      *parts[index++] = n && *n >= INT32_MIN && *n <= INT32_MAX ? static_cast<std::int32_t>(*n) : 0;
    }
    pos = dot + 1;
  }
}

namespace {

// Reads exactly `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::uint64_t offset, void* target, std::size_t size) {
  // An earlier short read leaves the fail bit set, and seekg would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(target), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

std::uint32_t Le32(const unsigned char* p) {
  // The top byte is widened to unsigned first, because shifting it as an int could reach the sign
  // bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Walks the notes of one note area; every size is checked against the area.
std::optional<TFileVersion> FindNote(std::ifstream& in, std::uint64_t offset, std::uint64_t size) {
  if (size > (std::uint64_t{1} << 24)) return std::nullopt;  // no note area is this large
  std::vector<unsigned char> area(static_cast<std::size_t>(size));
  if (!ReadAt(in, offset, area.data(), area.size())) return std::nullopt;
  std::size_t pos = 0;
  const auto align4 = [](std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; };
  while (pos + 12 <= area.size()) {
    const std::uint64_t nameSize = Le32(&area[pos]);
    const std::uint64_t descSize = Le32(&area[pos + 4]);
    const std::uint32_t type = Le32(&area[pos + 8]);
    const std::uint64_t nameAt = pos + 12;
    const std::uint64_t descAt = nameAt + align4(nameSize);
    // The sums are 64-bit, so two 32-bit sizes cannot wrap past this check. A note that overruns
    // gives up this area only; the caller goes on to the next.
    if (descAt + descSize > area.size()) return std::nullopt;
    if (type == cVersionNoteType && nameSize == 8 && descSize == 16 &&
        std::memcmp(&area[nameAt], "KORVANT", 8) == 0) {
      const unsigned char* d = &area[descAt];
      return TFileVersion{static_cast<std::int32_t>(Le32(d)), static_cast<std::int32_t>(Le32(d + 4)),
                          static_cast<std::int32_t>(Le32(d + 8)), static_cast<std::int32_t>(Le32(d + 12))};
    }
    // Name and data are both padded to four bytes: a note with an 8-byte name and 16 data bytes at
    // 0 has its data at 20 and its successor at 36.
    pos = static_cast<std::size_t>(descAt + align4(descSize));
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFileVersion> ReadVersionNote(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::nullopt;
  Elf64_Ehdr header{};
  if (!ReadAt(in, 0, &header, sizeof header)) return std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;
  // The loaded note segments first, then the note sections (a file without segments).
  if (header.e_phentsize == sizeof(Elf64_Phdr)) {
    for (unsigned i = 0; i < header.e_phnum; ++i) {
      Elf64_Phdr ph{};
      if (!ReadAt(in, header.e_phoff + std::uint64_t{i} * sizeof ph, &ph, sizeof ph)) return std::nullopt;
      if (ph.p_type == PT_NOTE)
        if (auto v = FindNote(in, ph.p_offset, ph.p_filesz)) return v;
    }
  }
  // Also reached when the file has segments but none of them held the note.
  if (header.e_shentsize == sizeof(Elf64_Shdr)) {
    for (unsigned i = 0; i < header.e_shnum; ++i) {
      Elf64_Shdr sh{};
      if (!ReadAt(in, header.e_shoff + std::uint64_t{i} * sizeof sh, &sh, sizeof sh)) return std::nullopt;
      if (sh.sh_type == SHT_NOTE)
        if (auto v = FindNote(in, sh.sh_offset, sh.sh_size)) return v;
    }
  }
  return std::nullopt;
}

}  // namespace korvant
