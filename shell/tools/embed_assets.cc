// Build step: turns the page's production build into the executable's asset
// table. Writes asset_blob.bin (every file Brotli-compressed, back to back),
// asset_blob.S (pulls the blob in with .incbin, which keeps compile times flat
// however large the page grows) and asset_table.cc (the perfect-hash table and
// the script hashes).
//
// usage: qen-embed-assets <dist-dir> <out-dir>
#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../src/platform/asset_table.h"

namespace fs = std::filesystem;

namespace {

struct file_entry {
  std::string key;
  std::string data;
  std::string compressed;
  std::uint64_t offset = 0;
};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string brotli(const std::string& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  // Quality 11 costs build time only; the window decompresses at the same speed.
  if (!BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// "'sha256-<base64>'" of the script with CR LF turned into LF.
std::string script_hash(std::string text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalised.push_back(text[i]);
  }
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(normalised.data()), normalised.size());
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = "'sha256-" + std::string(b64) + "'";
  g_free(b64);
  return out;
}

std::string c_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Hash and displace: buckets in decreasing size each get the first
// displacement that puts all their keys on free slots.
bool build_perfect_hash(const std::vector<file_entry>& files, std::vector<std::uint32_t>& displacements,
                        std::vector<int>& slot_of_file) {
  const std::size_t n = files.size();
  const std::size_t buckets = std::max<std::size_t>(1, n);
  std::vector<std::vector<int>> bucket_files(buckets);
  for (std::size_t i = 0; i < n; ++i) bucket_files[qen::asset_hash(files[i].key, 0) % buckets].push_back(int(i));
  std::vector<std::size_t> order(buckets);
  for (std::size_t i = 0; i < buckets; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bucket_files[a].size() > bucket_files[b].size(); });
  std::vector<bool> taken(n, false);
  displacements.assign(buckets, 0);
  slot_of_file.assign(n, -1);
  for (std::size_t b : order) {
    if (bucket_files[b].empty()) continue;
    bool placed = false;
    for (std::uint32_t d = 1; d < 10'000'000 && !placed; ++d) {
      std::vector<std::size_t> slots;
      bool ok = true;
      for (int f : bucket_files[b]) {
        const std::size_t s = qen::asset_hash(files[f].key, d) % n;
        if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
          ok = false;
          break;
        }
        slots.push_back(s);
      }
      if (!ok) continue;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        taken[slots[k]] = true;
        slot_of_file[bucket_files[b][k]] = int(slots[k]);
      }
      displacements[b] = d;
      placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qen-embed-assets <dist-dir> <out-dir>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path out_dir = argv[2];
  fs::create_directories(out_dir);

  std::vector<file_entry> files;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    files.push_back({key, read_file(entry.path())});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  std::vector<std::string> hashes;
  std::uint64_t offset = 0;
  std::ofstream blob(out_dir / "asset_blob.bin", std::ios::binary | std::ios::trunc);
  for (auto& f : files) {
    f.compressed = brotli(f.data);
    f.offset = offset;
    offset += f.compressed.size();
    blob.write(f.compressed.data(), std::streamsize(f.compressed.size()));
    if (f.key.ends_with(".js") || f.key.ends_with(".mjs")) hashes.push_back(script_hash(f.data));
  }
  blob.close();

  std::vector<std::uint32_t> displacements;
  std::vector<int> slot_of_file;
  if (!build_perfect_hash(files, displacements, slot_of_file)) {
    std::cerr << "qen-embed-assets: could not build a perfect hash\n";
    return 1;
  }
  std::vector<int> file_at_slot(files.size(), -1);
  for (std::size_t i = 0; i < files.size(); ++i) file_at_slot[slot_of_file[i]] = int(i);

  std::ofstream asm_out(out_dir / "asset_blob.S", std::ios::trunc);
  asm_out << "  .section .rodata\n  .global qen_asset_blob\n  .balign 16\nqen_asset_blob:\n  .incbin \""
          << (out_dir / "asset_blob.bin").string() << "\"\n  .byte 0\n  .section .note.GNU-stack,\"\",@progbits\n";

  std::ofstream cc(out_dir / "asset_table.cc", std::ios::trunc);
  cc << "// Generated by qen-embed-assets from the page's build. Do not edit.\n"
     << "#include \"platform/asset_table.h\"\n\nextern \"C\" const unsigned char qen_asset_blob[];\n\n"
     << "namespace qen {\nnamespace {\n";
  cc << "const asset_entry slots[] = {\n";
  for (int f : file_at_slot) {
    const auto& e = files[f];
    cc << "  {" << c_string(e.key) << ", " << e.key.size() << ", " << e.offset << "ull, " << e.compressed.size()
       << ", " << e.data.size() << "},\n";
  }
  if (files.empty()) cc << "  {\"\", 0, 0, 0, 0},\n";
  cc << "};\nconst std::uint32_t displacements[] = {";
  for (auto d : displacements) cc << d << ", ";
  if (displacements.empty()) cc << "0";
  cc << "};\nconst char* const script_hashes[] = {";
  for (const auto& h : hashes) cc << c_string(h) << ", ";
  if (hashes.empty()) cc << "nullptr";
  cc << "};\n}  // namespace\n\n"
     << "const asset_table embedded_assets{slots, " << files.size() << ", displacements, " << displacements.size()
     << ", qen_asset_blob, script_hashes, " << hashes.size() << "};\n}  // namespace qen\n";
  std::cout << "qen-embed-assets: " << files.size() << " files, " << offset << " compressed bytes, "
            << hashes.size() << " script hashes\n";
  return 0;
}
