// Hands the HTML view's class registration to the shell's hook when the program starts, so that
// the program's call to the HTML view library registers the real control.
#include "../shell/ShellHelpers.h"
#include "HtmlView.h"

namespace {

[[maybe_unused]] const bool installed = [] {
    SetHtmlViewRegistrar([](HINSTANCE instance) -> BOOL { return RegisterHtmlViewClass(instance); });
    return true;
}();

}  // namespace
