/*
 * Plain records that hold an application's settings as typed values, with no parsing or checking
 * of their own. AppConfiguration is the root: it gathers the other records by value and keeps the
 * per-service settings in a map. Optional fields let a reader tell an unset value from an empty
 * one, while the rest start from the defaults written here or from an empty value.
 */
#pragma once

#include <boost/url/url.hpp>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "nib/core/window_definition.h"

namespace nib {

// The whole compiled-in configuration of an application: five groups, every value fixed when
// the program is built. The framework owns it once the application runs and only reads it.

struct IdentityConfig {
  std::optional<std::string> schema;
  std::string product_name;
  std::optional<std::string> main_binary_name;
  std::string version;
  std::string identifier;
};

// With a single enumerator, SecurityConfig::pattern has no other named choice.
enum class MessagePattern { brownfield };

struct AssetProtocolConfig {
  bool enable = false;
  std::vector<std::string> scope;
};

struct SecurityConfig {
  std::optional<std::string> csp;
  // Independent of csp: nothing here copies one to the other, so a reader must handle each being
  // unset.
  std::optional<std::string> dev_csp;
  bool freeze_prototype = false;
  bool dangerous_disable_asset_csp_modification = false;
  AssetProtocolConfig asset_protocol;
  MessagePattern pattern = MessagePattern::brownfield;
  std::vector<std::string> capabilities;
  // The map holds one value per name and compares names by case, so "X-A" and "x-a" are two
  // entries.
  std::optional<std::map<std::string, std::string>> headers;
};

struct AppSettings {
  std::vector<WindowDefinition> windows;
  SecurityConfig security;
  std::optional<std::string> tray_icon;
  bool with_global_api = false;  // publish the page interface as a global object
  bool macos_private_api = false;
  bool enable_gtk_app_id = false;
};

struct BuildConfig {
  boost::urls::url dev_url;
  std::filesystem::path frontend_dist;
  std::optional<std::string> runner;
  std::optional<std::string> before_dev_command;
  std::optional<std::string> before_build_command;
  std::optional<std::string> before_bundle_command;
  // Unset and an empty list are different states here, unlike in the plain vectors of
  // BundleConfig.
  std::optional<std::vector<std::string>> features;
  bool remove_unused_commands = false;
};

enum class WebviewInstallMode {
  download_bootstrapper,
  embed_bootstrapper,
  offline_installer,
  fixed_runtime,
  skip
};

struct WindowsBundleConfig {
  WebviewInstallMode webview_install_mode = WebviewInstallMode::download_bootstrapper;
  bool webview_install_silent = true;
  bool allow_downgrades = true;
  std::optional<std::string> digest_algorithm;
  std::optional<std::string> certificate_thumbprint;
  std::optional<std::string> timestamp_url;
  bool tsp = false;
  std::optional<std::string> sign_command;
};

struct BundleConfig {
  bool active = true;
  std::string targets = "all";
  std::vector<std::string> icons;
  bool create_updater_artifacts = false;
  std::optional<std::string> publisher, homepage, copyright, license, license_file, category,
      short_description, long_description;
  std::vector<std::string> resources, external_bin, file_associations;
  bool use_local_tools_dir = false;
  WindowsBundleConfig windows;
};

// An aggregate, so the member order is also the order of its initialisers; moving or inserting a
// member affects code that builds one by position.
struct AppConfiguration {
  IdentityConfig identity;
  AppSettings app;
  BuildConfig build;
  BundleConfig bundle;
  // The values stay JSON, so a setting of the wrong type shows up when it is read, not when this
  // record is filled.
  std::map<std::string, nlohmann::json> plugins;  // per-service settings, by service name
};

}  // namespace nib
