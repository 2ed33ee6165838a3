// Content types: the signature sniffer and the extension table.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "nib/assets/content_sniffer.h"
#include "nib/assets/content_types.h"

namespace {

// The view carries its own length, so zero bytes inside a signature are passed on instead of
// ending the input.
std::optional<std::string_view> sniff(std::string_view bytes) {
  return nib::sniff_content_type(
      {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// Places a signature at a fixed distance from the start. For offset 257, bytes 0 to 256 are filler
// and "ustar" begins at byte 257.
std::string at_offset(std::size_t offset, std::string_view bytes) {
  return std::string(offset, '\x01') + std::string(bytes);
}

TEST(ContentSniffer, HtmlRuleNeedsAKnownTagFollowedBySpaceOrBracket) {
  // Leading space, tab, carriage return, line feed and form feed are skipped, and tag names match
  // in either case. "<!-->" counts because the comment opening "<!--" is followed directly by a
  // bracket.
  for (const std::string_view html :
       {"<!DOCTYPE html>", "<!doctype HTML>", " \t\r\n\f<html>", "<HEAD>", "<script src=x>",
        "<iframe>", "<h1>", "<div class=a>", "<font>", "<table>", "<a href=x>", "<style>",
        "<title>", "<b>", "<body>", "<br>", "<p>", "<!-- x -->", "<!-->"}) {
    EXPECT_EQ(sniff(html), "text/html") << html;
  }
  // Each of these misses by a little: "<html" ends before a closing character, "<abbr>" goes on
  // after "<a", and a line feed or a slash after the tag is neither a space nor a bracket. A
  // vertical tab is not among the skipped characters.
  for (const std::string_view other : {"<!DOCTYPE htm>", "<htmlx>", "<html", "<h2>", "<abbr>",
                                       "<p\n>", "\v<p>", "x<p>", "<br/>", ""}) {
    EXPECT_EQ(sniff(other), std::nullopt) << other;
  }
}

TEST(ContentSniffer, RecognisesFileKindsBySignature) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes. Without it the string would be built from a plain pointer
  // and end at the first one.
  const std::string riff_wave = "RIFF\x10\x00\x00\x00WAVEfmt "s;
  // The length byte is written in octal because a hexadecimal escape has no length limit: in
  // "\x18ftyp" the letter f would be read as another digit. The same applies before "acTL" and
  // "ELF".
  const std::string mp4 = "\0\0\0\030ftypisom"s;
  const std::string heic = "\0\0\0\030ftypheic"s;
  // Four signature bytes and 26 zeros fill the 30-byte header, so the entry name starts at offset
  // 30. The archive below differs only from there on, which is what separates an EPUB from a plain
  // ZIP.
  const std::string epub = "PK\x03\x04"s + std::string(26, '\0') + "mimetypeapplication/epub+zip";
  const std::string zip = "PK\x03\x04"s + std::string(26, '\0') + "word/document.xml";
  const std::string webm = "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s;
  const std::string mkv = "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x88matroska"s;
  // This input begins with the full PNG signature, so the animated form has to be recognised
  // before the plain PNG answer is given.
  const std::string apng =
      "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR"s + std::string(17, '\0') + "\0\0\0\010acTL"s;
  const std::pair<std::string, std::string_view> cases[] = {
      {"\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR"s, "image/png"},
      {apng, "image/apng"},
      {"\xFF\xD8\xFF\xE0"s, "image/jpeg"},
      {"GIF89a", "image/gif"},
      {"RIFF\x10\x00\x00\x00WEBPVP8 "s, "image/webp"},
      {riff_wave, "audio/wav"},
      {"%PDF-1.7", "application/pdf"},
      {"wOF2", "font/woff2"},
      {"\x00\x01\x00\x00\x00\x10"s, "font/ttf"},
      {"\x1F\x8B\x08\x00"s, "application/gzip"},
      {"\177ELF\2"s, "application/x-elf"},
      {"\0asm\1"s, "application/wasm"},
      {mp4, "video/mp4"},
      {heic, "image/heic"},
      {epub, "application/epub+zip"},
      {zip, "application/zip"},
      {webm, "video/webm"},
      {mkv, "video/x-matroska"},
      {at_offset(257, "ustar"), "application/x-tar"},
      {at_offset(0x8001, "CD001"), "application/x-iso9660-image"},
      {"ID3\x04"s, "audio/mpeg"},
      {"OggS" + std::string(24, '\0') + "\x80theora", "video/ogg"},
      {"OggS" + std::string(24, '\0') + "\x01vorbis", "audio/ogg"},
      {"II*\0\020\0\0\0CR\2"s, "image/x-canon-cr2"},
      {"II*\x00\x08\x00\x00\x00"s, "image/tiff"},
      {"<?xml version=\"1.0\"?>", "text/xml"},
      {"#!/bin/sh\n", "text/x-shellscript"},
      {"{\\rtf1", "application/rtf"},
  };
  for (const auto& [bytes, type] : cases) {
    // Only the type is printed on failure, since the inputs hold binary bytes.
    EXPECT_EQ(sniff(bytes), type) << type;
  }
}

TEST(ContentSniffer, LeavesScriptsStylesheetsAndShortInputUnrecognised) {
  // The last three inputs are beginnings of real signatures that stop too soon. They must give no
  // result, and comparing them must not read past their end.
  for (const std::string_view other : {"(function(){})();", ".logo{height:6em}", "body{}",
                                       "export const x=1", "{\"a\":1}", "", "R", "PK", "RIFF"}) {
    EXPECT_EQ(sniff(other), std::nullopt) << other;
  }
}

TEST(ContentTypes, ExtensionTableMatchesTheTextAfterTheLastDotExactly) {
  // The comparison is exact, so "a.JS" is an unknown extension and gets the fallback text/html, as
  // does "a.png". Without a dot the whole text is taken as the extension, which is why "css" gives
  // text/css. In "dir.css/file" the text after the last dot is "css/file", which matches nothing.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},
      {"a.JS", "text/html"},
      {"a.png", "text/html"},
      {"a.", "text/html"},
      {"css", "text/css"},
      {"dir.css/file", "text/html"},
      {"a.tar.json", "application/json"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(nib::content_type_for_path(path), type) << path;
  }
}

}  // namespace
