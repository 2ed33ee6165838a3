/*
 * Checks the accelerator parser and the menu commands. Accelerator texts are parsed directly,
 * giving canonical text or a reason. The menu tests create nodes through `new`, link them by
 * resource id and look at what fake windows recorded: a text form of the menu bars, and of popups
 * with their position. In that text brackets hold a menu's items, `---` is a separator,
 * parentheses hold an accelerator, `*` is a check mark and a trailing `-` a disabled item. Once a
 * bar is set on a window, later changes to its nodes have to show there.
 */
#include "nib/shell/groups/menu/menu_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "nib/shell/groups/image/image_commands.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

using nlohmann::json;
using testing::FakeWindow;

TEST(Accelerators, ParseToCanonicalText) {
  // Modifiers come out in the order Ctrl, Alt, Shift, Super whatever order they were given in.
  // Aliases and letter case are folded, and a plus sign after the last separator is the Plus key.
  const std::pair<const char*, const char*> valid[] = {
      {"CmdOrCtrl+Shift+K", "Ctrl+Shift+K"},
      {"commandorcontrol+q", "Ctrl+Q"},
      {"Alt+F4", "Alt+F4"},
      {"Shift+Alt+Control+Super+F24", "Ctrl+Alt+Shift+Super+F24"},
      {"Ctrl++", "Ctrl+Plus"},
      {"Ctrl+-", "Ctrl+Minus"},
      {"Meta+Enter", "Super+Enter"},
      {"Option+return", "Alt+Enter"},
      {"Esc", "Escape"},
      {"Ctrl+0", "Ctrl+0"},
      {"Ctrl+PageDown", "Ctrl+PageDown"},
  };
  for (const auto& [text, canonical] : valid) {
    const auto parsed = parse_accelerator(text);
    ASSERT_TRUE(std::holds_alternative<Accelerator>(parsed)) << text;
    EXPECT_EQ(std::get<Accelerator>(parsed).text(), canonical) << text;
  }
  // A trailing `+` leaves the key empty, while modifiers alone have no key after them, hence the
  // two messages. Aliases count as the same modifier: CmdOrCtrl after Ctrl is a repeat, quoted as
  // it was spelled. F24 is accepted above, and F25 is one too many.
  const std::pair<const char*, const char*> invalid[] = {
      {"", "no key"},
      {"Ctrl+", "no key"},
      {"Ctrl", "no key after the modifiers"},
      {"Ctrl+Shift", "no key after the modifiers"},
      {"Ctrl+Ctrl+A", "the modifier \"Ctrl\" is given twice"},
      {"Ctrl+CmdOrCtrl+A", "the modifier \"CmdOrCtrl\" is given twice"},
      {"Ctrl++A", "an empty part between \"+\" signs"},
      {"Hyper+A", "\"Hyper\" is not a modifier"},
      {"Ctrl+AB", "\"AB\" is not a key"},
      {"Ctrl+F25", "\"F25\" is not a key"},
      {"Ctrl+F0", "\"F0\" is not a key"},
      {"A+Ctrl", "\"A\" is not a modifier"},
  };
  for (const auto& [text, reason] : invalid) {
    const auto parsed = parse_accelerator(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    EXPECT_EQ(std::get<std::string>(parsed), reason) << text;
  }
}

class MenuCommandsTest : public ::testing::Test {
 protected:
  MenuCommandsTest() {
    std::tie(main_, other_) = testing::add_main_and_other(windows_);
    // Set after `menus_` was constructed with `identity_`. The default menu has to show this name,
    // so the group must read the identity late instead of copying it when built.
    identity_.name = "quillmere";
  }

  // `image_new` is this fixture's own name for the image group's `new`, which would otherwise
  // collide with the menu group's command.
  CommandResult call(std::string_view command, const json& args = json::object()) {
    CommandGroup& group = command == "image_new" ? static_cast<CommandGroup&>(images_) : menus_;
    return group.handle(command == "image_new" ? "new" : command, args,
                        CallContext{"main", "main", {}});
  }
  // For calls that must succeed: a failure is recorded and gives null, so the value of a failed
  // result is not read.
  json value(std::string_view command, const json& args = json::object()) {
    const CommandResult result = call(command, args);
    EXPECT_TRUE(result.ok()) << command << " " << args.dump() << ": " << result.error();
    return result.ok() ? result.value() : json();
  }
  // Creates a node and returns its resource id. After a failed creation the null answer holds no
  // number, and get() throws.
  std::uint64_t make(std::string_view kind, const json& options = json::object()) {
    return value("new", {{"kind", kind}, {"options", options}})["rid"].get<std::uint64_t>();
  }

  WindowRegistry windows_;
  ResourceTable table_;
  // Constructed from `windows_`, as `menus_` is from the four members before it, so the
  // declaration order has to stay that way.
  MenuBars bars_{windows_};
  PackageIdentity identity_;
  MenuCommands menus_{table_, bars_, windows_, identity_};
  // Shares the table with `menus_`, so that an image made here can be named by its id as a menu
  // item's icon.
  ImageCommands images_{table_};
  FakeWindow* main_;
  FakeWindow* other_;
};

TEST_F(MenuCommandsTest, BuildsAMenuBarAndShowsEveryChange) {
  const auto save =
      make("MenuItem", {{"id", "save"}, {"text", "Save"}, {"accelerator", "CmdOrCtrl+S"}});
  const auto wrap = make("Check", {{"id", "wrap"}, {"text", "Wrap"}, {"checked", true}});
  // Created without an id, so its resource id as text serves as one, which the answers below show.
  const auto sep = make("Predefined", {{"item", "Separator"}});
  const auto copy = make("Predefined", {{"item", "Copy"}});
  const auto file = make("Submenu", {{"text", "File"}, {"items", {save, sep, wrap}}});
  const auto bar = make("Menu", {{"items", {file}}});
  EXPECT_EQ(value("set_as_window_menu", {{"rid", bar}}), nullptr);
  ASSERT_EQ(main_->menu_bars.back(), "[File[Save(Ctrl+S),---,Wrap*]]");

  value("prepend", {{"rid", file}, {"items", {copy}}});
  // The prepend left four items, so position 4 is the end. The same Copy node now stands in the
  // submenu twice.
  value("insert", {{"rid", file}, {"items", {copy}}, {"position", 4}});
  EXPECT_EQ(main_->menu_bars.back(), "[File[Copy,Save(Ctrl+S),---,Wrap*,Copy]]");
  value("set_text", {{"rid", save}, {"text", "Save All"}});
  value("set_enabled", {{"rid", save}, {"enabled", false}});
  value("set_checked", {{"rid", wrap}, {"checked", false}});
  value("set_accelerator", {{"rid", save}, {"accelerator", nullptr}});
  EXPECT_EQ(main_->menu_bars.back(), "[File[Copy,Save All-,---,Wrap,Copy]]");
  EXPECT_EQ(value("remove_at", {{"rid", file}, {"position", 0}}),
            (json{{"rid", copy}, {"id", std::to_string(copy)}, {"kind", "Predefined"}}));
  // One Copy is left after remove_at took the first, so naming the item takes the one at the end.
  value("remove", {{"rid", file}, {"item", copy}});
  EXPECT_EQ(main_->menu_bars.back(), "[File[Save All-,---,Wrap]]");

  EXPECT_EQ(value("items", {{"rid", file}}),
            (json{{{"rid", save}, {"id", "save"}, {"kind", "MenuItem"}},
                  {{"rid", sep}, {"id", std::to_string(sep)}, {"kind", "Predefined"}},
                  {{"rid", wrap}, {"id", "wrap"}, {"kind", "Check"}}}));
  // `wrap` is not an item of the bar itself; the search has to go down into the File submenu.
  EXPECT_EQ(value("get", {{"rid", bar}, {"id", "wrap"}})["rid"], wrap);
  EXPECT_EQ(value("get", {{"rid", bar}, {"id", "nothing"}}), nullptr);
  EXPECT_EQ(value("text", {{"rid", save}}), "Save All");
  EXPECT_EQ(value("is_enabled", {{"rid", save}}), false);
  EXPECT_EQ(value("is_checked", {{"rid", wrap}}), false);
  // The bar was set for the calling window alone.
  EXPECT_TRUE(other_->menu_bars.empty());
}

TEST_F(MenuCommandsTest, WindowAndAppMenusAnswerWhatTheyReplaced) {
  const auto first = make("Menu", {{"id", "first"}});
  const auto second = make("Menu", {{"id", "second"}});
  value("set_as_window_menu", {{"rid", first}});
  EXPECT_EQ(value("set_as_window_menu", {{"rid", second}})["id"], "first");
  // Window and app menus are remembered apart: this window already has a menu, yet no app menu is
  // replaced, so the answer is null.
  EXPECT_EQ(value("set_as_app_menu", {{"rid", first}}), nullptr);
  EXPECT_EQ(value("set_as_app_menu", {{"rid", second}})["id"], "first");
  // The two app menus reached the other window; the two window menus before them went to the
  // calling one.
  EXPECT_EQ(other_->menu_bars.size(), 2U);
  // The app menu set last is what the other window had, so that is the menu reported as replaced.
  EXPECT_EQ(value("set_as_window_menu", {{"rid", first}, {"window", "other"}})["id"], "second");
  EXPECT_EQ(value("set_as_windows_menu_for_nsapp", {{"rid", first}}), nullptr);
  EXPECT_EQ(value("set_as_help_menu_for_nsapp", {{"rid", first}}), nullptr);
  EXPECT_EQ(call("set_as_window_menu", {{"rid", first}, {"window", "ghost"}}).error(),
            "window not found: ghost");
}

TEST_F(MenuCommandsTest, DefaultMenuAndPopups) {
  const json bar = value("create_default");
  EXPECT_EQ(bar["kind"], "Menu");
  value("set_as_window_menu", {{"rid", bar["rid"]}});
  // The first submenu and its About item take their name from `identity_`.
  EXPECT_EQ(main_->menu_bars.back(),
            "[quillmere[About quillmere,---,Quit],Edit[Undo,Redo,---,Cut,Copy,Paste,Select All],"
            "View[Toggle Full Screen],Window[Minimize,Maximize,---,Close Window],Help[]]");

  const auto item = make("MenuItem", {{"text", "Open"}});
  const auto context = make("Menu", {{"items", {item}}});
  value("popup", {{"rid", context}});
  value("popup", {{"rid", context}, {"at", {{"x", 10}, {"y", 20.5}}}});
  ASSERT_EQ(main_->popups.size(), 2U);
  EXPECT_EQ(main_->popups[0].first, "[Open]");
  // Without `at` the position is left empty; with it, fractions such as 20.5 are kept.
  EXPECT_FALSE(main_->popups[0].second);
  EXPECT_EQ(main_->popups[1].second->y, 20.5);
  // A popup's items count as shown: this one is in no menu bar, yet it has to be found.
  EXPECT_EQ(bars_.find_shown(item)->text, "Open");
}

TEST_F(MenuCommandsTest, IconItems) {
  const auto image = value("image_new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}});
  const auto icon = make("Icon", {{"text", "Pic"}, {"icon", image}});
  ASSERT_EQ(std::dynamic_pointer_cast<MenuNode>(table_.find("main", icon))->icon->rgba,
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  value("set_icon", {{"rid", icon}, {"icon", nullptr}});
  EXPECT_FALSE(std::dynamic_pointer_cast<MenuNode>(table_.find("main", icon))->icon);
  // The id exists but belongs to a menu item, which is a different error from an unknown id.
  EXPECT_EQ(call("set_icon", {{"rid", icon}, {"icon", icon}}).error(),
            "resource id " + std::to_string(icon) + " is not an image");
}

TEST_F(MenuCommandsTest, Refusals) {
  const auto item = make("MenuItem", {{"text", "A"}});
  const auto sub = make("Submenu", {{"text", "S"}});
  // Holds `sub`, so adding `inner` to `sub` would close a loop.
  const auto inner = make("Submenu", {{"text", "I"}, {"items", {sub}}});
  const auto bar = make("Menu");
  const auto image = value("image_new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}});
  const auto r = [](std::uint64_t rid) { return std::to_string(rid); };
  // The order matters: the insert case expects positions from 0 to 0, which holds as long as the
  // refused appends before it left `sub` empty. The two loop cases cover a menu put inside its own
  // child and one put directly inside itself.
  const std::pair<std::pair<const char*, json>, std::string> cases[] = {
      {{"new", {{"kind", "Button"}}},
       "invalid args for command plugin:menu|new: argument `kind` must be one of Menu, Submenu, "
       "MenuItem, Check, Icon, Predefined"},
      {{"new", {{"kind", "Predefined"}, {"options", {{"item", "Print"}}}}},
       "invalid args for command plugin:menu|new: argument `item` must be one of Separator, Copy, "
       "Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, Fullscreen, CloseWindow, Quit, "
       "About"},
      {{"new", {{"kind", "MenuItem"}, {"options", {{"accelerator", "Ctrl+Hyper"}}}}},
       "invalid accelerator \"Ctrl+Hyper\": \"Hyper\" is not a key"},
      {{"new", {{"kind", "MenuItem"}, {"options", {{"text", 5}}}}},
       "invalid args for command plugin:menu|new: argument `text` must be a string"},
      {{"append", {{"rid", item}, {"items", {sub}}}},
       "invalid args for command plugin:menu|append: argument `rid` must be the id of a menu or "
       "submenu"},
      {{"append", {{"rid", sub}, {"items", {inner}}}},
       "adding " + r(inner) + " to " + r(sub) + " would put a menu inside itself"},
      {{"append", {{"rid", sub}, {"items", {sub}}}},
       "adding " + r(sub) + " to " + r(sub) + " would put a menu inside itself"},
      {{"append", {{"rid", sub}, {"items", {bar}}}},
       "menu " + r(bar) + " is a menu bar and cannot be an item"},
      {{"append", {{"rid", sub}, {"items", {image}}}},
       "resource id " + r(image) + " is not a menu or menu item"},
      {{"insert", {{"rid", sub}, {"items", {item}}, {"position", 5}}},
       "invalid args for command plugin:menu|insert: argument `position` must be a whole number "
       "from 0 to 0"},
      {{"remove", {{"rid", bar}, {"item", item}}},
       "menu item " + r(item) + " is not in menu " + r(bar)},
      {{"remove_at", {{"rid", bar}, {"position", 0}}}, "menu " + r(bar) + " has no items"},
      {{"is_checked", {{"rid", item}}}, "menu item " + r(item) + " (MenuItem) has no check mark"},
      {{"text", {{"rid", bar}}}, "menu item " + r(bar) + " (Menu) has no text"},
      {{"set_enabled", {{"rid", item}}},
       "invalid args for command plugin:menu|set_enabled: missing required argument `enabled`"},
      {{"set_as_window_menu", {{"rid", sub}}},
       "invalid args for command plugin:menu|set_as_window_menu: argument `rid` must be the id of "
       "a menu"},
      {{"popup", {{"rid", bar}, {"at", {{"x", 1}}}}},
       "invalid args for command plugin:menu|popup: argument `at` must be an object with numbers "
       "`x` and `y`"},
      {{"items", {{"rid", 12345}}}, "resource id 12345 not found"},
  };
  for (const auto& [call_args, error] : cases) {
    const CommandResult result = call(call_args.first, call_args.second);
    ASSERT_FALSE(result.ok()) << call_args.first << " " << call_args.second.dump();
    EXPECT_EQ(result.error(), error);
  }
}

}  // namespace
}  // namespace nib
