/*
 * Builds C++ views of the engine's COM interfaces from macro lists, so that a call through a
 * struct lands on the right function in the engine's vtable. Value types come first, then forward
 * declarations, the handler and method lists, and one table joining each interface to its id, base
 * and list; expanding that table creates the structs. Slots count from 0 and IUnknown owns 0 to 2,
 * so a list directly on it starts at slot 3, and an extending list goes on where its base ended. A
 * list that another interface extends must therefore be complete.
 */
#pragma once

// The Microsoft Edge WebView2 interfaces this backend calls or implements, declared from their
// published interface ids and vtable order (no SDK header is used). Each interface lists every
// method up to the last one needed, in vtable order, because a missing or doubled entry would
// silently shift every later call onto the wrong function; tests/windows checks the ids and
// each method's slot against the reference tables.
//
// The method lists are macros, M(name, (parameter types)), so that the same list declares the
// interface here and the test-only stand-in engine's implementation of it.

#include <windows.h>
// objidl.h (IStream) and oaidl.h (VARIANT) need windows.h first.
#include <oaidl.h>
#include <objidl.h>

#include <cstdint>

#include "nib/win32/webview2/guid.h"

namespace nib::win32::wv2 {

// Names one event subscription: an add_ method fills it in, and the matching remove_ method takes
// it back by value. The single 64-bit field makes it 8 bytes, which those by-value calls rely on.
// A token is of use only with the object and event that issued it.
struct EventRegistrationToken {
  std::int64_t value;
};

// The fixed 32-bit base type matters because the engine writes such values through pointers, as
// get_ResourceContext does; a type of another size would leave bytes unset or overwrite a
// neighbour. The values are a plain sequence, not bits to combine, and the engine can report ones
// that have no enumerator here, so a switch needs a default.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : std::int32_t {
  // Zero stands for every context, not for none. add_web_resource_filters passes it so that
  // navigations, scripts, images and fetches are caught alike and the address decides what
  // happens.
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT = 1,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH = 8,
};
// A flags enum: which kinds of requester a filter applies to.
enum COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS : std::uint32_t {
  // request_source compares the reported kind with this value for equality. A shared worker's 0x2
  // fails that test and marks the request as not sent by a document.
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT = 0x1,
  // Sets all 32 bits, so that kinds without a name here are covered too. The value, 4294967295,
  // fits only because the base type is unsigned; a signed 32-bit one ends at 2147483647.
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL = 0xFFFFFFFF,
};
// Needs no enumerators to be usable: with a fixed base type, every 32-bit value is valid for the
// enum, so a number can be converted to it and passed on unchanged.
enum COREWEBVIEW2_MOVE_FOCUS_REASON : std::int32_t {};
// Values as engine_reports.h reads them (classify_webview2_failure, webview2_process_end).
enum COREWEBVIEW2_WEB_ERROR_STATUS : std::int32_t {};
// Read from the first process-failed interface, so it is available wherever the event itself is.
enum COREWEBVIEW2_PROCESS_FAILED_KIND : std::int32_t {};
// Comes from ICoreWebView2ProcessFailedEventArgs2, not from the base interface. A reader has to
// query for that one first and manage without a reason where the runtime lacks it.
enum COREWEBVIEW2_PROCESS_FAILED_REASON : std::int32_t {};
// The SYSTEM kinds report keys pressed while Alt is held, as WM_SYSKEYDOWN does. Code that reacts
// to a press has to accept both 0 and 2: F5 arrives as KEY_DOWN, Alt+Left as SYSTEM_KEY_DOWN. In
// each pair the release is the press plus one.
enum COREWEBVIEW2_KEY_EVENT_KIND : std::int32_t {
  COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN = 0,
  COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP = 1,
  COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN = 2,
  COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP = 3,
};
// Not the full set the engine can ask about, so code that maps a kind needs a branch for unknown
// values. Nothing here is 0, so a zeroed variable matches none of the names.
enum COREWEBVIEW2_PERMISSION_KIND : std::int32_t {
  COREWEBVIEW2_PERMISSION_KIND_MICROPHONE = 1,
  COREWEBVIEW2_PERMISSION_KIND_CAMERA = 2,
  COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION = 3,
  COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS = 4,
};
// get_State hands one of these out and put_State takes one back. DEFAULT leaves the decision to
// the engine, which may then ask the user, so a decision of the program's own has to be ALLOW or
// DENY.
enum COREWEBVIEW2_PERMISSION_STATE : std::int32_t {
  COREWEBVIEW2_PERMISSION_STATE_DEFAULT = 0,
  COREWEBVIEW2_PERMISSION_STATE_ALLOW = 1,
  COREWEBVIEW2_PERMISSION_STATE_DENY = 2,
};
// Zero is ALWAYS_ALLOW here, unlike the permission states, where zero is DEFAULT. A
// zero-initialised variable of this type therefore means accepting the certificate, so the value
// given to put_Action should be named explicitly.
enum COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION : std::int32_t {
  COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION_ALWAYS_ALLOW = 0,
  COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION_CANCEL = 1,
  // For a page navigation this brings up the engine's own certificate warning page.
  COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION_DEFAULT = 2,
};

// The unpacked lParam of a key message.
struct COREWEBVIEW2_PHYSICAL_KEY_STATUS {
  // Bits 0 to 15: how many presses this one message stands for while a key is held.
  UINT32 RepeatCount;
  // Bits 16 to 23, the key's place on the keyboard. An lParam of 0x401E0001 unpacks to RepeatCount
  // 1, ScanCode 0x1E and WasKeyDown true, since 0x40000000 is bit 30.
  UINT32 ScanCode;
  // Bit 24. Tells apart keys that share a scan code, such as right Ctrl from left Ctrl, or the
  // arrow keys from the numeric keypad.
  BOOL IsExtendedKey;
  // Bit 29, set while Alt is held.
  BOOL IsMenuKeyDown;
  // Bit 30. True on a key-down event means auto-repeat, so a shortcut meant to act once per press
  // can test it.
  BOOL WasKeyDown;
  // Bit 31: clear on a press, set on a release.
  BOOL IsKeyReleased;
};
// Six fields of 4 bytes. The engine fills the whole struct through the pointer given to
// get_PhysicalKeyStatus, so a smaller declaration would let it write past the caller's variable.
static_assert(sizeof(COREWEBVIEW2_PHYSICAL_KEY_STATUS) == 24);
// Needed to spell CapturePreview's parameters in the core list; as a 32-bit enum it passes just as
// the engine's own type does.
enum COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT : std::int32_t {};

// The bytes lie in the order A, R, G, B, so this cannot be exchanged for a COLORREF, whose lowest
// byte is red and which has no alpha. Opaque RGB 0xFF8000 is {255, 255, 128, 0}.
// put_DefaultBackgroundColor takes the struct by value, which makes its 4-byte size and field
// order part of the call.
struct COREWEBVIEW2_COLOR {
  // 255 is opaque and 0 transparent, so a value-initialised struct is transparent and not solid
  // black.
  BYTE A;
  BYTE R;
  BYTE G;
  BYTE B;
};

// Interfaces that only appear as parameter types of methods this backend never calls.
struct ICoreWebView2CapturePreviewCompletedHandler;
// A declaration without a body is enough for a pointer parameter. Implementing or calling such a
// type does not compile until a handler or interface entry gives it a body, so no one can use
// slots that were not written down.
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler;
struct ICoreWebView2ContentLoadingEventHandler;
struct ICoreWebView2DevToolsProtocolEventReceiver;
// Gets its body further down: NIB_WV2_HANDLERS lists it with its id and Invoke parameters, so it
// can be implemented and passed to add_DocumentTitleChanged.
struct ICoreWebView2DocumentTitleChangedEventHandler;
struct ICoreWebView2FocusChangedEventHandler;
struct ICoreWebView2HistoryChangedEventHandler;
// Handed out by GetHeaders and GetIterator. Reading one header by name, as origin_header does,
// goes through GetHeader and needs no iterator.
struct ICoreWebView2HttpHeadersCollectionIterator;
// Building an answer does not need this type: make_response passes its headers as one block of
// text to CreateWebResourceResponse.
struct ICoreWebView2HttpResponseHeaders;
// Also completed through NIB_WV2_HANDLERS; its sender is the controller and not the core web view.
struct ICoreWebView2MoveFocusRequestedEventHandler;
struct ICoreWebView2NewBrowserVersionAvailableEventHandler;
struct ICoreWebView2ScriptDialogOpeningEventHandler;
struct ICoreWebView2SourceChangedEventHandler;
// Appears in get_ServerCertificate, whose entry has to stay in its list to keep get_Action and
// put_Action on their slots.
struct ICoreWebView2Certificate;
struct ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler;

