// One running copy per application, user and session. On the session bus the running copy owns
// a well-known name derived from the identifier and answers a method at its object path; a later
// start calls that method and ends. Where there is no session bus, a lock file in the user's
// runtime folder (held with flock, so the kernel drops it with a dead process) decides, and the
// hand-over goes through a socket beside it.
#include "nib/shell/single_instance.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "nib/desktop/instance_name.h"

namespace nib {
namespace {

constexpr std::size_t kMaxHandOver = 16384;
constexpr int kCallTimeoutMs = 10000;
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr guint32 kAlreadyOwner = 4;
constexpr auto kHandOverPatience = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(20);
constexpr const char* kInterfaceXml =
    "<node><interface name='org.nib.Instance'>"
    "<method name='SecondStart'><arg type='s' name='argument' direction='in'/>"
    "<arg type='s' name='startup_id' direction='in'/></method>"
    "</interface></node>";
constexpr const char* kInterface = "org.nib.Instance";
constexpr const char* kMethod = "SecondStart";

// What the later start passes on: texts that are not UTF-8 cannot travel on the bus and cannot
// be links anyway, so they are dropped.
std::string passable(std::string_view text) {
  if (text.size() > kMaxHandOver / 2 ||
      g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE) {
    return {};
  }
  return std::string(text);
}

// What the desktop gave this start to activate a window with: the X11 start-up notification id,
// or the Wayland activation token.
std::string startup_id() {
  const char* id = g_getenv("DESKTOP_STARTUP_ID");
  if (id == nullptr) {
    id = g_getenv("XDG_ACTIVATION_TOKEN");
  }
  return id != nullptr ? passable(id) : std::string();
}

// Delivers hand-overs to the handler once there is one; those that came before wait.
class Deliveries {
 public:
  void set(std::function<void(SecondStart)> handler) {
    handler_ = std::move(handler);
    for (SecondStart& start : std::exchange(waiting_, {})) {
      handler_(std::move(start));
    }
  }
  void deliver(SecondStart start) {
    if (handler_) {
      handler_(std::move(start));
    } else {
      waiting_.push_back(std::move(start));
    }
  }

 private:
  std::function<void(SecondStart)> handler_;
  std::vector<SecondStart> waiting_;
};

class BusClaim final : public InstanceClaim {
 public:
  explicit BusClaim(GDBusConnection* bus) : bus_(bus) {}
  ~BusClaim() override {
    if (registration_ != 0) {
      g_dbus_connection_unregister_object(bus_, registration_);
    }
    g_object_unref(bus_);
  }
  BusClaim(const BusClaim&) = delete;
  BusClaim& operator=(const BusClaim&) = delete;

  bool register_object(const std::string& path) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
    static const GDBusInterfaceVTable vtable{&BusClaim::on_call, nullptr, nullptr, {}};
    registration_ = g_dbus_connection_register_object(bus_, path.c_str(), node->interfaces[0],
                                                      &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    return registration_ != 0;
  }

  void on_second_start(std::function<void(SecondStart)> handler) override {
    deliveries_.set(std::move(handler));
  }

 private:
  static void on_call(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                      const gchar* /*interface*/, const gchar* method, GVariant* parameters,
                      GDBusMethodInvocation* invocation, gpointer self) {
    if (std::strcmp(method, kMethod) != 0) {
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
      return;
    }
    const gchar* argument = nullptr;
    const gchar* id = nullptr;
    g_variant_get(parameters, "(&s&s)", &argument, &id);
    SecondStart start{argument, id};
    // Answered first: the later start ends without waiting for the window.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    static_cast<BusClaim*>(self)->deliveries_.deliver(std::move(start));
  }

  GDBusConnection* bus_;
  guint registration_ = 0;
  Deliveries deliveries_;
};

std::optional<guint32> request_name(GDBusConnection* bus, const std::string& name) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) {
    return std::nullopt;
  }
  guint32 answer = 0;
  g_variant_get(reply, "(u)", &answer);
  g_variant_unref(reply);
  return answer;
}

bool call_running(GDBusConnection* bus, const std::string& name, const std::string& path,
                  std::string_view argument) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, name.c_str(), path.c_str(), kInterface, kMethod,
      g_variant_new("(ss)", passable(argument).c_str(), startup_id().c_str()), nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) {
    return false;
  }
  g_variant_unref(reply);
  return true;
}

