#pragma once

#include <string_view>

#include "nib/acl/catalogue.h"
#include "nib/acl/decision.h"
#include "nib/acl/origin.h"
#include "nib/acl/resolved_access.h"

namespace nib::acl {

// Decides every page-to-host command call against the compiled-in access record. Holds the
// catalogue and the record by value; both are views onto constant data that must outlive the
// authority (compiled-in data lives as long as the process). Decisions read the record only,
// never change any state, and never allocate, so one authority may serve any thread.
class AccessAuthority {
 public:
  // Throws std::invalid_argument when a key of the record has more grant entries than
  // CallScopes::kMaxEntriesPerKey.
  AccessAuthority(Catalogue catalogue, ResolvedAccess record);

  // `window_label` and `webview_label` name the calling web view and its window; `origin` is
  // what the host learned from the engine about the calling page.
  Decision resolve(std::string_view key, std::string_view window_label,
                   std::string_view webview_label, const Origin& origin) const;

  const Catalogue& catalogue() const { return catalogue_; }
  const ResolvedAccess& record() const { return record_; }

 private:
  Decision test_against_tables(std::string_view key, std::string_view window_label,
                               std::string_view webview_label, const Origin& origin) const;

  Catalogue catalogue_;
  ResolvedAccess record_;
};

}  // namespace nib::acl
