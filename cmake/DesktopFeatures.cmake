# What quillmere does as a desktop app, chosen when it is built: one running copy
# (QM_SINGLE_INSTANCE), the window remembered across runs (QM_REMEMBER_WINDOW) and links of its
# own scheme (QM_DEEP_LINK_SCHEME). The switches are declared in Brand.cmake, since a brand file
# may set them; a scheme given directly is checked here.

if(NOT QM_DEEP_LINK_SCHEME STREQUAL "")
  if(NOT QM_DEEP_LINK_SCHEME MATCHES "^[a-z][a-z0-9+.-]*$")
    message(FATAL_ERROR "QM_DEEP_LINK_SCHEME '${QM_DEEP_LINK_SCHEME}' must be a lower-case "
                        "scheme name: a letter, then letters, digits, '+', '-' or '.'")
  endif()
  if(QM_DEEP_LINK_SCHEME MATCHES
     "^(about|blob|data|file|ftps?|https?|javascript|mailto|nib|sftp|sms|ssh|tel|urn|view-source|wss?)$")
    message(FATAL_ERROR "QM_DEEP_LINK_SCHEME '${QM_DEEP_LINK_SCHEME}' is a scheme of the web "
                        "or the system, not one of the app's own")
  endif()
endif()