std::optional<InstanceOutcome> claim_on_bus(std::string_view identifier,
                                            std::string_view argument) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) {
    return std::nullopt;
  }
  const std::string name = instance_bus_name(identifier);
  const std::string path = instance_object_path(identifier);
  auto claim = std::make_unique<BusClaim>(bus);
  // Registered before the name is taken, so a later start that finds the name finds the method.
  if (!claim->register_object(path)) {
    return ClaimUnavailable{"could not register " + path + " on the session bus"};
  }
  const auto deadline = std::chrono::steady_clock::now() + kHandOverPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto answer = request_name(bus, name);
    if (!answer) {
      return ClaimUnavailable{"the session bus did not answer a request for " + name};
    }
    if (*answer == kPrimaryOwner || *answer == kAlreadyOwner) {
      return InstanceOutcome(std::move(claim));
    }
    if (call_running(bus, name, path, argument)) {
      return HandedOver{};
    }
    // The owner went away between the two calls: try again to take the name.
    std::this_thread::sleep_for(kRetryPause);
  }
  return ClaimUnavailable{"the running copy owning " + name + " does not answer"};
}

// The lock-file variant, for sessions without a bus.
class LockClaim final : public InstanceClaim {
 public:
  LockClaim(int lock, int listener) : lock_(lock), listener_(listener) {
    source_ = g_unix_fd_add(listener_, G_IO_IN, &LockClaim::on_connection, this);
  }
  ~LockClaim() override {
    g_source_remove(source_);
    close(listener_);
    close(lock_);
  }
  LockClaim(const LockClaim&) = delete;
  LockClaim& operator=(const LockClaim&) = delete;

  void on_second_start(std::function<void(SecondStart)> handler) override {
    deliveries_.set(std::move(handler));
  }

 private:
  static gboolean on_connection(gint fd, GIOCondition /*condition*/, gpointer self) {
    const int peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
      return G_SOURCE_CONTINUE;
    }
    // A peer that stalls is given up on after a second rather than blocking the window.
    const timeval patience{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string message;
    char buffer[1024];
    ssize_t got = 0;
    while (message.size() < kMaxHandOver && (got = read(peer, buffer, sizeof buffer)) > 0) {
      message.append(buffer, static_cast<std::size_t>(got));
    }
    const char ack = 1;
    (void)write(peer, &ack, 1);
    close(peer);
    const std::size_t split = message.find('\0');
    if (got < 0 || split == std::string::npos) {
      return G_SOURCE_CONTINUE;
    }
    static_cast<LockClaim*>(self)->deliveries_.deliver(
        {passable(std::string_view(message).substr(split + 1)),
         passable(message.substr(0, split))});
    return G_SOURCE_CONTINUE;
  }

  int lock_;
  int listener_;
  guint source_ = 0;
  Deliveries deliveries_;
};

std::optional<sockaddr_un> socket_address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) {
    return std::nullopt;
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

bool hand_over_socket(const sockaddr_un& address, std::string_view argument) {
  const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (peer < 0) {
    return false;
  }
  bool sent = false;
  if (connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string message = startup_id() + std::string(1, '\0') + passable(argument);
    sent = write(peer, message.data(), message.size()) == static_cast<ssize_t>(message.size());
    shutdown(peer, SHUT_WR);
    char ack = 0;
    sent = sent && read(peer, &ack, 1) == 1;
  }
  close(peer);
  return sent;
}

InstanceOutcome claim_with_lock(std::string_view identifier, std::string_view argument) {
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') {
    return ClaimUnavailable{"no session bus and no XDG_RUNTIME_DIR"};
  }
  const std::filesystem::path folder(runtime);
  const std::string stem = instance_file_stem(identifier);
  const auto lock_path = folder / (stem + ".lock");
  const auto address = socket_address(folder / (stem + ".socket"));
  if (!address) {
    return ClaimUnavailable{"the runtime folder's path is too long for a socket"};
  }
  const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) {
    return ClaimUnavailable{"could not open " + lock_path.string() + ": " + g_strerror(errno)};
  }
  const auto deadline = std::chrono::steady_clock::now() + kHandOverPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
      unlink(address->sun_path);  // left by a copy that died; the lock is ours now
      const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (listener < 0 ||
          bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
          listen(listener, 8) != 0) {
        const std::string reason = g_strerror(errno);
        if (listener >= 0) {
          close(listener);
        }
        close(lock);
        return ClaimUnavailable{"could not listen at " + std::string(address->sun_path) + ": " +
                                reason};
      }
      return InstanceOutcome(std::make_unique<LockClaim>(lock, listener));
    }
    // The running copy may not listen yet, or may just have died and left the lock.
    if (hand_over_socket(*address, argument)) {
      close(lock);
      return HandedOver{};
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  close(lock);
  return ClaimUnavailable{"the running copy holding " + lock_path.string() + " does not answer"};
}

}  // namespace

InstanceOutcome claim_instance(std::string_view identifier, std::string_view argument) {
  if (auto on_bus = claim_on_bus(identifier, argument)) {
    return std::move(*on_bus);
  }
  return claim_with_lock(identifier, argument);
}

}  // namespace nib
