# Warning flags shared by every target of the project (generated sources included).
add_library(qm_warnings INTERFACE)
target_compile_options(qm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Woverloaded-virtual -Wformat=2)
if(QM_WERROR)
  target_compile_options(qm_warnings INTERFACE -Werror)
endif()
