#include "nib/win32/update/app_updates.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "nib/core/package_marker.h"
#include "nib/shell/fatal.h"
#include "nib/update/program_replacement.h"
#include "nib/update/update_offer.h"
#include "nib/update/update_schedule.h"
#include "nib/update/update_switch.h"
#include "nib/win32/system/module_folder.h"
#include "nib/win32/update/installer_start.h"
#include "nib/win32/update/update_bar.h"
#include "nib/win32/update/update_download.h"
#include "nib/win32/update/update_log.h"
#include "nib/win32/update/update_probe.h"

namespace nib::win32 {
namespace {

// Posted by the checking thread with its UpdateCheckResult (the receiver owns it).
constexpr UINT kCheckDoneMessage = WM_APP + 40;
constexpr UINT_PTR kCheckTimer = 1;

struct Updates {
  update::UpdateSettings settings;
  std::string product_name;
  bool watching = false;
  HWND window = nullptr;
  std::filesystem::path data_folder;
  std::optional<std::filesystem::path> log_folder;
  std::unique_ptr<UpdateBar> bar;
  update::UpdateSchedule schedule;
  bool checking = false;
  std::string last_page;  // the hosted app's page loaded last, for a restart to come back to
  std::optional<PreparedUpdate> ready;
  update::BarAnswer answer = update::BarAnswer::none;
  bool window_closed = false;
};

// Built at first use. watch_for_updates calls this before it registers apply_at_exit, and exit
// work runs in reverse order, so the state still exists when apply_at_exit reads it.
Updates& updates() {
  static Updates state;
  return state;
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void log_line(std::string_view line) {
  if (const auto& folder = updates().log_folder) {
    append_update_log(*folder, line);
  }
}

struct CheckJob {
  update::UpdateIdentity identity;
  std::filesystem::path data_folder;
  HWND reply_to = nullptr;
};

// Installers of earlier checks (a run that ended before applying, or the installer that
// brought this version): each check downloads afresh. One still running stays.
void remove_old_installers(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::wstring name = entry.path().filename().wstring();
    if (name.starts_with(L"update-") && (name.ends_with(L".exe") || name.ends_with(L".exe.part") ||
                                         name.ends_with(L".msi") || name.ends_with(L".msi.part"))) {
      DeleteFileW(entry.path().c_str());
    }
  }
}

DWORD WINAPI run_check(void* parameter) {
  std::unique_ptr<CheckJob> job(static_cast<CheckJob*>(parameter));
  remove_old_installers(job->data_folder);
  auto result = std::make_unique<UpdateCheckResult>(
      check_for_update(job->identity, job->data_folder, update::CheckStart::scheduled));
  // Once posted, the result may already have been freed by the window's thread, so release() just
  // drops the local pointer. If posting fails, the unique_ptr frees the result, but the file
  // handle in it is a plain HANDLE and has to be closed by hand.
  if (PostMessageW(job->reply_to, kCheckDoneMessage, 0, reinterpret_cast<LPARAM>(result.get())) !=
      FALSE) {
    (void)result.release();  // the window's thread has it now
  } else if (result->ready) {
    CloseHandle(result->ready->held);  // the window is gone
  }
  return 0;
}

void arm(std::optional<std::chrono::seconds> delay) {
  Updates& state = updates();
  if (!delay || !state.bar || state.window_closed) {
    return;
  }
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(*delay).count();
  // Setting the same timer id again replaces the pending timer, so repeated page loads leave one
  // check waiting. A delay of 90 seconds gives 90000; a delay of zero is raised to 1.
  SetTimer(state.bar->handle(), kCheckTimer,
           static_cast<UINT>(std::max<std::int64_t>(milliseconds, 1)), nullptr);
}

void start_check() {
  Updates& state = updates();
  if (state.checking || state.ready || state.window_closed) {
    return;
  }
  auto job = std::make_unique<CheckJob>(
      CheckJob{state.settings.identity, state.data_folder, state.bar->handle()});
  HANDLE thread = CreateThread(nullptr, 0, &run_check, job.get(), 0, nullptr);
  if (thread == nullptr) {
    log_line("update: cannot start the check's thread");
    arm(state.schedule.on(update::ScheduleEvent::check_done));
    return;
  }
  (void)job.release();
  CloseHandle(thread);
  state.checking = true;
}

void check_done(std::unique_ptr<UpdateCheckResult> result) {
  Updates& state = updates();
  state.checking = false;
  log_line(result->log_line);
  if (!result->ready) {
    arm(state.schedule.on(update::ScheduleEvent::check_done));
    return;
  }
  state.ready = std::move(result->ready);
  (void)state.schedule.on(update::ScheduleEvent::update_ready);
  state.bar->show(update::ready_bar_text(state.product_name, state.ready->version));
}

// "Later" just hides the bar; the update stays ready for apply_at_exit. "Restart now" also posts
// WM_CLOSE instead of sending it, so the bar's own button handler returns before its window can be
// destroyed.
void answered(update::BarAnswer answer) {
  Updates& state = updates();
  state.answer = answer;
  state.bar->hide();
  if (answer != update::BarAnswer::restart_now) {
    return;
  }
  if (!state.last_page.empty() &&
      !update::write_restart_note(state.data_folder, now_seconds(), state.last_page)) {
    log_line("update: cannot keep the page for the restart");  // the new one opens the app
  }
  // Closed as the user would: the page has its say, and may keep the window open.
  PostMessageW(state.window, WM_CLOSE, 0, 0);
}

void on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == kCheckTimer) {
    // Windows timers repeat until killed; this makes each arm() count for one check.
    KillTimer(updates().bar->handle(), kCheckTimer);
    start_check();
  } else if (message == kCheckDoneMessage) {
    check_done(std::unique_ptr<UpdateCheckResult>(reinterpret_cast<UpdateCheckResult*>(lparam)));
  }
}

