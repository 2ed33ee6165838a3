/*
 * Loads the files named by the entries whole into memory and returns them sorted by asset key.
 * Single files and files found by walking a folder both pass through add_file(), so their keys are
 * formed alike.
 */
#include "frontend/generator/frontend_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quillmere::asset_gen {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open frontend file " + file.string());
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read frontend file " + file.string());
  return bytes;
}

// Works on the path text alone: root `dist` and file `dist/assets/app.js` give `/assets/app.js`.
// generic_string() keeps the separators as "/" on Windows too.
std::string asset_key(const fs::path& root, const fs::path& file) {
  return "/" + file.lexically_relative(root).generic_string();
}

void add_file(const fs::path& root, const fs::path& file, std::vector<FrontendFile>& files) {
  files.push_back({asset_key(root, file), read_bytes(file)});
}

}  // namespace

std::vector<FrontendFile> read_frontend_files(const fs::path& root,
                                              std::span<const std::string> entries) {
  std::vector<FrontendFile> files;
  for (const std::string& entry : entries) {
    const fs::path path = root / entry;
    // A path that does not exist fails both tests and ends in the throw below.
    if (fs::is_regular_file(path)) {
      add_file(root, path, files);
    } else if (fs::is_directory(path)) {
      for (const fs::directory_entry& item : fs::recursive_directory_iterator(path)) {
        // The walk also yields the subfolders themselves, which are skipped here; an empty folder
        // therefore adds nothing.
        if (item.is_regular_file()) add_file(root, item.path(), files);
      }
    } else {
      throw std::runtime_error("frontend entry is neither a file nor a folder: " + path.string());
    }
  }
  // Directory iteration has no specified order, so sorting keeps the result independent of the
  // file system.
  std::sort(files.begin(), files.end(),
            [](const FrontendFile& a, const FrontendFile& b) { return a.key < b.key; });
  return files;
}

}  // namespace quillmere::asset_gen
