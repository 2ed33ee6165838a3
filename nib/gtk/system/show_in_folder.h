#pragma once

#include <filesystem>

namespace nib::gtk {

// Shows `item` selected in the desktop's file manager (its org.freedesktop.FileManager1
// service). Where the desktop has no such service, or the call fails, the folder holding the
// item opens with the default handler instead, so the user always sees the file's place.
void show_in_folder(const std::filesystem::path& item);

}  // namespace nib::gtk
