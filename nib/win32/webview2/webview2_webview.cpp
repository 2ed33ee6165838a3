#include "nib/win32/webview2/webview2_webview.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nib/browsing/zoom_levels.h"
#include "nib/core/browser_arguments.h"
#include "nib/shell/page_background.h"
#include "nib/shell/texts.h"
#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"
#include "nib/win32/update/update_bar.h"
#include "nib/win32/webview2/accelerator_keys.h"
#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/environment_options.h"
#include "nib/win32/webview2/frame_guard.h"
#include "nib/win32/webview2/navigation_events.h"
#include "nib/win32/webview2/page_close.h"
#include "nib/win32/webview2/page_notifications.h"
#include "nib/win32/webview2/permission_requests.h"
#include "nib/win32/webview2/related_views.h"
#include "nib/win32/webview2/tab_out.h"
#include "nib/win32/webview2/taskbar_badge.h"
#include "nib/win32/webview2/web_resources.h"
#include "nib/win32/webview2/webview2_declarations.h"
#include "nib/win32/webview2/webview2_window_link.h"

namespace nib::win32 {

using namespace wv2;

struct Webview2Webview::State {
  PlatformHost* host = nullptr;
  HWND window = nullptr;
  std::string label;         // the web view's, for the channel: empty for an app window
  std::string window_label;  // the window's, for the pages it opens
  std::string product_name;
  std::wstring start_address;
  // The private-origin address the program itself is navigating to, until the engine starts it.
  std::string own_navigation;
  std::wstring start_html;  // shown instead of loading start_address when set (an error page)
  bool page_shown = true;   // what the controller was last told (IsVisible)
  std::vector<std::wstring> page_scripts;
  std::size_t scripts_pending = 0;
  Color background;
  bool devtools = false;
  bool scripts_enabled = true;
  bool zoom_keys = false;
  std::shared_ptr<ZoomMemory> zoom;  // the app's kept level; null: not kept
  std::shared_ptr<AppBadge> badge;   // null: the pages have no Badging API
  std::function<void()> first_page_committed;
  std::function<void(bool)> fullscreen_requested;
  std::function<void(const std::string&)> page_loaded;
  std::optional<std::string> committed;  // the address of the document committed last
  bool first_page_done = false;
  // What a new environment is made from, again when the browser process ends.
  const Webview2Runtime* runtime = nullptr;
  std::filesystem::path user_data_folder;
  ComPtr<ICoreWebView2EnvironmentOptions> options;
  std::shared_ptr<NavigationEvents> events;
  std::shared_ptr<PageClose> close;

  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  EventRegistrationToken resource_token{};
  EventRegistrationToken new_window_token{};

  // An app window's: the opener's environment, until the first controller is made in it; the
  // page's request it answers, until its web view went to it.
  bool related = false;
  ComPtr<ICoreWebView2Environment> opener_environment;
  ComPtr<ICoreWebView2NewWindowRequestedEventArgs> request;
  ComPtr<ICoreWebView2Deferral> deferral;
  bool handed_over = false;
  std::function<void(const RequestedFrame&)> place;
  std::function<void()> show;
  std::function<void()> close_window;

  // The page's request ends: with the web view, or with none.
  void answer_request(ICoreWebView2* new_window) {
    if (!request) {
      return;
    }
    if (new_window != nullptr) {
      request->put_NewWindow(new_window);
    }
    request->put_Handled(TRUE);
    if (deferral) {
      deferral->Complete();
    }
    request.reset();
    deferral.reset();
  }

