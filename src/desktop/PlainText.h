#pragma once

#include <QString>

namespace kavlora {

/// `text` for a view that takes whatever looks like markup as rich text (a
/// tooltip, a dialog's label): markup that shows the characters word for
/// word, line breaks and blanks kept. A page's text shown there can then
/// neither format itself nor load an image. Empty stays empty.
QString AsPlainText(const QString& text);

}  // namespace kavlora
