#pragma once

#include <functional>
#include <string>

namespace kavlora {

enum class MessageIcon { None, Error, Question };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageResult { Ok, Yes, No, Cancel };

/// One message box. Caption and text are code page 1254; a "\r" in the text
/// is a line break.
struct MessageRequest {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageResult defaultButton = MessageResult::Ok;
};

/// Shows a box and returns the button pressed. The program installs one that
/// shows a real dialog; tests and command-line tools install their own.
using MessageSink = std::function<MessageResult(const MessageRequest&)>;

/// Installs a sink and returns the one it replaces. Without one installed,
/// each text goes to standard error in UTF-8 and the default button answers.
MessageSink SetMessageSink(MessageSink sink);
MessageResult ShowMessageBox(const MessageRequest& request);

/// The program's plain box: caption "Mesaj", OK only, no icon.
void ShowMessageText(const std::string& text);

/// The application title, "Kavlora Programı" (code page 1254): the caption of
/// the program's own boxes that name the program.
const std::string& ProgramTitle();

/// The standard error box: caption ProgramTitle(), error icon.
void ShowErrorBox(const std::string& text);

/// The one guard at every event-handler boundary: runs the handler, drops a
/// SilentAbort, shows any other failure in the standard error box. Never throws.
void Guarded(const std::function<void()>& handler);

/// Text with each "\r\n" or "\r" as one "\n" (for terminals and logs).
std::string LineFeeds(const std::string& text);

}  // namespace kavlora
