#include "src/run.h"

#include <string>
#include <utility>

#include "nib/core/startup_timeline.h"
#include "nib/opener/opener_service.h"
#include "nib/shell/builder.h"
#include "nib/shell/fatal.h"
#include "nib/shell/system_launcher.h"
#include "src/context_thread.h"
#include "src/redirect_main_window.h"
#include "src/startup_messages.h"

namespace quillmere {

void run() {
  nib::startup_mark("run");
  auto builder = nib::Builder::default_builder();
  builder.setup(redirect_main_window);
  builder.add_service(nib::opener::make_service(nib::platform_system_launcher()));

  nib::Context context = make_app_context_on_thread();
  nib::startup_mark("app-context-made");

  const nib::BuildFailure failure = std::move(builder).run(std::move(context));
  nib::fatal_error(std::string(messages::kErrorWhileRunning) + failure.message);
}

}  // namespace quillmere
