// libFuzzer target: the file of remembered permission answers. Whatever the file holds, what
// reads from it is written back in one form that reads to the same answers; and an answer
// remembered for any origin the store takes survives its file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "nib/browsing/permission_store.h"

namespace {

constexpr std::array kKinds{
    nib::PermissionKind::camera,         nib::PermissionKind::microphone,
    nib::PermissionKind::location,       nib::PermissionKind::notifications,
    nib::PermissionKind::clipboard_read, nib::PermissionKind::screen_capture};

bool same_answers(const nib::PermissionStore& a, const nib::PermissionStore& b) {
  for (const auto kind : kKinds) {
    if (a.answers(kind) != b.answers(kind)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nib::PermissionStore store = nib::PermissionStore::parse(text);
  const std::string file = store.serialize();
  const nib::PermissionStore reread = nib::PermissionStore::parse(file);
  fuzz::require(same_answers(store, reread), "answers that do not survive their file");
  fuzz::require(reread.serialize() == file, "a file written in two forms");

  // The first line as an origin a page has: when the store takes an answer for it, the answer
  // comes back from the file, and forgetting it leaves nothing of it.
  const std::string_view origin = text.substr(0, text.find('\n'));
  const std::array kind{kKinds[size % kKinds.size()]};
  const auto answer = size % 2 == 0 ? nib::PermissionAnswer::allow : nib::PermissionAnswer::deny;
  store.remember(origin, kind, answer);
  if (store.answer(origin, kind) == answer) {
    const auto kept = nib::PermissionStore::parse(store.serialize());
    fuzz::require(kept.answer(origin, kind) == answer, "a remembered answer lost in its file");
  }
  store.forget(origin);
  fuzz::require(!store.answer(origin, kind).has_value(), "a forgotten answer still given");
  return 0;
}
