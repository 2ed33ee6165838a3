// qm_asset_gen: turns the frontend folder into the embedded asset table.
//
//   qm_asset_gen <output.cpp> <frontend folder> <entry>...
//
// Every file under the entries (files or folders relative to the frontend folder) becomes one
// Brotli stream under its asset key; every ".js" file adds its SHA-256 script-source policy
// hash to the global list.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/generator/brotli_compress.h"
#include "frontend/generator/frontend_files.h"
#include "frontend/generator/policy_hash_text.h"
#include "frontend/generator/table_source_writer.h"

namespace {

using quillmere::asset_gen::CompressedAsset;
using quillmere::asset_gen::FrontendFile;

void write_if_changed(const std::string& path, const std::string& text) {
  {
    std::ifstream existing(path, std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(existing),
                          std::istreambuf_iterator<char>()};
    if (existing && old == text) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

int generate(const std::string& output, const std::string& root,
             const std::vector<std::string>& entries) {
  const std::vector<FrontendFile> files = quillmere::asset_gen::read_frontend_files(root, entries);
  std::vector<CompressedAsset> assets;
  assets.reserve(files.size());
  std::vector<std::string> hash_texts;
  for (const FrontendFile& file : files) {
    assets.push_back({file.key, quillmere::asset_gen::brotli_compress(file.bytes)});
    if (file.key.ends_with(".js")) {
      hash_texts.push_back(quillmere::asset_gen::sha256_policy_text(file.bytes));
    }
  }
  std::vector<nib::PolicyHash> hashes;
  hashes.reserve(hash_texts.size());
  for (const std::string& text : hash_texts) {
    hashes.push_back({nib::PolicyHashKind::script_source, text});
  }
  write_if_changed(output, quillmere::asset_gen::write_table_source(assets, hashes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: qm_asset_gen <output.cpp> <frontend folder> <entry>...\n";
    return 2;
  }
  try {
    return generate(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "qm_asset_gen: " << error.what() << '\n';
    return 1;
  }
}
