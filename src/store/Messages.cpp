/*
 * Carries every message for the user through one replaceable sink, so the same calls work with
 * dialogs, in tests and on a terminal. The box helpers fill in a request and hand it to
 * ShowMessageBox, which calls the current sink; Guarded turns exceptions that escape a handler
 * into such a box.
 */
#include "Messages.h"

#include <cstdio>
#include <exception>

#include "Conversions.h"
#include "Errors.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

MessageResult WriteToStandardError(const MessageRequest& request) {
    const std::string text = Cp1254ToUtf8(LineFeeds(request.text)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    return request.defaultButton;
}

// Built on first use, so a message sent during static initialisation already finds a sink.
MessageSink& Sink() {
    static MessageSink sink = WriteToStandardError;
    return sink;
}

}  // namespace

std::string LineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the second half of a "\r\n" pair: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

MessageSink SetMessageSink(MessageSink sink) {
    MessageSink previous = std::move(Sink());
    // An empty function restores standard error, because calling an empty std::function would
    // throw.
    Sink() = sink ? std::move(sink) : MessageSink(WriteToStandardError);
    return previous;
}

MessageResult ShowMessageBox(const MessageRequest& request) { return Sink()(request); }

void ShowMessageText(const std::string& text) {
    ShowMessageBox({"Mesaj", text, MessageIcon::None, MessageButtons::Ok, MessageResult::Ok});
}

const std::string& ProgramTitle() {
    static const std::string title = Cp("Kavlora Programı");
    return title;
}

void ShowErrorBox(const std::string& text) {
    ShowMessageBox({ProgramTitle(), text, MessageIcon::Error, MessageButtons::Ok, MessageResult::Ok});
}

void Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        // The sink may throw as well; swallowing that keeps the promise that nothing leaves this
        // function.
        try {
            ShowErrorBox(error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowErrorBox("Unknown error");
        } catch (...) {
        }
    }
}

}  // namespace kavlora
