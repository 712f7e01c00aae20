#include "MessageBoxSink.h"

#include "QtText.h"

namespace kavlora {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(MessageResult result) {
    switch (result) {
        case MessageResult::Yes: return QMessageBox::Yes;
        case MessageResult::No: return QMessageBox::No;
        case MessageResult::Ok: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request) {
    const bool question = request.buttons == MessageButtons::YesNo;
    auto box = std::make_unique<QMessageBox>(
        IconOf(request.icon), ToQString(request.caption), ToQString(LineFeeds(request.text)),
        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(ButtonOf(question ? request.defaultButton : MessageResult::Ok));
    return box;
}

MessageResult AnswerOf(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes: return MessageResult::Yes;
        case QMessageBox::No: return MessageResult::No;
        case QMessageBox::Ok: return MessageResult::Ok;
        default:
            // No button at all: the program ended while the box waited.
            return box.button(QMessageBox::No) ? MessageResult::No : MessageResult::Ok;
    }
}

MessageResult ShowQtMessageBox(const MessageRequest& request) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
    box->exec();
    return AnswerOf(*box);
}

}  // namespace kavlora
