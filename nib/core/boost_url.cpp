// Compiles Boost.URL, used header-only, into the core library exactly once.
//
// Its internal checks stay off in every build, not only in release ones: Boost.URL 1.81's parser
// asserts on valid addresses such as "app:?q" or "app:#f" (an empty path without a slash that
// its grammar counts as one segment), while the segment count it then keeps is right. Pages and
// links can send such addresses, so a debug or sanitizer build would otherwise abort on them.
#define BOOST_DISABLE_ASSERTS
#include <boost/url/src.hpp>
