#pragma once

#include <functional>
#include <string>

#include "HtmlWriter.h"
#include "Pages.h"

namespace kavlora::demo {

/// A whole document: doctype, head with the META of `charset`, a style and
/// the title, the site's menu, then what `body` writes inside BODY.
HtmlPage Document(const std::string& title, Charset charset, const std::function<void(HtmlWriter&)>& body);

}  // namespace kavlora::demo