  void fail(std::string_view what, HRESULT result) {
    if (related) {
      // An app window that cannot be made is no reason to end the program: the page gets none.
      answer_request(nullptr);
      handed_over = true;
      if (close_window) {
        close_window();
      }
      return;
    }
    host->window_creation_failed(std::string(what) + ": " + hresult_text(result));
  }
};

namespace {

using StatePointer = std::weak_ptr<Webview2Webview::State>;

RECT client_area(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  return area;
}

HRESULT create_environment(const Webview2Runtime& runtime, const std::filesystem::path& folder,
                           ICoreWebView2EnvironmentOptions* options,
                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
  if (runtime.loader() != nullptr) {
    auto create = reinterpret_cast<CreateEnvironmentWithOptions>(reinterpret_cast<void*>(
        GetProcAddress(runtime.loader(), "CreateCoreWebView2EnvironmentWithOptions")));
    if (create == nullptr) {
      return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    // No runtime folder: the loader finds the runtime and honours its environment variables.
    return create(nullptr, folder.c_str(), options, done);
  }
  HMODULE engine =
      LoadLibraryExW(runtime.engine_library().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (engine == nullptr) {
    return HRESULT_FROM_WIN32(GetLastError());
  }
  auto create = reinterpret_cast<CreateEnvironmentInternal>(reinterpret_cast<void*>(
      GetProcAddress(engine, "CreateWebViewEnvironmentWithOptionsInternal")));
  if (create == nullptr) {
    return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  }
  return create(true, runtime.fixed_version() ? 1 : 0, folder.c_str(), options, done);
}

// The early colour until a page other than the program's own commits, then a browser's canvas
// (nib/shell/page_background.h).
void put_background(const Webview2Webview::State& state) {
  const Color color =
      state.committed ? page_canvas(*state.committed, state.background) : state.background;
  if (auto coloured = state.controller.as<ICoreWebView2Controller2>()) {
    coloured->put_DefaultBackgroundColor(
        COREWEBVIEW2_COLOR{color.alpha, color.red, color.green, color.blue});
  }
}

// A new document committed: its canvas.
void new_document(Webview2Webview::State& state) {
  LPWSTR address = nullptr;
  if (state.webview && SUCCEEDED(state.webview->get_Source(&address))) {
    state.committed = to_utf8(take_co_task_text(address));
    put_background(state);
  }
}

// Applies the window definition's settings; false (after reporting it) when the engine refuses
// one: a page must never run with developer tools or scripts other than the definition says.
bool apply_settings(Webview2Webview::State& state) {
  ComPtr<ICoreWebView2Settings> settings;
  HRESULT result = state.webview->get_Settings(settings.put());
  if (SUCCEEDED(result) && !settings) {
    result = E_POINTER;
  }
  if (FAILED(result)) {
    state.fail("could not reach the web view's settings", result);
    return false;
  }
  const auto set = [&state](const char* what, HRESULT put) {
    if (FAILED(put)) {
      state.fail(std::string("could not set ") + what, put);
    }
    return SUCCEEDED(put);
  };
  if (!set("the developer tools",
           settings->put_AreDevToolsEnabled(state.devtools ? TRUE : FALSE)) ||
      !set("the status bar", settings->put_IsStatusBarEnabled(FALSE)) ||
      !set("scripts", settings->put_IsScriptEnabled(state.scripts_enabled ? TRUE : FALSE)) ||
      // The engine zooms by Ctrl+wheel only where zoom keys are on; its zoom keys stay off with
      // its other browser keys, the program zooming by them (accelerator_keys.h).
      !set("the zoom control",
           settings->put_IsZoomControlEnabled(state.zoom_keys ? TRUE : FALSE)) ||
      // Failed loads show the program's own error page (navigation_events.h), with no flash of
      // the engine's before it.
      !set("the built-in error page", settings->put_IsBuiltInErrorPageEnabled(FALSE))) {
    return false;
  }
  // The program decides which browser keys act (accelerator_keys.h); the engine's own are off.
  if (auto keys = settings.as<ICoreWebView2Settings3>();
      keys && !set("the browser keys", keys->put_AreBrowserAcceleratorKeysEnabled(FALSE))) {
    return false;
  }
  if (auto newer = settings.as<ICoreWebView2Settings6>();
      newer && !set("swipe navigation", newer->put_IsSwipeNavigationEnabled(FALSE))) {
    return false;
  }
  return true;
}

void navigate_to_start(Webview2Webview::State& state) {
  if (!state.start_html.empty()) {
    const std::wstring html = std::exchange(state.start_html, std::wstring());
    const HRESULT result = state.webview->NavigateToString(html.c_str());
    if (SUCCEEDED(result)) {
      return;
    }
    // After start-up the refusal is logged and the program goes on: the new web view loads the
    // address itself rather than stay blank.
    state.fail("could not show the error page", result);
    state.events->error_page_refused();
  }
  state.own_navigation = to_utf8(state.start_address);
  if (HRESULT result = state.webview->Navigate(state.start_address.c_str()); FAILED(result)) {
    state.fail("could not load the start page", result);
  }
}

// Registers the request filters and every handler. Any failure ends start-up: without the
// filters, requests for the private origin and the command channel would go to the network.
bool listen(const std::shared_ptr<Webview2Webview::State>& state) {
  const StatePointer weak = state;
  const auto registered = [&state](std::string_view what, HRESULT result) {
    if (FAILED(result)) {
      state->fail(what, result);
    }
    return SUCCEEDED(result);
  };
  // Every request the filters catch gets an answer, even once the window's state is gone:
  // without one the engine would send it to the network.
  HRESULT result = state->webview->add_WebResourceRequested(
      handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
              ICoreWebView2WebResourceRequestedEventArgs*>(
          [weak, environment = state->environment](
              ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) {
            ComPtr<ICoreWebView2WebResourceRequest> request;
            if (args == nullptr || FAILED(args->get_Request(request.put())) || !request) {
              return S_OK;
            }
            auto held = weak.lock();
            ComPtr<ICoreWebView2WebResourceResponse> response;
            if (held) {
              response = answer_web_resource(*environment.get(), *request.get(), *held->host,
                                             held->label, request_source(sender, args));
            } else {
              response = error_response(*environment.get(), 503, "the window is closing");
            }
            // Unanswered, the request would go to the network: the page's loads stop instead.
            if (response) {
              if (const HRESULT put = put_answer(sender, *args, *response.get());
                  FAILED(put) && held) {
                held->fail("could not answer a request", put);
              }
            }
            return S_OK;
          })
          .get(),
      &state->resource_token);
  if (!registered("could not listen for web resource requests", result)) {
    return false;
  }
  // Documents of every frame, shared and service workers alike; a runtime whose filter misses
  // some of them is refused (the dialog of the fatal error says so).
  if (!filters_every_source(*state->webview.get())) {
    state->host->window_creation_failed(std::string(texts::kWebview2RuntimeTooOld));
    return false;
  }
  std::string refused_filter;
  result = add_web_resource_filters(*state->webview.get(), refused_filter);
  if (!registered("could not add the request filter " + refused_filter, result)) {
    return false;
  }
  result = guard_top_navigations(
      *state->webview.get(), *state->host, [weak](const std::string& address) {
        auto held = weak.lock();
        if (!held || held->own_navigation.empty() || held->own_navigation != address) {
          return false;
        }
        held->own_navigation.clear();
        return true;
      });
  if (!registered("could not guard the top document's navigations", result)) {
    return false;
  }

  // No window of the engine's own: the framework decides where the address goes.
  result = listen_for_new_windows(*state->webview.get(), *state->host, state->window_label,
                                  &state->new_window_token);

  if (!registered("could not listen for new-window requests", result)) {
    return false;
  }
  if (!registered("could not guard the frames", guard_frames(*state->webview.get()))) {
    return false;
  }
  const bool notifications_shown =
      listen_for_notifications(*state->webview.get(), state->window, state->product_name);
  result = listen_for_permission_requests(*state->webview.get(), state->window,
                                          state->user_data_folder / L"permissions", state->events,
                                          notifications_shown);
  if (!registered("could not listen for permission requests", result)) {
    return false;
  }
  std::string failed;
  result = state->events->listen(state->webview, failed);
  if (!registered(failed, result)) {
    return false;
  }
  result = state->close->listen(state->webview);
  if (!registered("could not listen for the page's close", result)) {
    return false;
  }
  result = listen_for_keys(
      *state->controller.get(), *state->webview.get(), state->zoom_keys,
      [weak](bool bypass) {
        if (auto held = weak.lock()) {
          held->events->reload(bypass);
        }
      },
      [weak](ViewShortcut shortcut) {
        auto held = weak.lock();
        double now = 1.0;
        if (!held || FAILED(held->controller->get_ZoomFactor(&now))) {
          return;
        }
        const double level = zoomed_level(now, shortcut);
        held->controller->put_ZoomFactor(level);
        if (held->zoom) {
          held->zoom->set(level);
        }
      },
      [weak](ICoreWebView2WebMessageReceivedEventArgs& args, const std::string& json) {
        auto held = weak.lock();
        LPWSTR source = nullptr;
        if (held && held->badge && SUCCEEDED(args.get_Source(&source))) {
          TaskbarBadge::of(held->badge).message(to_utf8(take_co_task_text(source)), json);
        }
      });
  if (!registered("could not listen for keys", result)) {
    return false;
  }
  if (state->badge) {
    result = TaskbarBadge::of(state->badge).attach(*state->webview.get(), state->window);
    if (!registered("could not give the pages the badge", result)) {
      return false;
    }
  }
  if (state->related) {
    // An app window's title follows its page's; a page of another origin shows that origin
    // before its title (app_window_title.h).
    EventRegistrationToken title_token{};
    result = state->webview->add_DocumentTitleChanged(
        handler<ICoreWebView2DocumentTitleChangedEventHandler, ICoreWebView2*,
                IUnknown*>([weak](ICoreWebView2* sender, IUnknown*) {
          auto held = weak.lock();
          LPWSTR title = nullptr;
          LPWSTR address = nullptr;
          if (held && sender != nullptr && SUCCEEDED(sender->get_DocumentTitle(&title)) &&
              SUCCEEDED(sender->get_Source(&address))) {
            const std::string page = to_utf8(take_co_task_text(title));
            const std::string shown =
                held->host->app_window_title(page, to_utf8(take_co_task_text(address)));
            if (!shown.empty()) {
              SetWindowTextW(held->window, to_utf16(shown).c_str());
            }
          }
          return S_OK;
        }).get(),
        &title_token);
    if (!registered("could not listen for the page's title", result)) {
      return false;
    }
  }
  if (!state->zoom_keys || !state->zoom) {
    return true;
  }
  // A level the engine's Ctrl+wheel zoom reached is kept as the keys' levels are.
  EventRegistrationToken token{};
  result = state->controller->add_ZoomFactorChanged(
      handler<ICoreWebView2ZoomFactorChangedEventHandler, ICoreWebView2Controller*,
              IUnknown*>([weak](ICoreWebView2Controller* sender, IUnknown*) {
        auto held = weak.lock();
        double now = 1.0;
        if (held && sender != nullptr && SUCCEEDED(sender->get_ZoomFactor(&now))) {
          held->zoom->set(now);
        }
        return S_OK;
      }).get(),
      &token);
  return registered("could not listen for zoom changes", result);
}

// An app window's web view goes to the page's request once the engine has made it; the window
// shows then.
void hand_over(Webview2Webview::State& state) {
  if (state.handed_over || !state.webview || !state.request) {
    return;
  }
  state.handed_over = true;
  state.answer_request(state.webview.get());
  if (state.show) {
    state.show();
  }
}

// The page scripts run at the start of every document; the start page is loaded once the
// engine has taken all of them.
void add_page_scripts(const std::shared_ptr<Webview2Webview::State>& state) {
  if (state->page_scripts.empty()) {
    navigate_to_start(*state);
    return;
  }
  state->scripts_pending = state->page_scripts.size();
  const StatePointer weak = state;
  for (const std::wstring& script : state->page_scripts) {
    const HRESULT result = state->webview->AddScriptToExecuteOnDocumentCreated(
        script.c_str(), handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                HRESULT, LPCWSTR>([weak](HRESULT added, LPCWSTR) {
                          auto held = weak.lock();
                          if (!held) {
                            return S_OK;
                          }
                          if (FAILED(added)) {
                            held->fail("could not add a page script", added);
                            return S_OK;
                          }
                          if (--held->scripts_pending == 0) {
                            navigate_to_start(*held);
                          }
                          return S_OK;
                        }).get());
    if (FAILED(result)) {
      state->fail("could not add a page script", result);
      return;
    }
  }
}

void on_controller(const std::shared_ptr<Webview2Webview::State>& state,
                   ICoreWebView2Controller* controller) {
  state->controller = ComPtr<ICoreWebView2Controller>::share(controller);
  if (HRESULT result = controller->get_CoreWebView2(state->webview.put()); FAILED(result)) {
    state->fail("could not reach the web view", result);
    return;
  }
  // The start page's colour until the page paints, so no white flash shows.
  put_background(*state);
  if (!apply_settings(*state)) {
    return;
  }
  controller->put_Bounds(page_area(state->window));
  if (state->zoom_keys && state->zoom) {
    controller->put_ZoomFactor(state->zoom->level());  // the level kept from the last run
  }
  // A window that starts minimised shows its page once restored (fit_to_window).
  state->page_shown = IsIconic(state->window) == FALSE;
  controller->put_IsVisible(state->page_shown ? TRUE : FALSE);
  if (!listen(state)) {
    return;
  }
  if (const HRESULT linked = link_to_window(*controller, *state->webview.get(),
                                            {state->host, state->label, state->fullscreen_requested,
                                             [weak = StatePointer(state)] {
                                               if (auto held = weak.lock()) {
                                                 new_document(*held);
                                               }
                                             }});
      FAILED(linked)) {
    state->fail("could not listen for window events", linked);
    return;
  }
  // Without it Tab stays in the page: the window still works, so a refusal is not fatal.
  (void)listen_for_tab_out(*controller, state->window);
  if (GetActiveWindow() == state->window) {
    focus_page(*controller);  // typing goes to the page from the start
  }
  if (state->related && !state->handed_over) {
    hand_over(*state);  // the engine loads what the page asked for
    return;
  }
  add_page_scripts(state);
}

void on_environment(const std::shared_ptr<Webview2Webview::State>& state,
                    ICoreWebView2Environment* environment) {
  state->environment = ComPtr<ICoreWebView2Environment>::share(environment);
  const StatePointer weak = state;
  const HRESULT result = environment->CreateCoreWebView2Controller(
      state->window, handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                             ICoreWebView2Controller*>([weak](HRESULT created,
                                                              ICoreWebView2Controller* controller) {
                       auto held = weak.lock();
                       if (!held) {
                         return S_OK;
                       }
                       if (FAILED(created) || controller == nullptr) {
                         held->fail("could not create the web view",
                                    FAILED(created) ? created : E_POINTER);
                         return S_OK;
                       }
                       on_controller(held, controller);
                       return S_OK;
                     }).get());
  if (FAILED(result)) {
    state->fail("could not create the web view", result);
  }
}

// Starts the engine's set-up from a new environment (an app window's first: its opener's).
void begin(const std::shared_ptr<Webview2Webview::State>& state) {
  if (auto opener = std::exchange(state->opener_environment, {})) {
    on_environment(state, opener.get());
    return;
  }
  const StatePointer weak = state;
  const HRESULT result = create_environment(
      *state->runtime, state->user_data_folder, state->options.get(),
      handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
              ICoreWebView2Environment*>([weak](HRESULT created,
                                                ICoreWebView2Environment* environment) {
        auto held = weak.lock();
        if (!held) {
          return S_OK;
        }
        if (FAILED(created) || environment == nullptr) {
          held->fail("could not create the WebView2 environment",
                     FAILED(created) ? created : E_POINTER);
          return S_OK;
        }
        on_environment(held, environment);
        return S_OK;
      }).get());
  if (FAILED(result)) {
    state->fail("could not create the WebView2 environment", result);
  }
}

// The browser process ended and took the web view with it: a new environment and controller in
// the same window, loading `address` (where the user was; the start page when it is unknown), or
// showing `html` as its error page. The old web view's handlers are taken off first; the handler
// running this holds itself alive (FunctionHandler) while its controller closes.
void recreate(const std::shared_ptr<Webview2Webview::State>& state, const std::string& address,
              const std::string& html) {
  // A close that was waiting for the old page's answer will not hear from it any more.
  state->close->engine_ended();
  state->events->forget();
  if (state->webview) {
    (void)state->webview->remove_WebResourceRequested(state->resource_token);
    (void)state->webview->remove_NewWindowRequested(state->new_window_token);
  }
  if (state->controller) {
    state->controller->Close();
  }
  state->controller.reset();
  state->webview.reset();
  state->environment.reset();
  if (!address.empty()) {
    state->start_address = to_utf16(address);
  }
  state->start_html = to_utf16(html);
  begin(state);
}

}  // namespace

std::unique_ptr<Webview2Webview> Webview2Webview::start(Start start) {
  auto state = std::make_shared<State>();
  const WindowDefinition& definition = *start.setup->definition;
  state->host = start.host;
  state->window = start.window;
  state->related = start.setup->related.has_value();
  state->label = state->related ? std::string() : definition.label;  // no channel for app windows
  state->window_label = definition.label;
  state->opener_environment = std::move(start.related_environment);
  state->place = std::move(start.place);
  state->show = std::move(start.show);
  state->close_window = start.close_window;
  state->product_name = start.setup->product_name;
  state->start_address = to_utf16(start.setup->start_address);
  for (const std::string& script : start.setup->page_scripts) {
    state->page_scripts.push_back(to_utf16(script));
  }
  state->background = start.background;
  state->devtools = definition.devtools.value_or(false);
  state->scripts_enabled = !definition.javascript_disabled;
  state->zoom_keys = definition.zoom_hotkeys_enabled;
  state->zoom = start.setup->zoom;
  state->badge = start.setup->badge;
  state->first_page_committed = std::move(start.first_page_committed);
  state->fullscreen_requested = std::move(start.fullscreen_requested);
  state->page_loaded = std::move(start.page_loaded);

  state->runtime = start.runtime;
  state->user_data_folder = std::move(start.user_data_folder);
  state->options = ComPtr<ICoreWebView2EnvironmentOptions>::adopt(new EnvironmentOptions(
      start.runtime->engine_arguments(to_utf16(additional_browser_arguments(definition))),
      user_interface_language()));

  const StatePointer weak = state;
  state->events = std::make_shared<NavigationEvents>(NavigationEvents::Hooks{
      [weak] {
        auto held = weak.lock();
        return held ? held->background : Color{};
      },
      [weak] {
        auto held = weak.lock();
        LPWSTR address = nullptr;
        if (held && held->page_loaded && held->webview &&
            SUCCEEDED(held->webview->get_Source(&address))) {
          held->page_loaded(to_utf8(take_co_task_text(address)));
        }
        if (held && !held->first_page_done) {
          held->first_page_done = true;
          if (auto committed = std::exchange(held->first_page_committed, nullptr)) {
            committed();
          }
        }
      },
      [weak](const std::string& address, const std::string& html) {
        if (auto held = weak.lock()) {
          recreate(held, address, html);
        }
      },
      start.window, start.setup->product_name,
      [weak](const std::string& what) {
        if (auto held = weak.lock()) {
          held->host->window_creation_failed(what);
        }
      }});
  state->close = std::make_shared<PageClose>(
      std::move(start.close_window), std::move(start.page_stayed), std::move(start.run_after));
  begin(state);
  return std::unique_ptr<Webview2Webview>(new Webview2Webview(std::move(state)));
}

Webview2Webview::Webview2Webview(std::shared_ptr<State> state) : state_(std::move(state)) {}

Webview2Webview::~Webview2Webview() {
  state_->answer_request(nullptr);  // an app window gone before its web view was made
  if (state_->controller) {
    state_->controller->Close();
  }
}

std::optional<std::string> Webview2Webview::evaluate_script(std::string script) {
  if (!state_->webview) {
    return std::string("the web view is not ready yet");
  }
  const std::wstring wide = to_utf16(script);
  if (HRESULT result = state_->webview->ExecuteScript(
          wide.c_str(),
          handler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>([](HRESULT,
                                                                                   LPCWSTR) {
            return S_OK;
          }).get());
      FAILED(result)) {
    return hresult_text(result);
  }
  return std::nullopt;
}

PhysicalPosition Webview2Webview::position() const {
  return {0, 0};
}

PhysicalSize Webview2Webview::size() const {
  const RECT area = client_area(state_->window);
  return {static_cast<std::uint32_t>(area.right), static_cast<std::uint32_t>(area.bottom)};
}

void Webview2Webview::fit_to_window() {
  if (!state_->controller) {
    return;
  }
  // A minimised window's page is hidden: the engine throttles it and the page hears of it
  // (visibilitychange); restoring shows it again.
  const bool minimised = IsIconic(state_->window) != FALSE;
  if (state_->page_shown == minimised) {
    state_->page_shown = !minimised;
    state_->controller->put_IsVisible(minimised ? FALSE : TRUE);
  }
  if (!minimised) {
    state_->controller->put_Bounds(page_area(state_->window));
  }
}

void Webview2Webview::window_moved() {
  if (state_->controller) {
    state_->controller->NotifyParentWindowPositionChanged();
  }
}

bool Webview2Webview::take_focus() {
  if (!state_->controller) {
    return false;
  }
  focus_page(*state_->controller.get());
  return true;
}

ComPtr<ICoreWebView2Environment> Webview2Webview::environment() const {
  return state_->environment;
}

void Webview2Webview::answer_new_window_request(
    ComPtr<ICoreWebView2NewWindowRequestedEventArgs> args, ComPtr<ICoreWebView2Deferral> deferral,
    const RequestedFrame& features) {
  state_->request = std::move(args);
  state_->deferral = std::move(deferral);
  if (state_->place) {
    state_->place(features);
  }
  hand_over(*state_);  // at once where the engine made the web view already
}

bool Webview2Webview::request_close() {
  if (!state_->webview) {
    return false;  // no page yet to ask
  }
  state_->close->request();
  return true;
}

bool Webview2Webview::end_session() {
  return !state_->close || state_->close->end_session();
}

void Webview2Webview::show_background(Color color) {
  state_->background = color;
  if (state_->controller) {
    put_background(*state_);
  }
}

}  // namespace nib::win32

namespace nib::win32 {

void Webview2Webview::run_editing_command(std::string_view command) {
  if (!state_->webview) {
    return;
  }
  // A key event that carries the command and no key: the engine runs the command in the focused
  // frame the way its shortcut does (paste included, which a page's script may not run).
  const std::wstring down =
      L"{\"type\":\"rawKeyDown\",\"commands\":[\"" + to_utf16(command) + L"\"]}";
  for (const std::wstring& event : {down, std::wstring(L"{\"type\":\"keyUp\"}")}) {
    state_->webview->CallDevToolsProtocolMethod(
        L"Input.dispatchKeyEvent", event.c_str(),
        handler<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler, HRESULT, LPCWSTR>(
            [](HRESULT, LPCWSTR) { return S_OK; })
            .get());
  }
}

}  // namespace nib::win32