// Starts what installs the ready update as this process ends: the NSIS installer itself, or for
// a program of a .msi a copy of update-waiter.exe (installed beside the program) in the data
// folder, which runs msiexec once this process has gone; the copy, outside the install folder,
// is never a file Windows Installer finds in use. What failed, or an empty text.
std::string start_update(const std::filesystem::path& installer, bool restart) {
  Updates& state = updates();
  if (state.settings.identity.package_kind != "msi") {
    return start_update_installer(installer, restart);
  }
  const auto waiter = state.data_folder / L"update-waiter.exe";
  if (CopyFileW((module_folder() / L"update-waiter.exe").c_str(), waiter.c_str(), FALSE) == FALSE) {
    return "update: cannot copy update-waiter.exe into the data folder";
  }
  if (!state.log_folder) {
    return "update: no log folder for update-waiter.exe";
  }
  return start_msi_update(waiter, installer, *state.log_folder,
                          restart ? module_path() : std::filesystem::path());
}

// As the process ends (std::exit after the event loop): the ready update, if the user's answer
// and the way the program ended call for it.
void apply_at_exit() {
  Updates& state = updates();
  const auto apply =
      update::apply_at_exit(state.ready.has_value(), state.answer, state.window_closed);
  if (apply == update::ApplyAtExit::nothing) {
    return;
  }
  const std::string failure =
      start_update(state.ready->installer, apply == update::ApplyAtExit::install_and_restart);
  log_line(failure.empty() ? "update: installing " + state.ready->version : failure);
  CloseHandle(state.ready->held);
}

}  // namespace

void watch_for_updates(HWND window, const update::UpdateSettings& settings,
                       const std::string& product_name, const std::string& identifier,
                       const std::filesystem::path& data_folder) {
  Updates& state = updates();
  if (state.watching) {
    return;
  }
  state.watching = true;
  state.settings = settings;
  // The feed's installer of the kind that installed this copy.
  state.settings.identity.package_kind = bundle_type().value_or("");
  state.product_name = product_name;
  const update::UpdateIdentity& self = state.settings.identity;
  state.log_folder = platform_log_folder(identifier);
  const auto off =
      update::updates_off(probe_update_facts(!self.feed_url.empty() && !self.public_keys.empty(),
                                             state.settings.publisher, state.product_name));
  if (off != update::UpdatesOff::no) {
    if (off != update::UpdatesOff::no_feed) {
      log_line(update::updates_off_text(off));
    }
    return;
  }
  state.window = window;
  state.data_folder = data_folder;
  state.bar =
      UpdateBar::create(window, {answered, on_message, [] { updates().window_closed = true; }});
  if (!state.bar) {
    log_line("update: cannot make the update bar");
    return;
  }
  std::atexit(apply_at_exit);
}

void update_page_loaded(const std::string& address) {
  Updates& state = updates();
  if (!state.bar || !update::is_hosted_app_page(address, state.settings.hosted_app_url)) {
    return;
  }
  state.last_page = address;
  arm(state.schedule.on(update::ScheduleEvent::page_loaded_on_hosted_app));
}

}  // namespace nib::win32
