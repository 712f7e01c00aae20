#include "ClientCall.h"

#include <string>
#include <vector>

#include "TextCodec.h"

using namespace Firebird;

namespace kavlora {
namespace {

/// Well-formed UTF-8 with at least one character beyond ASCII. Code page 1254
/// text is almost never so: its letters are single bytes above 127.
bool IsUtf8WithLetters(const std::string& text) {
    bool beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

}  // namespace

IMaster* Master() {
    static IMaster* master = fb_get_master_interface();
    return master;
}

DatabaseError ToDatabaseError(const FbException& exception) {
    char text[2048] = {};
    Master()->getUtilInterface()->formatStatus(text, sizeof text, exception.getStatus());
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    // The client quotes file names as it got them: UTF-8 bytes. The rest of
    // the program reads messages as code page 1254.
    if (IsUtf8WithLetters(message)) message = Utf8ToCp1254(message);
    const intptr_t* errors = exception.getStatus()->getErrors();
    const long code = errors[0] == isc_arg_gds ? static_cast<long>(errors[1]) : 0;
    // The vector's items: a type and a value, a counted string two values.
    std::vector<long> codes;
    for (std::size_t i = 0; errors[i] != isc_arg_end; i += errors[i] == isc_arg_cstring ? 3 : 2) {
        if (errors[i] == isc_arg_gds) codes.push_back(static_cast<long>(errors[i + 1]));
    }
    return DatabaseError(message, code, std::move(codes));
}

}  // namespace kavlora
