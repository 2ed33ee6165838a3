// The COM objects the program hands to the engine (its environment options and every completed
// and event handler) follow COM's rules: QueryInterface answers their own id and IUnknown with
// one identity, anything else with E_NOINTERFACE and a null pointer, and reference counts
// balance. Run under Wine.

#include <gtest/gtest.h>

#include "nib/win32/webview2/co_task_text.h"
#include "nib/win32/webview2/com_object.h"
#include "nib/win32/webview2/com_ptr.h"
#include "nib/win32/webview2/environment_options.h"
#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32 {
namespace {

using namespace wv2;

constexpr GUID kEnvironmentOptions2 = guid("ff85c98a-1ba7-4a6b-90c8-2b752c89e9e2");
constexpr GUID kEnvironmentOptions4 = guid("ac52d13f-0d38-475a-9dca-876580d6793e");

template <typename Interface>
void expect_com_rules(Interface* object, std::initializer_list<GUID> foreign) {
  IUnknown* identity = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  void* same = nullptr;
  ASSERT_EQ(object->QueryInterface(Interface::iid, &same), S_OK);
  EXPECT_EQ(same, static_cast<void*>(object));
  IUnknown* identity_again = nullptr;
  ASSERT_EQ(static_cast<Interface*>(same)->QueryInterface(
                IID_IUnknown, reinterpret_cast<void**>(&identity_again)),
            S_OK);
  EXPECT_EQ(identity, identity_again);
  for (const GUID& id : foreign) {
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(object->QueryInterface(id, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
  }
  // Three references taken above, one held by the test: they balance back to one.
  EXPECT_EQ(identity_again->Release(), 3U);
  EXPECT_EQ(static_cast<Interface*>(same)->Release(), 2U);
  EXPECT_EQ(identity->Release(), 1U);
  EXPECT_EQ(object->AddRef(), 2U);
  EXPECT_EQ(object->Release(), 1U);
}

TEST(ComObjects, EnvironmentOptionsFollowComRulesAndHandOutEngineFreedTexts) {
  auto* options = new EnvironmentOptions(L"--a --b", L"de-AT");
  expect_com_rules<ICoreWebView2EnvironmentOptions>(
      options, {kEnvironmentOptions2, kEnvironmentOptions4, ICoreWebView2Environment::iid});
  LPWSTR text = nullptr;
  ASSERT_EQ(options->get_AdditionalBrowserArguments(&text), S_OK);
  EXPECT_EQ(take_co_task_text(text), L"--a --b");  // freed with CoTaskMemFree
  ASSERT_EQ(options->get_Language(&text), S_OK);
  EXPECT_EQ(take_co_task_text(text), L"de-AT");
  ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&text), S_OK);
  EXPECT_EQ(take_co_task_text(text), L"");
  EXPECT_EQ(options->Release(), 0U);
}

template <typename Handler, typename... Arguments>
void expect_handler_rules(HRESULT (STDMETHODCALLTYPE Handler::*)(Arguments...)) {
  int calls = 0;
  auto* handler = new FunctionHandler<Handler, Arguments...>([&calls](Arguments...) {
    ++calls;
    return S_OK;
  });
  expect_com_rules<Handler>(handler, {ICoreWebView2EnvironmentOptions::iid, IID_IDispatch});
  EXPECT_EQ(static_cast<Handler*>(handler)->Invoke(Arguments{}...), S_OK);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(handler->Release(), 0U);
}

TEST(ComObjects, EveryHandlerFollowsComRulesAndCallsItsFunction) {
#define EXPECT_HANDLER_RULES(name, id, parameters) expect_handler_rules(&name::Invoke);
  NIB_WV2_HANDLERS(EXPECT_HANDLER_RULES)
#undef EXPECT_HANDLER_RULES
}

}  // namespace
}  // namespace nib::win32