// These become complete types near the end, but must be named first. The handler structs are
// expanded before the interfaces and take them as Invoke parameters, and the lists refer to each
// other in circles: a core web view raises a new-window event, whose arguments take a core web
// view again.
struct ICoreWebView2;
struct ICoreWebView2AcceleratorKeyPressedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2MoveFocusRequestedEventArgs;
struct ICoreWebView2Controller;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2Deferral;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2ServerCertificateErrorDetectedEventArgs;
struct ICoreWebView2Environment;
struct ICoreWebView2HttpRequestHeaders;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WindowFeatures;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2NotificationReceivedEventArgs;
struct ICoreWebView2Notification;

// Completed and event handlers: IUnknown plus one Invoke.
#define NIB_WV2_HANDLERS(H)                                                                 \
  H(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,                             \
    "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d", (HRESULT, ICoreWebView2Environment*))           \
  H(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,                              \
    "6c4819f3-c9b7-4260-8127-c9f5bde7f68c", (HRESULT, ICoreWebView2Controller*))            \
  H(ICoreWebView2ExecuteScriptCompletedHandler, "49511172-cc67-4bca-9923-137112f4c4cc",     \
    (HRESULT, LPCWSTR))                                                                     \
  H(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,                       \
    "b99369f3-9b11-47b5-bc6f-8e7895fcea17", (HRESULT, LPCWSTR))                             \
  H(ICoreWebView2CallDevToolsProtocolMethodCompletedHandler,                                \
    "5c4889f0-5ef6-4c5a-952c-d8f1b92d0574", (HRESULT, LPCWSTR))                             \
  H(ICoreWebView2WebResourceRequestedEventHandler, "ab00b74c-15f1-4646-80e8-e76341d25d71",  \
    (ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*))                          \
  H(ICoreWebView2NewWindowRequestedEventHandler, "d4c185fe-c81c-4989-97af-2d3fa7ab5651",    \
    (ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*))                            \
  H(ICoreWebView2NavigationCompletedEventHandler, "d33a35bf-1c49-4f98-93ab-006e0533fe1c",   \
    (ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*))                           \
  H(ICoreWebView2ProcessFailedEventHandler, "79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1",         \
    (ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*))                                 \
  H(ICoreWebView2WindowCloseRequestedEventHandler, "5c19e9e0-092f-486b-affa-ca8231913039",  \
    (ICoreWebView2*, IUnknown*))                                                            \
  H(ICoreWebView2NavigationStartingEventHandler, "9adbe429-f36d-432b-9ddc-f8881fbd76e3",    \
    (ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*))                            \
  H(ICoreWebView2PermissionRequestedEventHandler, "15e1c6a3-c72a-4df3-91d7-d097fbec6bfd",   \
    (ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs*))                           \
  H(ICoreWebView2AcceleratorKeyPressedEventHandler, "b29c7e28-fa79-41a8-8e44-65811c76dcb2", \
    (ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs*))               \
  H(ICoreWebView2ServerCertificateErrorDetectedEventHandler,                                \
    "969b3a26-d85e-4795-8199-fef57344da22",                                                 \
    (ICoreWebView2*, ICoreWebView2ServerCertificateErrorDetectedEventArgs*))                \
  H(ICoreWebView2WebMessageReceivedEventHandler, "57213f19-00e6-49fa-8e07-898ea01ecbd2",    \
    (ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*))                            \
  H(ICoreWebView2MoveFocusRequestedEventHandler, "69035451-6dc7-4cb8-9bce-b2bd70ad289f",    \
    (ICoreWebView2Controller*, ICoreWebView2MoveFocusRequestedEventArgs*))                  \
  H(ICoreWebView2ZoomFactorChangedEventHandler, "b52d71d6-c4df-4543-a90c-64a3e60f38cb",     \
    (ICoreWebView2Controller*, IUnknown*))                                                  \
  H(ICoreWebView2DocumentTitleChangedEventHandler, "f5f2b923-953e-4042-9f95-f3a118e1afd4",  \
    (ICoreWebView2*, IUnknown*))

// The handlers of page notifications (ICoreWebView2_24 and the notifications it hands over).
#define NIB_WV2_NOTIFICATION_HANDLERS(H)                                                         \
  H(ICoreWebView2NotificationReceivedEventHandler, "89c5d598-8788-423b-be97-e6e01c0f9ee3",       \
    (ICoreWebView2*, ICoreWebView2NotificationReceivedEventArgs*))                               \
  H(ICoreWebView2NotificationCloseRequestedEventHandler, "47c32d23-1e94-4733-85f1-d9bf4acd0974", \
    (ICoreWebView2Notification*, IUnknown*))

// CreateWebResourceResponse, at slot 4, takes the body stream, the status, the reason phrase, the
// header text and the out pointer, in that order; the two strings have the same type, so swapping
// them would compile. CreateCoreWebView2Controller only starts the work: its result, or its
// failure, arrives later in the completed handler.
#define NIB_WV2_ENVIRONMENT_METHODS(M)                                               \
  M(CreateCoreWebView2Controller,                                                    \
    (HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*))              \
  M(CreateWebResourceResponse,                                                       \
    (IStream*, int, LPCWSTR, LPCWSTR, ICoreWebView2WebResourceResponse**))           \
  M(get_BrowserVersionString, (LPWSTR*))                                             \
  M(add_NewBrowserVersionAvailable,                                                  \
    (ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*)) \
  M(remove_NewBrowserVersionAvailable, (EventRegistrationToken))

// Calls run the other way here: when the program supplies an options object to the environment's
// creation, the engine calls these getters on it. A string getter then has to return memory from
// CoTaskMemAlloc, because the engine frees it. BOOL is the 4-byte Windows type, not bool. The
// entries fill slots 3 to 10.
#define NIB_WV2_ENVIRONMENT_OPTIONS_METHODS(M)           \
  M(get_AdditionalBrowserArguments, (LPWSTR*))           \
  M(put_AdditionalBrowserArguments, (LPCWSTR))           \
  M(get_Language, (LPWSTR*))                             \
  M(put_Language, (LPCWSTR))                             \
  M(get_TargetCompatibleBrowserVersion, (LPWSTR*))       \
  M(put_TargetCompatibleBrowserVersion, (LPCWSTR))       \
  M(get_AllowSingleSignOnUsingOSPrimaryAccount, (BOOL*)) \
  M(put_AllowSingleSignOnUsingOSPrimaryAccount, (BOOL))

// The window side of a web view: visibility, bounds, zoom, focus and accelerator keys. The page
// side is reached through get_CoreWebView2, the last entry, at slot 25. ICoreWebView2Controller2
// extends this list, so its two methods land on slots 26 and 27 only while exactly 23 entries
// stand here.
#define NIB_WV2_CONTROLLER_METHODS(M)                                                              \
  M(get_IsVisible, (BOOL*))                                                                        \
  M(put_IsVisible, (BOOL))                                                                         \
  M(get_Bounds, (RECT*))                                                                           \
  M(put_Bounds, (RECT))                                                                            \
  M(get_ZoomFactor, (double*))                                                                     \
  M(put_ZoomFactor, (double))                                                                      \
  M(add_ZoomFactorChanged, (ICoreWebView2ZoomFactorChangedEventHandler*, EventRegistrationToken*)) \
  M(remove_ZoomFactorChanged, (EventRegistrationToken))                                            \
  M(SetBoundsAndZoomFactor, (RECT, double))                                                        \
  M(MoveFocus, (COREWEBVIEW2_MOVE_FOCUS_REASON))                                                   \
  M(add_MoveFocusRequested,                                                                        \
    (ICoreWebView2MoveFocusRequestedEventHandler*, EventRegistrationToken*))                       \
  M(remove_MoveFocusRequested, (EventRegistrationToken))                                           \
  M(add_GotFocus, (ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*))               \
  M(remove_GotFocus, (EventRegistrationToken))                                                     \
  M(add_LostFocus, (ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*))              \
  M(remove_LostFocus, (EventRegistrationToken))                                                    \
  M(add_AcceleratorKeyPressed,                                                                     \
    (ICoreWebView2AcceleratorKeyPressedEventHandler*, EventRegistrationToken*))                    \
  M(remove_AcceleratorKeyPressed, (EventRegistrationToken))                                        \
  M(get_ParentWindow, (HWND*))                                                                     \
  M(put_ParentWindow, (HWND))                                                                      \
  M(NotifyParentWindowPositionChanged, ())                                                         \
  M(Close, ())                                                                                     \
  M(get_CoreWebView2, (ICoreWebView2**))

