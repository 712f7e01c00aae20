/*
 * Turns a MessageRequest into a modal QMessageBox and the closed box back into a MessageResult.
 * ShowQtMessageBox runs the whole path: MakeMessageBox builds the box through the three mapping
 * helpers, exec() blocks in a nested event loop, and AnswerOf then reads which button ended it.
 * The box must still exist when AnswerOf runs, since the answer is taken from its buttons.
 */
#include "MessageBoxSink.h"

#include "QtText.h"

namespace kavlora {
namespace {

// None leaves the switch and gets NoIcon from the last line, as would a value outside the
// enumeration.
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
        case MessageResult::Cancel: return QMessageBox::Cancel;
        case MessageResult::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRequest& request) {
    auto box = std::make_unique<QMessageBox>(IconOf(request.icon), ToQString(request.caption),
                                             ToQString(LineFeeds(request.text)), ButtonsOf(request.buttons));
    // Without this Qt guesses the format, and text that looks like HTML would be rendered as
    // markup.
    box->setTextFormat(Qt::PlainText);
    // An Ok box has no other button to make the default, so the request's defaultButton is ignored
    // there.
    box->setDefaultButton(
        ButtonOf(request.buttons == MessageButtons::Ok ? MessageResult::Ok : request.defaultButton));
    return box;
}

MessageResult AnswerOf(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes: return MessageResult::Yes;
        case QMessageBox::No: return MessageResult::No;
        case QMessageBox::Ok: return MessageResult::Ok;
        case QMessageBox::Cancel: return MessageResult::Cancel;
        default:
            // No button at all: the program ended while the box waited.
            if (box.button(QMessageBox::No)) return MessageResult::No;
            // An Ok/Cancel box left unanswered thus counts as Cancel; a box with Ok alone can only
            // give Ok.
            return box.button(QMessageBox::Cancel) ? MessageResult::Cancel : MessageResult::Ok;
    }
}

MessageResult ShowQtMessageBox(const MessageRequest& request) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
    box->exec();
    return AnswerOf(*box);
}

}  // namespace kavlora
