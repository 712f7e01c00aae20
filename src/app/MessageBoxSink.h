#pragma once

#include <QMessageBox>
#include <memory>

#include "Messages.h"

namespace kavlora {

/// A box for the request, not yet shown: caption and text converted, each
/// "\r" a line break, icon, buttons and default button as asked.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request);

/// The answer of a box that was closed. Escape and the close box answer No
/// on a Yes/No box (QMessageBox takes No as its escape button), and so does
/// a box that the program's ending closed before any answer.
MessageResult AnswerOf(const QMessageBox& box);

/// The program's message sink: shows the request as a modal box.
MessageResult ShowQtMessageBox(const MessageRequest& request);

}  // namespace kavlora
