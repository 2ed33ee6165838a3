#include "config/update_settings.h"

#include <cstdlib>

#include "config/product.h"
#include "config/updates.h"
#include "nib/update/base64.h"
#include "version_strings.h"

namespace quillmere {

nib::update::UpdateIdentity update_identity() {
  nib::update::UpdateIdentity self;
  self.product = product::kIdentifier;
  self.channel = updates::kChannel;
  self.version = product::kVersion;
  self.feed_url = updates::kFeedUrl;
  for (const std::string_view origin : updates::kDownloadOrigins) {
    self.download_origins.emplace_back(origin);
  }
  // The brand file's keys were checked when the build was configured.
  for (const std::string_view key : updates::kPublicKeys) {
    if (auto der = nib::update::base64_decode(key)) {
      self.public_keys.push_back(std::move(*der));
    }
  }
#ifdef QM_UPDATES_ALLOW_LOOPBACK_HTTP
  self.allow_loopback_http = true;
#endif
#ifdef QM_UPDATES_TEST_FEED
  // Test builds: a feed and the one key that signs it, given by the test that publishes it.
  const char* feed = std::getenv(QM_UPDATES_TEST_FEED);        // NOLINT(concurrency-mt-unsafe)
  const char* key = std::getenv(QM_UPDATES_TEST_FEED "_KEY");  // NOLINT(concurrency-mt-unsafe)
  if (feed != nullptr && key != nullptr) {
    self.feed_url = feed;
    self.public_keys.clear();
    if (auto der = nib::update::base64_decode(key)) {
      self.public_keys.push_back(std::move(*der));
    }
  }
#endif
  return self;
}

nib::update::UpdateSettings update_settings(std::string_view hosted_app_url) {
  return {update_identity(), QM_COMPANY_NAME, std::string(hosted_app_url)};
}

}  // namespace quillmere
