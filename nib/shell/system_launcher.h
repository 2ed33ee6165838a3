#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

// What a service may ask of the desktop: hand an address to a handler, show a file. Each
// platform backend implements it; tests substitute a recording fake. Every operation returns
// the system's error text on failure, or nothing on success, and none waits for the program
// it starts.
class SystemLauncher {
 public:
  virtual ~SystemLauncher() = default;

  // Opens the address with the handler the user has associated with its scheme, in the one
  // form every platform hands over (handler_address.h): encoded, and refused when too long.
  std::optional<std::string> open_with_default_handler(std::string_view url);

  // Starts `program` with the address as its one argument, never through a shell.
  virtual std::optional<std::string> open_with_program(std::string_view program,
                                                       std::string_view url) = 0;

  // Shows the folder holding `item` in the file manager with the item selected. A file manager
  // that cannot be reached is not an error the caller sees.
  virtual void reveal_in_file_manager(const std::filesystem::path& item) = 0;

 protected:
  // The backend's hand-over of an address already in the handler's form.
  virtual std::optional<std::string> launch_default_handler(std::string_view address) = 0;
};

// The launcher of the platform backend the program is linked with; it lives for the whole
// process. Defined by the backend (nib/gtk on Linux), so portable code that only names it here
// links only into programs that carry a backend.
SystemLauncher& platform_system_launcher();

}  // namespace nib
