/*
 * Registers the path group's commands: the handlers read their arguments, refuse path arguments
 * that hold a NUL byte, hand the text to the functions of nib::path and wrap the result as JSON.
 * resolve_directory and resolve use the object's state and so capture this; the others work from
 * their arguments alone. A bad argument is reported through args.fail, while a well-formed request
 * that has no answer throws CommandFailure.
 */
#include "nib/shell/groups/path/path_commands.h"

#include <utility>

#include "nib/shell/groups/path/path_lexical.h"
#include "nib/shell/texts.h"

namespace nib {
namespace {

// The nib::path functions do not look for NUL themselves, and an interface that takes C strings
// would cut the path short there.
std::string checked(const CommandArgs& args, std::string_view name, std::string value) {
  if (value.find('\0') != std::string::npos) {
    args.fail(name, "a path without NUL bytes");
  }
  return value;
}

std::string path_arg(const CommandArgs& args, std::string_view name = "path") {
  return checked(args, name, args.required_string(name));
}

std::vector<std::string> paths_arg(const CommandArgs& args) {
  std::vector<std::string> paths = args.required_strings("paths");
  for (const std::string& path : paths) {
    checked(args, "paths", path);
  }
  return paths;
}

}  // namespace

PathCommands::PathCommands(path::DirectorySources sources,
                           std::function<std::string()> current_folder)
    : CommandGroup("path"),
      sources_(std::move(sources)),
      current_folder_(std::move(current_folder)) {
  add("resolve_directory", [this](const CommandArgs& args, const CallContext&) {
    const std::string name = args.required_string("directory");
    // Comes first because base_directory requires a valid name.
    if (!path::is_base_directory_name(name)) {
      args.fail("directory", "the name of a base directory");
    }
    const auto relative = args.optional_string("path");
    if (relative) {
      checked(args, "path", *relative);
      // Asks for a root rather than is_absolute, since on Windows "C:x" is not absolute yet names
      // a drive of its own.
      if (path::has_root(*relative)) {
        args.fail("path", "a relative path");
      }
    }
    auto base = path::base_directory(name, sources_);
    if (!base) {
      throw CommandFailure(texts::directory_unavailable(name));
    }
    // join skips empty parts, so without a path argument the result is the normalized base itself.
    const std::string parts[] = {*base, relative.value_or("")};
    return nlohmann::json(path::join(parts));
  });
  add("resolve", [this](const CommandArgs& args, const CallContext&) {
    return nlohmann::json(path::resolve(current_folder_(), paths_arg(args)));
  });
  add("normalize", [](const CommandArgs& args, const CallContext&) {
    return nlohmann::json(path::normalize(path_arg(args)));
  });
  add("join", [](const CommandArgs& args, const CallContext&) {
    return nlohmann::json(path::join(paths_arg(args)));
  });
  add("dirname", [](const CommandArgs& args, const CallContext&) {
    return nlohmann::json(path::dirname(path_arg(args)));
  });
  add("extname", [](const CommandArgs& args, const CallContext&) {
    const std::string path = path_arg(args);
    // The local variable does not hide the namespace of the same name: lookup before "::" ignores
    // variables.
    auto extension = path::extname(path);
    if (!extension) {
      throw CommandFailure(texts::no_extension(path));
    }
    return nlohmann::json(*extension);
  });
  add("basename", [](const CommandArgs& args, const CallContext&) {
    const std::string path = path_arg(args);
    const auto ext = args.optional_string("ext");
    return nlohmann::json(path::basename(path, ext));
  });
  add("is_absolute", [](const CommandArgs& args, const CallContext&) {
    return nlohmann::json(path::is_absolute(path_arg(args)));
  });
}

}  // namespace nib
