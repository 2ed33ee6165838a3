/*
 * Answers pages' permission requests from remembered answers or by asking the user in a task
 * dialog. The engine's event handler sorts out the kinds it does not handle, takes a deferral and
 * queues the rest of the work on a timer, so that the dialog's message loop runs after the
 * engine's call has returned. The queued work looks up or asks for the answer, sets the state and
 * completes the deferral, in that order. If the deferral or the timer cannot be had, the handler
 * answers on the spot instead. The handler and the queued work share one object holding the
 * answers, which is saved after each new one.
 */
#include "nib/win32/webview2/permission_requests.h"

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "nib/browsing/permission_prompt.h"
#include "nib/browsing/permission_store.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

using namespace wv2;

namespace {

// Clear of the standard button ids such as IDCANCEL (2), which the dialog reports when it is
// closed without a choice.
constexpr int kAllowButton = 100;
constexpr int kDenyButton = 101;

// Work for the program's event loop once the current engine callback has returned: the prompt
// runs its own message loop, which must not run inside the engine's call.
std::map<UINT_PTR, std::function<void()>>& soon_work() {
  static std::map<UINT_PTR, std::function<void()>> work;
  return work;
}

// A timer repeats until killed, and the work may run a message loop of its own, so the timer is
// killed and the entry erased before the work starts. Otherwise the same work could start again
// inside itself.
void CALLBACK run_soon_work(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  KillTimer(nullptr, id);
  auto found = soon_work().find(id);
  if (found == soon_work().end()) {
    return;
  }
  auto work = std::move(found->second);
  soon_work().erase(found);
  work();
}

// With no window, SetTimer makes up a new id, which serves as the map's key. The callback comes
// only through this thread's message loop, so the entry is in place before it can run. On false
// the work has not run and will not, and the caller must do it itself.
bool run_soon(std::function<void()> work) {
  const UINT_PTR id = SetTimer(nullptr, 0, 0, run_soon_work);
  if (id == 0) {
    return false;
  }
  soon_work()[id] = std::move(work);
  return true;
}

// "https://app.example:8443" of "https://app.example:8443/path?query".
std::string origin_of(const std::string& address) {
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string::npos) {
    return address;
  }
  return address.substr(0, address.find('/', scheme_end + 3));
}

// A GTK-style label ("_Allow") as a Windows one ("&Allow").
std::wstring button_label(std::string_view label) {
  std::wstring text = to_utf16(label);
  for (wchar_t& c : text) {
    if (c == L'_') {
      c = L'&';
    }
  }
  return text;
}

// The kinds the program asks about itself, as on Linux; the engine keeps its own prompt for the
// rest.
std::optional<PermissionKind> prompted_kind(COREWEBVIEW2_PERMISSION_KIND kind) {
  switch (kind) {
    case COREWEBVIEW2_PERMISSION_KIND_MICROPHONE:
      return PermissionKind::microphone;
    case COREWEBVIEW2_PERMISSION_KIND_CAMERA:
      return PermissionKind::camera;
    case COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION:
      return PermissionKind::location;
    case COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS:
      return PermissionKind::notifications;
    default:
      return std::nullopt;
  }
}

// Reads the answers file once, when made, and answers from memory after that. The file is written
// again after each answer the user gives.
class PermissionAnswers {
 public:
  PermissionAnswers(HWND window, std::filesystem::path file)
      : window_(window), file_(std::move(file)) {
    // A file that does not exist yet leaves the text empty, so the store is parsed from nothing.
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    store_ = PermissionStore::parse(text.str());
  }

