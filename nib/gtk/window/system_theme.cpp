/*
 * Answers dark as soon as one of the GTK settings, or after them the GTK_THEME environment
 * variable, says so, and light otherwise.
 */
#include "nib/gtk/window/system_theme.h"

#include <string_view>

namespace nib::gtk {

Theme system_theme(GtkSettings* settings) {
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name, nullptr);
  const bool dark_theme_name =
      theme_name != nullptr && std::string_view(theme_name).ends_with("-dark");
  g_free(theme_name);
  if (prefer_dark || dark_theme_name) {
    return Theme::dark;
  }
  // The variable puts the variant after a colon, as in Adwaita:dark, where a theme name ends in
  // -dark.
  const char* theme_variable = g_getenv("GTK_THEME");
  if (theme_variable != nullptr && std::string_view(theme_variable).ends_with(":dark")) {
    return Theme::dark;
  }
  return Theme::light;
}

}  // namespace nib::gtk
