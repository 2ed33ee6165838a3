#pragma once

#include <string>
#include <string_view>

namespace nib {

// Names under which the running copy of an application is found, derived from its identifier
// ("com.quillmere.app"). Each keeps to the character set of where it is used.

// A well-known name on the session bus: dot-separated elements of letters, digits and "_", none
// starting with a digit, at least two of them ("com.quillmere.app").
std::string instance_bus_name(std::string_view identifier);

// The bus object path the running copy answers at ("/com/quillmere/app").
std::string instance_object_path(std::string_view identifier);

// A file name in the user's runtime folder for the lock and the hand-over socket, without
// extension ("com.quillmere.app.instance").
std::string instance_file_stem(std::string_view identifier);

// A name for the session's object namespace of the system ("Local\com.quillmere.app.instance").
std::string instance_object_name(std::string_view identifier);

}  // namespace nib
