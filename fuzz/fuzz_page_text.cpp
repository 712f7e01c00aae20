// libFuzzer target: any bytes, read as a saved page and as UTF-8 page source,
// must give page text without a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PageText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kavlora::SerializePageText(kavlora::DecodeHtmlBytes(bytes).utf8);
    kavlora::SerializePageText(bytes);  // malformed UTF-8 straight into the parser
    return 0;
}
