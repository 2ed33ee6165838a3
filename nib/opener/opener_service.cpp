/*
 * Turns a page's opener commands into requests to the system launcher. handle() picks the method
 * by the command's name; that method reads its arguments, checks them, and either returns a
 * failure text or goes on to the launcher. open_url and open_path share launch() as their last
 * step, while reveal_item_in_dir calls the launcher itself.
 */
#include "nib/opener/opener_service.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "nib/acl/access_messages.h"
#include "nib/opener/file_uri.h"
#include "nib/opener/link_click_script.h"
#include "nib/opener/path_scope.h"
#include "nib/opener/service_messages.h"
#include "nib/opener/url_scope.h"
#include "nib/shell/command_args.h"
#include "nib/text/utf8_path.h"

namespace nib::opener {
namespace {

constexpr std::string_view kServiceName = "opener";
constexpr std::string_view kOpenUrlKey = "plugin:opener|open_url";
constexpr std::string_view kRevealItemKey = "plugin:opener|reveal_item_in_dir";
constexpr std::string_view kOpenPathKey = "plugin:opener|open_path";

// The view borrows the characters of `text`, so the string must outlive every use of the result.
std::optional<std::string_view> as_view(const std::optional<std::string>& text) {
  if (text) {
    return std::string_view(*text);
  }
  return std::nullopt;
}

}  // namespace

OpenerService::OpenerService(SystemLauncher& launcher, OpenerOptions options)
    : launcher_(launcher), options_(options) {}

std::string_view OpenerService::name() const {
  return kServiceName;
}

std::vector<std::string> OpenerService::page_scripts() const {
  // With the option off the list is empty, and the service adds nothing to the pages.
  if (!options_.page_script) {
    return {};
  }
  return {std::string(link_click_script())};
}

CommandResult OpenerService::handle(std::string_view command, const nlohmann::json& args,
                                    const CallContext& context) {
  // The command methods let InvalidArguments escape; it becomes a failed reply here, with the
  // exception's own text. Exceptions of other types pass through to the caller.
  try {
    if (command == "open_url") {
      return open_url(args, context);
    }
    if (command == "reveal_item_in_dir") {
      return reveal_item_in_dir(args);
    }
    if (command == "open_path") {
      return open_path(args, context);
    }
  } catch (const InvalidArguments& error) {
    return CommandResult::failure(error.what());
  }
  // An unknown command is reported under its full key: "close" gives "plugin:opener|close".
  std::string key = "plugin:";
  key.append(kServiceName).append("|").append(command);
  return CommandResult::failure(acl::command_not_found_text(key));
}

CommandResult OpenerService::open_url(const nlohmann::json& args, const CallContext& context) {
  const CommandArgs arguments(kOpenUrlKey, args);
  const std::string url = arguments.required_string("url");
  const std::optional<std::string> program = arguments.optional_string("with");
  // The test gets the same text that launch() receives below, and it comes first, so a refused
  // address never reaches the launcher.
  UrlScopeResult scope = check_url_scope(context.scopes, url, as_view(program));
  if (!scope) {
    return CommandResult::failure(std::move(scope.error));
  }
  return launch(url, program);
}

CommandResult OpenerService::reveal_item_in_dir(const nlohmann::json& args) {
  const CommandArgs arguments(kRevealItemKey, args);
  const std::string path = arguments.required_string("path");
  std::error_code error;
  // Resolves links and dot segments to an absolute path, and fails when the item does not exist.
  // The error_code form reports that as a value instead of throwing, which handle() would not
  // catch.
  const std::filesystem::path item = std::filesystem::canonical(path_from_utf8(path), error);
  if (error) {
    return CommandResult::failure(error.message());
  }
  // A canonical path with nothing after its root is the root folder itself, such as "/", and no
  // folder contains it to be shown.
  if (!item.has_relative_path()) {
    return CommandResult::failure(path_without_parent_text(utf8_from_path(item)));
  }
  launcher_.reveal_in_file_manager(item);
  return CommandResult::success();
}

CommandResult OpenerService::open_path(const nlohmann::json& args, const CallContext& context) {
  const CommandArgs arguments(kOpenPathKey, args);
  const std::string path = arguments.required_string("path");
  const std::optional<std::string> program = arguments.optional_string("with");
  if (!path_scope_admits(context.scopes, path, as_view(program))) {
    return CommandResult::failure(path_not_allowed_text(path, as_view(program)));
  }
  std::error_code error;
  const std::filesystem::path item = std::filesystem::canonical(path_from_utf8(path), error);
  if (error) {
    return CommandResult::failure(error.message());
  }
  // A program is given the path itself; the default handler is found by the file's address.
  return program ? launch(utf8_from_path(item), program) : launch(file_uri(item), std::nullopt);
}

// The launcher answers with an error text or with nothing, so an empty optional means success.
// `target` may be an address or a plain path; this method passes it on unchanged.
CommandResult OpenerService::launch(std::string_view target,
                                    const std::optional<std::string>& program) {
  std::optional<std::string> error = program ? launcher_.open_with_program(*program, target)
                                             : launcher_.open_with_default_handler(target);
  if (error) {
    // Moves the text out of the optional, which is not used again.
    return CommandResult::failure(*std::move(error));
  }
  return CommandResult::success();
}

std::unique_ptr<Service> make_service(SystemLauncher& launcher, OpenerOptions options) {
  return std::make_unique<OpenerService>(launcher, options);
}

}  // namespace nib::opener
