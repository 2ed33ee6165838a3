/*
 * Checks what a notification carries to the desktop and how the service's events are matched back
 * to the page's notifications. ShownNotifications keeps, for each one on show, the service's id
 * beside the page's key: events from the service arrive by id, closing by the page arrives by key.
 * Whichever side closes one first removes it, so the other side's report finds nothing.
 */
#include "nib/desktop/desktop_notifications.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(DesktopNotifications, CarryTheProductsNameIconAndDesktopEntry) {
  const DesktopNotification sent =
      desktop_notification("Ledger Lärk", "org.ledgerlark.desk", "New invoice", "#42 is due");
  EXPECT_EQ(sent.app_name, "Ledger Lärk");
  EXPECT_EQ(sent.app_icon, "org.ledgerlark.desk");
  EXPECT_EQ(sent.desktop_entry, "org.ledgerlark.desk");
  EXPECT_EQ(sent.summary, "New invoice");
  EXPECT_EQ(sent.body, "#42 is due");
  EXPECT_FALSE(sent.default_action_label.empty());
}

TEST(DesktopNotifications, OnlyTheDefaultActionOfOneOnShowClicksWithItsToken) {
  ShownNotifications shown;
  // The first number is the service's id and the second the page's key; they differ so that a
  // mix-up would show. The token for 99 belongs to nothing on show and must not create an entry.
  shown.shown(7, 100);
  shown.shown(8, 200);
  shown.activation_token(7, "token-7");
  shown.activation_token(99, "nobody's");

  // Neither refused action may use up notification 7 or its token, as the default action just
  // below still needs both.
  EXPECT_EQ(shown.action_invoked(7, "reply"), std::nullopt);
  EXPECT_EQ(shown.action_invoked(99, "default"), std::nullopt);
  const auto click = shown.action_invoked(7, "default");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->key, 100u);
  EXPECT_EQ(click->activation_token, "token-7");
  // A click needs no token: without one it still counts and carries an empty string.
  const auto without_token = shown.action_invoked(8, "default");
  ASSERT_TRUE(without_token);
  EXPECT_EQ(without_token->key, 200u);
  EXPECT_EQ(without_token->activation_token, "");
}

TEST(DesktopNotifications, AClosedNotificationIsClosedOnceWhoeverClosesItFirst) {
  ShownNotifications shown;
  shown.shown(1, 10);
  shown.shown(2, 20);

  // The service closed it: the page hears `close`; its own close afterwards withdraws nothing.
  EXPECT_EQ(shown.closed_by_service(1), 10u);
  EXPECT_EQ(shown.closed_by_page(10), std::nullopt);
  EXPECT_EQ(shown.action_invoked(1, "default"), std::nullopt);

  // The page closed it: withdrawn from the desktop; the service's report afterwards is no news.
  EXPECT_EQ(shown.closed_by_page(20), 2u);
  EXPECT_EQ(shown.closed_by_service(2), std::nullopt);
}

}  // namespace
}  // namespace nib
