#pragma once

#include <string_view>

// The fatal messages of quillmere's start-up, written to standard error before exit status 101.
namespace quillmere::messages {

// Followed by ": " and the system's error.
inline constexpr std::string_view kThreadNotCreated = "unable to create thread with 8MiB stack";
// The context thread's own message comes first: "thread '<name>' failed: " + the error.
inline constexpr std::string_view kContextThreadFailed = "thread '";
inline constexpr std::string_view kContextThreadFailedMiddle = "' failed: ";
// The thread's message for a failure that is no std::exception and carries no text.
inline constexpr std::string_view kContextThreadUnknownFailure = "an exception of unknown type";
inline constexpr std::string_view kContextFailed =
    "the generated application context failed during its creation";
// Followed by the framework's description of the error.
inline constexpr std::string_view kErrorWhileRunning = "error while running the application: ";
// The redirect hook found no web-view window "main".
inline constexpr std::string_view kMainWindowAbsent =
    "a required value is absent: the web-view window \"main\"";

}  // namespace quillmere::messages
