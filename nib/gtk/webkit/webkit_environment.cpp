#include "nib/gtk/webkit/webkit_environment.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "nib/gtk/webkit/browser_arguments.h"
#include "nib/gtk/webkit/rendering_mode.h"
#include "nib/gtk/webkit/webkit_uri_schemes.h"
#include "nib/shell/texts.h"

namespace nib::gtk {
namespace {

constexpr const char* kCookieFile = "cookies.sqlite";
constexpr const char* kPermissionsFile = "permissions";

// The first of the user's locale names that is not the C locale, without its codeset and
// modifier ("de_AT.UTF-8@euro" -> "de_AT"); the engine turns it into "de-AT" for
// navigator.language and Accept-Language. Nothing when only the C locale is set.
std::optional<std::string> user_language() {
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    std::string_view locale(*name);
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
      continue;
    }
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (!locale.empty()) {
      return std::string(locale);
    }
  }
  return std::nullopt;
}

GObjectRef<WebKitWebsiteDataManager> persistent_data_manager(const std::string& folder) {
  auto manager = GObjectRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", folder.c_str(), "base-cache-directory", folder.c_str(), nullptr));
  // Without a persistent store the engine keeps cookies in memory only.
  const std::string cookie_file = (std::filesystem::path(folder) / kCookieFile).string();
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(manager.get()), cookie_file.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return manager;
}

}  // namespace

std::variant<std::unique_ptr<WebkitEnvironment>, std::string> WebkitEnvironment::create(
    const WindowDefinition& definition, std::string_view identifier, PlatformHost& host) {
  GObjectRef<WebKitWebsiteDataManager> manager;
  std::string permissions_file;  // none for a private profile: answers last one run
  if (definition.incognito) {
    manager =
        GObjectRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
  } else {
    const std::string folder =
        (std::filesystem::path(g_get_user_data_dir()) / std::string(identifier)).string();
    // An existing folder is used as it is; a missing one is created with its parents.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
      return texts::data_folder_not_created(folder, g_strerror(errno));
    }
    manager = persistent_data_manager(folder);
    permissions_file = (std::filesystem::path(folder) / kPermissionsFile).string();
  }
  auto permissions = std::make_unique<PermissionPrompts>(std::move(permissions_file));

  const EngineOptions options = engine_options(definition);
  if (options.proxy) {
    WebKitNetworkProxySettings* proxy =
        webkit_network_proxy_settings_new(options.proxy->c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(manager.get(),
                                                           WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    webkit_network_proxy_settings_free(proxy);
  }

  const WebKitHardwareAccelerationPolicy rendering = choose_rendering_mode();
  auto context = GObjectRef<WebKitWebContext>::adopt(
      webkit_web_context_new_with_website_data_manager(manager.get()));
  // One hosted application in one view: the document-browser model sizes the engine's memory
  // caches for a few documents rather than for a tab-switching browser (the default web-browser
  // model), yet unlike the document-viewer model it keeps the HTTP disk cache, so the hosted
  // app's files come from disk after a restart.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  if (auto language = user_language()) {
    const gchar* languages[] = {language->c_str(), nullptr};
    webkit_web_context_set_preferred_languages(context.get(), languages);
  }
  register_uri_schemes(context.get(), host);
  g_signal_connect(
      context.get(), "initialize-notification-permissions",
      G_CALLBACK(+[](WebKitWebContext* web_context, gpointer prompts) {
        static_cast<PermissionPrompts*>(prompts)->initialize_notifications(web_context);
      }),
      permissions.get());

  return std::unique_ptr<WebkitEnvironment>(new WebkitEnvironment(
      std::move(context), rendering, std::move(permissions), std::string(identifier)));
}

}  // namespace nib::gtk
