#pragma once

#include <vector>

#include "Messages.h"

namespace kavlora::testing {

/// Records every message box while alive and answers each with `answer`
/// (or its default button); restores the previous sink afterwards.
class MessageRecorder {
public:
    explicit MessageRecorder(MessageResult answer = MessageResult::Ok, bool useDefault = true)
        : previous_(SetMessageSink([this, answer, useDefault](const MessageRequest& request) {
              boxes.push_back(request);
              return useDefault ? request.defaultButton : answer;
          })) {}
    ~MessageRecorder() { SetMessageSink(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<MessageRequest> boxes;

private:
    MessageSink previous_;
};

}  // namespace kavlora::testing
