/*
 * Checks how a JSON object becomes a WindowDefinition. Fields left out take the defaults, which
 * are compared with a table typed by hand. Each accepted spelling of a key must reach its field,
 * and bad input must raise a WindowDefinitionError that says what was expected. The tests build
 * json values in code, so parsing of JSON text is not involved.
 */
#include "nib/core/window_definition_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/config/typed_window_definitions.h"

namespace {

using nib::parse_window_definition;
using nib::WindowDefinition;
using nlohmann::json;

TEST(WindowDefinitionJson, EmptyObjectTakesEveryDefault) {
  WindowDefinition parsed = parse_window_definition(json::object());
  EXPECT_EQ(parsed, typed_windows::defaults());
  // These repeat part of the comparison above with plain values, so a failure here points at one
  // field or a small group.
  EXPECT_EQ(parsed.label, "main");
  EXPECT_EQ(parsed.width, 800.0);
  EXPECT_EQ(parsed.height, 600.0);
  EXPECT_TRUE(parsed.create && parsed.drag_drop_enabled && parsed.resizable && parsed.focus &&
              parsed.visible && parsed.decorations && parsed.shadow && parsed.allow_link_preview);
  EXPECT_FALSE(parsed.zoom_hotkeys_enabled || parsed.incognito || parsed.center ||
               parsed.use_https_scheme || parsed.javascript_disabled);
}

// Each spelling must reach its field: camelCase, the hyphenated alias, the one underscore alias.
TEST(WindowDefinitionJson, EverySpellingReachesItsField) {
  struct Case {
    const char* name;
    json value;
    // A plain function pointer is enough because the lambdas capture nothing.
    bool (*check)(const WindowDefinition&);
  };
  // Every value differs from the field's default, so a key that was silently ignored would fail
  // its check. Keep to this when adding a row: true for "resizable", for example, would prove
  // nothing.
  const Case cases[] = {
      {"dragDropEnabled", false, [](const WindowDefinition& w) { return !w.drag_drop_enabled; }},
      {"drag-drop-enabled", false, [](const WindowDefinition& w) { return !w.drag_drop_enabled; }},
      {"min-width", 10, [](const WindowDefinition& w) { return w.min_width == 10.0; }},
      {"always-on-top", true, [](const WindowDefinition& w) { return w.always_on_top; }},
      {"visible-on-all-workspaces", true,
       [](const WindowDefinition& w) { return w.visible_on_all_workspaces; }},
      {"title-bar-style", "overlay",
       [](const WindowDefinition& w) { return w.title_bar_style == nib::TitleBarStyle::overlay; }},
      {"additional-browser-args", "--x",
       [](const WindowDefinition& w) { return w.additional_browser_args == "--x"; }},
      {"zoom-hotkeys-enabled", true,
       [](const WindowDefinition& w) { return w.zoom_hotkeys_enabled; }},
      {"use-https-scheme", true, [](const WindowDefinition& w) { return w.use_https_scheme; }},
      {"background-color", "#2f2f2f80",
       [](const WindowDefinition& w) {
         // Eight hex digits give red, green, blue and then alpha, so the last pair, 80, becomes
         // 0x80.
         return w.background_color == nib::Color{0x2f, 0x2f, 0x2f, 0x80};
       }},
      {"backgroundColor", json::array({1, 2, 3}),
       [](const WindowDefinition& w) {
         // With three numbers the alpha is filled in as 255, fully opaque.
         return w.background_color == nib::Color{1, 2, 3, 255};
       }},
      {"disable-input-accessory-view", true,
       [](const WindowDefinition& w) { return w.disable_input_accessory_view; }},
      {"disable_input_accessory_view", true,
       [](const WindowDefinition& w) { return w.disable_input_accessory_view; }},
      {"windowClassname", "cls",
       [](const WindowDefinition& w) { return w.window_classname == "cls"; }},
      {"proxy-url", "socks5://127.0.0.1:1080",
       [](const WindowDefinition& w) {
         // The address is split into kind, host and port, and the port becomes a number.
         return w.proxy_url == nib::ProxyUrl{nib::ProxyUrl::Kind::socks5, "127.0.0.1", 1080};
       }},
      {"url", "https://example.org/x",
       [](const WindowDefinition& w) {
         // Text with a web scheme becomes an external address, while the bare file name in the
         // next row becomes a path inside the app.
         return w.url == nib::WebviewUrl{nib::ExternalUrl{"https://example.org/x"}};
       }},
      {"url", "settings.html",
       [](const WindowDefinition& w) {
         return w.url == nib::WebviewUrl{nib::AppPath{"settings.html"}};
       }},
      {"prevent-overflow", json{{"width", 4}, {"height", 5}},
       [](const WindowDefinition& w) {
         // An object gives a size, here 4 by 5. The field also takes a boolean, as the error text
         // in the next table shows.
         return w.prevent_overflow == nib::PreventOverflow{nib::LogicalSize{4, 5}};
       }},
      {"x", -20.5, [](const WindowDefinition& w) { return w.x == -20.5; }},
  };
  for (const Case& c : cases) {
    // The doubled braces make an object with one member; the json type reads a list of pairs that
    // start with a string as an object.
    WindowDefinition parsed = parse_window_definition(json{{c.name, c.value}});
    EXPECT_TRUE(c.check(parsed)) << c.name;
  }
  // The class name is the one multi-word field without a hyphenated alias.
  EXPECT_FALSE(parse_window_definition(json{{"window-classname", "cls"}}).window_classname);
}

TEST(WindowDefinitionJson, BadInputNamesTheFieldAndWhatWasExpected) {
  struct Case {
    json options;
    const char* expected_text;
  };
  // Messages use the camelCase name whatever the input's spelling, so "min-height" is reported as
  // `minHeight`. A null label is refused and not treated as left out. The number 300 does not fit
  // a colour channel, which ends at 255. Two spellings of one field in the same object are an
  // error, so neither silently wins over the other.
  const Case cases[] = {
      {json::array(), "expected an object"},
      {"main", "expected an object"},
      {json{{"width", "wide"}}, "`width`: expected a number"},
      {json{{"height", -1}}, "`height`: expected a non-negative size"},
      {json{{"min-height", -0.5}}, "`minHeight`: expected a non-negative size"},
      {json{{"resizable", 1}}, "`resizable`: expected a boolean"},
      {json{{"theme", "blue"}}, "`theme`: expected \"light\" or \"dark\""},
      {json{{"backgroundThrottling", "off"}}, "`backgroundThrottling`: expected"},
      {json{{"backgroundColor", "#12"}}, "`backgroundColor`: expected a colour"},
      {json{{"backgroundColor", json::array({1, 2, 300})}}, "`backgroundColor`: expected colour"},
      {json{{"proxyUrl", "ftp://host:21"}}, "`proxyUrl`: expected a proxy address"},
      {json{{"label", nullptr}}, "`label`: expected a string"},
      {json{{"preventOverflow", "yes"}}, "`preventOverflow`: expected a boolean or an object"},
      {json{{"dragDropEnabled", true}, {"drag-drop-enabled", false}}, "given twice"},
  };
  for (const Case& c : cases) {
    try {
      parse_window_definition(c.options);
      // Reached only when parsing did not throw; the dump shows which input got through.
      ADD_FAILURE() << "accepted " << c.options.dump();
    } catch (const nib::WindowDefinitionError& error) {
      // Only a part of the message is compared, so the wording around it can change freely.
      EXPECT_NE(std::string(error.what()).find(c.expected_text), std::string::npos) << error.what();
    }
  }
}

TEST(WindowDefinitionJson, NonFiniteNumbersAreRefused) {
  // JSON text cannot carry infinities, but a json value built in code can.
  json options{{"width", std::numeric_limits<double>::infinity()}};
  EXPECT_THROW(parse_window_definition(options), nib::WindowDefinitionError);
}

}  // namespace
