/*
 * Assembles the program's configuration record from constants: identity, one main window, build
 * locations and icons. Each call builds a fresh record, and fields not set here keep the defaults
 * of the nib types.
 */
#include "config/app_configuration.h"

#include <boost/url/parse.hpp>
#include <stdexcept>

#include "config/product.h"

namespace quillmere {
namespace {

constexpr const char* kMainWindowLabel = "main";
constexpr double kMainWindowWidth = 1200;
constexpr double kMainWindowHeight = 800;
constexpr const char* kDevelopmentAddress = "http://localhost:1420/";
constexpr const char* kFrontendFolder = "../dist";
constexpr const char* kIconFiles[] = {"icons/32x32.png", "icons/128x128.png",
                                      "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

nib::WindowDefinition main_window() {
  nib::WindowDefinition window;  // every field not set here keeps its default
  window.label = kMainWindowLabel;
  window.url = nib::AppPath{"index.html"};
  window.title = product::kName;
  window.width = kMainWindowWidth;
  window.height = kMainWindowHeight;
  return window;
}

// Accepts only an absolute URI, so a constant without a scheme or with a fragment would throw here
// and make make_configuration() fail.
boost::urls::url development_address() {
  auto parsed = boost::urls::parse_absolute_uri(kDevelopmentAddress);
  if (!parsed) {
    throw std::runtime_error(std::string("development address \"") + kDevelopmentAddress +
                             "\" does not parse: " + parsed.error().message());
  }
  // The parse result is a view of the constant's characters; this copies them into a URL that owns
  // its text.
  return boost::urls::url(*parsed);
}

}  // namespace

nib::AppConfiguration make_configuration() {
  nib::AppConfiguration config;

  config.identity.product_name = product::kName;
  config.identity.version = product::kVersion;
  config.identity.identifier = product::kIdentifier;

  config.app.windows.push_back(main_window());

  config.build.dev_url = development_address();
  config.build.frontend_dist = kFrontendFolder;

  // assign() replaces whatever the list held and keeps the array's order.
  config.bundle.icons.assign(std::begin(kIconFiles), std::end(kIconFiles));
  return config;
}

// The view refers to a constant with static storage, so it stays valid for the whole run.
std::string_view identifier() {
  return product::kIdentifier;
}

}  // namespace quillmere