// Not among the reference tables: the background colour a web view shows before its page
// paints. A runtime without it answers QueryInterface with E_NOINTERFACE, and the window's own
// background shows instead.
#define NIB_WV2_CONTROLLER2_METHODS(M)                 \
  M(get_DefaultBackgroundColor, (COREWEBVIEW2_COLOR*)) \
  M(put_DefaultBackgroundColor, (COREWEBVIEW2_COLOR))

// Holds 58 entries, slots 3 to 60, and the later ICoreWebView2 interfaces count on that total:
// ICoreWebView2_2 begins at 61. Each event takes two slots, add_ and then remove_. As marks for
// counting, ExecuteScript is at 29, Stop at 43 and add_WebResourceRequested at 55. The filter at
// slot 57 has no parameter for source kinds; the program's filters use the longer form of
// ICoreWebView2_22 instead.
#define NIB_WV2_CORE_METHODS(M)                                                                \
  M(get_Settings, (ICoreWebView2Settings**))                                                   \
  M(get_Source, (LPWSTR*))                                                                     \
  M(Navigate, (LPCWSTR))                                                                       \
  M(NavigateToString, (LPCWSTR))                                                               \
  M(add_NavigationStarting,                                                                    \
    (ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*))                   \
  M(remove_NavigationStarting, (EventRegistrationToken))                                       \
  M(add_ContentLoading, (ICoreWebView2ContentLoadingEventHandler*, EventRegistrationToken*))   \
  M(remove_ContentLoading, (EventRegistrationToken))                                           \
  M(add_SourceChanged, (ICoreWebView2SourceChangedEventHandler*, EventRegistrationToken*))     \
  M(remove_SourceChanged, (EventRegistrationToken))                                            \
  M(add_HistoryChanged, (ICoreWebView2HistoryChangedEventHandler*, EventRegistrationToken*))   \
  M(remove_HistoryChanged, (EventRegistrationToken))                                           \
  M(add_NavigationCompleted,                                                                   \
    (ICoreWebView2NavigationCompletedEventHandler*, EventRegistrationToken*))                  \
  M(remove_NavigationCompleted, (EventRegistrationToken))                                      \
  M(add_FrameNavigationStarting,                                                               \
    (ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*))                   \
  M(remove_FrameNavigationStarting, (EventRegistrationToken))                                  \
  M(add_FrameNavigationCompleted,                                                              \
    (ICoreWebView2NavigationCompletedEventHandler*, EventRegistrationToken*))                  \
  M(remove_FrameNavigationCompleted, (EventRegistrationToken))                                 \
  M(add_ScriptDialogOpening,                                                                   \
    (ICoreWebView2ScriptDialogOpeningEventHandler*, EventRegistrationToken*))                  \
  M(remove_ScriptDialogOpening, (EventRegistrationToken))                                      \
  M(add_PermissionRequested,                                                                   \
    (ICoreWebView2PermissionRequestedEventHandler*, EventRegistrationToken*))                  \
  M(remove_PermissionRequested, (EventRegistrationToken))                                      \
  M(add_ProcessFailed, (ICoreWebView2ProcessFailedEventHandler*, EventRegistrationToken*))     \
  M(remove_ProcessFailed, (EventRegistrationToken))                                            \
  M(AddScriptToExecuteOnDocumentCreated,                                                       \
    (LPCWSTR, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*))              \
  M(RemoveScriptToExecuteOnDocumentCreated, (LPCWSTR))                                         \
  M(ExecuteScript, (LPCWSTR, ICoreWebView2ExecuteScriptCompletedHandler*))                     \
  M(CapturePreview, (COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,                      \
                     ICoreWebView2CapturePreviewCompletedHandler*))                            \
  M(Reload, ())                                                                                \
  M(PostWebMessageAsJson, (LPCWSTR))                                                           \
  M(PostWebMessageAsString, (LPCWSTR))                                                         \
  M(add_WebMessageReceived,                                                                    \
    (ICoreWebView2WebMessageReceivedEventHandler*, EventRegistrationToken*))                   \
  M(remove_WebMessageReceived, (EventRegistrationToken))                                       \
  M(CallDevToolsProtocolMethod,                                                                \
    (LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*))              \
  M(get_BrowserProcessId, (UINT32*))                                                           \
  M(get_CanGoBack, (BOOL*))                                                                    \
  M(get_CanGoForward, (BOOL*))                                                                 \
  M(GoBack, ())                                                                                \
  M(GoForward, ())                                                                             \
  M(GetDevToolsProtocolEventReceiver, (LPCWSTR, ICoreWebView2DevToolsProtocolEventReceiver**)) \
  M(Stop, ())                                                                                  \
  M(add_NewWindowRequested,                                                                    \
    (ICoreWebView2NewWindowRequestedEventHandler*, EventRegistrationToken*))                   \
  M(remove_NewWindowRequested, (EventRegistrationToken))                                       \
  M(add_DocumentTitleChanged,                                                                  \
    (ICoreWebView2DocumentTitleChangedEventHandler*, EventRegistrationToken*))                 \
  M(remove_DocumentTitleChanged, (EventRegistrationToken))                                     \
  M(get_DocumentTitle, (LPWSTR*))                                                              \
  M(AddHostObjectToScript, (LPCWSTR, VARIANT*))                                                \
  M(RemoveHostObjectFromScript, (LPCWSTR))                                                     \
  M(OpenDevToolsWindow, ())                                                                    \
  M(add_ContainsFullScreenElementChanged,                                                      \
    (ICoreWebView2ContainsFullScreenElementChangedEventHandler*, EventRegistrationToken*))     \
  M(remove_ContainsFullScreenElementChanged, (EventRegistrationToken))                         \
  M(get_ContainsFullScreenElement, (BOOL*))                                                    \
  M(add_WebResourceRequested,                                                                  \
    (ICoreWebView2WebResourceRequestedEventHandler*, EventRegistrationToken*))                 \
  M(remove_WebResourceRequested, (EventRegistrationToken))                                     \
  M(AddWebResourceRequestedFilter, (LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT))               \
  M(RemoveWebResourceRequestedFilter, (LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT))            \
  M(add_WindowCloseRequested,                                                                  \
    (ICoreWebView2WindowCloseRequestedEventHandler*, EventRegistrationToken*))                 \
  M(remove_WindowCloseRequested, (EventRegistrationToken))

// Nine switches, each a getter followed by its setter, on slots 3 to 20. Changes take effect with
// a later navigation, so settings belong before the first Navigate. IsWebMessageEnabled has to
// stay on for WebMessageReceived events to arrive.
#define NIB_WV2_SETTINGS_METHODS(M)              \
  M(get_IsScriptEnabled, (BOOL*))                \
  M(put_IsScriptEnabled, (BOOL))                 \
  M(get_IsWebMessageEnabled, (BOOL*))            \
  M(put_IsWebMessageEnabled, (BOOL))             \
  M(get_AreDefaultScriptDialogsEnabled, (BOOL*)) \
  M(put_AreDefaultScriptDialogsEnabled, (BOOL))  \
  M(get_IsStatusBarEnabled, (BOOL*))             \
  M(put_IsStatusBarEnabled, (BOOL))              \
  M(get_AreDevToolsEnabled, (BOOL*))             \
  M(put_AreDevToolsEnabled, (BOOL))              \
  M(get_AreDefaultContextMenusEnabled, (BOOL*))  \
  M(put_AreDefaultContextMenusEnabled, (BOOL))   \
  M(get_AreHostObjectsAllowed, (BOOL*))          \
  M(put_AreHostObjectsAllowed, (BOOL))           \
  M(get_IsZoomControlEnabled, (BOOL*))           \
  M(put_IsZoomControlEnabled, (BOOL))            \
  M(get_IsBuiltInErrorPageEnabled, (BOOL*))      \
  M(put_IsBuiltInErrorPageEnabled, (BOOL))
