#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace nib {

// What a later start of the same application hands to the running one.
struct SecondStart {
  std::string argument;    // the later start's one argument (a link), or empty
  std::string startup_id;  // the desktop's start-up notification id, when it gave one
};

// The running copy's claim on being the only one: held for the life of the process. Later starts
// of the same application by the same user in the same session find it and hand over.
class InstanceClaim {
 public:
  virtual ~InstanceClaim() = default;
  // `handler` runs on the event-loop thread for each later start, once the loop runs.
  virtual void on_second_start(std::function<void(SecondStart)> handler) = 0;
};

// The start handed `argument` to the running copy, which brings its window forward; this process
// opens no window and ends.
struct HandedOver {};

// Why no claim could be made (no session bus and no runtime folder); the program runs on alone.
struct ClaimUnavailable {
  std::string reason;
};

using InstanceOutcome = std::variant<std::unique_ptr<InstanceClaim>, HandedOver, ClaimUnavailable>;

// Claims the application named by `identifier` for this process, or hands `argument` to the copy
// that holds the claim. Cheap: the backend's toolkit and engine are not started. Defined by the
// platform backend.
InstanceOutcome claim_instance(std::string_view identifier, std::string_view argument);

}  // namespace nib
