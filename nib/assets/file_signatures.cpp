/*
 * Holds the constant tables behind content sniffing: the byte signatures of the known file kinds
 * and the tag prefixes of HTML. Small constexpr helpers build the forms for containers whose
 * header is shared by several kinds, and two accessors hand the finished tables out as spans.
 * Position in the signature table is meaning, since the reader stops at the first match. The
 * strings need their `sv` suffix because many contain NUL bytes: "\0asm" as a plain literal would
 * become an empty run, which matches every file.
 */
#include "nib/assets/file_signatures.h"

#include <array>

namespace nib {
namespace {

using namespace std::string_view_literals;

// Container headers shared by several kinds.
constexpr std::string_view riff = "RIFF"sv;
constexpr std::string_view ogg = "OggS"sv;
constexpr std::string_view zip_local = "PK\x03\x04"sv;
// Shared by WebM and Matroska. The place of the word "webm" behind this header varies, so that
// kind searches for it with starts from 4 to 68; a file without it there falls through to
// "video/x-matroska".
constexpr std::string_view ebml = "\x1A\x45\xDF\xA3"sv;
// These are 8 bytes, so the search for "acTL" begins right behind them. Directly after the 25-byte
// IHDR chunk that word stands at 8 + 25 + 4 = 37, well inside the window, which ends at 72. If
// other chunks push it further back, the file is served as plain "image/png".
constexpr std::string_view png = "\x89PNG\r\n\x1A\n"sv;

// An ISO media file begins with a 4-byte box size, which varies and is not checked, then "ftyp"
// and the brand at 8. A brand given with three letters matches whatever fourth byte follows: "3gp"
// accepts both "3gp4" and "3gp5". Brands without an entry of their own end at the general
// "video/mp4".
constexpr SignatureForm ftyp(std::string_view brand) {
  return {at(4, "ftyp"sv), at(8, brand)};
}
// Bytes 4 to 7 hold the size of the RIFF data and differ from file to file, so only the header and
// the format at 8 are compared. No entry accepts the bare header, so each RIFF format to be
// recognised needs its own.
constexpr SignatureForm riff_of(std::string_view format) {
  return {at(0, riff), at(8, format)};
}
// An Ogg page header has 27 fixed bytes and a segment table. The first packet starts at 28 only
// when that table is one byte long, which holds for a short identification packet alone on its
// page. Ogg files with another codec fall through to "audio/ogg".
constexpr SignatureForm ogg_of(std::string_view codec) {
  return {at(0, ogg), at(28, codec)};
}
// The fixed part of a ZIP local header is 30 bytes long and the entry's name follows it.
// "META-INF/" therefore matches any first entry in that folder. In "mimetypeapplication/epub+zip"
// the name takes 8 bytes and the rest is the entry's content from 38 on, so this matches only if
// the entry comes first, is stored uncompressed and has no extra field between name and content.
// Other archives end at "application/zip".
constexpr SignatureForm zip_with_first_entry(std::string_view entry) {
  return {at(0, zip_local), at(30, entry)};
}

// The first kind that matches wins, so kinds that share a container header (ZIP, Ogg, ISO media
// "ftyp", EBML, TIFF, PNG) stand before the general one.
constexpr std::array signatures{
    // Executables and other application formats
    file_kind("application/wasm", {starts("\0asm"sv)}),
    file_kind("application/x-elf", {starts("\177ELF"sv)}),
    file_kind("application/vnd.microsoft.portable-executable", {starts("MZ"sv)}),
    file_kind("application/x-mach-binary",
              {starts("\xFE\xED\xFA\xCE"sv), starts("\xFE\xED\xFA\xCF"sv),
               starts("\xCE\xFA\xED\xFE"sv), starts("\xCF\xFA\xED\xFE"sv)}),
    file_kind("application/java-vm", {starts("\xCA\xFE\xBA\xBE"sv)}),
    file_kind("application/vnd.android.dex", {starts("dex\n"sv)}),
    file_kind("application/x-google-chrome-extension", {starts("Cr24"sv)}),
    file_kind("application/x-shockwave-flash", {starts("CWS"sv), starts("FWS"sv), starts("ZWS"sv)}),
    file_kind("application/x-sqlite3", {starts("SQLite format 3\x00"sv)}),
    file_kind("application/x-ms-shortcut", {starts("L\x00\x00\x00\x01\x14\x02\x00"sv)}),
    file_kind("application/x-ole-storage", {starts("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)}),
    file_kind("application/x-rpm", {starts("\xED\xAB\xEE\xDB"sv)}),
    file_kind("application/x-deb", {starts("!<arch>\ndebian-binary"sv)}),
    file_kind("application/x-iso9660-image", {{at(0x8001, "CD001"sv), {}}}),

    // Archives
    file_kind("application/java-archive", {zip_with_first_entry("META-INF/"sv)}),
    file_kind("application/x-tar", {{at(257, "ustar"sv), {}}}),
    file_kind("application/vnd.rar", {starts("Rar!\x1A\x07"sv)}),
    file_kind("application/x-7z-compressed", {starts("7z\xBC\xAF\x27\x1C"sv)}),
    file_kind("application/gzip", {starts("\x1F\x8B\x08"sv)}),
    file_kind("application/x-bzip2", {starts("BZh"sv)}),
    file_kind("application/x-xz", {starts("\3757zXZ\0"sv)}),
    file_kind("application/zstd", {starts("\x28\xB5\x2F\xFD"sv)}),
    file_kind("application/x-lzip", {starts("LZIP"sv)}),
    file_kind("application/x-lz4", {starts("\x04\x22\x4D\x18"sv)}),
    file_kind("application/x-compress", {starts("\x1F\x9D"sv), starts("\x1F\xA0"sv)}),
    file_kind("application/x-cpio",
              {starts("070707"sv), starts("070701"sv), starts("070702"sv), starts("\xC7\x71"sv)}),
    file_kind("application/vnd.ms-cab-compressed", {starts("MSCF\x00\x00\x00\x00"sv)}),
    file_kind("application/x-unix-archive", {starts("!<arch>\n"sv)}),

    // Audio
    file_kind("audio/midi", {starts("MThd"sv)}),
    file_kind("audio/mpeg",
              {starts("ID3"sv), starts("\xFF\xFB"sv), starts("\xFF\xF3"sv), starts("\xFF\xF2"sv)}),
    file_kind("audio/aac", {starts("\xFF\xF1"sv), starts("\xFF\xF9"sv)}),
    file_kind("audio/opus", {ogg_of("OpusHead"sv)}),
    file_kind("audio/flac", {starts("fLaC"sv)}),
    file_kind("audio/wav", {riff_of("WAVE"sv)}),
    file_kind("audio/aiff",
              {{at(0, "FORM"sv), at(8, "AIFF"sv)}, {at(0, "FORM"sv), at(8, "AIFC"sv)}}),
    file_kind("audio/amr", {starts("#!AMR"sv)}),
    file_kind("audio/basic", {starts(".snd"sv)}),
    file_kind("audio/ape", {starts("MAC "sv)}),
    file_kind("audio/wavpack", {starts("wvpk"sv)}),
    file_kind("audio/x-musepack", {starts("MPCK"sv), starts("MP+"sv)}),
    file_kind("audio/x-dsf", {starts("DSD "sv)}),
    file_kind("audio/x-caf", {starts("caff"sv)}),
    file_kind("audio/x-m4a", {ftyp("M4A "sv)}),

    // Electronic books
    file_kind("application/epub+zip", {zip_with_first_entry("mimetypeapplication/epub+zip"sv)}),
    file_kind("application/x-mobipocket-ebook", {{at(60, "BOOKMOBI"sv), {}}}),
    file_kind("application/x-ms-reader", {starts("ITOLITLS"sv)}),

    // Documents
    file_kind("application/pdf", {starts("%PDF-"sv)}),
    file_kind("application/postscript", {starts("%!PS"sv)}),
    file_kind("application/rtf", {starts("{\\rtf"sv)}),
    file_kind("application/vnd.ms-htmlhelp", {starts("ITSF\x03\x00\x00\x00"sv)}),
    file_kind("image/vnd.djvu", {{at(0, "AT&TFORM"sv), at(12, "DJV"sv)}}),
    file_kind("application/vnd.oasis.opendocument.text",
              {zip_with_first_entry("mimetypeapplication/vnd.oasis.opendocument.text"sv)}),
    file_kind("application/vnd.oasis.opendocument.spreadsheet",
              {zip_with_first_entry("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"sv)}),
    file_kind("application/vnd.oasis.opendocument.presentation",
              {zip_with_first_entry("mimetypeapplication/vnd.oasis.opendocument.presentation"sv)}),

    // Fonts
    file_kind("font/woff", {starts("wOFF"sv)}),
    file_kind("font/woff2", {starts("wOF2"sv)}),
    file_kind("font/ttf", {starts("\x00\x01\x00\x00\x00"sv)}),
    file_kind("font/otf", {starts("OTTO"sv)}),
    file_kind("font/collection", {starts("ttcf"sv)}),
    file_kind("application/vnd.ms-fontobject", {{at(34, "LP"sv), at(8, "\x00\x00\x01\x00"sv)},
                                                {at(34, "LP"sv), at(8, "\x01\x00\x02\x00"sv)},
                                                {at(34, "LP"sv), at(8, "\x02\x00\x02\x00"sv)}}),

    // Images
    file_kind("image/jpeg", {starts("\xFF\xD8\xFF"sv)}),
    file_kind("image/apng", {{at(0, png), within(8, 64, "acTL"sv)}}),
    file_kind("image/png", {starts(png)}),
    file_kind("image/gif", {starts("GIF87a"sv), starts("GIF89a"sv)}),
    file_kind("image/webp", {riff_of("WEBP"sv)}),
    file_kind("image/x-canon-cr2", {{at(0, "II*\x00"sv), at(8, "CR"sv)}}),
    file_kind("image/x-canon-cr3", {ftyp("crx "sv)}),
    file_kind("image/bmp", {starts("BM"sv)}),
    file_kind("image/vnd.microsoft.icon", {starts("\x00\x00\x01\x00"sv)}),
    file_kind("image/vnd.adobe.photoshop", {starts("8BPS"sv)}),
    file_kind("image/avif", {ftyp("avif"sv), ftyp("avis"sv)}),
    file_kind("image/heic", {ftyp("heic"sv), ftyp("heix"sv), ftyp("hevc"sv), ftyp("hevx"sv)}),
    file_kind("image/heif", {ftyp("mif1"sv), ftyp("msf1"sv)}),
    file_kind("image/jxl", {starts("\xFF\x0A"sv), starts("\x00\x00\x00\x0CJXL \r\n\x87\n"sv)}),
    file_kind("image/jp2", {starts("\x00\x00\x00\x0CjP  \r\n\x87\n"sv)}),
    file_kind("image/x-xcf", {starts("gimp xcf "sv)}),
    file_kind("image/vnd.ms-photo", {starts("II\xBC"sv)}),
    file_kind("image/qoi", {starts("qoif"sv)}),

    // Video
    file_kind(
        "video/quicktime",
        {ftyp("qt  "sv), {at(4, "moov"sv), {}}, {at(4, "mdat"sv), {}}, {at(4, "wide"sv), {}}}),
    file_kind("video/3gpp", {ftyp("3gp"sv)}),
    file_kind("video/3gpp2", {ftyp("3g2"sv)}),
    file_kind("video/x-m4v", {ftyp("M4V"sv)}),
    file_kind("video/webm", {{at(0, ebml), within(4, 64, "webm"sv)}}),
    file_kind("video/x-msvideo", {riff_of("AVI "sv)}),
    file_kind("video/mpeg", {starts("\x00\x00\x01\xBA"sv), starts("\x00\x00\x01\xB3"sv)}),
    file_kind("video/x-flv", {starts("FLV\x01"sv)}),
    file_kind("video/x-ms-asf", {starts("\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv)}),
    file_kind("video/ogg", {ogg_of("\x80theora"sv)}),

    // General containers, after the kinds above that share their headers
    file_kind("application/zip",
              {starts(zip_local), starts("PK\x05\x06"sv), starts("PK\x07\x08"sv)}),
    file_kind("audio/ogg", {starts(ogg)}),
    file_kind("video/mp4", {{at(4, "ftyp"sv), {}}}),
    file_kind("video/x-matroska", {starts(ebml)}),
    file_kind("image/tiff", {starts("II*\x00"sv), starts("MM\x00*"sv)}),

    // Text
    FileSignature{"text/html", SignatureRule::html_tag, {}, 0},
    file_kind("text/xml", {starts("<?xml "sv), starts("\xEF\xBB\xBF<?xml "sv)}),
    file_kind("text/x-shellscript", {starts("#!/"sv), starts("#! /"sv)}),
};

// Letters must be upper case, because the sniffer raises only the text before comparing. Order
// does not matter, and "<B" does not cover "<BODY" or "<BR", since a space or ">" has to follow
// the prefix. The size must equal the number of entries: with too few, the rest would be empty
// prefixes, and a text starting with ">" would then pass as HTML.
constexpr std::array<std::string_view, 17> html_prefixes{"<!DOCTYPE HTML",
                                                         "<HTML",
                                                         "<HEAD",
                                                         "<SCRIPT",
                                                         "<IFRAME",
                                                         "<H1",
                                                         "<DIV",
                                                         "<FONT",
                                                         "<TABLE",
                                                         "<A",
                                                         "<STYLE",
                                                         "<TITLE",
                                                         "<B",
                                                         "<BODY",
                                                         "<BR",
                                                         "<P",
                                                         "<!--"};

}  // namespace

// The number of kinds the sniffer knows is part of its contract with the serving code.
static_assert(signatures.size() == 96);

// The array is static, so the span and the texts in it stay valid for the whole program. A new
// entry goes before any kind that would also match its files, as "!<arch>\ndebian-binary" stands
// before "!<arch>\n", and the asserted count changes with it. A fifth form in one entry does not
// compile. Where a hex digit follows an escaped byte, use a three-digit octal escape as in
// "\3757zXZ\0": a hex escape would swallow the 7.
std::span<const FileSignature> file_signatures() {
  return signatures;
}

// The sniffer calls this once for the begin and once for the end of its search, so both calls must
// give views of the same array.
std::span<const std::string_view> html_tag_prefixes() {
  return html_prefixes;
}

}  // namespace nib
