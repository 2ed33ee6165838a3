/*
 * Checks that error pages, find and download texts and permission questions use the catalogue
 * currently shown. That catalogue is state shared by the whole process, so the fixture selects one
 * for a test and puts English back afterwards.
 */
#include <gtest/gtest.h>

#include <array>

#include "nib/browsing/download_texts.h"
#include "nib/browsing/error_page.h"
#include "nib/browsing/find_texts.h"
#include "nib/browsing/permission_prompt.h"
#include "nib/text/language_choice.h"

namespace nib {
namespace {

// Shows one language for a test, English again after it.
class ShownLanguage : public ::testing::Test {
 protected:
  static void show(std::string_view language) {
    const texts::Catalogue* catalogue = texts::catalogue_for(language, texts::catalogues());
    // A fatal assertion leaves only this function, before the null pointer is used; the test's own
    // body goes on.
    ASSERT_NE(catalogue, nullptr) << language;
    texts::show_catalogue(*catalogue);
  }
  // Runs after a failed test too, so later tests that expect English texts are not affected.
  void TearDown() override { texts::show_catalogue(texts::english()); }
};

TEST_F(ShownLanguage, TheTextsOfPagesBarsAndPromptsFollowTheShownCatalogue) {
  show("de");
  const std::string html = error_page_html(
      {PageFailure::no_connection, "http://127.0.0.1:47631/", "detail", {255, 255, 255}});
  EXPECT_NE(html.find("<html lang=\"de\">"), std::string::npos);
  EXPECT_NE(html.find("<h1>Server nicht erreichbar</h1>"), std::string::npos);
  EXPECT_NE(html.find(">Erneut versuchen</button>"), std::string::npos);
  EXPECT_NE(html.find("<title>Seite nicht verfügbar</title>"), std::string::npos);
  EXPECT_EQ(texts::find_matches("x", 2), "2 Treffer");
  EXPECT_EQ(texts::download_failed("a.pdf", "Zeitüberschreitung"),
            "a.pdf — Download fehlgeschlagen: Zeitüberschreitung");
  // Notifications are requested first but named last: camera and microphone are joined under one
  // verb, and the sentence order is the catalogue's.
  EXPECT_EQ(permission_question("https://a.example",
                                std::array{PermissionKind::notifications, PermissionKind::camera,
                                           PermissionKind::microphone}),
            "https://a.example möchte Ihre Kamera und Ihr Mikrofon verwenden und "
            "Benachrichtigungen anzeigen.");

  show("ja");
  EXPECT_EQ(permission_question("https://a.example",
                                std::array{PermissionKind::location, PermissionKind::camera}),
            "https://a.example が次の許可を求めています: 位置情報の取得、カメラの使用");
  // Zero matches have a wording of their own instead of a number.
  EXPECT_EQ(texts::find_matches("x", 0), "一致なし");
}

}  // namespace
}  // namespace nib
