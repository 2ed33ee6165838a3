#pragma once

#include "nib/acl/call_scopes.h"

namespace nib::acl {

enum class Verdict {
  exempt,    // not subject to the access test (own commands, the channel-data fetch)
  admitted,  // a grant entry matched; the call runs with scopes()
  refused,   // fail the call with not_allowed_by_acl_text(key)
};

// The outcome of testing one page call.
class Decision {
 public:
  static Decision exempt() { return Decision(Verdict::exempt, {}); }
  static Decision refused() { return Decision(Verdict::refused, {}); }
  static Decision admitted(const CallScopes& scopes) { return Decision(Verdict::admitted, scopes); }

  Verdict verdict() const { return verdict_; }
  bool may_run() const { return verdict_ != Verdict::refused; }
  // Empty unless the verdict is admitted.
  const CallScopes& scopes() const { return scopes_; }

 private:
  Decision(Verdict verdict, const CallScopes& scopes) : verdict_(verdict), scopes_(scopes) {}

  Verdict verdict_;
  CallScopes scopes_;
};

}  // namespace nib::acl