// Slots 21 and 22. The settings interfaces form one chain, so an object that answers for this
// interface also has the base switches on slots 3 to 20, and one pointer serves for both.
#define NIB_WV2_SETTINGS2_METHODS(M) M(get_UserAgent, (LPWSTR*)) M(put_UserAgent, (LPCWSTR))
// Slots 23 and 24. Switching these keys off stops browser shortcuts such as reload and find, while
// text editing keys like copy and paste go on working.
#define NIB_WV2_SETTINGS3_METHODS(M)               \
  M(get_AreBrowserAcceleratorKeysEnabled, (BOOL*)) \
  M(put_AreBrowserAcceleratorKeysEnabled, (BOOL))
// Slots 25 to 28. Saving passwords and filling in forms are separate switches, so changing one
// leaves the other as it was.
#define NIB_WV2_SETTINGS4_METHODS(M)        \
  M(get_IsPasswordAutosaveEnabled, (BOOL*)) \
  M(put_IsPasswordAutosaveEnabled, (BOOL))  \
  M(get_IsGeneralAutofillEnabled, (BOOL*))  \
  M(put_IsGeneralAutofillEnabled, (BOOL))
// Slots 29 and 30. Pinching is separate from IsZoomControlEnabled, which covers Ctrl with plus,
// minus or the wheel; preventing both kinds of zoom takes both switches.
#define NIB_WV2_SETTINGS5_METHODS(M) \
  M(get_IsPinchZoomEnabled, (BOOL*)) M(put_IsPinchZoomEnabled, (BOOL))
// Slots 31 and 32, the end of the settings chain. The lists before it hold 18 + 2 + 2 + 4 + 2 = 28
// entries, and 3 + 28 gives 31.
#define NIB_WV2_SETTINGS6_METHODS(M) \
  M(get_IsSwipeNavigationEnabled, (BOOL*)) M(put_IsSwipeNavigationEnabled, (BOOL))

// Pairs a caught request with the place for its answer. put_Response, at slot 5, is what
// put_answer calls; with no response set, the engine loads the request as usual. GetDeferral lets
// an answer come after the handler has returned. The source kind is not here but in the extending
// interface, at slot 8.
#define NIB_WV2_RESOURCE_REQUESTED_ARGS_METHODS(M)      \
  M(get_Request, (ICoreWebView2WebResourceRequest**))   \
  M(get_Response, (ICoreWebView2WebResourceResponse**)) \
  M(put_Response, (ICoreWebView2WebResourceResponse*))  \
  M(GetDeferral, (ICoreWebView2Deferral**))             \
  M(get_ResourceContext, (COREWEBVIEW2_WEB_RESOURCE_CONTEXT*))

// The strings from get_Uri and get_Method belong to the caller, who has to free them with
// CoTaskMemFree; web_resources.cpp hands them to take_co_task_text. get_Content can leave a null
// stream for a request without a body, which read_body checks for. The entries fill slots 3 to 9.
#define NIB_WV2_RESOURCE_REQUEST_METHODS(M) \
  M(get_Uri, (LPWSTR*))                     \
  M(put_Uri, (LPCWSTR))                     \
  M(get_Method, (LPWSTR*))                  \
  M(put_Method, (LPCWSTR))                  \
  M(get_Content, (IStream**))               \
  M(put_Content, (IStream*))                \
  M(get_Headers, (ICoreWebView2HttpRequestHeaders**))

// make_response gets its object complete from CreateWebResourceResponse and uses none of these
// setters. They change a response afterwards. Headers have no setter: get_Headers hands out an
// object to edit instead.
#define NIB_WV2_RESOURCE_RESPONSE_METHODS(M)           \
  M(get_Content, (IStream**))                          \
  M(put_Content, (IStream*))                           \
  M(get_Headers, (ICoreWebView2HttpResponseHeaders**)) \
  M(get_StatusCode, (int*))                            \
  M(put_StatusCode, (int))                             \
  M(get_ReasonPhrase, (LPWSTR*))                       \
  M(put_ReasonPhrase, (LPCWSTR))

// GetHeader, at slot 3, gives a string that the caller owns; origin_header takes a failing call or
// a null string as a missing header. GetHeaders and GetIterator hand out an iterator type that has
// no body here, so walking through the headers would need that interface written out first.
#define NIB_WV2_REQUEST_HEADERS_METHODS(M)                               \
  M(GetHeader, (LPCWSTR, LPWSTR*))                                       \
  M(GetHeaders, (LPCWSTR, ICoreWebView2HttpHeadersCollectionIterator**)) \
  M(Contains, (LPCWSTR, BOOL*))                                          \
  M(SetHeader, (LPCWSTR, LPCWSTR))                                       \
  M(RemoveHeader, (LPCWSTR))                                             \
  M(GetIterator, (ICoreWebView2HttpHeadersCollectionIterator**))

// put_NewWindow stands before get_NewWindow and put_Handled before get_Handled, against the order
// of pairs such as get_Uri and put_Uri. Putting them into the familiar order would compile, but
// each setter call would then run the getter. A window that takes time to create needs
// GetDeferral, so that put_NewWindow can still be called after the handler returned.
#define NIB_WV2_NEW_WINDOW_ARGS_METHODS(M)  \
  M(get_Uri, (LPWSTR*))                     \
  M(put_NewWindow, (ICoreWebView2*))        \
  M(get_NewWindow, (ICoreWebView2**))       \
  M(put_Handled, (BOOL))                    \
  M(get_Handled, (BOOL*))                   \
  M(get_IsUserInitiated, (BOOL*))           \
  M(GetDeferral, (ICoreWebView2Deferral**)) \
  M(get_WindowFeatures, (ICoreWebView2WindowFeatures**))

// What window.open asked for (read-only).
#define NIB_WV2_WINDOW_FEATURES_METHODS(M) \
  M(get_HasPosition, (BOOL*))              \
  M(get_HasSize, (BOOL*))                  \
  M(get_Left, (UINT32*))                   \
  M(get_Top, (UINT32*))                    \
  M(get_Height, (UINT32*))                 \
  M(get_Width, (UINT32*))                  \
  M(get_ShouldDisplayMenuBar, (BOOL*))     \
  M(get_ShouldDisplayStatus, (BOOL*))      \
  M(get_ShouldDisplayToolbar, (BOOL*))     \
  M(get_ShouldDisplayScrollBars, (BOOL*))

