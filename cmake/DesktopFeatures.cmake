# What quillmere does as a desktop app, chosen when it is built (the brand file may set these):
# one running copy, the window remembered across runs, and links of its own scheme.
option(QM_SINGLE_INSTANCE "A second start brings the running window forward instead of opening another" ON)
option(QM_REMEMBER_WINDOW "The window comes back at the size and place where it was left" OFF)
set(QM_DEEP_LINK_SCHEME "" CACHE STRING
    "Scheme whose links open in the app (for example ledgerlark); empty for none")

if(NOT QM_DEEP_LINK_SCHEME STREQUAL "")
  if(NOT QM_DEEP_LINK_SCHEME MATCHES "^[a-z][a-z0-9+.-]*$")
    message(FATAL_ERROR "QM_DEEP_LINK_SCHEME '${QM_DEEP_LINK_SCHEME}' must be a lower-case "
                        "scheme name: a letter, then letters, digits, '+', '-' or '.'")
  endif()
  if(QM_DEEP_LINK_SCHEME MATCHES "^(https?|file|ftp|mailto|tel|data|javascript|about|blob|nib)$")
    message(FATAL_ERROR "QM_DEEP_LINK_SCHEME '${QM_DEEP_LINK_SCHEME}' is a scheme of the web "
                        "or the system, not one of the app's own")
  endif()
endif()
