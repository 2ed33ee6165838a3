// Compiles Boost.URL, used header-only, into the core library exactly once.
#include <boost/url/src.hpp>