// The web view's later interfaces, each extending the one before. Only ICoreWebView2_14's
// certificate-error event is called; the methods before it hold their slots, their parameters
// written as plain pointers and tokens where the program never calls them.
#define NIB_WV2_PLACEHOLDER_EVENT(M, name) \
  M(add_##name, (IUnknown*, EventRegistrationToken*)) M(remove_##name, (EventRegistrationToken))
// Seven slots, 61 to 67: each NIB_WV2_PLACEHOLDER_EVENT line stands for two entries, which is easy
// to miss when counting. Writing IUnknown* for a more exact interface does not disturb the layout,
// as interface pointers share one size and are passed alike.
#define NIB_WV2_CORE2_METHODS(M)                                        \
  NIB_WV2_PLACEHOLDER_EVENT(M, WebResourceResponseReceived)             \
  M(NavigateWithWebResourceRequest, (ICoreWebView2WebResourceRequest*)) \
  NIB_WV2_PLACEHOLDER_EVENT(M, DOMContentLoaded)                        \
  M(get_CookieManager, (IUnknown**))                                    \
  M(get_Environment, (ICoreWebView2Environment**))
// Slots 68 to 72. A method without parameters, like Resume, still needs its empty parentheses,
// because the declaring macro writes the second argument straight after the name.
#define NIB_WV2_CORE3_METHODS(M)                                         \
  M(TrySuspend, (IUnknown*))                                             \
  M(Resume, ())                                                          \
  M(get_IsSuspended, (BOOL*))                                            \
  M(SetVirtualHostNameToFolderMapping, (LPCWSTR, LPCWSTR, std::int32_t)) \
  M(ClearVirtualHostNameToFolderMapping, (LPCWSTR))
// Two events on one line, so four slots: 73 to 76.
#define NIB_WV2_CORE4_METHODS(M) \
  NIB_WV2_PLACEHOLDER_EVENT(M, FrameCreated) NIB_WV2_PLACEHOLDER_EVENT(M, DownloadStarting)
// Slots 77 and 78. A name and parameter list already used by a base interface would override that
// method and add no slot, so each entry has to be new to its chain.
#define NIB_WV2_CORE5_METHODS(M) NIB_WV2_PLACEHOLDER_EVENT(M, ClientCertificateRequested)
// Slot 79. Even a lone entry counts: without it PrintToPdf would take this slot, and a call to it
// would open the task manager window.
#define NIB_WV2_CORE6_METHODS(M) M(OpenTaskManagerWindow, ())
// Slot 80. The two IUnknown pointers hold the places of the print settings and of the completed
// handler.
#define NIB_WV2_CORE7_METHODS(M) M(PrintToPdf, (LPCWSTR, IUnknown*, IUnknown*))
// Slots 81 to 87. Muting can be read and set, while audio playback can only be read, so the count
// is 2 + 1 + 1 + 2 + 1 = 7 and not 8.
#define NIB_WV2_CORE8_METHODS(M)                              \
  NIB_WV2_PLACEHOLDER_EVENT(M, IsMutedChanged)                \
  M(get_IsMuted, (BOOL*))                                     \
  M(put_IsMuted, (BOOL))                                      \
  NIB_WV2_PLACEHOLDER_EVENT(M, IsDocumentPlayingAudioChanged) \
  M(get_IsDocumentPlayingAudio, (BOOL*))
// Slots 88 to 96. std::int32_t holds the place of the corner enum, which is just as wide. The
// margin's setter takes a POINT by value, so a pointer there would be read as coordinates.
#define NIB_WV2_CORE9_METHODS(M)                                   \
  NIB_WV2_PLACEHOLDER_EVENT(M, IsDefaultDownloadDialogOpenChanged) \
  M(get_IsDefaultDownloadDialogOpen, (BOOL*))                      \
  M(OpenDefaultDownloadDialog, ())                                 \
  M(CloseDefaultDownloadDialog, ())                                \
  M(get_DefaultDownloadDialogCornerAlignment, (std::int32_t*))     \
  M(put_DefaultDownloadDialogCornerAlignment, (std::int32_t))      \
  M(get_DefaultDownloadDialogMargin, (POINT*))                     \
  M(put_DefaultDownloadDialogMargin, (POINT))
// Slots 97 and 98. With IUnknown* as the handler type, the compiler would accept any handler.
// Before such an event is used, it should get its real handler type, as the certificate event of
// ICoreWebView2_14 has.
#define NIB_WV2_CORE10_METHODS(M) NIB_WV2_PLACEHOLDER_EVENT(M, BasicAuthenticationRequested)
// Slots 99 to 101. The string that CallDevToolsProtocolMethod does not have is the session id, and
// it comes first, ahead of the method name and the parameters.
#define NIB_WV2_CORE11_METHODS(M)                                                 \
  M(CallDevToolsProtocolMethodForSession, (LPCWSTR, LPCWSTR, LPCWSTR, IUnknown*)) \
  NIB_WV2_PLACEHOLDER_EVENT(M, ContextMenuRequested)
// Slots 102 to 104: the event pair, then the getter for the text whose change it announces.
#define NIB_WV2_CORE12_METHODS(M) \
  NIB_WV2_PLACEHOLDER_EVENT(M, StatusBarTextChanged) M(get_StatusBarText, (LPWSTR*))
// Slot 105. The profile is handed out as a bare IUnknown, so using it would mean declaring its
// interface and querying for that.
#define NIB_WV2_CORE13_METHODS(M) M(get_Profile, (IUnknown**))
// add_ServerCertificateErrorDetected is at slot 106: the core list ends at 60, and the lists of
// ICoreWebView2_2 to _13 add 45 entries, 61 to 105. ClearServerCertificateErrorActions makes the
// engine forget the ALWAYS_ALLOW answers it has remembered, and reports the end of that through
// its handler.
#define NIB_WV2_CORE14_METHODS(M)                                                        \
  M(add_ServerCertificateErrorDetected,                                                  \
    (ICoreWebView2ServerCertificateErrorDetectedEventHandler*, EventRegistrationToken*)) \
  M(remove_ServerCertificateErrorDetected, (EventRegistrationToken))                     \
  M(ClearServerCertificateErrorActions,                                                  \
    (ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler*))
// ICoreWebView2_15 to _21 only hold the slots before ICoreWebView2_22's request filter with
// source kinds; none of their methods is called.
#define NIB_WV2_CORE15_METHODS(M)              \
  NIB_WV2_PLACEHOLDER_EVENT(M, FaviconChanged) \
  M(get_FaviconUri, (LPWSTR*))                 \
  M(GetFavicon, (std::int32_t, IUnknown*))
// Slots 113 to 115. PrintToPdfStream is an entry of its own beside PrintToPdf at slot 80; it
// delivers the document as a stream and so takes no file path.
#define NIB_WV2_CORE16_METHODS(M)  \
  M(Print, (IUnknown*, IUnknown*)) \
  M(ShowPrintUI, (std::int32_t))   \
  M(PrintToPdfStream, (IUnknown*, IUnknown*))
// Slot 116. The parameters are the shared buffer, the access the page gets to it, and extra data
// as JSON.
#define NIB_WV2_CORE17_METHODS(M) M(PostSharedBufferToScript, (IUnknown*, std::int32_t, LPCWSTR))
// Slots 117 and 118. Left out, this pair would move the request filter from slot 123 to 121, and
// the program's call to add a filter would land on get_FrameId.
#define NIB_WV2_CORE18_METHODS(M) NIB_WV2_PLACEHOLDER_EVENT(M, LaunchingExternalUriScheme)
// Slots 119 and 120, with a 32-bit integer in the place of the level's enum.
#define NIB_WV2_CORE19_METHODS(M) \
  M(get_MemoryUsageTargetLevel, (std::int32_t*)) M(put_MemoryUsageTargetLevel, (std::int32_t))
#define NIB_WV2_CORE20_METHODS(M) M(get_FrameId, (UINT32*))
// Slot 122, the last one before the filter methods. Here the handler receives an object describing
// the result, where ExecuteScript's handler receives a string.
#define NIB_WV2_CORE21_METHODS(M) M(ExecuteScriptWithResult, (LPCWSTR, IUnknown*))
// add_web_resource_filters calls the first entry, at slot 123. Its third argument, the source
// kinds, is what extends a filter to workers and cross-origin frames. An older runtime's vtable
// ends before this slot, so the interface has to be obtained by a query and not by a cast;
// filters_every_source makes the same query as a test. Removing a filter takes the same three
// values that added it.
#define NIB_WV2_CORE22_METHODS(M)                                                                 \
  M(AddWebResourceRequestedFilterWithRequestSourceKinds,                                          \
    (LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS)) \
  M(RemoveWebResourceRequestedFilterWithRequestSourceKinds,                                       \
    (LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS))
// Slot 125, which keeps the notification event behind it in place. The second pointer stands for
// the collection of objects sent along with the JSON.
#define NIB_WV2_CORE23_METHODS(M) M(PostWebMessageAsJsonWithAdditionalObjects, (LPCWSTR, IUnknown*))
// Slots 126 and 127, the end of the core chain. A runtime that does not answer for
// ICoreWebView2_24 offers no such event, so the subscription has to be optional for the caller.
#define NIB_WV2_CORE24_METHODS(M)                                              \
  M(add_NotificationReceived,                                                  \
    (ICoreWebView2NotificationReceivedEventHandler*, EventRegistrationToken*)) \
  M(remove_NotificationReceived, (EventRegistrationToken))
// Setting Handled tells the engine that the program shows the notification itself; otherwise the
// engine shows its own. put_Handled comes before get_Handled, as in the new-window list. A program
// that reports a click later has to keep its own reference to the object from get_Notification,
// since the event arguments end with the event.
#define NIB_WV2_NOTIFICATION_RECEIVED_ARGS_METHODS(M) \
  M(get_SenderOrigin, (LPWSTR*))                      \
  M(get_Notification, (ICoreWebView2Notification**))  \
  M(put_Handled, (BOOL))                              \
  M(get_Handled, (BOOL*))                             \
  M(GetDeferral, (ICoreWebView2Deferral**))
// The notification a page made; the program reads only its title and body and reports what
// became of it.
#define NIB_WV2_NOTIFICATION_METHODS(M)                                              \
  M(add_CloseRequested,                                                              \
    (ICoreWebView2NotificationCloseRequestedEventHandler*, EventRegistrationToken*)) \
  M(remove_CloseRequested, (EventRegistrationToken))                                 \
  M(ReportShown, ())                                                                 \
  M(ReportClicked, ())                                                               \
  M(ReportClosed, ())                                                                \
  M(get_Body, (LPWSTR*))                                                             \
  M(get_Direction, (std::int32_t*))                                                  \
  M(get_Language, (LPWSTR*))                                                         \
  M(get_Tag, (LPWSTR*))                                                              \
  M(get_IconUri, (LPWSTR*))                                                          \
  M(get_Title, (LPWSTR*))                                                            \
  M(get_BadgeUri, (LPWSTR*))                                                         \
  M(get_BodyImageUri, (LPWSTR*))                                                     \
  M(get_ShouldRenotify, (BOOL*))                                                     \
  M(get_RequiresInteraction, (BOOL*))                                                \
  M(get_IsSilent, (BOOL*))                                                           \
  M(get_Timestamp, (double*))                                                        \
  M(GetVibrationPattern, (UINT32*, UINT64**))
// Slot 8, after the five entries of the base list. request_source queries for this interface on
// each request and, where it is missing, leaves the request counted as a document's.
#define NIB_WV2_RESOURCE_REQUESTED_ARGS2_METHODS(M) \
  M(get_RequestedSourceKind, (COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS*))

// put_Cancel, at slot 8, has to be called before the handler returns, as there is no deferral in
// this list to put the decision off. get_NavigationId gives the number that the completed event
// repeats, which is how a start is matched with its end. A redirect raises the event again under
// the same number, with get_IsRedirected true.
#define NIB_WV2_NAVIGATION_STARTING_ARGS_METHODS(M)          \
  M(get_Uri, (LPWSTR*))                                      \
  M(get_IsUserInitiated, (BOOL*))                            \
  M(get_IsRedirected, (BOOL*))                               \
  M(get_RequestHeaders, (ICoreWebView2HttpRequestHeaders**)) \
  M(get_Cancel, (BOOL*))                                     \
  M(put_Cancel, (BOOL))                                      \
  M(get_NavigationId, (UINT64*))

// Keeps an event open after its handler has returned. Whoever took a deferral has to call Complete
// on each path, failures included, because the engine holds the page's request until then.
#define NIB_WV2_DEFERRAL_METHODS(M) M(Complete, ())

// The answer is put_State, at slot 7, given before the handler returns or, with a deferral, before
// Complete. A request left unanswered keeps the DEFAULT state. get_PermissionKind can return a
// number the enum above does not name.
#define NIB_WV2_PERMISSION_ARGS_METHODS(M)               \
  M(get_Uri, (LPWSTR*))                                  \
  M(get_PermissionKind, (COREWEBVIEW2_PERMISSION_KIND*)) \
  M(get_IsUserInitiated, (BOOL*))                        \
  M(get_State, (COREWEBVIEW2_PERMISSION_STATE*))         \
  M(put_State, (COREWEBVIEW2_PERMISSION_STATE))          \
  M(GetDeferral, (ICoreWebView2Deferral**))
// Slots 9 and 10. Marking the event handled is not the answer itself, which remains put_State of
// the base list.
#define NIB_WV2_PERMISSION_ARGS2_METHODS(M) M(get_Handled, (BOOL*)) M(put_Handled, (BOOL))
// Slots 11 and 12. The engine stores an answer in the profile unless told otherwise and then does
// not ask again, so a decision that should be made anew each time needs put_SavesInProfile with
// FALSE.
#define NIB_WV2_PERMISSION_ARGS3_METHODS(M) \
  M(get_SavesInProfile, (BOOL*)) M(put_SavesInProfile, (BOOL))

// get_WebErrorStatus explains a failure, so it is worth reading once get_IsSuccess has given
// FALSE. get_NavigationId, at slot 5, ties the result to the start event with the same number,
// which matters when a new navigation begins before the old one has ended.
#define NIB_WV2_NAVIGATION_COMPLETED_ARGS_METHODS(M)      \
  M(get_IsSuccess, (BOOL*))                               \
  M(get_WebErrorStatus, (COREWEBVIEW2_WEB_ERROR_STATUS*)) \
  M(get_NavigationId, (UINT64*))
// Slot 6. This is the server's number, such as 404, and not a web error status; the two use
// unrelated numberings.
#define NIB_WV2_NAVIGATION_COMPLETED_ARGS2_METHODS(M) M(get_HttpStatusCode, (int*))

// A single entry at slot 3. The event also reports a page that has stopped responding, in which
// case no process has ended, so the kind has to be read before anything is restarted.
#define NIB_WV2_PROCESS_FAILED_ARGS_METHODS(M) \
  M(get_ProcessFailedKind, (COREWEBVIEW2_PROCESS_FAILED_KIND*))
// Slots 4 to 6. For an unresponsive page the exit code is STILL_ACTIVE (259), as the process is
// still running. The description is a string that the caller frees.
#define NIB_WV2_PROCESS_FAILED_ARGS2_METHODS(M)        \
  M(get_Reason, (COREWEBVIEW2_PROCESS_FAILED_REASON*)) \
  M(get_ExitCode, (int*))                              \
  M(get_ProcessDescription, (LPWSTR*))

// get_KeyEventLParam gives the packed value and get_PhysicalKeyStatus the same facts unpacked.
// put_Handled with TRUE keeps the key from the page. The engine waits for the handler to return,
// so slow work belongs outside it. The arguments come from an event of the controller, not of the
// core web view.
#define NIB_WV2_ACCELERATOR_KEY_ARGS_METHODS(M)                 \
  M(get_KeyEventKind, (COREWEBVIEW2_KEY_EVENT_KIND*))           \
  M(get_VirtualKey, (UINT*))                                    \
  M(get_KeyEventLParam, (INT*))                                 \
  M(get_PhysicalKeyStatus, (COREWEBVIEW2_PHYSICAL_KEY_STATUS*)) \
  M(get_Handled, (BOOL*))                                       \
  M(put_Handled, (BOOL))
// Slots 9 and 10. Decides for this one key press, where the switch in ICoreWebView2Settings3 holds
// for the whole web view. Turning it off keeps the browser from acting on the key, while the page
// still receives it.
#define NIB_WV2_ACCELERATOR_KEY_ARGS2_METHODS(M) \
  M(get_IsBrowserAcceleratorKeyEnabled, (BOOL*)) \
  M(put_IsBrowserAcceleratorKeyEnabled, (BOOL))

// get_Source is the address of the document that posted the message, and a receiver has to check
// it before acting on the content. get_WebMessageAsJson works for any message and gives a posted
// string with its quotes, so hi arrives as "hi"; TryGetWebMessageAsString gives the bare text but
// fails when the page posted something other than a string.
#define NIB_WV2_WEB_MESSAGE_ARGS_METHODS(M) \
  M(get_Source, (LPWSTR*))                  \
  M(get_WebMessageAsJson, (LPWSTR*))        \
  M(TryGetWebMessageAsString, (LPWSTR*))

// Sent when Tab moves past the last or first element of the page; the reason tells the direction.
// put_Handled with TRUE says that the program has moved the focus itself.
#define NIB_WV2_MOVE_FOCUS_ARGS_METHODS(M)         \
  M(get_Reason, (COREWEBVIEW2_MOVE_FOCUS_REASON*)) \
  M(get_Handled, (BOOL*))                          \
  M(put_Handled, (BOOL))

// The answer is put_Action, at slot 7, given before the handler returns or, with a deferral,
// before Complete. ALWAYS_ALLOW reaches beyond this one request: the engine remembers it for the
// host and certificate, and further requests then raise no event until
// ClearServerCertificateErrorActions is called.
#define NIB_WV2_CERTIFICATE_ERROR_ARGS_METHODS(M)                \
  M(get_ErrorStatus, (COREWEBVIEW2_WEB_ERROR_STATUS*))           \
  M(get_RequestUri, (LPWSTR*))                                   \
  M(get_ServerCertificate, (ICoreWebView2Certificate**))         \
  M(get_Action, (COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION*)) \
  M(put_Action, (COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION))  \
  M(GetDeferral, (ICoreWebView2Deferral**))

// Every interface: its name, its id, the interface it extends, and its own methods.
#define NIB_WV2_INTERFACES(I)                                                                      \
  I(ICoreWebView2Environment, "b96d755e-0319-4e92-a296-23436f46a1fc", IUnknown,                    \
    NIB_WV2_ENVIRONMENT_METHODS)                                                                   \
  I(ICoreWebView2EnvironmentOptions, "2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5", IUnknown,             \
    NIB_WV2_ENVIRONMENT_OPTIONS_METHODS)                                                           \
  I(ICoreWebView2Controller, "4d00c0d1-9434-4eb6-8078-8697a560334f", IUnknown,                     \
    NIB_WV2_CONTROLLER_METHODS)                                                                    \
  I(ICoreWebView2Controller2, "c979903e-d4ca-4228-92eb-47ee3fa96eab", ICoreWebView2Controller,     \
    NIB_WV2_CONTROLLER2_METHODS)                                                                   \
  I(ICoreWebView2, "76eceacb-0462-4d94-ac83-423a6793775e", IUnknown, NIB_WV2_CORE_METHODS)         \
  I(ICoreWebView2_2, "9e8f0cf8-e670-4b5e-b2bc-73e061e3184c", ICoreWebView2, NIB_WV2_CORE2_METHODS) \
  I(ICoreWebView2_3, "a0d6df20-3b92-416d-aa0c-437a9c727857", ICoreWebView2_2,                      \
    NIB_WV2_CORE3_METHODS)                                                                         \
  I(ICoreWebView2_4, "20d02d59-6df2-42dc-bd06-f98a694b1302", ICoreWebView2_3,                      \
    NIB_WV2_CORE4_METHODS)                                                                         \
  I(ICoreWebView2_5, "bedb11b8-d63c-11eb-b8bc-0242ac130003", ICoreWebView2_4,                      \
    NIB_WV2_CORE5_METHODS)                                                                         \
  I(ICoreWebView2_6, "499aadac-d92c-4589-8a75-111bfc167795", ICoreWebView2_5,                      \
    NIB_WV2_CORE6_METHODS)                                                                         \
  I(ICoreWebView2_7, "79c24d83-09a3-45ae-9418-487f32a58740", ICoreWebView2_6,                      \
    NIB_WV2_CORE7_METHODS)                                                                         \
  I(ICoreWebView2_8, "e9632730-6e1e-43ab-b7b8-7b2c9e62e094", ICoreWebView2_7,                      \
    NIB_WV2_CORE8_METHODS)                                                                         \
  I(ICoreWebView2_9, "4d7b2eab-9fdc-468d-b998-a9260b5ed651", ICoreWebView2_8,                      \
    NIB_WV2_CORE9_METHODS)                                                                         \
  I(ICoreWebView2_10, "b1690564-6f5a-4983-8e48-31d1143fecdb", ICoreWebView2_9,                     \
    NIB_WV2_CORE10_METHODS)                                                                        \
  I(ICoreWebView2_11, "0be78e56-c193-4051-b943-23b460c08bdb", ICoreWebView2_10,                    \
    NIB_WV2_CORE11_METHODS)                                                                        \
  I(ICoreWebView2_12, "35d69927-bcfa-4566-9349-6b3e0d154cac", ICoreWebView2_11,                    \
    NIB_WV2_CORE12_METHODS)                                                                        \
  I(ICoreWebView2_13, "f75f09a8-667e-4983-88d6-c8773f315e84", ICoreWebView2_12,                    \
    NIB_WV2_CORE13_METHODS)                                                                        \
  I(ICoreWebView2_14, "6daa4f10-4a90-4753-8898-77c5df534165", ICoreWebView2_13,                    \
    NIB_WV2_CORE14_METHODS)                                                                        \
  I(ICoreWebView2_15, "517b2d1d-7dae-4a66-a4f4-10352ffb9518", ICoreWebView2_14,                    \
    NIB_WV2_CORE15_METHODS)                                                                        \
  I(ICoreWebView2_16, "0eb34dc9-9f91-41e1-8639-95cd5943906b", ICoreWebView2_15,                    \
    NIB_WV2_CORE16_METHODS)                                                                        \
  I(ICoreWebView2_17, "702e75d4-fd44-434d-9d70-1a68a6b1192a", ICoreWebView2_16,                    \
    NIB_WV2_CORE17_METHODS)                                                                        \
  I(ICoreWebView2_18, "7a626017-28be-49b2-b865-3ba2b3522d90", ICoreWebView2_17,                    \
    NIB_WV2_CORE18_METHODS)                                                                        \
  I(ICoreWebView2_19, "6921f954-79b0-437f-a997-c85811897c68", ICoreWebView2_18,                    \
    NIB_WV2_CORE19_METHODS)                                                                        \
  I(ICoreWebView2_20, "b4bc1926-7305-11ee-b962-0242ac120002", ICoreWebView2_19,                    \
    NIB_WV2_CORE20_METHODS)                                                                        \
  I(ICoreWebView2_21, "c4980dea-587b-43b9-8143-3ef3bf552d95", ICoreWebView2_20,                    \
    NIB_WV2_CORE21_METHODS)                                                                        \
  I(ICoreWebView2_22, "db75dfc7-a857-4632-a398-6969dde26c0a", ICoreWebView2_21,                    \
    NIB_WV2_CORE22_METHODS)                                                                        \
  I(ICoreWebView2_23, "508f0db5-90c4-5872-90a7-267a91377502", ICoreWebView2_22,                    \
    NIB_WV2_CORE23_METHODS)                                                                        \
  I(ICoreWebView2_24, "39a7ad55-4287-5cc1-88a1-c6f458593824", ICoreWebView2_23,                    \
    NIB_WV2_CORE24_METHODS)                                                                        \
  I(ICoreWebView2Settings, "e562e4f0-d7fa-43ac-8d71-c05150499f00", IUnknown,                       \
    NIB_WV2_SETTINGS_METHODS)                                                                      \
  I(ICoreWebView2Settings2, "ee9a0f68-f46c-4e32-ac23-ef8cac224d2a", ICoreWebView2Settings,         \
    NIB_WV2_SETTINGS2_METHODS)                                                                     \
  I(ICoreWebView2Settings3, "fdb5ab74-af33-4854-84f0-0a631deb5eba", ICoreWebView2Settings2,        \
    NIB_WV2_SETTINGS3_METHODS)                                                                     \
  I(ICoreWebView2Settings4, "cb56846c-4168-4d53-b04f-03b6d6796ff2", ICoreWebView2Settings3,        \
    NIB_WV2_SETTINGS4_METHODS)                                                                     \
  I(ICoreWebView2Settings5, "183e7052-1d03-43a0-ab99-98e043b66b39", ICoreWebView2Settings4,        \
    NIB_WV2_SETTINGS5_METHODS)                                                                     \
  I(ICoreWebView2Settings6, "11cb3acd-9bc8-43b8-83bf-f40753714f87", ICoreWebView2Settings5,        \
    NIB_WV2_SETTINGS6_METHODS)                                                                     \
  I(ICoreWebView2WebResourceRequestedEventArgs, "453e667f-12c7-49d4-be6d-ddbe7956f57a", IUnknown,  \
    NIB_WV2_RESOURCE_REQUESTED_ARGS_METHODS)                                                       \
  I(ICoreWebView2WebResourceRequestedEventArgs2, "9c562c24-b219-4d7f-92f6-b187fbbadd56",           \
    ICoreWebView2WebResourceRequestedEventArgs, NIB_WV2_RESOURCE_REQUESTED_ARGS2_METHODS)          \
  I(ICoreWebView2WebResourceRequest, "97055cd4-512c-4264-8b5f-e3f446cea6a5", IUnknown,             \
    NIB_WV2_RESOURCE_REQUEST_METHODS)                                                              \
  I(ICoreWebView2WebResourceResponse, "aafcc94f-fa27-48fd-97df-830ef75aaec9", IUnknown,            \
    NIB_WV2_RESOURCE_RESPONSE_METHODS)                                                             \
  I(ICoreWebView2HttpRequestHeaders, "e86cac0e-5523-465c-b536-8fb9fc8c8c60", IUnknown,             \
    NIB_WV2_REQUEST_HEADERS_METHODS)                                                               \
  I(ICoreWebView2NewWindowRequestedEventArgs, "34acb11c-fc37-4418-9132-f9c21d1eafb9", IUnknown,    \
    NIB_WV2_NEW_WINDOW_ARGS_METHODS)                                                               \
  I(ICoreWebView2WindowFeatures, "5eaf559f-b46e-4397-8860-e422f287ff1e", IUnknown,                 \
    NIB_WV2_WINDOW_FEATURES_METHODS)                                                               \
  I(ICoreWebView2Deferral, "c10e7f7b-b585-46f0-a623-8befbf3e4ee0", IUnknown,                       \
    NIB_WV2_DEFERRAL_METHODS)                                                                      \
  I(ICoreWebView2PermissionRequestedEventArgs, "973ae2ef-ff18-4894-8fb2-3c758f046810", IUnknown,   \
    NIB_WV2_PERMISSION_ARGS_METHODS)                                                               \
  I(ICoreWebView2PermissionRequestedEventArgs2, "74d7127f-9de6-4200-8734-42d6fb4ff741",            \
    ICoreWebView2PermissionRequestedEventArgs, NIB_WV2_PERMISSION_ARGS2_METHODS)                   \
  I(ICoreWebView2PermissionRequestedEventArgs3, "e61670bc-3dce-4177-86d2-c629ae3cb6ac",            \
    ICoreWebView2PermissionRequestedEventArgs2, NIB_WV2_PERMISSION_ARGS3_METHODS)                  \
  I(ICoreWebView2NavigationStartingEventArgs, "5b495469-e119-438a-9b18-7604f25f2e49", IUnknown,    \
    NIB_WV2_NAVIGATION_STARTING_ARGS_METHODS)                                                      \
  I(ICoreWebView2NavigationCompletedEventArgs, "30d68b7d-20d9-4752-a9ca-ec8448fbb5c1", IUnknown,   \
    NIB_WV2_NAVIGATION_COMPLETED_ARGS_METHODS)                                                     \
  I(ICoreWebView2NavigationCompletedEventArgs2, "fdf8b738-ee1e-4db2-a329-8d7d7b74d792",            \
    ICoreWebView2NavigationCompletedEventArgs, NIB_WV2_NAVIGATION_COMPLETED_ARGS2_METHODS)         \
  I(ICoreWebView2ProcessFailedEventArgs, "8155a9a4-1474-4a86-8cae-151b0fa6b8ca", IUnknown,         \
    NIB_WV2_PROCESS_FAILED_ARGS_METHODS)                                                           \
  I(ICoreWebView2ProcessFailedEventArgs2, "4dab9422-46fa-4c3e-a5d2-41d2071d3680",                  \
    ICoreWebView2ProcessFailedEventArgs, NIB_WV2_PROCESS_FAILED_ARGS2_METHODS)                     \
  I(ICoreWebView2AcceleratorKeyPressedEventArgs, "9f760f8a-fb79-42be-9990-7b56900fa9c7", IUnknown, \
    NIB_WV2_ACCELERATOR_KEY_ARGS_METHODS)                                                          \
  I(ICoreWebView2AcceleratorKeyPressedEventArgs2, "03b2c8c8-7799-4e34-bd66-ed26aa85f2bf",          \
    ICoreWebView2AcceleratorKeyPressedEventArgs, NIB_WV2_ACCELERATOR_KEY_ARGS2_METHODS)            \
  I(ICoreWebView2ServerCertificateErrorDetectedEventArgs, "012193ed-7c13-48ff-969d-a84c1f432a14",  \
    IUnknown, NIB_WV2_CERTIFICATE_ERROR_ARGS_METHODS)                                              \
  I(ICoreWebView2WebMessageReceivedEventArgs, "0f99a40c-e962-4207-9e92-e3d542eff849", IUnknown,    \
    NIB_WV2_WEB_MESSAGE_ARGS_METHODS)                                                              \
  I(ICoreWebView2MoveFocusRequestedEventArgs, "2d6aa13b-3839-4a15-92fc-d88b3c0d9c9d", IUnknown,    \
    NIB_WV2_MOVE_FOCUS_ARGS_METHODS)                                                               \
  I(ICoreWebView2NotificationReceivedEventArgs, "1512dd5b-5514-4f85-886e-21c3a4c9cfe6", IUnknown,  \
    NIB_WV2_NOTIFICATION_RECEIVED_ARGS_METHODS)                                                    \
  I(ICoreWebView2Notification, "b7434d98-6bc8-419d-9da5-fb5a96d4dacd", IUnknown,                   \
    NIB_WV2_NOTIFICATION_METHODS)

// COM interfaces have no virtual destructor: objects end through Release, and a destructor would
// take a vtable slot of its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

#define NIB_WV2_PURE_METHOD(name, parameters) virtual HRESULT STDMETHODCALLTYPE name parameters = 0;

// `parameters` arrives with its own parentheses, so the commas inside it do not split the macro
// argument, and it can be written directly after Invoke. Invoke is the one method added to
// IUnknown and so sits at slot 3. The id is a static member, which takes no room in the object and
// lets code find an interface's id from its type alone.
#define NIB_WV2_DECLARE_HANDLER(name, id, parameters)        \
  struct name : IUnknown {                                   \
    static constexpr GUID iid = guid(id);                    \
    virtual HRESULT STDMETHODCALLTYPE Invoke parameters = 0; \
  };
// Expanded before the interface table, since the add_ methods there name these handlers; the
// interfaces that Invoke takes need only the forward declarations above. In the table the order
// counts as well: an interface must follow the one it extends, because a base struct has to be
// complete. A new handler needs just an entry in its list, while a new interface also needs a
// method list.
NIB_WV2_HANDLERS(NIB_WV2_DECLARE_HANDLER)
NIB_WV2_NOTIFICATION_HANDLERS(NIB_WV2_DECLARE_HANDLER)
#undef NIB_WV2_DECLARE_HANDLER

#define NIB_WV2_DECLARE_INTERFACE(name, id, base, methods) \
  struct name : base {                                     \
    static constexpr GUID iid = guid(id);                  \
    methods(NIB_WV2_PURE_METHOD)                           \
  };
NIB_WV2_INTERFACES(NIB_WV2_DECLARE_INTERFACE)
#undef NIB_WV2_DECLARE_INTERFACE

#pragma GCC diagnostic pop

// The loader's exports (Microsoft's WebView2Loader.dll).
using CreateEnvironmentWithOptions = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
// The engine DLL's own entry, used where no loader DLL ships beside the program.
using CreateEnvironmentInternal = HRESULT(STDAPICALLTYPE*)(
    bool check_running_instance, int runtime_type, PCWSTR user_data_folder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace nib::win32::wv2