  // Returns at once for a remembered answer; otherwise it blocks in the dialog's message loop, in
  // which other events of the program are handled, until the user decides.
  COREWEBVIEW2_PERMISSION_STATE answer(const std::string& origin, PermissionKind kind) {
    const std::array<PermissionKind, 1> kKinds{kind};
    if (auto remembered = store_.answer(origin, kKinds)) {
      return state_of(*remembered);
    }
    const std::wstring question = to_utf16(permission_question(origin, kKinds));
    const std::wstring title = to_utf16(texts::word(texts::Key::permission_title));
    const std::wstring remembered_note = to_utf16(texts::word(texts::Key::permission_remembered));
    const std::wstring allow = button_label(texts::word(texts::Key::permission_allow));
    const std::wstring deny = button_label(texts::word(texts::Key::permission_deny));
    // The buttons and the config below hold bare pointers into these strings, so the strings must
    // be named locals that live until TaskDialogIndirect returns.
    const std::array<TASKDIALOG_BUTTON, 2> buttons{
        {{kAllowButton, allow.c_str()}, {kDenyButton, deny.c_str()}}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = window_;
    // Lets Escape and the close box end the dialog although it has no Cancel button.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainInstruction = question.c_str();
    config.pszContent = remembered_note.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // Pressing Enter straight away denies.
    config.nDefaultButton = kDenyButton;
    int pressed = 0;
    // A dialog that could not be shown counts as one closed unanswered. Returning before
    // remember() means the next request asks again.
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) ||
        (pressed != kAllowButton && pressed != kDenyButton)) {
      return COREWEBVIEW2_PERMISSION_STATE_DENY;  // closed unanswered: denied once
    }
    const PermissionAnswer answer =
        pressed == kAllowButton ? PermissionAnswer::allow : PermissionAnswer::deny;
    store_.remember(origin, kKinds, answer);
    save();
    return state_of(answer);
  }

 private:
  static COREWEBVIEW2_PERMISSION_STATE state_of(PermissionAnswer answer) {
    return answer == PermissionAnswer::allow ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                                             : COREWEBVIEW2_PERMISSION_STATE_DENY;
  }

  void save() const {
    // Written whole to a temporary file and moved over the old one.
    std::filesystem::path temporary = file_;
    temporary += L".new";
    {
      // The inner scope closes the stream, so that its text is written out and the file is no
      // longer open when it is moved. A failed write returns early and leaves the old answers in
      // place.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << store_.serialize();
      if (!out) {
        return;
      }
    }
    MoveFileExW(temporary.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING);
  }

  HWND window_;
  std::filesystem::path file_;
  PermissionStore store_;
};

}  // namespace

HRESULT listen_for_permission_requests(ICoreWebView2& webview, HWND window,
                                       std::filesystem::path answers_file,
                                       std::weak_ptr<NavigationEvents> page,
                                       bool notifications_shown) {
  // Shared because queued work can outlast the handler that queued it.
  auto answers = std::make_shared<PermissionAnswers>(window, std::move(answers_file));
  EventRegistrationToken token{};
  return webview.add_PermissionRequested(
      ComPtr<ICoreWebView2PermissionRequestedEventHandler>::adopt(
          new FunctionHandler<ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2*,
                              ICoreWebView2PermissionRequestedEventArgs*>(
              [answers, page, notifications_shown](
                  ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
                auto engine_kind = static_cast<COREWEBVIEW2_PERMISSION_KIND>(0);
                LPWSTR uri = nullptr;
                if (args == nullptr || FAILED(args->get_PermissionKind(&engine_kind))) {
                  return S_OK;
                }
                const std::optional<PermissionKind> kind = prompted_kind(engine_kind);
                // The address is fetched only for a kind handled here, so the early return leaves
                // no string to free.
                if (!kind || FAILED(args->get_Uri(&uri))) {
                  return S_OK;  // the engine's own prompt
                }
                const std::string origin = origin_of(to_utf8(take_co_task_text(uri)));
                // The answer is ours to keep: the engine's profile keeps none of it.
                if (auto once = ComPtr<ICoreWebView2PermissionRequestedEventArgs>::share(args)
                                    .as<ICoreWebView2PermissionRequestedEventArgs3>()) {
                  once->put_SavesInProfile(FALSE);
                }
                // Decided without a prompt, so no deferral is needed: the state is set before the
                // handler returns.
                if (permission_route(*kind, notifications_shown) == PermissionRoute::deny) {
                  args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
                  return S_OK;
                }
                // The page waits for the answer while the prompt shows.
                ComPtr<ICoreWebView2Deferral> deferral;
                // A counted reference, since the queued work uses the arguments after this handler
                // has returned.
                auto held = ComPtr<ICoreWebView2PermissionRequestedEventArgs>::share(args);
                // The order matters: work is queued only once a deferral is held, because without
                // one the request would be settled when the handler returns.
                if (SUCCEEDED(args->GetDeferral(deferral.put())) && deferral &&
                    run_soon([answers, held, deferral, origin, kind, page] {
                      // Modal over the window: only the user ends it.
                      PagePrompts::Id id = 0;
                      // Locked only for the call and again afterwards, because the page may go
                      // away while the dialog is up. A page that was already gone here is still
                      // gone then, so the id 0 is not passed on.
                      if (auto asking = page.lock()) {
                        id = asking->prompt_opened(nullptr);
                      }
                      // The state must be set before Complete(), which lets the engine act on it.
                      held->put_State(answers->answer(origin, *kind));
                      deferral->Complete();
                      if (auto answered = page.lock()) {
                        answered->prompt_closed(id);
                      }
                    })) {
                  return S_OK;
                }
                // Reached when there is no deferral or no timer: the user is asked inside the
                // engine's call after all. A deferral that was obtained must still be completed,
                // or the page would wait for good.
                args->put_State(answers->answer(origin, *kind));
                if (deferral) {
                  deferral->Complete();
                }
                return S_OK;
              }))
          .get(),
      &token);
}

}  // namespace nib::win32
