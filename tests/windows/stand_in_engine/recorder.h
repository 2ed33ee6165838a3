#pragma once

#include <string>
#include <string_view>

namespace stand_in {

// Appends one line "<what>\t<detail>" to the file QM_STAND_IN_RECORD names (nothing when it is
// unset). Line breaks and tabs in the detail are written as \n and \t.
void record(std::string_view what, std::string_view detail = {});
std::string narrow(const wchar_t* text);

// Records a call of a method the stand-in does not play, from the compiler's name of the method
// ("virtual HRESULT stand_in::WebviewBase::get_Foo(...)" becomes "WebviewBase::get_Foo").
void record_not_implemented(std::string_view signature);

}  // namespace stand_in
