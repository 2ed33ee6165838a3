// Runs the program's update checks on a feed file, for the publisher's tests:
//   update_feed_probe FEED INSTALLER PRODUCT CHANNEL VERSION FEED_URL KIND KEY_DER...
// (KIND the package kind of the program checking) prints the feed's verdict and, when it offers a
// release, the installer's; exit 0 when both pass, 1 otherwise.
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "nib/update/feed_check.h"
#include "nib/update/openssl_crypto.h"

namespace {

std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9) {
    std::cerr << "usage: update_feed_probe FEED INSTALLER PRODUCT CHANNEL VERSION FEED_URL KIND "
                 "KEY...\n";
    return 2;
  }
  using namespace nib::update;
  const auto feed = read_file(argv[1]);
  UpdateIdentity self;
  self.product = argv[3];
  self.channel = argv[4];
  self.version = argv[5];
  self.feed_url = argv[6];
  self.package_kind = argv[7];
  for (int i = 8; i < argc; ++i) {
    self.public_keys.push_back(read_file(argv[i]));
  }
  const OpensslCrypto crypto;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const FeedCheck check = check_feed(std::string(feed.begin(), feed.end()), self, UpdateState{},
                                     now, CheckStart::user, crypto);
  std::cout << feed_verdict_text(check.verdict) << "\n";
  if (check.verdict != FeedVerdict::offered) {
    return 1;
  }
  const auto installer = read_file(argv[2]);
  const DownloadVerdict download =
      check_download(check.release, installer.size(), crypto.sha256(installer));
  std::cout << download_verdict_text(download) << "\n";
  return download == DownloadVerdict::verified ? 0 : 1;
}
